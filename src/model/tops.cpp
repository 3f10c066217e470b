#include "model/tops.h"

#include "toolkit/vector_state.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// CompensatedSum::add on two sums at once, one in each lane: the same
// operations in the same order, so that each lane gives the same bits as
// the scalar sum.
inline void addTwo(__m128d &sum, __m128d &correction, __m128d x)
{
    const __m128d t = _mm_add_pd(sum, x);
    const __m128d back = _mm_sub_pd(t, sum);
    correction = _mm_add_pd(correction,
                            _mm_add_pd(_mm_sub_pd(sum, _mm_sub_pd(t, back)), _mm_sub_pd(x, back)));
    sum = t;
}
#endif

// The local sums of four whole runs from run q on. Each run is a chain of
// additions of its own: taken side by side, the four chains run at once, two
// to a register where the processor has them.
void sumFourRuns(CompensatedSum *local, const double *heights, std::size_t q)
{
    CompensatedSum *l0 = local + q * R, *l1 = l0 + R, *l2 = l1 + R, *l3 = l2 + R;
    const double *h0 = heights + q * R, *h1 = h0 + R, *h2 = h1 + R, *h3 = h2 + R;
    l0[0] = l1[0] = l2[0] = l3[0] = CompensatedSum{};
#if defined(__SSE2__)
    static_assert(sizeof(CompensatedSum) == 2 * sizeof(double));
    __m128d s01 = _mm_setzero_pd(), c01 = _mm_setzero_pd(), s23 = _mm_setzero_pd(), c23 = _mm_setzero_pd();
    for (std::size_t k = 1; k < R; ++k) {
        addTwo(s01, c01, _mm_loadh_pd(_mm_load_sd(h0 + k - 1), h1 + k - 1));
        addTwo(s23, c23, _mm_loadh_pd(_mm_load_sd(h2 + k - 1), h3 + k - 1));
        // Each run's sum and correction side by side, as CompensatedSum holds them.
        _mm_storeu_pd(&l0[k].sum, _mm_unpacklo_pd(s01, c01));
        _mm_storeu_pd(&l1[k].sum, _mm_unpackhi_pd(s01, c01));
        _mm_storeu_pd(&l2[k].sum, _mm_unpacklo_pd(s23, c23));
        _mm_storeu_pd(&l3[k].sum, _mm_unpackhi_pd(s23, c23));
    }
#else
    CompensatedSum a0, a1, a2, a3;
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
#endif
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

Tops::Tops(const Tops &other, std::size_t keep, std::size_t size)
{
    keep = std::min(keep, other.size() - 1);
    const std::size_t run = keep >> kRunBits;
    // Room for a few more, so that the next insertion does not copy it all again.
    local_.reserve(std::max(size, keep + 1) + size / 64);
    local_.assign(other.local_.begin(), other.local_.begin() + std::ptrdiff_t(keep + 1));
    start_.assign(other.start_.begin(), other.start_.begin() + std::ptrdiff_t(run + 1));
    runSum_.assign(other.runSum_.begin(),
                   other.runSum_.begin() + std::ptrdiff_t(std::min(run, other.runSum_.size())));
}

std::vector<double> Tops::toVector() const
{
    std::vector<double> tops(size());
    for (std::size_t i = 0; i < tops.size(); ++i)
        tops[i] = (*this)[i];
    return tops;
}

void Tops::resum(const std::vector<double> &heights, std::size_t from, std::size_t to)
{
    // The sums are long chains of additions, which run several times slower
    // while another library's wide vector code has left the registers' upper
    // halves in use.
    toolkit::clearUpperVectorState();
    resumWithoutClearing(heights, from, to);
}

void Tops::resumWithoutClearing(const std::vector<double> &heights, std::size_t from, std::size_t to)
{
    const std::size_t n = heights.size();
    from = std::min(from, n);
    to = std::clamp(to, from, n);
    const std::size_t whole = n >> kRunBits; // runs 0..whole - 1 reach the next run's start
    // Room for the intervals the user adds: the first added would move
    // every sum to fresh memory, each of whose pages costs a fault.
    if (local_.capacity() < n + 1)
        local_.reserve(n + 1 + n / 64);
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
