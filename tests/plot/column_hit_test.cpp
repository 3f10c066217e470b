#include "plot/column_hit.h"

#include "model/computations.h"
#include "plot/column_geometry.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

using namespace plot;

namespace {

model::Section threeByTwo()
{
    model::Section s;
    for (int i = 0; i < 3; ++i) {
        model::interval iv;
        iv.thickness = 2;
        s.intervals.push_back(iv);
    }
    return s;
}

model::Sample sampleAt(qint64 n, double within, double above)
{
    model::Sample smp;
    smp.Interval_num = n;
    smp.distWithinInverval = within;
    smp.DistAboveBase = above;
    return smp;
}

} // namespace

TEST(ColumnHit, IntervalAtAClickedRow)
{
    model::Section s = threeByTwo();
    s.intervals.insert(s.intervals.begin() + 1, model::interval{}); // zero thickness, interval 2
    const auto kept = model::keptTops(s);
    struct Case {
        int y;
        qint64 hit;
    } cases[] = {{590, 3}, {595, 1}, {596, 1}, {615, 0}, {555, 4}, {554, 0}};
    for (const Case &c : cases) {
        const double v = yToHeight(c.y, 620, 10, 0);
        EXPECT_EQ(intervalAt(s, *kept, v), c.hit) << c.y;
    }
}

TEST(ColumnHit, SamplesWithinFivePixelsAndThroughTheirIntervalInTwoWayTime)
{
    model::Section s = threeByTwo();
    s.samples = {sampleAt(1, 1, 1.0), sampleAt(2, 0.5, 2.5), sampleAt(0, 0, 2.7)};
    auto tops = columnTops(s);
    // scale 10: 5 pixels are 0.5 units; v = 2.6 reaches samples 2 and 3, but
    // sample 3 lies in no interval and is drawn nowhere: it is never hit.
    EXPECT_EQ(plot::sampleAt(s, tops, 2.6, 10), 2);
    EXPECT_EQ(plot::sampleAt(s, tops, 3.1, 10), 0); // only sample 3 within reach
    s.samples.change(2, [&](auto &e) { e.Interval_num = 3; });
    EXPECT_EQ(plot::sampleAt(s, tops, 2.6, 10), 3); // the later of two wins
    s.samples.change(2, [&](auto &e) { e.Interval_num = 0; });
    EXPECT_EQ(plot::sampleAt(s, tops, 1.5, 10), 1); // upper edge included
    EXPECT_EQ(plot::sampleAt(s, tops, 0.5, 10), 0); // lower edge excluded

    // Two-way time: interval 2 spans 40..50 ms, so sample 2 sits at 42.5 ms.
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.intervals.change(0, [&](auto &e) { e.thickMS = 40; });
    s.intervals.change(1, [&](auto &e) { e.thickMS = 10; });
    s.intervals.change(2, [&](auto &e) { e.thickMS = 10; });
    tops = columnTops(s);
    EXPECT_EQ(plot::sampleAt(s, tops, 42.5, 10), 2);
    EXPECT_EQ(plot::sampleAt(s, tops, 2.5, 10), 0); // not at its height in section units
    EXPECT_EQ(plot::sampleAt(s, tops, 2.7, 10), 0); // no interval: nowhere on a time axis
    EXPECT_EQ(plot::sampleAt(s, tops, 20, 10), 1);
}

TEST(ColumnHit, BandsAndReadout)
{
    EXPECT_EQ(bandAt(79, 444, 80), Band::Samples);
    EXPECT_EQ(bandAt(80, 444, 80), Band::Intervals);
    EXPECT_EQ(bandAt(222, 444, 80), Band::Intervals);
    EXPECT_EQ(bandAt(223, 444, 80), Band::Right);

    model::Section s = threeByTwo();
    ReadoutView view{444, 620, false, 10, 0, 100};
    EXPECT_EQ(readoutText(s, view, 6, 100, 615), QStringLiteral("0.0 m"));
    EXPECT_EQ(readoutText(s, view, 6, 100, 590), QStringLiteral("2.5 m"));
    EXPECT_EQ(readoutText(s, view, 6, 100, 616), QString());
    EXPECT_EQ(readoutText(s, view, 6, 222, 600), QString());
    EXPECT_EQ(readoutText(s, view, 6, 10, -1), QString());

    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    view.fitToScreen = true;
    EXPECT_EQ(readoutText(s, view, 6, 100, 35), QStringLiteral("0.0 ms"));
    EXPECT_EQ(readoutText(s, view, 6, 100, 60), QStringLiteral("2.5 ms"));
}

// The hit is found by a binary search over the kept tops; it is the interval
// that the plain rule names, also where rounding lets a huge interval's span
// reach far below its neighbours' tops and where the tops do not ascend.
TEST(ColumnHit, SearchedHitIsTheOneTheRuleNames)
{
    std::mt19937 gen(11);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    for (int round = 0; round < 200; ++round) {
        model::Section s;
        const int n = 1 + pick(60);
        for (int i = 0; i < n; ++i) {
            model::interval iv;
            const int kind = pick(12);
            iv.thickness = kind == 0          ? 0.0
                : kind == 1                   ? 1e20
                : kind == 2                   ? std::numeric_limits<double>::infinity()
                : kind == 3 && round % 4 == 0 ? -2.0
                                              : 0.1 * (1 + pick(30));
            s.intervals.push_back(iv);
        }
        const auto kept = model::keptTops(s);
        std::vector<double> heights = kept->tops.toVector();
        for (double t : kept->tops)
            heights.insert(heights.end(), {std::nextafter(t, -1e300), std::nextafter(t, 1e300), t + 0.05});
        for (int k = 0; k < 20; ++k)
            heights.push_back(std::uniform_real_distribution<double>(-1, 100)(gen));
        for (double v : heights) {
            qint64 rule = 0; // the highest interval whose span (top - height, top] holds v
            for (qint64 i = 1; i <= s.nIntervals(); ++i) {
                const double top = kept->tops[size_t(i)];
                if (top - model::heightInUse(s, s.intervalAt(i)) < v && v <= top)
                    rule = i;
            }
            ASSERT_EQ(intervalAt(s, *kept, v), rule) << "round " << round << ", v " << v;
        }
    }
}

// Columns where the quick search could go wrong, each clicked at the top and
// the base of every interval, a hair either side of them, and beyond both
// ends: the hit is the one the plain rule names every time.
TEST(ColumnHit, HitsInAwkwardColumnsAreTheOnesTheRuleNames)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *what;
        std::vector<double> heights; // thicknesses, or two-way times
        bool twoWayTime = false;
    };
    std::vector<Case> cases = {
        {"intervals of no thickness at the base, together in the middle and at the top",
         {0, 0, 2, 0, 0, 0, 3, 1, 0}},
        {"an interval so thick that its base is rounded far below its neighbour's top",
         {1, 0.5, 1e20, 0.1, 1e-5}},
        {"two-way time", {40, 10, 0, 10, 2.5}, true},
        {"heights too small for a normal number", {1e-310, 0, 2e-310, 5e-324, 1e-320}},
        {"a negative thickness", {2, -1, 3, 0.5}},
        {"an infinite thickness", {1, inf, 1}},
        {"a thickness that is no number", {1, std::nan(""), 1}},
    };
    // Tops summed in several runs, where the rounding of each run differs.
    Case runs{"three thousand inexact thicknesses, some of none", {}};
    for (int i = 0; i < 3000; ++i)
        runs.heights.push_back(i % 500 == 7 ? 0.0 : 0.1 * (1 + i % 37));
    cases.push_back(runs);
    Case tiny{"two thousand tiny intervals on a thick one", {1e6}};
    tiny.heights.resize(2100, 1e-9);
    cases.push_back(tiny);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s;
        s.hasVelocity = c.twoWayTime;
        s.myPlot.twoWayTime = c.twoWayTime;
        for (double h : c.heights) {
            model::interval iv;
            (c.twoWayTime ? iv.thickMS : iv.thickness) = h;
            iv.velocity = 1000;
            s.intervals.push_back(iv);
        }
        const auto kept = model::keptTops(s);
        const qint64 n = s.nIntervals();
        const auto top = [&](qint64 i) { return kept->tops[size_t(i)]; };
        const auto height = [&](qint64 i) { return model::heightInUse(s, s.intervalAt(i)); };
        std::vector<double> probes = {0, -1, inf, -inf, std::nan(""), kept->total() + 1};
        for (qint64 i = 1; i <= n; ++i)
            for (double edge : {top(i), top(i) - height(i), (top(i) + top(i - 1)) / 2})
                probes.insert(probes.end(), {edge, std::nextafter(edge, -inf), std::nextafter(edge, inf)});
        for (double v : probes) {
            qint64 rule = 0;
            for (qint64 i = 1; i <= n; ++i)
                if (top(i) - height(i) < v && v <= top(i))
                    rule = i;
            ASSERT_EQ(intervalAt(s, *kept, v), rule) << "at " << v;
        }
    }
}
