// The tops summed in runs: the sums of their heights correctly rounded, and
// the same numbers however they were reached.

#include "model/tops.h"
#include "toolkit/numbers.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr size_t R = model::Tops::kRun;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every top of `tops` against a fresh Tops of `heights`, against topOf and
// against the running walk, bit for bit.
void expectFresh(const model::Tops &tops, const std::vector<double> &heights)
{
    const model::Tops fresh(heights);
    model::Tops::Running running; // as a writer walks them
    ASSERT_EQ(tops.size(), heights.size() + 1);
    ASSERT_EQ(fresh.size(), heights.size() + 1);
    for (size_t i = 0; i < tops.size(); ++i) {
        ASSERT_TRUE(sameBits(tops[i], fresh[i])) << "top " << i << " of " << heights.size();
        ASSERT_TRUE(sameBits(tops[i], i == 0 ? running.top() : running.add(heights[i - 1]))) << "top " << i;
        ASSERT_TRUE(sameBits(tops[i], model::Tops::topOf(i, [&](size_t k) { return heights[k - 1]; })))
            << "top " << i;
    }
    // Started on top of intervals, it goes on as if it had added them.
    const size_t half = heights.size() / 2;
    model::Tops::Running above(half, [&](size_t k) { return heights[k - 1]; });
    ASSERT_TRUE(sameBits(above.top(), fresh[half]));
    for (size_t i = half + 1; i < tops.size(); ++i)
        ASSERT_TRUE(sameBits(above.add(heights[i - 1]), fresh[i])) << "top " << i;
}

std::vector<double> randomHeights(std::mt19937 &gen, size_t n)
{
    std::uniform_real_distribution<double> height(0.01, 3.0);
    std::vector<double> h(n);
    for (double &v : h)
        v = height(gen);
    return h;
}

} // namespace

// Every top is the sum of the heights below it correctly rounded, whatever
// the number of beds: the sum is checked against one kept in 113 bits, whose
// own error over a million heights lies far below a double's last place.
TEST(Tops, EveryTopIsTheSumOfItsHeightsCorrectlyRounded)
{
    std::mt19937 gen(7);
    const auto repeated = [](size_t n, double h) { return std::vector<double>(n, h); };
    const auto decimals = [&](size_t n, int lowMillis, int highMillis) {
        std::uniform_int_distribution<int> millis(lowMillis, highMillis);
        std::vector<double> h(n);
        for (double &v : h)
            v = millis(gen) / 1000.0;
        return h;
    };
    std::vector<double> wide(5 * R + 3);
    for (double &v : wide)
        v = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(gen), int(gen() % 40) - 20);
    const struct {
        const char *name;
        std::vector<double> heights;
    } columns[] = {
        {"10,000 beds of 0.1", repeated(10000, 0.1)},
        {"2,000 beds of 0.37", repeated(2000, 0.37)},
        {"1,000,000 beds of 0.1", repeated(1000000, 0.1)},
        {"beds of 0.001 to 30 m", decimals(300000, 1, 30000)},
        {"beds of -3 to 3 m", decimals(20000, -3000, 3000)},
        {"heights from 1e-6 to 1e6, either sign", wide},
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(c.name);
        const model::Tops tops(c.heights);
        model::Tops::Running running;
        __float128 exact = 0;
        ASSERT_EQ(tops[0], 0.0);
        for (size_t i = 1; i < tops.size(); ++i) {
            exact += c.heights[i - 1];
            const double rounded = double(exact);
            ASSERT_TRUE(sameBits(tops[i], rounded))
                << "top " << i << ": " << tops[i] << " against " << rounded;
            ASSERT_TRUE(sameBits(running.add(c.heights[i - 1]), rounded)) << "top " << i;
        }
    }
    // The bases that a plain running sum left off in their last digits.
    EXPECT_EQ(toolkit::decimalText(model::Tops(repeated(10000, 0.1))[9999]), QStringLiteral("999.9"));
    EXPECT_EQ(toolkit::decimalText(model::Tops(repeated(2000, 0.37))[1999]), QStringLiteral("739.63"));
    EXPECT_EQ(toolkit::decimalText(model::Tops(repeated(1000000, 0.1))[999999]), QStringLiteral("99999.9"));
    EXPECT_EQ(model::Tops().size(), 1u);
    EXPECT_EQ(model::Tops().back(), 0.0);
    // A height of no finite size makes the tops above it infinite, as a plain sum does.
    const std::vector<double> infinite = model::Tops({1.0, HUGE_VAL, 1.0}).toVector();
    EXPECT_EQ(infinite, (std::vector<double>{0.0, 1.0, HUGE_VAL, HUGE_VAL}));
}

TEST(Tops, SummedAgainAfterAChangeEqualAFreshSum)
{
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> kind(0, 3);
    std::vector<double> h = randomHeights(gen, 4 * R + 3);
    model::Tops tops(h);
    // Changes at a run's edges, within one run, across several, and at the ends.
    const std::vector<size_t> places = {0, 1, R - 2, R - 1, R, R + 1, 2 * R - 1, 3 * R, 4 * R};
    for (int step = 0; step < 300; ++step) {
        const size_t n = h.size();
        const size_t at = step < int(places.size() * 3) ? std::min(places[size_t(step) % places.size()], n)
                                                        : size_t(gen() % (n + 1));
        const int k = kind(gen);
        SCOPED_TRACE(testing::Message() << "step " << step << " kind " << k << " at " << at << " of " << n);
        if (k == 0 && at < n) { // some heights changed in place
            const size_t count = std::min<size_t>(n - at, 1 + gen() % (step % 5 == 0 ? 3 * R : 4));
            for (size_t i = at; i < at + count; ++i)
                h[i] = std::uniform_real_distribution<double>(-1.0, 3.0)(gen);
            tops.resum(h, at, at + count);
        } else if (k == 1) { // heights inserted
            const std::vector<double> fresh = randomHeights(gen, 1 + gen() % 3);
            h.insert(h.begin() + std::ptrdiff_t(at), fresh.begin(), fresh.end());
            tops.resum(h, at, h.size());
        } else if (k == 2 && at < n) { // heights removed
            const size_t count = std::min<size_t>(n - at, 1 + gen() % 3);
            h.erase(h.begin() + std::ptrdiff_t(at), h.begin() + std::ptrdiff_t(at + count));
            tops.resum(h, at, h.size());
        } else { // nothing changed
            tops.resum(h, at, at);
        }
        expectFresh(tops, h);
    }
    h.clear();
    tops.resum(h, 0, 0);
    expectFresh(tops, h);
}
