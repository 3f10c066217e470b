#include "plot/sample_order.h"

#include "model/computations.h"
#include "plot/column_geometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace plot {

namespace {

using Entry = std::pair<double, qint64>; // a height and the sample (from 1) at it

// The height of sample j on the axis, NaN for none. In height mode it is its
// height above the section base whatever its interval (whether that is one of
// the section's is asked apart, so that a change in the number of intervals
// reads no sample again); in two-way time it is reckoned through its interval.
double heightOf(const model::Section &s, const std::vector<double> &tops, bool twoWayTime, qint64 j)
{
    if (!twoWayTime)
        return s.sampleAt(j).DistAboveBase;
    const std::optional<double> v = sampleHeightInUse(s, tops, j);
    return v ? *v : std::numeric_limits<double>::quiet_NaN();
}

// What the cache holds of each sample, and whether it can be drawn.
struct Placing {
    const std::vector<double> &heights;
    const std::vector<qint64> &intervals;
    qint64 nIntervals;

    bool placeable(size_t i) const
    {
        return intervals[i] >= 1 && intervals[i] <= nIntervals && std::isfinite(heights[i]);
    }
    size_t count() const
    {
        size_t n = 0;
        for (size_t i = 0; i < heights.size(); ++i)
            n += placeable(i) ? 1 : 0;
        return n;
    }
};

std::shared_ptr<model::SampleOrder> orderOf(const std::vector<Entry> &placed)
{
    auto order = std::make_shared<model::SampleOrder>();
    order->heights.reserve(placed.size());
    order->numbers.reserve(placed.size());
    for (const Entry &p : placed) {
        order->heights.push_back(p.first);
        order->numbers.push_back(p.second);
    }
    constexpr size_t block = model::SampleOrder::kBlock;
    order->blockHighest.assign((placed.size() + block - 1) / block, 0);
    for (size_t i = 0; i < placed.size(); ++i)
        order->blockHighest[i / block] = std::max(order->blockHighest[i / block], order->numbers[i]);
    return order;
}

// Every sample that can be drawn, sorted by height and, at equal heights, by
// number.
std::shared_ptr<model::SampleOrder> sorted(const Placing &p)
{
    std::vector<Entry> placed;
    placed.reserve(p.heights.size());
    for (size_t i = 0; i < p.heights.size(); ++i)
        if (p.placeable(i))
            placed.emplace_back(p.heights[i], qint64(i) + 1);
    std::sort(placed.begin(), placed.end());
    return orderOf(placed);
}

// Whether `order` is still the order sorted() would give: the same samples,
// their heights ascending and equal heights by number.
bool stillInOrder(const model::SampleOrder &order, const Placing &p)
{
    if (order.numbers.size() != p.count())
        return false;
    double previous = 0;
    for (size_t k = 0; k < order.numbers.size(); ++k) {
        const qint64 j = order.numbers[k];
        if (j < 1 || j > qint64(p.heights.size()) || !p.placeable(size_t(j - 1)))
            return false;
        // A number listed twice would have the same height both times and
        // fail here.
        const double v = p.heights[size_t(j - 1)];
        if (k > 0 && !(previous < v || (previous == v && order.numbers[k - 1] < j)))
            return false;
        previous = v;
    }
    return true;
}

// The order `before` after a change of a few samples in height mode: the
// samples the change did not reach keep their heights and their order (those
// above it renumbered), the ones it reached are sorted and merged in, as are
// samples whose interval the section has gained.
std::shared_ptr<model::SampleOrder> merged(const model::SampleOrder &before,
                                           const model::RevisionedList<model::Sample>::Change &c,
                                           const Placing &p, qint64 intervalsBefore)
{
    const size_t beforeTo = size_t(std::ptrdiff_t(c.to) - c.shift); // where the unchanged ones resume
    std::vector<Entry> kept;
    kept.reserve(before.numbers.size() + (c.to - c.from));
    for (size_t k = 0; k < before.numbers.size(); ++k) {
        const size_t i = size_t(before.numbers[k] - 1);
        if (i >= c.from && i < beforeTo)
            continue;
        const size_t now = i < c.from ? i : size_t(std::ptrdiff_t(i) + c.shift);
        if (p.placeable(now)) // its interval may be gone
            kept.emplace_back(before.heights[k], qint64(now) + 1);
    }
    std::vector<Entry> fresh;
    for (size_t i = c.from; i < c.to; ++i)
        if (p.placeable(i))
            fresh.emplace_back(p.heights[i], qint64(i) + 1);
    if (p.nIntervals > intervalsBefore) {
        for (size_t i = 0; i < p.heights.size(); ++i)
            if ((i < c.from || i >= c.to) && p.intervals[i] > intervalsBefore && p.placeable(i))
                fresh.emplace_back(p.heights[i], qint64(i) + 1);
    }
    std::sort(fresh.begin(), fresh.end());
    std::vector<Entry> placed;
    placed.reserve(kept.size() + fresh.size());
    std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), std::back_inserter(placed));
    return orderOf(placed);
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

    // The samples the list says changed since the order was made are read
    // again; in two-way time a change of the intervals moves every one.
    const size_t m = s.samples.size();
    std::optional<model::RevisionedList<model::Sample>::Change> change;
    if (cache.order && cache.twoWayTime == twoWayTime && cache.intervalsRevision == intervals)
        change = s.samples.changeSince(cache.samplesRevision);
    if (change && std::ptrdiff_t(cache.heights.size()) + change->shift != std::ptrdiff_t(m))
        change.reset();
    std::vector<double> &heights = cache.heights;
    std::vector<qint64> &numbers = cache.intervals;
    model::RevisionedList<model::Sample>::Change reread{0, m, 0};
    if (change) {
        reread = *change;
        if (reread.shift > 0) {
            heights.insert(heights.begin() + std::ptrdiff_t(reread.from), size_t(reread.shift), 0.0);
            numbers.insert(numbers.begin() + std::ptrdiff_t(reread.from), size_t(reread.shift), 0);
        } else if (reread.shift < 0) {
            heights.erase(heights.begin() + std::ptrdiff_t(reread.from),
                          heights.begin() + std::ptrdiff_t(reread.from) - reread.shift);
            numbers.erase(numbers.begin() + std::ptrdiff_t(reread.from),
                          numbers.begin() + std::ptrdiff_t(reread.from) - reread.shift);
        }
    } else {
        heights.resize(m);
        numbers.resize(m);
    }
    for (size_t i = reread.from; i < reread.to; ++i) {
        heights[i] = heightOf(s, tops, twoWayTime, qint64(i) + 1);
        numbers[i] = s.samples[i].Interval_num;
    }
    s.samples.restartJournal();
    const Placing placing{heights, numbers, s.nIntervals()};

    // An edit seldom changes the samples' order: a thickness changed below
    // some moves them all by as much, an update of a sample's text moves
    // none. The order kept before is tried first; held by nothing else, it
    // takes the new heights in place. Otherwise a change of a few samples is
    // merged into it, and anything else sorted anew.
    std::shared_ptr<const model::SampleOrder> order;
    if (cache.order && (!change || change->shift == 0) && stillInOrder(*cache.order, placing)) {
        auto same = cache.order.use_count() == 1 ? std::const_pointer_cast<model::SampleOrder>(cache.order)
                                                 : std::make_shared<model::SampleOrder>(*cache.order);
        for (size_t k = 0; k < same->numbers.size(); ++k)
            same->heights[k] = heights[size_t(same->numbers[k] - 1)];
        order = std::move(same);
    } else if (change) {
        order = merged(*cache.order, *change, placing, cache.nIntervals);
    } else {
        order = sorted(placing);
    }
    cache.order = order;
    cache.samplesRevision = s.samples.revision();
    cache.intervalsRevision = intervals;
    cache.nIntervals = s.nIntervals();
    cache.twoWayTime = twoWayTime;
    return order;
}

} // namespace plot
