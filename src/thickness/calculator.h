#pragma once
// The rules of the thickness calculator sheet, apart from its widgets: what it
// takes from the section window when it opens, what its result line shows
// while the readings are typed, and what its OK button checks and hands back.
//
// Tape and GPS readings, with the strike and dip they are corrected for, must
// be numbers: while one is empty or still half typed ("-", "."), the result
// line keeps what it shows, and OK refuses it. Staff and eye-height readings
// are read leniently (the number at the start of the text, 0 for none).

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

// What a computation does to the result line and the GPS error note; an
// empty member keeps what is shown.
struct Display {
    std::optional<QString> line;
    std::optional<bool> noteVisible;
    double thickness = 0; // the computed thickness; 0 while a reading is missing
};

/// The tape result: nothing while one of the four tape readings, the strike or
/// the dip is empty or no number; a new line when the thickness is above 0.
Display tapeDisplay(const Readings &r, const QString &units);
/// The GPS result: nothing while one of the six GPS readings, the strike or the
/// dip is empty or no number. Otherwise start and end (base and top) take the
/// positions, elevations and projections, and the line and the note show the
/// result when it is above 0 and the top lies off latitude and longitude 0;
/// else the note is hidden and the line kept.
Display gpsDisplay(const Readings &r, const QString &units, model::geoPoint &start,
                   model::geoPoint &end);
/// The result of the page shown, after a change of the strike, the dip, or a
/// staff or eye-height field. Every page but "Jacob Staff" needs the strike
/// and the dip filled in.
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
};

struct CommitCheck {
    std::optional<Commit> commit;
    QString message; // what the user is told when there is no commit
};

/// Checks every reading of the page shown before anything is handed on:
/// the strike and dip (not needed on "Jacob Staff"), the page's readings (tape
/// and GPS readings, strike and dip must be numbers there), and a thickness
/// that is finite and still above 0 at the two decimals the page stores.
/// The GPS page fills start and end as gpsDisplay does.
CommitCheck checkCommit(const Readings &r, int page, const QString &units,
                        model::geoPoint &start, model::geoPoint &end);

} // namespace thickness
