#include "model/length_limits.h"

#include "model/computations.h"

#include <cmath>

namespace model {

LengthBudget::LengthBudget(const Section &s)
{
    for (const interval &iv : s.intervals) {
        total_ += std::abs(iv.thickness);
        if (iv.velocity > 0 && (slowest_ == 0 || iv.velocity < slowest_))
            slowest_ = iv.velocity;
    }
}

LengthBudget::Problem LengthBudget::add(double thickness)
{
    if (!std::isfinite(thickness))
        return Problem::NotFinite;
    const double total = total_ + std::abs(thickness);
    if (!std::isfinite(total))
        return Problem::Total;
    if (!std::isfinite(twoWayTimeMs(std::abs(thickness), slowest_)))
        return Problem::TwoWayTime;
    total_ = total;
    return Problem::None;
}

} // namespace model
