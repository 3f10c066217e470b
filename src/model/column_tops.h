#pragma once
// The tops of the column, kept with the section: summed once per change of
// the intervals or of the axis, however often the column is painted, hit or
// exported in between.

#include "model/section.h"
#include "model/tops.h"

#include <memory>
#include <vector>

namespace model {

/// The lengths of a run of intervals as the section's length limits reckon
/// them (length_limits.h): the sum of their sizes (thicknesses without their
/// sign), the two largest sizes and the two slowest velocities (a velocity
/// not above 0 is none), so that leaving out any one interval needs no walk.
struct LengthSummary {
    static constexpr size_t kNone = size_t(-1);
    // False when a size is no finite number or a velocity is NaN: the limits
    // are then reckoned by a walk of the intervals.
    bool usable = true;
    double total = 0;
    double thickest[2] = {0, 0}; // the first is the size of interval thickestAt + 1
    size_t thickestAt = kNone;
    double slowest[2] = {0, 0}; // 0: none; the first is the velocity of interval slowestAt + 1
    size_t slowestAt = kNone;

    /// Takes interval i + 1 in, after those already taken.
    void add(size_t i, double size, double velocity);
    /// Takes the intervals of `above`, which follow these, in.
    void merge(const LengthSummary &above);
};

/// The tops keptTops gives, with what searches over them need.
struct KeptTops {
    // As cumulativeTops sums them: element n is the top of interval n on the
    // axis in use, element 0 is 0.
    Tops tops;
    // No top below the one before it, so that heights can be searched.
    bool ascending = true;
    // The first element of tops below the one before it; kNoDescent: none.
    static constexpr size_t kNoDescent = size_t(-1);
    size_t firstDescent = kNoDescent;
    // Element i: the height in use of interval i + 1, as the tops sum it.
    std::vector<double> heights;
    // How many of them are below 0: only then can a top fall.
    size_t negativeHeights = 0;
    // The lengths of consecutive runs of about kLengthRun intervals, from
    // the base. A change renews only the runs it reaches: an insertion or a
    // removal changes the length of its run, not the runs above it.
    static constexpr size_t kLengthRun = 1024;
    struct LengthRun {
        size_t count = 0;
        LengthSummary lengths; // its intervals counted from the run's first
    };
    std::vector<LengthRun> lengthRuns;

    double total() const { return tops.back(); }
    /// The lengths of all the intervals.
    LengthSummary lengths() const;
};

/// The tops of the section's column on the axis in use, equal bit for bit to
/// cumulativeTops(s). They are summed again only when the intervals or the
/// axis changed since the last call: thicknesses, two-way times, velocities
/// and units all live in the intervals, whose list gives itself a new
/// revision whenever it can have changed (interval_list.h), and the axis is
/// asked of the section each time. When the list can tell which intervals
/// changed since (an edit of a few), only their heights are read again and
/// the sums are redone from the lowest of them. What a call returns stays as
/// it is for as long as it is held, whatever happens to the section after.
///
/// For code that reads the section (paint, hit tests, exports). Code that is
/// changing intervals sums afresh: a reference to an interval taken before a
/// call and written through after it would change a top behind the list's back.
std::shared_ptr<const KeptTops> keptTops(const Section &s);

/// The thickness-only tops (as cumulativeThicknessTops sums them: element n is
/// the height of the top of interval n above the section base, element 0 is
/// 0), kept as keptTops keeps its tops and under the same rules. While the
/// plot does not show two-way time they are keptTops' own.
std::shared_ptr<const Tops> keptThicknessTops(const Section &s);

} // namespace model
