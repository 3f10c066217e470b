#pragma once
// True thickness of an interval from field readings: a tape laid across it,
// GPS positions of its base and top, a count of Jacob-staff lengths or a count
// of eye heights. Angles are in degrees and are turned into radians by
// dividing by 57.2957795131 (not 180/pi): the last digits of every result
// depend on it, and results must agree with those computed in the field.

#include "model/records.h"

#include <QString>

namespace thickness {

inline constexpr double kDegreesPerRadian = 57.2957795131;

/// Thickness between tape readings `base` and `top` (section unit) for a tape
/// of the given azimuth and slope across beds of the given strike and dip.
/// Never negative: the side of the strike toward which the tape runs does not
/// matter.
double tapeThickness(double base, double top, double azimuth, double slope, double strike,
                     double dip);

/// Projects both points to easting and northing (metres) in one grid: the
/// base's (its zone and meridian, or its polar cap), with the base's
/// hemisphere offset, so that a traverse across a zone boundary, the edge of
/// a widened zone, 84°N, 80°S or the equator keeps its true length. Writes
/// only utmE and utmN of each point.
void projectPair(model::geoPoint &base, model::geoPoint &top);

/// Metres to the section unit: "ft", "cm", "in"; anything else counts as metres.
double unitFactor(const QString &units);

struct GpsThickness {
    double thickness = 0; // section unit, never negative
    double error = 0;     // section unit
};
/// Thickness between two projected points for beds of the given strike and
/// dip, with the error that the points' horizontal and vertical uncertainties
/// (metres) give. Elevations count as feet in a "ft" section and as metres in
/// every other.
GpsThickness gpsThickness(double strike, double dip, const model::geoPoint &base,
                          const model::geoPoint &top, const QString &units);

/// Staff length times the number of staff lengths.
double jacobStaffThickness(double staffLength, double count);
/// Eye height times the number of eye heights, corrected for the dip.
double eyeHeightThickness(double eyeHeight, double count, double dip);

} // namespace thickness
