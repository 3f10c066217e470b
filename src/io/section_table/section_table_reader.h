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

#include "import/import_report.h"
#include "io/section_table/table_format.h"
#include "model/section.h"
#include "toolkit/text.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace sectiontable {

// ---- reading --------------------------------------------------------------------

// A table is read the same way whether it comes from a file (File > Open)
// or from the clipboard (Paste Section): the same text gives the same section
// or the same refusal. Its interval rows run to the sample header line, its
// sample rows to the end of the text; blank lines (empty, or blanks and TABs
// only, as a spreadsheet pads an empty row) may stand anywhere. A line too
// short to be a row (an interval line of fewer fields than its version reads
// up to "Width" or "Grain Size Base", a sample line of fewer than 14) refuses
// the table, naming it, when a row of its own table follows it or no row was
// read at all; lines of that kind that end the interval rows (nothing but
// the samples after them) or the sample rows are not read, and the result
// names them (unread). The "Interval" column is not read. A row reads the
// cells it holds: "Formation", "FM Color", "FM Width" and "Sonic Velocity"
// as far as the row reaches, in a table of any version; cells after a row's
// last column are not read, and the result names the rows that hold any.
// A header alone reads as an empty section. The table's lithology types take
// the place of the section's at its first interval row when the section has
// (or, replaced, keeps) no intervals; a table without interval rows leaves
// the section's types.

enum class ReadMode {
    Replace, // the table replaces the intervals, samples and lithology types
    Append,  // the table's intervals stand on top of the section's
};

// Lines too short to be rows that ended the interval rows or the sample
// rows: the first of them, and how many there were in all.
struct UnreadLines {
    qint64 firstLine = 0; // 1-based line of the text
    qint64 count = 0;     // 0: none
    qint64 fields = 0;    // the fields of the first
};

// Lines of the text that the user is told of: how many, and the first few
// (1-based lines of the text), kept as the import reports keep their rows.
using LineList = importreport::RowList;

// A grain-size text that the lithology class of its interval does not know
// ("si", "gr"): the interval has no grain size there.
struct UnknownGrainSize {
    QString text;
    LineList lines;
};

// Samples the user is told of by their ID and line: the first few, and how
// many in all.
struct NamedSamples {
    qint64 count = 0;
    std::vector<std::pair<QString, qint64>> first; // ID and 1-based line of the text
    void add(const QString &id, qint64 line);
};

struct ReadResult {
    // The whole section to commit: the given section with the table read
    // into it, velocities completed, samples linked, sample types sorted.
    model::Section section;
    int version = 0;
    QString tableUnit;                  // the unit of the table's header
    std::optional<QString> sectionName; // from a "Section Name:" line
    qint64 intervalsBefore = 0;         // intervals the section held before an append
    // What the user is told was not read as it stood (readNotesText):
    UnreadLines unread;                              // short lines that ended the rows
    LineList cellsPastTheRow;                        // rows with cells after their last column
                                                     // (version 1: after "Width")
    std::vector<UnknownGrainSize> unknownGrainSizes; // in the order the texts first appear
    LineList moreGrainSizeLines; // the lines of the texts past those a message names, each once
    // Rows whose two heights disagreed (model::sampleHeights): the height
    // above the interval base was worked out again from the height above
    // the section base.
    NamedSamples heightsWorkedOut;
    // Rows whose height above the section base disagreed and placed them
    // outside their interval where the height above the interval base
    // placed them in it: the section height was worked out again from it.
    NamedSamples sectionHeightsWorkedOut;
    NamedSamples outsideInterval; // samples outside their interval, kept there
    // The size of the table Save Data writes of what was read
    // (model/table_budget.h): its lines and sample IDs as counted, its text
    // in UTF-8 with the cells a section's size charges at their longest
    // (model::savedcells), and, on append, the section's it stands on. The
    // window keeps it as the section's size (keepTableSize), so that the
    // file read is measured by its own text, and the first edit's check
    // needs no walk.
    std::optional<model::TableSize> tableSize;
    // Lines whose bytes could not be read as text: set by the readers of
    // bytes and devices; a reader of text already decoded leaves it empty
    // for its caller, which decoded it, to fill.
    toolkit::ReplacedBytes replacedBytes;
};

enum class ReadError {
    NotATable,  // the header line matches no version (not a section data table)
    BadRow,     // a row is too short or holds a cell that cannot be read
    CannotRead, // the file could not be read; the reason is the system's
    TooLarge,   // its bytes and lines would take more memory than a reading may take
};

struct ReadFailure {
    ReadError error = ReadError::NotATable;
    qint64 line = 0; // 1-based line of the text; 0 when no one line is at fault
    // Why, in words for the user: "the thickness \"abc\" is not a number".
    QString reason;
    // The failure comes from what the mode made of the table (a length
    // converted into the section's unit, a total on top of the old section),
    // so the other mode may read it.
    bool dependsOnMode = false;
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

/// The memory a reading may take at its peak: toolkit::maxFileSize::kReadMemory,
/// or the figure a test set with setReadMemory (0 sets kReadMemory again).
qint64 readMemory();
void setReadMemory(qint64 bytes);

/// What a reading charges a table for (model/table_budget.h): its
/// characters, its lines of intervals and of samples, and the sample IDs of
/// its "Samples" cells, counted without building a row.
model::TableSize countedTableSize(QStringView text);
/// The same count of bytes not yet decoded, as File > Open counts a file
/// (UTF-16, with its byte-order mark, once decoded).
model::TableSize countedTableSize(QByteArrayView bytes);

/// Reads a table into a copy of `current`. A table whose size
/// (countedTableSize; with, on append, the size of `current`, to which the
/// rows are added) File > Open would not take (model::fitsReading: by the
/// figures of toolkit::maxFileSize within readMemory()) is refused
/// (TooLarge) before a row is built; a file's bytes are counted before they
/// are decoded. An append is refused as well, once read, when the section it
/// makes would write a table File > Open would not take (ReadResult::tableSize).
/// Replace empties the intervals and
/// samples of the copy (its lithology types give way to the table's at its
/// first interval row), takes the table's unit and has velocities only when
/// the table brings one above 0; Append
/// keeps them, raises the new samples above the old section and converts the
/// table's lengths into the section's unit (an empty section takes the
/// table's unit). A sample whose "Int. #" is 0 lies in no interval and keeps
/// 0 and its height, also on append (only the unit converts it); any other
/// number that names no interval of the table fails the read. A sample in an
/// interval keeps its height above the section base; a height above the
/// interval base that disagrees with it is worked out again, and a sample
/// outside its interval is kept there, both named (readNotesText). `current`
/// itself is never changed.
ReadOutcome readSectionTable(QStringView text, const model::Section &current, ReadMode mode);
ReadOutcome readSectionTable(const QByteArray &bytes, const model::Section &current, ReadMode mode);

/// What the user is told of lines that were not read: "line 12 was not read:
/// it has 10 fields, too few for a row"; empty when there were none.
QString unreadLinesText(const UnreadLines &unread);

/// Everything the user is told after a read that did not take the whole text
/// as it stood, joined by "; ": bytes replaced, cells after a row's last
/// column, grain sizes left empty (unknownGrainSizes), sample heights worked
/// out again, samples outside their interval and lines not read, each naming
/// its lines (the first few, and how many more); empty when the whole text
/// was read. "line 3 has cells after its last column, which were
/// not read; line 12 was not read: it has 10 fields, too few for a row".
QString readNotesText(const ReadResult &result);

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
