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
    // How many from the first are known to be drawn at heights that never
    // fall (SampleList::knownDrawnAscendingCount); 0 where not known.
    size_t heightsAscending = 0;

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

// Whether samples lo..hi - 1 can each be drawn and none lies lower than the
// one before it: there the samples' own order is their order by height
// (equal heights keep their numbers' order, as sorted() does). Looked at in
// pieces without a test that leaves the loop, which the processor then runs
// several samples at a time. Where the samples' intervals are known to
// ascend (the first `ascending` samples), only the two ends' intervals are
// read, and heights that ascend are finite where the ends are (a NaN stands
// in no order).
bool ownOrderHolds(const Placing &p, size_t lo, size_t hi, size_t ascending = 0)
{
    if (lo >= hi)
        return true;
    constexpr size_t piece = 4096;
    constexpr double largest = std::numeric_limits<double>::max();
    const double *h = p.heights.data();
    const qint64 *v = p.intervals.data();
    const qint64 n = p.nIntervals;
    if (hi <= ascending) {
        // Between two that can be drawn, the intervals ascend from one to
        // the other: every one can be drawn.
        if (!(p.placeable(lo) && p.placeable(hi - 1)))
            return false;
        if (hi <= p.heightsAscending)
            return true;
        for (size_t start = lo + 1; start < hi; start += piece) {
            const size_t end = std::min(hi, start + piece);
            bool holds = true;
            for (size_t i = start; i < end; ++i)
                holds &= h[i - 1] <= h[i];
            if (!holds)
                return false;
        }
        return true;
    }
    for (size_t start = lo; start < hi; start += piece) {
        const size_t end = std::min(hi, start + piece);
        bool holds = true;
        for (size_t i = start; i < end; ++i)
            holds &= (v[i] >= 1) & (v[i] <= n) & (std::fabs(h[i]) <= largest);
        for (size_t i = std::max(start, lo + 1); i < end; ++i)
            holds &= h[i - 1] <= h[i];
        if (!holds)
            return false;
    }
    return true;
}

// The samples' own order, for `samples` samples, none set apart.
std::shared_ptr<const model::SampleOrder> samplesOwnOrder(size_t samples)
{
    auto own = std::make_shared<model::SampleOrder>();
    own->samplesOwnOrder = true;
    own->ownCount = samples;
    return own;
}

// Past this many samples set apart from their own order, the two are
// merged into arrays: a paint would otherwise search many samples apart,
// and an edit renumber them. A merge costs a pass over every sample, made
// once in as many edits as the bound allows.
size_t apartMost(size_t samples) { return 16 + samples / 64; }

// The samples' own order with those set apart that lie out of place after
// the one before or cannot be drawn, where they are few; otherwise null.
std::shared_ptr<const model::SampleOrder> ownButFewApart(const Placing &p)
{
    const size_t m = p.heights.size(), most = apartMost(m);
    auto own = std::make_shared<model::SampleOrder>();
    std::vector<Entry> apart;
    double lowest = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < m; ++i) {
        const double v = p.heights[i];
        if (p.placeable(i) && lowest <= v) {
            lowest = v;
            continue;
        }
        if (own->apart.size() == most)
            return nullptr;
        own->apart.push_back(qint64(i) + 1);
        if (p.placeable(i))
            apart.emplace_back(v, qint64(i) + 1);
    }
    std::sort(apart.begin(), apart.end());
    for (const Entry &e : apart) {
        own->heights.push_back(e.first);
        own->numbers.push_back(e.second);
    }
    noteBlockHighest(*own);
    own->samplesOwnOrder = true;
    own->ownCount = m;
    return own;
}

// The samples' own order where it is their order by height but for a few
// set apart, otherwise the samples sorted.
std::shared_ptr<const model::SampleOrder> ownOrSorted(const Placing &p)
{
    const size_t m = p.heights.size();
    if (ownOrderHolds(p, 0, m))
        return samplesOwnOrder(m);
    if (auto own = ownButFewApart(p))
        return own;
    return sorted(p);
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

// Where the sample that stood at place i before a change of the list (from,
// to, shift: SampleList::Change) stands now: one below `from` where it
// stood, one above the change's reach `shift` places on, one the change
// reached where `moves` says (kGone: it went, or nothing tells).
struct PlaceNow {
    static constexpr size_t kGone = size_t(-1);

    size_t from, to;
    std::ptrdiff_t shift;
    const model::SampleList::Moves *moves;

    size_t operator()(size_t i) const
    {
        if (i < from)
            return i;
        if (std::ptrdiff_t(i) >= std::ptrdiff_t(to) - shift)
            return size_t(std::ptrdiff_t(i) + shift);
        const std::optional<size_t> now = moves ? moves->placeNow(i) : std::nullopt;
        return now && *now >= from && *now < to ? *now : kGone;
    }
};

// Up to this many samples reached by a change are taken out of the order and
// put back by a search; more are followed in their places (see updatedInPlace).
constexpr size_t kFewReached = 64;

// The highest sample number of each block of the order's entries that ends
// from entry `noted` up to `end`, one block after another, as the pass that
// writes them reaches their ends; returns where the next block starts.
size_t noteFullBlocks(model::SampleOrder &order, size_t noted, size_t end)
{
    constexpr size_t block = model::SampleOrder::kBlock;
    for (; noted + block <= end; noted += block) {
        qint64 best = 0;
        for (size_t k = noted; k < noted + block; ++k)
            best = std::max(best, order.numbers[k]);
        order.blockHighest[noted / block] = best;
    }
    return noted;
}

// Samples that follow each other in the list mostly follow each other in the
// order too. Entry k held sample `was` (its number before the change) and
// went to entry out - 1 as the sample now at place i, which the change
// reached. The entries after it are taken, each to the entry after the one
// before, while they hold the samples that followed it in the list and still
// do, reached and drawable: each is read where it follows the one before, not
// where its entry says, so that the reads need not wait for the entries.
// Returns how many it took; `broken`: the height of the next one fell below
// the one before, so that the order does not hold.
size_t followRun(model::SampleOrder &order, const PlaceNow &placeNow, const Placing &p, size_t k, qint64 was,
                 size_t out, size_t i, bool &broken)
{
    qint64 *const number = order.numbers.data();
    double *const height = order.heights.data();
    const qint64 *const interval = p.intervals.data();
    const double *const heightNow = p.heights.data();
    const size_t n = order.numbers.size(), top = size_t(p.nIntervals);
    // The entries move, or the samples are renumbered, alike for the whole run.
    const bool renumber = out != k + 1 || i + 1 != size_t(was);
    if (placeNow(size_t(was)) != i + 1)
        return 0;
    // As far as the samples moved alike, each stands where the one before does, one place on.
    const size_t alike = std::min(placeNow.moves->movedAlike(size_t(was)), placeNow.to - (i + 1));
    double last = height[out - 1];
    size_t taken = 0;
    for (; taken < alike && k + 1 + taken < n && number[k + 1 + taken] == was + 1 + qint64(taken); ++taken) {
        const size_t now = i + 1 + taken;
        const double v = heightNow[now];
        // Unsigned, so that an interval below 1 is out of range too.
        if (size_t(interval[now] - 1) >= top || !std::isfinite(v))
            break;
        // The one before it has the number below its own: equal heights keep that order.
        if (!(last <= v)) {
            broken = true;
            break;
        }
        height[out + taken] = v;
        if (renumber)
            number[out + taken] = qint64(now) + 1;
        last = v;
    }
    return taken;
}

// The entries after entry k that hold samples which stood at place
// `beforeTo` or above before a change, and so `shift` places on now, each
// moved to the entry after the one before from entry `out` on and
// renumbered. Returns how many it took.
size_t renumberAbove(model::SampleOrder &order, size_t k, size_t out, std::ptrdiff_t beforeTo,
                     std::ptrdiff_t shift)
{
    qint64 *const number = order.numbers.data();
    double *const height = order.heights.data();
    const size_t n = order.numbers.size();
    size_t taken = 0;
    if (out == k + 1) {
        for (; k + 1 + taken < n && number[k + 1 + taken] > beforeTo; ++taken)
            number[k + 1 + taken] += shift;
    } else {
        for (; k + 1 + taken < n && number[k + 1 + taken] > beforeTo; ++taken) {
            height[out + taken] = height[k + 1 + taken];
            number[out + taken] = number[k + 1 + taken] + shift;
        }
    }
    return taken;
}

// The order after change `c` of the samples, made in place in `order` in one
// pass over its entries from the first the change touched: the gone samples
// and those that can no longer be drawn removed, the others renumbered.
// Samples the change reached are, when many and the list tells where they
// stand now, given their new heights in their places: an interval deleted or
// added below samples moves them all by as much, so their order holds, and
// it is checked, not sorted. The samples that came in (added, a few reached,
// those the list cannot follow, those of intervals the section gained) are
// each put in their place by a search (insertInOrder), as a removal takes one
// out: no memory is taken afresh. False when the order does not hold; `order`
// is then of no use. `ascending`: how many samples from the first on have
// intervals that never fall (SampleList::ascendingCount), so that those below
// the change need not be read when the section lost or gained intervals.
// `samePlaces` tells whether every sample kept its entry.
bool updatedInPlace(model::SampleOrder &order, const model::SampleList::Change &c,
                    const std::optional<model::SampleList::Moves> &moves, const Placing &p,
                    qint64 intervalsBefore, size_t ascending, bool &samePlaces)
{
    const bool follow = moves && c.to - c.from > kFewReached;
    const PlaceNow placeNow{c.from, c.to, c.shift, follow ? &*moves : nullptr};
    // A sample the change did not reach kept its height and interval: it can
    // still be drawn unless its interval went, and it stays in order with
    // the others it did not reach. Those below the change whose intervals
    // ascend to one the section still has need no look.
    const auto belowAtMost = [&](qint64 top) {
        return c.from == 0 || (c.from <= ascending && p.intervals[c.from - 1] <= top);
    };
    const bool intervalsWent = p.nIntervals < intervalsBefore;
    const bool belowMayGo = intervalsWent && !belowAtMost(p.nIntervals);
    std::vector<qint64> &numbers = order.numbers;
    std::vector<double> &heights = order.heights;
    constexpr size_t block = model::SampleOrder::kBlock;
    const size_t n = numbers.size();
    // The entries below the first one the change touched stay as they are,
    // and so does what is noted of their blocks: whole blocks of samples
    // below c.from are passed by their highest number.
    size_t k = 0;
    if (!belowMayGo) {
        while (k + block <= n && order.blockHighest[k / block] <= qint64(c.from))
            k += block;
        while (k < n && numbers[k] <= qint64(c.from))
            ++k;
    } else {
        while (k < n && numbers[k] <= qint64(c.from) && p.intervals[size_t(numbers[k] - 1)] <= p.nIntervals)
            ++k;
    }
    const size_t firstTouched = k;
    size_t kept = k, noted = k / block * block;
    size_t reachedSeen = 0; // entries of samples that stand where the change reached
    bool lastReached = false, moved = false;
    for (; k < n; ++k) {
        const qint64 was = numbers[k];
        const size_t i = placeNow(size_t(was - 1));
        if (i == PlaceNow::kGone) {
            moved = true;
            continue;
        }
        const bool reached = i >= c.from && i < c.to;
        double v;
        if (reached) {
            ++reachedSeen;
            if (!follow || !p.placeable(i)) {
                moved = true;
                continue;
            }
            v = p.heights[i];
        } else {
            if ((i < c.from ? belowMayGo : intervalsWent) && p.intervals[i] > p.nIntervals) {
                moved = true;
                continue;
            }
            v = heights[k];
        }
        const qint64 number = qint64(i) + 1;
        if (kept > 0 && (reached || lastReached)
            && !comesBefore(heights[kept - 1], numbers[kept - 1], v, number))
            return false;
        lastReached = reached;
        // What stays as it was is not written again.
        if (kept != k || reached)
            heights[kept] = v;
        if (kept != k || number != was) {
            numbers[kept] = number;
            moved = true;
        }
        ++kept;
        if (i >= c.to && !intervalsWent) {
            // Those above the change's reach that follow it in the order
            // are renumbered alike, their heights as they were.
            const size_t taken = renumberAbove(order, k, kept, std::ptrdiff_t(c.to) - c.shift, c.shift);
            moved = moved || (taken > 0 && (kept != k + 1 || c.shift != 0));
            kept += taken;
            k += taken;
        }
        if (reached && follow) {
            bool broken = false;
            const size_t taken = followRun(order, placeNow, p, k, was, kept, i, broken);
            if (broken)
                return false;
            moved = moved || (taken > 0 && (kept != k + 1 || i + 1 != size_t(was)));
            reachedSeen += taken;
            kept += taken;
            k += taken;
        }
        if (kept - noted >= block)
            noted = noteFullBlocks(order, noted, kept);
    }
    if (noted < kept)
        order.blockHighest[noted / block] = *std::max_element(numbers.begin() + std::ptrdiff_t(noted),
                                                              numbers.begin() + std::ptrdiff_t(kept));
    heights.resize(kept);
    numbers.resize(kept);
    order.blockHighest.resize((kept + block - 1) / block);

    // The samples that came in. When every place the change reached held a
    // sample of the order, followed in it, none came in there; otherwise
    // those followed are told apart from the others.
    std::vector<Entry> fresh;
    if (!follow || reachedSeen != c.to - c.from) {
        std::vector<bool> followed(c.to - c.from, false);
        if (follow)
            for (size_t e = firstTouched; e < kept; ++e)
                if (size_t(numbers[e] - 1) >= c.from && size_t(numbers[e] - 1) < c.to)
                    followed[size_t(numbers[e] - 1) - c.from] = true;
        for (size_t i = c.from; i < c.to; ++i)
            if (!followed[i - c.from] && p.placeable(i))
                fresh.emplace_back(p.heights[i], qint64(i) + 1);
    }
    if (p.nIntervals > intervalsBefore) {
        // Samples of the intervals gained, outside the change's reach.
        const auto gained = [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i)
                if (p.intervals[i] > intervalsBefore && p.placeable(i))
                    fresh.emplace_back(p.heights[i], qint64(i) + 1);
        };
        if (!belowAtMost(intervalsBefore))
            gained(0, c.from);
        gained(c.to, p.heights.size());
    }
    std::sort(fresh.begin(), fresh.end());
    noteBlockHighest(order, insertInOrder(order, fresh));
    samePlaces = !moved && fresh.empty();
    return true;
}

// The samples' own order `own` with its samples set apart merged into it, as
// arrays.
std::shared_ptr<const model::SampleOrder> merged(const model::SampleOrder &own, const Placing &p)
{
    const size_t m = own.ownCount;
    auto order = std::make_shared<model::SampleOrder>();
    std::vector<double> &heights = order->heights;
    std::vector<qint64> &numbers = order->numbers;
    // Room for samples to come: a page is taken only when it is written.
    heights.reserve(m + m / 8);
    numbers.reserve(m + m / 8);
    size_t r = 0, a = 0;
    for (size_t i = 0; i < m; ++i) {
        if (a < own.apart.size() && size_t(own.apart[a] - 1) == i) {
            ++a;
            continue;
        }
        const double v = p.heights[i];
        const qint64 j = qint64(i) + 1;
        for (; r < own.numbers.size() && comesBefore(own.heights[r], own.numbers[r], v, j); ++r) {
            heights.push_back(own.heights[r]);
            numbers.push_back(own.numbers[r]);
        }
        heights.push_back(v);
        numbers.push_back(j);
    }
    heights.insert(heights.end(), own.heights.begin() + std::ptrdiff_t(r), own.heights.end());
    numbers.insert(numbers.end(), own.numbers.begin() + std::ptrdiff_t(r), own.numbers.end());
    noteBlockHighest(*order);
    return order;
}

// The samples' own order after change `c`, from `kept`, the own order made
// before it (taken when nothing else holds it, otherwise copied): the
// samples set apart are renumbered, and those the change reached are looked
// at with their neighbours in the own order; each that stands out of place
// there, or cannot be drawn, is set apart. The samples the change did not
// reach kept their heights and their order, and can still be drawn unless
// the section lost the interval they lie in. With too many samples set
// apart, the order is merged into arrays.
std::shared_ptr<const model::SampleOrder> ownOrderAfter(std::shared_ptr<const model::SampleOrder> &kept,
                                                        const Placing &p, const model::SampleList::Change &c,
                                                        qint64 intervalsBefore, const model::SampleList &list)
{
    const size_t m = p.heights.size();
    // The samples looked at again, lo..hi - 1 (places now).
    size_t lo = std::min(c.from, m), hi = std::clamp(c.to, lo, m);
    if (p.nIntervals < intervalsBefore && m > 0) {
        // With fewer intervals, the samples that lie above the top can no
        // longer be drawn: among the first ones, whose intervals ascend, the
        // last of them, found by a search; the others (those added since the
        // list was read, say) are all looked at again.
        const size_t ascending = list.ascendingCount();
        const size_t gone = size_t(std::partition_point(p.intervals.begin(),
                                                        p.intervals.begin() + std::ptrdiff_t(ascending),
                                                        [&](qint64 v) { return v <= p.nIntervals; })
                                   - p.intervals.begin());
        if (gone < m) {
            lo = std::min(lo, gone);
            hi = m;
        }
    }
    std::shared_ptr<model::SampleOrder> own = kept.use_count() == 1
        ? std::const_pointer_cast<model::SampleOrder>(std::move(kept))
        : std::make_shared<model::SampleOrder>(*kept);

    // Where sample `number` of before the change stands now (from 1); 0 for
    // one the change reached, or looked at again.
    const auto numberNow = [&](qint64 number) -> qint64 {
        const size_t i = size_t(number - 1);
        size_t at;
        if (i < c.from)
            at = i;
        else if (std::ptrdiff_t(i) >= std::ptrdiff_t(c.to) - c.shift)
            at = size_t(std::ptrdiff_t(i) + c.shift);
        else
            return 0;
        return at >= lo && at < hi ? 0 : qint64(at) + 1;
    };
    // Renumbered, the samples set apart keep their order, and so do the
    // entries: those above the change move alike, and stay above those below it.
    size_t left = 0;
    for (const qint64 number : own->apart)
        if (const qint64 now = numberNow(number))
            own->apart[left++] = now;
    own->apart.resize(left);
    std::vector<Entry> fresh;
    if (p.nIntervals > intervalsBefore) {
        // Samples set apart in an interval the section gained can be drawn:
        // those that can be are all put in the entries again.
        for (const qint64 number : own->apart)
            if (p.placeable(size_t(number - 1)))
                fresh.emplace_back(p.heights[size_t(number - 1)], number);
        own->heights.clear();
        own->numbers.clear();
    } else {
        left = 0;
        for (size_t k = 0; k < own->numbers.size(); ++k)
            if (const qint64 now = numberNow(own->numbers[k])) {
                own->heights[left] = own->heights[k];
                own->numbers[left++] = now;
            }
        own->heights.resize(left);
        own->numbers.resize(left);
    }

    // The neighbours of the samples looked at in the own order: the nearest
    // below and above that are not set apart.
    const auto isApart = [&](size_t i) {
        return std::binary_search(own->apart.begin(), own->apart.end(), qint64(i) + 1);
    };
    size_t below = lo; // the one below is below - 1
    while (below > 0 && isApart(below - 1))
        --below;
    size_t above = hi;
    while (above < m && isApart(above))
        ++above;
    double lowest = below > 0 ? p.heights[below - 1] : -std::numeric_limits<double>::infinity();
    const double highest = above < m ? p.heights[above] : std::numeric_limits<double>::infinity();
    // Each sample in its place after the one before is kept in the own
    // order; the others are set apart. Pieces whose samples all are (an
    // edit that lifts many puts few out of place) are looked at as a whole,
    // as ownOrderHolds does, one by one only where one is not.
    std::vector<qint64> setApart;
    const size_t ascending = list.knownAscendingCount().value_or(0);
    constexpr size_t piece = 4096;
    for (size_t start = lo; start < hi;) {
        const size_t end = std::min(hi, start + piece);
        if (lowest <= p.heights[start] && p.heights[end - 1] <= highest
            && ownOrderHolds(p, start, end, ascending)) {
            lowest = p.heights[end - 1];
            start = end;
            continue;
        }
        for (size_t i = start; i < end; ++i) {
            const double v = p.heights[i];
            if (p.placeable(i) && lowest <= v && v <= highest) {
                lowest = v;
                continue;
            }
            setApart.push_back(qint64(i) + 1);
            if (p.placeable(i))
                fresh.emplace_back(v, qint64(i) + 1);
        }
        start = end;
    }
    own->apart.insert(std::lower_bound(own->apart.begin(), own->apart.end(), qint64(lo) + 1),
                      setApart.begin(), setApart.end());
    std::sort(fresh.begin(), fresh.end());
    insertInOrder(*own, fresh);
    noteBlockHighest(*own);
    own->samplesOwnOrder = true;
    own->ownCount = m;
    if (own->apart.size() > apartMost(m))
        return merged(*own, p);
    return own;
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
    const std::vector<double> &heights = twoWayTime ? timesKept(s, tops, change) : s.samples.drawnHeights();
    s.samples.restartJournal(model::JournalReader::SampleOrder);
    const Placing placing{heights, s.samples.intervals(), s.nIntervals(),
                          twoWayTime ? 0 : s.samples.knownDrawnAscendingCount().value_or(0)};

    // An edit seldom changes the samples' order: a thickness changed below
    // some moves them all by as much, an update of a sample's text moves
    // none. The order kept before is tried first; held by nothing else, it
    // takes the new heights in place. Otherwise the samples added, gone or
    // moved are put in or taken out where they stand in it, and anything
    // else is sorted anew.
    std::shared_ptr<const model::SampleOrder> order;
    if (cache.order && cache.order->samplesOwnOrder) {
        // The samples' own order was their order by height: it still is
        // where the edit left it so, otherwise the samples it reached are
        // put among the others.
        if (change)
            order = ownOrderAfter(cache.order, placing, *change, cache.nIntervals, s.samples);
        if (!order)
            order = ownOrSorted(placing);
        cache.positionsOf = nullptr;
    }
    // The kept order to change, copied when something else holds it.
    const auto ownOrder = [&cache] {
        auto own = cache.order.use_count() == 1 ? std::const_pointer_cast<model::SampleOrder>(cache.order)
                                                : std::make_shared<model::SampleOrder>(*cache.order);
        if (cache.positionsOf == cache.order.get())
            cache.positionsOf = own.get(); // the same numbers in the same places
        return own;
    };
    if (!order && cache.order && change && change->shift == 0 && cache.nIntervals == s.nIntervals()
        && change->to - change->from <= kFewReached) {
        // Only the few samples the edit reached, and their neighbours, are
        // looked at: the others kept their heights and, with as many
        // intervals as before, whether they can be drawn.
        if (cache.positionsOf != cache.order.get() || cache.positions.size() != m)
            placeInOrder(cache, *cache.order, m);
        auto same = ownOrder();
        const bool stillSorted = newHeightsAround(*same, cache.positions, placing, change->from, change->to);
        cache.order = std::move(same); // the same samples in the same places
        if (stillSorted)
            order = cache.order;
    }
    if (!order && cache.order && change) {
        // Samples added, removed, renumbered, moved or lifted: the order
        // kept is changed where they stand.
        auto own = ownOrder();
        const bool positionsKept = cache.positionsOf == own.get();
        bool samePlaces = false;
        const size_t ascending = cache.nIntervals != s.nIntervals() ? s.samples.ascendingCount() : 0;
        if (updatedInPlace(*own, *change, moves, placing, cache.nIntervals, ascending, samePlaces))
            order = std::move(own);
        if (!order || !samePlaces || !positionsKept)
            cache.positionsOf = nullptr;
    }
    if (!order && cache.order && !change && stillInOrder(*cache.order, placing)) {
        auto same = ownOrder();
        for (size_t k = 0; k < same->numbers.size(); ++k)
            same->heights[k] = placing.heights[size_t(same->numbers[k] - 1)];
        order = std::move(same);
    }
    if (!order) {
        order = ownOrSorted(placing);
        cache.positionsOf = nullptr;
    }
    // Every sample in its own order: the list is told, so that the next
    // lift of its samples keeps that known.
    if (!twoWayTime && order->samplesOwnOrder && order->apart.empty() && order->numbers.empty()
        && order->ownCount == m)
        s.samples.noteDrawnAscending(m);
    cache.order = order;
    cache.samples = m;
    cache.samplesRevision = s.samples.revision();
    cache.intervalsRevision = intervals;
    cache.nIntervals = s.nIntervals();
    cache.twoWayTime = twoWayTime;
    return order;
}

size_t OrderedRun::indexOf(size_t r) const
{
    if (skipped_.empty())
        return r;
    // Before the j-th sample skipped (from 0) stand skipped_[j] - 1 - j
    // entries: the samples skipped below entry r are those before which
    // stand at most r.
    size_t lo = 0, hi = skipped_.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (size_t(skipped_[mid] - 1) - mid <= r)
            lo = mid + 1;
        else
            hi = mid;
    }
    return r + lo;
}

qint64 OrderedRun::highestIn(size_t first, size_t last) const
{
    // The own order's numbers ascend.
    return numbers_ ? order_->highestIn(first, last) : qint64(indexOf(last - 1)) + 1;
}

std::vector<OrderedRun> orderedRuns(const model::Section &s, const model::SampleOrder &order)
{
    std::vector<OrderedRun> runs;
    if (order.samplesOwnOrder) {
        const std::vector<double> &heights = model::drawsTwoWayTime(s) ? s.sampleOrderCache.heights
                                                                       : s.samples.drawnHeights();
        OrderedRun own;
        own.heights_ = heights.data();
        own.skipped_ = order.apart;
        const size_t count = std::min(heights.size(), order.ownCount);
        own.size_ = count > order.apart.size() ? count - order.apart.size() : 0;
        if (own.size_ > 0)
            runs.push_back(own);
    }
    if (!order.numbers.empty()) {
        OrderedRun arrays;
        arrays.heights_ = order.heights.data();
        arrays.numbers_ = order.numbers.data();
        arrays.order_ = &order;
        arrays.size_ = order.numbers.size();
        runs.push_back(arrays);
    }
    return runs;
}

} // namespace plot
