#pragma once
// Computations on a section: cumulative heights and two-way times, unit
// conversion, velocity extrapolation and the linking of samples to intervals.

#include "model/section.h"

#include <vector>

namespace model {

/// True when heights are drawn as two-way times (hasVelocity and myPlot.twoWayTime).
bool drawsTwoWayTime(const Section &s);

/// The height of one interval on the axis in use: its two-way time while the
/// plot shows time, its thickness otherwise; a value that is not finite
/// counts as 0, so that one bad interval cannot move every top above it.
double heightInUse(const Section &s, const interval &iv);
/// The same on the axis `twoWayTime` names.
double heightOf(const interval &iv, bool twoWayTime);

/// Height of the top of interval n, summed afresh: two-way times while the
/// plot shows time, thicknesses otherwise. 0 for n below 1. For drawing only.
double CummThicknessToInt(const Section &s, qint64 n);
/// Height of the top of interval n in section units, whatever the plot shows.
double thicknessToTop(const Section &s, qint64 n);

/// The heights the tops sum, element i for interval i + 1: two-way times or
/// thicknesses, a value that is not finite counting as 0.
std::vector<double> intervalHeights(const Section &s, bool twoWayTime);

/// Prefix sums for loops over many intervals (one per paint, export or
/// import): element n is the top of interval n (element 0 is 0), summed as
/// the per-call sums are (in runs, tops.h) so the results are identical.
std::vector<double> cumulativeTops(const Section &s);           // as CummThicknessToInt
std::vector<double> cumulativeThicknessTops(const Section &s);  // as thicknessToTop

/// The slower of two velocities, a velocity not above 0 being none.
double slowerVelocity(double a, double b);

/// The two-way travel time in milliseconds through a thickness at a sonic
/// velocity (both in the section unit): 0 unless the velocity is positive.
double twoWayTimeMs(double thickness, double velocity);
/// Whether some velocity gives the thickness a two-way time (twoWayTimeMs)
/// that is a number: false for a thickness so large that none does, nor for
/// a thickness that is no number.
bool hasTwoWayTime(double thickness);

/// Rescales every length of the section from one unit to another: each
/// interval's thickness, top and velocity and both heights of each sample.
/// Two-way times stay (thickness and velocity change together), and so do
/// elevations, accuracies and positions. Refused whole, changing nothing,
/// when a length, or the height of the column, would no longer be a finite
/// number in the new unit: the result then says so, naming the first interval
/// or sample (numbered from 1) and the value; it is empty when the section
/// was converted. The caller stores the new unit.
QString convertUnits(Section &s, const QString &from, const QString &to);
/// How a length or velocity that a unit cannot hold is told, wherever it
/// is met: "would be too large a number in ft/s" for `unit` "ft" and
/// `perSecond`.
QString tooLargeIn(const QString &unit, bool perSecond = false);
/// The same rescaling for one interval or sample, by a factor.
void rescaleLengths(interval &iv, double factor);
void rescaleLengths(Sample &sample, double factor);
/// The factor convertUnits uses for a pair of units (1 for an unknown pair).
double unitFactor(const QString &from, const QString &to);
/// Lengths brought into the section in `incoming` units: a section without
/// intervals and samples takes that unit and the lengths stay as they are
/// (factor 1); any other keeps its unit, and the factor converts the
/// incoming lengths into it. incomingUnitFactor only tells the factor, for a
/// reader that checks its rows before it changes the section.
double incomingUnitFactor(const Section &s, const QString &incoming);
/// Whether the section takes the unit of data brought into it: only an
/// empty one does.
bool takesIncomingUnit(const Section &s);
/// The same factor; an empty section also takes the incoming unit.
double takeIncomingUnit(Section &s, const QString &incoming);

/// The number of intervals with a sonic velocity (greater than 0).
qint64 intervalsWithVelocity(const Section &s);

/// Fills missing velocities from their neighbours and recomputes thickMS.
void extrapolateVelocities(Section &s);

/// Adds each sample's ID to the Samples list of its interval.
void CoordinateSamplesIntervals(Section &s);

} // namespace model
