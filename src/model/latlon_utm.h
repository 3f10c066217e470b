#pragma once
// Latitude and longitude on WGS84 to UTM (UPS beyond 84°N and 80°S).

#include <QtGlobal>

namespace LatLon_UTM {

// zone[1] receives the zone number, zone[2] the band index.
void get_grid_zone(double longitude, double latitude, qint64 (&zone)[3], double &centralMeridian,
                   bool useGivenZone);
void ll2utm(double longitude, double latitude, double &easting, double &northing,
            qint64 (&zone)[3], bool useGivenZone);

} // namespace LatLon_UTM
