// The import grids draw a cell cut to what its column can show.

#include "import/ui/fitted_cells.h"

#include "import/import_report.h"

#include <gtest/gtest.h>

TEST(FittedCells, ACellIsCutToWhatItsColumnCanShow)
{
    const struct {
        int width;
        qsizetype length, shown; // of the text, and of what is drawn
    } cases[] = {
        {80, 10, 10},      // short: whole
        {80, 42, 42},      // as long as can show: whole
        {80, 43, 42},      // longer: cut, with the ellipsis
        {80, 1000000, 42}, // a megabyte: no more than a column holds
        {3840, 1000000, 1922}, {0, 5, 2},
    };
    for (const auto &c : cases) {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, c.width, 20);
        option.text = QString(c.length, u'x');
        importui::fitTextToCell(option);
        EXPECT_EQ(option.text.size(), c.shown) << c.width << " " << c.length;
        EXPECT_EQ(option.text.endsWith(QChar(0x2026)), c.shown < c.length);
    }
}

TEST(FittedCells, ACutKeepsACharacterOfTwoUnitsWhole)
{
    // A character beyond the first 65536 takes two UTF-16 units; a cut
    // between them would leave half a character before the ellipsis.
    const QString wide = QString::fromUcs4(U"\U0001D11E");
    const auto halfBeforeEllipsis = [](const QString &shown) {
        return shown.size() >= 2 && shown.at(shown.size() - 2).isHighSurrogate();
    };
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 80, 20); // shows 41 characters and the ellipsis
    option.text = QString(40, u'x') + wide + QString(10, u'y');
    importui::fitTextToCell(option);
    EXPECT_TRUE(option.text.endsWith(QChar(0x2026)));
    EXPECT_FALSE(halfBeforeEllipsis(option.text)) << option.text.size();

    // What a grid model gives its view: at most 1999 characters and the ellipsis.
    const QString cell = QString(1998, u'x') + wide + QString(10, u'y');
    const QString shown = importreport::shownCell(cell);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LE(shown.size(), 2000);
    EXPECT_FALSE(halfBeforeEllipsis(shown)) << shown.size();
}
