// Boxes a row or two high drawn without Qt's paths: the picture stays the one
// the surface's DrawObject draws, box by box and for a whole fitted column.

#include "plot/ui/thin_figures.h"

#include "model/vocabularies.h"
#include "plot/column_geometry.h"
#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "support/image_difference.h"
#include "toolkit/ui/graphics.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace plot;

namespace {

using Difference = testsupport::ImageDifference;
Difference compare(const QImage &a, const QImage &b, int levels)
{
    return testsupport::compareImages(a, b, levels);
}

// A figure as the surface draws it, through Qt.
void drawThroughQt(toolkit::Graphics &g, const FigureItem &f)
{
    toolkit::FigureShape shape;
    ui::toFigureShape(f.figure, shape);
    shape.FillColor = f.style.fill;
    shape.Fill = f.style.fillPercent;
    shape.Border = f.style.borderPercent;
    shape.BorderWidth = f.style.borderWidth;
    shape.BorderColor = f.style.border;
    g.DrawObject(shape, f.x, f.y);
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFF, 0xFE, 0xFE));
    return image;
}

// The box outline of the column: left edge up, top, right edge (bulging or
// straight) down to the base, base back.
Figure box(double h, double top, double base, double bulge, bool curved = true)
{
    Figure f;
    f.line(0, h, 0, 0);
    f.line(0, 0, top, 0);
    if (curved)
        f.curve(top, 0, base, h, top + bulge, 0, base + bulge, h);
    else
        f.line(top, 0, base, h);
    f.line(base, h, 0, h);
    return f;
}

} // namespace

TEST(ThinFigures, EachLooksAsQtDrawsIt)
{
    ShapeStyle plain;
    plain.fill = 0x8B4513;
    plain.borderWidth = 0.5;
    ShapeStyle seeThrough = plain;
    seeThrough.fill = 0x40FFA020; // its own transparency
    seeThrough.fillPercent = 60;
    seeThrough.borderPercent = 40;
    ShapeStyle outlineOnly = plain;
    outlineOnly.fillPercent = 0;
    ShapeStyle noBorder = plain;
    noBorder.borderPercent = 0;
    ShapeStyle widePen = plain;
    widePen.borderWidth = 1;
    widePen.border = 0x2040C0;

    // A box a row and a half high whose edge steps in and draws a bed
    // across it there and back, as the ragged, schematic column does.
    Figure stepped;
    stepped.line(0, 1.5, 0, 0);
    stepped.line(0, 0, 60, 0);
    stepped.curve(60, 0, 70, 1, 64, 0, 72, 1);
    stepped.line(70, 1, 0, 1);
    stepped.line(0, 1, 70, 1);
    stepped.line(70, 1, 71, 2);
    stepped.curve(71, 2, 65, 1.5, 74, 2, 68, 1.5);
    stepped.line(65, 1.5, 0, 1.5);

    struct Case {
        const char *name;
        FigureItem figure;
    } cases[] = {
        {"a row, straight edge", {box(1, 118.6, 108.6, 0, false), 81, 40, plain}},
        {"fractional rows, bulging taper", {box(1.37, 118.6, 78.2, 3.75), 81, 20.6, plain}},
        {"thinner than a row", {box(0.3, 60, 64, 2.5), 81.5, 30.85, plain}},
        {"two rows, upright edge", {box(2, 50, 50, 0, false), 80.25, 50.5, plain}},
        {"no height", {box(0, 70, 70, 0), 81, 60.4, plain}},
        {"see-through", {box(1.2, 90, 100, 1.5), 81, 70.3, seeThrough}},
        {"outline only", {box(1.6, 90, 80, 3), 81, 80.7, outlineOnly}},
        {"no border", {box(1.1, 90, 95, 4), 81, 90.1, noBorder}},
        {"a pixel-wide pen", {box(1.8, 40, 100, 2), 81, 100.45, widePen}},
        {"stepped with a bed", {stepped, 81.3, 110.2, plain}},
        {"cut by the image's edges", {box(1.5, 250, 230, 3), -20.5, -0.75, plain}},
        // Slanted edges crossing the image's left and right sides.
        {"tapering across the left side", {box(1.6, 70, 30, 2), -50.3, 10.4, plain}},
        {"tapering across the right side", {box(1.8, 160, 80, 3), 81.3, 12.6, plain}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ui::isThinFigure(c.figure));
        QImage fast = blank(200, 130), qt = fast;
        {
            QPainter painter(&fast);
            ASSERT_TRUE(ui::thinFiguresDrawable(painter));
            const ui::ThinFigure figure{&c.figure, *ui::thinFigureBounds(c.figure)};
            ui::drawThinFigures(painter, &figure, 1);
        }
        {
            QPainter painter(&qt);
            toolkit::Graphics g(&painter);
            drawThroughQt(g, c.figure);
        }
        EXPECT_LE(compare(fast, qt, 4).worst, 4);
    }
}

// Random boxes of the column's shapes in its own style, many of them cut by
// the image's left or right side, each within 5 levels of Qt's picture (as
// the layer's header says).
TEST(ThinFigures, RandomBoxesOfTheColumnLookAsQtDrawsThem)
{
    std::mt19937 gen(36);
    std::uniform_real_distribution<double> u(0, 1);
    int worst = 0;
    for (int k = 0; k < 1500; ++k) {
        BoxParams p;
        p.width = 1 + 200 * u(gen);
        p.height = 2 * u(gen);
        p.gsTop = int(u(gen) * 8) - 1;
        p.gsBase = int(u(gen) * 8) - 1;
        p.carbonate = u(gen) < 0.3;
        p.typeWidth = 20 + 80 * u(gen);
        p.thVar = 1 + 30 * u(gen);
        p.raggedEdge = u(gen) < 0.7;
        p.plotSchematic = u(gen) < 0.5;
        std::mt19937 steps(k);
        const auto random = [&](qint64 lo, qint64 hi) {
            return std::uniform_int_distribution<qint64>(lo, hi)(steps);
        };
        ShapeStyle style;
        style.fill = model::Color(gen() & 0xFFFFFF);
        style.borderWidth = 0.5;
        const FigureItem f{boxOutline(p, random), -150 + 400 * u(gen), 2 + 12 * u(gen), style};
        if (!ui::isThinFigure(f))
            continue;
        QImage fast = blank(200, 20), qt = fast;
        {
            QPainter painter(&fast);
            const ui::ThinFigure figure{&f, *ui::thinFigureBounds(f)};
            ui::drawThinFigures(painter, &figure, 1);
        }
        {
            QPainter painter(&qt);
            toolkit::Graphics g(&painter);
            drawThroughQt(g, f);
        }
        worst = std::max(worst, compare(fast, qt, 5).worst);
    }
    EXPECT_LE(worst, 5);
}

// A fitted column of many thin intervals, with a scripted ragged edge, drawn
// whole: its boxes a row or two high drawn at once, the labels among them
// and the rest as before, against every figure drawn through Qt.
TEST(ThinFigures, AFittedColumnLooksAsBefore)
{
    model::Section s;
    model::StandardDataTypes(s);
    s.raggedEdge = true;
    s.plotSchematic = true;
    std::mt19937 gen(3);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    for (int i = 0; i < 30000; ++i) {
        model::interval iv;
        iv.thickness = pick(1000) == 0 ? 300 : 0.5 + 0.01 * pick(100);
        iv.type = pick(int(s.lithType.size()));
        iv.GS_base = pick(6);
        iv.GS_top = pick(6);
        iv.name = pick(40) == 0 ? QStringLiteral("Bed %1").arg(i) : QString();
        s.intervals.push_back(iv);
    }
    ColumnView view;
    view.selectedInterval = 12345;
    std::mt19937 steps(9);
    const ColumnPicture pic = buildColumn(
        s, view, [&](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(steps); });
    int thin = 0;
    for (const Item &item : pic.items)
        if (const auto *f = std::get_if<FigureItem>(&item))
            thin += ui::isThinFigure(*f);
    EXPECT_GT(thin, 400);

    QImage fast = blank(view.W, view.H), qt = fast;
    {
        QPainter painter(&fast);
        toolkit::Graphics g(&painter);
        ui::drawItems(g, pic.items);
    }
    {
        QPainter painter(&qt);
        toolkit::Graphics g(&painter);
        for (const Item &item : pic.items) {
            if (const auto *f = std::get_if<FigureItem>(&item))
                drawThroughQt(g, *f);
            else
                ui::drawItems(g, {item});
        }
    }
    const Difference d = compare(fast, qt, 2);
    EXPECT_LE(d.worst, 6);
    EXPECT_LE(d.over, 0.002 * view.W * view.H);
}

// Tall figures, wide borders, figures far off, and painters that do not put
// pixels as they are (scaled, see-through) are left to Qt.
TEST(ThinFigures, WhatIsLeftToQt)
{
    ShapeStyle style;
    style.borderWidth = 0.5;
    EXPECT_TRUE(ui::isThinFigure({box(2, 50, 40, 3), 0, 0, style}));
    EXPECT_FALSE(ui::isThinFigure({box(2.5, 50, 40, 3), 0, 0, style}));
    FigureItem highlight{box(1, 50, 40, 3), 0, 0, style};
    highlight.style.borderWidth = 5;
    EXPECT_FALSE(ui::isThinFigure(highlight));
    highlight.style.borderPercent = 0; // a wide border that does not show
    EXPECT_TRUE(ui::isThinFigure(highlight));
    EXPECT_FALSE(ui::isThinFigure({box(1, 50, 40, 3), 1e300, 0, style}));
    EXPECT_FALSE(ui::isThinFigure({{}, 0, 0, style}));

    QImage image = blank(10, 10);
    QPainter painter(&image);
    EXPECT_TRUE(ui::thinFiguresDrawable(painter));
    painter.scale(2, 2);
    EXPECT_FALSE(ui::thinFiguresDrawable(painter));
    painter.resetTransform();
    painter.setOpacity(0.5);
    EXPECT_FALSE(ui::thinFiguresDrawable(painter));
}
