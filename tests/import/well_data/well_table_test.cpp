// Cutting a pasted well table into grid rows.

#include "import/well_data/well_table.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QStringList>;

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
        {"lines of blanks give no row", "Dakota\t0\n   \n\r\nMowry\t120",
         {{"Dakota", "0"}, {"Mowry", "120"}}, 2, 2},
        {"a TAB at either end is a cell boundary, not a blank", "\tDakota\t0\t\n",
         {{"", "Dakota", "0", ""}}, 4, 4},
        {"blanks beside a TAB stay in their cells", "Dakota \t 0", {{"Dakota ", " 0"}}, 2, 2},
        {"two TABs enclose an empty cell", "Dakota\t\t0", {{"Dakota", "", "0"}}, 3, 3},
        {"a later, wider line", "A\tB\nC\tD\tE\tF", {{"A", "B"}, {"C", "D", "E", "F"}}, 2, 4},
        {"an empty first line", "\nA\tB\tC", {{"A", "B", "C"}}, 0, 3},
        {"nothing at all", "", {}, 0, 0},
    };
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.what);
        const welldata::PastedTable t = welldata::parseWellTable(c.text);
        EXPECT_EQ(t.rows, c.rows);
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
        EXPECT_EQ(t.columnCount(5), c.columns);
        EXPECT_EQ(t.setsColumns(5), c.sets);
    }
}
