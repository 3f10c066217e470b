// The sample list on the "Data" page: its rows made from the section as they
// are shown, its selection, and deleting the selected sample.

#include "model/sample_editing.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

namespace {

sectionlists::SampleListModel *sampleRows(const QTableView *view)
{
    return qobject_cast<sectionlists::SampleListModel *>(view->model());
}

// What every change of the rows ends with: the number columns follow the
// section, and only the displayed sample's row is selected.
void showListed(Window1 *w)
{
    QTableView *list = w->ListboxSamples();
    sectionlists::fitNumberColumn(list, 0, w->nSamples());
    sectionlists::fitNumberColumn(list, 2, w->nIntervals());
    // A selection that names no sample counts as none.
    if (!w->section.hasSample(w->sampleToDisplay))
        w->sampleToDisplay = 0;
    toolkit::deselectAllRows(list);
    if (w->sampleToDisplay >= 1)
        toolkit::setRowSelected(list, int(w->sampleToDisplay - 1), true);
    list->viewport()->update();
}

} // namespace

void Window1::FillSamplesListBox()
{
    QTableView *list = ListboxSamples();
    sectionlists::SampleListModel *rows = sampleRows(list);
    if (!rows)
        return;
    // Emptying the list and selecting the current sample again are no
    // choice of the user's: the current sample stays current.
    const QSignalBlocker quiet(list->selectionModel());
    rows->reload();
    showListed(this);
}

void Window1::refreshSamplesListBox(RowChange change, qint64 first, qint64 count)
{
    QTableView *list = ListboxSamples();
    sectionlists::SampleListModel *rows = sampleRows(list);
    if (!rows)
        return;
    const QSignalBlocker quiet(list->selectionModel());
    rows->apply(change, first, count);
    showListed(this);
}

void Window1::ListboxSamples_Change()
{
    if (TabPanel1()->value() == 0) {
        const int row = toolkit::lowestSelectedRow(ListboxSamples());
        sampleToDisplay = (row >= 0 && row < nSamples()) ? row + 1 : 0;
        FillSampleDetails();
    }
    updateColumnSelection();
}

bool Window1::ModifyDeleteSelectedSample_Action()
{
    // The item is enabled whenever the section has a sample, selected or
    // not: with none selected there is nothing to delete.
    if (!section.hasSample(sampleToDisplay)) {
        toolkit::prompts().message(
            this,
            QStringLiteral("No sample is selected. Select the sample to delete in the list or "
                           "on the column, then choose Delete Selected Sample again."));
        return false;
    }

    const model::DeleteQuestion question = toolkit::prepare(
        [&] { return model::sampleDeletionQuestion(section, sampleToDisplay); });
    if (!toolkit::confirmDeletion(this, question.message, question.explanation))
        return false;

    const qint64 deleted = sampleToDisplay;
    sectionlists::SectionChange sectionChange(*this);
    sectionChange.rows(ListboxSamples(), RowChange::Removed, deleted, 1);
    model::deleteSample(section, deleted);
    sampleToDisplay = 0;
    ClearSampleDetails();
    refreshSamplesListBox(RowChange::Removed, deleted, 1);
    // The column must not go on showing a sample that is gone.
    Canvas1()->update();
    return true;
}
