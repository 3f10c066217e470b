#pragma once
// The limits the section table reader holds lengths to, for every path that
// brings intervals into a section or changes one (the interval page, the
// column import, the well import): every thickness a number, every height of
// the column a number, and every two-way time a number at the velocities a
// read would give the intervals. Checked before the section changes, so that
// what the path stores, the table writes and reads back.

#include "model/section.h"

namespace model {

class LengthBudget {
public:
    /// Starts from the section's intervals as they are, leaving out interval
    /// `except` (1-based; 0 leaves out none), whose values a page is about to
    /// replace.
    explicit LengthBudget(const Section &s, qint64 except = 0);

    enum class Problem {
        None,
        NotFinite,  // the thickness or the velocity itself is no finite number
        Total,      // the thickness takes the sum of the section's thicknesses out of range
        Velocity,   // the velocity gives the thickest interval no finite two-way time
        TwoWayTime, // the thickness has no finite two-way time at the section's slowest velocity
    };
    /// Takes one more interval's thickness and velocity (both in the section
    /// unit; a velocity not above 0 is none) into the budget. A refused
    /// interval leaves the budget as it was.
    Problem add(double thickness, double velocity = 0);

private:
    // The sum of the sizes bounds every partial sum, whatever the order.
    double total_ = 0;
    // A read gives an interval without a velocity the velocity of a
    // neighbour: any thickness may meet any velocity, so the thickest one
    // meets the slowest.
    double thickest_ = 0;
    double slowest_ = 0; // 0: no velocity yet
};

} // namespace model
