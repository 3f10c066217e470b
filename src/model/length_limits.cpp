/*
 * Keeps three running figures, the summed size, the thickest interval and the slowest velocity,
 * which stand for the whole section while further intervals are tested. The constructor takes them
 * from the kept column tops, or from a walk where those figures are unusable. Each accepted add()
 * moves them on, so several intervals can be tested in a row before the section changes.
 */
#include "model/length_limits.h"

#include "model/column_tops.h"
#include "model/computations.h"

#include <algorithm>
#include <cmath>

namespace model {

LengthBudget::LengthBudget(const Section &s, qint64 except)
{
    const std::shared_ptr<const KeptTops> kept = keptTops(s);
    const LengthSummary sum = kept->lengths();
    if (sum.usable && std::isfinite(sum.total)) {
        const size_t left = s.hasInterval(except) ? size_t(except - 1) : LengthSummary::kNone;
        total_ = left == LengthSummary::kNone ? sum.total
                                              : sum.total - std::abs(s.intervalAt(except).thickness);
        // Entry 1 serves when the left-out interval is itself the thickest: sizes 5, 9, 7 without
        // interval 2 give 7.
        thickest_ = sum.thickest[left == sum.thickestAt ? 1 : 0];
        slowest_ = sum.slowest[left == sum.slowestAt ? 1 : 0];
        return;
    }
    // A size or a total that is no number: the walk gives what a read would.
    for (qint64 i = 1; i <= s.nIntervals(); ++i) {
        if (i == except)
            continue;
        const interval &iv = s.intervalAt(i);
        total_ += std::abs(iv.thickness);
        thickest_ = std::max(thickest_, std::abs(iv.thickness));
        slowest_ = slowerVelocity(slowest_, iv.velocity);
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
    // The new velocity meets the thickest interval here and the new thickness the slowest velocity
    // below; pairings among earlier intervals are not retested.
    if (!std::isfinite(twoWayTimeMs(thickest, velocity)))
        return Problem::Velocity;
    const double slowest = slowerVelocity(slowest_, velocity);
    if (!std::isfinite(twoWayTimeMs(size, slowest)))
        return Problem::TwoWayTime;
    total_ = total;
    thickest_ = thickest;
    slowest_ = slowest;
    return Problem::None;
}

} // namespace model
