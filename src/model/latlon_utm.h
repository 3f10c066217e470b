#pragma once
// Latitude and longitude on WGS84 to UTM (UPS beyond 84°N and 80°S).

#include <QtGlobal>

namespace LatLon_UTM {

// Semi-axes of the ellipsoid, metres. b is kept as the program has always
// used it (6356752.31425); the flattening is derived from the two.
inline constexpr double a = 6378137.0;
inline constexpr double b = 6356752.31425;

// The grid a point was projected in, as zone[0] records it.
enum Grid : qint64 {
    ZoneMeridian = 0, // the UTM zone of zone[1] on its own central meridian
    // UTM on the middle of a widened zone (Svalbard, south-west Norway)
    Svalbard4_5 = 1,
    Svalbard15 = 2,
    Svalbard27 = 3,
    Svalbard37_5 = 4,
    Norway1_5 = 5,
    Norway7_5 = 6,
    NorthCap = 7, // UPS
    SouthCap = 8, // UPS
};

/// zone[1] receives the zone number (the plain 6° zone of the longitude, not
/// wrapped: longitude 180 is zone 61), zone[2] the latitude band index and
/// zone[0] the grid (Grid) the position falls in; centralMeridian receives
/// radians. With useGivenZone the zone number and the grid are taken from
/// zone[1] and zone[0] as an earlier call left them (or as the caller set
/// them; an unknown grid counts as ZoneMeridian), whatever the widened zones
/// and the caps would choose for this position.
void get_grid_zone(double longitude, double latitude, qint64 (&zone)[3], double &centralMeridian,
                   bool useGivenZone);
/// Easting and northing in metres; a negative UTM northing gets the false
/// northing 10000000, the polar caps are UPS (scale 0.994, offsets 2000000).
/// With useGivenZone the point is projected in the grid of zone[0] and
/// zone[1] (see get_grid_zone): a second point passed with the array the
/// first one filled lands in the first one's grid, so that the two can be
/// subtracted even across a zone boundary, a widened zone's edge or 84°N.
/// Clears the upper vector state first (toolkit/vector_state.h), whatever
/// code ran before.
void ll2utm(double longitude, double latitude, double &easting, double &northing,
            qint64 (&zone)[3], bool useGivenZone);
/// ll2utm without clearing the vector state first, the same results: only
/// the benchmark that measures the clearing alone calls it.
void ll2utmWithoutClearing(double longitude, double latitude, double &easting, double &northing,
                           qint64 (&zone)[3], bool useGivenZone);

} // namespace LatLon_UTM
