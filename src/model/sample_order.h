#pragma once
// The samples of a section in the order of their heights on the column's
// axis, so that a paint finds those in view by a search instead of a walk.

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace model {

/// The samples that can be drawn (an interval of the section, a finite
/// height on the axis in use), sorted by that height; equal heights keep the
/// samples' order. plot::keptSampleOrder makes it, and plot::orderedRuns
/// reads it.
struct SampleOrder {
    static constexpr size_t kBlock = 64;

    // Entries sorted by height, equal heights by number: every sample that
    // can be drawn, or, where the samples keep their own order (below), the
    // samples set apart from it that can be drawn.
    std::vector<double> heights; // ascending
    std::vector<qint64> numbers; // the sample (from 1) at each height
    // The highest sample number in each block of kBlock entries.
    std::vector<qint64> blockHighest;

    /// Where the samples' own order is their order by height (each one can
    /// be drawn and none lies lower than the one before it, as in a section
    /// logged from its base up) but for a few samples set apart, sample k + 1
    /// is the own order's entry k, those set apart skipped, and only the
    /// samples set apart are in the arrays above: the own order's heights are
    /// those the order was made from. An edit then costs a look at the
    /// samples it changed, not a pass over every one, even where it puts a
    /// sample out of place (one added last, low down); the two are merged
    /// where the order is read.
    bool samplesOwnOrder = false;
    size_t ownCount = 0; // the samples, when samplesOwnOrder
    // The samples (ascending numbers) set apart from the own order: out of
    // their place in it, or not to be drawn.
    std::vector<qint64> apart;

    /// The samples that can be drawn.
    size_t size() const
    {
        return samplesOwnOrder ? ownCount - apart.size() + numbers.size() : numbers.size();
    }

    /// The highest sample number among entries first..last - 1 of the arrays
    /// (first < last).
    qint64 highestIn(size_t first, size_t last) const
    {
        qint64 best = 0;
        while (first < last && first % kBlock != 0)
            best = std::max(best, numbers[first++]);
        while (first + kBlock <= last) {
            best = std::max(best, blockHighest[first / kBlock]);
            first += kBlock;
        }
        while (first < last)
            best = std::max(best, numbers[first++]);
        return best;
    }
};

} // namespace model
