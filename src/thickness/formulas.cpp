#include "thickness/formulas.h"

#include "model/latlon_utm.h"

#include <cmath>

namespace thickness {

namespace {

constexpr double kFeetPerMetre = 3.28083989;
constexpr double kFalseNorthing = 10000000.0;

// Latitudes where the UTM grid applies; beyond them the caps are polar
// stereographic and have no hemisphere offset.
bool inUtmBand(double latitude) { return latitude >= -80.0 && latitude <= 84.0; }

} // namespace

double tapeThickness(double base, double top, double azimuth, double slope, double strike,
                     double dip)
{
    const double length = std::fabs(top - base);
    const double s = slope / kDegreesPerRadian;
    const double alpha = azimuth / kDegreesPerRadian;
    const double sigma = strike / kDegreesPerRadian;
    const double delta = dip / kDegreesPerRadian;

    // Each product left to right as written: the order decides the last bits.
    const double a = (std::cos(s) * length) * std::cos(alpha);
    const double b = (std::cos(s) * length) * std::sin(alpha);
    const double c = std::sin(s) * length;
    const double p = (std::sin(sigma) * std::sin(delta)) * a;
    const double q = (std::cos(sigma) * std::sin(delta)) * b;
    const double t = (p - q) - c * std::cos(delta);
    return t < 0 ? -t : t;
}

void projectPair(model::geoPoint &base, model::geoPoint &top)
{
    qint64 zone[3] = {0, 0, 0};
    LatLon_UTM::ll2utm(base.longitude, base.latitude, base.utmE, base.utmN, zone, false);
    LatLon_UTM::ll2utm(top.longitude, top.latitude, top.utmE, top.utmN, zone, true);
    // South of the equator a northing carries the false northing; a top on the
    // other side of the equator from the base is brought into the base's.
    if (inUtmBand(base.latitude) && inUtmBand(top.latitude)) {
        const bool baseSouth = base.latitude < 0;
        const bool topSouth = top.latitude < 0;
        if (baseSouth && !topSouth)
            top.utmN += kFalseNorthing;
        else if (!baseSouth && topSouth)
            top.utmN -= kFalseNorthing;
    }
}

double unitFactor(const QString &units)
{
    if (units == QLatin1String("ft"))
        return kFeetPerMetre;
    if (units == QLatin1String("cm"))
        return 100.0;
    if (units == QLatin1String("in"))
        return 39.3700787;
    return 1.0;
}

GpsThickness gpsThickness(double strike, double dip, const model::geoPoint &base,
                          const model::geoPoint &top, const QString &units)
{
    const double sigma = strike / kDegreesPerRadian;
    const double delta = dip / kDegreesPerRadian;
    const bool feet = units == QLatin1String("ft");

    const double dN = top.utmN - base.utmN;
    const double dE = top.utmE - base.utmE;
    const double dZ = top.elevation - base.elevation;
    const double a = dN * (std::sin(sigma) * std::sin(delta));
    const double b = dE * (std::cos(sigma) * std::sin(delta));
    const double c = std::cos(delta) * dZ;
    // The UTM differences are metres; in a feet section the elevations are
    // feet and their term is brought to metres first.
    const double t = feet ? (a - b) - c / kFeetPerMetre : (a - b) - c;

    auto pointError = [](const model::geoPoint &p) {
        const double hz2 = std::pow(p.hz_error, 2.0);
        return std::sqrt(hz2 + hz2 + std::pow(p.vt_error, 2.0));
    };
    const double eBase = pointError(base);
    const double eTop = pointError(top);
    const double e = std::sqrt(std::pow(eTop, 2.0) + std::pow(eBase, 2.0));

    const double f = unitFactor(units);
    return {std::fabs(t) * f, e * f};
}

double jacobStaffThickness(double staffLength, double count) { return staffLength * count; }

double eyeHeightThickness(double eyeHeight, double count, double dip)
{
    return (eyeHeight * count) * std::cos(dip / kDegreesPerRadian);
}

} // namespace thickness
