#pragma once
// The rules of the thickness calculator sheet, apart from its widgets: what it
// takes from the section window when it opens, what its result line shows
// while the readings are typed, and what its OK button checks and hands back.
//
// Every field of every page is read with the interval page's rule: a box left
// empty (or holding only blanks) is missing, anything else must be wholly one
// finite number, and a latitude or longitude must lie within -90..90 or
// -360..360; a refusal names the field. The result line shows exactly the
// thickness OK would store, and nothing while OK would refuse.

#include "model/records.h"
#include "thickness/formulas.h"

#include <QString>

#include <optional>

namespace thickness {

// The pages of the tab panel, in their order.
enum Page : int { TapePage = 0, GpsPage = 1, JacobStaffPage = 2, EyeHeightPage = 3 };

// The calculator's sixteen text fields, as typed.
struct Readings {
    QString strike, dip;
    QString tapeBase, tapeTop, tapeAz, tapeSlope;
    QString gpsBaseLong, gpsBaseLat, gpsBaseElev;
    QString gpsTopLong, gpsTopLat, gpsTopElev;
    QString staffLength, staffNum;
    QString eyeHeight, eyeHeightNum;
};

// ---- the result line ------------------------------------------------------------

/// "Thickness = 6.43 m": at most two decimals, no digit before the point below 1.
QString resultLine(double thickness, const QString &units);
/// "Thickness = 8.66 ± 17.32 m": a digit before the point always.
QString gpsResultLine(const GpsThickness &result, const QString &units);

inline constexpr const char *kEmptyResultLine = "Thickness = ";

// What the readings of a page give the result line and the GPS error note.
struct Display {
    QString line = QString::fromLatin1(kEmptyResultLine);
    bool noteVisible = false; // with a GPS result only
    double thickness = 0;     // what OK would store; 0 while OK would refuse
};

/// The result line of a page: the thickness OK would store on it (checkCommit),
/// or the bare "Thickness = " while OK would refuse the readings. On the GPS
/// page start and end are filled as checkCommit fills them, the error note
/// comes with the result, and a top at latitude or longitude 0 (a receiver
/// without a fix) shows no result.
Display pageDisplay(const Readings &r, int page, const QString &units, model::geoPoint &start,
                    model::geoPoint &end);

// ---- opening --------------------------------------------------------------------

// What the section window offers when the calculator opens: its interval
// page's texts and the values its last commit left.
struct SectionOffer {
    QString strike, dip;
    QString longTop, latTop, longBase, latBase, elevation;
    double prevStrike = 0, prevDip = 0; // 0 counts as none
    double eyeHeight = 0, staffLength = 0;
};
/// The calculator's fields at opening: strike and dip from the page when both
/// are filled, else the previous pair when both are non-zero; the page's
/// positions and elevation as the base elevation; the last eye height and
/// staff length when above 0. The tape fields, the top elevation and the two
/// counts stay empty.
Readings prefill(const SectionOffer &offer);

// ---- OK -------------------------------------------------------------------------

inline constexpr const char *kStrikeDipMessage =
    "Strike and dip are required for this calculation! Please fill in all of the textboxes or "
    "click the Cancel button";
inline constexpr const char *kMissingReadingsMessage =
    "Not enough information has been entered! Please fill in all of the textboxes or click the "
    "Cancel button";
inline constexpr const char *kNoThicknessMessage =
    "These readings give no thickness greater than zero! Please check the textboxes or click the "
    "Cancel button";

// What OK hands to the section window.
struct Commit {
    double thickness = 0;
    QString thicknessText; // for the interval page's thickness field
    QString method;        // "Tape Measure", "GPS Thickness", "Jacob Staff", "Eye Height"
    bool storesThickness = false; // tape and GPS also set the added interval's thickness
    double prevStrike = 0, prevDip = 0;
    std::optional<double> eyeHeight;   // from the "Eye Height" page
    std::optional<double> staffLength; // from the "Jacob Staff" page
    bool copiesPositions = false;      // from the "GPS" page
    QString line;                      // the result line that shows it
};

struct CommitCheck {
    std::optional<Commit> commit;
    QString message; // what the user is told when there is no commit
};

/// Checks every reading of the page shown before anything is handed on, and
/// says what is wrong at the first fault, in this order: an empty strike or
/// dip (not needed on "Jacob Staff"), an empty reading of the page, a strike,
/// dip or reading that is no number or a position out of range (the message
/// names the field), and a thickness that is not finite or is not above 0 at
/// the two decimals the interval page stores. On the GPS page start and end
/// take the positions, elevations and projections once every reading is read.
CommitCheck checkCommit(const Readings &r, int page, const QString &units,
                        model::geoPoint &start, model::geoPoint &end);

} // namespace thickness
