// The sample list and the "Sample Details" page through the real section
// window: listing, selecting, adding, moving, restoring, updating and
// deleting samples, with every notice answered by the test.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/computations.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;

namespace {

// What the user is told of a height within past the interval's thickness.
QString pastThickness(const char *height, const char *thickness)
{
    return QStringLiteral("The distance entered (%1) is greater than the interval thickness (%2) so nothing "
                          "was changed. The distance is now 0, the base of the interval.")
        .arg(QLatin1String(height), QLatin1String(thickness));
}
const QString kAdvice = QStringLiteral("\n\nIf you did not intend to make this change then click the Restore Button.");
const QString kAdjustedToHeight =
    QStringLiteral("The interval number and distance from the base of the interval have been adjusted to your "
                   "newly entered distance from base of section.")
    + kAdvice;
const QString kAdjustedToInterval =
    QStringLiteral("The distances from the base of the interval and section have been adjusted to your newly "
                   "entered interval number.")
    + kAdvice;
// The question names the sample: its number, ID, interval and height.
const QString kDeleteQuestion = QStringLiteral(
    "Are you sure that you want to delete Sample 2 (ID \"S2\", interval 2, 3.5 m above the section base)?");

model::Sample storedSample(const char *id, qint64 interval, double above, double within, const char *type)
{
    model::Sample s;
    s.ID = QString::fromLatin1(id);
    s.Interval_num = interval;
    s.DistAboveBase = above;
    s.distWithinInverval = within;
    s.Type = QString::fromLatin1(type);
    s.year = 2015;
    s.month = 6;
    s.day = 30;
    s.time = QStringLiteral("8:15:0");
    s.description = QStringLiteral("first line\nsecond line");
    return s;
}

// Intervals 2, 3 and 4 thick (tops 2, 5, 9) and three samples, one in each.
class SamplePageTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        toolkit::setClock([] {
            return toolkit::secondsFromLocalParts({2024, 3, 7, 9, 5, 3}).value();
        });
        w = frontWindow();
        ASSERT_NE(w, nullptr);
        for (double t : {2.0, 3.0, 4.0}) {
            model::interval iv;
            iv.thickness = t;
            iv.thickMS = 1000 * t;
            w->section.intervals.push_back(iv);
        }
        w->section.samples = {storedSample("S1", 1, 1, 1, "Rock"), storedSample("S2", 2, 3.5, 1.5, "Fossil"),
                              storedSample("S3", 3, 7, 2, "")};
        w->section.SampleTypes = {QString(), QStringLiteral("Fossil"), QStringLiteral("Rock")};
        model::CoordinateSamplesIntervals(w->section);
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
        w->show();
        processEvents();
    }
    void TearDown() override
    {
        toolkit::setClock(nullptr);
        QLocale::setDefault(QLocale::system());
        AppFixture::TearDown();
    }

    sectionlists::RecordListModel *sampleRows() const
    {
        return sectionlists::recordListModel(w->ListboxSamples());
    }
    void chooseSampleRow(int row)
    {
        w->TabPanel1()->setValue(0);
        toolkit::deselectAllRows(w->ListboxSamples());
        toolkit::setRowSelected(w->ListboxSamples(), row, true);
    }
    // The user picks a row of the interval pop-up.
    void chooseInterval(int row)
    {
        QComboBox *menu = w->PopupMenuInterval();
        menu->setCurrentIndex(row);
        Q_EMIT menu->activated(row);
    }
    // The user replaces the in-interval height, one keystroke at a time.
    void typeWithinHeight(const QString &text)
    {
        w->TextFieldDistFromIntBase()->clear();
        QTest::keyClicks(w->TextFieldDistFromIntBase(), text);
    }
    // The user types a section height and leaves the field.
    void typeSectionHeightAndLeave(const QString &text)
    {
        w->TextFieldDistFromSectionBase()->clear();
        QTest::keyClicks(w->TextFieldDistFromSectionBase(), text);
        w->TextFieldDistFromSectionBase_LostFocus();
        processEvents(); // the notice comes after the focus change
    }
    QString sectionHeight() const { return w->TextFieldDistFromSectionBase()->text(); }
    QString withinHeight() const { return w->TextFieldDistFromIntBase()->text(); }
    bool restoreShown() const { return !w->PushButtonRestore()->isHidden() && w->PushButtonRestore()->isEnabled(); }
    QStringList idsIn(qint64 interval) const { return w->section.intervalAt(interval).Samples; }

    Window1 *w = nullptr;
};

TEST_F(SamplePageTest, ListRowsOfAKnownSection)
{
    w->section.samples = {storedSample("A", 1, 12.34, 0, "Rock"), storedSample("B", 0, 0, 0, ""),
                          storedSample("C", 12, -1.26, 0, "Fossil"), storedSample("D", 2, 1000000, 0, "x\ty")};
    w->sampleToDisplay = 3;
    w->FillSamplesListBox();

    const std::vector<QStringList> expected = {
        {"1", "A", "1", "12.3", "Rock"},
        {"2", "B", "", "0.0", ""},
        {"3", "C", "12", "-1.3", "Fossil"},
        {"4", "D", "2", "1000000.0", "x\ty"},
    };
    ASSERT_EQ(sampleRows()->rowCount(), int(expected.size()));
    for (int r = 0; r < int(expected.size()); ++r)
        EXPECT_EQ(sampleRows()->rowCells(r), expected[size_t(r)]) << "row " << r;
    EXPECT_EQ(toolkit::selectedRows(w->ListboxSamples()), std::vector<int>{2});

    // A current sample that the section no longer has counts as none.
    w->sampleToDisplay = 9;
    w->FillSamplesListBox();
    EXPECT_EQ(w->sampleToDisplay, 0);
    EXPECT_TRUE(toolkit::selectedRows(w->ListboxSamples()).empty());

    w->section.samples.clear();
    w->FillSamplesListBox();
    EXPECT_EQ(sampleRows()->rowCount(), 0);
}

TEST_F(SamplePageTest, ChoosingARowShowsTheSampleOnThePage)
{
    chooseSampleRow(1);
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample 2 details"));
    EXPECT_EQ(w->TextFieldSampID()->text(), QStringLiteral("S2"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("3.5"));
    EXPECT_EQ(withinHeight(), QStringLiteral("1.5"));
    EXPECT_EQ(w->TextFieldTimeSamp()->text(), QStringLiteral("8:15:0"));
    EXPECT_TRUE(w->TextFieldLongSamp()->text().isEmpty()) << "0, 0 is no position";
    EXPECT_EQ(w->PopupMenuInterval()->count(), 4);
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 2);
    EXPECT_EQ(w->PopupMenuDaySamp()->currentIndex(), 29);
    EXPECT_EQ(w->PopupMenuMonthSamp()->currentIndex(), 5);
    EXPECT_EQ(w->PopupMenuYearSamp()->count(), 21);
    EXPECT_EQ(w->PopupMenuYearSamp()->currentText(), QStringLiteral("2015"));
    EXPECT_EQ(w->ComboBoxSampleTypes()->currentIndex(), 1);
    EXPECT_EQ(w->TextArea2()->toPlainText(), QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(w->intervalToDisplay, 2);
    EXPECT_EQ(toolkit::selectedRows(w->ListboxIntervals()), std::vector<int>{1});
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 2 details"));

    // Removing the selection keeps what the page shows.
    toolkit::deselectAllRows(w->ListboxSamples());
    EXPECT_EQ(w->sampleToDisplay, 0);
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample 2 details"));

    // With another page in front the list's selection does not change the sample.
    w->TabPanel1()->setValue(1);
    toolkit::setRowSelected(w->ListboxSamples(), 2, true);
    EXPECT_EQ(w->sampleToDisplay, 0);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
}

TEST_F(SamplePageTest, DatePartsOutOfRangeShowNoRowAndAnUpdateKeepsTheYear)
{
    // Sample date parts are read from files unchecked.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    for (const qint64 year : {highest, lowest, highest - 3, qint64(2015)}) {
        w->section.samples.change(1, [&](model::Sample &s) {
            s.year = year;
            s.day = lowest;
            s.month = lowest;
        });
        chooseSampleRow(1);
        EXPECT_EQ(w->PopupMenuDaySamp()->currentIndex(), -1);
        EXPECT_EQ(w->PopupMenuMonthSamp()->currentIndex(), -1);
        EXPECT_EQ(w->PopupMenuYearSamp()->count(), 21);
        EXPECT_EQ(w->PopupMenuYearSamp()->currentText(), QString::number(year));

        w->PushButtonUpDateSample()->click();
        EXPECT_EQ(w->section.sampleAt(2).year, year);
    }
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
}

TEST_F(SamplePageTest, RebuildingTheListKeepsTheUsersIntervalChoice)
{
    chooseSampleRow(0);
    ASSERT_EQ(w->intervalToDisplay, 1);
    // The user then picks interval 3 in its list; the sample stays current.
    toolkit::deselectAllRows(w->ListboxIntervals());
    toolkit::setRowSelected(w->ListboxIntervals(), 2, true);
    ASSERT_EQ(w->intervalToDisplay, 3);

    // A rebuild of the sample list (after an edit, a read, a unit change)
    // selects the current sample again, which is no choice of the user's.
    w->FillSamplesListBox();
    EXPECT_EQ(toolkit::selectedRows(w->ListboxSamples()), std::vector<int>{0});
    EXPECT_EQ(w->sampleToDisplay, 1);
    EXPECT_EQ(w->intervalToDisplay, 3);
    EXPECT_EQ(toolkit::selectedRows(w->ListboxIntervals()), std::vector<int>{2});
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 3 details"));
}

TEST_F(SamplePageTest, AddBySectionHeightThenByHeightWithinAnInterval)
{
    w->intervalToDisplay = 2;
    ASSERT_TRUE(w->ModifyAddSample_Action());
    EXPECT_EQ(w->TabPanel1()->value(), 2);
    EXPECT_TRUE(w->addingSample);
    EXPECT_EQ(w->PushButtonUpDateSample()->text(), QStringLiteral("Add Sample"));
    EXPECT_EQ(w->TextFieldTimeSamp()->text(), QStringLiteral("09:05:03"));
    ASSERT_TRUE(w->tempSample.has_value());
    EXPECT_EQ(w->tempSample->time, QStringLiteral("9:5:3"));
    EXPECT_EQ(w->PopupMenuDaySamp()->currentIndex(), 6);
    EXPECT_EQ(w->PopupMenuMonthSamp()->currentIndex(), 2);
    EXPECT_EQ(w->PopupMenuYearSamp()->itemText(0), QStringLiteral("2014"));
    EXPECT_EQ(w->PopupMenuYearSamp()->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 2);
    EXPECT_EQ(w->ComboBoxSampleTypes()->count(), 3);
    EXPECT_EQ(w->ComboBoxSampleTypes()->currentIndex(), -1);
    // The section height starts at the base of the chosen interval.
    EXPECT_EQ(sectionHeight(), QStringLiteral("2"));
    EXPECT_EQ(w->TextFieldDistFromIntBase()->placeholderText(), QStringLiteral("<= 3.0"));
    EXPECT_EQ(w->nSamples(), 3) << "the sample joins only on commit";

    // A section height above the section's top lies in no interval: Return
    // does not add the sample, and says why.
    prompts().script.push_back(ExpectMessage{});
    w->TextFieldDistFromSectionBase()->clear();
    QTest::keyClicks(w->TextFieldDistFromSectionBase(), QStringLiteral("50"));
    QTest::keyClick(w->TextFieldDistFromSectionBase(), Qt::Key_Return);
    EXPECT_TRUE(prompts().messagesShown.value(0).contains(QStringLiteral("outside the section")));
    EXPECT_EQ(w->nSamples(), 3);
    EXPECT_TRUE(w->addingSample);

    // By the height above the section base: leaving the field places the
    // new sample in the interval that holds the height, without a notice.
    typeSectionHeightAndLeave(QStringLiteral("4.25"));
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 2);
    EXPECT_EQ(withinHeight(), QStringLiteral("2.25"));
    w->TextFieldSampID()->setText(QStringLiteral("N1"));
    w->ComboBoxSampleTypes()->setEditText(QStringLiteral("Charcoal"));
    w->PushButtonUpDateSample()->click();
    ASSERT_EQ(w->nSamples(), 4);
    EXPECT_EQ(w->sampleToDisplay, 4) << "nothing selected: appended";
    const model::Sample &n1 = w->section.sampleAt(4);
    EXPECT_EQ(n1.ID, QStringLiteral("N1"));
    EXPECT_EQ(n1.Interval_num, 2);
    EXPECT_EQ(n1.DistAboveBase, 4.25);
    EXPECT_EQ(n1.Type, QStringLiteral("Charcoal"));
    EXPECT_EQ(n1.year, 2024);
    EXPECT_EQ(n1.month, 3);
    EXPECT_EQ(n1.day, 7);
    EXPECT_EQ(n1.time, QStringLiteral("09:05:03"));
    EXPECT_EQ(w->section.SampleTypes,
              (QStringList{QString(), QStringLiteral("Charcoal"), QStringLiteral("Fossil"), QStringLiteral("Rock")}));
    EXPECT_EQ(idsIn(2), (QStringList{"S2", "N1"}));
    EXPECT_FALSE(w->addingSample);
    EXPECT_EQ(w->PushButtonUpDateSample()->text(), QStringLiteral("Update Sample"));
    EXPECT_EQ(toolkit::selectedRows(w->ListboxSamples()), std::vector<int>{3});
    EXPECT_EQ(sampleRows()->rowCells(3), (QStringList{"4", "N1", "2", "4.3", "Charcoal"}));

    // By the height within an interval, in front of the selected sample 2.
    w->sampleToDisplay = 2;
    ASSERT_TRUE(w->ModifyAddSample_Action());
    chooseInterval(3);
    EXPECT_EQ(sectionHeight(), QStringLiteral("5"));
    EXPECT_EQ(w->TextFieldDistFromIntBase()->placeholderText(), QStringLiteral("<= 4.0"));
    EXPECT_FALSE(restoreShown()) << "no Restore while adding";
    typeWithinHeight(QStringLiteral("1.5"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("6.5"));
    // A height past the thickness is judged by the button, once the number
    // is whole: "4" fits, "45" does not. The sample goes to the interval's
    // base, which the user sees before the next press stores it.
    typeWithinHeight(QStringLiteral("45"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("9")) << "the last height that fitted";
    prompts().script.push_back(ExpectMessage{pastThickness("45", "4")});
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->nSamples(), 4);
    EXPECT_EQ(withinHeight(), QStringLiteral("0"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("5"));
    typeWithinHeight(QStringLiteral("4"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("9")) << "the full thickness is accepted";
    w->TextFieldSampID()->setText(QStringLiteral("N2"));
    w->PushButtonUpDateSample()->click();
    ASSERT_EQ(w->nSamples(), 5);
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(w->section.sampleAt(2).ID, QStringLiteral("N2"));
    EXPECT_EQ(w->section.sampleAt(2).DistAboveBase, 9);
    EXPECT_EQ(w->section.sampleAt(2).distWithinInverval, 4);
    EXPECT_EQ(w->section.sampleAt(3).ID, QStringLiteral("S2"));
    EXPECT_EQ(idsIn(3), (QStringList{"S3", "N2"}));

    // A second press updates the same sample; nothing is inserted twice.
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->nSamples(), 5);
    EXPECT_EQ(idsIn(3), (QStringList{"S3", "N2"}));
}

TEST_F(SamplePageTest, ListAndHintUseTheUsersNumberFormat)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    w->section.changeSample(1, [&](auto &e) { e.DistAboveBase = 1.25; });
    w->section.changeInterval(2, [&](auto &e) { e.thickness = 1.25; });
    w->FillSamplesListBox();
    EXPECT_EQ(sampleRows()->cell(0, 3), QStringLiteral("1,3"));
    w->intervalToDisplay = 2;
    w->ModifyAddSample_Action();
    EXPECT_EQ(w->TextFieldDistFromIntBase()->placeholderText(), QStringLiteral("<= 1,25"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("2")) << "page heights are plain decimal text";
}

TEST_F(SamplePageTest, AddSampleBeginsInTheSelectedIntervalOrOnTheEmptyRow)
{
    // Nothing selected, or a selection the section does not have: the sample
    // begins on the empty interval row, and the height typed places it.
    for (const qint64 selection : {qint64(0), qint64(4), qint64(-1)}) {
        SCOPED_TRACE(selection);
        w->TabPanel1()->setValue(0);
        w->intervalToDisplay = selection;
        ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddSample")));
        EXPECT_TRUE(w->addingSample);
        ASSERT_TRUE(w->tempSample.has_value());
        EXPECT_EQ(w->tempSample->Interval_num, 0);
        EXPECT_EQ(w->TabPanel1()->value(), 2);
        EXPECT_EQ(w->PushButtonUpDateSample()->text(), QStringLiteral("Add Sample"));
        EXPECT_EQ(w->PopupMenuInterval()->count(), 4);
        EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 0);
        EXPECT_TRUE(sectionHeight().isEmpty());
        EXPECT_EQ(w->nSamples(), 3);
    }
    w->TextFieldSampID()->setText(QStringLiteral("N"));
    typeSectionHeightAndLeave(QStringLiteral("6"));
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 3);
    w->PushButtonUpDateSample()->click();
    ASSERT_EQ(w->nSamples(), 4);
    EXPECT_TRUE(idsIn(3).contains(QStringLiteral("N")));
    EXPECT_FALSE(w->addingSample);
    w->section.samples.pop_back();
    model::CoordinateSamplesIntervals(w->section);
    w->sampleToDisplay = 0;
    w->FillSamplesListBox();

    // From the "Data" page with sample S3 selected and then interval 1 picked
    // in the list: turning to the sample page shows S3, so the new sample
    // begins in S3's interval.
    chooseSampleRow(2);
    toolkit::deselectAllRows(w->ListboxIntervals());
    toolkit::setRowSelected(w->ListboxIntervals(), 0, true);
    ASSERT_EQ(w->intervalToDisplay, 1);
    ASSERT_TRUE(w->ModifyAddSample_Action());
    EXPECT_EQ(w->intervalToDisplay, 3);
    EXPECT_EQ(w->tempSample->Interval_num, 3);
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 3);
    EXPECT_EQ(sectionHeight(), QStringLiteral("5"));
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample details")) << "the page is emptied for the new sample";
    EXPECT_TRUE(w->TextFieldSampID()->text().isEmpty());
}

// Scripted prompts that note, for each message, whether a change of a
// section had begun while it showed.
class ChangeNotingPrompts : public testsupport::ScriptedPrompts {
public:
    QList<bool> changeBegunAt;
    void message(QWidget *parent, const QString &text) override
    {
        changeBegunAt << toolkit::changeBegun();
        ScriptedPrompts::message(parent, text);
    }
};

TEST_F(SamplePageTest, CommitWithoutAnIntervalIsRefusedAndTheAddGoesOn)
{
    // A refusal changes nothing, so it is told before a change begins: a
    // failure elsewhere while it shows is not one inside a change.
    auto noting = std::make_unique<ChangeNotingPrompts>();
    ChangeNotingPrompts *told = noting.get();
    prompts_ = told;
    toolkit::setPrompts(std::move(noting));
    w->intervalToDisplay = 2;
    ASSERT_TRUE(w->ModifyAddSample_Action());
    chooseInterval(0); // the user picks the blank row
    w->TextFieldSampID()->setText(QStringLiteral("X"));
    // Typing a height with no interval chosen checks and writes nothing.
    typeWithinHeight(QStringLiteral("99"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("2"));

    prompts().script.push_back(ExpectMessage{});
    w->PushButtonUpDateSample()->click();
    ASSERT_EQ(prompts().messagesShown.size(), 1);
    EXPECT_TRUE(prompts().messagesShown.first().contains(QStringLiteral("interval")));
    EXPECT_EQ(w->nSamples(), 3);
    EXPECT_TRUE(w->addingSample);
    EXPECT_EQ(w->PushButtonUpDateSample()->text(), QStringLiteral("Add Sample"));
    for (qint64 i = 1; i <= 3; ++i)
        EXPECT_FALSE(idsIn(i).contains(QStringLiteral("X")));
    EXPECT_EQ(told->changeBegunAt, QList<bool>{false});

    // Interval 1 is 2 thick: the sample goes to its base, and the user is told.
    prompts().script.push_back(ExpectMessage{pastThickness("99", "2")});
    chooseInterval(1);
    EXPECT_EQ(withinHeight(), QStringLiteral("0"));
    typeWithinHeight(QStringLiteral("0.5"));
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->nSamples(), 4);
    EXPECT_EQ(idsIn(1), (QStringList{"S1", "X"}));
    EXPECT_EQ(w->section.sampleAt(4).DistAboveBase, 0.5);

    // A stored sample moved onto the blank row is refused the same way.
    chooseSampleRow(0);
    w->PopupMenuInterval()->setCurrentIndex(0);
    told->changeBegunAt.clear();
    prompts().script.push_back(ExpectMessage{});
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->section.sampleAt(1).Interval_num, 1);
    EXPECT_EQ(told->changeBegunAt, QList<bool>{false});
}

TEST_F(SamplePageTest, UpdateRefusesWhatTheSectionCouldNotReadBack)
{
    chooseSampleRow(1); // S2: interval 2, heights 3.5 and 1.5; the column reaches 9
    w->TabPanel1()->setValue(2);
    const auto stored = [this] {
        const model::Sample &s = w->section.sampleAt(2);
        return QStringList{s.ID, QString::number(s.Interval_num), QString::number(s.DistAboveBase),
                           QString::number(s.distWithinInverval), QString::number(s.longitude),
                           QString::number(s.latitude), s.time, QString::number(s.day),
                           QString::number(s.month), QString::number(s.year)};
    };
    const QStringList before = stored();

    // Each case changes one control of the page shown for S2.
    const struct {
        std::function<void()> edit;
        const char *message;
    } cases[] = {
        {[this] { w->TextFieldLongSamp()->setText(QStringLiteral("1,5")); },
         "Longitude: \"1,5\" is not a number."},
        {[this] { w->TextFieldLongSamp()->setText(QStringLiteral("-360.5")); },
         "Longitude: \"-360.5\" is not between -360 and 360."},
        {[this] { w->TextFieldLatSamp()->setText(QStringLiteral("95")); },
         "Latitude: \"95\" is not between -90 and 90."},
        {[this] { w->TextFieldTimeSamp()->setText(QStringLiteral("25:99")); },
         "Time: \"25:99\" is not a time of day. Please enter the time as hh:mm:ss."},
        {[this] { w->TextFieldDistFromIntBase()->setText(QStringLiteral("abc")); },
         "Height above the interval base: \"abc\" is not a number."},
        {[this] { w->TextFieldDistFromSectionBase()->setText(QStringLiteral("1,5")); },
         "Height above the section base: \"1,5\" is not a number."},
        {[this] { w->TextFieldDistFromSectionBase()->setText(QStringLiteral("9.5")); },
         "Height above the section base: \"9.5\" lies outside the section, which reaches from 0 to 9."},
        {[this] { w->TextFieldDistFromSectionBase()->setText(QStringLiteral("-0.5")); },
         "Height above the section base: \"-0.5\" lies outside the section, which reaches from 0 to 9."},
        {[this] {
             w->PopupMenuDaySamp()->setCurrentIndex(29);
             w->PopupMenuMonthSamp()->setCurrentIndex(1);
         },
         "February 30 is not a valid date."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        w->PushButtonRestore_Action(); // the page shows S2 again
        c.edit();
        prompts().script.push_back(ExpectMessage{QString::fromUtf8(c.message)});
        w->PushButtonUpDateSample()->click();
        EXPECT_TRUE(prompts().script.empty());
        EXPECT_EQ(stored(), before);
    }

    // A section height typed outside the column moves nothing when the
    // field is left, and the update then says why it stores nothing; text
    // that is no number moves nothing either.
    for (const char *typed : {"12", "abc"}) {
        w->PushButtonRestore_Action();
        typeSectionHeightAndLeave(QString::fromLatin1(typed));
        EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 2);
        EXPECT_EQ(withinHeight(), QStringLiteral("1.5"));
        prompts().script.push_back(ExpectMessage{});
        w->PushButtonUpDateSample()->click();
        EXPECT_TRUE(prompts().script.empty());
        EXPECT_EQ(stored(), before);
    }

    // The bounds are sample heights like any other.
    w->PushButtonRestore_Action();
    w->TextFieldLatSamp()->setText(QStringLiteral("-90"));
    w->TextFieldTimeSamp()->setText(QStringLiteral("23:59:59"));
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->section.sampleAt(2).latitude, -90.0);
    EXPECT_EQ(w->section.sampleAt(2).time, QStringLiteral("23:59:59"));
}

// A file may hold a sample below the section or past its interval's top:
// it is kept where it is, and an update that leaves it there (a note
// changed) is stored. Only moving a sample there is refused.
TEST_F(SamplePageTest, ASampleKeptOutsideItsIntervalOrTheSectionCanBeEdited)
{
    w->section.samples = {storedSample("K1", 1, -1, -1, "Rock"), storedSample("K2", 3, 15, 10, "Rock")};
    w->FillSamplesListBox();
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        const model::Sample before = w->section.sampleAt(row + 1);
        chooseSampleRow(row);
        w->TabPanel1()->setValue(2);
        w->TextArea2()->setPlainText(QStringLiteral("looked at again"));
        w->PushButtonUpDateSample()->click();
        EXPECT_TRUE(prompts().messagesShown.isEmpty()) << prompts().messagesShown.value(0).toStdString();
        const model::Sample &after = w->section.sampleAt(row + 1);
        EXPECT_EQ(after.description, QStringLiteral("looked at again"));
        EXPECT_EQ(std::tuple(after.Interval_num, after.DistAboveBase, after.distWithinInverval),
                  std::tuple(before.Interval_num, before.DistAboveBase, before.distWithinInverval));
    }

    // Moved to another place outside the section, it is refused as any sample is.
    chooseSampleRow(0);
    w->TabPanel1()->setValue(2);
    w->TextFieldDistFromSectionBase()->setText(QStringLiteral("-2"));
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "Height above the section base: \"-2\" lies outside the section, which reaches from 0 to 9.")});
    w->PushButtonUpDateSample()->click();
    EXPECT_TRUE(prompts().script.empty());
    EXPECT_EQ(w->section.sampleAt(1).DistAboveBase, -1);
}

// A number too large to use in "Interval:" is named as such, as in every
// other field, never as a height past the interval's thickness.
TEST_F(SamplePageTest, AHeightWithinTooLargeToUseIsNamedSo)
{
    w->intervalToDisplay = 2;
    ASSERT_TRUE(w->ModifyAddSample_Action());
    typeWithinHeight(QStringLiteral("1e400"));
    EXPECT_TRUE(prompts().messagesShown.isEmpty()) << "nothing judged while the number is typed";
    prompts().script.push_back(ExpectMessage{
        QStringLiteral("Height above the interval base: \"1e400\" is a number too large to use.")});
    w->PushButtonUpDateSample()->click();
    EXPECT_TRUE(prompts().script.empty());
    EXPECT_EQ(w->nSamples(), 3);
}

TEST_F(SamplePageTest, SectionHeightMovesTheSampleAndRestoreBringsItBack)
{
    chooseSampleRow(0); // S1: interval 1, heights 1 and 1
    w->TabPanel1()->setValue(2);

    struct Case {
        const char *typed;
        int interval; // 0: nothing changes, no notice
        const char *within;
    };
    const Case cases[] = {
        {"2", 1, "2"}, {"2.5", 2, "0.5"}, {"5", 2, "3"}, {"0", 1, "0"}, {"9", 3, "4"},
        {"9.1", 0, ""}, {"-1", 0, ""}, {"1", 0, ""}, // 1 is the stored height
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        w->PushButtonRestore_Action();
        if (c.interval)
            prompts().script.push_back(ExpectMessage{kAdjustedToHeight});
        typeSectionHeightAndLeave(QString::fromLatin1(c.typed));
        EXPECT_TRUE(prompts().script.empty());
        EXPECT_FALSE(w->changedText);
        if (c.interval) {
            EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), c.interval);
            EXPECT_EQ(withinHeight(), QString::fromLatin1(c.within));
            EXPECT_TRUE(restoreShown());
        } else {
            EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 1);
            EXPECT_EQ(withinHeight(), QStringLiteral("1"));
            EXPECT_FALSE(restoreShown());
        }
        EXPECT_EQ(sectionHeight(), QString::fromLatin1(c.typed)) << "the typed text stays";
    }

    // Leaving the field again repeats the check; a focus change while the
    // notice waits starts no second one.
    prompts().script.push_back(ExpectMessage{kAdjustedToHeight});
    w->TextFieldDistFromSectionBase()->setText(QStringLiteral("6"));
    w->TextFieldDistFromSectionBase_LostFocus();
    w->TextFieldDistFromSectionBase_LostFocus();
    processEvents();
    EXPECT_EQ(prompts().messagesShown.size(), 6);

    // Restore shows the stored sample again, then hides itself.
    w->PushButtonRestore()->click();
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 1);
    EXPECT_EQ(sectionHeight(), QStringLiteral("1"));
    EXPECT_EQ(withinHeight(), QStringLiteral("1"));
    EXPECT_TRUE(w->PushButtonRestore()->isHidden());
    EXPECT_FALSE(w->PushButtonRestore()->isEnabled());

    // Committed, the sample leaves interval 1's list for interval 2's.
    prompts().script.push_back(ExpectMessage{kAdjustedToHeight});
    typeSectionHeightAndLeave(QStringLiteral("3"));
    w->PushButtonUpDateSample()->click();
    const model::Sample &s1 = w->section.sampleAt(1);
    EXPECT_EQ(s1.Interval_num, 2);
    EXPECT_EQ(s1.DistAboveBase, 3);
    EXPECT_EQ(s1.distWithinInverval, 1);
    EXPECT_TRUE(idsIn(1).isEmpty());
    EXPECT_EQ(idsIn(2), (QStringList{"S2", "S1"}));
    EXPECT_TRUE(restoreShown()) << "Restore stays after Update Sample";
}

TEST_F(SamplePageTest, FocusLossFromTheFieldRunsTheCheck)
{
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w, 2000);
    chooseSampleRow(0);
    w->TabPanel1()->setValue(2);
    w->TextFieldDistFromSectionBase()->setFocus();
    processEvents();
    if (!w->TextFieldDistFromSectionBase()->hasFocus())
        GTEST_SKIP() << "the platform gives no keyboard focus";
    w->TextFieldDistFromSectionBase()->setText(QStringLiteral("4"));
    prompts().script.push_back(ExpectMessage{kAdjustedToHeight});
    w->TextFieldSampID()->setFocus();
    processEvents();
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 2);
    EXPECT_EQ(withinHeight(), QStringLiteral("2"));
}

TEST_F(SamplePageTest, ChoosingAnotherIntervalForAStoredSample)
{
    chooseSampleRow(0); // S1: interval 1, heights 1 and 1
    w->TabPanel1()->setValue(2);

    // The sample keeps its height within and moves with the interval.
    prompts().script.push_back(ExpectMessage{kAdjustedToInterval});
    chooseInterval(3);
    EXPECT_EQ(sectionHeight(), QStringLiteral("6"));
    EXPECT_EQ(withinHeight(), QStringLiteral("1"));
    // The hint names the interval now chosen, the one the height is checked against.
    EXPECT_EQ(w->TextFieldDistFromIntBase()->placeholderText(), QStringLiteral("<= 4.0"));
    EXPECT_TRUE(restoreShown());
    typeWithinHeight(QStringLiteral("3.5"));
    EXPECT_EQ(withinHeight(), QStringLiteral("3.5"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("8.5"));

    // The stored interval again: 3.5 is more than its thickness, so the
    // sample starts again at its base, and the user is told.
    prompts().script.push_back(ExpectMessage{pastThickness("3.5", "2")});
    chooseInterval(1);
    EXPECT_EQ(withinHeight(), QStringLiteral("0"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("0"));
    prompts().script.push_back(ExpectMessage{kAdjustedToInterval});
    chooseInterval(2);
    EXPECT_EQ(sectionHeight(), QStringLiteral("2"));
    chooseInterval(0); // the blank row moves nothing
    EXPECT_EQ(sectionHeight(), QStringLiteral("2"));

    w->PushButtonRestore()->click();
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 1);
    EXPECT_EQ(sectionHeight(), QStringLiteral("1"));
    EXPECT_EQ(withinHeight(), QStringLiteral("1"));
    EXPECT_TRUE(w->PushButtonRestore()->isHidden());

    // Too great a height gets the same answer as while adding: at the
    // button, the sample goes to the interval's base and nothing is stored.
    typeWithinHeight(QStringLiteral("3"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("1"));
    prompts().script.push_back(ExpectMessage{pastThickness("3", "2")});
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(withinHeight(), QStringLiteral("0"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("0"));
    EXPECT_EQ(w->section.sampleAt(1).distWithinInverval, 1);
    typeWithinHeight(QStringLiteral("2"));
    EXPECT_EQ(withinHeight(), QStringLiteral("2"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("2")) << "the section height follows";

    // Updating stores the page as entered.
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->section.sampleAt(1).distWithinInverval, 2);
    EXPECT_EQ(w->section.sampleAt(1).DistAboveBase, 2);
    EXPECT_EQ(w->section.sampleAt(1).year, 2015);
    EXPECT_EQ(w->section.sampleAt(1).day, 30);
    EXPECT_EQ(w->section.sampleAt(1).description, QStringLiteral("first line\nsecond line"));
}

// Whatever order the user fills the page in (either height typed, the
// interval chosen before or after, the section height left or committed
// with the button), the two heights on the page agree, and Add or Update
// stores that one pair, which the table writes and reads back unchanged.
TEST_F(SamplePageTest, EveryEntryOrderStoresOneConsistentPair)
{
    // Intervals 2, 3 and 4 thick: bases 0, 2 and 5.
    struct Order {
        const char *name;
        qint64 start; // add: the interval selected when the sample is begun (0: none);
                      // update: the stored sample shown
        std::function<void()> steps;
        qint64 interval;
        double within, above;
    };
    const auto leave = [this](const char *typed) { typeSectionHeightAndLeave(QString::fromLatin1(typed)); };
    const auto within = [this](const char *typed) { typeWithinHeight(QString::fromLatin1(typed)); };
    const auto typeSection = [this](const char *typed) {
        w->TextFieldDistFromSectionBase()->clear();
        QTest::keyClicks(w->TextFieldDistFromSectionBase(), QString::fromLatin1(typed));
    };
    const auto noticed = [this](const QString &notice, const std::function<void()> &step) {
        prompts().script.push_back(ExpectMessage{notice});
        step();
    };
    const Order orders[] = {
        {"add: within, then the interval", 0, [&] { within("0.5"), chooseInterval(2); }, 2, 0.5, 2.5},
        {"add: the interval, then within", 0, [&] { chooseInterval(2), within("0.5"); }, 2, 0.5, 2.5},
        {"add: within in one interval, then another", 1, [&] { within("1.5"), chooseInterval(3); }, 3, 1.5,
         6.5},
        {"add: within too high for the interval chosen after", 0,
         [&] { within("3.5"), noticed(pastThickness("3.5", "2"), [&] { chooseInterval(1); }); }, 1, 0, 0},
        {"add: section height, left", 0, [&] { leave("4.25"); }, 2, 2.25, 4.25},
        {"add: section height left, then another interval", 0, [&] { leave("4.25"), chooseInterval(3); }, 3,
         2.25, 7.25},
        {"add: section height, then the button", 3, [&] { typeSection("3"); }, 2, 1, 3},
        {"add: within, then a section height", 2, [&] { within("1"), leave("7"); }, 3, 2, 7},
        {"update: within", 2, [&] { within("2.2"); }, 2, 2.2, 4.2},
        {"update: another interval", 2, [&] { noticed(kAdjustedToInterval, [&] { chooseInterval(3); }); }, 3,
         1.5, 6.5},
        {"update: another interval, then within", 2,
         [&] { noticed(kAdjustedToInterval, [&] { chooseInterval(3); }), within("3"); }, 3, 3, 8},
        {"update: within, then another interval", 2,
         [&] { within("2.5"), noticed(kAdjustedToInterval, [&] { chooseInterval(3); }); }, 3, 2.5, 7.5},
        {"update: another interval and back", 2,
         [&] { noticed(kAdjustedToInterval, [&] { chooseInterval(3); }), within("0.5"), chooseInterval(2); },
         2, 0.5, 2.5},
        {"update: section height, left", 2, [&] { noticed(kAdjustedToHeight, [&] { leave("8"); }); }, 3, 3,
         8},
        {"update: section height left, then within", 2,
         [&] { noticed(kAdjustedToHeight, [&] { leave("8"); }), within("1"); }, 3, 1, 6},
        {"update: section height, then the button twice", 2,
         [&] {
             typeSection("6");
             noticed(kAdjustedToHeight, [&] {
                 w->PushButtonUpDateSample()->click();
                 processEvents();
             });
         },
         3, 1, 6},
    };
    // Intervals without grain sizes, so that a read tells nothing of them.
    w->section.intervals.changeEach([](model::interval &iv) { return iv.GS_base = iv.GS_top = -1, true; });
    for (const Order &o : orders) {
        SCOPED_TRACE(o.name);
        w->section.samples = {storedSample("S1", 1, 1, 1, "Rock"), storedSample("S2", 2, 3.5, 1.5, "Fossil"),
                              storedSample("S3", 3, 7, 2, "")};
        w->addingSample = false;
        w->sampleToDisplay = 0;
        w->FillSamplesListBox();
        const bool adding = QByteArray(o.name).startsWith("add");
        qint64 n = o.start;
        if (adding) {
            w->intervalToDisplay = o.start;
            ASSERT_TRUE(w->ModifyAddSample_Action());
            w->TextFieldSampID()->setText(QStringLiteral("NEW1"));
            n = 4;
        } else {
            chooseSampleRow(int(o.start - 1));
            w->TabPanel1()->setValue(2);
        }
        o.steps();
        // The page shows one place before anything is stored.
        const auto page = [this] {
            return std::pair(toolkit::parseReal(withinHeight()).value_or(-99),
                             toolkit::parseReal(sectionHeight()).value_or(-99));
        };
        // A section height not yet left is placed by the button.
        if (!QByteArray(o.name).endsWith("the button")) {
            EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), o.interval);
            EXPECT_EQ(page(), std::pair(o.within, o.above));
        }
        w->PushButtonUpDateSample()->click();
        EXPECT_TRUE(prompts().script.empty());
        ASSERT_FALSE(w->addingSample);
        ASSERT_EQ(w->nSamples(), adding ? 4 : 3);
        const model::Sample stored = w->section.sampleAt(n);
        EXPECT_EQ(stored.Interval_num, o.interval);
        EXPECT_EQ(stored.distWithinInverval, o.within);
        EXPECT_EQ(stored.DistAboveBase, o.above);
        EXPECT_EQ(page(), std::pair(o.within, o.above)) << "the page shows what was stored";

        // Saved and opened again, the pair is the same and nothing is told.
        const auto read = sectiontable::readSectionTable(sectiontable::formatDataTable(w->section),
                                                         model::Section(), sectiontable::ReadMode::Replace);
        ASSERT_TRUE(read);
        const model::Sample back = read.result->section.sampleAt(n);
        EXPECT_EQ(std::tuple(back.Interval_num, back.distWithinInverval, back.DistAboveBase),
                  std::tuple(o.interval, o.within, o.above));
        EXPECT_EQ(sectiontable::readNotesText(*read.result), QString());
        prompts().messagesShown.clear();
    }
}

// Heights worked out from a base that summing thicknesses left a little off
// (2.95 + 5.9 + 0.9 is 9.750000000000002) are shown and stored to the digits
// the page shows: 10.5 lies 0.75 above that base.
TEST_F(SamplePageTest, HeightsWorkedOutOnThePageCarryNoNoiseOfTheSums)
{
    w->section.intervals.clear();
    for (double t : {2.95, 5.9, 0.9, 2.0}) {
        model::interval iv;
        iv.thickness = t;
        w->section.intervals.push_back(iv);
    }
    w->section.samples = {storedSample("S1", 4, 10, 0.25, "")};
    model::CoordinateSamplesIntervals(w->section);
    w->FillIntervalsListBox();
    w->FillSamplesListBox();
    chooseSampleRow(0);
    w->TabPanel1()->setValue(2);
    prompts().script.push_back(ExpectMessage{kAdjustedToHeight});
    typeSectionHeightAndLeave(QStringLiteral("10.5"));
    EXPECT_EQ(withinHeight(), QStringLiteral("0.75"));
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->section.sampleAt(1).distWithinInverval, 0.75);
    EXPECT_EQ(w->section.sampleAt(1).DistAboveBase, 10.5);

    w->intervalToDisplay = 4;
    ASSERT_TRUE(w->ModifyAddSample_Action());
    EXPECT_EQ(sectionHeight(), QStringLiteral("9.75"));
    typeWithinHeight(QStringLiteral("0.15"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("9.9"));
    w->PushButtonUpDateSample()->click();
    const model::Sample added = w->section.sampleAt(w->sampleToDisplay);
    EXPECT_EQ(added.distWithinInverval, 0.15);
    EXPECT_EQ(added.DistAboveBase, 9.9);
}

// The height the user types is stored as typed, and the other one is worked
// out without the noise of the sum or difference: 0.2 over a base of 9.75
// is 9.95 and 0.2 again, not 0.199999999999999. Bases from the small to the
// very large, one left off by summing (0.3 + 8.15 is 8.450000000000001), and
// bases summed over thousands of beds, which a plain running sum leaves off
// in their last digits (999.89999999998611 for 9,999 beds of 0.1).
struct TypedHeightBase {
    const char *name;
    std::vector<std::pair<const char *, int>> beds; // thickness, how many; the last bed holds the samples
    const char *base;                               // the decimal the base stands for
};
const TypedHeightBase kTypedHeightBases[] = {
    {"9.75", {{"9.75", 1}, {"2", 1}}, "9.75"},
    {"a sum of 8.450000000000001", {{"0.3", 1}, {"8.15", 1}, {"2", 1}}, "8.45"},
    {"2500.3", {{"2500.3", 1}, {"2", 1}}, "2500.3"},
    {"99,999.9", {{"99999.9", 1}, {"2", 1}}, "99999.9"},
    {"1e6", {{"1000000", 1}, {"2", 1}}, "1000000"},
    {"10,000 beds, 9,999 of 0.1", {{"0.1", 9999}, {"2", 1}}, "999.9"},
    {"2,000 beds of 0.37", {{"0.37", 2000}}, "739.63"},
};
// Heights within the interval, typed, in thousandths.
const int kTypedWithinMillis[] = {200, 300, 50, 1, 1230, 1999};
// base + within as the decimal text a person would write.
QString decimalSum(const char *base, int withinMillis)
{
    const qint64 millis = qRound64(toolkit::parseReal(QString::fromLatin1(base)).value() * 1000)
        + withinMillis;
    return toolkit::decimalText(*toolkit::parseReal(QString::number(double(millis) / 1000, 'f', 3)));
}

TEST_F(SamplePageTest, ATypedHeightIsStoredAsTypedAndTheOtherCarriesNoNoise)
{
    for (const TypedHeightBase &b : kTypedHeightBases) {
        SCOPED_TRACE(b.name);
        w->section.intervals.clear();
        w->section.samples = {};
        double topBed = 0;
        for (const auto &[t, count] : b.beds) {
            model::interval iv;
            iv.thickness = topBed = *toolkit::parseReal(QString::fromLatin1(t));
            iv.GS_base = iv.GS_top = -1; // nothing for a read to tell
            for (int c = 0; c < count; ++c)
                w->section.intervals.push_back(iv);
        }
        model::CoordinateSamplesIntervals(w->section);
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
        const qint64 k = w->nIntervals();
        for (int millis : kTypedWithinMillis) {
            if (millis / 1000.0 > topBed)
                continue; // past the top of the column
            const QString within = toolkit::decimalText(millis / 1000.0);
            const QString above = decimalSum(b.base, millis);
            SCOPED_TRACE(within.toStdString() + " / " + above.toStdString());

            // Typed into "Interval:".
            w->intervalToDisplay = k;
            ASSERT_TRUE(w->ModifyAddSample_Action());
            typeWithinHeight(within);
            EXPECT_EQ(sectionHeight(), above);
            w->PushButtonUpDateSample()->click();
            const model::Sample byWithin = w->section.sampleAt(w->sampleToDisplay);
            EXPECT_EQ(byWithin.distWithinInverval, *toolkit::parseReal(within));
            EXPECT_EQ(byWithin.DistAboveBase, *toolkit::parseReal(above));
            EXPECT_EQ(withinHeight(), within);
            EXPECT_EQ(sectionHeight(), above);

            // Typed into "Section:".
            w->intervalToDisplay = 1;
            ASSERT_TRUE(w->ModifyAddSample_Action());
            typeSectionHeightAndLeave(above);
            EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), k);
            EXPECT_EQ(withinHeight(), within);
            w->PushButtonUpDateSample()->click();
            const model::Sample bySection = w->section.sampleAt(w->sampleToDisplay);
            EXPECT_EQ(bySection.Interval_num, k);
            EXPECT_EQ(bySection.distWithinInverval, *toolkit::parseReal(within));
            EXPECT_EQ(bySection.DistAboveBase, *toolkit::parseReal(above));
        }
        // Saved and opened again, every pair is as it was, and nothing is told.
        const auto read = sectiontable::readSectionTable(sectiontable::formatDataTable(w->section),
                                                         model::Section(), sectiontable::ReadMode::Replace);
        ASSERT_TRUE(read);
        for (qint64 n = 1; n <= w->nSamples(); ++n) {
            const model::Sample &was = w->section.sampleAt(n);
            const model::Sample &back = read.result->section.sampleAt(n);
            EXPECT_EQ(std::pair(back.distWithinInverval, back.DistAboveBase),
                      std::pair(was.distWithinInverval, was.DistAboveBase))
                << n;
        }
        EXPECT_EQ(sectiontable::readNotesText(*read.result), QString());
    }
}

TEST_F(SamplePageTest, HeightsIgnoreTwoWayTime)
{
    w->section.hasVelocity = true;
    w->section.myPlot.twoWayTime = true;
    w->intervalToDisplay = 3;
    w->ModifyAddSample_Action();
    EXPECT_EQ(sectionHeight(), QStringLiteral("5"));
    typeWithinHeight(QStringLiteral("1"));
    EXPECT_EQ(sectionHeight(), QStringLiteral("6"));

    w->addingSample = false;
    chooseSampleRow(1); // S2 at 3.5 in interval 2
    w->TabPanel1()->setValue(2);
    prompts().script.push_back(ExpectMessage{kAdjustedToHeight});
    typeSectionHeightAndLeave(QStringLiteral("8"));
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 3);
    EXPECT_EQ(withinHeight(), QStringLiteral("3"));

    w->PushButtonRestore()->click();
    prompts().script.push_back(ExpectMessage{kAdjustedToInterval});
    chooseInterval(3);
    EXPECT_EQ(sectionHeight(), QStringLiteral("6.5")) << "the base 5 and S2's 1.5 within";
}

TEST_F(SamplePageTest, WithoutASelectionUpdateDoesNothingAndDeleteSaysWhy)
{
    w->sampleToDisplay = 0;
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->nSamples(), 3);
    // Delete asks nothing and says why it cannot act.
    const QString noneToDelete = QStringLiteral(
        "No sample is selected. Select the sample to delete in the list "
        "or on the column, then choose Delete Selected Sample again.");
    prompts().script.push_back(ExpectMessage{noneToDelete});
    EXPECT_FALSE(w->ModifyDeleteSelectedSample_Action());
    w->sampleToDisplay = 7;
    prompts().script.push_back(ExpectMessage{noneToDelete});
    EXPECT_FALSE(w->ModifyDeleteSelectedSample_Action());
    EXPECT_TRUE(prompts().confirmsShown.isEmpty());
    EXPECT_EQ(w->nSamples(), 3);
}

TEST_F(SamplePageTest, DeleteAfterConfirmation)
{
    chooseSampleRow(1);
    prompts().script.push_back(ExpectConfirm{kDeleteQuestion, toolkit::ConfirmAnswer::Cancel});
    EXPECT_FALSE(w->ModifyDeleteSelectedSample_Action());
    EXPECT_EQ(w->nSamples(), 3);
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample 2 details"));
    EXPECT_EQ(prompts().lastConfirm.explanation, QStringLiteral("This action cannot be undone!"));
    EXPECT_EQ(prompts().lastConfirm.actionButton, QStringLiteral("Delete"));
    EXPECT_EQ(prompts().lastConfirm.icon, toolkit::ConfirmIcon::Caution);

    prompts().script.push_back(ExpectConfirm{kDeleteQuestion, toolkit::ConfirmAnswer::Action});
    EXPECT_TRUE(w->ModifyDeleteSelectedSample_Action());
    EXPECT_EQ(w->nSamples(), 2);
    EXPECT_EQ(w->sampleToDisplay, 0);
    EXPECT_EQ(w->section.sampleAt(2).ID, QStringLiteral("S3"));
    EXPECT_TRUE(idsIn(2).isEmpty()) << "the deleted sample's ID leaves its interval";
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample details"));
    EXPECT_TRUE(w->TextFieldSampID()->text().isEmpty());
    EXPECT_EQ(w->PopupMenuInterval()->count(), 0);
    ASSERT_EQ(sampleRows()->rowCount(), 2);
    EXPECT_EQ(sampleRows()->cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(sampleRows()->cell(1, 1), QStringLiteral("S3"));
    EXPECT_TRUE(toolkit::selectedRows(w->ListboxSamples()).empty());
}

// The elevation field shows the sample shown, and what it holds is stored,
// for a new sample as for a stored one; text that is no number is refused.
TEST_F(SamplePageTest, ElevationShowsTheSampleShownAndStoresWhatItHolds)
{
    w->section.changeSample(1, [](model::Sample &s) { s.elevation = 1600; });
    chooseSampleRow(0);
    EXPECT_EQ(w->TextFieldElevSamp()->text(), QStringLiteral("1600"));
    w->TextFieldElevSamp()->setText(QStringLiteral("1700"));
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->section.sampleAt(1).elevation, 1700);

    // Another sample shows its own elevation, not the text typed before.
    chooseSampleRow(1);
    EXPECT_EQ(w->TextFieldElevSamp()->text(), QStringLiteral("0"));
    chooseSampleRow(0);
    EXPECT_EQ(w->TextFieldElevSamp()->text(), QStringLiteral("1700"));

    prompts().script.push_back(ExpectMessage{QStringLiteral("Elevation: \"17 m\" is not a number.")});
    w->TextFieldElevSamp()->setText(QStringLiteral("17 m"));
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->section.sampleAt(1).elevation, 1700);

    // An emptied field keeps the stored elevation, and shows it again.
    w->TextFieldElevSamp()->clear();
    w->PushButtonUpDateSample()->click();
    EXPECT_EQ(w->section.sampleAt(1).elevation, 1700);
    EXPECT_EQ(w->TextFieldElevSamp()->text(), QStringLiteral("1700"));

    // A new sample begins with an empty field and keeps what is typed.
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddSample")));
    EXPECT_TRUE(w->TextFieldElevSamp()->text().isEmpty());
    chooseInterval(2);
    w->TextFieldElevSamp()->setText(QStringLiteral("1650"));
    w->PushButtonUpDateSample()->click();
    ASSERT_FALSE(w->addingSample);
    EXPECT_EQ(w->section.sampleAt(w->sampleToDisplay).elevation, 1650);
}

} // namespace

// Moving through the samples only reads them: the samples keep their
// revision, so the column keeps their height order, and the interval pop-up
// keeps its rows and only changes its choice.
TEST_F(SamplePageTest, MovingThroughTheSamplesChangesNothing)
{
    chooseSampleRow(0);
    processEvents();
    QComboBox *menu = w->PopupMenuInterval();
    ASSERT_EQ(menu->count(), 4);
    const QAbstractItemModel *rows = menu->model();
    const quint64 revision = w->section.samples.revision();
    for (int row : {1, 2, 0}) {
        chooseSampleRow(row);
        processEvents();
        EXPECT_EQ(menu->currentIndex(), std::as_const(w->section).samples[size_t(row)].Interval_num);
    }
    EXPECT_EQ(w->section.samples.revision(), revision);
    EXPECT_EQ(menu->model(), rows);
    EXPECT_EQ(menu->count(), 4);

    // An interval added since shows up in the pop-up at the next move.
    w->section.intervals.push_back(model::interval());
    chooseSampleRow(1);
    EXPECT_EQ(menu->count(), 5);
    EXPECT_EQ(menu->currentIndex(), 2);
}
