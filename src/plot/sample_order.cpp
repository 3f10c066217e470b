#include "plot/sample_order.h"

#include "model/computations.h"
#include "plot/column_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plot {

std::shared_ptr<const model::SampleOrder> keptSampleOrder(const model::Section &s,
                                                          const std::vector<double> &tops)
{
    model::SampleOrderCache &cache = s.sampleOrderCache;
    const bool twoWayTime = model::drawsTwoWayTime(s);
    const quint64 intervals = twoWayTime ? s.intervals.revision() : 0;
    if (cache.order && cache.samplesRevision == s.samples.revision() && cache.twoWayTime == twoWayTime
        && cache.intervalsRevision == intervals && cache.nIntervals == s.nIntervals())
        return cache.order;

    std::vector<std::pair<double, qint64>> placed;
    placed.reserve(s.samples.size());
    for (qint64 j = 1; j <= s.nSamples(); ++j) {
        if (!s.hasInterval(s.sampleAt(j).Interval_num))
            continue;
        const std::optional<double> v = sampleHeightInUse(s, tops, j);
        if (v && std::isfinite(*v))
            placed.emplace_back(*v, j);
    }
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

    cache = {order, s.samples.revision(), intervals, s.nIntervals(), twoWayTime};
    return order;
}

} // namespace plot
