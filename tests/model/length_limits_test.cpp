// The length budget of a section: the interval a page is about to replace is
// left out of the total, the thickest size and the slowest velocity, also when
// it is the one that holds them; and a budget reckoned from what the section
// kept since its last change refuses exactly what a walk of the intervals
// refuses.

#include "model/length_limits.h"

#include "model/column_tops.h"
#include "model/computations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Problem = model::LengthBudget::Problem;

// A velocity of 0 stands for none: walked() passes over values of 0 or less when it looks for the
// slowest.
struct Length {
    double thickness;
    double velocity;
};

model::Section sectionOf(const std::vector<Length> &lengths)
{
    // The list keeps the order of `lengths`, so entry k of a case becomes interval number k + 1.
    model::Section s;
    s.hasVelocity = true;
    for (const Length &l : lengths) {
        model::interval iv;
        iv.thickness = l.thickness;
        iv.velocity = l.velocity;
        s.intervals.push_back(iv);
    }
    return s;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(LengthBudget, LeavesOutTheIntervalAPageReplaces)
{
    // A double ends near 1.8e308, and the cases lie on both sides of that. With 1.5e308 and 1
    // kept, adding 1e308 overflows; with the first left out, 1 + 1.5e308 still fits. Of three
    // times 1e308, leaving out one still leaves 2e308, so the answer stays Total. An infinite
    // thickness cannot be taken off a finished sum, as infinity minus infinity is NaN: the rest
    // has to be summed without it.
    const struct {
        const char *what;
        std::vector<Length> lengths;
        // Counted from 1; 0, or a number past the end such as 7 in a section of one, leaves out
        // nothing.
        qint64 except;
        Length added;
        Problem expected;
    } cases[] = {
        {"the thickest left out meets a slow velocity", {{1e300, 0}, {1, 0}}, 1, {1, 1e-10}, Problem::None},
        {"the thickest kept meets it", {{1e300, 0}, {1, 0}}, 2, {1, 1e-10}, Problem::Velocity},
        {"the thickest twice, one left out",
         {{1e300, 0}, {1e300, 0}, {1, 0}},
         1,
         {1, 1e-10},
         Problem::Velocity},
        {"the slowest left out", {{1, 1e-300}, {1, 1000}}, 1, {1e300, 1000}, Problem::None},
        {"the slowest kept", {{1, 1e-300}, {1, 1000}}, 2, {1e300, 1000}, Problem::TwoWayTime},
        {"the slowest twice, one left out", {{1, 1e-300}, {1, 1e-300}}, 1, {1e300, 0}, Problem::TwoWayTime},
        {"the only velocity left out", {{1, 1e-300}, {1, 0}}, 1, {1e300, 0}, Problem::None},
        {"the total without the large one", {{1.5e308, 0}, {1, 0}}, 1, {1.5e308, 0}, Problem::None},
        {"the total with it", {{1.5e308, 0}, {1, 0}}, 2, {1e308, 0}, Problem::Total},
        {"nothing left out", {{1.5e308, 0}, {1, 0}}, 0, {1e308, 0}, Problem::Total},
        {"a number outside the section leaves out nothing", {{1.5e308, 0}}, 7, {1e308, 0}, Problem::Total},
        {"an infinite total, its cause left out",
         {{1e308, 0}, {1e308, 0}, {1e308, 0}},
         1,
         {1, 0},
         Problem::Total},
        {"a section already beyond the limits, its cause left out",
         {{HUGE_VAL, 0}, {1, 0}},
         1,
         {1, 0},
         Problem::None},
        {"a thickness that is no number, left out", {{kNaN, 0}, {1, 0}}, 1, {1, 0}, Problem::None},
        {"a velocity that is no number", {{1, kNaN}, {1, 5}}, 2, {1e300, 5}, Problem::None},
        {"an empty section", {}, 0, {1e300, 1e-5}, Problem::Velocity},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const model::Section s = sectionOf(c.lengths);
        EXPECT_EQ(model::LengthBudget(s, c.except).add(c.added.thickness, c.added.velocity), c.expected);
    }
}

// The reference: the budget as a walk of every interval but the one left
// out reckons it.
Problem walked(const model::Section &s, qint64 except, Length added)
{
    // The smaller of two velocities, where 0 or less means none: slower(0, 3) is 3 and slower(2,
    // 3) is 2. A plain minimum would let one interval without a velocity hide the slowest.
    auto slower = [](double a, double b) { return a <= 0 ? b : b <= 0 ? a : std::min(a, b); };
    double total = 0, thickest = 0, slowest = 0;
    for (qint64 i = 1; i <= s.nIntervals(); ++i) {
        if (i == except)
            continue;
        // Thicknesses count by their size, so a negative one adds to the total instead of lowering
        // it.
        total += std::abs(s.intervalAt(i).thickness);
        thickest = std::max(thickest, std::abs(s.intervalAt(i).thickness));
        slowest = slower(slowest, s.intervalAt(i).velocity);
    }
    const double size = std::abs(added.thickness);
    // The order of the three checks is part of the answer: an addition that breaks several limits
    // is told by the first, Total before Velocity before TwoWayTime.
    if (!std::isfinite(total + size))
        return Problem::Total;
    // The added velocity is tried against the thickest size, its own included; the check after it
    // tries the added size against the slowest velocity. A thickest and a slowest that were both
    // in the section before are not paired with each other.
    if (!std::isfinite(model::twoWayTimeMs(std::max(thickest, size), added.velocity)))
        return Problem::Velocity;
    if (!std::isfinite(model::twoWayTimeMs(size, slower(slowest, added.velocity))))
        return Problem::TwoWayTime;
    return Problem::None;
}

TEST(LengthBudget, RefusesWhatAWalkRefusesAfterEveryEdit)
{
    std::mt19937 gen(7);
    // Gives 0 to count - 1: 1 + pick(n) is an interval's number, and pick(n + 1) a place to insert
    // at, the end included.
    auto pick = [&gen](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    auto length = [&pick] {
        // Mixed so that each limit can be met: 8e307 twice is 1.6e308 and fits, three times is
        // 2.4e308 and does not, while 1e300 and 1e-300 lie far enough apart for a quotient to
        // overflow.
        const double lengths[] = {0, 1, 2.5, 1e150, 1e300, 1e307, 8e307, 1e-300};
        return lengths[pick(8)];
    };
    model::Section s = sectionOf({{1, 0}, {2, 3}});
    // One section goes through all the steps, so a budget meets whatever the earlier edits left
    // behind, not a freshly built list.
    for (int step = 0; step < 3000; ++step) {
        const qint64 n = s.nIntervals();
        switch (pick(4)) {
        case 0:
            if (n > 0)
                s.changeInterval(1 + pick(int(n)), [&](auto &e) { e.thickness = length(); });
            break;
        case 1:
            if (n > 0)
                s.changeInterval(1 + pick(int(n)), [&](auto &e) { e.velocity = pick(2) ? length() : 0; });
            break;
        case 2: {
            model::interval iv;
            iv.thickness = length();
            iv.velocity = pick(2) ? length() : 0;
            s.intervals.insert(s.intervals.cbegin() + pick(int(n) + 1), iv);
            break;
        }
        default:
            // The last interval is kept, so the later steps still have one to change.
            if (n > 1)
                s.intervals.erase(s.intervals.cbegin() + pick(int(n)));
            break;
        }
        // The count is asked for again because the edit may have changed it, leaving `n` out of
        // date; 0 is drawn too, for nothing left out.
        const qint64 except = pick(int(s.nIntervals()) + 1);
        const Length added{length(), pick(2) ? length() : 0};
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(model::LengthBudget(s, except).add(added.thickness, added.velocity),
                  walked(std::as_const(s), except, added));
    }
}

} // namespace
