// The random sources: seeded, scripted and the replaceable current one.

#include "toolkit/random.h"

#include <limits>
#include <set>

#include <gtest/gtest.h>

using namespace toolkit;

namespace {

TEST(Random, SeededSourceRepeatsAndStaysInRange)
{
    // Equal seeds keep the two in step only while each draw from one is matched by the same draw
    // from the other.
    SeededRandom a(42), b(42);
    std::set<qint64> seen;
    for (int i = 0; i < 2000; ++i) {
        const qint64 v = a.InRange(1, 3);
        EXPECT_EQ(v, b.InRange(1, 3));
        seen.insert(v);
        const double r = a.Number();
        EXPECT_EQ(r, b.Number());
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    EXPECT_EQ(seen, (std::set<qint64>{1, 2, 3})); // both bounds included
    EXPECT_EQ(a.InRange(5, 5), 5);
    const qint64 v = a.InRange(10, -10); // bounds in either order
    EXPECT_TRUE(v >= -10 && v <= 10);
    // The full range holds 2^64 values, a count that does not fit in 64 bits; any result is in
    // range, so the call only has to return.
    a.InRange(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

TEST(Random, ScriptedSourceAnswersInOrderWithinTheRange)
{
    ScriptedRandom s;
    s.integers = {2, 99, -5};
    s.reals = {0.25, 1.0, -1.0};
    EXPECT_EQ(s.InRange(0, 10), 2);
    // An answer outside the range is moved to the nearer bound: 99 gives 10, then -5 gives 0.
    EXPECT_EQ(s.InRange(0, 10), 10);
    EXPECT_EQ(s.InRange(0, 10), 0);
    EXPECT_EQ(s.InRange(3, 10), 3); // queue empty: the low bound
    EXPECT_EQ(s.Number(), 0.25);
    // The scripted 1.0 must come out below 1, as Number() excludes it; -1.0 then gives 0.0, as
    // does the emptied queue.
    EXPECT_LT(s.Number(), 1.0);
    EXPECT_EQ(s.Number(), 0.0);
    EXPECT_EQ(s.Number(), 0.0);
}

TEST(Random, CurrentSourceCanBeReplacedAndRestored)
{
    auto scripted = std::make_unique<ScriptedRandom>();
    // Filled before the move, which leaves this pointer null.
    scripted->integers = {7};
    setRandomSource(std::move(scripted));
    EXPECT_EQ(randomSource().InRange(0, 9), 7);
    setRandomSource(nullptr);
    EXPECT_EQ(dynamic_cast<ScriptedRandom *>(&randomSource()), nullptr);
}

} // namespace
