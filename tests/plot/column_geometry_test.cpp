#include "plot/column_geometry.h"
#include "plot/column_picture.h"

#include "model/computations.h"
#include "model/vocabularies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace plot;

namespace {

// Random integers from a script; counts the draws and fails when it runs dry.
struct ScriptedRandom {
    std::deque<qint64> values;
    int draws = 0;
    RandomInt fn()
    {
        return [this](qint64 lo, qint64 hi) {
            EXPECT_EQ(lo, -100);
            EXPECT_EQ(hi, 100);
            ++draws;
            if (values.empty()) {
                ADD_FAILURE() << "random script ran dry";
                return qint64(100);
            }
            const qint64 v = values.front();
            values.pop_front();
            return v;
        };
    }
};

model::Lithology lith(const char *name, double width, model::Color colour, const char *cls = "")
{
    model::Lithology t;
    t.name = QString::fromLatin1(name);
    t.width = width;
    t.kolor = colour;
    t.type = QString::fromLatin1(cls);
    return t;
}

model::interval iv(double thickness, qint64 type = 0, const char *name = "")
{
    model::interval i;
    i.thickness = thickness;
    i.type = type;
    i.name = QString::fromLatin1(name);
    return i;
}

// Three intervals 20 + 30 + 8 = 58 high: fitted into 620 rows the scale is 10.
model::Section smallSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    s.lithType = {lith("Sandstone", 100, 0xFFFF00, "siliciclastic"), lith("Shale", 50, 0x808080)};
    s.intervals = {iv(20, 0, "Lower"), iv(30, 1, "Middle"), iv(8, 0, "")};
    s.raggedEdge = false;
    return s;
}

struct Point {
    double x, y;
};
void expectSegment(const Segment &s, bool cubic, Point a, Point b)
{
    EXPECT_EQ(s.cubic, cubic);
    EXPECT_FLOAT_EQ(s.x1, float(a.x));
    EXPECT_FLOAT_EQ(s.y1, float(a.y));
    EXPECT_FLOAT_EQ(s.x2, float(b.x));
    EXPECT_FLOAT_EQ(s.y2, float(b.y));
}

template <typename T>
std::vector<T> itemsOf(const ColumnPicture &pic)
{
    std::vector<T> out;
    for (const Item &it : pic.items)
        if (const T *p = std::get_if<T>(&it))
            out.push_back(*p);
    return out;
}

RandomInt zeroRandom()
{
    return [](qint64, qint64) { return qint64(0); };
}

} // namespace

TEST(BoxWidths, GrainSizeSlopeForClasticAndCarbonate)
{
    struct Case {
        bool carbonate;
        qint64 top, base;
        double w, T, B;
    } cases[] = {
        {false, 5, 2, 100, 107.5, 92.5},
        {true, 1, 3, 60, 50, 70},
        {false, -1, 3, 100, 90, 110},
        {true, 4, 4, 0.4, 1, 1},
        {false, 0, 10, -20, -24, 26}, // narrow box: nothing clamped after the minimum width
    };
    for (const Case &c : cases) {
        const BoxWidths w = boxWidths(c.w, c.top, c.base, c.carbonate);
        EXPECT_DOUBLE_EQ(w.top, c.T) << c.top << " " << c.base;
        EXPECT_DOUBLE_EQ(w.base, c.B) << c.top << " " << c.base;
    }
}

TEST(BoxOutline, StraightEdgeIsATrapezoidAndIgnoresSchematicBeds)
{
    BoxParams p;
    p.width = 100;
    p.height = 40;
    p.gsTop = 5;
    p.gsBase = 2;
    p.raggedEdge = false;
    p.plotSchematic = true;
    ScriptedRandom rnd;
    const Figure f = boxOutline(p, rnd.fn());
    ASSERT_EQ(f.segments.size(), 4u);
    expectSegment(f.segments[0], false, {0, 40}, {0, 0});
    expectSegment(f.segments[1], false, {0, 0}, {107.5, 0});
    expectSegment(f.segments[2], false, {107.5, 0}, {92.5, 40});
    expectSegment(f.segments[3], false, {92.5, 40}, {0, 40});
    EXPECT_EQ(rnd.draws, 0);
}

TEST(BoxOutline, RaggedEdgeFollowsTheScriptedSteps)
{
    // Step length S = 50 % x 24 / 100 = 12, roughness 5, straight edge at x 100.
    BoxParams p;
    p.width = 100;
    p.height = 30;
    p.gsTop = p.gsBase = 3;
    p.typeWidth = 50;
    p.roughness = 5;
    p.thVar = 24;
    for (bool schematic : {false, true}) {
        p.plotSchematic = schematic;
        ScriptedRandom rnd{{50, -100, 100}};
        const Figure f = boxOutline(p, rnd.fn());
        EXPECT_EQ(rnd.draws, 3);
        std::vector<Segment> edge(f.segments.begin() + 2, f.segments.end() - 1);
        if (schematic) {
            // Bedding strokes out to the left edge and back after each step.
            ASSERT_EQ(edge.size(), 9u);
            expectSegment(edge[1], false, {102.5, 6}, {0, 6});
            expectSegment(edge[2], false, {0, 6}, {102.5, 6});
            expectSegment(edge[5], false, {95, 19}, {0, 19});
            edge.erase(edge.begin() + 5, edge.begin() + 7);
            edge.erase(edge.begin() + 1, edge.begin() + 3);
        }
        ASSERT_EQ(edge.size(), 5u);
        // r = 0.5: down 6, 2.5 right of the edge, bulging 2.5 further right.
        expectSegment(edge[0], true, {100, 0}, {102.5, 6});
        EXPECT_FLOAT_EQ(edge[0].c1x, 102.5f);
        EXPECT_FLOAT_EQ(edge[0].c1y, 0.f);
        EXPECT_FLOAT_EQ(edge[0].c2x, 105.f);
        EXPECT_FLOAT_EQ(edge[0].c2y, 6.f);
        expectSegment(edge[1], false, {102.5, 6}, {103.5, 7});
        // r = -1: down 12, 5 left of the edge.
        expectSegment(edge[2], true, {103.5, 7}, {95, 19});
        EXPECT_FLOAT_EQ(edge[2].c1x, 108.5f);
        EXPECT_FLOAT_EQ(edge[2].c2x, 100.f);
        expectSegment(edge[3], false, {95, 19}, {96, 20});
        // r = 1 would pass the base: the closing curve uses it.
        expectSegment(edge[4], true, {96, 20}, {100, 30});
        EXPECT_FLOAT_EQ(edge[4].c1x, 101.f);
        EXPECT_FLOAT_EQ(edge[4].c1y, 20.f);
        EXPECT_FLOAT_EQ(edge[4].c2x, 105.f);
        EXPECT_FLOAT_EQ(edge[4].c2y, 30.f);
        expectSegment(f.segments.back(), false, {100, 30}, {0, 30});
    }
}

TEST(BoxOutline, DegenerateHeightsDrawNoRandomNumber)
{
    BoxParams p;
    p.width = 50;
    p.raggedEdge = true;
    for (double h : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        p.height = h;
        ScriptedRandom rnd;
        const Figure f = boxOutline(p, rnd.fn());
        EXPECT_EQ(rnd.draws, 0) << h;
        ASSERT_EQ(f.segments.size(), 4u);
        const Segment &edge = f.segments[2];
        EXPECT_TRUE(edge.cubic);
        EXPECT_EQ(edge.c1x, edge.x1);
        EXPECT_EQ(edge.c2x, edge.x2);
    }
}

TEST(BoxOutline, RaggedStepsAreBoundedAndOnlyBuiltNearTheVisibleBand)
{
    BoxParams p;
    p.width = 100;
    p.typeWidth = 1; // the shortest steps: S = 1
    p.thVar = 10;
    p.height = 1e12;
    int draws = 0;
    RandomInt rnd = [&](qint64, qint64) { ++draws; return qint64(1); };
    const Figure whole = boxOutline(p, rnd);
    EXPECT_LE(draws, kMaxRaggedSteps + 1);
    EXPECT_LE(whole.segments.size(), size_t(2 * kMaxRaggedSteps + 6));

    // A 1e12-unit box of which rows 5000..5600 are seen: steps only around them.
    draws = 0;
    p.visibleTop = 5000;
    p.visibleBottom = 5600;
    const Figure band = boxOutline(p, rnd);
    EXPECT_GT(draws, 100);
    EXPECT_LT(draws, 700);
    // Still one closed outline from the base corner round to it.
    expectSegment(band.segments.front(), false, {0, 1e12}, {0, 0});
    expectSegment(band.segments.back(), false, {100, 1e12}, {0, 1e12});
    for (size_t k = 1; k < band.segments.size(); ++k) {
        EXPECT_EQ(band.segments[k].x1, band.segments[k - 1].x2);
        EXPECT_EQ(band.segments[k].y1, band.segments[k - 1].y2);
    }
}

TEST(TickStep, TableAtItsBoundaries)
{
    struct Case {
        double scale, step;
    } cases[] = {
        {20.0001, 1}, {20, 5}, {10.5, 5}, {10, 10}, {3, 50}, {1.4, 100},
        {0.3, 500}, {0.14, 1000}, {0.03, 2000}, {0.015, 5000}, {0.001, 5000},
        {std::numeric_limits<double>::quiet_NaN(), 5000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tickStep(c.scale), c.step) << c.scale;
}

TEST(TypeLookup, IndexesThatNameNoEntryGetTheFallback)
{
    const std::vector<model::Lithology> table = {lith("Sand", 80, 0x123456, "carbonate")};
    EXPECT_EQ(typeOrFallback(table, 0).name, QStringLiteral("Sand"));
    for (qint64 bad : {qint64(-1), qint64(1), std::numeric_limits<qint64>::max()}) {
        const model::Lithology &t = typeOrFallback(table, bad);
        EXPECT_EQ(t.width, 50);
        EXPECT_EQ(model::colorTransparency(t.kolor), 255);
        EXPECT_TRUE(t.name.isEmpty());
        EXPECT_FALSE(isCarbonate(t));
    }
}

TEST(ColumnTops, SameNumbersAsTheModelAndNonFiniteCountsAsZero)
{
    model::Section s = smallSection();
    for (int i = 0; i < 50; ++i)
        s.intervals.push_back(iv(0.1 * (i % 7) + 0.037));
    s.intervals.change(4, [&](auto &e) { e.thickMS = 12.5; });
    for (bool twt : {false, true}) {
        s.hasVelocity = twt;
        s.myPlot.twoWayTime = twt;
        const model::Tops tops = columnTops(s);
        ASSERT_EQ(tops.size(), s.intervals.size() + 1);
        for (qint64 n = 0; n <= s.nIntervals(); ++n)
            EXPECT_EQ(tops[size_t(n)], model::CummThicknessToInt(s, n)) << n;
    }
    s.hasVelocity = false;
    s.intervals.change(1, [&](auto &e) { e.thickness = std::numeric_limits<double>::quiet_NaN(); });
    s.intervals.change(2, [&](auto &e) { e.thickness = std::numeric_limits<double>::infinity(); });
    const model::Tops tops = columnTops(s);
    EXPECT_EQ(tops[3], 20);
    EXPECT_TRUE(std::isfinite(tops.back()));
}

// FMType 0 is where an interval without a formation keeps its index: with no
// formation name it is no formation's, neither in colour nor in width.
TEST(ColumnPicture, AnIntervalWithoutAFormationNameHasNoFormation)
{
    model::Section s = smallSection(); // every FMType 0; the top interval has no name
    s.colorByLithology = false;
    s.FmType = {lith("Alder Fm", 100, 0x00FF00)};
    const ColumnPicture pic = buildColumn(s, ColumnView{}, zeroRandom());
    const auto boxes = itemsOf<FigureItem>(pic);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].style.fill, 0x00FF00u);
    EXPECT_GT(boxes[0].figure.segments[1].x2, 71.f);
    EXPECT_EQ(boxes[2].style.fill, fallbackType().kolor);
    EXPECT_FLOAT_EQ(boxes[2].figure.segments[1].x2, 71.f);
    EXPECT_EQ(itemsOf<RectShapeItem>(pic).size(), 1u); // the legend lists the types
}

TEST(ColumnPicture, FittedSmallSectionBoxesAndLabels)
{
    model::Section s = smallSection();
    s.intervals.push_back(iv(0, 7, "Ghost")); // its type names no entry
    ColumnView view; // 444 x 620, fitted
    const ColumnPicture pic = buildColumn(s, view, zeroRandom());
    ASSERT_TRUE(pic.drawn);
    EXPECT_DOUBLE_EQ(pic.scaleFactor, 10);
    EXPECT_DOUBLE_EQ(pic.scrollY, 0);
    EXPECT_DOUBLE_EQ(pic.columnTopY, 35);

    const auto boxes = itemsOf<FigureItem>(pic);
    ASSERT_EQ(boxes.size(), 4u);
    struct Expect {
        double y, height, width;
        model::Color fill;
    } expect[] = {
        {416, 200, 142, 0xFFFF00}, // base at row 615 + 1
        {116, 300, 71, 0x808080},
        {36, 80, 142, 0xFFFF00},
        {36, 0, 71, model::makeColor(255, 255, 255, 255)}, // fallback type
    };
    for (size_t k = 0; k < boxes.size(); ++k) {
        EXPECT_DOUBLE_EQ(boxes[k].x, 81);
        EXPECT_DOUBLE_EQ(boxes[k].y, expect[k].y) << k;
        EXPECT_FLOAT_EQ(boxes[k].figure.segments[0].y1, float(expect[k].height)) << k;
        EXPECT_FLOAT_EQ(boxes[k].figure.segments[1].x2, float(expect[k].width)) << k;
        EXPECT_EQ(boxes[k].style.fill, expect[k].fill) << k;
        EXPECT_EQ(boxes[k].style.borderWidth, 0.5);
        EXPECT_EQ(boxes[k].style.fillPercent, 100);
        EXPECT_EQ(boxes[k].style.borderPercent, 100);
    }

    const auto texts = itemsOf<TextItem>(pic);
    // Labels beside the nominal width, half way down each box.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Lower"));
    EXPECT_DOUBLE_EQ(texts[0].x, 142 + 80 + 15);
    EXPECT_DOUBLE_EQ(texts[0].y, 100 + 415 + 6);
    EXPECT_EQ(texts[1].text, QStringLiteral("Middle"));
    EXPECT_DOUBLE_EQ(texts[1].x, 71 + 80 + 15);
    EXPECT_EQ(texts[2].text, QStringLiteral("Ghost")); // the unnamed interval has no label

    // Axis: step 10 at scale 10, ticks 0..50 upward from the base line.
    const auto lines = itemsOf<LineItem>(pic);
    ASSERT_EQ(lines.size(), 1u + 6u);
    EXPECT_DOUBLE_EQ(lines[0].y1, 615);
    EXPECT_DOUBLE_EQ(lines[0].y2, 35);
    EXPECT_DOUBLE_EQ(lines[1].y1, 615);
    EXPECT_DOUBLE_EQ(lines[6].y1, 115);
    EXPECT_DOUBLE_EQ(lines[6].x1, 75);
    bool unitLabel = false;
    for (const TextItem &t : texts)
        if (t.bold) {
            unitLabel = true;
            EXPECT_EQ(t.text, QStringLiteral("m"));
            EXPECT_DOUBLE_EQ(t.x, 25);
            EXPECT_DOUBLE_EQ(t.y, 617);
        }
    EXPECT_TRUE(unitLabel);

    // Legend: two swatches at W/2 + 60.
    const auto swatches = itemsOf<RectShapeItem>(pic);
    ASSERT_EQ(swatches.size(), 2u);
    EXPECT_DOUBLE_EQ(swatches[0].cx, 222 + 60 + 20);
    EXPECT_DOUBLE_EQ(swatches[1].cy, 80 + 12.5);
}

TEST(ColumnPicture, ColouringByFormationWithoutFormationTypes)
{
    model::Section s = smallSection();
    s.colorByLithology = false; // FmType is empty: every lookup falls back
    const ColumnPicture pic = buildColumn(s, ColumnView{}, zeroRandom());
    const auto boxes = itemsOf<FigureItem>(pic);
    ASSERT_EQ(boxes.size(), 3u);
    for (const FigureItem &b : boxes)
        EXPECT_FLOAT_EQ(b.figure.segments[1].x2, 71.f);
    EXPECT_TRUE(itemsOf<RectShapeItem>(pic).empty());
}

TEST(ColumnPicture, ScrollOffsetsAndHighlight)
{
    model::Section s = smallSection();
    s.intervals = {iv(40), iv(40), iv(20)}; // total 100
    ColumnView view;
    view.fitToScreen = false;
    view.scaleFactor = 10;
    for (auto [value, scrollY] : {std::pair{100, 0.0}, {50, 195.0}, {0, 390.0}}) {
        view.scrollValue = value;
        EXPECT_DOUBLE_EQ(buildColumn(s, view, zeroRandom()).scrollY, scrollY) << value;
    }
    view.scaleFactor = 1;
    view.scrollValue = 0;
    EXPECT_DOUBLE_EQ(buildColumn(s, view, zeroRandom()).scrollY, -510);

    // Highlight: the selected interval's outline again, last, unfilled, 5 wide.
    view.scaleFactor = 2;
    view.selectedInterval = 2;
    const ColumnPicture pic = buildColumn(s, view, zeroRandom());
    const auto boxes = itemsOf<FigureItem>(pic);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].style.borderWidth, 5);
    EXPECT_EQ(boxes[3].style.fillPercent, 0);
    EXPECT_EQ(boxes[3].style.border, kIntervalHighlight);
    EXPECT_DOUBLE_EQ(boxes[3].y, boxes[1].y);
}

TEST(ColumnPicture, EmptyOrZeroHeightSectionDrawsOnlyTheBackground)
{
    model::Section s = smallSection();
    s.intervals.changeEach([](auto &i) { return i.thickness = 0, true; });
    const ColumnPicture pic = buildColumn(s, ColumnView{}, zeroRandom());
    EXPECT_FALSE(pic.drawn);
    ASSERT_EQ(pic.items.size(), 1u);
    EXPECT_EQ(std::get<FillRectItem>(pic.items[0]).colour, kBackground);
}

TEST(ColumnPicture, SamplesInTwoWayTimeArePlacedThroughTheirInterval)
{
    model::Section s = smallSection();
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.intervals = {iv(10), iv(10), iv(0)};
    s.intervals.change(0, [&](auto &e) { e.thickMS = 20; });
    s.intervals.change(1, [&](auto &e) { e.thickMS = 5; });
    s.intervals.change(2, [&](auto &e) { e.thickMS = 3; });
    auto sample = [](qint64 n, double within, double above) {
        model::Sample smp;
        smp.Interval_num = n;
        smp.distWithinInverval = within;
        smp.DistAboveBase = above;
        return smp;
    };
    s.samples = {sample(2, 4, 14), sample(3, 1, 20), sample(0, 1, 1), sample(1, 5, 5)};
    const model::Tops tops = columnTops(s);
    EXPECT_DOUBLE_EQ(*sampleHeightInUse(s, tops, 1), 22); // 20 + 4 x 5 / 10
    EXPECT_DOUBLE_EQ(*sampleHeightInUse(s, tops, 2), 25); // zero thickness: its base
    EXPECT_FALSE(sampleHeightInUse(s, tops, 3));
    EXPECT_DOUBLE_EQ(*sampleHeightInUse(s, tops, 4), 10);

    ColumnView view;
    view.selectedSample = 4;
    const ColumnPicture pic = buildColumn(s, view, zeroRandom());
    const auto figs = itemsOf<FigureItem>(pic);
    ASSERT_EQ(figs.size(), 3u + 3u); // three boxes, three diamonds
    // Diamond of sample 1: left vertex at (30, heightToY(22)).
    EXPECT_FLOAT_EQ(figs[3].figure.segments[0].x1, 80 - 50 - 6.25f);
    EXPECT_FLOAT_EQ(figs[3].figure.segments[0].y1,
                    float(heightToY(22, 620, pic.scaleFactor, 0)));
    EXPECT_EQ(figs[5].style.borderWidth, 4);
    EXPECT_EQ(figs[5].style.border, kSampleHighlight);

    // The time axis runs downward from the top of the column, labelled t(ms).
    bool unit = false;
    for (const TextItem &t : itemsOf<TextItem>(pic))
        if (t.bold) {
            unit = true;
            EXPECT_EQ(t.text, QStringLiteral("t(ms)"));
            EXPECT_DOUBLE_EQ(t.y, 37);
        }
    EXPECT_TRUE(unit);

    // In height mode the same samples stand at their height above base.
    s.myPlot.twoWayTime = false;
    EXPECT_DOUBLE_EQ(*sampleHeightInUse(s, columnTops(s), 1), 14);
}

TEST(ColumnPicture, HugeColumnsBuildOnlyWhatFallsOnTheCanvas)
{
    model::Section s = smallSection();
    s.raggedEdge = true;
    s.plotSchematic = true;
    s.intervals = {iv(1e12), iv(5), iv(std::numeric_limits<double>::infinity())};
    ColumnView view;
    view.fitToScreen = false;
    view.scaleFactor = 10;
    view.scrollValue = 50; // the middle of a 1e13-pixel column
    int draws = 0;
    RandomInt rnd = [&](qint64, qint64) { ++draws; return qint64(50); };
    const ColumnPicture pic = buildColumn(s, view, rnd);
    ASSERT_TRUE(pic.drawn);
    EXPECT_LT(draws, 200);
    EXPECT_LT(pic.items.size(), 1000u);
    EXPECT_GE(itemsOf<LineItem>(pic).size(), 5u); // ticks near the middle

    // 100,000 thin intervals fitted: sub-pixel boxes share their pixel rows.
    model::Section many = smallSection();
    many.intervals.assign(100000, iv(1.0));
    const ColumnPicture fitted = buildColumn(many, ColumnView{}, zeroRandom());
    const auto boxes = itemsOf<FigureItem>(fitted);
    EXPECT_GT(boxes.size(), 500u);
    EXPECT_LT(boxes.size(), 700u);
    EXPECT_DOUBLE_EQ(boxes.back().y - 1, 35); // the top still at row 35
}

TEST(ColumnPicture, TickLabelsThatWouldOverlapAreLeftOut)
{
    auto labelRows = [](const ColumnPicture &pic) {
        std::vector<double> rows;
        for (const TextItem &t : itemsOf<TextItem>(pic))
            if (t.anchor == TextAnchor::RightOfGap)
                rows.push_back(t.y);
        return rows;
    };
    ColumnView view; // 444 x 620, fitted
    struct Case {
        double thickness;
        size_t ticks, labels; // ticks drawn, labels kept
    } cases[] = {
        {58, 6, 6},          // scale 10, step 10: a tick every 100 rows, each labelled
        {580000, 117, 39},   // step 5000 every 5 rows: every third tick labelled
        {1e12, kMaxTicks, 1}, // all on the base line: only "0"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.thickness);
        model::Section s = smallSection();
        s.intervals = {iv(c.thickness, 0, "")};
        const ColumnPicture pic = buildColumn(s, view, zeroRandom());
        const std::vector<double> rows = labelRows(pic);
        EXPECT_EQ(itemsOf<LineItem>(pic).size() - 1, c.ticks); // less the axis line
        EXPECT_EQ(rows.size(), c.labels);
        for (size_t k = 1; k < rows.size(); ++k)
            EXPECT_GE(std::abs(rows[k] - rows[k - 1]), kTickLabelHeight) << k;
        // The base's label and the unit label always stand.
        ASSERT_FALSE(rows.empty());
        EXPECT_DOUBLE_EQ(rows.front(), 617);
        EXPECT_EQ(std::count_if(pic.items.begin(), pic.items.end(), [](const Item &it) {
                      const auto *t = std::get_if<TextItem>(&it);
                      return t && t->bold;
                  }),
                  1);
    }
}

TEST(ColumnPicture, ReadoutStripTouchesOnlyNearbyItems)
{
    model::Section s = smallSection(); // boxes from row 36 down to the base line at 615
    const ColumnPicture pic = buildColumn(s, ColumnView{}, zeroRandom());
    const PixelRect strip = readoutRect(444, 620);
    EXPECT_EQ(strip.x, 202);
    EXPECT_EQ(strip.w, 222);
    std::vector<Item> touched;
    for (const Item &it : pic.items)
        if (mayTouch(it, strip))
            touched.push_back(it);
    ASSERT_FALSE(touched.empty());
    EXPECT_TRUE(std::holds_alternative<FillRectItem>(touched.front())); // the background
    ColumnPicture stripItems;
    stripItems.items = touched;
    const auto boxes = itemsOf<FigureItem>(stripItems);
    ASSERT_EQ(boxes.size(), 1u); // only the base box reaches the strip
    EXPECT_DOUBLE_EQ(boxes[0].y, 416);
}

namespace {

// Every item of a picture in one text, numbers to the last bit.
std::string dump(const ColumnPicture &pic)
{
    std::string out;
    char buf[160];
    const auto num = [&](double v) {
        std::snprintf(buf, sizeof buf, "%a ", v);
        out += buf;
    };
    for (const Item &item : pic.items) {
        out += std::to_string(item.index()) + ": ";
        if (const auto *f = std::get_if<FillRectItem>(&item)) {
            for (double v : {f->x, f->y, f->w, f->h, double(f->colour)})
                num(v);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            for (double v : {l->x1, l->y1, l->x2, l->y2, double(l->colour)})
                num(v);
        } else if (const auto *t = std::get_if<TextItem>(&item)) {
            num(t->x), num(t->y);
            out += t->text.toStdString();
        } else if (const auto *r = std::get_if<RectShapeItem>(&item)) {
            for (double v : {r->cx, r->cy, r->w, r->h, double(r->style.fill), r->style.borderWidth})
                num(v);
        } else {
            const auto &g = std::get<FigureItem>(item);
            for (double v : {g.x, g.y, double(g.style.fill), double(g.style.border), g.style.borderWidth,
                             g.style.fillPercent, g.style.borderPercent})
                num(v);
            for (const Segment &sg : g.figure.segments)
                for (float v : {sg.x1, sg.y1, sg.x2, sg.y2, sg.c1x, sg.c1y, sg.c2x, sg.c2y})
                    num(v);
        }
        out += '\n';
    }
    return out;
}

} // namespace

// Thin intervals that share a pixel row are found by a binary search over the
// tops; the picture is the one that walking them one by one gives, box for
// box, ragged step for ragged step, highlight included.
TEST(ColumnPicture, SearchingThinRunsDrawsWhatWalkingThemDraws)
{
    std::mt19937 gen(7);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    for (int round = 0; round < 60; ++round) {
        model::Section s = smallSection();
        s.raggedEdge = pick(2) == 0;
        s.plotSchematic = pick(2) == 0;
        s.intervals.clear();
        const int n = 1 + pick(round < 30 ? 3000 : 30000);
        for (int i = 0; i < n; ++i) {
            // Mostly thinner than a pixel, some thick, some of no height.
            const int kind = pick(20);
            const double h = kind == 0 ? 0.0 : kind == 1 ? 40.0 + pick(400) : 0.01 * (1 + pick(100));
            s.intervals.push_back(iv(h, pick(2), pick(50) == 0 ? "Named" : ""));
        }
        ColumnView view;
        view.fitToScreen = pick(3) != 0;
        view.scaleFactor = 0.05 + 0.05 * pick(60);
        view.scrollValue = pick(101);
        view.selectedInterval = pick(4) ? 1 + pick(n) : 0;
        std::string pictures[2];
        for (bool search : {true, false}) {
            searchThinRuns = search;
            std::mt19937 steps(round); // the same ragged steps for both
            const RandomInt random = [&](qint64 lo, qint64 hi) {
                return std::uniform_int_distribution<qint64>(lo, hi)(steps);
            };
            pictures[search] = dump(buildColumn(s, view, random));
        }
        searchThinRuns = true;
        ASSERT_EQ(pictures[1], pictures[0]) << "round " << round << ", " << n << " intervals";
    }
}

// A change of selection alone rebuilds the highlight and the diamonds of the
// picture already drawn: the result is the picture a whole build gives for
// the new selection, thin intervals sharing a pixel row, thick boxes,
// selections off the canvas and none at all alike. Another view or an edit
// of the lists leaves it to a whole build.
TEST(ColumnPicture, ReselectingGivesThePictureOfTheNewSelection)
{
    std::mt19937 gen(5);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    for (int round = 0; round < 40; ++round) {
        model::Section s = smallSection();
        s.raggedEdge = pick(2) == 0;
        s.plotSchematic = pick(2) == 0;
        s.intervals.clear();
        const int n = 1 + pick(round < 20 ? 200 : 20000);
        for (int i = 0; i < n; ++i)
            s.intervals.push_back(iv(pick(10) == 0 ? 30.0 : 0.01 * (1 + pick(300)), pick(2)));
        for (int j = 0, m = pick(300); j < m; ++j) {
            model::Sample smp;
            smp.Interval_num = 1 + pick(n);
            smp.DistAboveBase = model::thicknessToTop(s, smp.Interval_num) - 0.005;
            s.samples.push_back(smp);
        }
        ColumnView view;
        view.fitToScreen = pick(2) == 0;
        view.scaleFactor = 0.5 + pick(100);
        view.scrollValue = pick(101);
        const auto anySelection = [&](ColumnView &v) {
            v.selectedInterval = pick(4) ? 1 + pick(n) : 0;
            v.selectedSample = pick(4) ? 1 + pick(int(s.nSamples()) + 1) : 0;
        };
        anySelection(view);
        ColumnPicture pic = buildColumn(s, view, zeroRandom());
        ASSERT_TRUE(canReselect(pic, s, view));
        for (int move = 0; move < 3; ++move) {
            anySelection(view);
            reselect(pic, s, view, zeroRandom());
            ASSERT_EQ(dump(pic), dump(buildColumn(s, view, zeroRandom())))
                << "round " << round << ", move " << move << ", " << n << " intervals";
        }
    }

    model::Section s = smallSection();
    ColumnView view;
    const ColumnPicture pic = buildColumn(s, view, zeroRandom());
    EXPECT_TRUE(canReselect(pic, s, view));
    ColumnView taller = view;
    taller.H += 1;
    ColumnView scrolled = view;
    scrolled.fitToScreen = false;
    ColumnView page = view;
    page.pageHeight = 700;
    for (const ColumnView &other : {taller, scrolled, page})
        EXPECT_FALSE(canReselect(pic, s, other));
    model::Section edited = s;
    edited.changeInterval(1, [&](auto &e) { e.thickness = 3; });
    EXPECT_FALSE(canReselect(pic, edited, view));
    edited = s;
    edited.samples.push_back(model::Sample{});
    EXPECT_FALSE(canReselect(pic, edited, view));
}

// Of the samples on one pixel row only the highest numbered is drawn, which
// covers the others, and the selected one; every pixel row with a sample
// draws, however close to the next, and samples off the canvas draw
// nothing. The picture follows every change of the samples and, in two-way
// time, of the intervals, however the paints before it found their samples.
TEST(ColumnPicture, EachPixelRowDrawsTheDiamondOnTopAndTheSelectedOne)
{
    std::mt19937 gen(11);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    model::Section s = smallSection();
    s.lithType.push_back(lith("Tuff", 60, 0x00FF00));
    s.hasVelocity = true;
    for (int round = 0; round < 80; ++round) {
        // Change the section in place, as the commands do between paints.
        if (round % 20 == 0) {
            s.intervals.clear();
            const int n = 1 + pick(round < 40 ? 50 : 3000);
            for (int i = 0; i < n; ++i) {
                s.intervals.push_back(iv(pick(10) == 0 ? 0.0 : 0.05 * (1 + pick(200)), pick(3)));
                s.intervals.change(s.intervals.size() - 1, [&](auto &e) { e.thickMS = 0.1 * pick(300); });
            }
            s.samples.clear();
        }
        const int edits = 1 + pick(200);
        for (int e = 0; e < edits; ++e) {
            const int what = pick(6);
            if (what <= 2 || s.samples.empty()) {
                model::Sample smp;
                smp.Interval_num = pick(20) == 0 ? 0 : 1 + pick(int(s.nIntervals()) + 1);
                smp.DistAboveBase = 0.01 * pick(100 * int(model::thicknessToTop(s, s.nIntervals()) + 1));
                smp.distWithinInverval = 0.1 * pick(20);
                s.samples.push_back(smp);
            } else if (what == 3) {
                s.samples.change(size_t(pick(int(s.samples.size()))),
                                 [&](auto &e) { e.DistAboveBase = 0.5 * pick(100); });
            } else if (what == 4) {
                s.samples.erase(s.samples.begin() + pick(int(s.samples.size())));
            } else {
                s.intervals.change(size_t(pick(int(s.intervals.size()))),
                                   [&](auto &e) { e.thickMS = 0.1 * pick(300); });
            }
        }
        s.myPlot.twoWayTime = pick(2) == 0;
        ColumnView view;
        view.fitToScreen = pick(2) == 0;
        view.scaleFactor = 0.5 + pick(400);
        view.scrollValue = pick(101);
        view.selectedSample = pick(3) ? 1 + pick(int(s.nSamples()) + 1) : 0;
        const ColumnPicture pic = buildColumn(s, view, zeroRandom());
        if (!pic.drawn)
            continue;

        // Every sample walked, as the rule says.
        const model::Tops tops = columnTops(s);
        const double H = view.H;
        std::map<double, qint64> onTop; // pixel row -> highest sample there
        std::set<qint64> expected;
        for (qint64 j = 1; j <= s.nSamples(); ++j) {
            const std::optional<double> v = s.hasInterval(s.sampleAt(j).Interval_num)
                ? sampleHeightInUse(s, tops, j)
                : std::nullopt;
            if (!v)
                continue;
            const double y = heightToY(*v, H, pic.scaleFactor, pic.scrollY);
            if (y + kDiamondHalf < -20 || y - kDiamondHalf > H + 20)
                continue;
            onTop[std::floor(y)] = j;
            if (j == view.selectedSample)
                expected.insert(j);
        }
        for (const auto &row : onTop)
            expected.insert(row.second);

        std::vector<std::pair<float, model::Color>> want, got; // figures hold floats
        for (qint64 j : expected) {
            const double y = heightToY(*sampleHeightInUse(s, tops, j), H, pic.scaleFactor, pic.scrollY);
            want.emplace_back(
                float(y), typeOrFallback(s.lithType, s.intervalAt(s.sampleAt(j).Interval_num).type).kolor);
        }
        for (const FigureItem &f : itemsOf<FigureItem>(pic))
            if (f.figure.segments.size() == 4 && f.figure.segments[0].x1 == s.leftSide - 50 - kDiamondHalf) {
                got.emplace_back(f.figure.segments[0].y1, f.style.fill);
                EXPECT_EQ(f.style.borderWidth == 4, f.style.border == kSampleHighlight);
            }
        ASSERT_EQ(got, want) << "round " << round << ", " << s.nSamples() << " samples";
    }
}

// Formation labels nearer than a line of text to the one drawn before them
// are left out on the canvas, as tick labels are; a page keeps them all.
TEST(ColumnPicture, FormationLabelsThatWouldOverlapAreLeftOut)
{
    model::Section s = smallSection();
    s.intervals.clear();
    for (int i = 0; i < 1000; ++i)
        s.intervals.push_back(iv(1 + i % 3, 0, "Named"));
    const auto labels = [](const ColumnPicture &pic) {
        std::vector<double> ys;
        for (const TextItem &t : itemsOf<TextItem>(pic))
            if (t.text == QStringLiteral("Named"))
                ys.push_back(t.y);
        return ys;
    };
    const std::vector<double> canvas = labels(buildColumn(s, ColumnView{}, zeroRandom()));
    ASSERT_GT(canvas.size(), 30u);
    EXPECT_LT(canvas.size(), 60u);
    for (size_t k = 1; k < canvas.size(); ++k)
        EXPECT_GE(canvas[k - 1] - canvas[k], kTickLabelHeight);
    ColumnView page;
    page.pageHeight = 620;
    page.scaleFactor = 0.2;
    EXPECT_EQ(labels(buildColumn(s, page, zeroRandom())).size(), 1000u);

    // Intervals a label apart keep every label.
    s.intervals.resize(20);
    s.intervals.changeEach([](model::interval &i) { return i.thickness = 3, true; });
    EXPECT_EQ(labels(buildColumn(s, ColumnView{}, zeroRandom())).size(), 20u);
}
