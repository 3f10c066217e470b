#include "model/tops.h"

#include <algorithm>

namespace model {

namespace {

constexpr std::size_t R = Tops::kRun;

// The local sums of the tops t0..t1 (inclusive) of one run, from the one
// before t0, which is right: each is the one before plus its interval's height.
void sumRun(CompensatedSum *local, const double *heights, std::size_t t0, std::size_t t1)
{
    CompensatedSum sum = local[t0 - 1];
    for (std::size_t t = t0; t <= t1; ++t) {
        sum.add(heights[t - 1]);
        local[t] = sum;
    }
}

// The local sums of four whole runs from run q on. Each run is a chain of
// additions of its own: taken side by side, the four chains run at once.
void sumFourRuns(CompensatedSum *local, const double *heights, std::size_t q)
{
    CompensatedSum *l0 = local + q * R, *l1 = l0 + R, *l2 = l1 + R, *l3 = l2 + R;
    const double *h0 = heights + q * R, *h1 = h0 + R, *h2 = h1 + R, *h3 = h2 + R;
    CompensatedSum a0, a1, a2, a3;
    l0[0] = l1[0] = l2[0] = l3[0] = CompensatedSum{};
    for (std::size_t k = 1; k < R; ++k) {
        a0.add(h0[k - 1]);
        a1.add(h1[k - 1]);
        a2.add(h2[k - 1]);
        a3.add(h3[k - 1]);
        l0[k] = a0;
        l1[k] = a1;
        l2[k] = a2;
        l3[k] = a3;
    }
}

// What run q adds: its last local sum plus the height of the interval whose
// top starts the next run.
CompensatedSum runSum(const CompensatedSum *local, const double *heights, std::size_t q)
{
    CompensatedSum sum = local[(q + 1) * R - 1];
    sum.add(heights[(q + 1) * R - 1]);
    return sum;
}

} // namespace

std::vector<double> Tops::toVector() const
{
    std::vector<double> tops(size());
    for (std::size_t i = 0; i < tops.size(); ++i)
        tops[i] = (*this)[i];
    return tops;
}

void Tops::resum(const std::vector<double> &heights, std::size_t from, std::size_t to)
{
    const std::size_t n = heights.size();
    from = std::min(from, n);
    to = std::clamp(to, from, n);
    const std::size_t whole = n >> kRunBits; // runs 0..whole - 1 reach the next run's start
    local_.resize(n + 1);
    start_.resize(whole + 1);
    runSum_.resize(whole);
    if (from == to)
        return;

    // Height i is in the sums of run i / kRun: its tops after i, and what it adds.
    const std::size_t first = from >> kRunBits, last = (to - 1) >> kRunBits;
    CompensatedSum *local = local_.data();
    const double *h = heights.data();
    for (std::size_t q = first; q <= last;) {
        const std::size_t base = q * R;
        if (base + 1 > from && q + 4 <= whole && q + 3 <= last) {
            sumFourRuns(local, h, q);
            for (std::size_t j = q; j < q + 4; ++j)
                runSum_[j] = runSum(local, h, j);
            q += 4;
            continue;
        }
        local[base] = CompensatedSum{};
        sumRun(local, h, std::max(base + 1, from + 1), std::min(base + R - 1, n));
        if (q < whole)
            runSum_[q] = runSum(local, h, q);
        ++q;
    }
    for (std::size_t r = first + 1; r <= whole; ++r) {
        start_[r] = start_[r - 1];
        start_[r].add(runSum_[r - 1]);
    }
}

} // namespace model
