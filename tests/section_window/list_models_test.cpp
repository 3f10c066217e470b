/*
 * Drives a real window through its menu commands, fields and buttons and checks that the interval
 * and sample lists follow the section they show. The helpers read a list's model into plain
 * strings, build the same strings afresh from the section, and record the model signals sent
 * during an edit, so a test can compare what was announced, what is shown and what is stored.
 * Tests that write straight into the section must call the Fill functions before they look at the
 * lists. Interval and sample numbers count from 1 and list rows from 0. The edit tables run their
 * cases in order on one section, so later cases depend on what earlier ones left.
 */
#include "inspector/inspector_palette.h"
#include "model/interval_editing.h"
#include "model/sample_editing.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;

namespace {

// Reads top-level rows through the display role, so it compares text as a view would get it. An
// empty model gives an empty vector.
std::vector<QStringList> rowsOf(const QAbstractItemModel *m)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows.push_back(cells);
    }
    return rows;
}

// What a list model told its views: resets, and the rows inserted, removed
// and changed (first and last row of each signal), and the rows a view read
// when told that rows or the whole model were about to change.
struct Signals {
    // Counts finished resets; the rows read just before a reset go into readBefore.
    int resets = 0;
    // Both row numbers are inclusive, so {3, 3} is a single row and {0, 1} is two.
    std::vector<std::pair<int, int>> inserted, removed;
    // Entries at the same position belong to one dataChanged signal. Indexes kept past the signal
    // may be stale, so take only row and column from them and do not read data through them.
    std::vector<QModelIndex> changedFrom, changedTo;
    // One full snapshot per about-to signal, taken inside the signal, while the model must still
    // give the old rows.
    std::vector<std::vector<QStringList>> readBefore;
};

// Records while `context` lives.
void record(QAbstractItemModel *m, Signals &s, QObject *context)
{
    // Holds a reference to the Signals object, which therefore has to outlive the context object
    // that keeps the connections alive.
    const auto readRows = [m, &s] { s.readBefore.push_back(rowsOf(m)); };
    QObject::connect(m, &QAbstractItemModel::rowsAboutToBeInserted, context, readRows);
    QObject::connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, context, readRows);
    QObject::connect(m, &QAbstractItemModel::modelAboutToBeReset, context, readRows);
    QObject::connect(m, &QAbstractItemModel::modelReset, context, [&s] { ++s.resets; });
    QObject::connect(
        m, &QAbstractItemModel::rowsInserted, context,
        [&s](const QModelIndex &, int first, int last) { s.inserted.emplace_back(first, last); });
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, context,
                     [&s](const QModelIndex &, int first, int last) { s.removed.emplace_back(first, last); });
    QObject::connect(m, &QAbstractItemModel::dataChanged, context,
                     [&s](const QModelIndex &a, const QModelIndex &b) {
                         s.changedFrom.push_back(a);
                         s.changedTo.push_back(b);
                     });
}

// Goes through the model and not the painted cells, so it also works while the list's page is
// hidden.
std::vector<QStringList> shownRows(QTableView *view) { return rowsOf(view->model()); }

// The cell order must match the list's columns. The running total is column 2 here, and the
// redone-rows check in the first test relies on that.
std::vector<QStringList> expectedIntervalRows(const model::Section &s)
{
    std::vector<QStringList> rows;
    for (const model::IntervalListRow &r : model::intervalListRows(s))
        rows.push_back({r.number, r.thickness, r.cumulative, r.typeName});
    return rows;
}

// Interval is column 2, the one whose width the large-number test measures.
std::vector<QStringList> expectedSampleRows(const model::Section &s)
{
    std::vector<QStringList> rows;
    for (const model::SampleListRow &r : model::sampleListRows(s))
        rows.push_back({r.number, r.ID, r.interval, r.height, r.Type});
    return rows;
}

// Fixture shared by the tests here. An ASSERT in one of its helpers leaves that helper alone and
// the test goes on, so a failure reported later in a test may follow from an earlier one in a
// helper.
class ListModelsTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the front window is looked up right after it. A fatal
        // failure in SetUp keeps GoogleTest from running the test body.
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
    }

    // Six intervals of 1 to 6 units and a sample in intervals 2, 4 and 5.
    void knownSection()
    {
        for (int i = 1; i <= 6; ++i) {
            model::interval iv;
            iv.thickness = i;
            // Types cycle 1, 2, 0, 1, 2, 0, so neighbouring rows differ in type.
            iv.type = i % 3;
            iv.day = 7;
            iv.month = 3;
            iv.year = 2021;
            w->section.intervals.push_back(iv);
        }
        // Running height of the current interval's base: 0, 1, 3, 6, 10, 15. The samples, half a
        // unit up, land at 1.5, 6.5 and 10.5 and become sample rows 0, 1 and 2.
        double base = 0;
        for (int i = 1; i <= 6; ++i) {
            if (i == 2 || i == 4 || i == 5) {
                model::Sample smp;
                smp.Interval_num = i;
                smp.DistAboveBase = base + 0.5;
                smp.distWithinInverval = 0.5;
                smp.ID = QStringLiteral("S%1").arg(i);
                smp.year = 2021;
                smp.month = 3;
                smp.day = 7;
                // The link is stored on both sides: the sample carries the interval number and the
                // interval lists the sample's ID. Both have to be set here because the section is
                // written directly.
                w->section.changeInterval(i, [&](auto &e) { e.Samples << smp.ID; });
                w->section.samples.push_back(smp);
            }
            base += i;
        }
        // The vectors were filled without going through an edit command, so the lists are filled
        // explicitly once the section is complete.
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
    }

    // Selects an interval as a user would, on the Data page, and checks that the window took up
    // the selection. The argument is the interval number, so 3 selects row 2.
    void showInterval(qint64 k)
    {
        w->TabPanel1()->setValue(0);
        // Clears the old selection first so that one row is left selected, whatever was displayed
        // before.
        toolkit::deselectAllRows(w->ListboxIntervals());
        toolkit::setRowSelected(w->ListboxIntervals(), int(k - 1), true);
        ASSERT_EQ(w->intervalToDisplay, k);
    }
    // The sample counterpart, again with a number from 1: 2 selects row 1.
    void showSample(qint64 k)
    {
        w->TabPanel1()->setValue(0);
        toolkit::setRowSelected(w->ListboxSamples(), int(k - 1), true);
        ASSERT_EQ(w->sampleToDisplay, k);
    }
    // Runs one of the add or insert commands and then commits it with a thickness of 10. The
    // command alone does not finish the job; the update button does. Where the new row goes
    // depends on the command and on the interval selected beforehand.
    void addInterval(const char *item)
    {
        ASSERT_TRUE(mainMenuBar().dispatch(QString::fromLatin1(item)));
        w->TextFieldThick()->setText(QStringLiteral("10"));
        w->PushButtonUpDateInt()->click();
    }

    // Records what both lists tell their views while `change` runs.
    void recordWhile(Signals &intervals, Signals &samples, const std::function<void()> &change)
    {
        // Context object for the connections. It dies when this function returns, which
        // disconnects the recorders, so the reads and checks a test makes afterwards add nothing
        // to the records.
        QObject listening;
        record(w->ListboxIntervals()->model(), intervals, &listening);
        record(w->ListboxSamples()->model(), samples, &listening);
        change();
    }

    // Borrowed from the application in SetUp; the fixture does not delete it.
    Window1 *w = nullptr;
};

} // namespace

// Runs nine edits and checks for each that the lists got row-level signals and no reset, and that
// the selection still matches the displayed records.
TEST_F(ListModelsTest, EditsRedoOnlyTheRowsTheyInsertRemoveOrChange)
{
    knownSection();
    struct Case {
        const char *what;
        std::function<void()> edit;
        // Expected row ranges, inclusive, in the numbering at the moment of the signal. They are
        // compared as whole vectors, so two single-row signals in place of one two-row signal
        // would fail.
        std::vector<std::pair<int, int>> intervalsInserted, intervalsRemoved, samplesInserted, samplesRemoved;
        int lowestRunningTotalChanged; // interval row from which the running totals were redone; -1 none
    };
    // Order matters. The interval count goes 6, 7, 8, 9, 8 over the first five cases and ends at
    // 7, and the numbers in each case refer to the section as the previous case left it.
    const Case cases[] = {
        {"Update Interval 3",
         [&] {
             // The totals start as 1, 3, 6, 10, 15, 21. Going from 3 to 3.5 makes the last four
             // 6.5, 10.5, 15.5 and 21.5, so rows 2 and up must be redone while rows 0 and 1 keep
             // their values.
             showInterval(3);
             w->TextFieldThick()->setText(QStringLiteral("3.5"));
             w->PushButtonUpDateInt()->click();
         },
         {},
         {},
         {},
         {},
         2},
        {"Add Interval to Top",
         [&] { showInterval(2), addInterval("ModifyAddInterval"); },
         {{6, 6}},
         {},
         {},
         {},
         6},
        {"Add Interval to Base", [&] { addInterval("ModifyAddIntervaltoBase"); }, {{0, 0}}, {}, {}, {}, 0},
        {"Insert Below Selected 4",
         [&] { showInterval(4), addInterval("ModifyInsertInterval"); },
         {{3, 3}},
         {},
         {},
         {},
         3},
        {"Delete Selected Interval 2 (no sample)",
         [&] {
             // The interval added at the base moved the others up by one, so number 2 is now the
             // original first interval, which has no sample. No sample row may go, though the
             // intervals above are renumbered.
             showInterval(2);
             prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
             ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
         },
         {},
         {{1, 1}},
         {},
         {},
         1},
        {"Add Sample",
         [&] {
             // S4 is sample 2 and sits 0.5 above its interval's base. The new sample, at 0.25,
             // sorts before it and so takes row 1, pushing S4 to row 2.
             showSample(2);
             showInterval(4);
             ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddSample")));
             w->TextFieldSampID()->setText(QStringLiteral("new"));
             w->TextFieldDistFromIntBase()->setText(QStringLiteral("0.25"));
             w->PushButtonUpDateSample()->click();
         },
         {},
         {},
         {{1, 1}},
         {},
         -1},
        {"Update Sample 3",
         [&] {
             // The samples are now S2, new, S4 and S5, so number 3 is S4. A changed description
             // leaves the row where it is.
             showSample(3);
             w->TabPanel1()->setValue(2);
             w->TextArea2()->setPlainText(QStringLiteral("grey"));
             w->PushButtonUpDateSample()->click();
         },
         {},
         {},
         {},
         {},
         -1},
        {"Delete Selected Sample 1",
         [&] {
             // Takes S2 out of row 0, which brings "new" and S4 to rows 0 and 1 for the next case.
             showSample(1);
             prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
             ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedSample")));
         },
         {},
         {},
         {},
         {{0, 0}},
         -1},
        // Interval 5 holds the first two samples left, "new" and S4.
        {"Delete Selected Interval 5 (holding a sample)",
         [&] {
             // The two samples go together with their interval and must be announced as one range,
             // {0, 1}. S5 is what remains.
             showInterval(5);
             prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
             ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
         },
         {},
         {{4, 4}},
         {},
         {{0, 1}},
         4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Signals intervals, samples;
        // Copied as text before the edit, since the model itself will have moved on by the time of
        // the comparison.
        const std::vector<QStringList> intervalsBefore = shownRows(w->ListboxIntervals());
        const std::vector<QStringList> samplesBefore = shownRows(w->ListboxSamples());
        recordWhile(intervals, samples, c.edit);
        EXPECT_EQ(intervals.resets, 0);
        EXPECT_EQ(samples.resets, 0);
        // Told before the section changed: a view that reads the rows then
        // reads them as they were.
        for (const auto &read : intervals.readBefore)
            EXPECT_EQ(read, intervalsBefore);
        for (const auto &read : samples.readBefore)
            EXPECT_EQ(read, samplesBefore);
        EXPECT_EQ(intervals.inserted, c.intervalsInserted);
        EXPECT_EQ(intervals.removed, c.intervalsRemoved);
        EXPECT_EQ(samples.inserted, c.samplesInserted);
        EXPECT_EQ(samples.removed, c.samplesRemoved);
        // The running totals from an interval that came, went or changed
        // its thickness up to the last row are new rows or were redone.
        if (c.lowestRunningTotalChanged >= 0) {
            // Sized by the count after the edit, so its positions are the rows now on show. After
            // the add at the base that is eight: row 0 is covered by the insertion and rows 1 to 7
            // need change signals.
            std::vector<bool> redone(size_t(w->nIntervals()), false);
            for (const auto &[first, last] : intervals.inserted)
                for (int r = first; r <= last; ++r)
                    redone[size_t(r)] = true;
            // A change counts if its column range spans column 2, the running total. A signal for
            // columns 0 to 3 counts, one for column 3 alone does not.
            for (size_t i = 0; i < intervals.changedFrom.size(); ++i)
                if (intervals.changedFrom[i].column() <= 2 && intervals.changedTo[i].column() >= 2)
                    for (int r = intervals.changedFrom[i].row(); r <= intervals.changedTo[i].row(); ++r)
                        redone[size_t(r)] = true;
            for (size_t r = size_t(c.lowestRunningTotalChanged); r < redone.size(); ++r)
                EXPECT_TRUE(redone[r]) << "row " << r;
        }
        // What the lists show is what the section holds, and only the
        // displayed records are selected.
        EXPECT_EQ(shownRows(w->ListboxIntervals()), expectedIntervalRows(w->section));
        EXPECT_EQ(shownRows(w->ListboxSamples()), expectedSampleRows(w->section));
        // A displayed number of 0 means no record is displayed, and then no row may be selected.
        // Otherwise number 4 expects row 3.
        const std::vector<int> intervalRow = w->intervalToDisplay > 0
            ? std::vector<int>{int(w->intervalToDisplay - 1)}
            : std::vector<int>{};
        const std::vector<int> sampleRow = w->sampleToDisplay > 0
            ? std::vector<int>{int(w->sampleToDisplay - 1)}
            : std::vector<int>{};
        EXPECT_EQ(toolkit::selectedRows(w->ListboxIntervals()), intervalRow);
        EXPECT_EQ(toolkit::selectedRows(w->ListboxSamples()), sampleRow);
    }
}

// Checks column widths against six-digit numbers, then checks that a short list goes back to its
// proportional width.
TEST_F(ListModelsTest, NumberColumnsShowTheLargestNumberWhole)
{
    constexpr int n = 123456;
    w->section.intervals.resize(n);
    for (int i = 0; i < 3; ++i) {
        model::Sample smp;
        // Points at the last interval, so the sample list's interval column also has six digits to
        // show.
        smp.Interval_num = n;
        w->section.samples.push_back(smp);
    }
    // Keeps the three samples and pads with default ones, so that the last row, 99999, is numbered
    // 100000.
    w->section.samples.resize(100000);
    w->FillIntervalsListBox();
    w->FillSamplesListBox();

    struct Column {
        QTableView *view;
        int row, column;
        QString text;
    };
    const Column columns[] = {
        {w->ListboxIntervals(), n - 1, 0, QStringLiteral("123456")},
        {w->ListboxSamples(), 99999, 0, QStringLiteral("100000")},
        {w->ListboxSamples(), 0, 2, QStringLiteral("123456")},
    };
    for (const Column &c : columns) {
        SCOPED_TRACE(c.view->objectName().toStdString() + " column " + std::to_string(c.column));
        const QModelIndex cell = c.view->model()->index(c.row, c.column);
        // Makes sure the cell really holds the wide number; a width check on other text would
        // prove nothing.
        ASSERT_EQ(cell.data().toString(), c.text);
        // What the list's own delegate needs to draw the cell whole.
        QStyleOptionViewItem option;
        // The delegate measures with the option's font, so the view's own font and metrics are put
        // in; defaults could give a different width.
        option.initFrom(c.view);
        option.font = c.view->font();
        option.fontMetrics = c.view->fontMetrics();
        option.features = QStyleOptionViewItem::HasDisplay;
        const int needed = c.view->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
        // The column may be wider than needed, but not narrower.
        EXPECT_GE(c.view->columnWidth(c.column), needed);
    }
    // A few rows keep the layout's widths.
    w->section.intervals.resize(3);
    w->section.samples.clear();
    w->FillIntervalsListBox();
    // Column 1 gets a quarter of the width inside the frame. Column widths are whole pixels, hence
    // the tolerance of one: an inner width of 210 gives 52.5, and both 52 and 53 pass.
    EXPECT_NEAR(w->ListboxIntervals()->columnWidth(1),
                (w->ListboxIntervals()->width() - 2 * w->ListboxIntervals()->frameWidth()) * 25 / 100.0, 1.0);
}

// With the blank entry at index 0, an entry's index equals its interval number.
TEST_F(ListModelsTest, IntervalPopUpHasABlankRowThenOneRowPerInterval)
{
    knownSection();
    showSample(2);
    w->TabPanel1()->setValue(2);
    QComboBox *box = w->PopupMenuInterval();
    // Six intervals and the blank entry.
    ASSERT_EQ(box->count(), 7);
    EXPECT_EQ(box->itemText(0), QString());
    EXPECT_EQ(box->itemText(6), QStringLiteral("6"));
    // Sample 2 is S4, which lies in interval 4.
    EXPECT_EQ(box->currentIndex(), 4) << "the sample's interval";

    // A new interval gets its row when the page is filled again; emptying
    // the page leaves no row at all.
    showInterval(6);
    addInterval("ModifyAddInterval");
    // The add command works on the interval, so the sample is shown again and its page reopened
    // before the pop-up is counted.
    showSample(2);
    w->TabPanel1()->setValue(2);
    EXPECT_EQ(box->count(), 8);
    EXPECT_EQ(box->itemText(7), QStringLiteral("7"));
    w->ClearSampleDetails();
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(box->currentIndex(), -1);
}

// Paths that read every row anew, or change every row in place: a listener
// of the about-to signals reads the rows as they were, and a change that
// keeps the rows sends no reset.
TEST_F(ListModelsTest, PathsThatChangeEveryRowTellTheListsBeforeTheSectionChanges)
{
    using testsupport::ExpectMessage;
    using testsupport::ExpectOpenFile;
    // Holds the files the cases write. It lives to the end of the test, when the directory is
    // removed with its contents.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a file and returns its path. The file is closed when the lambda returns, so the text
    // is on disk before a command opens it. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    const auto file = [&](const char *name, const QString &text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size());
        return path;
    };
    const QString table = testsupport::fixturePath(QStringLiteral("section_v3.txt"));
    struct Case {
        const char *what;
        std::function<void()> change;
        // True where the same rows must stay in place and be announced as changed, with neither a
        // reset nor an inserted or removed interval row.
        bool keepsRows;
    };
    const Case cases[] = {
        {"File > Open, replacing",
         [&] {
             prompts().script.push_back(ExpectOpenFile{table});
             prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Alternate});
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileOpen")));
         },
         false},
        {"Paste Section, appending",
         [&] {
             toolkit::setClipboardText(
                 QString::fromUtf8(testsupport::readFixture(QStringLiteral("section_v3.txt"))));
             prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPasteSection")));
         },
         false},
        {"Parse Column, a unit file",
         [&] {
             // Two prompts are scripted, the message before the file choice; the types import
             // further down has them the other way round.
             prompts().script.push_back(ExpectMessage{});
             prompts().script.push_back(
                 ExpectOpenFile{file("units.txt", QStringLiteral("Sand\t2\nShale\t3\n"))});
             w->parseColumn();
         },
         false},
        {"a new unit",
         [&] { EXPECT_EQ(w->convertUnits(QStringLiteral("m"), QStringLiteral("ft")), QString()); }, true},
        {"the palette's colour by formation",
         [&] {
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("WindowsInspectorPalette")));
             // Gives interval 1 a name that matches an entry in the formation table before the
             // colouring is switched, so the switch has a formation to work with.
             w->section.FmType = {model::Lithology{50, 0, QStringLiteral("Dakota"), {}, {}}};
             w->section.changeInterval(1, [](model::interval &iv) { iv.name = QStringLiteral("Dakota"); });
             InspectorPalette::existing()->RadioButton2()->click();
             EXPECT_FALSE(w->section.colorByLithology);
         },
         true},
        {"the palette's colour by lithology",
         [&] {
             // Uses the palette opened by the previous case, so this case cannot run before it or
             // alone.
             InspectorPalette::existing()->RadioButton1()->click();
             EXPECT_TRUE(w->section.colorByLithology);
         },
         true},
        {"Import Lith/FM Types",
         [&] {
             // The text is produced when the case runs, not when the table is built, so it
             // reflects the types after the earlier cases and imports the section's own table
             // again.
             prompts().script.push_back(ExpectOpenFile{file("types.txt", w->writeLithTypes())});
             prompts().script.push_back(ExpectMessage{}); // a width the table holds out of range
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileImportLithologytypes")));
         },
         true},
    };
    // Filled after the table is built; the lambdas look at the section when they are called.
    knownSection();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without samples the comparisons for the sample list would pass on empty vectors.
        ASSERT_GT(w->nSamples(), 0);
        Signals intervals, samples;
        const std::vector<QStringList> intervalsBefore = shownRows(w->ListboxIntervals());
        const std::vector<QStringList> samplesBefore = shownRows(w->ListboxSamples());
        recordWhile(intervals, samples, c.change);
        // At least one about-to signal or change signal must have arrived. The loops below run
        // over recorded reads and would pass silently if nothing had been recorded.
        EXPECT_FALSE(intervals.readBefore.empty() && intervals.changedFrom.empty());
        for (const auto &read : intervals.readBefore)
            EXPECT_EQ(read, intervalsBefore);
        for (const auto &read : samples.readBefore)
            EXPECT_EQ(read, samplesBefore);
        if (c.keepsRows) {
            EXPECT_EQ(intervals.resets + samples.resets, 0);
            EXPECT_TRUE(intervals.inserted.empty() && intervals.removed.empty());
        }
        EXPECT_EQ(shownRows(w->ListboxIntervals()), expectedIntervalRows(w->section));
        EXPECT_EQ(shownRows(w->ListboxSamples()), expectedSampleRows(w->section));
    }
}

// The lists are on the Data page. Edited and selected while another page is
// in front, they show, once the Data page is back, every row of the section
// at its place, the selected ones among them, the selection scrolled into
// view.
TEST_F(ListModelsTest, ListsEditedBehindAnotherPageShowTheSectionWhenTheyComeBack)
{
    // A page's widgets count as shown only when their window is, so hiding and showing pages means
    // nothing in an invisible window.
    ASSERT_TRUE(w->isVisible());
    // Far more rows than the lists show at once, a sample in every third interval.
    double base = 0;
    for (int i = 1; i <= 300; ++i) {
        model::interval iv;
        // Thicknesses repeat 2, 3, 4, 1. The first sample, in interval 3, therefore sits at 2 + 3
        // + 0.5 = 5.5.
        iv.thickness = 1 + i % 4;
        w->section.intervals.push_back(iv);
        if (i % 3 == 0) {
            model::Sample smp;
            smp.Interval_num = i;
            smp.DistAboveBase = base + 0.5;
            smp.distWithinInverval = 0.5;
            smp.ID = QStringLiteral("S%1").arg(i);
            w->section.changeInterval(i, [&](auto &e) { e.Samples << smp.ID; });
            w->section.samples.push_back(smp);
        }
        base += iv.thickness;
    }
    w->FillIntervalsListBox();
    w->FillSamplesListBox();

    // Interval 150 and its sample deleted from the details page, an interval
    // added at the top, then interval 240 and sample 70 chosen (as a click
    // on the column chooses them) while the details page is still in front.
    showInterval(150);
    w->TabPanel1()->setValue(1);
    prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
    addInterval("ModifyAddInterval");
    // 300 less the deleted interval plus the added one; the 100 samples lose the one in interval
    // 150.
    ASSERT_EQ(w->nIntervals(), 300);
    ASSERT_EQ(w->nSamples(), 99);
    // Puts the details page in front again after the add, so that the selections below are made on
    // hidden lists.
    w->TabPanel1()->setValue(1);
    toolkit::deselectAllRows(w->ListboxIntervals());
    toolkit::setRowSelected(w->ListboxIntervals(), 239, true);
    toolkit::setRowSelected(w->ListboxSamples(), 69, true);
    // Set by hand to agree with the rows just selected: 239 is interval 240 and 69 is sample 70.
    w->intervalToDisplay = 240;
    w->sampleToDisplay = 70;

    w->TabPanel1()->setValue(0);
    // Lets pending events, such as layout and scrolling, run before positions are measured.
    processEvents();
    const struct {
        QTableView *view;
        std::vector<QStringList> rows;
        int selected;
    } lists[] = {
        {w->ListboxIntervals(), expectedIntervalRows(w->section), 239},
        {w->ListboxSamples(), expectedSampleRows(w->section), 69},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.view->objectName().toStdString());
        QTableView *view = list.view;
        EXPECT_EQ(shownRows(view), list.rows);
        // The row header keeps its own section count; a header out of step with the model would
        // place rows wrongly even though the model's text is right.
        EXPECT_EQ(view->verticalHeader()->count(), int(list.rows.size()));
        // In Qt a header given a model also gets a selection model of its own, so the view's must
        // be put back for the header to follow the selection.
        EXPECT_EQ(view->verticalHeader()->selectionModel(), view->selectionModel());
        EXPECT_EQ(toolkit::selectedRows(view), std::vector<int>{list.selected});
        // Each row one row's height below the one before, the selected one in view.
        const int height = view->rowHeight(0);
        EXPECT_GT(height, 0);
        // Compares neighbouring positions, which catches rows that overlap or leave gaps
        // regardless of how far the list is scrolled.
        EXPECT_EQ(view->rowViewportPosition(list.selected) - view->rowViewportPosition(list.selected - 1),
                  height);
        EXPECT_EQ(view->rowHeight(int(list.rows.size()) - 1), height);
        const QRect selected = view->visualRect(view->model()->index(list.selected, 0));
        // Being partly inside the viewport is enough.
        EXPECT_TRUE(view->viewport()->rect().intersects(selected)) << selected.y();
        // The reverse lookup: the point in the middle of the selected row has to lead back to that
        // row.
        EXPECT_EQ(view->rowAt(selected.center().y()), list.selected);
    }
}

// Each time a hidden list loses rows its row header lets go of the model and
// takes it back when shown; the header's own selection models must not pile
// up on the way.
TEST_F(ListModelsTest, HidingAndShowingTheListsLeavesNoSelectionModelsBehind)
{
    for (int i = 1; i <= 60; ++i) {
        model::interval iv;
        iv.thickness = i;
        w->section.intervals.push_back(iv);
    }
    w->FillIntervalsListBox();
    QHeaderView *header = w->ListboxIntervals()->verticalHeader();
    // Counts the header's direct children, since a selection model that the header creates for
    // itself is parented to it.
    const auto selectionModels = [header] {
        return header->findChildren<QItemSelectionModel *>(Qt::FindDirectChildrenOnly).size();
    };
    const qsizetype before = selectionModels();
    // Each cycle deletes one of the 60 intervals, so 10 are left at the end.
    for (int cycle = 0; cycle < 50; ++cycle) {
        showInterval(1);
        w->TabPanel1()->setValue(1); // the list hidden
        prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Action});
        ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
        // Checked while the list is still hidden, because showing it attaches the model again.
        ASSERT_EQ(header->model(), nullptr) << "the hidden list's header let go of its rows";
        w->TabPanel1()->setValue(0); // and shown again
        processEvents();
        ASSERT_EQ(header->model(), w->ListboxIntervals()->model());
    }
    EXPECT_EQ(w->nIntervals(), 10);
    // A leftover per cycle would bring the count to about 50. One is allowed even if there were
    // none at the start.
    EXPECT_LE(selectionModels(), std::max<qsizetype>(before, 1));
    // The header still follows the view's selection.
    EXPECT_EQ(header->selectionModel(), w->ListboxIntervals()->selectionModel());
    showInterval(4);
    // Interval 4 is row 3; asking the header's selection model shows that it sees a selection made
    // through the view.
    EXPECT_TRUE(header->selectionModel()->isRowSelected(3));
}
