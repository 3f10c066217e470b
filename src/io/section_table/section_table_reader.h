#pragma once
// Reading a section data table: the tab-separated text that the field app
// exchanges with us, that File > Open reads and that Paste Section takes from
// the clipboard. The reader is text in, result out: it never touches a window
// and never changes the section it is given. It builds the complete section
// that the caller commits, or says why it could not.
//
// A change to the table's format (a header text, a column, how a cell is
// written or read) must be covered by the round-trip test
// tests/io/section_table/section_table_roundtrip_test.cpp (SectionTableRoundTrip):
// extend its generated sections to the new case and keep it passing.

#include "io/section_table/table_format.h"
#include "model/section.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <optional>

namespace sectiontable {

// ---- reading --------------------------------------------------------------------

// Where a table comes from. A table pasted from the clipboard is read as a
// file is, except that empty lines and lines too short to be a row (fewer
// than 14 fields) are passed over wherever they stand: its interval rows end
// only at the sample header line, and its sample rows at the end of the text.
// A paste that holds no row at all is refused (NoRows); a file of a header
// alone reads as an empty section. In both, a line of 14 fields or more among
// the interval rows is an interval row, refused when it is cut short, and the
// "Interval" column is not read. A line of TABs alone (a spreadsheet's empty
// row) is an empty line in both.
// Its lithology types take the place of the section's at its first interval
// row, when it replaces the section or is appended to one without intervals;
// a pasted table without interval rows leaves the section's types.
enum class TableSource { File, Clipboard };

enum class ReadMode {
    Replace, // the table replaces the intervals, samples and lithology types
    Append,  // the table's intervals stand on top of the section's
};

struct ReadResult {
    // The whole section to commit: the given section with the table read
    // into it, velocities completed, samples linked, sample types sorted.
    model::Section section;
    int version = 0;
    QString tableUnit;                  // the unit of the table's header
    std::optional<QString> sectionName; // from a "Section Name:" line
    qint64 intervalsBefore = 0;         // intervals the section held before an append
};

enum class ReadError {
    NotATable,  // the header line matches no version (not a section data table)
    BadRow,     // a row is too short or holds a cell that cannot be read
    CannotRead, // the file could not be read; the reason is the system's
    NoRows,     // a pasted table holds no interval row and no sample row
};

struct ReadFailure {
    ReadError error = ReadError::NotATable;
    qint64 line = 0; // 1-based line of the text; 0 when no one line is at fault
    // Why, in words for the user: "the thickness \"abc\" is not a number".
    QString reason;
};

struct ReadOutcome {
    std::optional<ReadResult> result; // set when the whole table was read
    ReadFailure failure;              // meaningful when result is empty
    explicit operator bool() const { return result.has_value(); }
};

// The start of a table: its optional section name line and its header line.
struct TableHead {
    std::optional<QString> sectionName; // from a "Section Name:" line
    int version = -1;                   // 1, 2 or 3; -1 when the header is none
    QString unit;
};
TableHead readTableHead(QStringView text);

/// Reads a table into a copy of `current`. Replace empties the intervals,
/// samples and lithology types of the copy, takes the table's unit and has
/// velocities only when the table brings one above 0; Append
/// keeps them, raises the new samples above the old section and converts the
/// table's lengths into the section's unit (an empty section takes the
/// table's unit). A sample whose "Int. #" is 0 lies in no interval and keeps
/// 0 and its height, also on append (only the unit converts it); any other
/// number that names no interval of the table fails the read. `current`
/// itself is never changed.
ReadOutcome readSectionTable(QStringView text, const model::Section &current, ReadMode mode,
                             TableSource source = TableSource::File);
ReadOutcome readSectionTable(const QByteArray &bytes, const model::Section &current,
                             ReadMode mode, TableSource source = TableSource::File);

/// Where and why a read failed: "line 7: the thickness \"abc\" is not a number".
QString failureText(const ReadFailure &failure);

/// Reads a table from a device open for reading, as File > Open reads a file.
/// The start is checked before the rest is read: unless the first line, or
/// the line after a "Section Name:" line, can be a header, the device is
/// refused (NotATable) after at most that line, or its first 64 KB when the
/// line is longer, so a large file that is no table costs no more than that.
/// A device that fails while it is read gives CannotRead with its own words.
ReadOutcome readSectionTable(QIODevice &device, const model::Section &current, ReadMode mode);

/// What the user is told when a file could not be read, naming the file, the
/// line and the reason:
/// "\"sec.txt\" could not be read: line 7: the thickness \"abc\" is not a number."
QString readFailureMessage(const QString &fileName, const ReadFailure &failure);

} // namespace sectiontable
