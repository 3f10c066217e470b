#pragma once
// The limits the section table reader holds lengths to, for a path that
// brings many intervals into a section at once (column import): every
// thickness a number, every height of the column a number, and every two-way
// time a number at the velocities a read would give the new intervals.
// Checked before the section changes, so that what the path stores, the
// table writes and reads back.

#include "model/section.h"

namespace model {

class LengthBudget {
public:
    /// Starts from the section's intervals as they are.
    explicit LengthBudget(const Section &s);

    enum class Problem {
        None,
        NotFinite,  // the thickness itself is no finite number
        Total,      // it takes the sum of the section's thicknesses out of range
        TwoWayTime, // its two-way time at the section's slowest velocity is out of range
    };
    /// Takes one more interval's thickness (section unit) into the budget.
    /// A refused thickness leaves the budget as it was.
    Problem add(double thickness);

private:
    // The sum of the sizes bounds every partial sum, whatever the order.
    double total_ = 0;
    // A read gives an interval without a velocity the velocity of a
    // neighbour: any thickness may meet the slowest one.
    double slowest_ = 0; // 0: the section has no velocity
};

} // namespace model
