#include "model/length_limits.h"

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

} // namespace

LengthBudget::LengthBudget(const Section &s, qint64 except)
{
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
