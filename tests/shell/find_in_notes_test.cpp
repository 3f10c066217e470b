// Find in Notes and Find Again through the real section window, its find
// sheet and its lists.

#include "shell_support.h"
#include "support/ui_support.h"

#include "shell/find_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using namespace shelltest;

namespace {

const QString kNoMore = QStringLiteral(
    "No more instances of the text were found in either the intervals or the samples notes field");
const QString kNotFound =
    QStringLiteral("The text was not found in either the intervals or the samples notes field");

// The window's lists and tab panel, by their control names; stand-ins are
// added while the window does not build them itself.
template <typename T>
T *control(Window1 *w, const QString &name, auto make)
{
    if (auto *found = w->findChild<T *>(name))
        return found;
    T *made = make();
    made->setObjectName(name);
    return made;
}

QAbstractItemView *list(Window1 *w, const char *name, int rows)
{
    return control<QAbstractItemView>(w, QLatin1String(name), [&] {
        auto *table = new QTableWidget(rows, 1, w->centralWidget());
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        return table;
    });
}

QTabWidget *tabs(Window1 *w)
{
    return control<QTabWidget>(w, QStringLiteral("TabPanel1"), [&] {
        auto *t = new QTabWidget(w->centralWidget());
        for (const char *page : {"Data", "Interval Details", "Sample Details"})
            t->addTab(new QWidget, QLatin1String(page));
        return t;
    });
}

QList<int> selectedRows(QAbstractItemView *view)
{
    QList<int> rows;
    for (const QModelIndex &i : view->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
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
        intervals = list(w, "ListboxIntervals", 4);
        samples = list(w, "ListboxSamples", 2);
        tabPanel = tabs(w);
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
    QAbstractItemView *intervals = nullptr;
    QAbstractItemView *samples = nullptr;
    QTabWidget *tabPanel = nullptr;
};

} // namespace

TEST_F(FindInNotesTest, IntervalsThenSamplesThenTheEndThenFromTheStart)
{
    samples->selectionModel()->select(samples->model()->index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Capitals find small letters; a note holding the snippet twice is one hit.
    findInNotes(QStringLiteral("SAND"));
    EXPECT_EQ(w->searchText, QStringLiteral("SAND"));
    EXPECT_EQ(w->foundInterval, 3);
    EXPECT_EQ(w->intervalToDisplay, 3);
    EXPECT_EQ(selectedRows(intervals), QList<int>{2});
    EXPECT_TRUE(selectedRows(samples).isEmpty());
    EXPECT_EQ(tabPanel->currentIndex(), 1);

    findAgain();
    EXPECT_EQ(w->foundSample, 2);
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(w->foundInterval, 3);
    EXPECT_EQ(selectedRows(samples), QList<int>{1});
    EXPECT_EQ(tabPanel->currentIndex(), 2);

    prompts().script.push_back(ExpectMessage{kNoMore});
    findAgain();
    EXPECT_EQ(w->foundInterval, 0);
    EXPECT_EQ(w->foundSample, 0);
    EXPECT_TRUE(selectedRows(intervals).isEmpty());
    EXPECT_TRUE(selectedRows(samples).isEmpty());
    EXPECT_EQ(tabPanel->currentIndex(), 2) << "the page shown stays";
    EXPECT_EQ(w->sampleToDisplay, 2);

    findAgain();
    EXPECT_EQ(w->foundInterval, 3);
    EXPECT_EQ(selectedRows(intervals), QList<int>{2});

    // Intervals deleted below the last hit: the search goes on with the samples.
    w->section.intervals.resize(2);
    findAgain();
    EXPECT_EQ(w->foundSample, 2);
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

TEST_F(FindInNotesTest, OpenSheetKeepsItsWindowAndEachWindowItsSearch)
{
    findInNotes(QStringLiteral("shale"));
    EXPECT_EQ(w->foundInterval, 1);

    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    FindWindow *sheet = FindWindow::existing();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->w, w);
    EXPECT_EQ(sheet->parentWidget(), w);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Find In Notes"));
    EXPECT_TRUE(sheet->TextField1()->text().isEmpty()) << "a new sheet starts empty";
    EXPECT_EQ(w->foundInterval, 0) << "Find in Notes starts over";

    // The same command in another window brings the open sheet forward and
    // changes nothing else.
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *other = frontWindow();
    ASSERT_NE(other, w);
    activate(other);
    other->foundInterval = 5;
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    EXPECT_EQ(FindWindow::existing(), sheet);
    EXPECT_EQ(sheet->w, w);
    EXPECT_EQ(other->foundInterval, 5);

    // Find Again in the other window searches its own (empty) section.
    prompts().script.push_back(ExpectMessage{kNoMore});
    findAgain();
    EXPECT_EQ(other->foundInterval, 0);

    // The sheet still acts on the window it was opened for.
    sheet->TextField1()->setText(QStringLiteral("limestone"));
    sheet->PushButton1()->click();
    processEvents();
    EXPECT_EQ(w->foundInterval, 4);
    EXPECT_EQ(w->searchText, QStringLiteral("limestone"));
    EXPECT_TRUE(other->searchText.isEmpty());
}

TEST_F(FindInNotesTest, ClosingTheWindowTakesItsSheetAlong)
{
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
    ASSERT_NE(FindWindow::existing(), nullptr);
    w->close();
    processEvents();
    EXPECT_EQ(FindWindow::existing(), nullptr);
}
