/*
 * Checks, on small sections built by hand, the model functions that sum heights, convert units,
 * fill gaps in velocities and link samples to intervals. Most sections come from one helper that
 * plants times and tops which do not follow from the thicknesses, so a value that was recomputed
 * can be told from one left alone. The summing functions return their results, while the others
 * change the section passed to them, so those tests call the function and then read the section
 * back. Expected values are compared exactly where the order of operations or the choice of factor
 * matters, and within a tolerance elsewhere. The tests share no state and can run in any order.
 */
#include "model/computations.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds a section from the base upward, one interval per thickness. A velocity list that is
// shorter, or left out, gives the remaining intervals velocity 0, which the extrapolation tests
// use as "unknown". Times come out as 10, 20, 30 and tops as 1000, 1001, 1002, whatever the
// thicknesses are.
model::Section sectionOf(const std::vector<double> &thicknesses,
                         const std::vector<double> &velocities = {})
{
    model::Section s;
    for (size_t i = 0; i < thicknesses.size(); ++i) {
        model::interval iv;
        iv.thickness = thicknesses[i];
        iv.velocity = i < velocities.size() ? velocities[i] : 0.0;
        iv.thickMS = 10.0 * double(i + 1); // recognisable, not derived
        iv.top = 1000.0 + double(i);
        s.intervals.push_back(iv);
    }
    return s;
}

// Collects the velocities in interval order, so that a whole column can be compared in one
// expectation.
std::vector<double> velocitiesOf(const model::Section &s)
{
    std::vector<double> v;
    for (const auto &iv : s.intervals)
        v.push_back(iv.velocity);
    return v;
}

std::vector<double> timesOf(const model::Section &s)
{
    std::vector<double> t;
    for (const auto &iv : s.intervals)
        t.push_back(iv.thickMS);
    return t;
}

} // namespace

// Two-way times are summed only when the section has velocities and the plot asks for time; either
// switch alone still gives lengths. A count of 0 or less gives 0, and one beyond the last interval
// gives the full total: with both switches on, n = 2 gives 10 + 20 = 30, and n = 4 gives 60 like n
// = 3.
TEST(CumulativeHeights, ThicknessOrTwoWayTimeByTheSwitches)
{
    model::Section s = sectionOf({2, 3, 5}); // thickMS 10, 20, 30

    struct Case {
        bool hasVelocity, twoWayTime;
        double expected[6]; // n = -3, 0, 1, 2, 3, 4
    };
    const Case cases[] = {
        {false, false, {0, 0, 2, 5, 10, 10}},
        {true, false, {0, 0, 2, 5, 10, 10}},
        {false, true, {0, 0, 2, 5, 10, 10}},
        {true, true, {0, 0, 10, 30, 60, 60}},
    };
    // These counts run parallel to the columns of the expected arrays, so a new count needs a
    // value in every case and in the lengths below.
    const qint64 ns[] = {-3, 0, 1, 2, 3, 4};
    const double lengths[] = {0, 0, 2, 5, 10, 10};
    for (const Case &c : cases) {
        s.hasVelocity = c.hasVelocity;
        s.myPlot.twoWayTime = c.twoWayTime;
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(model::CummThicknessToInt(s, ns[k]), c.expected[k])
                << "n " << ns[k] << " velocity " << c.hasVelocity << " time " << c.twoWayTime;
            // Lengths never take two-way times.
            EXPECT_EQ(model::thicknessToTop(s, ns[k]), lengths[k]);
        }
    }
}

// The comparisons are exact on purpose: a running sum matches the separate sums only if both add
// from the base upward. Doubles near 1e16 lie 2 apart, so here the 4.3 summed first moves the
// total to 1e16 + 4 and the later 0.3 and 2/3 are lost, while adding all the small values first
// would reach 1e16 + 6.
TEST(CumulativeHeights, PrefixSumsEqualThePerCallSumsExactly)
{
    // Values whose sums round differently in a different order.
    model::Section s = sectionOf({0.1, 0.2, 0.7, 1e-17, 3.3, 1e16, 0.3, 2.0 / 3.0});
    for (size_t i = 0; i < s.intervals.size(); ++i)
        s.intervals.change(i, [&](auto &e) { e.thickMS = 0.1 * double(i * i) + 1.0 / 3.0; });
    // With velocities present, the plot switch alone decides between time and length in the loops
    // below.
    s.hasVelocity = true;
    for (bool time : {false, true}) {
        s.myPlot.twoWayTime = time;
        const std::vector<double> tops = model::cumulativeTops(s);
        const std::vector<double> lengths = model::cumulativeThicknessTops(s);
        // There is one entry more than there are intervals: entry 0 is the section base and entry
        // n the top of interval n. This is why the loop below runs up to and including the
        // interval count.
        ASSERT_EQ(tops.size(), s.intervals.size() + 1);
        ASSERT_EQ(lengths.size(), s.intervals.size() + 1);
        for (qint64 n = 0; n <= s.nIntervals(); ++n) {
            EXPECT_EQ(tops[size_t(n)], model::CummThicknessToInt(s, n)) << n;
            EXPECT_EQ(lengths[size_t(n)], model::thicknessToTop(s, n)) << n;
        }
    }
    // An empty section still has its base, so the result is one 0 and not an empty vector.
    EXPECT_EQ(model::cumulativeTops(model::Section{}), std::vector<double>{0.0});

    // A value that is not finite counts as 0 in every sum, per call or prefix.
    s.intervals.change(1, [&](auto &e) { e.thickness = std::numeric_limits<double>::quiet_NaN(); });
    s.intervals.change(2, [&](auto &e) { e.thickMS = -std::numeric_limits<double>::infinity(); });
    for (bool time : {false, true}) {
        s.myPlot.twoWayTime = time;
        const std::vector<double> tops = model::cumulativeTops(s);
        const std::vector<double> lengths = model::cumulativeThicknessTops(s);
        // Each sum skips just the value that is bad for it: the time of interval 3 is infinite, so
        // the first two times remain, and the thickness of interval 2 is not a number, so 0.1 +
        // 0.7 remains. Without this rule one bad value would spoil every top above it.
        EXPECT_EQ(tops[3], (time ? s.intervals[0].thickMS + s.intervals[1].thickMS : 0.1 + 0.7));
        EXPECT_EQ(lengths[3], 0.1 + 0.7);
        EXPECT_EQ(tops.back(), model::CummThicknessToInt(s, s.nIntervals()));
        EXPECT_EQ(lengths.back(), model::thicknessToTop(s, s.nIntervals()));
        EXPECT_TRUE(std::isfinite(tops.back()));
    }
}

// The factors for the two directions are rounded separately, so a round trip does not restore the
// number exactly: 10 m becomes 32.8083989 ft, and times 0.3048 that is 9.99999998472 m. A more
// exact factor, or dividing on the way back, would change these results.
TEST(UnitConversion, KeepsTheStoredFactors)
{
    model::Section s = sectionOf({10}, {2000});
    model::convertUnits(s, QStringLiteral("m"), QStringLiteral("ft"));
    EXPECT_DOUBLE_EQ(s.intervals[0].thickness, 32.8083989);
    model::convertUnits(s, QStringLiteral("ft"), QStringLiteral("m"));
    EXPECT_DOUBLE_EQ(s.intervals[0].thickness, 9.99999998472);

    model::Section c = sectionOf({1});
    model::convertUnits(c, QStringLiteral("cm"), QStringLiteral("in"));
    model::convertUnits(c, QStringLiteral("in"), QStringLiteral("cm"));
    EXPECT_DOUBLE_EQ(c.intervals[0].thickness, 0.999998);

    // Every pair and its reverse come back to within the stored precision.
    const char *units[] = {"m", "cm", "ft", "in"};
    for (const char *from : units)
        for (const char *to : units) {
            if (QLatin1String(from) == QLatin1String(to))
                continue;
            const double there = model::unitFactor(QLatin1String(from), QLatin1String(to));
            const double back = model::unitFactor(QLatin1String(to), QLatin1String(from));
            // If both directions returned 1, the product check below would pass, so a pair that
            // converts nothing has to be caught here.
            EXPECT_NE(there, 1.0) << from << " to " << to;
            // The tolerance leaves room for the short stored factors: 0.032808 from cm to ft,
            // times 30.48 back, is about 0.999988, which is 1.2e-5 away from 1.
            EXPECT_NEAR(there * back, 1.0, 2e-5) << from << " to " << to << " and back";
        }
    EXPECT_EQ(model::unitFactor(QStringLiteral("cm"), QStringLiteral("ft")), 0.032808);
}

// Both elevations, the sample's vertical error and the travel times have to keep their numbers
// while the lengths and velocities are multiplied by 100.
TEST(UnitConversion, RescalesLengthsTopsAndVelocitiesOnly)
{
    model::Section s = sectionOf({2, 3}, {1500, 2500});
    model::Sample sample;
    sample.DistAboveBase = 1.5;
    sample.distWithinInverval = 0.5;
    sample.elevation = 321;
    sample.hz_error = 4;
    s.samples.push_back(sample);
    s.intervals.change(0, [&](auto &e) { e.elevation = 77; });

    model::convertUnits(s, QStringLiteral("m"), QStringLiteral("cm"));
    EXPECT_EQ(s.intervals[0].thickness, 200);
    EXPECT_EQ(s.intervals[1].velocity, 250000);
    EXPECT_EQ(s.samples[0].DistAboveBase, 150);
    EXPECT_EQ(s.samples[0].distWithinInverval, 50);
    EXPECT_EQ(s.samples[0].elevation, 321);
    EXPECT_EQ(s.samples[0].hz_error, 4);
    EXPECT_EQ(s.intervals[0].elevation, 77);
    EXPECT_EQ(timesOf(s), (std::vector<double>{10, 20}));
    EXPECT_EQ(s.intervals[1].top, 100100) << "a stored top is a length like the thickness";
    EXPECT_EQ(s.units, QStringLiteral("m")) << "the caller stores the new unit";

    // Equal units or a unit the section cannot have change nothing.
    model::convertUnits(s, QStringLiteral("cm"), QStringLiteral("cm"));
    model::convertUnits(s, QStringLiteral("cm"), QStringLiteral("yd"));
    EXPECT_EQ(s.intervals[0].thickness, 200);
}

// A conversion that would take any length of the section beyond what a
// number holds is refused whole, naming the record; the section stays as it was.
TEST(UnitConversion, RefusesWhatWouldNotBeANumberAndChangesNothing)
{
    // The largest double is about 1.8e308, so this value is finite in metres but overflows at
    // roughly 39.37 inches to the metre.
    const double big = 1e308;
    struct Case {
        const char *what;
        // Puts one oversized value into an otherwise ordinary section, so the message can name
        // just that record. The text expected in the message gives the value in the old unit,
        // since the new one cannot be written.
        std::function<void(model::Section &)> make;
        const char *named;
        const char *unit = "in"; // what the value would be in
    };
    const Case cases[] = {
        {"thickness", [&](model::Section &s) { s.intervals.change(1, [&](auto &e) { e.thickness = big; }); },
         "the thickness of interval 2, 1e+308 m,"},
        {"velocity", [&](model::Section &s) { s.intervals.change(0, [&](auto &e) { e.velocity = big; }); },
         "the sonic velocity of interval 1, 1e+308 m/s,", "in/s"},
        {"sum of thicknesses",
         [&](model::Section &s) {
             // Each thickness fits on its own after conversion, at about 1.2e308, but their sum of
             // about 2.4e308 does not. The check therefore has to cover the height of the column
             // as well as the single values.
             for (size_t i = 0; i < 2; ++i)
                 s.intervals.change(i, [&](auto &e) { e.thickness = 3e306; });
         },
         "the height of the column at the top of interval 2, 6e+306 m,"},
        {"sample height",
         [&](model::Section &s) { s.samples.change(0, [&](auto &e) { e.DistAboveBase = -big; }); },
         "the height above the section base of sample 1 (\"S-1\"), -1e+308 m,"},
        {"sample height within its interval",
         [&](model::Section &s) { s.samples.change(0, [&](auto &e) { e.distWithinInverval = big; }); },
         "the height above the interval base of sample 1 (\"S-1\"), 1e+308 m,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s = sectionOf({2, 3}, {1500, 2500});
        model::Sample sample;
        sample.ID = QStringLiteral("S-1");
        s.samples.push_back(sample);
        c.make(s);
        // The copy is taken after the oversized value is set and before the conversion, so it
        // shows what a refusal has to leave in place.
        const model::Section before = s;
        const QString why = model::convertUnits(s, QStringLiteral("m"), QStringLiteral("in"));
        EXPECT_EQ(why,
                  QStringLiteral("The data cannot be converted from m to in: %1 would be too large a "
                                 "number in %2. Nothing was changed.")
                      .arg(QLatin1String(c.named), QLatin1String(c.unit)));
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(s.intervals[i].thickness, before.intervals[i].thickness);
            EXPECT_EQ(s.intervals[i].velocity, before.intervals[i].velocity);
        }
        EXPECT_EQ(s.samples[0].DistAboveBase, before.samples[0].DistAboveBase);
        // Taken as inches, the values shrink into metres: nothing to refuse.
        EXPECT_EQ(model::convertUnits(s, QStringLiteral("in"), QStringLiteral("m")), QString());
        // An exact match also shows that the refused call left no partly converted thickness
        // behind.
        EXPECT_EQ(s.intervals[1].thickness, before.intervals[1].thickness * 0.0254);
    }
}

// Gaps below the first positive velocity take that velocity, and gaps higher up take the one
// beneath them. Times are then recomputed in milliseconds as 2000 * thickness / velocity: 10 m at
// 2000 m/s gives 10, and at 3000 m/s about 6.67. A negative velocity above the first positive one
// is carried upward like any other, but gives time 0.
TEST(VelocityExtrapolation, CarriesVelocitiesAndRecomputesTimes)
{
    struct Case {
        const char *what;
        std::vector<double> before, after, times;
    };
    const Case cases[] = {
        {"gaps below, between and above",
         {0, 0, 2000, 0, 0, 3000, 0},
         {2000, 2000, 2000, 2000, 2000, 3000, 3000},
         {10, 10, 10, 10, 10, 10.0 * 2000 / 3000, 10.0 * 2000 / 3000}},
        {"a negative velocity below the first positive one is replaced",
         {-500, 0, 1500},
         {1500, 1500, 1500},
         {10.0 * 2000 / 1500, 10.0 * 2000 / 1500, 10.0 * 2000 / 1500}},
        {"a negative velocity above is kept, with no two-way time through it",
         {1500, -500, 0},
         {1500, -500, -500},
         {10.0 * 2000 / 1500, 0, 0}},
        {"all velocities known: only the times are recomputed",
         {1000, 4000},
         {1000, 4000},
         {20, 5}},
    };
    for (const Case &c : cases) {
        // Every interval is 10 thick, so differences between the expected times come from the
        // velocities alone.
        model::Section s = sectionOf(std::vector<double>(c.before.size(), 10.0), c.before);
        s.hasVelocity = true;
        model::extrapolateVelocities(s);
        EXPECT_EQ(velocitiesOf(s), c.after) << c.what;
        const std::vector<double> times = timesOf(s);
        // Stops the test on a length mismatch, since the loop below indexes both vectors.
        ASSERT_EQ(times.size(), c.times.size());
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_DOUBLE_EQ(times[i], c.times[i]) << c.what << ", interval " << i + 1;
    }
}

// The planted times 10, 20, 30 must survive, which shows that the function returns before
// recomputing times and not merely that it finds no velocity to carry.
TEST(VelocityExtrapolation, ChangesNothingWithoutAPositiveVelocityOrWhenSwitchedOff)
{
    for (const std::vector<double> &velocities :
         {std::vector<double>{0, 0, 0}, std::vector<double>{-5, 0, -1}}) {
        model::Section s = sectionOf({1, 2, 3}, velocities);
        s.hasVelocity = true;
        model::extrapolateVelocities(s);
        EXPECT_EQ(velocitiesOf(s), velocities);
        EXPECT_EQ(timesOf(s), (std::vector<double>{10, 20, 30}));
    }

    // This column has a usable velocity, so the switch is the only thing that keeps it unchanged.
    model::Section off = sectionOf({1, 2, 3}, {0, 1500, 0});
    off.hasVelocity = false;
    model::extrapolateVelocities(off);
    EXPECT_EQ(velocitiesOf(off), (std::vector<double>{0, 1500, 0}));
    EXPECT_EQ(timesOf(off), (std::vector<double>{10, 20, 30}));

    model::Section empty;
    // Switched on, so that the call gets past the switch and has to cope with a column of no
    // intervals.
    empty.hasVelocity = true;
    model::extrapolateVelocities(empty);
    EXPECT_EQ(empty.nIntervals(), 0);
}

TEST(SampleLinking, AddsEachIdOnceAndSkipsSamplesOutsideTheSection)
{
    model::Section s = sectionOf({1, 1, 1});
    // Interval 3 already lists an ID that one of its samples also carries, and linking must not
    // list it twice.
    s.intervals.change(2, [&](auto &e) { e.Samples = QStringList{QStringLiteral("from-file")}; });
    auto addSample = [&](const char *id, qint64 intervalNum) {
        model::Sample smp;
        smp.ID = QString::fromLatin1(id);
        smp.Interval_num = intervalNum;
        s.samples.push_back(smp);
    };
    addSample("B2", 3);
    addSample("A1", 3);
    addSample("from-file", 3);
    addSample("low", 1);
    // Interval numbers count from 1, so with three intervals 0 and 4 lie just outside at either
    // end. The huge number must be rejected before it is used as an index.
    for (qint64 outside : {qint64(0), qint64(-1), qint64(4), qint64(1) << 62})
        addSample("lost", outside);

    model::CoordinateSamplesIntervals(s);
    // The second call finds every ID already listed and must add nothing, so linking can be
    // repeated on the same section.
    model::CoordinateSamplesIntervals(s);
    // IDs already listed stay in front, and new ones follow in sample order, not sorted: B2 was
    // added before A1.
    EXPECT_EQ(s.intervals[2].Samples, (QStringList{"from-file", "B2", "A1"}));
    EXPECT_EQ(s.intervals[0].Samples, QStringList{QStringLiteral("low")});
    EXPECT_TRUE(s.intervals[1].Samples.isEmpty());
}

// An interval that lists many IDs is looked up through an index: the same
// matches, letter case ignored, the first spelling kept, in reading order.
TEST(SampleLinking, AnIntervalOfManyIdsLinksEachOnceLetterCaseAside)
{
    model::Section s = sectionOf({1, 1});
    QStringList listed;
    for (int i = 1; i <= 40; ++i)
        listed << QStringLiteral("F%1").arg(i);
    s.intervals.change(0, [&](auto &e) { e.Samples = listed; });
    // "f3" and "F40" match listed IDs and are dropped. "New" is added and then blocks "NEW" and
    // "new", so an ID added during the pass has to be found by the later samples too. "f41" lies
    // just past the listed F1 to F40 and is added.
    for (const char *id : {"f3", "New", "F40", "NEW", "Other", "new", "f41"}) {
        model::Sample smp;
        smp.ID = QString::fromLatin1(id);
        smp.Interval_num = 1;
        s.samples.push_back(smp);
    }
    model::CoordinateSamplesIntervals(s);
    model::CoordinateSamplesIntervals(s);
    EXPECT_EQ(s.intervals[0].Samples, listed + QStringList({"New", "Other", "f41"}));
}

TEST(UnitConversion, MetresToFeetMovesTopsWithThicknesses)
{
    model::Section s = sectionOf({10, 5}, {2000, 0});
    // The tops are set to the real running sums, 10 and 10 + 5, in place of the planted ones. Tops
    // and thicknesses take the same factor, so they still agree after the conversion.
    s.intervals.change(0, [&](auto &e) { e.top = 10; });
    s.intervals.change(1, [&](auto &e) { e.top = 15; });
    s.intervals.change(0, [&](auto &e) { e.elevation = 120; });
    model::convertUnits(s, QStringLiteral("m"), QStringLiteral("ft"));
    EXPECT_DOUBLE_EQ(s.intervals[0].thickness, 32.8083989);
    EXPECT_DOUBLE_EQ(s.intervals[0].top, 32.8083989);
    EXPECT_DOUBLE_EQ(s.intervals[1].top, 15 * 3.28083989);
    EXPECT_DOUBLE_EQ(s.intervals[0].velocity, 2000 * 3.28083989);
    EXPECT_EQ(s.intervals[0].elevation, 120);
    // A two-way time depends on thickness divided by velocity, and both are multiplied by the same
    // factor, so the stored times stay right without being recomputed.
    EXPECT_EQ(timesOf(s), (std::vector<double>{10, 20}));
}
