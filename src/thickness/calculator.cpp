#include "thickness/calculator.h"

#include "toolkit/numbers.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace thickness {

namespace {

const QString kLinePattern = QStringLiteral("-#######.0#");
const QString kGpsPattern = QStringLiteral("#######0.0#");
const QString kOfferPattern = QStringLiteral("####.0#");

bool anyEmpty(std::initializer_list<const QString *> texts)
{
    for (const QString *t : texts)
        if (t->isEmpty())
            return true;
    return false;
}

// A result worth showing: above 0 (and so not a NaN) and finite.
bool showable(double t) { return t > 0 && std::isfinite(t); }

// The six tape numbers: base, top, azimuth, slope, strike, dip. Nothing while
// one is empty or no number.
std::optional<std::array<double, 6>> tapeNumbers(const Readings &r)
{
    if (anyEmpty({&r.tapeBase, &r.tapeTop, &r.tapeAz, &r.tapeSlope, &r.strike, &r.dip}))
        return std::nullopt;
    std::array<double, 6> v{};
    const QString *texts[] = {&r.tapeBase, &r.tapeTop, &r.tapeAz, &r.tapeSlope, &r.strike, &r.dip};
    for (size_t i = 0; i < v.size(); ++i) {
        const std::optional<double> x = toolkit::parseReal(*texts[i]);
        if (!x)
            return std::nullopt;
        v[i] = *x;
    }
    return v;
}

std::optional<double> tapeResult(const Readings &r)
{
    const auto v = tapeNumbers(r);
    if (!v)
        return std::nullopt;
    const auto &[base, top, azimuth, slope, strike, dip] = *v;
    return tapeThickness(base, top, azimuth, slope, strike, dip);
}

// Reads the eight GPS inputs; only when all are numbers are the points
// written, projected and the thickness computed.
std::optional<GpsThickness> gpsResult(const Readings &r, const QString &units,
                                      model::geoPoint &start, model::geoPoint &end)
{
    if (anyEmpty({&r.dip, &r.strike, &r.gpsBaseElev, &r.gpsTopElev, &r.gpsTopLat, &r.gpsTopLong,
                  &r.gpsBaseLat, &r.gpsBaseLong}))
        return std::nullopt;
    const QString *texts[] = {&r.dip, &r.strike, &r.gpsBaseLong, &r.gpsBaseLat, &r.gpsBaseElev,
                              &r.gpsTopLong, &r.gpsTopLat, &r.gpsTopElev};
    std::array<double, 8> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        const std::optional<double> x = toolkit::parseReal(*texts[i]);
        if (!x)
            return std::nullopt;
        v[i] = *x;
    }
    const auto &[dip, strike, baseLong, baseLat, baseElev, topLong, topLat, topElev] = v;
    start.longitude = baseLong;
    start.latitude = baseLat;
    start.elevation = baseElev;
    end.longitude = topLong;
    end.latitude = topLat;
    end.elevation = topElev;
    projectPair(start, end);
    return gpsThickness(strike, dip, start, end, units);
}

std::optional<double> staffResult(const Readings &r)
{
    if (anyEmpty({&r.staffLength, &r.staffNum}))
        return std::nullopt;
    return jacobStaffThickness(toolkit::val(r.staffLength), toolkit::val(r.staffNum));
}

std::optional<double> eyeHeightResult(const Readings &r)
{
    if (anyEmpty({&r.eyeHeight, &r.eyeHeightNum}))
        return std::nullopt;
    return eyeHeightThickness(toolkit::val(r.eyeHeight), toolkit::val(r.eyeHeightNum),
                              toolkit::val(r.dip));
}

Display lineFor(const std::optional<double> &t, const QString &units)
{
    Display d;
    if (!t)
        return d;
    d.thickness = *t;
    if (showable(*t))
        d.line = resultLine(*t, units);
    return d;
}

CommitCheck refuse(const char *message) { return {std::nullopt, QString::fromUtf8(message)}; }

} // namespace

QString resultLine(double thickness, const QString &units)
{
    return QStringLiteral("Thickness = ") + toolkit::Format(thickness, kLinePattern)
        + QLatin1Char(' ') + units;
}

QString gpsResultLine(const GpsThickness &result, const QString &units)
{
    return QStringLiteral("Thickness = ") + toolkit::Format(result.thickness, kGpsPattern)
        + QStringLiteral(" \u00B1 ") + toolkit::Format(result.error, kGpsPattern)
        + QLatin1Char(' ') + units;
}

Display tapeDisplay(const Readings &r, const QString &units) { return lineFor(tapeResult(r), units); }

Display gpsDisplay(const Readings &r, const QString &units, model::geoPoint &start,
                   model::geoPoint &end)
{
    Display d;
    const std::optional<GpsThickness> result = gpsResult(r, units, start, end);
    if (!result)
        return d;
    d.thickness = result->thickness;
    // A top at latitude or longitude 0 is taken for a receiver without a fix.
    if (end.longitude != 0 && showable(result->thickness) && end.latitude != 0) {
        d.line = gpsResultLine(*result, units);
        d.noteVisible = true;
    } else {
        d.noteVisible = false;
    }
    return d;
}

Display pageDisplay(const Readings &r, int page, const QString &units, model::geoPoint &start,
                    model::geoPoint &end)
{
    if ((r.strike.isEmpty() || r.dip.isEmpty()) && page != JacobStaffPage)
        return {};
    switch (page) {
    case TapePage: return tapeDisplay(r, units);
    case GpsPage: return gpsDisplay(r, units, start, end);
    case JacobStaffPage: return lineFor(staffResult(r), units);
    case EyeHeightPage: return lineFor(eyeHeightResult(r), units);
    default: return {};
    }
}

Readings prefill(const SectionOffer &offer)
{
    Readings r;
    // Strike and dip always come as a pair from one source.
    if (!offer.strike.isEmpty() && !offer.dip.isEmpty()) {
        r.strike = offer.strike;
        r.dip = offer.dip;
    } else if (offer.prevStrike != 0 && offer.prevDip != 0) {
        r.strike = toolkit::decimalText(offer.prevStrike);
        r.dip = toolkit::decimalText(offer.prevDip);
    }
    r.gpsTopLong = offer.longTop;
    r.gpsTopLat = offer.latTop;
    r.gpsBaseLong = offer.longBase;
    r.gpsBaseLat = offer.latBase;
    r.gpsBaseElev = offer.elevation;
    if (offer.eyeHeight > 0)
        r.eyeHeight = toolkit::Format(offer.eyeHeight, kOfferPattern);
    if (offer.staffLength > 0)
        r.staffLength = toolkit::Format(offer.staffLength, kOfferPattern);
    return r;
}

CommitCheck checkCommit(const Readings &r, int page, const QString &units,
                        model::geoPoint &start, model::geoPoint &end)
{
    if ((r.strike.isEmpty() || r.dip.isEmpty()) && page != JacobStaffPage)
        return refuse(kStrikeDipMessage);

    Commit c;
    std::optional<double> t;
    switch (page) {
    case TapePage:
        t = tapeResult(r);
        c.method = QStringLiteral("Tape Measure");
        c.storesThickness = true;
        break;
    case GpsPage:
        if (const auto gps = gpsResult(r, units, start, end))
            t = gps->thickness;
        c.method = QStringLiteral("GPS Thickness");
        c.storesThickness = true;
        c.copiesPositions = true;
        break;
    case JacobStaffPage:
        t = staffResult(r);
        c.method = QStringLiteral("Jacob Staff");
        if (t)
            c.staffLength = toolkit::val(r.staffLength);
        break;
    case EyeHeightPage:
        t = eyeHeightResult(r);
        c.method = QStringLiteral("Eye Height");
        if (t)
            c.eyeHeight = toolkit::val(r.eyeHeight);
        break;
    default:
        break;
    }
    if (!t)
        return refuse(kMissingReadingsMessage);

    // The page stores the thickness with two decimals: a value that rounds to
    // 0.0 there would go in as no thickness at all.
    const QString text = toolkit::Format(*t, kLinePattern);
    const std::optional<double> stored = toolkit::parseReal(text);
    if (!showable(*t) || !stored || !(*stored > 0))
        return refuse(kNoThicknessMessage);

    c.thickness = *t;
    c.thicknessText = text;
    c.prevStrike = toolkit::val(r.strike);
    c.prevDip = toolkit::val(r.dip);
    return {c, QString()};
}

} // namespace thickness
