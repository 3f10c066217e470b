// The "Add Well Data" sheet through the real windows: Ctrl+D opens it over
// the front section window, Edit > Paste fills its grid from the clipboard,
// and OK turns the rows into intervals of the window it was opened over.

#include "import/well_data/ui/borehole_window.h"

#include "app/doc_window_and_menu.h"
#include "model/interval_editing.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/time_zone_guard.h"
#include "support/ui_support.h"
#include "toolkit/dates.h"
#include "toolkit/random.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using testsupport::AppFixture;
using testsupport::ExpectMessage;

namespace {

// Columns 0 to 6 under one header row. The rows differ in length on purpose: Dakota has seven
// cells, Mowry and Mancos six, so the grid must cope with a row that ends before the last column.
const char *kTops = "Formation\tTop\tLithology\tStrike\tDip\tVelocity\tNote\r\n"
                    "Dakota\t0\tsandstone\t120\t5\t\t\r\n"
                    "Mowry\t120\tdolomite\t\t\t3000\r\n"
                    "Mancos\t300\tdolomite\t\t\t2500\r\n";

// Menu commands and keyboard focus depend on which window is active, so this waits for the
// activation and then runs the events it queued. The result of the wait is dropped: a window that
// fails to become active shows up in the checks that follow, not here.
void activate(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
    QCoreApplication::processEvents();
}

QStringList rowsOf(const QComboBox *popup)
{
    QStringList rows;
    for (int i = 0; i < popup->count(); ++i)
        rows << popup->itemText(i);
    return rows;
}

std::vector<int> columnWidths(const QTableView *view)
{
    std::vector<int> widths;
    for (int c = 0; c < view->horizontalHeader()->count(); ++c)
        widths.push_back(view->horizontalHeader()->sectionSize(c));
    return widths;
}

// Reads the item's state as it stands and recomputes nothing. After changing the clipboard or the
// focus directly, a test calls refreshEnabling() before asking.
bool enabled(const char *item) { return mainMenuBar().item(QLatin1String(item))->isEnabled(); }

// Runs each test against a real section window with a fixed clock, a seeded random source and a
// fixed time zone, so dates and random choices repeat from run to run. The helpers take the same
// route as a user: openSheet() opens the sheet by its menu command, paste() fills the grid through
// the clipboard, and assign() chooses the columns. Paste comes before assign, because a paste that
// is taken rebuilds the pop-ups and clears their choice.
class WellDataSheetTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the front window is looked up right after. If that
        // lookup fails, the fatal assertion keeps the test body from running with a null window.
        AppFixture::SetUp();
        toolkit::setClock([] { return *toolkit::secondsFromLocalParts({2024, 3, 9, 14, 30, 0}); });
        toolkit::setRandomSource(std::make_unique<toolkit::SeededRandom>(11));
        w = frontWindow();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        // The clock, the random source and the clipboard outlive a single test, so they are reset
        // here; otherwise the next test would start with this one's text and settings.
        toolkit::setClock(nullptr);
        toolkit::setRandomSource(nullptr);
        toolkit::setClipboardText(QString());
        AppFixture::TearDown();
    }

    // Section > Well Data > Add Well Data, as Ctrl+D runs it.
    BoreholeWindow *openSheet()
    {
        // The command works on the front section window, so w must be in front before it is
        // dispatched. The sheet is then looked up by its window, and null comes back if none
        // opened, which callers assert against.
        activate(w);
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddWellData")));
        BoreholeWindow *sheet = BoreholeWindow::existing(w);
        if (sheet)
            activate(sheet);
        return sheet;
    }

    // Edit > Paste with the text on the clipboard, the sheet in front.
    static void paste(BoreholeWindow *sheet, const QString &text)
    {
        // The clipboard is filled before the dispatch because Paste is offered only while it holds
        // text. Where the text lands depends on the focus inside the sheet: the grid by default,
        // or a text field that has been focused.
        toolkit::setClipboardText(text);
        activate(sheet);
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPaste")));
    }

    // Chooses columns by position: formation, top, lithology, strike, dip, velocity. The pop-ups
    // list column numbers from 0, so row and column number agree, and -1 leaves a pop-up without a
    // choice. A shorter list leaves the remaining pop-ups alone; more than six values would run
    // past the array.
    static void assign(BoreholeWindow *sheet, std::initializer_list<int> columns)
    {
        QComboBox *popups[] = {sheet->PopupMenu1(), sheet->PopupMenu2(), sheet->PopupMenu3(),
                               sheet->PopupMenu4(), sheet->PopupMenu5(), sheet->PopupMenu6()};
        int i = 0;
        for (int column : columns)
            popups[i++]->setCurrentIndex(column);
    }

    Window1 *w = nullptr;
    // Built with the fixture object, before SetUp() runs, so the clock's local date is converted
    // in this zone.
    TimeZoneGuard zone{"UTC0"};
};

} // namespace

TEST_F(WellDataSheetTest, OpensOverItsWindowWithEveryControlAtItsStart)
{
    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Add Well Data");
    EXPECT_EQ(sheet->parentWidget(), w);
    EXPECT_EQ(sheet->w, w);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->contentArea()->size(), QSize(600, 544));
    EXPECT_EQ(sheet->minimumWidth(), sheet->maximumWidth()) << "only the height can change";
    EXPECT_EQ(DocWindowAndMenu1::getFrontWindow(), w) << "the sheet is never taken for a section window";

    auto *bar = sheet->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 6);
    // The sheet's bar carries the very action of the application's Edit menu, not a copy, so
    // enabling an Edit item there shows here too.
    EXPECT_EQ(bar->actions().at(1), mainMenuBar().menu(QStringLiteral("EditMenu"))->menuAction());

    const char *names[] = {"PushButton1", "PushButton2", "Listbox1", "Label1", "TextField1", "Label2",
        "Label3", "Label4", "TextField2", "TextField3", "TextField4", "Label5", "RadioButton1",
        "RadioButton2", "PopupMenuUnits2", "Label9", "GroupBox1", "PopupMenu1", "Label10", "Label11",
        "PopupMenu2", "Label12", "Label13", "PopupMenu3", "PopupMenu4", "Label14", "PopupMenu5",
        "Label15", "PopupMenu6", "Label16", "TextFieldTotalDepth", "Label17", "TextFieldNheader"};
    for (const char *name : names)
        EXPECT_NE(sheet->control(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(std::size(names), 33u);

    for (QComboBox *popup : {sheet->PopupMenu1(), sheet->PopupMenu2(), sheet->PopupMenu3(),
                             sheet->PopupMenu4(), sheet->PopupMenu5(), sheet->PopupMenu6()}) {
        // The empty grid starts with five columns, hence the rows 0 to 4. Index -1 means nothing
        // is chosen, which is also why OK is disabled further down.
        EXPECT_EQ(rowsOf(popup), QStringList({"0", "1", "2", "3", "4"}));
        EXPECT_EQ(popup->currentIndex(), -1);
    }
    EXPECT_EQ(sheet->ss, "110,110,110,110,110");
    EXPECT_EQ(columnWidths(sheet->Listbox1()), std::vector<int>(5, 110));
    EXPECT_EQ(sheet->grid()->rowCount(), 0);
    EXPECT_EQ(rowsOf(sheet->PopupMenuUnits2()), QStringList({"m", "cm", "ft", "in"}));
    EXPECT_EQ(sheet->PopupMenuUnits2()->currentText(), "m");
    EXPECT_TRUE(sheet->RadioButton1()->isChecked());
    EXPECT_EQ(sheet->TextFieldNheader()->text(), "0");
    EXPECT_EQ(sheet->Label17()->text(), "# of Header Lines:");
    EXPECT_FALSE(sheet->PushButton1()->isEnabled()) << "no formation or top column yet";
    EXPECT_EQ(QApplication::focusWidget(), sheet->Listbox1()) << "Ctrl+V at once fills the grid";
    EXPECT_TRUE(sheet->PushButton1()->isDefault());

    // The tops mode relabels the total-depth field and nothing else.
    EXPECT_EQ(sheet->Label16()->text(), "Total Depth:");
    QTest::mouseClick(sheet->RadioButton2(), Qt::LeftButton);
    EXPECT_EQ(sheet->Label16()->text(), "Bottom Elev:");
    EXPECT_TRUE(sheet->depths) << "taken from the buttons only when OK is pressed";
    QTest::mouseClick(sheet->RadioButton1(), Qt::LeftButton);
    EXPECT_EQ(sheet->Label16()->text(), "Total Depth:");

    // The lower block follows the bottom edge; the well-name row stays.
    const QRect ok = sheet->PushButton1()->geometry();
    const QRect group = sheet->GroupBox1()->geometry();
    const QRect name = sheet->TextField1()->geometry();
    // Only the height is changed, since the width is fixed. The lower controls must move by
    // exactly the 100 pixels added, keeping their size.
    sheet->resize(sheet->width(), sheet->height() + 100);
    EXPECT_EQ(sheet->PushButton1()->geometry(), ok.translated(0, 100));
    EXPECT_EQ(sheet->GroupBox1()->geometry(), group.translated(0, 100));
    EXPECT_EQ(sheet->TextField1()->geometry(), name);

    // Cancel changes nothing; the next sheet starts afresh.
    paste(sheet, QString::fromUtf8(kTops));
    // Cancelled after a paste, so that a table that leaked into the section or into the next sheet
    // would be noticed.
    QTest::mouseClick(sheet->PushButton2(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(BoreholeWindow::existing(), nullptr);
    EXPECT_EQ(w->nIntervals(), 0);
    BoreholeWindow *again = openSheet();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->grid()->rowCount(), 0);
    EXPECT_EQ(again->grid()->columnCount(), 5);
}

TEST_F(WellDataSheetTest, PasteFillsTheGridAndIsOfferedOnlyWithTextOnTheClipboard)
{
    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);

    // The clipboard holds data but no text, which shows that Paste looks for text and not merely
    // for a clipboard that is not empty.
    toolkit::setClipboardData(QByteArray("\x89PNG"), QStringLiteral("image/png"));
    mainMenuBar().refreshEnabling();
    EXPECT_FALSE(enabled("EditPaste")) << "a picture is no table";
    EXPECT_FALSE(enabled("FileSave")) << "section-window commands wait for a section window";
    EXPECT_FALSE(enabled("FileOpen"));
    EXPECT_FALSE(enabled("ModifyAddWellData"));
    EXPECT_TRUE(enabled("FileNew")) << "the application's own commands stay";

    paste(sheet, QString::fromUtf8(kTops) + QStringLiteral(" \n"));
    EXPECT_TRUE(enabled("EditPaste"));
    welldataui::WellGridModel *grid = sheet->grid();
    ASSERT_EQ(grid->rowCount(), 4) << "blanks after the last line make no row";
    EXPECT_EQ(grid->columnCount(), 7);
    // A row keeps just the cells its line had: Mowry ends at the velocity, six cells in a grid of
    // seven columns. Asking for the seventh gives an empty string, so the short row needs no
    // padding.
    EXPECT_EQ(grid->rowCells(2), QStringList({"Mowry", "120", "dolomite", "", "", "3000"}));
    EXPECT_EQ(grid->data(grid->index(2, 6)).toString(), "") << "beyond the row's own cells";
    // The pop-ups are refilled to match the seven columns of the pasted table, and no column is
    // guessed from the header names.
    EXPECT_EQ(rowsOf(sheet->PopupMenu6()), QStringList({"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(sheet->PopupMenu1()->currentIndex(), -1);
    EXPECT_EQ(columnWidths(sheet->Listbox1()), std::vector<int>(7, 110));

    // Even rows are tinted.
    QTableView *view = sheet->Listbox1();
    const QImage picture = view->viewport()->grab().toImage();
    // Samples the background near the right edge of a cell, clear of its short text. The position
    // is scaled by the device pixel ratio because the grabbed image is measured in device pixels
    // and the cell in logical ones.
    const auto colourAt = [&](int row) {
        const QRect cell = view->visualRect(grid->index(row, 3));
        const QPoint beyondText(cell.right() - 4, cell.center().y());
        return picture.pixelColor(beyondText * picture.devicePixelRatio()).rgb();
    };
    // Rows are counted from 0, so the header row and Mowry carry the tint and Dakota does not.
    EXPECT_EQ(colourAt(0), QColor(0xF3, 0xF6, 0xFA).rgb());
    EXPECT_EQ(colourAt(2), QColor(0xF3, 0xF6, 0xFA).rgb());
    EXPECT_NE(colourAt(1), QColor(0xF3, 0xF6, 0xFA).rgb());

    // A click opens a cell for editing.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(grid->index(1, 0)).center());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the clicked cell is being edited";
    EXPECT_TRUE(view->isAncestorOf(editor));
    mainMenuBar().refreshEnabling();
    EXPECT_TRUE(enabled("EditCopy")) << "the editing commands act on the cell being typed in";
    // Escape abandons the edit, leaving the cell unchanged and no editor open when Paste is tried
    // on the name field.
    QTest::keyClick(editor, Qt::Key_Escape);

    // With the well-name field focused, Paste goes into the field.
    toolkit::setClipboardText(QStringLiteral("Federal 1-22"));
    sheet->TextField1()->setFocus();
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPaste")));
    EXPECT_EQ(sheet->TextField1()->text(), "Federal 1-22");
    EXPECT_EQ(grid->rowCount(), 4);

    // Back in the section window its commands are offered again.
    QTest::mouseClick(sheet->PushButton2(), Qt::LeftButton);
    processEvents();
    activate(w);
    mainMenuBar().refreshEnabling();
    EXPECT_TRUE(enabled("FileOpen"));
    EXPECT_TRUE(enabled("EditPasteSection"));
}

TEST_F(WellDataSheetTest, OkDrawsTheWellBeneathTheSectionInTwoWayTime)
{
    // The section already holds an interval with a sample, and it is shown.
    model::interval old;
    // This interval is number 1 now and must end as number 4 once three formations lie beneath it.
    // Its method "tape" marks it, so the test can tell it from the new ones.
    old.thickness = 40;
    old.method = QStringLiteral("tape");
    w->section.intervals.push_back(old);
    model::Sample sample;
    sample.ID = QStringLiteral("S1");
    sample.Interval_num = 1;
    sample.DistAboveBase = 10;
    sample.distWithinInverval = 10;
    w->section.samples.push_back(sample);
    w->intervalToDisplay = 1;
    w->section.myPlot.twoWayTime = true;
    // Starts on another tab so that the return to tab 0 after OK can be seen.
    w->TabPanel1()->setValue(1);

    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    paste(sheet, QString::fromUtf8(kTops));
    // The columns of the pasted table stand in the same order as the pop-ups, so each gets its own
    // number; the Note column is left unassigned.
    assign(sheet, {0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(sheet->PushButton1()->isEnabled());
    sheet->TextFieldNheader()->setText(QStringLiteral("1"));
    sheet->TextField4()->setText(QStringLiteral("1000"));
    sheet->TextFieldTotalDepth()->setText(QStringLiteral("450"));
    sheet->TextField1()->setText(QStringLiteral("Federal 1-22"));

    // The user corrects a top in place: Mancos starts at 310.
    QTableView *view = sheet->Listbox1();
    // Row 3 is Mancos, because the header line still takes row 0 of the grid. The header count
    // only skips rows on import.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(sheet->grid()->index(3, 1)).center());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("310"));
    // The cell editor is still open when OK is clicked, so the typed 310 has to be committed
    // before the rows are read. If it were lost, Mancos would be 450 - 300 = 150 thick instead of
    // 140.
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    processEvents();

    EXPECT_EQ(BoreholeWindow::existing(), nullptr) << "OK closes the sheet";
    const model::Section &s = w->section;
    ASSERT_EQ(s.nIntervals(), 4);
    EXPECT_EQ(s.intervalAt(1).name, "Mancos");
    // The deepest formation runs from its top to the total depth: 450 - 310 = 140. Each one above
    // runs to the next top, so Mowry is 310 - 120 = 190 and Dakota 120 - 0 = 120.
    EXPECT_DOUBLE_EQ(s.intervalAt(1).thickness, 140);
    // Two-way time in milliseconds is thickness times 2000 over velocity, the 2000 being two
    // passes times 1000 ms per second: 140 * 2000 / 2500 = 112.
    EXPECT_DOUBLE_EQ(s.intervalAt(1).thickMS, 140 * 2000.0 / 2500);
    EXPECT_DOUBLE_EQ(s.intervalAt(2).thickness, 190);
    // Dakota's velocity cell is blank in the pasted table, and it takes Mowry's 3000.
    EXPECT_DOUBLE_EQ(s.intervalAt(3).velocity, 3000) << "filled from the interval below";
    EXPECT_EQ(s.intervalAt(4).method, "tape");
    // The top is the height of everything up to and including the old interval: 140 + 190 + 120 +
    // 40 = 490.
    EXPECT_DOUBLE_EQ(s.intervalAt(4).top, 490);
    EXPECT_EQ(s.samples[0].Interval_num, 4);
    EXPECT_EQ(w->intervalToDisplay, 4) << "the interval shown is still the old one";
    EXPECT_TRUE(s.hasVelocity);
    EXPECT_EQ(s.FmType.size(), 3u);

    EXPECT_EQ(w->TabPanel1()->value(), 0);
    sectionlists::RecordListModel *list = sectionlists::recordListModel(w->ListboxIntervals());
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->heading(3), "Formations");
    EXPECT_EQ(list->cell(0, 3), "Mancos");
    // List rows count from 0 and intervals from 1, so row 3 is interval 4, the old one.
    EXPECT_TRUE(toolkit::isRowSelected(w->ListboxIntervals(), 3));
    // Drawn in two-way time: the column is as high as the times through it.
    EXPECT_DOUBLE_EQ(w->CummThicknessToInt(3), s.intervalAt(1).thickMS + s.intervalAt(2).thickMS
                                                   + s.intervalAt(3).thickMS);
}

TEST_F(WellDataSheetTest, TopsOutOfOrderAreRefusedAndTheSheetStaysOpen)
{
    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    paste(sheet, QStringLiteral("Dakota\t0\nMowry\t300\nMancos\t120\n"));
    assign(sheet, {0, 1});
    // Rows in the message are counted from 1 in the grid. With no header lines set, Mancos is row
    // 3, and its 120 lies above the 300 before it.
    const QString refusal = QStringLiteral(
        "The top in row 3 (\"Mancos\", top 120) does not lie below the top in row 2 (\"Mowry\", "
        "top 300). The tops must run down the well: depths growing from row to row. Nothing was added.");
    // The expected message is queued before the click, because the prompt is raised and answered
    // while the click is being handled.
    prompts().script.emplace_back(std::in_place_type<ExpectMessage>, refusal);
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(BoreholeWindow::existing(), sheet);
    EXPECT_EQ(w->nIntervals(), 0);
    // The refusal comes before anything is written to the section: no formation type is registered
    // and the colouring is not switched, besides no interval being added.
    EXPECT_TRUE(w->section.FmType.empty());
    EXPECT_TRUE(w->section.colorByLithology);
}

// A refusal, whichever check makes it, leaves the window's lists as they
// were: not read anew, the interval chosen still chosen.
TEST_F(WellDataSheetTest, ARefusalKeepsTheListsAndTheirSelection)
{
    for (int i = 1; i <= 5; ++i) {
        model::interval iv = model::newIntervalDatedAt(toolkit::nowSeconds());
        iv.thickness = i;
        w->section.intervals.push_back(iv);
    }
    w->FillIntervalsListBox();
    w->TabPanel1()->setValue(0);
    // Selecting row 2 makes interval 3 the one displayed, which the assertion below confirms. Each
    // refusal must leave both the selection and that number alone.
    toolkit::setRowSelected(w->ListboxIntervals(), 2, true);
    ASSERT_EQ(w->intervalToDisplay, 3);

    const struct {
        const char *what;
        const char *rows;
        std::initializer_list<int> columns;
        const char *elevation;
        QString refusal;
    } cases[] = {
        // OK waits for both columns; its handler, run anyway, refuses.
        {"nothing assigned",
         "Dakota\t0\nMowry\t120\n",
         {-1, -1},
         "",
         QStringLiteral("Choose the columns that hold the formation and the top under \"Assign Columns\".")},
        {"a field that is no number",
         "Dakota\t0\nMowry\t120\n",
         {0, 1},
         "1000,5",
         QStringLiteral("The field \"Elevation:\" holds \"1000,5\", which is not a number. Write a number "
                        "with a decimal point, such as 1250.5. Nothing was added.")},
        {"tops out of order",
         "Dakota\t0\nMowry\t300\nMancos\t120\n",
         {0, 1},
         "",
         QStringLiteral("The top in row 3 (\"Mancos\", top 120) does not lie below the top in row 2 "
                        "(\"Mowry\", top 300). The tops must run down the well: depths growing from row "
                        "to row. Nothing was added.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BoreholeWindow *sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        paste(sheet, QString::fromLatin1(c.rows));
        assign(sheet, c.columns);
        sheet->TextField4()->setText(QString::fromLatin1(c.elevation));
        int resets = 0;
        // Owns the connections below. Declared after resets, it is destroyed first, so the lambda
        // is disconnected before the counter it refers to goes away.
        QObject listening;
        for (QTableView *list : {w->ListboxIntervals(), w->ListboxSamples()})
            QObject::connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, &listening,
                             [&resets] { ++resets; });
        prompts().script.emplace_back(std::in_place_type<ExpectMessage>, c.refusal);
        // Without assigned columns OK is disabled and a click would do nothing, so the handler is
        // called directly to reach its own check.
        if (sheet->PushButton1()->isEnabled())
            QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
        else
            sheet->PushButton1_Action();
        processEvents();
        // An empty script shows that the message really appeared; a handler that returned silently
        // would leave its entry here.
        EXPECT_TRUE(prompts().script.empty()) << "refused";
        EXPECT_EQ(BoreholeWindow::existing(), sheet);
        EXPECT_EQ(w->nIntervals(), 5);
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(toolkit::selectedRows(w->ListboxIntervals()), std::vector<int>{2});
        EXPECT_EQ(w->intervalToDisplay, 3);
        // The refused sheet is still open over w, and a window has one sheet at most. It is closed
        // so that the next case gets a fresh one.
        sheet->close();
        processEvents();
    }
}

// Chosen in another window while a sheet is open over the first, the command
// opens that window's own sheet (it used to bring the first window's forward,
// so the well went into the first window); chosen again in the first window,
// which waits on its sheet, it is refused and that sheet stays as it was.
TEST_F(WellDataSheetTest, EachWindowHasItsOwnSheet)
{
    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    paste(sheet, QStringLiteral("Dakota\t0\nMowry\t120\n"));

    // The sheet is modal to its own window only, so the application can still open another section
    // window beside it.
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileNew")));
    Window1 *other = frontWindow();
    ASSERT_NE(other, w);
    activate(other);
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddWellData")));
    BoreholeWindow *otherSheet = BoreholeWindow::existing(other);
    ASSERT_NE(otherSheet, nullptr);
    EXPECT_NE(otherSheet, sheet);
    EXPECT_EQ(otherSheet->w, other);
    EXPECT_EQ(otherSheet->parentWidget(), other);
    EXPECT_EQ(otherSheet->grid()->rowCount(), 0) << "a new sheet starts empty";
    EXPECT_EQ(BoreholeWindow::existing(w), sheet);
    EXPECT_EQ(sheet->grid()->rowCount(), 2);

    paste(otherSheet, QStringLiteral("Dakota\t0\nMowry\t120\nMancos\t300\n"));
    assign(otherSheet, {0, 1});
    QTest::mouseClick(otherSheet->PushButton1(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(BoreholeWindow::existing(other), nullptr);
    EXPECT_EQ(other->nIntervals(), 3);
    EXPECT_EQ(w->nIntervals(), 0) << "the first window is not touched";

    activate(w);
    // The dispatch returns false this time: w is waiting on its sheet, so the command is not run.
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("ModifyAddWellData")));
    EXPECT_EQ(BoreholeWindow::existing(w), sheet) << "no second sheet over the same window";
    EXPECT_EQ(sheet->grid()->rowCount(), 2) << "the sheet stays as it was";
    // The first sheet still works after the other window's import, and its two rows go into w
    // while the other window keeps its three.
    assign(sheet, {0, 1});
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(w->nIntervals(), 2);
    EXPECT_EQ(other->nIntervals(), 3);
}

// The well goes in beneath the section and changes no interval above it: the
// interval on the page keeps its entry, grain sizes included, and its number
// in the caption follows it up; an interval being added keeps its entry too.
TEST_F(WellDataSheetTest, TheIntervalPageKeepsItsEntry)
{
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "interval being added" : "interval shown");
        // The second pass starts over from a single interval, since the first leaves the well's
        // intervals in the section.
        w->section.intervals.clear();
        w->addingInterval = false;
        model::interval old = model::newIntervalDatedAt(toolkit::nowSeconds());
        old.thickness = 40;
        old.type = 1;
        old.GS_top = 3;
        old.GS_base = 4;
        w->section.intervals.push_back(old);
        // Remembers what the page shows before the import. The same three values are compared with
        // the page afterwards and then with the interval stored from it.
        const auto [lithRow, gsTop, gsBase] = testsupport::showFirstIntervalOnPage(w, adding);
        const QString caption = w->GroupBox3()->title();

        BoreholeWindow *sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        paste(sheet, QStringLiteral("Dakota\t0\nMowry\t120\n"));
        assign(sheet, {0, 1});
        sheet->TextFieldTotalDepth()->setText(QStringLiteral("200"));
        QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
        processEvents();
        ASSERT_EQ(BoreholeWindow::existing(), nullptr);
        ASSERT_EQ(w->nIntervals(), 3);

        EXPECT_EQ(w->PopupMenuLith()->currentIndex(), lithRow);
        EXPECT_EQ(w->PopupMenuGSTop()->currentIndex(), gsTop);
        EXPECT_EQ(w->PopupMenuGSbase()->currentIndex(), gsBase);
        // Two formations go in beneath it, so the shown interval moves from number 1 to 3. An
        // interval being added has no place in the section yet, so its caption must not change.
        EXPECT_EQ(w->GroupBox3()->title(), adding ? caption : QStringLiteral("Interval 3 details"));
        // Storing the page shows that the entry is still tied to the right interval. When adding,
        // a fourth interval appears with the thickness 1.5; otherwise number 3 is overwritten and
        // keeps its 40.
        w->PushButtonUpDateInt_Action();
        ASSERT_EQ(w->nIntervals(), adding ? 4 : 3);
        const model::interval &stored = w->section.intervalAt(w->intervalToDisplay);
        EXPECT_EQ(stored.type, lithRow);
        EXPECT_EQ(stored.GS_top, gsTop);
        EXPECT_EQ(stored.GS_base, gsBase);
        EXPECT_DOUBLE_EQ(stored.thickness, adding ? 1.5 : 40);
    }
}

TEST_F(WellDataSheetTest, APasteTooWideForThePopUpsIsRefusedAndTheGridStays)
{
    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    paste(sheet, QString::fromUtf8(kTops));
    assign(sheet, {0, 1});
    welldataui::WellGridModel *grid = sheet->grid();
    ASSERT_EQ(grid->rowCount(), 4);

    // A first line of 10,000 cells: refused before anything is built.
    prompts().script.emplace_back(std::in_place_type<ExpectMessage>,
                                  QStringLiteral("Line 1 of the pasted text has 10000 columns, but the "
                                                 "sheet can assign at most 60. Paste only the columns "
                                                 "that hold the well's data. Nothing was pasted."));
    // 9,999 tabs make 10,000 empty cells. With the 9,999 lines that follow, a grid padded to full
    // width would need 100 million cells, so the width has to be checked before the rows are
    // built.
    QString wide = QString(9999, u'\t') + u'\n';
    for (int i = 0; i < 9999; ++i)
        wide += QStringLiteral("%1\n").arg(i);
    paste(sheet, wide);
    EXPECT_EQ(grid->rowCount(), 4) << "the grid keeps the table pasted before";
    EXPECT_EQ(grid->columnCount(), 7);
    EXPECT_EQ(grid->cell(2, 0), "Mowry");
    EXPECT_EQ(sheet->PopupMenu1()->count(), 7);
    // A refused paste must not rebuild the pop-ups, as that would drop the choice made before it.
    EXPECT_EQ(sheet->PopupMenu2()->currentIndex(), 1) << "the columns chosen stay chosen";

    // Sixty cells over many one-cell lines: taken, each row as narrow as its
    // line, the whole not much more than the text.
    QString tall = QStringList(60, QStringLiteral("Formation")).join(u'\t') + u'\n';
    for (int i = 0; i < 20000; ++i)
        tall += QStringLiteral("%1\n").arg(i);
    paste(sheet, tall);
    ASSERT_EQ(grid->rowCount(), 20001);
    EXPECT_EQ(grid->columnCount(), 60);
    EXPECT_EQ(sheet->PopupMenu6()->count(), 60);
    EXPECT_EQ(grid->data(grid->index(20000, 0)).toString(), "19999");
    EXPECT_EQ(grid->data(grid->index(20000, 59)).toString(), "");
    // Padding every row to 60 columns would mean 20,001 * 60, about 1.2 million cells, for roughly
    // 110,000 bytes of text. The bound of twice the text fails as soon as short rows are padded.
    EXPECT_LT(grid->grid().heldBytes(), 2 * tall.toUtf8().size());
}

TEST_F(WellDataSheetTest, OkWithNoRowBelowTheHeaderLinesIsRefusedAndEqualTopsAreTaken)
{
    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    paste(sheet, QStringLiteral("Formation\tTop\nDakota\t0\nMowry\t120\nMancos\t120\n"));
    assign(sheet, {0, 1});
    // Four header lines against four rows is the smallest count that leaves nothing to import.
    sheet->TextFieldNheader()->setText(QStringLiteral("4"));
    prompts().script.emplace_back(std::in_place_type<ExpectMessage>,
                                  QStringLiteral("The grid holds 4 rows and \"# of Header Lines:\" "
                                                 "skips 4, so no well row is left. Enter fewer header "
                                                 "lines. Nothing was added."));
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    processEvents();
    ASSERT_EQ(BoreholeWindow::existing(), sheet) << "the sheet stays open with its table";
    EXPECT_EQ(sheet->grid()->rowCount(), 4);
    EXPECT_EQ(w->nIntervals(), 0);
    EXPECT_TRUE(w->section.colorByLithology);

    // Mowry is absent from the well: listed with Mancos's top, it becomes an
    // interval of no thickness.
    sheet->TextFieldNheader()->setText(QStringLiteral("1"));
    sheet->TextFieldTotalDepth()->setText(QStringLiteral("200"));
    // The cursor is gone again by the time the click returns, so a running count is compared
    // instead of the cursor itself.
    const int busyBefore = toolkit::BusyCursor::shownCount();
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(BoreholeWindow::existing(), nullptr);
    EXPECT_GT(toolkit::BusyCursor::shownCount(), busyBefore) << "the wait cursor while it imported";
    ASSERT_EQ(w->nIntervals(), 3);
    EXPECT_EQ(w->section.intervalAt(1).name, "Mancos");
    // Mancos runs from 120 to the total depth of 200, which gives 80. Mowry runs from 120 to the
    // next top, also 120, which gives 0: equal tops pass where a rising one is refused.
    EXPECT_DOUBLE_EQ(w->section.intervalAt(1).thickness, 80);
    EXPECT_EQ(w->section.intervalAt(2).name, "Mowry");
    EXPECT_DOUBLE_EQ(w->section.intervalAt(2).thickness, 0);
    EXPECT_DOUBLE_EQ(w->section.intervalAt(3).thickness, 120);
}

// A decimal comma: a field refuses OK and the sheet stays; tops and cells
// are named after the well is added.
TEST_F(WellDataSheetTest, NumbersThatAreNotWholeAreRefusedOrNamed)
{
    BoreholeWindow *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    paste(sheet, QStringLiteral("Formation\tTop\tDip\nA\t0\t5,5\nB\t12,5\t\nC\t30.75\t\n"));
    // Lithology and strike are left unassigned with -1, so that the third column can go to the
    // dip, the fifth pop-up.
    assign(sheet, {0, 1, -1, -1, 2});
    sheet->TextFieldNheader()->setText(QStringLiteral("1"));
    sheet->TextField4()->setText(QStringLiteral("1000,5"));
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "The field \"Elevation:\" holds \"1000,5\", which is not a number. Write a number with "
        "a decimal point, such as 1250.5. Nothing was added.")});
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(BoreholeWindow::existing(), sheet);
    EXPECT_EQ(w->nIntervals(), 0);

    sheet->TextField4()->setText(QStringLiteral("1000.5"));
    // This message accompanies a successful import. Its row numbers count the header line: A is
    // row 2 and B row 3. B is left out because its top cannot be read, while A stays and loses
    // only its dip.
    prompts().script.push_back(ExpectMessage{
        QStringLiteral("1 row was not added because the top column holds no number there (row 3).\n"
                       "These cells hold no number and were read as empty: Dip \"5,5\" (row 2).")});
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(BoreholeWindow::existing(), nullptr);
    ASSERT_EQ(w->nIntervals(), 2);
    // With B gone, A reaches down to C's top: 30.75 - 0 = 30.75. Reading "12,5" as 12 or 12.5
    // would have made A thinner and added a third interval.
    EXPECT_DOUBLE_EQ(w->section.intervalAt(2).thickness, 30.75);
    EXPECT_EQ(w->section.intervalAt(2).dip, 0);
}
