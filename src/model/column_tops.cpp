#include "model/column_tops.h"

#include "model/computations.h"

#include <algorithm>
#include <limits>

namespace model {

std::shared_ptr<const KeptTops> keptTops(const Section &s)
{
    TopsCache &cache = s.topsCache;
    const bool twoWayTime = drawsTwoWayTime(s);
    if (!cache.tops || cache.revision != s.intervals.revision() || cache.twoWayTime != twoWayTime) {
        auto kept = std::make_shared<KeptTops>();
        kept->tops = cumulativeTops(s);
        kept->ascending = std::is_sorted(kept->tops.begin(), kept->tops.end());
        const size_t n = s.intervals.size();
        std::vector<double> &lowest = kept->lowestBaseFrom;
        lowest.assign(n + 2, std::numeric_limits<double>::infinity());
        for (size_t i = n; i >= 1; --i)
            lowest[i] = std::min(kept->tops[i] - heightInUse(s, s.intervals[i - 1]), lowest[i + 1]);
        cache = {std::move(kept), s.intervals.revision(), twoWayTime};
    }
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
