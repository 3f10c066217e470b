#include "model/column_tops.h"

#include "model/computations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace model {

namespace {

// Sets a kept value; true when it differs (bit for bit) from what it replaced.
bool renew(double &kept, double value)
{
    const bool differs = std::memcmp(&kept, &value, sizeof value) != 0;
    kept = value;
    return differs;
}

// What the kept tops hold of interval i + 1.
struct Renewed {
    bool height = false;
    bool length = false; // its size or its velocity
};
Renewed read(KeptTops &kept, size_t i, const Section &s, const interval &iv)
{
    Renewed r;
    r.height = renew(kept.heights[i], heightInUse(s, iv));
    r.length = renew(kept.sizes[i], std::abs(iv.thickness));
    r.length = renew(kept.velocities[i], iv.velocity) || r.length;
    return r;
}

// The lengths of the blocks from `first` up to (not including) `last`,
// taken anew from the sizes and velocities.
void summarizeBlocks(KeptTops &kept, size_t first, size_t last)
{
    constexpr size_t B = KeptTops::kLengthBlock;
    const size_t n = kept.sizes.size();
    kept.lengthBlocks.resize((n + B - 1) / B);
    last = std::min(last, kept.lengthBlocks.size());
    for (size_t b = first; b < last; ++b) {
        LengthSummary block;
        for (size_t i = b * B; i < std::min(n, (b + 1) * B); ++i)
            block.add(i, kept.sizes[i], kept.velocities[i]);
        kept.lengthBlocks[b] = block;
    }
}

// The tops from element `from` on out of the heights (as cumulativeTops adds
// them, in the same order, so bit for bit). The tops up to `from` are as
// they were, and so is a descent among them.
void sumFrom(KeptTops &kept, size_t from)
{
    const size_t n = kept.heights.size();
    std::vector<double> &tops = kept.tops;
    tops.resize(n + 1);
    tops[0] = 0.0;
    from = std::min(from, n);
    size_t descent = kept.firstDescent <= from ? kept.firstDescent : KeptTops::kNoDescent;
    for (size_t k = from + 1; k <= n; ++k) {
        tops[k] = tops[k - 1] + kept.heights[k - 1];
        if (tops[k] < tops[k - 1] && descent == KeptTops::kNoDescent)
            descent = k;
    }
    kept.firstDescent = descent;
    kept.ascending = descent == KeptTops::kNoDescent;
    forgetLowestBases(kept);
}

// The kept tops brought up to the intervals after `change`, from `old`
// (which nothing else holds when `reuse` is set); nothing when the change
// does not fit them.
std::shared_ptr<KeptTops> updated(const Section &s, const std::shared_ptr<const KeptTops> &old, bool reuse,
                                  const IntervalList::Change &change)
{
    const size_t n = s.intervals.size();
    const size_t m = old->heights.size();
    if (change.from > change.to || change.to > n || qint64(n) != qint64(m) + change.shift
        || change.from > std::min(n, m)
        || (change.shift > 0 && change.to - change.from < size_t(change.shift)))
        return nullptr;
    auto kept = reuse ? std::const_pointer_cast<KeptTops>(old) : std::make_shared<KeptTops>(*old);
    for (std::vector<double> *v : {&kept->heights, &kept->sizes, &kept->velocities}) {
        if (change.shift > 0)
            v->insert(v->begin() + std::ptrdiff_t(change.from), size_t(change.shift), 0.0);
        else if (change.shift < 0)
            v->erase(v->begin() + std::ptrdiff_t(change.from),
                     v->begin() + std::ptrdiff_t(change.from) - change.shift);
    }
    // An interval reached for something else (its notes, its samples' IDs)
    // leaves the sums as they were.
    Renewed any{change.shift != 0, change.shift != 0};
    for (size_t i = change.from; i < change.to; ++i) {
        const Renewed r = read(*kept, i, s, s.intervals[i]);
        any.height = any.height || r.height;
        any.length = any.length || r.length;
    }
    if (any.height)
        sumFrom(*kept, change.from);
    // The blocks the change reaches; with a shift, every one above it.
    constexpr size_t B = KeptTops::kLengthBlock;
    if (any.length)
        summarizeBlocks(*kept, change.from / B, change.shift == 0 ? (change.to + B - 1) / B : size_t(-1));
    return kept;
}

} // namespace

void forgetLowestBases(KeptTops &kept) { kept.lowestBaseFromKept_ = false; }

namespace {

// Whether velocity a is slower than b (a velocity not above 0 is none).
bool slowerThan(double a, double b) { return a > 0 && (b <= 0 || a < b); }

} // namespace

void LengthSummary::add(size_t i, double size, double velocity)
{
    // What merge() would make of a run of this one interval, without making the run.
    usable = usable && std::isfinite(size) && !std::isnan(velocity);
    total += size;
    if (size > thickest[0]) {
        thickest[1] = thickest[0];
        thickest[0] = size;
        thickestAt = i;
    } else if (size > thickest[1]) {
        thickest[1] = size;
    }
    if (slowerThan(velocity, slowest[0])) {
        slowest[1] = slowest[0];
        slowest[0] = velocity;
        slowestAt = i;
    } else if (slowerThan(velocity, slowest[1])) {
        slowest[1] = velocity;
    }
}

void LengthSummary::merge(const LengthSummary &above)
{
    usable = usable && above.usable;
    total += above.total;
    if (above.thickest[0] > thickest[0]) {
        thickest[1] = std::max(thickest[0], above.thickest[1]);
        thickest[0] = above.thickest[0];
        thickestAt = above.thickestAt;
    } else {
        thickest[1] = std::max(thickest[1], above.thickest[0]);
    }
    if (slowerThan(above.slowest[0], slowest[0])) {
        slowest[1] = slowerVelocity(slowest[0], above.slowest[1]);
        slowest[0] = above.slowest[0];
        slowestAt = above.slowestAt;
    } else {
        slowest[1] = slowerVelocity(slowest[1], above.slowest[0]);
    }
}

LengthSummary KeptTops::lengths() const
{
    LengthSummary all;
    for (const LengthSummary &block : lengthBlocks)
        all.merge(block);
    return all;
}

const std::vector<double> &KeptTops::lowestBaseFrom() const
{
    if (lowestBaseFromKept_)
        return lowestBaseFrom_;
    const size_t n = heights.size();
    std::vector<double> &lowest = lowestBaseFrom_;
    lowest.assign(n + 2, std::numeric_limits<double>::infinity());
    for (size_t i = n; i >= 1; --i)
        lowest[i] = std::min(tops[i] - heights[i - 1], lowest[i + 1]);
    lowestBaseFromKept_ = true;
    return lowest;
}

std::shared_ptr<const KeptTops> keptTops(const Section &s)
{
    TopsCache &cache = s.topsCache;
    const bool twoWayTime = drawsTwoWayTime(s);
    if (cache.tops && cache.revision == s.intervals.revision() && cache.twoWayTime == twoWayTime)
        return cache.tops;

    std::shared_ptr<KeptTops> kept;
    if (cache.tops && cache.twoWayTime == twoWayTime) {
        if (const auto change = s.intervals.changeSince(cache.revision)) {
            // Only the cache holds the old tops: they are brought up to date
            // in place rather than copied.
            const bool reuse = cache.tops.use_count() == 1;
            kept = updated(s, cache.tops, reuse, *change);
        }
    }
    if (!kept) {
        kept = std::make_shared<KeptTops>();
        const size_t n = s.intervals.size();
        for (std::vector<double> *v : {&kept->heights, &kept->sizes, &kept->velocities})
            v->resize(n);
        for (size_t i = 0; i < n; ++i)
            read(*kept, i, s, s.intervals[i]);
        sumFrom(*kept, 0);
        summarizeBlocks(*kept, 0, size_t(-1));
    }
    s.intervals.restartJournal();
    cache = {std::move(kept), s.intervals.revision(), twoWayTime};
    return cache.tops;
}

std::shared_ptr<const std::vector<double>> keptThicknessTops(const Section &s)
{
    if (!drawsTwoWayTime(s)) {
        const std::shared_ptr<const KeptTops> kept = keptTops(s);
        return {kept, &kept->tops};
    }
    ThicknessTopsCache &cache = s.thicknessTopsCache;
    if (!cache.tops || cache.revision != s.intervals.revision())
        cache = {std::make_shared<const std::vector<double>>(cumulativeThicknessTops(s)),
                 s.intervals.revision()};
    return cache.tops;
}

} // namespace model
