// Cutting a pasted well table into grid rows.

#include "import/well_data/well_table.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QStringList>;

// Reads the grid back through rowCells, so comparing with the expected lists checks each row's
// length as well as its text: a row padded with empty cells would not match.
Rows rowsOf(const welldata::WellGrid &grid)
{
    Rows rows;
    for (qint64 r = 0; r < grid.rowCount(); ++r)
        rows.push_back(grid.rowCells(r));
    return rows;
}

// The two counts are kept apart from the rows because they can differ from them: "\nA\tB\tC" gives
// one row of three cells, yet its first line has 0 cells and its widest 3.
struct PasteCase {
    const char *what;
    QString text;
    Rows rows;
    qint64 firstLineCells;
    qint64 widestCells;
};

} // namespace

TEST(WellTable, CutsLinesIntoRowsOfCells)
{
    const PasteCase cases[] = {
        {"CRLF line ends", "Dakota\t0\r\nMowry\t120\r\n", {{"Dakota", "0"}, {"Mowry", "120"}}, 2, 2},
        {"lone CR line ends", "Dakota\t0\rMowry\t120", {{"Dakota", "0"}, {"Mowry", "120"}}, 2, 2},
        {"blanks after the last line end give no row", "Dakota\t0\n \n", {{"Dakota", "0"}}, 2, 2},
        {"the last line is trimmed too", "Dakota\t0\nMowry\t120 ", {{"Dakota", "0"}, {"Mowry", "120"}}, 2, 2},
        {"lines of blanks give no row",
         "Dakota\t0\n   \n\r\nMowry\t120",
         {{"Dakota", "0"}, {"Mowry", "120"}},
         2,
         2},
        {"a spreadsheet's empty rows (TABs only) give no row",
         "Dakota\t0\n\t\t\nMowry\t120\r\n\t\t\r\n",
         {{"Dakota", "0"}, {"Mowry", "120"}},
         2,
         2},
        {"a TAB at either end is a cell boundary, not a blank",
         "\tDakota\t0\t\n",
         {{"", "Dakota", "0", ""}},
         4,
         4},
        {"blanks beside a TAB stay in their cells", "Dakota \t 0", {{"Dakota ", " 0"}}, 2, 2},
        {"two TABs enclose an empty cell", "Dakota\t\t0", {{"Dakota", "", "0"}}, 3, 3},
        {"a later, wider line", "A\tB\nC\tD\tE\tF", {{"A", "B"}, {"C", "D", "E", "F"}}, 2, 4},
        {"an empty first line", "\nA\tB\tC", {{"A", "B", "C"}}, 0, 3},
        {"nothing at all", "", {}, 0, 0},
    };
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.what);
        const welldata::PastedTable t = welldata::parseWellTable(c.text);
        EXPECT_EQ(rowsOf(t.grid), c.rows);
        // None of these texts is an error, not even the empty one, which gives no rows and both
        // counts 0.
        EXPECT_TRUE(t.error.isEmpty());
        EXPECT_EQ(t.firstLineCells, c.firstLineCells);
        EXPECT_EQ(t.widestCells, c.widestCells);
    }
}

TEST(WellTable, FirstLineSetsTheColumnsLaterLinesOnlyWiden)
{
    // The sheet's grid starts with five columns.
    const struct {
        const char *text;
        qint64 columns;
        // True where the paste decides the column count: its first line has cells, or a row is
        // wider than the sheet's present columns.
        bool sets;
    } cases[] = {
        {"1\t2\t3\t4\t5\t6\na\tb\tc", 6, true},   // the first line decides, also downward
        {"a\tb\nc\td\te\tf", 4, true},            // a later line widens beyond it
        {"a\tb", 2, true},                        // the grid may shrink
        {"\na\tb\tc", 5, false},                  // an empty first line leaves the grid
        {"\na\tb\tc\td\te\tf\tg", 7, true},       // ... unless a row is wider
        {"", 5, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const welldata::PastedTable t = welldata::parseWellTable(QString::fromLatin1(c.text));
        // The argument is the sheet's present column count, which matters only when the first line
        // is empty. "a\tb\nc\td\te\tf" gives 4, the wider of 2 and 4; "\na\tb\tc" keeps 5, since 3
        // is less.
        EXPECT_EQ(t.columnCount(5), c.columns);
        EXPECT_EQ(t.setsColumns(5), c.sets);
    }
}

TEST(WellTable, EachRowHoldsOnlyItsOwnCells)
{
    // One wide first line over many one-cell lines: the grid holds about
    // what the text holds, not rows times the widest line.
    QString text = QStringList(60, QStringLiteral("Formation")).join(u'\t') + u'\n';
    // Row 0 is the wide line, so row r holds (r - 1) * 10: row 5 comes from i = 4 and reads "40".
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("%1\n").arg(i * 10);
    const welldata::PastedTable t = welldata::parseWellTable(text);
    ASSERT_TRUE(t.error.isEmpty());
    const welldata::WellGrid &g = t.grid;
    ASSERT_EQ(g.rowCount(), 10001);
    EXPECT_EQ(t.widestCells, 60);
    // The text is 59489 bytes, so the limit is 118978. Rows padded to 60 cells would make 600060
    // cells and break it even at one byte each.
    EXPECT_LT(g.heldBytes(), 2 * text.toUtf8().size());
    EXPECT_EQ(g.cellCount(5), 1);
    EXPECT_EQ(g.cell(5, 0), "40");
    EXPECT_EQ(g.cell(5, 59), "") << "a cell beyond a row's end is empty";
    EXPECT_EQ(g.cell(0, 59), "Formation");
    EXPECT_EQ(g.cell(0, 60), "");
    EXPECT_EQ(g.cell(-1, 0), "");
    // Rows run from 0 to 10000, so this index is the first one past the end.
    EXPECT_EQ(g.cell(10001, 0), "");
    EXPECT_EQ(g.cell(5, -1), "") << "an unassigned column";

    // A typed cell, also beyond the row's end, is read back; a copy keeps
    // what it was given.
    welldata::WellGrid edited = g;
    // Row 5 has one cell; writing column 3 lengthens it to four, with columns 1 and 2 filled as
    // empty.
    edited.setCell(5, 3, QStringLiteral("Mowry \u00e9"));
    // Clearing a cell empties it but does not shorten the row or shift its neighbours.
    edited.setCell(5, 0, QString());
    EXPECT_EQ(edited.rowCells(5), QStringList({"", "", "", "Mowry \u00e9"}));
    EXPECT_EQ(g.rowCells(5), QStringList({"40"}));
    // Writing past the last row is ignored and adds no row.
    edited.setCell(10001, 0, QStringLiteral("x"));
    EXPECT_EQ(edited.rowCount(), 10001);
}

TEST(WellTable, LinesWiderThanTheSheetCanAssignAreRefused)
{
    const struct {
        const char *what;
        QString text;
        const char *error; // empty: taken
    } cases[] = {
        {"sixty cells", QStringList(60, QStringLiteral("x")).join(u'\t'), ""},
        {"sixty-one cells on line 3",
         QStringLiteral("A\t1\n\n") + QStringList(61, QStringLiteral("x")).join(u'\t') + u'\n',
         "Line 3 of the pasted text has 61 columns, but the sheet can assign at most 60. Paste only "
         "the columns that hold the well's data. Nothing was pasted."},
        {"a first line of ten thousand cells", QString(9999, u'\t') + QStringLiteral("\nA\t1"),
         "Line 1 of the pasted text has 10000 columns"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const welldata::PastedTable t = welldata::parseWellTable(c.text);
        if (*c.error == 0) {
            EXPECT_TRUE(t.error.isEmpty());
            EXPECT_EQ(t.grid.rowCount(), 1);
            continue;
        }
        EXPECT_TRUE(t.error.startsWith(QString::fromUtf8(c.error))) << t.error.toStdString();
        // A refusal is all or nothing: the good row "A\t1" before the wide line is dropped too,
        // and the widest count goes back to 0.
        EXPECT_EQ(t.grid.rowCount(), 0);
        EXPECT_EQ(t.widestCells, 0);
    }
}
