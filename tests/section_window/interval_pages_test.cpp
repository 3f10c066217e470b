// The interval list, the interval page and interval editing through the real
// section window: menu commands, the page's controls and its buttons.

#include "model/computations.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "toolkit/dates.h"
#include "toolkit/random.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

#include <map>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;

namespace {

// Reads the rows through the list's model, so a test can compare whole rows at once. A row holds
// the interval's number, its thickness, the height of its top above the section's base, and the
// lithology or, when colouring by formation, the formation name.
std::vector<QStringList> listRows(Window1 *w)
{
    std::vector<QStringList> rows;
    const sectionlists::RecordListModel *m = sectionlists::recordListModel(w->ListboxIntervals());
    for (int r = 0; r < m->rowCount(); ++r)
        rows.push_back(m->rowCells(r));
    return rows;
}

// List rows count from 0 and interval numbers from 1 at the base, so row 1 goes with
// intervalToDisplay 2. The tests check both, since either could be left behind after an edit.
std::vector<int> selectedRows(Window1 *w) { return toolkit::selectedRows(w->ListboxIntervals()); }

// A blank row that a pop-up offers as "no choice" is kept as an empty string, so it counts in
// comparisons.
QStringList comboRows(QComboBox *box)
{
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    return rows;
}

// What the interval page shows, by control name; a pop-up as its selected text.
std::map<QString, QString> pageFields(Window1 *w)
{
    // A pop-up with no current row and one standing on a blank row both read as an empty string
    // here. Where that difference matters the tests look at currentIndex, which is -1 for no
    // choice. The keys must match those in the expected tables further down, because whole maps
    // are compared.
    return {
        {"caption", w->GroupBox3()->title()},       {"name", w->TextFieldName()->text()},
        {"longBase", w->TextFieldLongBase()->text()}, {"latBase", w->TextFieldLatBase()->text()},
        {"longTop", w->TextFieldLongTop()->text()},   {"latTop", w->TextFieldLatTop()->text()},
        {"thick", w->TextFieldThick()->text()},       {"strike", w->TextFieldStrike()->text()},
        {"dip", w->TextFieldDip()->text()},           {"elev", w->TextFieldElev()->text()},
        {"time", w->TextFieldTime()->text()},         {"day", w->PopupMenuDay()->currentText()},
        {"month", w->PopupMenuMonth()->currentText()}, {"year", w->PopupMenuYear()->currentText()},
        {"lith", w->PopupMenuLith()->currentText()},  {"contact", w->ComboBoxBasalContact()->currentText()},
        {"gsTop", w->PopupMenuGSTop()->currentText()}, {"gsBase", w->PopupMenuGSbase()->currentText()},
        {"velocity", w->TextFieldVelocity()->text()}, {"notes", w->TextArea1()->toPlainText()},
    };
}

// DistAboveBase counts from the base of the section, not of the interval. The height within the
// interval, a separate field, is left at its default; tests in which an update has to judge that
// height set it themselves.
model::Sample sampleIn(qint64 intervalNum, double aboveBase, const char *id)
{
    model::Sample s;
    s.Interval_num = intervalNum;
    s.DistAboveBase = aboveBase;
    s.ID = QString::fromLatin1(id);
    return s;
}

// Keeps the order of the section's samples, so entry 0 is sample 1. That lets a test see that a
// sample kept its place as well as its interval and height.
std::vector<std::pair<qint64, double>> samplePlaces(const Window1 *w)
{
    std::vector<std::pair<qint64, double>> out;
    for (const model::Sample &s : w->section.samples)
        out.emplace_back(s.Interval_num, s.DistAboveBase);
    return out;
}

// Runs each test against the real front window with a fixed clock and a scripted random source, so
// that dates on the page and values drawn by chance repeat from run to run. Both replacements are
// global: they go in before the window is fetched and come out again before the base fixture
// closes down.
class IntervalWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Built from local parts, so the page shows 09:05:07 in whatever time zone the tests run.
        // The leap day and the one-digit hour, minute and second also exercise the date pop-ups
        // and the zero padding of the time.
        now = *toolkit::secondsFromLocalParts({2024, 2, 29, 9, 5, 7});
        // The lambda reads the member at the time of the call, so a test can move the clock by
        // assigning to it. It also holds a pointer to this fixture and must not outlive it.
        toolkit::setClock([this] { return now; });
        auto random = std::make_unique<toolkit::ScriptedRandom>();
        // The values are set before the move below, which gives the pointer away.
        random->reals = {0.2, 0.4, 0.6};
        toolkit::setRandomSource(std::move(random));
        w = frontWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // window without checking it again.
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        // The clock's lambda points into this fixture, which GoogleTest destroys after the test,
        // so it has to be removed here.
        toolkit::setClock(nullptr);
        toolkit::setRandomSource(nullptr);
        AppFixture::TearDown();
    }

    // Picks a lithology as the user does.
    void chooseLithology(int row)
    {
        // In Qt setCurrentIndex does not send activated, which is kept for the user's own picks,
        // so the signal is sent by hand. The index is set first, so a handler that reads the box
        // already finds the new row.
        w->PopupMenuLith()->setCurrentIndex(row);
        Q_EMIT w->PopupMenuLith()->activated(row);
    }
    // Selects one interval in the list on the "Data" page, as a click does.
    void selectInList(int row)
    {
        // A selection changes the interval shown only while the "Data" page, value 0, is in front,
        // so the page is turned first. Callers that go on to edit turn to page 1 afterwards.
        w->TabPanel1()->setValue(0);
        // setRowSelected adds to what is already selected, and with several rows selected the
        // first one counts. Without clearing, picking row 2 after row 0 would still show interval
        // 1.
        toolkit::deselectAllRows(w->ListboxIntervals());
        toolkit::setRowSelected(w->ListboxIntervals(), row, true);
    }
    // Opens the drop-down and presses Escape in its list: the list closes.
    static void escapeInOpenDropDown(QComboBox *box)
    {
        box->setFocus();
        box->showPopup();
        processEvents();
        QWidget *popup = QApplication::activePopupWidget();
        // A failed ASSERT returns from this helper only, not from the test. Callers therefore wrap
        // the call in ASSERT_NO_FATAL_FAILURE, so that they stop too.
        ASSERT_NE(popup, nullptr);
        // The key goes to the widget inside the popup that has the focus, where a real key press
        // would arrive, and to the popup itself if none has it.
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
        processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // Three intervals of 2, 3 and 5 with formations, no selection.
    void knownSection()
    {
        // Writes straight into the section, past the window's own commands, so the list has to be
        // filled again at the end. The intervals' tops lie at 2, 5 and 10 above the base, which
        // the sample heights in the tests rely on.
        w->section.intervals.clear();
        for (double t : {2.0, 3.0, 5.0}) {
            model::interval iv;
            iv.thickness = t;
            // The number is formatted without trailing zeros, so the names are F2, F3 and F5.
            iv.name = QStringLiteral("F%1").arg(t);
            iv.type = 1;
            // -1 stands for no grain size chosen, as in the pop-ups' index.
            iv.GS_top = iv.GS_base = -1;
            iv.day = 7;
            iv.month = 3;
            iv.year = 2021;
            iv.seconds = *toolkit::secondsFromLocalParts({2021, 3, 7, 14, 5, 9});
            w->section.intervals.push_back(iv);
        }
        // Reset before the list is filled, because filling selects the row of the interval shown.
        // With 0 no row is selected.
        w->intervalToDisplay = 0;
        w->FillIntervalsListBox();
    }

    // The time the installed clock returns, in the seconds that secondsFromLocalParts gives.
    double now = 0;
    Window1 *w = nullptr;
};

} // namespace

// Adds intervals on top, at the base and below a chosen one, then thickens the base. After each
// step the list, the selection and, once there are samples, their places must agree: whatever lies
// above the change gets a new number, a new height or both, and whatever lies below stays.
TEST_F(IntervalWindowTest, BuildsAColumnFromScratchAndKeepsSamplesInPlace)
{
    // On top of an empty section: the page is ready for typing, dated now.
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    EXPECT_TRUE(w->addingInterval);
    EXPECT_FALSE(w->PushButtonCancel()->isHidden());
    EXPECT_EQ(w->PushButtonUpDateInt()->text(), QStringLiteral("Add Interval"));
    EXPECT_EQ(w->TabPanel1()->value(), 1);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval details"));
    EXPECT_EQ(w->TextFieldTime()->text(), QStringLiteral("09:05:07"));
    EXPECT_EQ(w->PopupMenuDay()->currentText(), QStringLiteral("29"));
    EXPECT_EQ(w->PopupMenuMonth()->currentText(), QStringLiteral("2"));
    // The years offered reach ten entries to either side of the clock's year, so 21 rows with 2024
    // at index 10.
    ASSERT_EQ(w->PopupMenuYear()->count(), 21);
    EXPECT_EQ(w->PopupMenuYear()->currentIndex(), 10);
    EXPECT_EQ(w->PopupMenuYear()->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(w->PopupMenuLith()->currentIndex(), 0);
    EXPECT_EQ(w->PopupMenuGSTop()->count(), 11);
    EXPECT_EQ(w->PopupMenuGSTop()->currentIndex(), -1);
    EXPECT_EQ(w->PopupMenuGSbase()->currentIndex(), -1);
    EXPECT_EQ(w->nIntervals(), 0);

    w->TextFieldThick()->setText(QStringLiteral("2"));
    w->TextFieldName()->setText(QStringLiteral("Navajo"));
    // The row's index is the value stored: 3 for the top here, and -1 for the base, where nothing
    // is picked.
    w->PopupMenuGSTop()->setCurrentIndex(3);
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 1);
    EXPECT_EQ(w->intervalToDisplay, 1);
    EXPECT_FALSE(w->addingInterval);
    EXPECT_TRUE(w->PushButtonCancel()->isHidden());
    EXPECT_EQ(w->PushButtonUpDateInt()->text(), QStringLiteral("Update Interval"));
    const QString conglomerate = w->section.lithType[0].name;
    const QString sandstone = w->section.lithType[1].name;
    EXPECT_EQ(listRows(w), (std::vector<QStringList>{{"1", "2.0", "2.0", conglomerate}}));
    EXPECT_EQ(sectionlists::recordListModel(w->ListboxIntervals())->heading(3),
              QStringLiteral("Lithologies"));
    EXPECT_EQ(selectedRows(w), std::vector<int>{0});
    const model::interval &first = w->section.intervalAt(1);
    EXPECT_EQ(first.GS_top, 3);
    EXPECT_EQ(first.GS_base, -1);
    EXPECT_EQ(first.day, 29);
    EXPECT_EQ(first.month, 2);
    EXPECT_EQ(first.year, 2024);
    // The time is shown in whole seconds, and storing the page gives back exactly the clock's
    // value because that has no fraction.
    EXPECT_EQ(first.seconds, now);
    // Storing an interval under a new name also adds that name to the formation types. The next
    // interval has the same name, so the count stays at one.
    ASSERT_EQ(w->section.FmType.size(), 1u);
    EXPECT_EQ(w->section.FmType[0].name, QStringLiteral("Navajo"));

    // At the base: the new interval inherits the formation name shown last.
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddIntervaltoBase")));
    EXPECT_EQ(w->TextFieldName()->text(), QStringLiteral("Navajo"));
    EXPECT_EQ(w->TextFieldThick()->text(), QString());
    w->TextFieldThick()->setText(QStringLiteral("3"));
    chooseLithology(1);
    w->PushButtonUpDateInt()->click();
    // An interval put at the base becomes number 1 and pushes the old one up to number 2, whose
    // top is now at 3 + 2 = 5.
    EXPECT_EQ(listRows(w), (std::vector<QStringList>{{"1", "3.0", "3.0", sandstone},
                                                     {"2", "2.0", "5.0", conglomerate}}));
    EXPECT_EQ(selectedRows(w), std::vector<int>{0});
    EXPECT_EQ(w->section.FmType.size(), 1u);

    // Samples in both intervals, then an insert below interval 2.
    w->section.samples = {sampleIn(1, 1.0, "low"), sampleIn(2, 4.0, "high")};
    // Interval 2 has its base at 3.0, so the sample at 4.0 lies 1.0 above it.
    selectInList(1);
    EXPECT_EQ(w->intervalToDisplay, 2);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 2 details"));
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyInsertInterval")));
    EXPECT_EQ(w->PopupMenuLith()->currentIndex(), 0); // interval 2's lithology
    w->TextFieldThick()->setText(QStringLiteral("0.5"));
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(listRows(w), (std::vector<QStringList>{{"1", "3.0", "3.0", sandstone},
                                                     {"2", "0.5", "3.5", conglomerate},
                                                     {"3", "2.0", "5.5", conglomerate}}));
    EXPECT_EQ(w->intervalToDisplay, 2);
    EXPECT_EQ(selectedRows(w), std::vector<int>{1});
    // The new 0.5 takes number 2 and the old interval 2 becomes 3. Its sample goes with it, from
    // 4.0 to 4.5, still 1.0 above its interval's base, while the sample in interval 1 stays.
    EXPECT_EQ(samplePlaces(w), (std::vector<std::pair<qint64, double>>{{1, 1.0}, {3, 4.5}}));

    // A thicker base: the list, the column's total and the samples above follow.
    selectInList(0);
    w->TabPanel1()->setValue(1);
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("3"));
    w->TextFieldThick()->setText(QStringLiteral("4"));
    w->PushButtonUpDateInt()->click();
    // The tops now add up as 4 + 0.5 + 2 = 6.5. The sample in interval 3 rises by the extra 1,
    // from 4.5 to 5.5, and the one in the thickened interval keeps its height, since that
    // interval's base did not move.
    EXPECT_EQ(listRows(w)[2], (QStringList{"3", "2.0", "6.5", conglomerate}));
    EXPECT_EQ(w->CummThicknessToInt(w->nIntervals()), 6.5);
    EXPECT_EQ(samplePlaces(w), (std::vector<std::pair<qint64, double>>{{1, 1.0}, {3, 5.5}}));
    EXPECT_EQ(w->nIntervals(), 3);
}

// The interval being entered lives in tempInterval, apart from the section, until Add Interval
// stores a copy. Neither cancelling nor writing to it later may reach the stored intervals, and a
// cancel also clears the page and the selection.
TEST_F(IntervalWindowTest, CancelLeavesTheSectionAndTheBeginnerIsACopy)
{
    knownSection();
    w->section.hasVelocity = true;
    // changeInterval takes the interval's number, counted from 1, whereas change on the list of
    // intervals takes an index counted from 0.
    w->section.changeInterval(2, [&](auto &e) { e.baseBoundary = 2; });
    w->section.changeInterval(2, [&](auto &e) { e.velocity = 1500; });
    w->section.changeInterval(2, [&](auto &e) { e.GS_top = 1; });
    selectInList(1);
    w->TabPanel1()->setValue(1);
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddIntervaltoBase")));
    ASSERT_EQ(w->TextFieldName()->text(), QStringLiteral("F3")) << "taken over from the interval shown";
    w->TextFieldThick()->setText(QStringLiteral("9"));
    w->PopupMenuGSbase()->setCurrentIndex(2);
    w->PushButtonCancel()->click();
    // Nothing of the abandoned interval, or of the one shown before, stays.
    for (const auto &[field, text] : pageFields(w)) {
        if (field == u"caption")
            EXPECT_EQ(text, QStringLiteral("Interval details"));
        else if (field == u"day" || field == u"month")
            EXPECT_EQ(text, QStringLiteral("1")) << field.toStdString();
        else
            EXPECT_EQ(text, QString()) << field.toStdString();
    }
    EXPECT_EQ(w->nIntervals(), 3);
    EXPECT_FALSE(w->addingInterval);
    EXPECT_EQ(w->intervalToDisplay, 0);
    EXPECT_TRUE(selectedRows(w).empty());
    EXPECT_EQ(listRows(w).size(), 3u);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval details"));
    EXPECT_EQ(w->PushButtonUpDateInt()->text(), QStringLiteral("Update Interval"));
    EXPECT_TRUE(w->PushButtonCancel()->isHidden());
    EXPECT_EQ(w->TextFieldThick()->text(), QString());

    // Whatever is later written into the interval last begun (the thickness
    // calculator does so) stays out of the section, after a cancel or a commit.
    ASSERT_TRUE(w->tempInterval.has_value());
    w->tempInterval->thickness = 99;
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    w->TextFieldThick()->setText(QStringLiteral("1"));
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 4);
    // Written again after the commit: if the section shared the object instead of holding a copy,
    // the interval just added would now change.
    w->tempInterval->thickness = 99;
    w->tempInterval->method = QStringLiteral("Tape");
    for (const model::interval &iv : w->section.intervals) {
        EXPECT_NE(iv.thickness, 99.0);
        EXPECT_TRUE(iv.method.isEmpty());
    }
    // Cancel with the add mode off does nothing.
    w->PushButtonCancel_Action();
    EXPECT_EQ(w->intervalToDisplay, 4);
}

// Tries commands and input that cannot be carried out, and compares the list, formation types and
// samples with what was there before. A refusal must come before the first change, so that no part
// of an edit is stored.
TEST_F(IntervalWindowTest, GuardsChangeNothing)
{
    knownSection();
    w->section.samples = {sampleIn(3, 6.0, "s")};
    const auto before = listRows(w);
    const auto fmTypes = w->section.FmType.size();

    // Update with nothing selected, or with a selection beyond the section,
    // and Delete ask nothing and say why they cannot act.
    const QString noneToUpdate = QStringLiteral(
        "No interval is selected, so there is nothing to update. Select the interval in the list or "
        "on the column, then press Update Interval again.");
    const QString noneToDelete = QStringLiteral(
        "No interval is selected. Select the interval to delete in the list or on the column, then "
        "choose Delete Selected Interval again.");
    // No selection, one past the three intervals, and a negative number: values that do not name
    // an interval and must be caught before they are used to find one.
    for (qint64 selection : {qint64(0), qint64(4), qint64(-1)}) {
        w->intervalToDisplay = selection;
        w->TextFieldThick()->setText(QStringLiteral("7"));
        // The expected message is queued before the click, because the prompt is answered while
        // the click is still being handled.
        prompts().script.push_back(ExpectMessage{noneToUpdate});
        w->PushButtonUpDateInt()->click();
        prompts().script.push_back(ExpectMessage{noneToDelete});
        EXPECT_FALSE(w->ModifyDeleteSelectedInterval_Action());
    }
    EXPECT_EQ(listRows(w), before);
    EXPECT_EQ(w->section.FmType.size(), fmTypes);

    // Insert below with nothing selected begins the entry; Add Interval then
    // says why it cannot place it, and the mode stays on with what was typed.
    w->intervalToDisplay = 0;
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyInsertInterval")));
    EXPECT_TRUE(w->addingInterval);
    EXPECT_EQ(w->addWhere, QStringLiteral("i"));
    EXPECT_EQ(w->TabPanel1()->value(), 1);
    w->TextFieldThick()->setText(QStringLiteral("1"));
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "No interval is selected, so there is no place for the new interval. Select the interval it is "
        "to go below, then press Add Interval again, or press Cancel.")});
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(w->nIntervals(), 3);
    EXPECT_TRUE(w->addingInterval);
    EXPECT_FALSE(w->PushButtonCancel()->isHidden());
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("1"));
    // Two messages for each of the three selections and one for the insert make 7. The record is
    // cleared next, so that the later count covers only the refusals that follow.
    EXPECT_EQ(prompts().messagesShown.size(), 7);
    prompts().messagesShown.clear();
    w->PushButtonCancel()->click();

    // A field that is no number, or a date that does not exist, is refused
    // with a message before anything is stored: in an update and in an add.
    selectInList(1);
    w->TabPanel1()->setValue(1);
    // Thickness and name are valid and differ from what is stored. If fields were stored one after
    // another as they were read, these two would show it when the dip is refused.
    w->TextFieldThick()->setText(QStringLiteral("4"));
    w->TextFieldName()->setText(QStringLiteral("New formation"));
    w->TextFieldDip()->setText(QStringLiteral("steep"));
    prompts().script.push_back(ExpectMessage{QStringLiteral("Dip: \"steep\" is not a number.")});
    w->PushButtonUpDateInt()->click();
    w->TextFieldDip()->setText(QStringLiteral("10"));
    w->PopupMenuMonth()->setCurrentIndex(1); // February
    w->PopupMenuDay()->setCurrentIndex(30);  // the 31st
    // Left without a text, so this test does not fix the wording of the message.
    prompts().script.push_back(ExpectMessage{});
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(prompts().messagesShown.size(), 2);
    EXPECT_EQ(w->section.intervalAt(2).thickness, 3.0);
    EXPECT_EQ(w->section.intervalAt(2).name, QStringLiteral("F3"));
    EXPECT_EQ(w->section.FmType.size(), fmTypes);
    EXPECT_EQ(samplePlaces(w), (std::vector<std::pair<qint64, double>>{{3, 6.0}}));

    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    // Has the form of a number but lies beyond the range of a double, which ends near 1.8e308. The
    // add mode stays on, so the entry can be corrected.
    w->TextFieldThick()->setText(QStringLiteral("1e999"));
    prompts().script.push_back(ExpectMessage{});
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(w->nIntervals(), 3);
    EXPECT_TRUE(w->addingInterval);
    EXPECT_EQ(listRows(w), before);
}

// An update that would leave a sample above its interval's top is refused,
// naming the samples, and changes nothing; one that keeps them inside is
// stored and moves the samples above by the change of thickness.
TEST_F(IntervalWindowTest, UpdateThatWouldStrandSamplesIsRefused)
{
    knownSection();
    // Sets the height above the interval's own base, which has to agree with the height above the
    // section's base. Interval 2 starts at 2.0, so 3.5 goes with 1.5, and interval 3 starts at
    // 5.0, so 6.0 goes with 1.0.
    auto within = [](model::Sample s, double h) {
        s.distWithinInverval = h;
        return s;
    };
    w->section.samples = {within(sampleIn(2, 3.5, "b"), 1.5), within(sampleIn(2, 4.8, "d"), 2.8),
                          within(sampleIn(2, 4.9, "e"), 2.9), within(sampleIn(3, 6.0, "c"), 1.0)};
    const auto fmTypes = w->section.FmType.size();
    selectInList(1);
    w->TabPanel1()->setValue(1);
    w->TextFieldName()->setText(QStringLiteral("Thin"));

    // At 2 the sample at 1.5 still fits, while those at 2.8 and 2.9 do not; at 2.85 only the last
    // is left outside. The two cases also cover the plural and the singular wording.
    const std::pair<const char *, const char *> refusals[] = {
        {"2",
         "Thickness: \"2\" would leave samples 2 (\"d\", 2.8 above the interval's base), 3 (\"e\", 2.9 "
         "above the interval's base) outside interval 2. Move or delete the samples first; nothing was "
         "changed."},
        {"2.85",
         "Thickness: \"2.85\" would leave sample 3 (\"e\", 2.9 above the interval's base) outside "
         "interval 2. Move or delete the sample first; nothing was changed."},
    };
    for (const auto &[typed, message] : refusals) {
        SCOPED_TRACE(typed);
        w->TextFieldThick()->setText(QString::fromLatin1(typed));
        prompts().script.push_back(ExpectMessage{QString::fromUtf8(message)});
        w->PushButtonUpDateInt()->click();
        EXPECT_EQ(w->section.intervalAt(2).thickness, 3.0);
        EXPECT_EQ(w->section.intervalAt(2).name, QStringLiteral("F3"));
        EXPECT_EQ(w->section.FmType.size(), fmTypes);
        EXPECT_EQ(samplePlaces(w),
                  (std::vector<std::pair<qint64, double>>{{2, 3.5}, {2, 4.8}, {2, 4.9}, {3, 6.0}}));
    }

    // Exactly the height of sample "e": a sample lying on the top of its interval still counts as
    // inside.
    w->TextFieldThick()->setText(QStringLiteral("2.9"));
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(w->section.intervalAt(2).thickness, 2.9);
    const auto places = samplePlaces(w);
    ASSERT_EQ(places.size(), 4u);
    // Interval 3 comes down by 3.0 - 2.9 = 0.1, taking its sample from 6.0 to 5.9. The comparison
    // allows for rounding, as these decimals have no exact binary form.
    EXPECT_DOUBLE_EQ(places[3].second, 5.9);

    // A sample that already lies beyond its interval's top (older saves
    // made them, and a read keeps them) does not lock the interval: its
    // notes can be changed at the same thickness, and a thickness that
    // leaves no sample newly outside is stored. Only a sample that the new
    // thickness would put outside is named.
    w->section.samples.push_back(within(sampleIn(1, 3.0, "x"), 3.0));
    selectInList(0);
    w->TabPanel1()->setValue(1);
    // The same thickness, a larger one and a smaller one. The sample at 3.0 is outside before and
    // after each of them, so none puts it newly outside and all three are stored.
    for (const char *typed : {"2", "2.5", "1.5"}) {
        SCOPED_TRACE(typed);
        w->TextFieldThick()->setText(QString::fromLatin1(typed));
        w->TextArea1()->setPlainText(QStringLiteral("notes at %1").arg(QString::fromLatin1(typed)));
        w->PushButtonUpDateInt()->click();
        EXPECT_EQ(w->section.intervalAt(1).thickness, QString::fromLatin1(typed).toDouble());
        EXPECT_EQ(w->section.intervalAt(1).notes,
                  QStringLiteral("notes at %1").arg(QString::fromLatin1(typed)));
        EXPECT_EQ(samplePlaces(w).back(), (std::pair<qint64, double>{1, 3.0}));
    }
    EXPECT_EQ(prompts().messagesShown.size(), 2) << "only the two refusals above spoke";
    // This one lies inside the present 1.5, and a thickness of 1 would put it outside. It alone is
    // named, as sample 6, although the sample at 3.0 would be outside as well.
    w->section.samples.push_back(within(sampleIn(1, 1.2, "y"), 1.2));
    w->TextFieldThick()->setText(QStringLiteral("1"));
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "Thickness: \"1\" would leave sample 6 (\"y\", 1.2 above the interval's base) outside interval 1. "
        "Move or delete the sample first; nothing was changed.")});
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(w->section.intervalAt(1).thickness, 1.5);
}

// The list shows one interval at a time, so that the column's outline, the
// page and Delete all mean the same one.
TEST_F(IntervalWindowTest, AControlClickSelectsOneIntervalWhereverItIsShown)
{
    knownSection();
    w->show();
    processEvents();
    w->TabPanel1()->setValue(0);
    QTableView *list = w->ListboxIntervals();
    auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        // The position of a cell is only meaningful once the view is laid out, hence the show and
        // the event round above.
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    click(0, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(w), std::vector<int>{2});
    EXPECT_EQ(w->intervalToDisplay, 3);
    // Gives a record number counted from 1, so row 2 comes back as 3, the same value as
    // intervalToDisplay.
    EXPECT_EQ(toolkit::highestSelectedRecord(list, w->nIntervals()), 3);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 3 details"));
    prompts().script.push_back(
        ExpectConfirm{QStringLiteral("Are you sure that you want to delete Interval 3 (%1, 5 m thick)?")
                          .arg(w->section.lithType[1].name),
                      toolkit::ConfirmAnswer::Cancel});
    // The question names interval 3, the one outlined and shown, and not interval 1, which was
    // clicked first. The answer is Cancel, so the command reports false.
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
}

// Escape in an open drop-down closes the list and nothing else; Escape that
// reaches the page cancels the new interval.
TEST_F(IntervalWindowTest, EscapeInAnOpenDropDownClosesOnlyTheList)
{
    knownSection();
    w->show();
    // The focus and the popups used below depend on the window being the active one.
    w->activateWindow();
    processEvents();
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    w->TextFieldName()->setText(QStringLiteral("Morrison"));
    w->TextFieldThick()->setText(QStringLiteral("4.5"));
    for (QComboBox *box : {w->PopupMenuDay(), w->PopupMenuMonth(), w->PopupMenuYear(), w->PopupMenuLith(),
                           w->ComboBoxBasalContact(), w->PopupMenuGSTop(), w->PopupMenuGSbase()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_NO_FATAL_FAILURE(escapeInOpenDropDown(box));
        EXPECT_TRUE(w->addingInterval);
        EXPECT_FALSE(w->PushButtonCancel()->isHidden());
        EXPECT_EQ(w->TextFieldName()->text(), QStringLiteral("Morrison"));
        EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("4.5"));
    }
    // With the focus in a text field and no list open, Escape reaches the page and cancels the
    // entry.
    w->TextFieldThick()->setFocus();
    QTest::keyClick(w->TextFieldThick(), Qt::Key_Escape);
    EXPECT_FALSE(w->addingInterval);
    EXPECT_TRUE(w->PushButtonCancel()->isHidden());
    EXPECT_EQ(w->nIntervals(), 3);

    // The sample page's drop-downs close alike and leave the new sample be.
    w->section.SampleTypes = {QStringLiteral("Rock")};
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddSample")));
    w->TextFieldSampID()->setText(QStringLiteral("K-7"));
    for (QComboBox *box : {w->PopupMenuInterval(), w->PopupMenuDaySamp(), w->PopupMenuMonthSamp(),
                           w->PopupMenuYearSamp(), w->ComboBoxSampleTypes()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_NO_FATAL_FAILURE(escapeInOpenDropDown(box));
        EXPECT_TRUE(w->addingSample);
        EXPECT_EQ(w->TextFieldSampID()->text(), QStringLiteral("K-7"));
    }
}

// Deletes an interval that holds samples and then one that holds none. Samples in the deleted
// interval go with it, those above drop by its thickness and take the lower interval number, and
// the question states beforehand how many samples will be lost.
TEST_F(IntervalWindowTest, DeletesWithAndWithoutSamples)
{
    knownSection();
    w->section.samples = {sampleIn(1, 1.0, "a"), sampleIn(2, 3.5, "b"), sampleIn(3, 6.0, "c"),
                          sampleIn(2, 4.0, "d")};
    // Sample 2 is "b", which lies in the interval about to be deleted, so the sample shown has to
    // go back to 0 afterwards. The two samples to be removed are not next to each other in the
    // list.
    w->sampleToDisplay = 2;
    selectInList(1);

    const QString lith = w->section.lithType[1].name;
    prompts().script.push_back(ExpectConfirm{
        QStringLiteral("Are you sure that you want to delete Interval 2 (%1, 3 m thick)?").arg(lith),
        toolkit::ConfirmAnswer::Cancel});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
    EXPECT_EQ(w->nIntervals(), 3);
    EXPECT_EQ(w->nSamples(), 4);
    EXPECT_EQ(w->intervalToDisplay, 2);
    const toolkit::ConfirmRequest &asked = prompts().lastConfirm;
    EXPECT_EQ(asked.icon, toolkit::ConfirmIcon::Caution);
    EXPECT_EQ(asked.explanation,
              QStringLiteral("The 2 samples in it will also be deleted. This action cannot be undone!"));
    EXPECT_EQ(asked.actionButton, QStringLiteral("Delete"));
    EXPECT_TRUE(asked.alternateButton.isEmpty());
    EXPECT_FALSE(asked.cancelButton.isEmpty());

    prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
    EXPECT_EQ(listRows(w), (std::vector<QStringList>{{"1", "2.0", "2.0", w->section.lithType[1].name},
                                                     {"2", "5.0", "7.0", w->section.lithType[1].name}}));
    EXPECT_TRUE(selectedRows(w).empty());
    EXPECT_EQ(w->intervalToDisplay, 0);
    EXPECT_EQ(w->sampleToDisplay, 0);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval details"));
    // The sample "c" drops by the 3 of the deleted interval, from 6.0 to 3.0, and its interval 3
    // is now number 2.
    EXPECT_EQ(samplePlaces(w), (std::vector<std::pair<qint64, double>>{{1, 1.0}, {2, 3.0}}));

    // Without samples of its own: the ones above move down, none is removed.
    w->sampleToDisplay = 1;
    selectInList(0);
    w->section.samples = {sampleIn(2, 3.0, "c")};
    // A type past the end of the lithologies has no name to show, so the question gives the
    // thickness alone.
    w->section.changeInterval(1, [](model::interval &iv) { iv.type = 999; });
    prompts().script.push_back(
        ExpectConfirm{QStringLiteral("Are you sure that you want to delete Interval 1 (2 m thick)?"),
                      toolkit::ConfirmAnswer::Action});
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
    EXPECT_EQ(prompts().lastConfirm.explanation,
              QStringLiteral("No sample lies in it. This action cannot be undone!"));
    EXPECT_EQ(w->nIntervals(), 1);
    // The interval removed was 2 thick: 3.0 becomes 1.0 and interval 2 becomes interval 1. No
    // sample is removed, so the sample shown stays at 1.
    EXPECT_EQ(samplePlaces(w), (std::vector<std::pair<qint64, double>>{{1, 1.0}}));
    EXPECT_EQ(w->sampleToDisplay, 1);

    // With nothing selected the command asks nothing, deletes nothing and says why.
    prompts().script.push_back(ExpectMessage{});
    EXPECT_FALSE(w->ModifyDeleteSelectedInterval_Action());
    EXPECT_EQ(w->nIntervals(), 1);
}

// After a deletion the details page shows nothing of the deleted interval,
// as when no interval is chosen: Update Interval then says there is nothing
// to update.
TEST_F(IntervalWindowTest, DeletingEmptiesTheWholeDetailsPage)
{
    knownSection();
    w->section.hasVelocity = true;
    w->section.changeInterval(2, [](model::interval &iv) {
        iv.velocity = 2000;
        iv.baseBoundary = 1;
        iv.GS_top = 2;
        iv.GS_base = 3;
    });
    selectInList(1);
    w->TabPanel1()->setValue(1);
    // Makes sure the page was filled before the deletion; otherwise finding it empty afterwards
    // would prove nothing.
    ASSERT_EQ(w->TextFieldVelocity()->text(), QStringLiteral("2000"));
    ASSERT_EQ(w->TextFieldName()->text(), QStringLiteral("F3"));
    ASSERT_EQ(w->ComboBoxBasalContact()->currentIndex(), 1);

    prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
    ASSERT_EQ(w->nIntervals(), 2);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval details"));
    for (QLineEdit *field : {w->TextFieldVelocity(), w->TextFieldName(), w->TextFieldThick()})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(w->ComboBoxBasalContact()->currentText().isEmpty());
    EXPECT_EQ(w->PopupMenuGSTop()->currentIndex(), -1);
    EXPECT_EQ(w->PopupMenuGSbase()->currentIndex(), -1);
    EXPECT_EQ(w->PushButtonUpDateInt()->text(), QStringLiteral("Update Interval"));

    // The written table is compared as a whole, which covers more of the section than the rows of
    // the list do.
    const QString before = w->writeDataTable();
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "No interval is selected, so there is nothing to update. Select the interval in the list or "
        "on the column, then press Update Interval again.")});
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(w->writeDataTable(), before);
}

// Compares the list and every field of the page for three intervals chosen for their edge cases:
// coordinates of zero and out of range, a carbonate with its own grain sizes, and notes of two
// lines. Then it checks which interval a selection in the list brings up, depending on the page in
// front.
TEST_F(IntervalWindowTest, ListRowsAndPageFieldsOfAKnownSection)
{
    model::Section &s = w->section;
    s.lithType.push_back(model::Lithology{60, 0, QStringLiteral("Limestone"), QStringLiteral("carbonate"), {}});
    // Types are stored as indexes counted from 0, so the lithology just added is the last one.
    const qint64 limestone = s.nLithologyTypes() - 1;
    s.FmType = {model::Lithology{50, 0, QStringLiteral("Kaibab"), {}, {}},
                model::Lithology{50, 0, QStringLiteral("Toroweap"), {}, {}}};
    s.hasVelocity = true;
    auto make = [&](double thick, qint64 type, qint64 fm, double lon, double lat) {
        model::interval iv;
        iv.thickness = thick;
        iv.type = type;
        iv.FMType = fm;
        iv.name = s.FmType[size_t(fm)].name;
        iv.Long_base = lon;
        iv.Lat_base = lat;
        // Only the longitude differs between base and top, so a mix-up of the two ends shows in
        // the fields.
        iv.Long_top = lon + 0.5;
        iv.Lat_top = lat;
        iv.day = 12;
        iv.month = 11;
        iv.year = 2015;
        iv.seconds = *toolkit::secondsFromLocalParts({2015, 11, 12, 7, 4, 9});
        iv.GS_top = 2;
        iv.GS_base = -1;
        iv.baseBoundary = 1;
        iv.velocity = 2500;
        return iv;
    };
    // The base at 0, 0 is shown as blank, but its top at 0.5, 0 is shown in full, so a zero is
    // left out only when both are zero. In the third interval the longitude 400 and latitude -95
    // are outside the valid ranges, and both ends stay blank.
    s.intervals = {make(2.5, 0, 0, 0, 0), make(1.0, limestone, 1, -111.25, 36.5),
                   make(0.4, 1, 0, 400, -95)};
    // The index here counts from 0, so 2 is the third interval.
    s.intervals.change(2, [&](auto &e) { e.notes = QStringLiteral("cross-bedded\nfine"); });
    s.intervals.change(2, [&](auto &e) { e.dip = -12.5; });

    const QString lith0 = s.lithType[0].name, lith1 = s.lithType[1].name;
    const std::vector<QStringList> rows = {{"1", "2.5", "2.5", lith0}, {"2", "1.0", "3.5", "Limestone"},
                                           {"3", "0.4", "3.9", lith1}};
    const std::map<QString, QString> common = {
        {"time", "07:04:09"}, {"day", "12"}, {"month", "11"}, {"year", "2015"}, {"contact", "Sharp"},
        {"gsBase", ""}, {"strike", "0"}, {"elev", "0"}, {"velocity", "2500"}};
    struct Case {
        std::map<QString, QString> fields;
        // The grain-size list depends on the lithology: 11 rows for the first two and 5 for the
        // limestone. The same stored index 2 therefore reads "vf" in one and "pack" in the other.
        int gsRows;
    } cases[] = {
        {{{"caption", "Interval 1 details"}, {"name", "Kaibab"}, {"thick", "2.5"}, {"dip", "0"},
          {"longBase", ""}, {"latBase", ""}, {"longTop", "0.5"}, {"latTop", "0"}, {"lith", lith0},
          {"gsTop", "vf"}, {"notes", ""}},
         11},
        {{{"caption", "Interval 2 details"}, {"name", "Toroweap"}, {"thick", "1"}, {"dip", "0"},
          {"longBase", "-111.25"}, {"latBase", "36.5"}, {"longTop", "-110.75"}, {"latTop", "36.5"},
          {"lith", "Limestone"}, {"gsTop", "pack"}, {"notes", ""}},
         5},
        {{{"caption", "Interval 3 details"}, {"name", "Kaibab"}, {"thick", "0.4"}, {"dip", "-12.5"},
          {"longBase", ""}, {"latBase", ""}, {"longTop", ""}, {"latTop", ""}, {"lith", lith1},
          {"gsTop", "vf"}, {"notes", "cross-bedded\nfine"}},
         11},
    };
    // The page in front, as the user reads it: its notes field is filled
    // only then.
    w->TabPanel1()->setValue(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i + 1);
        w->intervalToDisplay = qint64(i) + 1;
        w->FillIntervalsListBox();
        EXPECT_EQ(listRows(w), rows);
        EXPECT_EQ(selectedRows(w), std::vector<int>{int(i)});
        // Called directly because the interval page is in front, where a selection in the list
        // does not fill the page.
        w->FillIntervalDetails();
        std::map<QString, QString> want = common;
        for (const auto &[k, v] : cases[i].fields)
            want[k] = v;
        EXPECT_EQ(pageFields(w), want);
        EXPECT_EQ(w->PopupMenuGSTop()->count(), cases[i].gsRows);
        EXPECT_EQ(w->PopupMenuYear()->count(), 21);
        EXPECT_EQ(comboRows(w->ComboBoxBasalContact()),
                  (QStringList{"", "Sharp", "Erosional", "Gradational"}));
    }

    // By formation; then no valid selection: no row selected, caption only.
    s.colorByLithology = false;
    // One past the last interval, so it must be treated like no selection.
    w->intervalToDisplay = 4;
    w->FillIntervalsListBox();
    EXPECT_EQ(sectionlists::recordListModel(w->ListboxIntervals())->heading(3), QStringLiteral("Formations"));
    EXPECT_EQ(listRows(w)[1][3], QStringLiteral("Toroweap"));
    EXPECT_TRUE(selectedRows(w).empty());
    w->FillIntervalDetails();
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval details"));
    EXPECT_EQ(w->TextFieldThick()->text(), QString());
    EXPECT_EQ(w->TextArea1()->toPlainText(), QStringLiteral("cross-bedded\nfine"));

    // A selection in the list on the "Data" page shows that interval; on
    // another page it leaves the page as it is.
    w->TabPanel1()->setValue(0);
    toolkit::setRowSelected(w->ListboxIntervals(), 1, true);
    EXPECT_EQ(w->intervalToDisplay, 2);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 2 details"));
    toolkit::setRowSelected(w->ListboxIntervals(), 0, true); // rows 0 and 1: the first counts
    EXPECT_EQ(w->intervalToDisplay, 1);
    w->TabPanel1()->setValue(1);
    toolkit::deselectAllRows(w->ListboxIntervals());
    toolkit::setRowSelected(w->ListboxIntervals(), 2, true);
    EXPECT_EQ(w->intervalToDisplay, 1);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 1 details"));
}

// A new interval starts from the one shown: name, basal contact, velocity and lithology are taken
// over, while the grain sizes have to be chosen afresh. The values taken over must also reach the
// stored interval without being typed again.
TEST_F(IntervalWindowTest, NewIntervalTakesOverNameContactAndVelocityButNotGrainSizes)
{
    knownSection();
    w->section.hasVelocity = true;
    w->section.intervals.change(1, [&](model::interval &shown) {
        shown.baseBoundary = 2;
        shown.velocity = 1500;
        shown.GS_top = 1;
    });
    selectInList(1);
    w->TabPanel1()->setValue(1);
    ASSERT_EQ(w->PopupMenuGSTop()->currentIndex(), 1);

    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddInterval")));
    EXPECT_EQ(w->TextFieldName()->text(), QStringLiteral("F3"));
    EXPECT_EQ(w->ComboBoxBasalContact()->currentText(), QStringLiteral("Erosional"));
    EXPECT_EQ(w->TextFieldVelocity()->text(), QStringLiteral("1500"));
    EXPECT_EQ(w->PopupMenuLith()->currentIndex(), 1) << "the lithology of the interval shown";
    EXPECT_EQ(w->PopupMenuGSTop()->currentIndex(), -1);

    // Any lithology picked, of the same class too, clears the grain-size choice.
    for (int lith : {0, 1}) {
        // Both lithologies offer the same 11 grain sizes, so the number of rows cannot show that
        // the list was reset; the choice going back to -1 does.
        w->PopupMenuGSTop()->setCurrentIndex(2);
        chooseLithology(lith);
        EXPECT_EQ(w->PopupMenuGSTop()->count(), 11);
        EXPECT_EQ(w->PopupMenuGSTop()->currentIndex(), -1);
    }

    w->TextFieldThick()->setText(QStringLiteral("3"));
    w->PushButtonUpDateInt()->click();
    ASSERT_EQ(w->nIntervals(), 4);
    const model::interval &added = w->section.intervalAt(4);
    EXPECT_EQ(added.name, QStringLiteral("F3"));
    // Contacts are stored as their row, and row 2 is "Erosional", as the page showed before the
    // interval was added.
    EXPECT_EQ(added.baseBoundary, 2);
    EXPECT_EQ(added.velocity, 1500.0);
    EXPECT_EQ(added.thickMS, 4.0);
    EXPECT_EQ(added.GS_top, -1);
}

// A message box shapes the whole of what it is given: a name a megabyte long
// is cut to its first 39 characters and "…" in every message that names it,
// the stored name staying whole.
TEST_F(IntervalWindowTest, MessagesNameALongLithologyOrSampleIdCut)
{
    knownSection();
    const QString lith(1 << 20, u'x');
    const QString id(1 << 20, u'y');
    w->section.lithType[1].name = lith;
    model::Sample sample = sampleIn(2, 4.8, "");
    // Set here, because the helper takes only a plain character string and the ID is a long
    // QString.
    sample.ID = id;
    sample.distWithinInverval = 2.8;
    w->section.samples = {sample};
    const QString lithShown = QString(39, u'x') + QChar(0x2026);
    // The quotation marks go around the shortened ID and are not counted in its 39 characters.
    const QString idShown = u'"' + QString(39, u'y') + QChar(0x2026) + u'"';

    selectInList(1);
    prompts().script.push_back(ExpectConfirm{
        QStringLiteral("Are you sure that you want to delete Interval 2 (%1, 3 m thick)?").arg(lithShown),
        toolkit::ConfirmAnswer::Cancel});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));

    w->sampleToDisplay = 1;
    prompts().script.push_back(ExpectConfirm{
        QStringLiteral("Are you sure that you want to delete Sample 1 (ID %1, interval 2, 4.8 m above the "
                       "section base)?")
            .arg(idShown),
        toolkit::ConfirmAnswer::Cancel});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedSample")));

    selectInList(1);
    w->TabPanel1()->setValue(1);
    // Interval 2 starts at 2.0, so the sample at 4.8 lies 2.8 above its base and would stick out
    // of a thickness of 2.
    w->TextFieldThick()->setText(QStringLiteral("2"));
    prompts().script.push_back(ExpectMessage{
        QStringLiteral("Thickness: \"2\" would leave sample 1 (%1, 2.8 above the interval's base) outside "
                       "interval 2. Move or delete the sample first; nothing was changed.")
            .arg(idShown)});
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(w->section.intervalAt(2).thickness, 3);
    EXPECT_EQ(w->section.lithType[1].name, lith);
    EXPECT_EQ(w->section.sampleAt(1).ID, id);

    // A unit change that would take the sample's height out of range names it alike.
    model::Section s = w->section;
    // A metre is about 39.4 inches, so 1e308 metres would exceed the largest double, near 1.8e308.
    // The change is made on a copy, and the window's own section keeps its heights and units.
    s.samples.change(0, [](model::Sample &e) { e.DistAboveBase = 1e308; });
    const QString why = model::convertUnits(s, QStringLiteral("m"), QStringLiteral("in"));
    EXPECT_TRUE(why.contains(QStringLiteral("of sample 1 (%1)").arg(idShown))) << why.left(300).toStdString();
    // The name is a million characters long, so a bound of 1000 fails if it gets into the text
    // uncut anywhere, even beside the shortened form.
    EXPECT_LT(why.size(), 1000);
}

// A note of megabytes takes seconds to lay out: the notes field is filled
// only while the interval page is in front, so selecting an interval from
// the "Data" page (or a sample from its page) costs what a short note costs.
// Turning to the interval page shows the whole note, and an edit of it is
// what Update Interval stores.
TEST_F(IntervalWindowTest, ALongNoteIsLaidOutOnlyWhenItsPageIsShown)
{
    knownSection();
    QString note;
    // Runs until the note has at least 262144 characters. The bed numbers make the pieces differ,
    // so a piece lost or moved would show in the comparison.
    for (int i = 0; note.size() < (1 << 18); ++i)
        note += QStringLiteral("bed %1 with ripples; ").arg(i);
    w->section.intervals.change(1, [&](auto &e) { e.notes = note; });
    w->section.samples = {sampleIn(2, 3, "S1")};
    w->FillSamplesListBox();
    // Asks the document for its length instead of fetching the text. Qt counts the closing
    // paragraph mark too, so an empty document has one character.
    const auto fieldIsEmpty = [&] { return w->TextArea1()->document()->characterCount() <= 1; };

    selectInList(1);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 2 details"));
    // The short fields are filled at once even with another page in front; only the notes wait.
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("3"));
    EXPECT_TRUE(fieldIsEmpty());
    // A sample in it, selected in its list, fills the interval page too.
    toolkit::setRowSelected(w->ListboxSamples(), 0, true);
    EXPECT_EQ(w->sampleToDisplay, 1);
    EXPECT_EQ(w->intervalToDisplay, 2);
    EXPECT_TRUE(fieldIsEmpty());

    w->TabPanel1()->setValue(1);
    EXPECT_EQ(w->TextArea1()->toPlainText(), note);
    // Filling the field leaves the cursor at the start, so without this the typed text would go in
    // front of the note.
    w->TextArea1()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->TextArea1(), QStringLiteral(" end"));
    w->PushButtonUpDateInt()->click();
    EXPECT_EQ(w->section.intervalAt(2).notes, note + QStringLiteral(" end"));

    // Each interval shows its own note when the page is turned to.
    selectInList(0);
    // The long note was on the page a moment ago. It has to be gone, or interval 1 could be shown,
    // and stored, with the note of interval 2.
    EXPECT_TRUE(fieldIsEmpty());
    w->TabPanel1()->setValue(1);
    EXPECT_EQ(w->TextArea1()->toPlainText(), QString());
    selectInList(1);
    w->TabPanel1()->setValue(1);
    EXPECT_EQ(w->TextArea1()->toPlainText(), note + QStringLiteral(" end"));
}
