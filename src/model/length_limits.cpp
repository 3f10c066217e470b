#include "model/length_limits.h"

#include "model/column_tops.h"
#include "model/computations.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

// The slower of two velocities, a velocity not above 0 being none.
double slower(double a, double b)
{
    if (a <= 0)
        return b;
    if (b <= 0)
        return a;
    return std::min(a, b);
}

constexpr size_t kNone = size_t(-1);

} // namespace

// What a budget starts from, reckoned once per change of the intervals from
// the kept tops' copies of their sizes and velocities: the total, and the two
// thickest sizes and the two slowest velocities, so that a budget leaving out
// any one interval is had without a walk.
struct LengthSummary {
    // False when a size or the total is no finite number, or a velocity is
    // NaN: the budget then walks the intervals itself.
    bool usable = true;
    double total = 0;
    double thickest[2] = {0, 0}; // the first is interval thickestAt + 1's
    size_t thickestAt = kNone;
    double slowest[2] = {0, 0}; // 0: none; the first is interval slowestAt + 1's
    size_t slowestAt = kNone;
};

namespace {

std::shared_ptr<const LengthSummary> summaryOf(const KeptTops &kept)
{
    auto sum = std::make_shared<LengthSummary>();
    for (size_t i = 0; i < kept.sizes.size(); ++i) {
        const double size = kept.sizes[i];
        const double velocity = kept.velocities[i];
        if (!std::isfinite(size) || std::isnan(velocity)) {
            sum->usable = false;
            return sum;
        }
        sum->total += size;
        if (size > sum->thickest[0]) {
            sum->thickest[1] = sum->thickest[0];
            sum->thickest[0] = size;
            sum->thickestAt = i;
        } else if (size > sum->thickest[1]) {
            sum->thickest[1] = size;
        }
        if (velocity > 0) {
            if (sum->slowest[0] <= 0 || velocity < sum->slowest[0]) {
                sum->slowest[1] = sum->slowest[0];
                sum->slowest[0] = velocity;
                sum->slowestAt = i;
            } else if (sum->slowest[1] <= 0 || velocity < sum->slowest[1]) {
                sum->slowest[1] = velocity;
            }
        }
    }
    sum->usable = std::isfinite(sum->total);
    return sum;
}

std::shared_ptr<const LengthSummary> keptSummary(const Section &s)
{
    LengthSummaryCache &cache = s.lengthSummaryCache;
    const std::shared_ptr<const KeptTops> kept = keptTops(s);
    if (!cache.summary || cache.revision != s.intervals.revision())
        cache = {summaryOf(*kept), s.intervals.revision()};
    return cache.summary;
}

} // namespace

LengthBudget::LengthBudget(const Section &s, qint64 except)
{
    const std::shared_ptr<const LengthSummary> sum = keptSummary(s);
    if (sum->usable) {
        const std::shared_ptr<const KeptTops> kept = keptTops(s);
        const size_t left = s.hasInterval(except) ? size_t(except - 1) : kNone;
        total_ = left == kNone ? sum->total : sum->total - kept->sizes[left];
        thickest_ = sum->thickest[left == sum->thickestAt ? 1 : 0];
        slowest_ = sum->slowest[left == sum->slowestAt ? 1 : 0];
        return;
    }
    for (qint64 i = 1; i <= s.nIntervals(); ++i) {
        if (i == except)
            continue;
        const interval &iv = s.intervalAt(i);
        total_ += std::abs(iv.thickness);
        thickest_ = std::max(thickest_, std::abs(iv.thickness));
        slowest_ = slower(slowest_, iv.velocity);
    }
}

LengthBudget::Problem LengthBudget::add(double thickness, double velocity)
{
    if (!std::isfinite(thickness) || !std::isfinite(velocity))
        return Problem::NotFinite;
    const double size = std::abs(thickness);
    const double total = total_ + size;
    if (!std::isfinite(total))
        return Problem::Total;
    // The times are reckoned as a read reckons them (twoWayTimeMs).
    const double thickest = std::max(thickest_, size);
    if (!std::isfinite(twoWayTimeMs(thickest, velocity)))
        return Problem::Velocity;
    const double slowest = slower(slowest_, velocity);
    if (!std::isfinite(twoWayTimeMs(size, slowest)))
        return Problem::TwoWayTime;
    total_ = total;
    thickest_ = thickest;
    slowest_ = slowest;
    return Problem::None;
}

} // namespace model
