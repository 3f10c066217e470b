// Adding, updating and deleting intervals from the "Interval Details" page
// and the Section menu. The rules live in model/interval_editing; here the
// page is read, the core called and the views refreshed.

#include "model/interval_editing.h"
#include "model/table_budget.h"
#include "section_window/column_canvas.h"
#include "section_window/page_controls.h"
#include "section_window/window1.h"

#include "section_window/list_models.h"
#include "toolkit/dates.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/random.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

namespace {

const QString kNoPlaceBelow = QStringLiteral(
    "No interval is selected, so there is no place for the new interval. Select the interval it is "
    "to go below, then press Add Interval again, or press Cancel.");
const QString kNoIntervalToUpdate = QStringLiteral(
    "No interval is selected, so there is nothing to update. Select the interval in the list or on "
    "the column, then press Update Interval again.");
const QString kNoIntervalToDelete = QStringLiteral(
    "No interval is selected. Select the interval to delete in the list or on the column, then "
    "choose Delete Selected Interval again.");

} // namespace

void Window1::AddInsetInterval(const QString &where)
{
    if (!model::addPlaceFromText(where))
        return;
    const double now = toolkit::nowSeconds();
    // A fresh interval of its own: nothing written into it can reach the
    // section before the page is committed.
    tempInterval = model::newIntervalDatedAt(now);
    addWhere = where;
    addingInterval = true;
    PushButtonCancel()->show();
    PushButtonUpDateInt()->setText(QStringLiteral("Add Interval"));
    TabPanel1()->setValue(1);
    ClearIntervalDetails();
    {
        const QSignalBlocker block(TextFieldTime());
        TextFieldTime()->setText(model::timeOfDayText(now));
    }
    pagecontrols::selectRow(PopupMenuDay(), tempInterval->day - 1);
    pagecontrols::selectRow(PopupMenuMonth(), tempInterval->month - 1);
    pagecontrols::fillRows(PopupMenuYear(), model::yearRows(tempInterval->year), 10);
    rebuildLithPopup();
}

void Window1::PushButtonCancel_Action()
{
    if (!addingInterval)
        return;
    intervalToDisplay = 0;
    // No row changed; the selection goes.
    refreshIntervalsListBox(RowChange::Changed, 0, 0);
    // Nothing of the abandoned interval, nor of the one shown before it, stays.
    ClearWholeIntervalPage();
    addingInterval = false;
    PushButtonCancel()->hide();
    PushButtonUpDateInt()->setText(QStringLiteral("Update Interval"));
    // The selection is gone: the column drops its highlight.
    Canvas1()->update();
}

void Window1::PushButtonUpDateInt_Action()
{
    std::optional<model::AddPlace> place;
    if (addingInterval) {
        place = model::addPlaceFromText(addWhere);
        if (!place)
            return;
        // Below the selection needs a selection; the add mode stays on.
        if (*place == model::AddPlace::Below && !section.hasInterval(intervalToDisplay)) {
            toolkit::prompts().message(this, kNoPlaceBelow);
            return;
        }
    } else if (!section.hasInterval(intervalToDisplay)) {
        toolkit::prompts().message(this, kNoIntervalToUpdate);
        return;
    }

    model::IntervalPageEntry page;
    page.longBase = TextFieldLongBase()->text();
    page.longTop = TextFieldLongTop()->text();
    page.latBase = TextFieldLatBase()->text();
    page.latTop = TextFieldLatTop()->text();
    page.velocity = TextFieldVelocity()->text();
    page.thickness = TextFieldThick()->text();
    page.strike = TextFieldStrike()->text();
    page.dip = TextFieldDip()->text();
    page.elevation = TextFieldElev()->text();
    page.name = TextFieldName()->text();
    page.yearText = PopupMenuYear()->currentText();
    page.time = TextFieldTime()->text();
    page.dayRow = PopupMenuDay()->currentIndex();
    page.monthRow = PopupMenuMonth()->currentIndex();
    page.lithRow = PopupMenuLith()->currentIndex();
    page.gsBaseRow = PopupMenuGSbase()->currentIndex();
    page.gsTopRow = PopupMenuGSTop()->currentIndex();
    page.contact = ComboBoxBasalContact()->currentText();
    page.notes = TextArea1()->toPlainText();

    // Every field is checked before anything is stored, and room is made
    // for what storing adds: an interval, a formation type, a contact. A new
    // interval is stored from the one being added: what the calculator put
    // in it is written too.
    model::IntervalPageCheck check;
    std::optional<qint64> number;
    if (!preparePageCommand(PushButtonUpDateInt()->text(), [&] {
            check = model::checkIntervalPage(section, page, place ? 0 : intervalToDisplay,
                                             place && tempInterval ? &*tempInterval : nullptr);
            if (!check.values)
                return;
            if (place) {
                number = model::addedIntervalNumber(section, *place, intervalToDisplay);
                section.intervals.makeRoom(1);
            }
            model::growToHold(section.FmType, 1);
            model::growToHold(section.baseBoundaryTypes, 1);
        }))
        return;
    if (!check.values) {
        toolkit::prompts().message(this, check.error);
        return;
    }
    if (place && !number)
        return;

    // An added or resized interval moves the samples above it and refills
    // both lists: seconds in a large section.
    const toolkit::BusyCursor busy;
    qint64 contact = 0;
    RowChange change = RowChange::Changed;
    sectionlists::SectionChange sectionChange(*this);
    if (place) {
        sectionChange.rows(ListboxIntervals(), RowChange::Inserted, *number, 1);
        const auto added = model::addInterval(section, tempInterval.value_or(model::interval{}), *place,
                                              intervalToDisplay, *check.values,
                                              toolkit::randomSource());
        if (!added)
            return;
        intervalToDisplay = added->number;
        contact = added->contact;
        change = RowChange::Inserted;
        // Still the interval last begun, but a copy: the stored one changes
        // only through this page.
        tempInterval = std::as_const(section).intervalAt(intervalToDisplay);
    } else {
        contact = model::updateInterval(section, intervalToDisplay, *check.values,
                                        toolkit::randomSource())
                      .value_or(0);
    }

    // What the stored row adds to the saved table is known: the next check
    // needs no walk of the section.
    model::keepTableSize(section, check.tableSize);

    // A contact typed anew joins the list at once and stays shown.
    rebuildBasalContactPopup();
    pagecontrols::selectRow(ComboBoxBasalContact(), contact);
    addingInterval = false;
    PushButtonCancel()->hide();
    PushButtonUpDateInt()->setText(QStringLiteral("Update Interval"));
    refreshIntervalsListBox(change, intervalToDisplay, 1);
    // Samples above an inserted or resized interval have moved.
    if (nSamples() > 0)
        refreshSamplesListBox(RowChange::Changed, 1, nSamples());
    Canvas1()->update();
}

bool Window1::ModifyDeleteSelectedInterval_Action()
{
    // The item is enabled whenever the section has an interval, selected or
    // not: with none selected there is nothing to delete.
    const qint64 k = intervalToDisplay;
    if (!section.hasInterval(k)) {
        toolkit::prompts().message(this, kNoIntervalToDelete);
        return false;
    }
    // The question names the interval, so that the user sees which one goes.
    const model::DeleteQuestion question = toolkit::prepare(
        [&] { return model::intervalDeletionQuestion(section, k); });
    if (!toolkit::confirmDeletion(this, question.message, question.explanation))
        return false;

    // What the deletion takes is settled first: until the section begins to
    // change, a failure to find room for it is reported and changes nothing.
    const std::optional<model::IntervalDeletion> deletion = toolkit::prepare(
        [&] { return model::intervalDeletion(section, k); });
    if (!deletion)
        return false;
    // The lists are told which rows go before they go. The interval's own
    // samples go from wherever they stand: one run of rows is a removal,
    // rows apart a reset of the sample list.
    const model::IntervalSamples own = deletion->samples();
    sectionlists::SectionChange sectionChange(*this);
    sectionChange.rows(ListboxIntervals(), RowChange::Removed, k, 1);
    if (own.count > 0 && own.together)
        sectionChange.rows(ListboxSamples(), RowChange::Removed, own.first, own.count);
    else if (own.count > 0)
        sectionChange.reload(ListboxSamples());
    const qint64 removed = model::deleteInterval(section, *deletion);
    if (removed > 0)
        sampleToDisplay = 0;
    // The samples left above the deleted interval moved down and were
    // renumbered.
    if (own.count > 0 && own.together)
        refreshSamplesListBox(RowChange::Removed, own.first, own.count);
    else if (own.count > 0)
        FillSamplesListBox();
    if (nSamples() > 0)
        refreshSamplesListBox(RowChange::Changed, 1, nSamples());
    if (removed > 0)
        ClearSampleDetails();
    intervalToDisplay = 0;
    refreshIntervalsListBox(RowChange::Removed, k, 1);
    // Nothing of the deleted interval stays on the page (its formation,
    // velocity, contact and grain sizes included); a new interval being
    // entered keeps what it took over.
    if (addingInterval)
        ClearIntervalDetails();
    else
        ClearWholeIntervalPage();
    Canvas1()->update();
    return true;
}
