#pragma once
// The fixed texts of the section data table, one copy for its reader and its
// writer: the interval header of each version and unit, and the sample header.

#include <QString>
#include <QStringView>

namespace sectiontable {

// The interval header line of a version (1, 2 or 3) in a unit ("m", "cm",
// "ft", "in"), without its line end. The writer writes version 3.
QString headerText(int version, QStringView unit);

// Recognises a header line: 1, 2 or 3 when it equals one of the twelve header
// texts as a whole (letter case aside, as every name in the table), and then
// stores that text's unit in *unit; -1 otherwise, leaving *unit alone.
int dataFileVersion(QStringView header, QString *unit = nullptr);

// The sample header line, without its line end.
QString sampleHeaderText();

// True for the sample header line, told by its first two fields (the second
// empty when the line has one): "Sample ID", and no whole number after it. A
// sample may be called "Sample ID", but its "Int. #" is a whole number.
bool isSampleHeader(QStringView firstField, QStringView secondField);

} // namespace sectiontable
