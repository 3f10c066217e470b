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

// The time of sample j on the axis, NaN for none (two-way time).
double heightOf(const model::Section &s, const model::Tops &tops, qint64 j)
{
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

// Whether (height va, sample a) comes before (vb, b) in an order: by height,
// equal heights by number.
bool comesBefore(double va, qint64 a, double vb, qint64 b) { return va < vb || (va == vb && a < b); }

// The highest sample number of each block of the order's entries.
void noteBlockHighest(model::SampleOrder &order)
{
    constexpr size_t block = model::SampleOrder::kBlock;
    const size_t n = order.numbers.size();
    order.blockHighest.assign((n + block - 1) / block, 0);
    for (size_t i = 0; i < n; ++i)
        order.blockHighest[i / block] = std::max(order.blockHighest[i / block], order.numbers[i]);
}

std::shared_ptr<model::SampleOrder> orderOf(const std::vector<Entry> &placed)
{
    auto order = std::make_shared<model::SampleOrder>();
    order->heights.reserve(placed.size());
    order->numbers.reserve(placed.size());
    for (const Entry &p : placed) {
        order->heights.push_back(p.first);
        order->numbers.push_back(p.second);
    }
    noteBlockHighest(*order);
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
        if (k > 0 && !comesBefore(previous, order.numbers[k - 1], v, j))
            return false;
        previous = v;
    }
    return true;
}

// Where each sample stands in `order`, as SampleOrderCache::positions holds it.
void placeInOrder(model::SampleOrderCache &cache, const model::SampleOrder &order, size_t samples)
{
    cache.positions.assign(samples, -1);
    for (size_t k = 0; k < order.numbers.size(); ++k)
        cache.positions[size_t(order.numbers[k] - 1)] = qint64(k);
    cache.positionsOf = &order;
}

// Whether `order` stays sorted when samples c.from..c.to - 1 took their new
// heights (positions: where each stands in it), none of them gaining or
// losing its place: only an order of two neighbours one of which changed can
// have changed.
bool stillInOrderAround(const model::SampleOrder &order, const std::vector<qint64> &positions,
                        const Placing &p, size_t from, size_t to)
{
    const size_t n = order.numbers.size();
    const auto sortedAt = [&](size_t k) { // entries k and k + 1
        const qint64 a = order.numbers[k], b = order.numbers[k + 1];
        const double va = p.heights[size_t(a - 1)], vb = p.heights[size_t(b - 1)];
        return comesBefore(va, a, vb, b);
    };
    for (size_t i = from; i < to; ++i) {
        const qint64 k = positions[i];
        if ((k >= 0) != p.placeable(i))
            return false;
        if (k < 0)
            continue;
        if ((k > 0 && !sortedAt(size_t(k) - 1)) || (size_t(k) + 1 < n && !sortedAt(size_t(k))))
            return false;
    }
    return true;
}

// Whether entries are in the order sorted() gives: by height, equal heights
// by number.
bool ascending(const std::vector<Entry> &entries) { return std::is_sorted(entries.begin(), entries.end()); }

// The order `before` after a change of some samples in height mode: the
// samples the change did not reach keep their heights and their order (those
// above it renumbered), the ones it reached are sorted and merged in, as are
// samples whose interval the section has gained. When the list tells where
// the samples it reached stand now (`moves`), those that stood in the order
// before are taken in that order with their new heights: an interval deleted
// or added below them moves them all by as much, and they are only checked,
// not sorted again; the samples that came in are sorted.
std::shared_ptr<model::SampleOrder> merged(const model::SampleOrder &before,
                                           const model::SampleList::Change &c,
                                           const std::optional<model::SampleList::Moves> &moves,
                                           const Placing &p, qint64 intervalsBefore)
{
    const size_t beforeTo = size_t(std::ptrdiff_t(c.to) - c.shift); // where the unchanged ones resume
    std::vector<Entry> kept, reached;
    kept.reserve(before.numbers.size());
    // Element i - c.from: whether sample i stood in the order before.
    std::vector<bool> placedBefore(moves ? c.to - c.from : 0, false);
    for (size_t k = 0; k < before.numbers.size(); ++k) {
        const size_t i = size_t(before.numbers[k] - 1);
        if (i >= c.from && i < beforeTo) {
            const std::optional<size_t> now = moves ? moves->placeNow(i) : std::nullopt;
            if (now && *now >= c.from && *now < c.to) {
                placedBefore[*now - c.from] = true;
                if (p.placeable(*now))
                    reached.emplace_back(p.heights[*now], qint64(*now) + 1);
            }
            continue;
        }
        const size_t now = i < c.from ? i : size_t(std::ptrdiff_t(i) + c.shift);
        if (p.placeable(now)) // its interval may be gone
            kept.emplace_back(before.heights[k], qint64(now) + 1);
    }
    if (!ascending(reached))
        std::sort(reached.begin(), reached.end());
    std::vector<Entry> fresh;
    for (size_t i = c.from; i < c.to; ++i)
        if ((!moves || !placedBefore[i - c.from]) && p.placeable(i))
            fresh.emplace_back(p.heights[i], qint64(i) + 1);
    if (p.nIntervals > intervalsBefore) {
        for (size_t i = 0; i < p.heights.size(); ++i)
            if ((i < c.from || i >= c.to) && p.intervals[i] > intervalsBefore && p.placeable(i))
                fresh.emplace_back(p.heights[i], qint64(i) + 1);
    }
    std::sort(fresh.begin(), fresh.end());
    std::vector<Entry> changed;
    changed.reserve(reached.size() + fresh.size());
    std::merge(reached.begin(), reached.end(), fresh.begin(), fresh.end(), std::back_inserter(changed));
    std::vector<Entry> placed;
    placed.reserve(kept.size() + changed.size());
    std::merge(kept.begin(), kept.end(), changed.begin(), changed.end(), std::back_inserter(placed));
    return orderOf(placed);
}

// Where sample i of the order `before` (from 0) stands now after change `c`
// (nothing: it went, or the change reached it and `moves` cannot tell), and
// whether the change reached it.
struct Now {
    std::optional<size_t> place;
    bool reached = false;
};
Now placeNow(size_t i, const model::SampleList::Change &c, const model::SampleList::Moves &moves)
{
    const size_t beforeTo = size_t(std::ptrdiff_t(c.to) - c.shift);
    if (i < c.from)
        return {i, false};
    if (i >= beforeTo)
        return {size_t(std::ptrdiff_t(i) + c.shift), false};
    const std::optional<size_t> now = moves.placeNow(i);
    if (now && *now >= c.from && *now < c.to)
        return {now, true};
    return {std::nullopt, true};
}

// Whether every sample the change reached that can be drawn now stood in the
// order before: then the order needs no sample added, only the gone ones
// removed and the rest renumbered.
bool nothingCameIn(const model::SampleOrder &before, const model::SampleList::Change &c,
                   const model::SampleList::Moves &moves, const Placing &p)
{
    size_t reached = 0, placeable = 0;
    for (const qint64 number : before.numbers) {
        const Now now = placeNow(size_t(number - 1), c, moves);
        reached += now.reached && now.place && p.placeable(*now.place) ? 1 : 0;
    }
    for (size_t i = c.from; i < c.to; ++i)
        placeable += p.placeable(i) ? 1 : 0;
    return reached == placeable;
}

// The order after a removal or insertion that added no sample to it (see
// nothingCameIn), made in place: the gone samples and those that can no
// longer be drawn removed, the others renumbered and, where the change
// reached them, given their new heights. An interval deleted or added below
// samples moves them all by as much, so their order holds: it is checked,
// not sorted. False when it does not hold; `order` is then of no use.
bool shiftedInPlace(model::SampleOrder &order, const model::SampleList::Change &c,
                    const model::SampleList::Moves &moves, const Placing &p)
{
    size_t kept = 0;
    for (size_t k = 0; k < order.numbers.size(); ++k) {
        const Now now = placeNow(size_t(order.numbers[k] - 1), c, moves);
        if (!now.place || !p.placeable(*now.place))
            continue;
        order.heights[kept] = now.reached ? p.heights[*now.place] : order.heights[k];
        order.numbers[kept] = qint64(*now.place) + 1;
        if (kept > 0
            && !comesBefore(order.heights[kept - 1], order.numbers[kept - 1], order.heights[kept],
                            order.numbers[kept]))
            return false;
        ++kept;
    }
    order.heights.resize(kept);
    order.numbers.resize(kept);
    noteBlockHighest(order);
    return true;
}

// In height mode the samples' heights are the list's own; in two-way time
// they are reckoned through their intervals and kept in the section's cache:
// those `change` reached are reckoned again (every one without a change).
const std::vector<double> &timesKept(const model::Section &s, const model::Tops &tops,
                                     const std::optional<model::SampleList::Change> &change)
{
    std::vector<double> &times = s.sampleOrderCache.heights;
    const size_t m = s.samples.size();
    model::SampleList::Change reread{0, m, 0};
    if (change) {
        reread = *change;
        if (reread.shift > 0)
            times.insert(times.begin() + std::ptrdiff_t(reread.from), size_t(reread.shift), 0.0);
        else if (reread.shift < 0)
            times.erase(times.begin() + std::ptrdiff_t(reread.from),
                        times.begin() + std::ptrdiff_t(reread.from) - reread.shift);
    } else {
        times.resize(m);
    }
    for (size_t i = reread.from; i < reread.to; ++i)
        times[i] = heightOf(s, tops, qint64(i) + 1);
    return times;
}

} // namespace

std::shared_ptr<const model::SampleOrder> keptSampleOrder(const model::Section &s, const model::Tops &tops)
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
    std::optional<model::SampleList::Change> change;
    if (cache.order && cache.twoWayTime == twoWayTime && cache.intervalsRevision == intervals)
        change = s.samples.changeSince(cache.samplesRevision, model::JournalReader::SampleOrder);
    if (change && std::ptrdiff_t(cache.samples) + change->shift != std::ptrdiff_t(m))
        change.reset();
    const std::optional<model::SampleList::Moves> moves = change
        ? s.samples.movesSince(cache.samplesRevision, model::JournalReader::SampleOrder)
        : std::nullopt;
    const std::vector<double> &heights = twoWayTime ? timesKept(s, tops, change) : s.samples.heights();
    s.samples.restartJournal(model::JournalReader::SampleOrder);
    const Placing placing{heights, s.samples.intervals(), s.nIntervals()};

    // An edit seldom changes the samples' order: a thickness changed below
    // some moves them all by as much, an update of a sample's text moves
    // none. The order kept before is tried first; held by nothing else, it
    // takes the new heights in place. Otherwise a change of a few samples is
    // merged into it, and anything else sorted anew.
    std::shared_ptr<const model::SampleOrder> order;
    // The kept order to change, copied when something else holds it.
    const auto ownOrder = [&cache] {
        auto own = cache.order.use_count() == 1 ? std::const_pointer_cast<model::SampleOrder>(cache.order)
                                                : std::make_shared<model::SampleOrder>(*cache.order);
        if (cache.positionsOf == cache.order.get())
            cache.positionsOf = own.get(); // the same numbers in the same places
        return own;
    };
    if (cache.order && change && change->shift == 0 && cache.nIntervals == s.nIntervals()) {
        // Only the samples the edit reached, and their neighbours, are looked
        // at: the others kept their heights and, with as many intervals as
        // before, whether they can be drawn.
        if (cache.positionsOf != cache.order.get() || cache.positions.size() != m)
            placeInOrder(cache, *cache.order, m);
        if (stillInOrderAround(*cache.order, cache.positions, placing, change->from, change->to)) {
            auto same = ownOrder();
            for (size_t i = change->from; i < change->to; ++i)
                if (const qint64 k = cache.positions[i]; k >= 0)
                    same->heights[size_t(k)] = placing.heights[i];
            order = std::move(same);
        }
    }
    if (!order && cache.order && (!change || change->shift == 0) && stillInOrder(*cache.order, placing)) {
        auto same = ownOrder();
        for (size_t k = 0; k < same->numbers.size(); ++k)
            same->heights[k] = placing.heights[size_t(same->numbers[k] - 1)];
        order = std::move(same);
    }
    if (!order && cache.order && change && moves && change->shift != 0 && cache.nIntervals >= s.nIntervals()
        && nothingCameIn(*cache.order, *change, *moves, placing)) {
        // Samples removed or renumbered: the rest keep their order.
        auto shifted = ownOrder();
        if (shiftedInPlace(*shifted, *change, *moves, placing))
            order = std::move(shifted);
        else
            order = sorted(placing);
        cache.positionsOf = nullptr;
    }
    if (!order) {
        order = change ? merged(*cache.order, *change, moves, placing, cache.nIntervals) : sorted(placing);
        cache.positionsOf = nullptr;
    }
    cache.order = order;
    cache.samples = m;
    cache.samplesRevision = s.samples.revision();
    cache.intervalsRevision = intervals;
    cache.nIntervals = s.nIntervals();
    cache.twoWayTime = twoWayTime;
    return order;
}

} // namespace plot
