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

    /// The highest sample number among heights first..last - 1 (first < last).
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
