// The interval list on the "Data" page: its rows made from the section as
// they are shown, its selection restored from the displayed interval, and the
// selection handler that shows the chosen interval.

#include "model/interval_editing.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/shared_windows.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

namespace {

sectionlists::IntervalListModel *intervalRows(const QTableView *view)
{
    return qobject_cast<sectionlists::IntervalListModel *>(view->model());
}

// What every change of the rows ends with: the heading and the number column
// follow the section, and only the displayed interval's row is selected.
void showListed(Window1 *w, sectionlists::IntervalListModel *rows)
{
    QTableView *view = w->ListboxIntervals();
    // An empty section keeps whatever heading the column had.
    if (w->nIntervals() > 0)
        rows->setHeading(3, model::typeColumnHeading(w->section));
    sectionlists::fitNumberColumn(view, 0, w->nIntervals());
    toolkit::deselectAllRows(view);
    if (w->section.hasInterval(w->intervalToDisplay))
        toolkit::setRowSelected(view, int(w->intervalToDisplay - 1), true);
    view->viewport()->update();
}

} // namespace

void Window1::FillIntervalsListBox()
{
    QTableView *view = ListboxIntervals();
    sectionlists::IntervalListModel *rows = intervalRows(view);
    if (!rows)
        return;
    // The rebuild restores the selection itself; the handler must not see the
    // list emptied and take that for a choice of no interval.
    const QSignalBlocker blockSelection(view->selectionModel());
    rows->reload();
    showListed(this, rows);
}

void Window1::refreshIntervalsListBox(RowChange change, qint64 first, qint64 count)
{
    QTableView *view = ListboxIntervals();
    sectionlists::IntervalListModel *rows = intervalRows(view);
    if (!rows)
        return;
    const QSignalBlocker blockSelection(view->selectionModel());
    rows->apply(change, first, count);
    showListed(this, rows);
}

void Window1::ListboxIntervals_Change()
{
    if (TabPanel1()->value() == 0) {
        datumToDisplay.kind = 1;
        intervalToDisplay = 0;
        for (int row : toolkit::selectedRows(ListboxIntervals())) {
            if (section.hasInterval(qint64(row) + 1)) {
                intervalToDisplay = qint64(row) + 1;
                break;
            }
        }
        FillIntervalDetails();
    }
    // The inspector palette, while it shows this window, lists its types anew.
    if (inspectorIsVisible && intervalToDisplay > 0)
        SharedWindows::reloadInspectorTypes(this);
    updateColumnSelection();
}
