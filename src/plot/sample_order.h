#pragma once
// The section's samples sorted by their heights on the axis in use, kept with
// the section between paints.

#include "model/sample_order.h"
#include "model/section.h"
#include "model/tops.h"

#include <memory>
#include <span>
#include <vector>

namespace plot {

/// The samples that can be drawn, sorted by sampleHeightInUse (tops: the
/// column's tops on the axis in use, as keptTops gives them). Sorted again
/// only when the samples changed, or the intervals in two-way time (in height
/// mode only their count matters); what a call returns stays as it is while
/// it is held.
std::shared_ptr<const model::SampleOrder> keptSampleOrder(const model::Section &s, const model::Tops &tops);

/// Entries of an order, sorted by height and equal heights by number, read
/// by their place (from 0): the samples' own order, those set apart from it
/// skipped, or the order's arrays.
class OrderedRun {
public:
    size_t size() const { return size_; }
    /// The height of entry r.
    double operator[](size_t r) const { return heights_[indexOf(r)]; }
    /// The sample (from 1) at entry r.
    qint64 numberAt(size_t r) const { return numbers_ ? numbers_[r] : qint64(indexOf(r)) + 1; }
    /// The highest sample number among entries first..last - 1 (first < last).
    qint64 highestIn(size_t first, size_t last) const;

private:
    friend std::vector<OrderedRun> orderedRuns(const model::Section &s, const model::SampleOrder &order);
    // The place in heights_ of entry r: past the samples skipped below it.
    size_t indexOf(size_t r) const;

    const double *heights_ = nullptr;
    const qint64 *numbers_ = nullptr; // the arrays' numbers; none: the own order
    std::span<const qint64> skipped_; // the own order's samples set apart (ascending)
    const model::SampleOrder *order_ = nullptr;
    size_t size_ = 0;
};

/// The runs whose merge by height (equal heights by number) is `order`,
/// which keptSampleOrder(s, ...) gave and nothing has changed since: its
/// arrays, and where the samples keep their own order, that order made from
/// the heights on the axis in use, the samples set apart skipped. Empty runs
/// are left out.
std::vector<OrderedRun> orderedRuns(const model::Section &s, const model::SampleOrder &order);

} // namespace plot
