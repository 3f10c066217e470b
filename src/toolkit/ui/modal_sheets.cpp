/*
 * Searches the application's top-level widgets for a visible modal one, then climbs its parents
 * towards the given window.
 */
#include "toolkit/ui/modal_sheets.h"

#include <QApplication>
#include <QWidget>

namespace toolkit {

bool modalDialogOver(const QWidget *window)
{
    if (!window)
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *candidate : windows) {
        if (candidate == window || !candidate->isVisible() || !candidate->isModal())
            continue;
        // A question over a sheet over `window` matches on the second step.
        for (const QWidget *up = candidate->parentWidget(); up; up = up->parentWidget()) {
            if (up == window)
                return true;
        }
    }
    return false;
}

} // namespace toolkit
