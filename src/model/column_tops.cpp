#include "model/column_tops.h"

#include "model/computations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace model {

namespace {

// What the kept tops hold of interval i + 1.
void read(KeptTops &kept, size_t i, const Section &s, const interval &iv)
{
    kept.heights[i] = heightInUse(s, iv);
    kept.sizes[i] = std::abs(iv.thickness);
    kept.velocities[i] = iv.velocity;
}

// The tops from element `from` on, and what follows from them, out of the
// heights (as cumulativeTops adds them, in the same order, so bit for bit).
void sumFrom(KeptTops &kept, size_t from)
{
    const size_t n = kept.heights.size();
    kept.tops.resize(n + 1);
    kept.tops[0] = 0.0;
    for (size_t k = std::max<size_t>(from, 0) + 1; k <= n; ++k)
        kept.tops[k] = kept.tops[k - 1] + kept.heights[k - 1];
    kept.ascending = std::is_sorted(kept.tops.begin(), kept.tops.end());
    std::vector<double> &lowest = kept.lowestBaseFrom;
    lowest.assign(n + 2, std::numeric_limits<double>::infinity());
    for (size_t i = n; i >= 1; --i)
        lowest[i] = std::min(kept.tops[i] - kept.heights[i - 1], lowest[i + 1]);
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
    for (size_t i = change.from; i < change.to; ++i)
        read(*kept, i, s, s.intervals[i]);
    sumFrom(*kept, change.from);
    return kept;
}

} // namespace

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
