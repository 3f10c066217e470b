#pragma once
// The open section windows: their Windows-menu entries, the window counter and
// the front-to-back order from which the commands and dialogs find their section.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

class Window1;
class WindowMenuItem;

namespace DocWindowAndMenu1 {

// The number the next "Untitled " title uses; it only grows.
extern qint64 mWndID;
// Fixed entries at the head of the Windows menu.
extern qint64 nPermWindowMenuItems;

// Opens a new, empty section window titled title, or "Untitled <n>" when empty.
Window1 *MakeNewWindow(const QString &title);
// Where a new window goes whose frame is `frame` big, after the window in
// front, whose frame is `front`: a step below and to the right of it, or the
// top left of the screen's available area once the window would not lie
// wholly in that area there. A window wider (taller) than the area stands
// at its left (top) edge, where most of it shows, title bar and all.
QPoint staggeredPlace(const QRect &available, const QRect &front, const QSize &frame);
// Removes the Windows-menu entry that carries w and lets w close.
void CloseThisWindow(Window1 *w);
// The frontmost visible section window, or nullptr.
Window1 *getFrontWindow();

// Appends w's Windows-menu entry with the given text.
WindowMenuItem *addWindowMenuEntry(Window1 *w, const QString &text, bool checked);
// The Windows-menu entry that carries w (by identity), or nullptr.
WindowMenuItem *entryOf(const Window1 *w);
// Records that w came to the front (from window activation).
void noteActivated(Window1 *w);
// Forgets w in the front-to-back order.
void forget(Window1 *w);

} // namespace DocWindowAndMenu1
