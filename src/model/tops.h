#pragma once
// The tops of a column summed in runs.
//
// A top is the top at the start of its run of kRun tops plus the heights
// summed from that start, and the start of a run is the start of the run
// before plus that run's whole sum. A change of one height sums its own run
// again and the starts of the runs above, a few thousand additions, where a
// plain running sum redoes every top above the change: after an edit in the
// middle of a million intervals, half a million additions, each waiting on
// the one before.
//
// Every sum keeps beside it what its roundings left out (Neumaier's
// compensated sum), so that a top is the sum of its heights correctly
// rounded however many beds lie below it: 9,999 beds of 0.1 make a base of
// 999.9, not 999.89999999998611, and a base a table states is the base it
// is read and written back as. A plain running sum drifts in its last digits
// by the number of beds summed.
//
// Every sum of tops in the program is made this way (Tops::topOf for a single
// top, Tops::Running for a walk that reads each top once), so that a top is
// the same number bit for bit whichever code summed it.

#include "model/index_iterator.h"
#include "toolkit/huge_pages.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace model {

/// A sum and what its roundings left out: `sum + correction` stands for the
/// exact sum of what was added, to within a rounding of the correction.
struct CompensatedSum {
    double sum = 0.0;
    double correction = 0.0;

    /// Adds x. The rounding error of sum + x is worked out exactly (Knuth's
    /// two-sum, which needs no comparison of sizes, so that four sums can
    /// run side by side without a branch) and kept in the correction.
    void add(double x)
    {
        const double t = sum + x;
        const double back = t - sum;
        correction += (sum - (t - back)) + (x - back);
        sum = t;
    }
    /// Adds another compensated sum, leaving the sum as the rounded whole.
    void add(const CompensatedSum &other)
    {
        add(other.sum);
        const double c = correction + other.correction;
        const double t = sum + c;
        correction = c - (t - sum);
        sum = t;
    }
    /// The sum, rounded once; an infinite sum as it is (its correction is
    /// no number).
    double value() const { return std::isfinite(sum) ? sum + correction : sum; }
};

class Tops {
public:
    static constexpr unsigned kRunBits = 10;
    static constexpr std::size_t kRun = std::size_t(1) << kRunBits;

    /// Walks the tops; a top is worked out when it is read.
    using const_iterator = IndexIterator<Tops>;

    /// The tops of no interval: element 0 alone.
    Tops() = default;
    /// The tops of intervals of these heights (element i: interval i + 1).
    explicit Tops(const std::vector<double> &heights) { resum(heights, 0, heights.size()); }
    /// The sums of `other` up to top `keep`, with room for `size` tops, to
    /// be summed on by resum(heights, keep, ...): a copy for heights that
    /// came or went above `keep`, which leaves out the sums above it that
    /// the resum would write again.
    Tops(const Tops &other, std::size_t keep, std::size_t size);

    std::size_t size() const { return local_.size(); }
    double operator[](std::size_t i) const { return topAt(start_[i >> kRunBits], local_[i]); }
    double front() const { return 0.0; }
    double back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    std::vector<double> toVector() const;
    /// Asks memory for element i ahead of reading it.
    void prefetch(std::size_t i) const { __builtin_prefetch(&local_[i]); }

    /// Sums the tops again for `heights` (element i: the height of interval
    /// i + 1), which differ from the heights they were summed for at most in
    /// elements from..to - 1; every element from `to` on is the one that
    /// stood at the same place before (`to` is the size when the heights were
    /// inserted or removed). Heights inserted or removed below the end make
    /// every run above them to be summed again.
    void resum(const std::vector<double> &heights, std::size_t from, std::size_t to);
    /// resum without clearing the upper vector state first, for the
    /// benchmark that measures what the clearing gains.
    void resumWithoutClearing(const std::vector<double> &heights, std::size_t from, std::size_t to);

    /// The tops one after the other, for a walk that reads each once (a
    /// writer's running column): add() takes the next height and gives the
    /// top it reaches, element n of the Tops after n heights.
    class Running {
    public:
        Running() = default;
        /// Starts on top of the first n intervals, as if it had added their
        /// heights (height(k): interval k, from 1), for a reader appending
        /// to intervals it already holds.
        template <typename Height>
        Running(std::size_t n, Height &&height)
        {
            for (std::size_t k = 1; k <= n; ++k)
                add(height(k));
        }
        double add(double height)
        {
            local_.add(height);
            if ((++count_ & (kRun - 1)) == 0) {
                start_.add(local_);
                local_ = {};
            }
            return top();
        }
        double top() const { return topAt(start_, local_); }

    private:
        CompensatedSum start_;
        CompensatedSum local_;
        std::size_t count_ = 0;
    };

    /// Top i with `change` added to the heights below it, rounded once: the
    /// top that heights with an edit among them sum to (an interval added,
    /// resized or taken away below i: `change`, summed exactly, the height it
    /// brought less the height it took), without summing them again. A top
    /// is its heights' sum correctly rounded, and so is this, from the same
    /// unrounded parts.
    double topPlus(std::size_t i, const CompensatedSum &change) const
    {
        const CompensatedSum &start = start_[i >> kRunBits], &local = local_[i];
        const double t = start.sum + local.sum;
        double back = t - start.sum;
        double error = (start.sum - (t - back)) + (local.sum - back);
        const double u = t + change.sum;
        back = u - t;
        error += (t - (u - back)) + (change.sum - back);
        return std::isfinite(u) ? u + (error + (start.correction + local.correction + change.correction)) : u;
    }

    /// The top of the first n heights, as element n of their Tops: height(k)
    /// gives the height of interval k, from 1.
    template <typename Height>
    static double topOf(std::size_t n, Height &&height)
    {
        return Running(n, height).top();
    }

private:
    /// The top a run's start and the sum from it stand for, rounded once:
    /// the two large parts are added exactly, then what is left of all four.
    static double topAt(const CompensatedSum &start, const CompensatedSum &local)
    {
        const double t = start.sum + local.sum;
        const double back = t - start.sum;
        const double error = (start.sum - (t - back)) + (local.sum - back);
        return std::isfinite(t) ? t + (error + (start.correction + local.correction)) : t;
    }

    // Element n: the heights of the intervals after its run's start up to n,
    // summed from the start; 0 at a run's start.
    toolkit::HugePageVector<CompensatedSum> local_ = {CompensatedSum{}};
    // Element r: the top at element r * kRun, where run r starts.
    std::vector<CompensatedSum> start_ = {CompensatedSum{}};
    // Element r: what run r adds, its last local sum plus the height of the
    // interval whose top starts the next run; one for each whole run.
    std::vector<CompensatedSum> runSum_;
};

} // namespace model
