// The "Sample Details" page: showing and emptying it, beginning a new
// sample, committing the page, and keeping the sample's two heights and its
// interval in agreement while the user edits them. The page only gathers and
// shows; the rules live in model/sample_editing.

#include "model/interval_editing.h"
#include "model/sample_editing.h"
#include "model/table_budget.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/page_controls.h"
#include "section_window/window1.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kPastThickness = QStringLiteral(
    "The distance entered (%1) is greater than the interval thickness (%2) so nothing was changed. The "
    "distance is now 0, the base of the interval.");
const QString kRestoreAdvice =
    QStringLiteral("\n\nIf you did not intend to make this change then click the Restore Button.");
const QString kAdjustedToHeight = QStringLiteral(
    "The interval number and distance from the base of the interval have been adjusted to your newly "
    "entered distance from base of section.");
const QString kAdjustedToInterval = QStringLiteral(
    "The distances from the base of the interval and section have been adjusted to your newly entered "
    "interval number.");
const QString kNoInterval = QStringLiteral(
    "Please choose the interval that holds this sample before you add or update it.");
const QString kOutsideSection = QStringLiteral(
    "The height above the section base lies outside the section. Please enter a height within the "
    "section before you add the sample.");

using pagecontrols::fillRows;
using pagecontrols::selectRow;

// Gives the interval pop-up an empty row 0, then "1" to n, so that row k is
// interval k, and selects `row` (none for -1).
void fillIntervalRows(Window1 *w, qint64 row)
{
    QComboBox *box = w->PopupMenuInterval();
    if (auto *rows = qobject_cast<sectionlists::IntervalChoiceModel *>(box->model())) {
        const QSignalBlocker quiet(box);
        rows->setIntervals(w->nIntervals());
    }
    selectRow(box, row);
}

QString thicknessHint(double thickness)
{
    return QStringLiteral("<= ") + toolkit::FormatInLocale(thickness, QStringLiteral("#####.0#"));
}

// Writes a height into its field, unless the field already says it (a
// typed "3.50" stays as typed).
void showNumber(QLineEdit *field, double value)
{
    if (toolkit::parseReal(field->text()) != value)
        field->setText(toolkit::decimalText(value));
}

// Whether the section height on the page is a number that the interval
// chosen and the height within it do not account for. Text that is no
// number places nothing: the check of the page names it.
bool sectionHeightDisagrees(Window1 *w)
{
    const auto d = toolkit::parseReal(w->TextFieldDistFromSectionBase()->text());
    if (!d)
        return false;
    const qint64 chosen = w->PopupMenuInterval()->currentIndex();
    const auto within = toolkit::parseReal(w->TextFieldDistFromIntBase()->text());
    if (!w->section.hasInterval(chosen) || !within)
        return true;
    return !model::heightsAgree(*d, *within, model::intervalBase(w->section, chosen));
}

// A section height the user typed that the page's interval and height
// within it do not account for yet: choosing the interval or typing the
// height within it rewrites the field, and a check of the typed height sets
// them to match it.
bool typedSectionHeightPending(Window1 *w)
{
    QLineEdit *field = w->TextFieldDistFromSectionBase();
    return !field->text().isEmpty() && field->isModified() && sectionHeightDisagrees(w);
}

// One answer wherever a height within lies past the thickness of the
// interval chosen (typed, or kept while another interval is chosen): the
// page puts the sample at the interval's base, the section height follows,
// and the user is told both numbers; nothing is stored until the user adds
// or updates again. False when the height fits or is no number.
bool placeAtBaseWhenPastThickness(Window1 *w, qint64 k)
{
    const model::Section &section = w->section;
    QLineEdit *withinField = w->TextFieldDistFromIntBase();
    const auto within = toolkit::parseReal(withinField->text());
    if (!section.hasInterval(k) || !within || !(*within > section.intervalAt(k).thickness))
        return false;
    withinField->setText(QStringLiteral("0"));
    showNumber(w->TextFieldDistFromSectionBase(), model::heightAboveSectionBase(section, k, 0));
    toolkit::prompts().message(w,
                               kPastThickness.arg(toolkit::decimalText(*within),
                                                  toolkit::decimalText(section.intervalAt(k).thickness)));
    return true;
}

// The interval k was chosen: the height within it stays when it fits the
// interval (else it starts again at 0, and the user is told), and the
// section height follows it. An empty height within places the sample at
// the interval's base.
void placeInChosenInterval(Window1 *w, qint64 k)
{
    const model::Section &section = w->section;
    QLineEdit *withinField = w->TextFieldDistFromIntBase();
    withinField->setPlaceholderText(thicknessHint(section.intervalAt(k).thickness));
    if (placeAtBaseWhenPastThickness(w, k))
        return;
    const auto within = toolkit::parseReal(withinField->text());
    showNumber(w->TextFieldDistFromSectionBase(),
               model::heightAboveSectionBase(section, k, within.value_or(0)));
}

// While a sample is added, a typed section height decides the interval and
// the height within it, as it does for a stored sample once the field is
// left, without a notice: nothing stored is changed. False when the height
// lies in no interval of the section.
bool placeNewSampleAtSectionHeight(Window1 *w)
{
    if (!typedSectionHeightPending(w))
        return true;
    const model::Section &section = w->section;
    const auto found =
        model::locateHeight(section, toolkit::parseReal(w->TextFieldDistFromSectionBase()->text()).value_or(0));
    if (!found)
        return false;
    // Intervals added since the page was filled get their rows first.
    fillIntervalRows(w, found->interval);
    w->TextFieldDistFromIntBase()->setPlaceholderText(thicknessHint(section.intervalAt(found->interval).thickness));
    w->TextFieldDistFromIntBase()->setText(toolkit::decimalText(found->withinInterval));
    return true;
}

} // namespace

// ---- showing and emptying the page -----------------------------------------------------

void Window1::FillSampleDetails()
{
    if (!section.hasSample(sampleToDisplay))
        return;
    const model::Sample s = std::as_const(section).sampleAt(sampleToDisplay);

    GroupBox4()->setTitle(QStringLiteral("Sample %1 details").arg(sampleToDisplay));
    for (QLineEdit *field : {TextFieldLongSamp(), TextFieldLatSamp(), TextFieldTimeSamp(), TextFieldSampID(),
                             TextFieldDistFromIntBase(), TextFieldDistFromSectionBase(), TextFieldElevSamp()})
        field->clear();
    if (s.longitude != 0 || s.latitude != 0) {
        if (std::abs(s.longitude) <= 360)
            TextFieldLongSamp()->setText(toolkit::decimalText(s.longitude));
        if (std::abs(s.latitude) <= 90)
            TextFieldLatSamp()->setText(toolkit::decimalText(s.latitude));
    }
    TextFieldTimeSamp()->setText(s.time);
    TextFieldSampID()->setText(s.ID);
    TextFieldElevSamp()->setText(toolkit::decimalText(s.elevation));
    TextFieldDistFromIntBase()->setText(toolkit::decimalText(s.distWithinInverval));
    TextFieldDistFromSectionBase()->setText(toolkit::decimalText(s.DistAboveBase));
    // Date parts come from files unchecked: no row for one out of range.
    selectRow(PopupMenuDaySamp(), s.day >= 1 ? s.day - 1 : -1);
    selectRow(PopupMenuMonthSamp(), s.month >= 1 ? s.month - 1 : -1);
    fillRows(PopupMenuYearSamp(), model::yearRows(s.year), model::yearRow(s.year));
    fillIntervalRows(this, addingSample ? 0 : s.Interval_num);
    if (addingSample)
        PopupMenuInterval_Change();

    {
        // The interval list follows the sample without running its own
        // handler: the sample's interval is shown just below.
        const QSignalBlocker quiet(ListboxIntervals()->selectionModel());
        toolkit::deselectAllRows(ListboxIntervals());
        if (section.hasInterval(s.Interval_num))
            toolkit::setRowSelected(ListboxIntervals(), int(s.Interval_num - 1), true);
    }
    ListboxIntervals()->viewport()->update();
    // The column highlights the interval the list now selects.
    updateColumnSelection();

    qint64 typeRow = -1;
    for (qsizetype i = 0; i < section.SampleTypes.size() && typeRow < 0; ++i)
        if (toolkit::sameText(section.SampleTypes.at(i), s.Type))
            typeRow = i;
    fillRows(ComboBoxSampleTypes(), section.SampleTypes, typeRow);

    intervalToDisplay = s.Interval_num;
    FillIntervalDetails();
    TextArea2()->setPlainText(s.description);
}

void Window1::ClearSampleDetails()
{
    GroupBox4()->setTitle(QStringLiteral("Sample details"));
    for (QLineEdit *field : {TextFieldLongSamp(), TextFieldLatSamp(), TextFieldTimeSamp(), TextFieldSampID(),
                             TextFieldDistFromIntBase(), TextFieldDistFromSectionBase(), TextFieldElevSamp()})
        field->clear();
    selectRow(PopupMenuDaySamp(), 0);
    selectRow(PopupMenuMonthSamp(), 0);
    for (QComboBox *menu : {PopupMenuYearSamp(), ComboBoxSampleTypes()})
        fillRows(menu, {});
    if (auto *rows = qobject_cast<sectionlists::IntervalChoiceModel *>(PopupMenuInterval()->model())) {
        const QSignalBlocker quiet(PopupMenuInterval());
        rows->clear();
    }
    selectRow(PopupMenuInterval(), -1);
    TextArea2()->clear();
}

// ---- beginning and committing a sample ------------------------------------------------------

bool Window1::ModifyAddSample_Action()
{
    // A new sample begins in the selected interval; with none selected it
    // begins on the empty interval row, and the height typed or the interval
    // chosen on the page places it.
    const double nowSeconds = toolkit::nowSeconds();
    const toolkit::DateParts now = toolkit::localDateParts(nowSeconds).value_or(toolkit::DateParts{});
    tempSample = model::Sample{};
    // Turning to the page from another one shows the selected sample, which
    // makes its interval the selected one: the new sample begins there.
    TabPanel1()->setValue(2);
    addingSample = true;
    PushButtonUpDateSample()->setText(QStringLiteral("Add Sample"));
    ClearSampleDetails();

    // A selected sample whose interval number names no interval begins the
    // new one in none.
    const qint64 interval = section.hasInterval(intervalToDisplay) ? intervalToDisplay : 0;
    tempSample->year = now.year;
    tempSample->month = now.month;
    tempSample->day = now.day;
    tempSample->time = QStringLiteral("%1:%2:%3").arg(now.hour).arg(now.minute).arg(now.second);
    tempSample->distWithinInverval = 0;
    tempSample->Interval_num = interval;

    TextFieldTimeSamp()->setText(model::timeOfDayText(nowSeconds));
    selectRow(PopupMenuDaySamp(), tempSample->day - 1);
    selectRow(PopupMenuMonthSamp(), tempSample->month - 1);
    fillIntervalRows(this, interval);
    // Choosing the interval starts the section height at its base.
    PopupMenuInterval_Change();
    fillRows(PopupMenuYearSamp(), model::yearRows(tempSample->year), 10);
    fillRows(ComboBoxSampleTypes(), section.SampleTypes);
    if (interval > 0)
        TextFieldDistFromIntBase()->setPlaceholderText(
            thicknessHint(std::as_const(section).intervalAt(interval).thickness));
    TextFieldDistFromSectionBase()->setFocus(Qt::OtherFocusReason);
    TextFieldDistFromSectionBase()->selectAll();
    return true;
}

void Window1::PushButtonUpDateSample_Action()
{
    // A section height committed with Return has not left its field: it is
    // checked here first, as leaving the field would check it.
    if (typedSectionHeightPending(this)) {
        if (addingSample) {
            if (!placeNewSampleAtSectionHeight(this)) {
                toolkit::prompts().message(this, kOutsideSection);
                return;
            }
        } else {
            TextFieldDistFromSectionBase_LostFocus();
            // The page moved the stored sample: the user reads the notice
            // and may restore before the next press stores it.
            if (!typedSectionHeightPending(this))
                return;
        }
    }
    // A height within typed past the thickness waited for the button, so
    // that a number is judged once it is whole ("1e4" on the way to
    // "1e400"): the sample goes to the interval's base, and the user sees
    // it there before the next press stores it.
    if (TextFieldDistFromIntBase()->isModified()
        && placeAtBaseWhenPastThickness(this, PopupMenuInterval()->currentIndex()))
        return;
    model::SamplePageEntry page;
    page.longitude = TextFieldLongSamp()->text();
    page.latitude = TextFieldLatSamp()->text();
    page.time = TextFieldTimeSamp()->text();
    page.ID = TextFieldSampID()->text();
    page.withinInterval = TextFieldDistFromIntBase()->text();
    page.intervalRow = PopupMenuInterval()->currentIndex();
    page.aboveBase = TextFieldDistFromSectionBase()->text();
    page.dayRow = PopupMenuDaySamp()->currentIndex();
    page.monthRow = PopupMenuMonthSamp()->currentIndex();
    // The rows are whole numbers; read exactly, a year keeps every digit.
    if (PopupMenuYearSamp()->currentIndex() >= 0)
        page.yearText = PopupMenuYearSamp()->currentText();
    page.description = TextArea2()->toPlainText();
    page.Type = ComboBoxSampleTypes()->currentText();
    page.elevation = TextFieldElevSamp()->text();
    page.updating = addingSample ? 0 : sampleToDisplay;

    // With nothing selected and nothing being added there is nothing to store;
    // otherwise every field is checked before anything is stored.
    if (!addingSample && !section.hasSample(sampleToDisplay))
        return;
    // Every field, the interval chosen and the saved table's size are
    // checked, and room is made for a new sample, before anything is stored:
    // a refusal is told before the change begins.
    const std::optional<model::Sample> newSample = addingSample ? tempSample : std::nullopt;
    model::SamplePageCheck check;
    model::CommitOutcome outcome = model::CommitOutcome::NoSample;
    model::TableSize tableSize;
    std::optional<QString> tooLarge;
    std::optional<qint64> number; // of a new sample
    if (!preparePageCommand(PushButtonUpDateSample()->text(), [&] {
            check = model::checkSamplePage(section, page);
            if (!check.values)
                return;
            outcome = model::commitOutcome(section, sampleToDisplay, newSample.has_value(), *check.values);
            if (outcome != model::CommitOutcome::Committed)
                return;
            // The section must stay one that File > Open reads back once saved.
            tableSize = model::tableSizeWithSample(section, newSample ? 0 : sampleToDisplay, *check.values,
                                                   newSample ? &*newSample : nullptr);
            tooLarge = model::tooLargeToReadBack(tableSize,
                                                 newSample ? QStringLiteral("The sample was not added.")
                                                           : QStringLiteral("The sample was not changed."));
            if (newSample) {
                number = model::addedSampleNumber(section, sampleToDisplay, *check.values);
                section.samples.makeRoom(1);
            }
        }))
        return;
    if (!check.values) {
        toolkit::prompts().message(this, check.error);
        return;
    }
    switch (outcome) {
    case model::CommitOutcome::NoSample:
        return;
    case model::CommitOutcome::NoInterval:
        // Nothing is stored; the page and the add mode stay as they are.
        toolkit::prompts().message(this, kNoInterval);
        return;
    case model::CommitOutcome::Committed:
        break;
    }
    if (tooLarge) {
        toolkit::prompts().message(this, *tooLarge);
        return;
    }
    // A row announced ends with the change, also where nothing was stored.
    sectionlists::SectionChange sectionChange(*this);
    if (number)
        sectionChange.rows(ListboxSamples(), RowChange::Inserted, *number, 1);
    if (model::commitSample(section, sampleToDisplay, newSample, *check.values)
        != model::CommitOutcome::Committed)
        return;
    model::keepTableSize(section, tableSize);
    if (addingSample)
        tempSample = std::as_const(section).sampleAt(sampleToDisplay);
    // The page shows what was stored: the pair of heights as one truth
    // gives it, and the elevation an empty field kept.
    {
        const model::Sample stored = std::as_const(section).sampleAt(sampleToDisplay);
        showNumber(TextFieldDistFromIntBase(), stored.distWithinInverval);
        showNumber(TextFieldDistFromSectionBase(), stored.DistAboveBase);
        showNumber(TextFieldElevSamp(), stored.elevation);
    }

    PushButtonUpDateSample()->setText(QStringLiteral("Update Sample"));
    const RowChange change = addingSample ? RowChange::Inserted : RowChange::Changed;
    addingSample = false;
    TextFieldDistFromSectionBase()->setReadOnly(false);
    refreshSamplesListBox(change, sampleToDisplay, 1);
    Canvas1()->update();
}

// ---- the two heights and the interval ---------------------------------------------------------

void Window1::TextFieldDistFromSectionBase_LostFocus()
{
    // Focus can move again while the notice of an earlier check waits.
    if (sectionHeightCheckPending_)
        return;
    if (addingSample) {
        // Nothing is stored yet, so nothing to restore and no notice; a
        // height outside the section is refused when the sample is added.
        placeNewSampleAtSectionHeight(this);
        return;
    }
    // Text that is no number ("abc", "1,5") moves nothing; the update names it.
    const auto typed = toolkit::parseReal(TextFieldDistFromSectionBase()->text());
    if (!typed)
        return;
    const double d = *typed;
    // A height that the page's interval and height within it already give
    // (the stored one, unless the page moved the sample) moves nothing.
    if (!section.hasSample(sampleToDisplay) || !sectionHeightDisagrees(this))
        return;

    const auto found = model::locateHeight(section, d);
    if (!found) {
        changedText = false;
        return;
    }
    changedText = true;
    // Intervals added since the page was filled get their rows first.
    fillIntervalRows(this, found->interval);
    TextFieldDistFromIntBase()->setText(toolkit::decimalText(found->withinInterval));
    PushButtonRestore()->setEnabled(true);
    PushButtonRestore()->show();

    // A modal box inside a focus change would fight the focus move, so the
    // notice comes once the event is over.
    sectionHeightCheckPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            toolkit::prompts().message(this, kAdjustedToHeight + kRestoreAdvice);
            changedText = false;
            sectionHeightCheckPending_ = false;
        },
        Qt::QueuedConnection);
}

void Window1::TextFieldDistFromIntBase_TextChange()
{
    QLineEdit *field = TextFieldDistFromIntBase();
    // Nothing to go by until the text is a number ("-", "1,5"); the update
    // names a text that stays no number.
    const auto typed = toolkit::parseReal(field->text());
    if (!typed)
        return;
    const double d = *typed;

    qint64 k = PopupMenuInterval()->currentIndex();
    if (!addingSample) {
        if (!section.hasSample(sampleToDisplay) || changedText)
            return;
        // The bound is the interval the page now places the sample in, the
        // one the hint names; the stored interval while none is chosen.
        if (!section.hasInterval(k))
            k = std::as_const(section).sampleAt(sampleToDisplay).Interval_num;
    }
    if (!section.hasInterval(k))
        return;
    // A height past the thickness may still be on its way to another
    // number: the button judges it. Until then the section height stays
    // at the last height that fitted.
    if (d > std::as_const(section).intervalAt(k).thickness)
        return;
    showNumber(TextFieldDistFromSectionBase(), model::heightAboveSectionBase(section, k, d));
}

void Window1::PopupMenuInterval_Change()
{
    const qint64 k = PopupMenuInterval()->currentIndex();
    if (addingSample) {
        if (section.hasInterval(k))
            placeInChosenInterval(this, k);
        if (TextFieldDistFromIntBase()->isVisible()) {
            TextFieldDistFromIntBase()->setFocus(Qt::OtherFocusReason);
            TextFieldDistFromIntBase()->selectAll();
        }
        return;
    }

    // A row that names no interval (blank, none, or one left from before
    // intervals were removed) moves nothing.
    if (!section.hasSample(sampleToDisplay) || changedText || !section.hasInterval(k))
        return;
    placeInChosenInterval(this, k);
    // Back to the stored interval, the heights follow it without a notice.
    if (k == std::as_const(section).sampleAt(sampleToDisplay).Interval_num)
        return;
    PushButtonRestore()->setEnabled(true);
    PushButtonRestore()->show();
    toolkit::prompts().message(this, kAdjustedToInterval + kRestoreAdvice);
}

void Window1::PushButtonRestore_Action()
{
    FillSampleDetails();
    PushButtonRestore()->setEnabled(false);
    PushButtonRestore()->hide();
}
