#include "plot/sample_order.h"

#include "model/computations.h"
#include "plot/column_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace plot {

namespace {

// The samples whose heights are given, sorted by height and, at equal
// heights, by number.
std::shared_ptr<const model::SampleOrder> sorted(const std::vector<double> &heightOf, size_t placeable)
{
    std::vector<std::pair<double, qint64>> placed;
    placed.reserve(placeable);
    for (size_t i = 0; i < heightOf.size(); ++i)
        if (!std::isnan(heightOf[i]))
            placed.emplace_back(heightOf[i], qint64(i) + 1);
    std::sort(placed.begin(), placed.end());

    auto order = std::make_shared<model::SampleOrder>();
    order->heights.reserve(placed.size());
    order->numbers.reserve(placed.size());
    for (const auto &p : placed) {
        order->heights.push_back(p.first);
        order->numbers.push_back(p.second);
    }
    constexpr size_t block = model::SampleOrder::kBlock;
    order->blockHighest.assign((placed.size() + block - 1) / block, 0);
    for (size_t i = 0; i < placed.size(); ++i)
        order->blockHighest[i / block] = std::max(order->blockHighest[i / block], order->numbers[i]);
    return order;
}

// Whether `order` is still the order sorted() would give the heights: the
// same samples, their heights ascending and equal heights by number.
bool stillInOrder(const model::SampleOrder &order, const std::vector<double> &heightOf, size_t placeable)
{
    if (order.numbers.size() != placeable)
        return false;
    double previous = 0;
    for (size_t k = 0; k < placeable; ++k) {
        const qint64 j = order.numbers[k];
        if (j < 1 || j > qint64(heightOf.size()))
            return false;
        const double v = heightOf[size_t(j - 1)];
        // A height that cannot be drawn, or one out of order. A number
        // listed twice would have the same height both times and fail here.
        if (std::isnan(v) || (k > 0 && !(previous < v || (previous == v && order.numbers[k - 1] < j))))
            return false;
        previous = v;
    }
    return true;
}

} // namespace

std::shared_ptr<const model::SampleOrder> keptSampleOrder(const model::Section &s,
                                                          const std::vector<double> &tops)
{
    model::SampleOrderCache &cache = s.sampleOrderCache;
    const bool twoWayTime = model::drawsTwoWayTime(s);
    const quint64 intervals = twoWayTime ? s.intervals.revision() : 0;
    if (cache.order && cache.samplesRevision == s.samples.revision() && cache.twoWayTime == twoWayTime
        && cache.intervalsRevision == intervals && cache.nIntervals == s.nIntervals())
        return cache.order;

    // The height of every sample in the samples' order; NaN: not drawn. The
    // room is the cache's, so that a paint after an edit asks the system for
    // no fresh pages.
    const qint64 m = s.nSamples();
    std::vector<double> &heightOf = cache.heights;
    heightOf.assign(size_t(m), std::numeric_limits<double>::quiet_NaN());
    size_t placeable = 0;
    for (qint64 j = 1; j <= m; ++j) {
        const std::optional<double> v = sampleHeightInUse(s, tops, j);
        if (v && std::isfinite(*v)) {
            heightOf[size_t(j - 1)] = *v;
            ++placeable;
        }
    }

    // An edit seldom changes the samples' order: a thickness changed below
    // some moves them all by as much, an update of a sample's text moves
    // none. The order kept before is tried first and sorted anew only when
    // it no longer holds; held by nothing else, it takes the new heights in place.
    std::shared_ptr<const model::SampleOrder> order;
    if (cache.order && stillInOrder(*cache.order, heightOf, placeable)) {
        auto same = cache.order.use_count() == 1 ? std::const_pointer_cast<model::SampleOrder>(cache.order)
                                                 : std::make_shared<model::SampleOrder>(*cache.order);
        for (size_t k = 0; k < placeable; ++k)
            same->heights[k] = heightOf[size_t(same->numbers[k] - 1)];
        order = std::move(same);
    } else {
        order = sorted(heightOf, placeable);
    }
    cache.order = order;
    cache.samplesRevision = s.samples.revision();
    cache.intervalsRevision = intervals;
    cache.nIntervals = s.nIntervals();
    cache.twoWayTime = twoWayTime;
    return order;
}

} // namespace plot
