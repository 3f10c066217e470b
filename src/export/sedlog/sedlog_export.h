#pragma once
// The SedLog export: the interval table of a section as comma-separated text
// for the sedimentary-log drawing program SedLog. One header line of 25
// fields, one row per interval from the base upward, and an empty last line;
// lines end in LF.
//
// Thickness and cumulative thickness are written in centimetres whatever the
// section unit (the cumulative one is always the sum of thicknesses, also
// while the plot shows two-way time); every other value as the section holds
// it. Numbers, dates and colours are the shared table cells (C locale), the
// numbers rounded to toolkit::kExportDigits significant digits. A
// text field holding a comma or a double quote is quoted, its quotes doubled;
// TABs become blanks, and line ends become "|" in the notes and blanks
// elsewhere, so that no text can shift the columns.

#include "model/section.h"

#include <QByteArray>

namespace sedlog {

/// The header line, without its line end.
QByteArray headerLine();

/// The export as UTF-8 bytes, built from the section as it stands.
QByteArray formatSedLog(const model::Section &s);

/// What File > "Export for SedLog" writes: first sets every interval's colour
/// copy to its lithology type's colour, then formats the export.
QByteArray writeSedLog(model::Section &s);

} // namespace sedlog
