// The import grids draw a cell cut to what its column can show.

#include "import/ui/fitted_cells.h"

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
