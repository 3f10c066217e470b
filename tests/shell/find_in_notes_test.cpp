// Find in Notes and Find Again through the real section window, its find
// sheet and its lists.

#include "shell_support.h"
#include "support/ui_support.h"

#include "shell/find_window.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using namespace shelltest;

namespace {

const QString kNoMore = QStringLiteral(
    "No more instances of the text were found in either the intervals or the samples notes field");
const QString kNotFound =
    QStringLiteral("The text was not found in either the intervals or the samples notes field");

QList<int> selectedRows(QTableView *view)
{
    QList<int> rows;
    for (int r : toolkit::selectedRows(view))
        rows << r;
    return rows;
}

class FindInNotesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        w->section.intervals = {intervalWithNotes(QStringLiteral("red shale")),
                                intervalWithNotes(QString()),
                                intervalWithNotes(QStringLiteral("fine sandstone, sand ripples")),
                                intervalWithNotes(QStringLiteral("limestone"))};
        w->section.samples = {sampleWithDescription(QStringLiteral("shell hash"), 1),
                              sampleWithDescription(QStringLiteral("Sandy burrow fill"), 4)};
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
        intervals = w->ListboxIntervals();
        samples = w->ListboxSamples();
        tabPanel = w->TabPanel1();
        activate(w);
    }

    // Find in Notes, the snippet typed into the sheet, OK.
    void findInNotes(const QString &snippet)
    {
        ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
        FindWindow *find = FindWindow::existing();
        ASSERT_NE(find, nullptr);
        find->TextField1()->setText(snippet);
        find->PushButton1()->click();
        EXPECT_EQ(FindWindow::existing(), nullptr) << "OK closes the sheet";
        processEvents();
    }

    void findAgain() { ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindAgain"))); }

    Window1 *w = nullptr;
    QTableView *intervals = nullptr;
    QTableView *samples = nullptr;
    toolkit::TabPanel *tabPanel = nullptr;
};

} // namespace

TEST_F(FindInNotesTest, IntervalsThenSamplesThenTheEndThenFromTheStart)
{
    w->section.hasVelocity = true;
    samples->selectionModel()->select(samples->model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(w->sampleToDisplay, 1);
    // Capitals find small letters; a note holding the snippet twice is one hit.
    findInNotes(QStringLiteral("SAND"));
    EXPECT_EQ(w->searchText, QStringLiteral("SAND"));
    EXPECT_EQ(w->foundInterval, 3);
    EXPECT_EQ(w->intervalToDisplay, 3);
    EXPECT_EQ(selectedRows(intervals), QList<int>{2});
    EXPECT_TRUE(selectedRows(samples).isEmpty());
    EXPECT_EQ(tabPanel->value(), 1);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 3 details"));
    EXPECT_FALSE(w->TextFieldVelocity()->isHidden()) << "the page shows as when the user turns to it";

    // A sample hit also shows the sample's interval, in the list and on its page.
    findAgain();
    EXPECT_EQ(w->foundSample, 2);
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(w->foundInterval, 3);
    EXPECT_EQ(selectedRows(samples), QList<int>{1});
    EXPECT_EQ(selectedRows(intervals), QList<int>{3});
    EXPECT_EQ(w->intervalToDisplay, 4);
    EXPECT_EQ(tabPanel->value(), 2);
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample 2 details"));
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 4 details"));

    prompts().script.push_back(ExpectMessage{kNoMore});
    findAgain();
    EXPECT_EQ(w->foundInterval, 0);
    EXPECT_EQ(w->foundSample, 0);
    EXPECT_TRUE(selectedRows(intervals).isEmpty());
    EXPECT_TRUE(selectedRows(samples).isEmpty());
    EXPECT_EQ(tabPanel->value(), 2) << "the page shown stays";
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(w->intervalToDisplay, 4);
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample 2 details"));

    findAgain();
    EXPECT_EQ(w->foundInterval, 3);
    EXPECT_EQ(selectedRows(intervals), QList<int>{2});

    // Intervals deleted below the last hit: the search goes on with the samples.
    w->section.intervals.resize(2);
    findAgain();
    EXPECT_EQ(w->foundSample, 2);
}

// Before any search there is nothing to find again: Find Again asks for the
// text, as Find in Notes does, and says nothing.
TEST_F(FindInNotesTest, FindAgainBeforeAnySearchOpensTheSheet)
{
    ASSERT_TRUE(w->searchText.isEmpty());
    findAgain();
    FindWindow *find = FindWindow::existing();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
    find->TextField1()->setText(QStringLiteral("shale"));
    find->PushButton1()->click();
    processEvents();
    EXPECT_EQ(w->foundInterval, 1);
}

TEST_F(FindInNotesTest, NotFoundEmptySnippetAndLeadingBlank)
{
    prompts().script.push_back(ExpectMessage{kNotFound});
    findInNotes(QStringLiteral("granite"));
    prompts().script.push_back(ExpectMessage{kNotFound});
    findAgain();
    EXPECT_EQ(w->foundInterval, 0);

    // OK on an empty field: no search, no message, the snippet stays.
    findInNotes(QString());
    EXPECT_EQ(w->searchText, QStringLiteral("granite"));

    // A blank belongs to the snippet.
    findInNotes(QStringLiteral(" sand"));
    EXPECT_EQ(w->foundInterval, 3);
    prompts().script.push_back(ExpectMessage{kNoMore});
    findAgain();

    // Dismissed with its close box, the sheet still resets the positions:
    // Find Again then starts at the first interval with the previous snippet.
    findAgain();
    ASSERT_EQ(w->foundInterval, 3);
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    FindWindow::existing()->close();
    EXPECT_EQ(FindWindow::existing(), nullptr);
    processEvents();
    EXPECT_EQ(w->foundInterval, 0);
    findAgain();
    EXPECT_EQ(w->foundInterval, 3);
}

TEST_F(FindInNotesTest, EachWindowHasItsOwnSheetAndItsOwnSearch)
{
    findInNotes(QStringLiteral("shale"));
    EXPECT_EQ(w->foundInterval, 1);

    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    FindWindow *sheet = FindWindow::existing(w);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->w, w);
    EXPECT_EQ(sheet->parentWidget(), w);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Find In Notes"));
    EXPECT_TRUE(sheet->TextField1()->text().isEmpty()) << "a new sheet starts empty";
    EXPECT_EQ(w->foundInterval, 0) << "Find in Notes starts over";
    sheet->TextField1()->setText(QStringLiteral("limestone"));

    // The same command in another window opens that window's own sheet (it
    // used to bring the first window's forward and search the first window).
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *other = frontWindow();
    ASSERT_NE(other, w);
    other->section.intervals = {intervalWithNotes(QStringLiteral("grey limestone")),
                                intervalWithNotes(QStringLiteral("red shale"))};
    other->FillIntervalsListBox();
    activate(other);
    other->foundInterval = 5;
    w->foundInterval = 2;
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    FindWindow *otherSheet = FindWindow::existing(other);
    ASSERT_NE(otherSheet, nullptr);
    EXPECT_NE(otherSheet, sheet);
    EXPECT_EQ(otherSheet->w, other);
    EXPECT_EQ(otherSheet->parentWidget(), other);
    EXPECT_TRUE(otherSheet->TextField1()->text().isEmpty());
    EXPECT_EQ(other->foundInterval, 0) << "the window it was chosen in starts over";
    EXPECT_EQ(w->foundInterval, 2) << "the first window is not touched";
    EXPECT_EQ(FindWindow::existing(w), sheet);
    EXPECT_EQ(sheet->TextField1()->text(), QStringLiteral("limestone"));

    otherSheet->TextField1()->setText(QStringLiteral("shale"));
    otherSheet->PushButton1()->click();
    processEvents();
    EXPECT_EQ(FindWindow::existing(other), nullptr);
    EXPECT_EQ(other->searchText, QStringLiteral("shale"));
    EXPECT_EQ(other->foundInterval, 2);
    EXPECT_EQ(w->searchText, QStringLiteral("shale")) << "the first window keeps its own snippet";
    EXPECT_EQ(w->foundInterval, 2);

    // Find Again in the other window goes on with its own search.
    activate(other);
    prompts().script.push_back(ExpectMessage{kNoMore});
    findAgain();
    EXPECT_EQ(other->foundInterval, 0);

    // Chosen again in the first window, which waits on its sheet, the command
    // is refused; the sheet stays as it is and still acts on the first window.
    activate(w);
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    EXPECT_EQ(FindWindow::existing(w), sheet);
    EXPECT_EQ(sheet->TextField1()->text(), QStringLiteral("limestone"));
    sheet->PushButton1()->click();
    processEvents();
    EXPECT_EQ(w->foundInterval, 4);
    EXPECT_EQ(w->searchText, QStringLiteral("limestone"));
    EXPECT_EQ(other->searchText, QStringLiteral("shale"));
}

TEST_F(FindInNotesTest, ClosingTheWindowTakesItsSheetAlong)
{
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    ASSERT_NE(FindWindow::existing(w), nullptr);
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *other = frontWindow();
    ASSERT_NE(other, w);
    activate(other);
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    FindWindow *otherSheet = FindWindow::existing(other);
    ASSERT_NE(otherSheet, nullptr);

    w->close();
    processEvents();
    EXPECT_EQ(FindWindow::existing(), otherSheet) << "the other window's sheet stays";
}
