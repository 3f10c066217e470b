// The "Interval Details" page: showing one interval, emptying the page, and
// the lithology, grain-size and basal-contact lists with their rows in table
// order, so that a row number is the index an interval stores.

#include "model/interval_editing.h"
#include "model/type_editing.h"
#include "section_window/page_controls.h"
#include "section_window/window1.h"
#include "toolkit/text.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

using pagecontrols::fillRows;
using pagecontrols::selectRow;

constexpr int kIntervalPage = 1; // "Interval Details", counted from 0

void setFieldText(QLineEdit *field, const QString &text)
{
    const QSignalBlocker block(field);
    field->setText(text);
}

void fillGrainSizes(QComboBox *top, QComboBox *base, const QStringList &vocabulary)
{
    fillRows(top, vocabulary);
    fillRows(base, vocabulary);
}

} // namespace

void Window1::FillIntervalDetails()
{
    for (QLineEdit *field : {TextFieldName(), TextFieldLongBase(), TextFieldLatBase(),
                             TextFieldLongTop(), TextFieldLatTop(), TextFieldThick(),
                             TextFieldStrike(), TextFieldDip(), TextFieldElev(), TextFieldTime()})
        setFieldText(field, QString());
    if (!section.hasInterval(intervalToDisplay)) {
        GroupBox3()->setTitle(QStringLiteral("Interval details"));
        return;
    }
    const model::IntervalPageTexts t = model::intervalPageTexts(section, intervalToDisplay);
    GroupBox3()->setTitle(t.caption);
    setFieldText(TextFieldLongBase(), t.longBase);
    setFieldText(TextFieldLatBase(), t.latBase);
    setFieldText(TextFieldLongTop(), t.longTop);
    setFieldText(TextFieldLatTop(), t.latTop);
    setFieldText(TextFieldName(), t.name);
    setFieldText(TextFieldThick(), t.thickness);
    setFieldText(TextFieldStrike(), t.strike);
    setFieldText(TextFieldDip(), t.dip);
    setFieldText(TextFieldElev(), t.elevation);
    if (section.hasVelocity)
        setFieldText(TextFieldVelocity(), t.velocity);
    setFieldText(TextFieldTime(), t.time);
    selectRow(PopupMenuDay(), t.dayRow);
    selectRow(PopupMenuMonth(), t.monthRow);
    fillRows(PopupMenuYear(), t.yearRows, 10);
    rebuildLithPopup();
    {
        // A note may run to megabytes, which take seconds to lay out: the
        // field holds it only while its page is in front. Turning to the
        // page fills the page anew (TabPanel1_Change), note and all, except
        // while an interval is being added: then it is filled now.
        const QSignalBlocker block(TextArea1());
        const bool shown = TabPanel1()->value() == kIntervalPage || addingInterval;
        TextArea1()->setPlainText(shown ? t.notes : QString());
    }
    rebuildGrainSzPopups();
    rebuildBasalContactPopup();
    selectRow(ComboBoxBasalContact(), t.contactRow);
    selectRow(PopupMenuGSTop(), t.gsTopRow);
    selectRow(PopupMenuGSbase(), t.gsBaseRow);
}

void Window1::ClearIntervalDetails()
{
    GroupBox3()->setTitle(QStringLiteral("Interval details"));
    // The formation name, velocity, contact and grain sizes stay: a new
    // interval takes them over from the one last shown.
    for (QLineEdit *field : {TextFieldLongBase(), TextFieldLongTop(), TextFieldLatBase(),
                             TextFieldLatTop(), TextFieldThick(), TextFieldStrike(), TextFieldDip(),
                             TextFieldElev(), TextFieldTime()})
        setFieldText(field, QString());
    selectRow(PopupMenuDay(), 0);
    selectRow(PopupMenuMonth(), 0);
    fillRows(PopupMenuYear(), {});
    fillRows(PopupMenuLith(), {});
    const QSignalBlocker block(TextArea1());
    TextArea1()->setPlainText(QString());
}

void Window1::ClearWholeIntervalPage()
{
    ClearIntervalDetails();
    setFieldText(TextFieldName(), QString());
    setFieldText(TextFieldVelocity(), QString());
    selectRow(ComboBoxBasalContact(), -1);
    {
        const QSignalBlocker block(ComboBoxBasalContact());
        ComboBoxBasalContact()->setEditText(QString());
    }
    selectRow(PopupMenuGSTop(), -1);
    selectRow(PopupMenuGSbase(), -1);
}

void Window1::rebuildLithPopup()
{
    QStringList names;
    // The pop-up lays out every row it holds: a long name shows its beginning.
    for (const model::Lithology &l : section.lithType)
        names << toolkit::shownPart(l.name);
    // Read through a const section: a read must not count as a change of the
    // intervals (model/interval_list.h), or the next paint sums them anew.
    const model::Section &s = section;
    const qint64 row = s.hasInterval(intervalToDisplay) ? s.intervalAt(intervalToDisplay).type : 0;
    fillRows(PopupMenuLith(), names, row);
    // Choosing a lithology refills the grain sizes for its class.
    PopupMenuLith_Change();
}

void Window1::rebuildLithPopupKeepingEntry(const std::vector<qint64> *typeMap)
{
    QComboBox *lith = PopupMenuLith();
    const qint64 pending = lith->currentIndex();
    // Grain sizes are kept as positions in the list of the lithology's class,
    // as a stored interval keeps them: the same positions are the same entry,
    // also when the table gave that lithology another class.
    const int gsTop = PopupMenuGSTop()->currentIndex();
    const int gsBase = PopupMenuGSbase()->currentIndex();

    rebuildLithPopup();
    const qint64 row = typeMap ? model::remappedIndex(*typeMap, pending) : pending;
    if (pending >= 0 && row >= 0 && row < nLithologyTypes() && row != lith->currentIndex()) {
        selectRow(lith, row);
        PopupMenuLith_Change();
    }
    selectRow(PopupMenuGSTop(), gsTop);
    selectRow(PopupMenuGSbase(), gsBase);
}

void Window1::rebuildGrainSzPopups()
{
    const model::Section &s = section; // a read, not a change (see rebuildLithPopup)
    const qint64 lith = s.hasInterval(intervalToDisplay) ? s.intervalAt(intervalToDisplay).type : -1;
    fillGrainSizes(PopupMenuGSTop(), PopupMenuGSbase(), model::grainSizeVocabulary(section, lith));
}

void Window1::rebuildBasalContactPopup()
{
    fillRows(ComboBoxBasalContact(), section.baseBoundaryTypes);
}

void Window1::PopupMenuLith_Change()
{
    const qint64 row = PopupMenuLith()->currentIndex();
    // No row, or a row left over from a larger table: nothing to go by.
    if (row < 0 || row >= section.nLithologyTypes())
        return;
    fillGrainSizes(PopupMenuGSTop(), PopupMenuGSbase(), model::grainSizeVocabulary(section, row));
}
