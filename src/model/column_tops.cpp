#include "model/column_tops.h"

#include "model/computations.h"

#include <algorithm>

namespace model {

std::shared_ptr<const KeptTops> keptTops(const Section &s)
{
    TopsCache &cache = s.topsCache;
    const bool twoWayTime = drawsTwoWayTime(s);
    if (!cache.tops || cache.revision != s.intervals.revision() || cache.twoWayTime != twoWayTime) {
        auto kept = std::make_shared<KeptTops>();
        kept->tops = cumulativeTops(s);
        kept->ascending = std::is_sorted(kept->tops.begin(), kept->tops.end());
        cache = {std::move(kept), s.intervals.revision(), twoWayTime};
    }
    return cache.tops;
}

} // namespace model
