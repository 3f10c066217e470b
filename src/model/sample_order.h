#pragma once
// The samples of a section in the order of their heights on the column's
// axis, so that a paint finds those in view by a search instead of a walk.

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace model {

/// The samples that can be drawn (an interval of the section, a finite
/// height on the axis in use), sorted by that height; equal heights keep the
/// samples' order. plot::keptSampleOrder makes it.
struct SampleOrder {
    static constexpr size_t kBlock = 64;

    std::vector<double> heights; // ascending
    std::vector<qint64> numbers; // the sample (from 1) at each height
    // The highest sample number in each block of kBlock heights.
    std::vector<qint64> blockHighest;

    /// Where the samples' own order is already their order by height (each
    /// one can be drawn and none lies lower than the one before it, as in a
    /// section logged from its base up), entry k is sample k + 1 and the
    /// arrays above stay empty: the heights are those the order was made
    /// from (plot::orderedHeights). An edit that keeps it so then costs a
    /// look at the samples it changed, not a pass over every one.
    bool samplesOwnOrder = false;
    size_t ownCount = 0; // the samples, when samplesOwnOrder

    size_t size() const { return samplesOwnOrder ? ownCount : numbers.size(); }
    qint64 numberAt(size_t k) const { return samplesOwnOrder ? qint64(k) + 1 : numbers[k]; }

    /// The highest sample number among heights first..last - 1 (first < last).
    qint64 highestIn(size_t first, size_t last) const
    {
        if (samplesOwnOrder)
            return qint64(last);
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
