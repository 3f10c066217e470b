#pragma once
// The two-column unit file: one unit of the section per line, the top unit
// first, each line its unit name, a TAB and its thickness in the section's
// unit (further fields ignored). Every line is read before any unit joins
// the section, so a bad line changes nothing.

#include "model/section.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace columns {

struct UnitLine {
    QString name;         // the first field, untouched
    double thickness = 0; // the second field
};

/// Reads every line of a unit file into units, top unit first.
/// Nothing when the text is empty or a line has no second field that is a
/// finite number.
std::optional<std::vector<UnitLine>> readUnitFile(QStringView text);

// The lithology type name and class that words in a unit name suggest: the
// first of shale, sandstone, siltstone, limestone, dolomite and salt (as
// halite) that it contains, letter case ignored; "unspecified" otherwise.
struct UnitGuess {
    QString name;
    QString lithClass;
};
UnitGuess guessUnitLithology(const QString &unitName);

/// Puts the units under the section's intervals, the file's first line
/// uppermost among them, each with the lithology type its name suggests
/// (found among the section's types, else added) and dated `now`. Samples
/// stay on their intervals. Returns how many units were placed.
qint64 insertUnits(model::Section &s, const std::vector<UnitLine> &units, double now);

} // namespace columns
