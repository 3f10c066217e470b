#include "thickness/calculator.h"

#include "model/page_fields.h"
#include "toolkit/numbers.h"

#include <cmath>
#include <vector>

namespace thickness {

namespace {

const QString kLinePattern = QStringLiteral("-#######.0#");
const QString kGpsPattern = QStringLiteral("#######0.0#");
const QString kOfferPattern = QStringLiteral("####.0#");

// A box the user left empty; blanks alone are nothing typed.
bool blank(const QString &text) { return text.trimmed().isEmpty(); }

// One field as the user sees it: its text, the name a message gives it, and
// for a position the bound of its magnitude.
struct Field {
    const QString *text;
    const char *label;
    double bound = 0; // 0: any finite number
};

// The field's number by the interval page's rule (a blank strike or dip on
// the "Jacob Staff" page reads as 0); nothing, and the message, when refused.
std::optional<double> read(const Field &f, QString &error)
{
    const QString label = QString::fromLatin1(f.label);
    if (f.bound == 0)
        return model::numberField(*f.text, label, error);
    std::optional<double> v;
    if (!model::positionField(*f.text, label, f.bound, v, error))
        return std::nullopt;
    return v;
}

// The readings of a page besides strike and dip, as the page shows them.
std::vector<Field> pageFields(const Readings &r, int page)
{
    switch (page) {
    case TapePage:
        return {{&r.tapeAz, "Tape azimuth"},
                {&r.tapeSlope, "Tape slope"},
                {&r.tapeBase, "Reading on tape at the base"},
                {&r.tapeTop, "Reading on tape at the top"}};
    case GpsPage:
        return {{&r.gpsBaseLong, "Base longitude", model::kLongitudeBound},
                {&r.gpsBaseLat, "Base latitude", model::kLatitudeBound},
                {&r.gpsBaseElev, "Base elevation"},
                {&r.gpsTopLong, "Top longitude", model::kLongitudeBound},
                {&r.gpsTopLat, "Top latitude", model::kLatitudeBound},
                {&r.gpsTopElev, "Top elevation"}};
    case JacobStaffPage:
        return {{&r.staffLength, "Length of staff"}, {&r.staffNum, "Number of staff lengths"}};
    case EyeHeightPage:
        return {{&r.eyeHeight, "Height of eye"}, {&r.eyeHeightNum, "Number of eye heights"}};
    default:
        return {};
    }
}

// A result worth storing: above 0 (and so not a NaN) and finite.
bool showable(double t) { return t > 0 && std::isfinite(t); }

CommitCheck refuse(const char *message) { return {std::nullopt, QString::fromUtf8(message)}; }
CommitCheck refuse(const QString &message) { return {std::nullopt, message}; }

} // namespace

QString resultLine(double thickness, const QString &units)
{
    return QString::fromLatin1(kEmptyResultLine) + toolkit::Format(thickness, kLinePattern) + QLatin1Char(' ')
        + units;
}

QString gpsResultLine(const GpsThickness &result, const QString &units)
{
    return QString::fromLatin1(kEmptyResultLine) + toolkit::Format(result.thickness, kGpsPattern)
        + QStringLiteral(" \u00B1 ") + toolkit::Format(result.error, kGpsPattern) + QLatin1Char(' ') + units;
}

Display pageDisplay(const Readings &r, int page, const QString &units, model::geoPoint &start,
                    model::geoPoint &end)
{
    Display d;
    const CommitCheck check = checkCommit(r, page, units, start, end);
    if (!check.commit)
        return d;
    d.thickness = check.commit->thickness;
    // A top at latitude or longitude 0 is taken for a receiver without a fix.
    if (page == GpsPage && (end.longitude == 0 || end.latitude == 0))
        return d;
    d.line = check.commit->line;
    d.noteVisible = page == GpsPage;
    return d;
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
    if (page < TapePage || page > EyeHeightPage)
        return refuse(kMissingReadingsMessage);
    if ((blank(r.strike) || blank(r.dip)) && page != JacobStaffPage)
        return refuse(kStrikeDipMessage);
    const std::vector<Field> fields = pageFields(r, page);
    for (const Field &f : fields)
        if (blank(*f.text))
            return refuse(kMissingReadingsMessage);

    QString error;
    const std::optional<double> strike = read({&r.strike, "Strike"}, error);
    const std::optional<double> dip = read({&r.dip, "Dip"}, error);
    if (!strike || !dip)
        return refuse(error);
    std::vector<double> v;
    for (const Field &f : fields) {
        const std::optional<double> x = read(f, error);
        if (!x)
            return refuse(error);
        v.push_back(*x);
    }

    Commit c;
    double t = 0;
    std::optional<GpsThickness> gps;
    switch (page) {
    case TapePage:
        t = tapeThickness(v[2], v[3], v[0], v[1], *strike, *dip);
        c.method = QStringLiteral("Tape Measure");
        c.storesThickness = true;
        break;
    case GpsPage:
        start.longitude = v[0];
        start.latitude = v[1];
        start.elevation = v[2];
        end.longitude = v[3];
        end.latitude = v[4];
        end.elevation = v[5];
        projectPair(start, end);
        gps = gpsThickness(*strike, *dip, start, end, units);
        t = gps->thickness;
        c.method = QStringLiteral("GPS Thickness");
        c.storesThickness = true;
        c.copiesPositions = true;
        break;
    case JacobStaffPage:
        t = jacobStaffThickness(v[0], v[1]);
        c.method = QStringLiteral("Jacob Staff");
        c.staffLength = v[0];
        break;
    case EyeHeightPage:
        t = eyeHeightThickness(v[0], v[1], *dip);
        c.method = QStringLiteral("Eye Height");
        c.eyeHeight = v[0];
        break;
    }

    // The page stores the thickness with two decimals: a value that rounds to
    // 0.0 there would go in as no thickness at all.
    const QString text = toolkit::Format(t, kLinePattern);
    const std::optional<double> stored = toolkit::parseReal(text);
    if (!showable(t) || !stored || !(*stored > 0))
        return refuse(kNoThicknessMessage);

    c.thickness = t;
    c.thicknessText = text;
    c.line = gps ? gpsResultLine(*gps, units) : resultLine(t, units);
    c.prevStrike = *strike;
    c.prevDip = *dip;
    return {c, QString()};
}

} // namespace thickness
