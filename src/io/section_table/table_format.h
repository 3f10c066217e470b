#pragma once
// The fixed texts of the section data table, one copy for its reader and its
// writer: the interval header of each version and unit, and the sample header.
//
// A change to the table's format (a header text, a column, how a cell is
// written or read) must be covered by the round-trip test
// tests/io/section_table/section_table_roundtrip_test.cpp (SectionTableRoundTrip):
// extend its generated sections to the new case and keep it passing.

#include <QString>
#include <QStringView>

namespace sectiontable {

// The columns of an interval row, numbered from 0 in the order of the header
// (headerText names them); Count is the number of columns of version 3.
namespace intervalcol {
enum : int {
    Interval, Lithology, Thickness, CummThick, Strike, Dip, LongBase, LatBase, LongTop, LatTop,
    HorizAccuracy, Elevation, ElevAccuracy, Year, Month, Day, Time, Samples, Notes, Method,
    Color, Width, BasalBoundary, GrainSizeTop, GrainSizeBase, Formation, FmColor, FmWidth,
    SonicVelocity, Count
};
} // namespace intervalcol

// The columns of a sample row in the order of sampleHeaderText. A row of one
// column less has no "Type": its description stands at Type.
namespace samplecol {
enum : int {
    SampleID, IntervalNumber, HtAboveIntBase, HtAboveSectionBase, Longitude, Latitude,
    HorizAccuracy, Elevation, ElevAccuracy, Year, Month, Day, Time, Type, Description, Count
};
} // namespace samplecol

/// The number of interval columns of a version (1, 2 or 3): version 1 ends
/// after "Width", version 2 after "Grain Size Base"; 0 for another version.
int intervalColumnCount(int version);

/// The interval header line of a version (1, 2 or 3) in a unit ("m", "cm",
/// "ft", "in"), without its line end. The writer writes version 3.
QString headerText(int version, QStringView unit);

/// Recognises a header line: 1, 2 or 3 when it equals one of the twelve header
/// texts as a whole (letter case aside, as every name in the table), and then
/// stores that text's unit in *unit; -1 otherwise, leaving *unit alone.
int dataFileVersion(QStringView header, QString *unit = nullptr);

/// The sample header line, without its line end.
QString sampleHeaderText();

/// True for the sample header line, told by its first two fields (the second
/// empty when the line has one): "Sample ID", and no whole number after it. A
/// sample may be called "Sample ID", but its "Int. #" is a whole number.
bool isSampleHeader(QStringView firstField, QStringView secondField);

} // namespace sectiontable
