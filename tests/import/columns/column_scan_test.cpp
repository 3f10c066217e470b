#include "import/columns/column_scan.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace columns;

namespace {

// A line of n fields "f1", "f2" ... joined by the delimiter.
QString fieldsLine(int n, QChar delimiter)
{
    QStringList f;
    for (int i = 1; i <= n; ++i)
        f << QStringLiteral("f%1").arg(i);
    return f.join(delimiter);
}

std::vector<QStringList> rowsOf(const QString &text, const ColumnScan &scan)
{
    const PreviewTable table(text, scan);
    std::vector<QStringList> rows;
    for (qint64 r = 0; r < table.rowCount(); ++r)
        rows.push_back(table.rowCells(r));
    return rows;
}

std::vector<QStringList> rowsOf(const QString &text)
{
    return rowsOf(text, scanColumns(text));
}

} // namespace

TEST(ColumnScan, FindsDelimiterWidthAndDateColumn)
{
    struct Case {
        const char *what;
        QString text;
        const char *delimiter;
        qint64 nColumns;
        bool hasDateTime = false;
        qint64 dateTimeField = 0;
        bool tooManyFields = false;
    };
    const Case cases[] = {
        {"three TAB fields", QStringLiteral("a\tb\tc\nd\te\tf\n"), "\t", 4},
        {"empty fields at TAB", QStringLiteral("a\t\tb\n"), "\t", 4},
        {"a trailing comma makes an empty field", QStringLiteral("a,b,\n"), ",", 4},
        {"a run of blanks separates like one", QStringLiteral("word   12\n"), " ", 3},
        {"TAB before commas", QStringLiteral("a\tb,c,d\n"), "\t", 3},
        {"commas before blanks", QStringLiteral("a b,c d\n"), ",", 3},
        {"most lines decide, not a footer", QStringLiteral("1,2,3\n4,5,6\nTotal of two rows\n"), ",", 4},
        {"a tie goes to TAB", QStringLiteral("a\tb\nc,d,e\n"), "\t", 3},
        {"a tie goes to comma before blank", QStringLiteral("a,b\nc d e f\n"), ",", 3},
        {"lines without a delimiter count for nothing", QStringLiteral("word\n\nx,y\n"), ",", 3},
        {"no delimiter anywhere", QStringLiteral("word\n\nother\n"), "", 0},
        {"empty file", QString(), "", 0},
        {"date column in a TAB heading", QStringLiteral("Thick\tDate & time\tLith\n1\t2\t3\n"), "\t", 4, true, 2},
        {"label inside a longer comma field", QStringLiteral("a,date & time (local),b\n"), ",", 4, true, 2},
        {"blanks split the label", QStringLiteral("Thick Date & time\n1 2015-06-01\n"), " ", 5, true, 0},
        {"only the first line is searched", QStringLiteral("a,b\nDate & time,c\n"), ",", 3, false, 0},
        {"60 fields", fieldsLine(60, u'\t'), "\t", 61},
        {"61 fields", fieldsLine(61, u'\t'), "\t", 61, false, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ColumnScan scan = scanColumns(c.text);
        EXPECT_EQ(scan.delimiter, QString::fromLatin1(c.delimiter));
        EXPECT_EQ(scan.nColumns, c.nColumns);
        EXPECT_EQ(scan.hasDateTime, c.hasDateTime);
        EXPECT_EQ(scan.dateTimeField, c.dateTimeField);
        EXPECT_EQ(scan.tooManyFields, c.tooManyFields);
    }
}

TEST(ColumnScan, AssignmentRowsNameEveryDataColumn)
{
    ColumnScan scan;
    EXPECT_EQ(assignmentRows(scan), QStringList{QString()});
    scan.nColumns = 4;
    EXPECT_EQ(assignmentRows(scan), (QStringList{"", "1", "2", "3"}));
    scan.hasDateTime = true;
    EXPECT_EQ(assignmentRows(scan).size(), 8);
    EXPECT_EQ(assignmentRows(scan).last(), QStringLiteral("7"));
    scan.nColumns = 61;
    EXPECT_EQ(assignmentRows(scan).last(), QStringLiteral("64"));
}

TEST(ColumnScan, CutsDatesAtTheirSeparators)
{
    struct Case {
        const char *text, *year, *month, *day, *time;
    };
    const Case cases[] = {
        {"2015-06-01 10:22:33", "2015", "06", "01", "10:22:33"},
        {"  2015-6-1 9:05 ", "2015", "6", "1", "9:05"},
        {"2015-06-01", "2015", "06", "01", "2015-06-01"},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const DateTextParts p = cutDateText(QString::fromLatin1(c.text));
        EXPECT_EQ(p.year, QString::fromLatin1(c.year));
        EXPECT_EQ(p.month, QString::fromLatin1(c.month));
        EXPECT_EQ(p.day, QString::fromLatin1(c.day));
        EXPECT_EQ(p.time, QString::fromLatin1(c.time));
    }
}

TEST(PreviewTable, OneNumberedRowPerLineWithTrimmedFields)
{
    // Blanks: only the words count.
    auto rows = rowsOf(QStringLiteral("  1.5   sand  \nx\n"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"1", "1.5", "sand"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "x", ""}));

    // Commas: empty fields keep their place, blanks round a field go, a TAB
    // line without a comma is one text, Windows line ends leave nothing.
    rows = rowsOf(QStringLiteral("a,,b\r\n x , y \r\n\r\np\tq\r\n"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (QStringList{"1", "a", "", "b"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "x", "y", ""}));
    EXPECT_EQ(rows[2], (QStringList{"3", "", "", ""}));
    EXPECT_EQ(rows[3], (QStringList{"4", "p\tq", "", ""}));

    // An empty file is one row, numbered and without texts.
    rows = rowsOf(QString());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], QStringList{"1"});
}

TEST(PreviewTable, QuotedCellsHoldTheirDelimitersAndQuotes)
{
    // As spreadsheets write them: a cell that begins with a double quote runs
    // to its closing quote, "" inside is one quote, the enclosing quotes go.
    // One line per case, each alone in its file, so that the scan's width
    // shows the split as well as the cells.
    const struct {
        const char *line;
        QStringList cells; // after the row number
    } cases[] = {
        {"A,\"Sandstone, fine\",2.5", {"A", "Sandstone, fine", "2.5"}},
        {"\"cross-bedded, \"\"herringbone\"\"\",x", {"cross-bedded, \"herringbone\"", "x"}},
        {"\"\"\"\",\"\"", {"\"", ""}},
        {"1, \"a,b\" ,c", {"1", "a,b", "c"}},                  // blanks round the quotes
        {"5\" core,x\"y", {"5\" core", "x\"y"}},               // no leading quote: as it stands
        {"\"ab\"c,d", {"abc", "d"}},                           // text after the closing quote stays
        {"x,\"never closed, y", {"x", "\"never closed", "y"}}, // no closing quote: as it stands
        {"\",2,sand", {"\"", "2", "sand"}},                    // a ditto mark
        {"a\t\"b\tc\"\td", {"a", "b\tc", "d"}},                // TAB files alike
        {"1.5 \"fine sand\"  x", {"1.5", "fine sand", "x"}},   // and blank-separated ones
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.line);
        const ColumnScan scan = scanColumns(text);
        EXPECT_EQ(scan.nColumns, c.cells.size() + 1) << c.line;
        const auto rows = rowsOf(text, scan);
        ASSERT_EQ(rows.size(), 1u) << c.line;
        EXPECT_EQ(rows[0].mid(1), c.cells) << c.line;
    }

    // A line chooses its delimiter by what stands outside quoted cells: the
    // commas of quoted notes do not make a blank-separated file
    // comma-separated, nor TABs in them a comma-separated file TAB-separated.
    const QString blanks = QStringLiteral("1 \"fine sand, laminated\"\n2 \"silt, \"\"varved\"\"\"\n3 clay\n");
    EXPECT_EQ(scanColumns(blanks).delimiter, QStringLiteral(" "));
    EXPECT_EQ(rowsOf(blanks)[1], (QStringList{"2", "2", "silt, \"varved\""}));
    const QString commas = QStringLiteral("1,\"a\tb\"\n2,\"c\td\"\n3,e\n");
    EXPECT_EQ(scanColumns(commas).delimiter, QStringLiteral(","));
    EXPECT_EQ(rowsOf(commas)[1], (QStringList{"2", "2", "c\td"}));

    // A quoted date keeps its parts.
    const QString dated = QStringLiteral("T,\"Date & time\"\n1,\"2015-06-01 10:22:33\"\n");
    EXPECT_EQ(rowsOf(dated)[1],
              (QStringList{"2", "1", "2015-06-01 10:22:33", "2015", "06", "01", "10:22:33"}));
    const QString quotedQuote = QStringLiteral("T\t\"Date & time\"\n1\t\"2015-06-01 \"\"x\"\"\"\n");
    EXPECT_EQ(rowsOf(quotedQuote)[1],
              (QStringList{"2", "1", "2015-06-01 \"x\"", "2015", "06", "01", "\"x\""}));
}

TEST(PreviewTable, QuotedCellsRunAcrossLineBreaks)
{
    // A spreadsheet writes a cell with a line break (Alt+Enter) in quotes
    // across lines. Its row takes the number of its first line; the line
    // break is one "\n" whatever the file's line ends.
    const struct {
        const char *what;
        QString text;
        const char *delimiter;
        std::vector<QStringList> rows;
    } cases[] = {
        {"a note across two lines",
         QStringLiteral("Thick,Lith,Notes\n2.5,sand,\"ripples, small\nsecond line\"\n1,shale,x\n"),
         ",",
         {{"1", "Thick", "Lith", "Notes"},
          {"2", "2.5", "sand", "ripples, small\nsecond line"},
          {"4", "1", "shale", "x"}}},
        {"Windows and old Mac line ends, fields after the cell",
         QStringLiteral("a,\"x\r\ny\ry\",b\r\nc,d,e\r\n"),
         ",",
         {{"1", "a", "x\ny\ny", "b"}, {"4", "c", "d", "e"}}},
        {"an empty line, quotes and TABs inside",
         QStringLiteral("1\t\"say \"\"hi\"\"\n\n\tbye\"\t2\n3\t4\t5\n"),
         "\t",
         {{"1", "1", "say \"hi\"\n\n\tbye", "2"}, {"4", "3", "4", "5"}}},
        {"several such cells in one row",
         QStringLiteral("\"a\nb\" \"c\nd\" e\nf g h\n"),
         " ",
         {{"1", "a\nb", "c\nd", "e"}, {"4", "f", "g", "h"}}},
        {"a quote never closed is read as it stands, line by line",
         QStringLiteral("a,\"open, x\nb,c\n"),
         ",",
         {{"1", "a", "\"open", "x"}, {"2", "b", "c", ""}}},
        {"doubled quotes below do not close it",
         QStringLiteral("a,\"open\nb,\"\"\"\"\n"),
         ",",
         {{"1", "a", "\"open"}, {"2", "b", "\""}}},
        {"a quote inside a cell opens nothing",
         QStringLiteral("5\" core,a\nb,c\"\n"),
         ",",
         {{"1", "5\" core", "a"}, {"2", "b", "c\""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ColumnScan scan = scanColumns(c.text);
        EXPECT_EQ(scan.delimiter, QString::fromLatin1(c.delimiter));
        EXPECT_EQ(scan.lines, qint64(c.rows.size()));
        EXPECT_EQ(scan.nColumns, c.rows.front().size());
        EXPECT_EQ(rowsOf(c.text, scan), c.rows);
    }

    // The date column of a row that begins with a multi-line cell.
    const QString dated = QStringLiteral("Note\tDate & time\n\"a\nb\"\t2015-06-01 10:22:33\n");
    EXPECT_EQ(rowsOf(dated)[1],
              (QStringList{"2", "a\nb", "2015-06-01 10:22:33", "2015", "06", "01", "10:22:33"}));

    // The typed first row counts in the numbers the grid shows.
    const PreviewTable table(cases[0].text, scanColumns(cases[0].text));
    EXPECT_EQ(table.lineNumber(2), 4);
    EXPECT_EQ(table.firstRowFrom(2), 1);
    EXPECT_EQ(table.firstRowFrom(3), 2);
    EXPECT_EQ(table.firstRowFrom(4), 2);
    EXPECT_EQ(table.firstRowFrom(5), 3);
}

TEST(PreviewTable, DatePartsFollowEachLinesOwnFields)
{
    const QString text = QStringLiteral("Thick\tLith\tDate & time\n"
                                        "2.5\tsand\t2015-06-01 10:22:33\n"
                                        "1\tshale\t2015-6-1 9:05\textra\n"
                                        "\n");
    const ColumnScan scan = scanColumns(text);
    EXPECT_EQ(gridColumnCount(scan), 9);
    const auto rows = rowsOf(text, scan);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (QStringList{"1", "Thick", "Lith", "Date & time", "Year", "Month", "Day", "Time", ""}));
    EXPECT_EQ(rows[1], (QStringList{"2", "2.5", "sand", "2015-06-01 10:22:33", "2015", "06", "01", "10:22:33", ""}));
    EXPECT_EQ(rows[2], (QStringList{"3", "1", "shale", "2015-6-1 9:05", "extra", "2015", "6", "1", "9:05"}));
    EXPECT_EQ(rows[3], (QStringList{"4", "", "", "", "", "", "", "", ""}));
}

TEST(PreviewTable, WideLinesStopAtTheLastColumn)
{
    // 70 fields: the grid shows the first 60.
    auto rows = rowsOf(fieldsLine(70, u'\t'));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 61);
    EXPECT_EQ(rows[0].last(), QStringLiteral("f60"));

    // 60 fields and a date column: a row shows 63 texts, so the date parts
    // fill columns 61 to 63 and the time, the 64th, is not shown.
    QStringList heading;
    for (int i = 1; i < 60; ++i)
        heading << QStringLiteral("h%1").arg(i);
    heading << QStringLiteral("Date & time");
    QString data = fieldsLine(59, u',') + QStringLiteral(",2015-06-01 10:22:33");
    rows = rowsOf(heading.join(u',') + u'\n' + data);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].size(), 65);
    EXPECT_EQ(rows[0].mid(61), (QStringList{"Year", "Month", "Day", ""}));
    EXPECT_EQ(rows[1].mid(61), (QStringList{"2015", "06", "01", ""}));
}

TEST(ReadTextFile, ReportsWhatCannotBeShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    EXPECT_EQ(readTextFile(dir.filePath(QStringLiteral("missing.txt"))).problem, FileProblem::CannotOpen);
    EXPECT_EQ(readTextFile(dir.path()).problem, FileProblem::CannotOpen);
    EXPECT_EQ(readTextFile(write("nul.txt", QByteArray("a\0,\0b\0", 6))).problem, FileProblem::NotText);
    // A spreadsheet's "Unicode text": UTF-16 after its byte-order mark.
    const ColumnFileText utf16 = readTextFile(write("unicode.txt",
                                                    QByteArray("\xFF\xFE"
                                                               "a\0\t\0b\0\r\0\n\0",
                                                               12)));
    EXPECT_EQ(utf16.problem, FileProblem::None);
    EXPECT_EQ(utf16.text, QStringLiteral("a\tb\r\n"));
    // Old spreadsheets write Windows-1252; a byte-order mark is dropped.
    const ColumnFileText cp = readTextFile(write("cp1252.csv", QByteArray("Gr\xFCn,\x80\n")));
    EXPECT_EQ(cp.problem, FileProblem::None);
    EXPECT_EQ(cp.text, QStringLiteral("Gr\u00FCn,\u20AC\n"));
    EXPECT_EQ(readTextFile(write("bom.csv", QByteArray("\xEF\xBB\xBF" "a,b\n"))).text, QStringLiteral("a,b\n"));
}
