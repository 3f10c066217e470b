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

/// The heights of the entries of `order`, which keptSampleOrder(s, ...) gave
/// and nothing has changed since: its own, or where it is the samples' own
/// order, the heights on the axis in use it was made from.
std::span<const double> orderedHeights(const model::Section &s, const model::SampleOrder &order);

} // namespace plot
