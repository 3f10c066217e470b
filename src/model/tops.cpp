#include "model/tops.h"

#include <algorithm>

namespace model {

namespace {

constexpr std::size_t R = Tops::kRun;

// The local sums of the tops t0..t1 (inclusive) of one run, from the one
// before t0, which is right: each is the one before plus its interval's height.
void sumRun(double *local, const double *heights, std::size_t t0, std::size_t t1)
{
    for (std::size_t t = t0; t <= t1; ++t)
        local[t] = local[t - 1] + heights[t - 1];
}

// The local sums of four whole runs from run q on. Each run is a chain of
// additions of its own: taken side by side, the four chains run at once.
void sumFourRuns(double *local, const double *heights, std::size_t q)
{
    double *l0 = local + q * R, *l1 = l0 + R, *l2 = l1 + R, *l3 = l2 + R;
    const double *h0 = heights + q * R, *h1 = h0 + R, *h2 = h1 + R, *h3 = h2 + R;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    l0[0] = l1[0] = l2[0] = l3[0] = 0.0;
    for (std::size_t k = 1; k < R; ++k) {
        l0[k] = a0 += h0[k - 1];
        l1[k] = a1 += h1[k - 1];
        l2[k] = a2 += h2[k - 1];
        l3[k] = a3 += h3[k - 1];
    }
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
    double *local = local_.data();
    const double *h = heights.data();
    for (std::size_t q = first; q <= last;) {
        const std::size_t base = q * R;
        if (base + 1 > from && q + 4 <= whole && q + 3 <= last) {
            sumFourRuns(local, h, q);
            for (std::size_t j = q; j < q + 4; ++j)
                runSum_[j] = local[(j + 1) * R - 1] + h[(j + 1) * R - 1];
            q += 4;
            continue;
        }
        local[base] = 0.0;
        sumRun(local, h, std::max(base + 1, from + 1), std::min(base + R - 1, n));
        if (q < whole)
            runSum_[q] = local[base + R - 1] + h[base + R - 1];
        ++q;
    }
    for (std::size_t r = first + 1; r <= whole; ++r)
        start_[r] = start_[r - 1] + runSum_[r - 1];
}

} // namespace model
