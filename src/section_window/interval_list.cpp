// The interval list on the "Data" page: rebuilt whole from the section, its
// selection restored from the displayed interval, and the selection handler
// that shows the chosen interval.

#include "model/interval_editing.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/shared_windows.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

void Window1::FillIntervalsListBox()
{
    QTableView *view = ListboxIntervals();
    toolkit::ListboxModel *model = toolkit::listboxModel(view);
    if (!model)
        return;
    // The rebuild restores the selection itself; the handler must not see the
    // list emptied and take that for a choice of no interval.
    const QSignalBlocker blockSelection(view->selectionModel());
    const std::vector<model::IntervalListRow> rows = model::intervalListRows(section);
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const model::IntervalListRow &r : rows)
        cells.push_back({r.number, r.thickness, r.cumulative, r.typeName});
    model->setRows(std::move(cells));
    // An empty section keeps whatever heading the column had.
    if (!rows.empty())
        model->setHeading(3, model::typeColumnHeading(section));
    if (section.hasInterval(intervalToDisplay))
        toolkit::setRowSelected(view, int(intervalToDisplay - 1), true);
    view->viewport()->update();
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
    Canvas1()->update();
}
