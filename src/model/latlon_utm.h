#pragma once
// Latitude and longitude on WGS84 to UTM (UPS beyond 84°N and 80°S).

#include <QtGlobal>

namespace LatLon_UTM {

// Semi-axes of the ellipsoid, metres. b is kept as the program has always
// used it (6356752.31425); the flattening is derived from the two.
inline constexpr double a = 6378137.0;
inline constexpr double b = 6356752.31425;

/// zone[1] receives the zone number (the plain 6° zone of the longitude, not
/// wrapped: longitude 180 is zone 61), zone[2] the latitude band index;
/// zone[0] is not used. centralMeridian receives radians. With useGivenZone the
/// zone number is taken from zone[1] instead of being computed.
void get_grid_zone(double longitude, double latitude, qint64 (&zone)[3], double &centralMeridian,
                   bool useGivenZone);
/// Easting and northing in metres; a negative UTM northing gets the false
/// northing 10000000, the polar caps are UPS (scale 0.994, offsets 2000000).
void ll2utm(double longitude, double latitude, double &easting, double &northing,
            qint64 (&zone)[3], bool useGivenZone);

} // namespace LatLon_UTM
