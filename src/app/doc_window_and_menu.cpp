/*
 * Keeps the open section windows in two places, the Windows menu and a list from front to back. A
 * new window gets its title and menu entry, is shown, and goes to the head of the list through
 * noteActivated; CloseThisWindow takes it out of both. The list holds guarded pointers, so a
 * deleted window reads as null there and getFrontWindow passes over it.
 */
#include "app/doc_window_and_menu.h"

#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"

#include <QList>
#include <QMenu>
#include <QPointer>

#include <optional>

namespace DocWindowAndMenu1 {

qint64 mWndID = 0;
qint64 nPermWindowMenuItems = 3;

namespace {

// Section windows from front to back, kept from activation (Qt has no z-order API).
QList<QPointer<Window1>> &frontToBack()
{
    static QList<QPointer<Window1>> order;
    return order;
}

QMenu *windowsMenu() { return mainMenuBar().menu(QStringLiteral("WindowsMenu")); }

} // namespace

WindowMenuItem *addWindowMenuEntry(Window1 *w, const QString &text, bool checked)
{
    QMenu *menu = windowsMenu();
    auto *entry = new WindowMenuItem(w, menu);
    entry->setText(text);
    entry->setChecked(checked);
    menu->addAction(entry);
    return entry;
}

WindowMenuItem *entryOf(const Window1 *w)
{
    const QList<QAction *> actions = windowsMenu()->actions();
    // The search starts at index 3, after the fixed entries, so those must stay at the head of the
    // menu.
    for (qsizetype i = nPermWindowMenuItems; i < actions.size(); ++i) {
        auto *entry = qobject_cast<WindowMenuItem *>(actions.at(i));
        if (entry && entry->IsWindow(w))
            return entry;
    }
    return nullptr;
}

Window1 *MakeNewWindow(const QString &title)
{
    auto *w = new Window1;
    w->setWindowTitle(title.isEmpty() ? QStringLiteral("Untitled %1").arg(mWndID) : title);
    // Titled windows count too, so the numbers of untitled ones can skip.
    ++mWndID;
    addWindowMenuEntry(w, w->windowTitle(), true);
    w->show();
    w->raise();
    w->activateWindow();
    noteActivated(w);
    w->Canvas1()->update();
    return w;
}

QPoint staggeredPlace(const QRect &available, const QRect &front, const QSize &frame)
{
    constexpr qint64 step = 22;
    // Along one axis: where the window starts, when it lies wholly in the
    // area there; a window longer than the area starts where the area does.
    const auto along = [](qint64 at, qint64 start, qint64 length, qint64 room) -> std::optional<int> {
        if (length > room)
            return int(start);
        if (at >= start && at + length <= start + room)
            return int(at);
        return std::nullopt;
    };
    const std::optional<int> x = along(qint64(front.x()) + step, available.x(), frame.width(),
                                       available.width());
    const std::optional<int> y = along(qint64(front.y()) + step, available.y(), frame.height(),
                                       available.height());
    // If either axis has no fit, both go back to the corner. In an area of 1000 by 800 at (0, 0),
    // a 600 by 500 frame after a front window at (300, 100) goes to (322, 122); after one at (390,
    // 100) it would end at 412 + 600 = 1012, so it goes to (0, 0).
    return x && y ? QPoint(*x, *y) : available.topLeft();
}

void CloseThisWindow(Window1 *w)
{
    WindowMenuItem *entry = entryOf(w);
    if (!entry)
        return;
    windowsMenu()->removeAction(entry);
    entry->deleteLater();
    forget(w);
}

Window1 *getFrontWindow()
{
    // A section window is recognised by its class, never by its title.
    for (const QPointer<Window1> &w : std::as_const(frontToBack())) {
        if (w && w->isVisible())
            return w;
    }
    return nullptr;
}

void noteActivated(Window1 *w)
{
    if (!w)
        return;
    auto &order = frontToBack();
    // Taking w out first keeps it in the list only once; the next line drops windows already
    // deleted.
    order.removeAll(QPointer<Window1>(w));
    order.removeAll(QPointer<Window1>());
    order.prepend(w);
}

void forget(Window1 *w)
{
    auto &order = frontToBack();
    order.removeAll(QPointer<Window1>(w));
    order.removeAll(QPointer<Window1>());
}

} // namespace DocWindowAndMenu1
