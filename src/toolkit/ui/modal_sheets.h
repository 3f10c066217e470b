#pragma once
// Whether a window is waiting on a modal dialog of its own. A sheet (the
// calculator, the plot scale, the well data, a question) blocks the user's
// input to its window, but not to windows outside it such as the inspector
// palette: those ask here before they change the window.

class QWidget;

namespace toolkit {

// True while a modal dialog is shown whose parent chain reaches `window`: a
// sheet over it, a question over it, or a dialog opened from one of those.
bool modalDialogOver(const QWidget *window);

} // namespace toolkit
