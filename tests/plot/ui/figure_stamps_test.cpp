// Sample diamonds put on the canvas from kept images look as the surface
// draws them through Qt: alone, in every style a diamond takes, at every
// place within a pixel, over a box and crowded over each other; a figure the
// kept images cannot stand for is left to the surface.

#include "plot/ui/figure_stamps.h"

#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "support/image_difference.h"
#include "toolkit/ui/graphics.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace plot;

namespace {

using Difference = testsupport::ImageDifference;
Difference compare(const QImage &a, const QImage &b, int levels)
{
    return testsupport::compareImages(a, b, levels);
}

// The canvas's background with a box under the diamonds' right half.
QImage canvas()
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFF, 0xFE, 0xFE));
    QPainter p(&image);
    p.fillRect(QRectF(30, 5, 30, 50), QColor(0x30, 0x60, 0xFF));
    return image;
}

FigureItem diamond(double x, double y, const ShapeStyle &style)
{
    // The column's own diamond, whatever shape it takes.
    return FigureItem{diamondFigure(x, y), 0, 0, style};
}

// The items drawn with kept images or through the surface alone.
QImage drawn(const std::vector<Item> &items, bool stamps)
{
    QImage image = canvas();
    ui::stampSmallFigures = stamps;
    {
        QPainter p(&image);
        toolkit::Graphics g(&p);
        ui::drawItems(g, items);
    }
    ui::stampSmallFigures = true;
    return image;
}

ShapeStyle style(model::Color fill, double fillPercent, double borderPercent, double width = 1,
                 model::Color border = kBlack)
{
    return ShapeStyle{fill, fillPercent, borderPercent, width, border};
}

} // namespace

TEST(FigureStamps, DiamondsLookAsTheSurfaceDrawsThem)
{
    const ShapeStyle styles[] = {
        style(0xFFD500, 100, 100),                      // filled, black border
        style(0x7B8896, 100, 0),                        // filled, no border
        style(0xFFD500, 0, 100),                        // outline only
        style(0xFFD500, 100, 100, 4, kSampleHighlight), // the selected sample
        style(0x40FF0000, 100, 100, 0.5),               // a colour that lets some through, thin border
        style(0xFFFFFFFF, 100, 0),                      // fully transparent: nothing
    };
    for (const ShapeStyle &st : styles)
        for (double fx : {0.0, 0.4, 0.5})
            for (double fy : {0.0, 0.13, 0.5, 0.77, 0.97}) {
                SCOPED_TRACE(testing::Message() << std::hex << st.fill << std::dec << " width "
                                                << st.borderWidth << " at " << fx << ", " << fy);
                const std::vector<Item> items = {diamond(30 + fx, 30 + fy, st)};
                const Difference d = compare(drawn(items, true), drawn(items, false), 3);
                EXPECT_LE(d.worst, 8);
                EXPECT_LE(d.over, 16);
            }
}

// Diamonds a pixel or so apart in two colours, each over the one before, as a
// fitted column of many samples draws them; and the same again, from the
// images kept the first time.
TEST(FigureStamps, CrowdedDiamondsLookAsTheSurfaceDrawsThem)
{
    std::vector<Item> items;
    for (int k = 0; k < 30; ++k)
        items.push_back(diamond(30, 50 - 1.3 * k, style(k % 2 ? 0xFFD500 : 0x7B8896, 100, 100)));
    items.push_back(diamond(30, 30.2, style(0x7B8896, 100, 100, 4, kSampleHighlight)));
    const QImage qt = drawn(items, false);
    for (int round = 0; round < 2; ++round) {
        const Difference d = compare(drawn(items, true), qt, 3);
        EXPECT_LE(d.worst, 8) << round;
        EXPECT_LE(d.over, 40) << round;
    }
}

TEST(FigureStamps, FiguresTheImagesCannotStandForAreLeftToTheSurface)
{
    QImage image = canvas();
    const QImage before = image;
    QPainter p(&image);
    const ShapeStyle st = style(0xFFD500, 100, 100);

    FigureItem curved = diamond(30, 30, st);
    curved.figure.curve(30, 30, 35, 35, 31, 32, 33, 34);
    FigureItem large;
    large.figure.line(0, 0, ui::kStampSpan + 1, 0);
    large.figure.line(ui::kStampSpan + 1, 0, 0, 10);
    large.style = st;
    FigureItem empty;
    for (const FigureItem *f : {&curved, &large, &empty})
        EXPECT_FALSE(ui::drawStamped(p, *f));

    // A painter that scales, as a page does, or the images switched off.
    p.scale(2, 2);
    EXPECT_FALSE(ui::drawStamped(p, diamond(10, 10, st)));
    p.resetTransform();
    ui::stampSmallFigures = false;
    EXPECT_FALSE(ui::drawStamped(p, diamond(10, 10, st)));
    ui::stampSmallFigures = true;
    p.end();
    EXPECT_EQ(image, before);

    QPainter q(&image);
    EXPECT_TRUE(ui::drawStamped(q, diamond(10, 10, st)));
}
