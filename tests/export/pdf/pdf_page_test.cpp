// The PDF page's set-up values and the column picture in its page form: the
// page is a zoomable vector picture, so nothing is merged, culled or left out
// as it is on the canvas.

#include "export/pdf/pdf_page.h"

#include "model/computations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace pdfexport;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

plot::RandomInt zeroRandom()
{
    return [](qint64, qint64) { return qint64(0); };
}

model::Lithology lith(const char *name, model::Color colour)
{
    model::Lithology t;
    t.name = QString::fromLatin1(name);
    t.kolor = colour;
    return t;
}

model::Section section(int n, double thickness)
{
    model::Section s;
    s.lithType = {lith("Gap", 0xFFFFFFFF), lith("Sandstone", 0xE0C040), lith("Shale", 0x606060)};
    s.raggedEdge = false;
    for (int i = 0; i < n; ++i) {
        model::interval iv;
        iv.thickness = thickness;
        iv.type = 1 + i % 2;
        s.intervals.push_back(iv);
    }
    return s;
}

template <typename T>
std::vector<T> itemsOf(const plot::ColumnPicture &pic)
{
    std::vector<T> out;
    for (const plot::Item &item : pic.items)
        if (const T *t = std::get_if<T>(&item))
            out.push_back(*t);
    return out;
}

} // namespace

TEST(PdfPage, SetUpOfAFilePageAndAClipboardPage)
{
    const PageSetup file = filePage(100);
    EXPECT_DOUBLE_EQ(file.scaleFactor, 6.8);
    EXPECT_EQ(file.baseLine, 715);
    EXPECT_EQ(file.drawingWidth, 540);
    EXPECT_FALSE(file.pageSize); // the writer's default page
    EXPECT_DOUBLE_EQ(file.baseLine - file.total * file.scaleFactor, 35);

    const auto clip = clipboardPage(150, 2, 600);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->scaleFactor, 2);
    EXPECT_EQ(clip->baseLine, 335);
    EXPECT_EQ(clip->drawingWidth, 600);
    ASSERT_TRUE(clip->pageSize);
    EXPECT_EQ(*clip->pageSize, QSizeF(600, 340));

    // A plot scale or canvas that gives no page.
    struct Case { double scale; int width; };
    for (const Case c : {Case{0, 600}, Case{-2, 600}, Case{kNaN, 600}, Case{1e308, 600}, Case{2, 0}})
        EXPECT_FALSE(clipboardPage(150, c.scale, c.width)) << c.scale << " " << c.width;

    for (const double bad : {0.0, -4.0, kNaN, kInf, -kInf})
        EXPECT_FALSE(plot::drawableTotal(bad)) << bad;
    EXPECT_TRUE(plot::drawableTotal(1e-9));
}

TEST(PdfPage, TotalIsTheHeightTheColumnDraws)
{
    model::Section s = section(3, 2.5);
    s.intervals.change(1, [&](auto &e) { e.thickness = kNaN; }); // drawn as no height
    EXPECT_EQ(columnTotal(s), 5);
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.intervals.changeEach([](auto &iv) { return iv.thickMS = 40, true; });
    EXPECT_EQ(columnTotal(s), 120);
    EXPECT_EQ(columnTotal(model::Section()), 0);
}

// A long section on a file page: every box is its own figure even where many
// share one point of height, the whole legend is listed below the page's
// height, and the selected interval is not marked.
TEST(PdfPage, PageFormDrawsEveryBoxAndLegendEntryAndNoBackground)
{
    model::Section s = section(1000, 0.01);
    for (int k = 0; k < 30; ++k)
        s.lithType.push_back(lith("Extra", 0x00FF00));
    const PageSetup page = filePage(columnTotal(s));
    const plot::ColumnPicture pic = pagePicture(s, page, 0, zeroRandom());

    ASSERT_TRUE(pic.drawn);
    EXPECT_TRUE(itemsOf<plot::FillRectItem>(pic).empty());
    const auto figures = itemsOf<plot::FigureItem>(pic);
    ASSERT_EQ(figures.size(), 1000u);
    EXPECT_NEAR(figures.front().y, 715 - 0.68 + 1, 1e-9);
    EXPECT_NEAR(figures.back().y, 35 + 1, 1e-9);
    for (const auto &f : figures)
        EXPECT_EQ(f.style.borderWidth, 0.5); // no highlight outline among them
    EXPECT_EQ(itemsOf<plot::RectShapeItem>(pic).size(), s.lithType.size());
    EXPECT_EQ(itemsOf<plot::RectShapeItem>(pic).back().cy, 40 + 40 * 32 + 12.5);
}

TEST(PdfPage, SamplesAreAllDrawnAndOnlyTheSelectedOneIsMarked)
{
    model::Section s = section(4, 10);
    for (int k = 0; k < 3; ++k) {
        model::Sample smp;
        smp.Interval_num = 2;
        smp.DistAboveBase = 15; // all three at one height in one colour
        smp.distWithinInverval = 5;
        s.samples.push_back(smp);
    }
    model::Sample outside;
    outside.Interval_num = 9; // no such interval: no marker
    s.samples.push_back(outside);

    const plot::ColumnPicture pic = pagePicture(s, filePage(40), 2, zeroRandom());
    std::vector<plot::FigureItem> diamonds;
    for (const auto &f : itemsOf<plot::FigureItem>(pic))
        if (f.figure.segments.size() == 4 && f.figure.segments[0].x1 == 30 - 6.25)
            diamonds.push_back(f);
    ASSERT_EQ(diamonds.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(diamonds[k].figure.segments[0].y1, float(715 - 15 * 17)) << k;
        EXPECT_EQ(diamonds[k].style.border, k == 1 ? plot::kSampleHighlight : plot::kBlack) << k;
        EXPECT_EQ(diamonds[k].style.borderWidth, k == 1 ? 4 : 1) << k;
    }
}

// In two-way time the ticks count down from the column top at 35 on both
// kinds of page, and a sample stands at its time within its interval.
TEST(PdfPage, TwoWayTimeTicksRunDownFromTheColumnTop)
{
    model::Section s = section(2, 10);
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.intervals.change(0, [&](auto &e) { e.thickMS = 20; });
    s.intervals.change(1, [&](auto &e) { e.thickMS = 60; });
    model::Sample smp;
    smp.Interval_num = 2;
    smp.DistAboveBase = 15;
    smp.distWithinInverval = 5;
    s.samples.push_back(smp);

    const double total = columnTotal(s);
    ASSERT_EQ(total, 80);
    for (const PageSetup &page : {filePage(total), *clipboardPage(total, 3, 500)}) {
        const plot::ColumnPicture pic = pagePicture(s, page, 0, zeroRandom());
        std::vector<plot::TextItem> texts = itemsOf<plot::TextItem>(pic);
        auto unit = std::find_if(texts.begin(), texts.end(), [](const auto &t) { return t.bold; });
        ASSERT_NE(unit, texts.end());
        EXPECT_EQ(unit->text, QStringLiteral("t(ms)"));
        EXPECT_DOUBLE_EQ(unit->y, 37);
        EXPECT_DOUBLE_EQ(pic.columnTopY, 35);
        // 20 ms to the base of interval 2, then half of its 60 ms.
        bool found = false;
        for (const auto &f : itemsOf<plot::FigureItem>(pic))
            if (f.figure.segments.size() == 4 && f.figure.segments[0].x1 == 30 - 6.25) {
                EXPECT_NEAR(f.figure.segments[0].y1, page.baseLine - 50 * page.scaleFactor, 1e-3);
                found = true;
            }
        EXPECT_TRUE(found);
    }
}
