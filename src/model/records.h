#pragma once
// The records a section is built from. They are plain data: every rule that
// fills, tests or uses a field lives with the code that does it.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "toolkit/color.h"

namespace model {

// Colours are the toolkit's &hTTRRGGBB values.
using toolkit::Color;
using toolkit::colorBlue;
using toolkit::colorGreen;
using toolkit::colorRed;
using toolkit::colorTransparency;
using toolkit::makeColor;

// Where and when an interval was measured.
struct Datum {
    double Long_base = 0;
    double Lat_base = 0;
    double seconds = 0; // date and time, seconds since 1970-01-01
    double elevation = 0;
    QString notes;
    bool checked = true;
    Color kolor = 0;
    double weight = 0;
    double utmE = 0;
    double utmN = 0;
    qint64 utmZone = 0;
    double HzAccuracy = 0; // metres
    double VtAccuracy = 0; // metres
    qint64 type = 0;       // index into the lithology types
    qint64 day = 0;
    qint64 month = 0;
    qint64 year = 0;
    QString Geologist;
    double Lat_top = 0;
    double Long_top = 0;
    QString name;          // formation name; empty means no formation
    qint64 FMType = 0;     // index into the formation types, meaningful while name is set
    double elevTop = 0;
};

// One interval of the column, counted from the base of the section.
struct interval : Datum {
    double strike = 0;
    double dip = 0;
    double thickness = 0; // section unit
    QStringList Samples;  // IDs of the samples that lie in it
    QString method;
    qint64 GS_base = 0;   // grain-size index, -1 none
    qint64 GS_top = 0;
    qint64 baseBoundary = 0; // basal-contact index, 0 none
    double top = 0;       // height of the top as stored by readers and imports
    double velocity = 0;  // section units per second, 0 none
    double thickMS = 0;   // two-way time through the interval, ms
};

struct geoPoint {
    double longitude = 0;
    double latitude = 0;
    double utmE = 0;
    double utmN = 0;
    qint64 utmZone = 0; // negative south of the equator
    double elevation = 0;
    double hz_error = 0;
    double vt_error = 0;
};

struct Sample : geoPoint {
    double DistAboveBase = 0;     // above the section base, section unit
    qint64 Interval_num = 0;      // 1-based interval number
    double distWithinInverval = 0; // above the base of its interval
    QString ID;
    QString description;
    QString Type;
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    QString time;
};

// The width, in percent of the column's drawing width, of a type that states
// none: a type the program makes (a new name met in an import, a formation
// added for an interval) and the visible fallback for a type that a lookup
// cannot find.
constexpr double kFallbackTypeWidth = 50;

// One lithology type or one formation type.
struct Lithology {
    double width = 0; // percent of the column's drawing width
    Color kolor = 0;
    QString name;
    QString type;  // class, e.g. "siliciclastic", "carbonate"
    QString group; // e.g. "sandstones"
};

struct Plot {
    bool section = true;
    bool samples = true;
    bool legend = true;
    bool labels = true;
    bool twoWayTime = false;
    double scale = 1.0;
};

} // namespace model

namespace General {

struct datumType {
    qint64 kind = 0;
    qint64 spare = 0;
};

/// True when the text begins with "T" in either case.
bool getBoolFromText(const QString &text);

} // namespace General
