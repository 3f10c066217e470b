// What the imports tell of the cells they could not read.

#include "import/import_report.h"

#include <gtest/gtest.h>

using importreport::UnreadCells;

// Past the texts it names, the report counts the other cells and the rows
// they lie in, each row once however many of its cells it holds.
TEST(UnreadCells, NamesFiveTextsAndCountsTheOtherCellsAndTheirRows)
{
    UnreadCells cells;
    const QString fields[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                              QStringLiteral("G")};
    // 7 rows of 7 cells, each of a text of its own: 5 named, 44 more in 7 rows.
    for (qint64 row = 2; row <= 8; ++row)
        for (const QString &field : fields)
            cells.add(field, QStringLiteral("x%1").arg(row), row);
    EXPECT_EQ(
        cells.report().toStdString(),
        "These cells hold no number and were read as empty: A \"x2\" (row 2), B \"x2\" (row 2), C \"x2\" "
        "(row 2), D \"x2\" (row 2), E \"x2\" (row 2) and 44 more cells in 7 rows.");

    // A named text met again in a later row is named there too.
    UnreadCells few;
    for (const QString &field : fields)
        few.add(field, QStringLiteral("1,5"), 3);
    few.add(QStringLiteral("A"), QStringLiteral("1,5"), 9);
    EXPECT_EQ(
        few.report().toStdString(),
        "These cells hold no number and were read as empty: A \"1,5\" (rows 3 and 9), B \"1,5\" (row 3), "
        "C \"1,5\" (row 3), D \"1,5\" (row 3), E \"1,5\" (row 3) and 2 more cells in 1 row.");
}

// A number too large to use is told as such, in the words of the reader of
// section tables, apart from text that is no number.
TEST(UnreadCells, ANumberTooLargeIsToldApart)
{
    UnreadCells cells;
    EXPECT_EQ(cells.read(QStringLiteral("Dip"), u"1e400", 2), std::nullopt);
    EXPECT_EQ(cells.read(QStringLiteral("Dip"), u"1,5", 3), std::nullopt);
    EXPECT_EQ(cells.read(QStringLiteral("Strike"), u"-inf", 3), std::nullopt);
    EXPECT_EQ(cells.read(QStringLiteral("Strike"), u"1e-400", 4), 0.0);
    EXPECT_EQ(cells.report().toStdString(),
              "These cells hold no number and were read as empty: Dip \"1,5\" (row 3).\n"
              "These cells hold a number too large to use and were read as empty: Dip \"1e400\" (row 2) and "
              "Strike \"-inf\" (row 3).");
}
