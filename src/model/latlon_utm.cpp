#include "model/latlon_utm.h"

#include "toolkit/vector_state.h"

#include <cmath>

namespace LatLon_UTM {

namespace {

constexpr double kDegreesPerRadian = 57.2957795131;

// Truncation toward zero that stays defined for any input: values that do not
// fit a 64-bit integer (or are not numbers) give 0.
qint64 truncated(double x)
{
    if (!(std::fabs(x) < 9.0e18))
        return 0;
    return qint64(x);
}

// The middles of the widened zones, radians (degrees / 57.2957795131), by grid.
constexpr double kWidenedMeridians[] = {
    0.0785398163397206,   // Svalbard4_5
    0.26179938779906864,  // Svalbard15
    0.4712388980383236,   // Svalbard27
    0.6544984694976717,   // Svalbard37_5
    0.026179938779906865, // Norway1_5
    0.13089969389953432,  // Norway7_5
};

// The grid the rules give a position on its own.
Grid gridOf(double longitude, double latitude)
{
    if (latitude > 84.0)
        return NorthCap;
    if (latitude < -80.0)
        return SouthCap;
    if (longitude > 0.0 && longitude < 42.0 && latitude > 72.0) {
        // Svalbard: the widened zones keep their numbers; only the meridian
        // moves to the middle of the widened zone.
        if (longitude < 9.0)
            return Svalbard4_5;
        if (longitude < 21.0)
            return Svalbard15;
        if (longitude < 33.0)
            return Svalbard27;
        return Svalbard37_5;
    }
    if (longitude > 0.0 && longitude < 12.0 && latitude > 56.0 && latitude < 64.0)
        return longitude < 3.0 ? Norway1_5 : Norway7_5; // south-west Norway
    return ZoneMeridian;
}

// What zone[0] names, with anything unknown read as the zone's own meridian.
Grid givenGrid(qint64 code) { return code >= ZoneMeridian && code <= SouthCap ? Grid(code) : ZoneMeridian; }

} // namespace

void get_grid_zone(double longitude, double latitude, qint64 (&zone)[3], double &centralMeridian,
                   bool useGivenZone)
{
    zone[2] = truncated((80.0 + latitude) * 0.125);
    Grid grid = ZoneMeridian;
    if (useGivenZone) {
        grid = givenGrid(zone[0]);
    } else {
        zone[1] = truncated((180.0 + longitude) / 6.0 + 1.0);
        grid = gridOf(longitude, latitude);
        zone[0] = grid;
    }

    if (grid == NorthCap || grid == SouthCap)
        centralMeridian = 0.0;
    else if (grid == ZoneMeridian)
        centralMeridian = (double(zone[1] - 1) * 6.0 - 180.0 + 3.0) / kDegreesPerRadian;
    else
        centralMeridian = kWidenedMeridians[grid - Svalbard4_5];
}

void ll2utm(double longitude, double latitude, double &easting, double &northing,
            qint64 (&zone)[3], bool useGivenZone)
{
    // The sines, cosines and tangent below may follow code that left the
    // upper halves of the vector registers dirty: Qt's hashing of a short
    // string does (a lookup of a name in a QHash<QString>, as the reader
    // makes on every row before projecting its position). The maths library
    // then runs each of them in its AVX code behind a switch of register
    // state on the way in and out. Measured with Qt 6.4.2, 1,000,000
    // projections each after a name lookup (bench_section_reader, cleared
    // against not, in turns): 312 against 1,097 ms (0.28) on the processor
    // the cost was found on, 0.92-0.93 on another, and 0.92-0.96 on an AMD
    // EPYC (family 26, under a hypervisor), which has no such switch. The
    // clearing never costs, so it is made here, where every caller gets it.
    toolkit::clearUpperVectorState();
    ll2utmWithoutClearing(longitude, latitude, easting, northing, zone, useGivenZone);
}

void ll2utmWithoutClearing(double longitude, double latitude, double &easting, double &northing,
                           qint64 (&zone)[3], bool useGivenZone)
{
    const double f = 1.0 - b / a;
    const double e2 = 2.0 * f - f * f;
    const double e = std::sqrt(e2);

    double lambda0 = 0.0;
    get_grid_zone(longitude, latitude, zone, lambda0, useGivenZone);
    // The grid decides the formulas, not the latitude: a point given the
    // zone of one on the other side of 84°N (or 80°S) is projected as that
    // one was.
    const Grid grid = givenGrid(zone[0]);

    const double phi = latitude / kDegreesPerRadian;
    const double lambda = longitude / kDegreesPerRadian;

    if (grid == NorthCap || grid == SouthCap) {
        // Universal Polar Stereographic; the south cap is the north one mirrored.
        const bool north = grid == NorthCap;
        const double s = std::sin(north ? phi : -phi);
        const double t = std::sqrt(std::pow((1.0 + e * s) / (1.0 - e * s), e) * (1.0 - s)
                                   / (1.0 + s));
        const double rho = 2.0 * a * 0.994 * t
            / std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
        easting = 2000000.0 + rho * std::sin(lambda - lambda0);
        northing = north ? 2000000.0 - rho * std::cos(lambda - lambda0)
                         : 2000000.0 + rho * std::cos(lambda - lambda0);
        return;
    }

    // Transverse Mercator series (terms up to A^6 and e^6), scale 0.9996.
    const double ep2 = e2 / (1.0 - e2);
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = std::tan(phi);

    const double N = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = ep2 * cosPhi * cosPhi;
    // Measured the short way round: a point given the zone of a base on the
    // other side of the 180th meridian lies a few degrees from that zone's
    // meridian, not nearly 360. Within half a turn the remainder is exact,
    // so every other point keeps its value to the last bit.
    const double A = std::remainder(lambda - lambda0, 360.0 / kDegreesPerRadian) * cosPhi;
    const double M = a
        * ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi
           - (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi)
           + (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi)
           - (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));

    const double A2 = A * A;
    const double A3 = A2 * A;
    const double A4 = A3 * A;
    const double A5 = A4 * A;
    const double A6 = A5 * A;

    easting = 0.9996 * N
            * (A + (1.0 - T + C) * A3 / 6.0
               + (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 / 120.0)
        + 500000.0;
    northing = 0.9996
        * (M
           + N * tanPhi
               * (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0
                  + (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 / 720.0));
    // The false northing follows the sign of the result, not a hemisphere flag.
    if (northing < 0.0)
        northing += 10000000.0;
}

} // namespace LatLon_UTM
