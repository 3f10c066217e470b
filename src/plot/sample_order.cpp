#include "plot/sample_order.h"

#include "model/computations.h"
#include "plot/column_geometry.h"

#include <algorithm>
#include <cmath>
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

// The highest sample number of each block of the order's entries, from the
// block of entry `from` on (those below it are as they were).
void noteBlockHighest(model::SampleOrder &order, size_t from = 0)
{
    constexpr size_t block = model::SampleOrder::kBlock;
    const size_t n = order.numbers.size();
    order.blockHighest.resize((n + block - 1) / block);
    for (size_t i = from / block * block; i < n; ++i)
        order.blockHighest[i / block] = i % block == 0
            ? order.numbers[i]
            : std::max(order.blockHighest[i / block], order.numbers[i]);
}

std::shared_ptr<model::SampleOrder> orderOf(const std::vector<Entry> &placed)
{
    auto order = std::make_shared<model::SampleOrder>();
    // Room for samples to come: a page is taken only when it is written.
    order->heights.reserve(placed.size() + placed.size() / 8);
    order->numbers.reserve(placed.size() + placed.size() / 8);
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

// Gives samples from..to - 1 their new heights in `order` (positions: where
// each stands in it) and tells whether it stays sorted, none of them gaining
// or losing its place: only an order of two neighbours one of which changed
// can have changed. Each such pair is compared once: with the entry below
// each changed one, and with the one above where the change did not reach
// it. Where it does not stay sorted, the samples' other heights are as they
// were, and those the change reached are read again by whatever sorts it.
bool newHeightsAround(model::SampleOrder &order, const std::vector<qint64> &positions, const Placing &p,
                      size_t from, size_t to)
{
    const size_t n = order.numbers.size();
    const auto reached = [&](qint64 number) { return size_t(number - 1) >= from && size_t(number - 1) < to; };
    // The height of entry k now: the order's own where the change did not reach it.
    const auto heightAt = [&](size_t k) {
        const qint64 j = order.numbers[k];
        return reached(j) ? p.heights[size_t(j - 1)] : order.heights[k];
    };
    // Samples that follow each other in the list mostly follow each other in
    // the order too: the entry below such a one is the sample just given its
    // height, and the pair above it is compared when the next sample is.
    size_t lastK = n;      // the entry of the sample given its height last; n: none
    qint64 lastNumber = 0; // that sample
    for (size_t i = from; i < to; ++i) {
        const qint64 at = positions[i];
        if ((at >= 0) != p.placeable(i))
            return false;
        if (at < 0)
            continue;
        const size_t k = size_t(at);
        const double v = p.heights[i];
        const qint64 j = qint64(i) + 1;
        if (k > 0 && k - 1 == lastK) {
            if (!comesBefore(order.heights[k - 1], lastNumber, v, j))
                return false;
        } else if (k > 0 && !comesBefore(heightAt(k - 1), order.numbers[k - 1], v, j)) {
            return false;
        }
        const bool nextAbove = i + 1 < to && positions[i + 1] == at + 1;
        if (!nextAbove && k + 1 < n && !reached(order.numbers[k + 1])
            && !comesBefore(v, j, order.heights[k + 1], order.numbers[k + 1]))
            return false;
        order.heights[k] = v;
        lastK = k;
        lastNumber = j;
    }
    return true;
}

// Where sample i of the order `before` (from 0) stands now after change `c`
// (nothing: it went, or the change reached it and `moves` cannot tell), and
// whether the change reached it.
struct Now {
    std::optional<size_t> place;
    bool reached = false;
};
Now placeNow(size_t i, const model::SampleList::Change &c,
             const std::optional<model::SampleList::Moves> &moves)
{
    const size_t beforeTo = size_t(std::ptrdiff_t(c.to) - c.shift);
    if (i < c.from)
        return {i, false};
    if (i >= beforeTo)
        return {size_t(std::ptrdiff_t(i) + c.shift), false};
    const std::optional<size_t> now = moves ? moves->placeNow(i) : std::nullopt;
    if (now && *now >= c.from && *now < c.to)
        return {now, true};
    return {std::nullopt, true};
}

// Puts `fresh` (sorted) into `order` (sorted), each where a search finds its
// place, the entries above it moved up: from the top down, so that every
// entry moves once. The arrays keep their memory and take some room to
// spare when they grow, so that the next sample added finds it. Returns the
// lowest entry that moved or came in.
size_t insertInOrder(model::SampleOrder &order, const std::vector<Entry> &fresh)
{
    std::vector<double> &h = order.heights;
    std::vector<qint64> &num = order.numbers;
    const size_t n = h.size(), total = n + fresh.size();
    if (total > h.capacity() || total > num.capacity()) {
        h.reserve(total + total / 8);
        num.reserve(total + total / 8);
    }
    h.resize(total);
    num.resize(total);
    size_t end = n; // the old entries not yet moved are 0..end - 1
    for (size_t f = fresh.size(); f-- > 0;) {
        const auto [v, j] = fresh[f];
        size_t lo = 0, hi = end; // the first old entry that comes after (v, j)
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (comesBefore(h[mid], num[mid], v, j))
                lo = mid + 1;
            else
                hi = mid;
        }
        std::move_backward(h.begin() + std::ptrdiff_t(lo), h.begin() + std::ptrdiff_t(end),
                           h.begin() + std::ptrdiff_t(end + f + 1));
        std::move_backward(num.begin() + std::ptrdiff_t(lo), num.begin() + std::ptrdiff_t(end),
                           num.begin() + std::ptrdiff_t(end + f + 1));
        h[lo + f] = v;
        num[lo + f] = j;
        end = lo;
    }
    return end;
}

// Up to this many samples reached by a change are taken out of the order and
// put back by a search; more are followed in their places (see updatedInPlace).
constexpr size_t kFewReached = 64;

// The order after change `c` of the samples, made in place in `order`: the
// gone samples and those that can no longer be drawn removed, the others
// renumbered. Samples the change reached are, when many and the list tells
// where they stand now, given their new heights in their places: an interval
// deleted or added below samples moves them all by as much, so their order
// holds, and it is checked, not sorted. The samples that came in (added, a
// few reached, those the list cannot follow, those of intervals the section
// gained) are each put in their place by a search (insertInOrder), as a
// removal takes one out: no memory is taken afresh. False when the order
// does not hold; `order` is then of no use.
bool updatedInPlace(model::SampleOrder &order, const model::SampleList::Change &c,
                    const std::optional<model::SampleList::Moves> &moves, const Placing &p,
                    qint64 intervalsBefore)
{
    const bool follow = moves && c.to - c.from > kFewReached;
    const std::optional<model::SampleList::Moves> none;
    const std::optional<model::SampleList::Moves> &track = follow ? moves : none;
    // A sample the change did not reach kept its height and interval: it can
    // still be drawn unless its interval went, and it stays in order with
    // the others it did not reach. Only the samples it reached are read.
    const bool intervalsWent = p.nIntervals < intervalsBefore;
    // Element i - c.from: whether sample i is followed in its place.
    std::vector<bool> followed(follow ? c.to - c.from : 0, false);
    constexpr size_t block = model::SampleOrder::kBlock;
    std::vector<qint64> &highest = order.blockHighest;
    highest.resize((order.numbers.size() + block - 1) / block);
    // The entries below the first one the change touched stay as they are,
    // and so does what is noted of their blocks: they are looked at, not written.
    size_t kept = 0;
    while (kept < order.numbers.size()) {
        const size_t i = size_t(order.numbers[kept] - 1);
        if (i >= c.from || (intervalsWent && p.intervals[i] > p.nIntervals))
            break;
        ++kept;
    }
    if (kept % block != 0) {
        // The block the touched entries start in is noted again from its first entry.
        const size_t first = kept / block * block;
        highest[kept / block] = *std::max_element(order.numbers.begin() + std::ptrdiff_t(first),
                                                  order.numbers.begin() + std::ptrdiff_t(kept));
    }
    bool lastReached = false;
    for (size_t k = kept; k < order.numbers.size(); ++k) {
        const Now now = placeNow(size_t(order.numbers[k] - 1), c, track);
        if (!now.place)
            continue;
        const size_t i = *now.place;
        const qint64 number = qint64(i) + 1;
        if (now.reached) {
            if (!p.placeable(i))
                continue;
            followed[i - c.from] = true;
            order.heights[kept] = p.heights[i];
        } else {
            if (intervalsWent && p.intervals[i] > p.nIntervals)
                continue;
            order.heights[kept] = order.heights[k];
        }
        order.numbers[kept] = number;
        if (kept > 0 && (now.reached || lastReached)
            && !comesBefore(order.heights[kept - 1], order.numbers[kept - 1], order.heights[kept], number))
            return false;
        lastReached = now.reached;
        highest[kept / block] = kept % block == 0 ? number : std::max(highest[kept / block], number);
        ++kept;
    }
    order.heights.resize(kept);
    order.numbers.resize(kept);
    std::vector<Entry> fresh;
    for (size_t i = c.from; i < c.to; ++i)
        if ((!follow || !followed[i - c.from]) && p.placeable(i))
            fresh.emplace_back(p.heights[i], qint64(i) + 1);
    if (p.nIntervals > intervalsBefore) {
        for (size_t i = 0; i < p.heights.size(); ++i)
            if ((i < c.from || i >= c.to) && p.intervals[i] > intervalsBefore && p.placeable(i))
                fresh.emplace_back(p.heights[i], qint64(i) + 1);
    }
    std::sort(fresh.begin(), fresh.end());
    noteBlockHighest(order, insertInOrder(order, fresh));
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
    // takes the new heights in place. Otherwise the samples added, gone or
    // moved are put in or taken out where they stand in it, and anything
    // else is sorted anew.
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
        auto same = ownOrder();
        const bool stillSorted = newHeightsAround(*same, cache.positions, placing, change->from, change->to);
        cache.order = std::move(same); // the same samples in the same places
        if (stillSorted)
            order = cache.order;
    }
    if (!order && cache.order && (!change || change->shift == 0) && stillInOrder(*cache.order, placing)) {
        auto same = ownOrder();
        for (size_t k = 0; k < same->numbers.size(); ++k)
            same->heights[k] = placing.heights[size_t(same->numbers[k] - 1)];
        order = std::move(same);
    }
    if (!order && cache.order && change) {
        // Samples added, removed, renumbered or moved: the order kept is
        // changed where they stand.
        auto own = ownOrder();
        if (updatedInPlace(*own, *change, moves, placing, cache.nIntervals))
            order = std::move(own);
        cache.positionsOf = nullptr;
    }
    if (!order) {
        order = sorted(placing);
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
