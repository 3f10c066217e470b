// The sample list on the "Data" page: its rows, its selection, and deleting
// the selected sample.

#include "model/sample_editing.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

#include <vector>

void Window1::FillSamplesListBox()
{
    QTableView *list = ListboxSamples();
    toolkit::ListboxModel *model = toolkit::listboxModel(list);
    if (!model)
        return;

    std::vector<QStringList> rows;
    rows.reserve(size_t(nSamples()));
    for (const model::SampleListRow &r : model::sampleListRows(section))
        rows.push_back({r.number, r.ID, r.interval, r.height, r.Type});
    // A selection that names no sample counts as none.
    if (!section.hasSample(sampleToDisplay))
        sampleToDisplay = 0;
    {
        // Emptying the list and selecting the current sample again are no
        // choice of the user's: the current sample stays current.
        const QSignalBlocker quiet(list->selectionModel());
        model->setRows(std::move(rows));
        if (sampleToDisplay >= 1)
            toolkit::setRowSelected(list, int(sampleToDisplay - 1), true);
    }
    list->viewport()->update();
}

void Window1::ListboxSamples_Change()
{
    if (TabPanel1()->value() == 0) {
        const int row = toolkit::lowestSelectedRow(ListboxSamples());
        sampleToDisplay = (row >= 0 && row < nSamples()) ? row + 1 : 0;
        FillSampleDetails();
    }
    Canvas1()->update();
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

    toolkit::ConfirmRequest request;
    request.icon = toolkit::ConfirmIcon::Caution;
    request.message = QStringLiteral("Are you sure that you want to delete this Sample?");
    request.explanation = QStringLiteral("This action cannot be undone!");
    request.actionButton = QStringLiteral("Delete");
    request.cancelButton = QStringLiteral("Cancel");
    if (toolkit::prompts().confirm(this, request) != toolkit::ConfirmAnswer::Action)
        return false;

    model::deleteSample(section, sampleToDisplay);
    sampleToDisplay = 0;
    ClearSampleDetails();
    FillSamplesListBox();
    // The column must not go on showing a sample that is gone.
    Canvas1()->update();
    return true;
}
