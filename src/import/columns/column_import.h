#pragma once
// Building intervals from the preview grid of File > Parse Column: the
// checked rows from the first data row on become intervals of a section,
// with their lithology types, grain sizes, contacts and dates, placed under
// or on top of the section's intervals; tops and thicknesses are then made
// to agree. The dialog gathers its controls into ImportSettings and calls
// importRows; nothing here knows a widget.

#include "import/columns/column_scan.h"
#include "import/import_report.h"
#include "model/interval_editing.h"
#include "model/section.h"
#include "toolkit/huge_pages.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <utility>
#include <vector>

namespace columns {

// Grid columns named in the "Assign Columns" group; 0 or less names none.
struct ColumnAssignments {
    qint64 lithology = 0;     // "Lithology:"
    qint64 thickness = 0;     // "Thickness:"
    qint64 tops = 0;          // "Tops:"
    qint64 grainSizeTop = 0;  // "Grain Sz Top:"
    qint64 grainSizeBase = 0; // "Grain Sz Base:"
    qint64 basalBoundary = 0; // "Basal boundary:"
    qint64 longitude = 0;     // "Longitude:"
    qint64 latitude = 0;      // "Latitude:"
    qint64 strike = 0;        // "Strike:"
    qint64 dip = 0;           // "Dip:"
    qint64 elevation = 0;     // "Elevation:"
    qint64 day = 0;           // "Day:"
    qint64 month = 0;         // "Month:"
    qint64 year = 0;          // "Year:"
    qint64 timeOfDay = 0;     // "Time:"
};

struct ImportSettings {
    ColumnAssignments columns;
    QString firstRowText = QStringLiteral("2"); // "First row with data:", a row number from 1
    QString notesText;                          // "Notes:": column numbers
    QString unit = QStringLiteral("m");         // the unit of the file's lengths
    bool topToBottom = true;                    // the file lists the section from the top down
    double now = 0;                             // the start date, seconds since 1970
};

/// A number from a cell or a field as a whole number: truncated toward zero,
/// non-finite values giving 0 and huge ones the nearest 64-bit limit.
qint64 wholeNumber(double value);

/// The typed "First row with data:" number less one, never below 0: the grid
/// row (from 0) the import starts at while every row is one line, and in
/// any case the import starts at the first row numbered above it.
qint64 firstDataRow(const QString &text);

/// The notes columns of the "Notes:" text: split at every "," when it holds
/// one, else at every blank, else taken whole; each part read as a number
/// (no number: 0). Never empty.
std::vector<qint64> notesColumns(const QString &text);

// The rows of an import that a report names: how many, and the first few
// of them by the number the grid shows (from 1).
using RowList = importreport::RowList;

// Rows that a quoted cell took across line breaks: how many, and the first
// and last line of the first few.
struct LineSpans {
    qint64 count = 0;
    std::vector<std::pair<qint64, qint64>> first; // at most RowList::kRowsNamed
    void add(qint64 firstLine, qint64 lastLine);
};

struct ImportResult {
    // Not empty when the import was refused: what the user is told, naming
    // the row. The section is then exactly as it was.
    QString error;
    qint64 imported = 0;      // intervals added
    qint64 placedAtBase = 0;  // of them, placed under the old intervals: every
                              // old interval's number rose by this much
    qint64 typesAdded = 0;    // lithology types appended
    qint64 contactsAdded = 0; // basal-contact names appended
    // Checked rows from the first data row on that became no interval: their
    // thickness (or top) cell holds no number, or no column is assigned to
    // either (noLengthColumn).
    importreport::SkippedRows skipped;
    bool noLengthColumn = false;
    bool topsMode = false; // the lengths were tops, not thicknesses
    // In tops mode, imported rows whose top runs the other way from the
    // tops before them (150, -200, 1700): the way is set by the first top
    // that differs from the one before it. Their intervals still take the
    // distance between two tops as their thickness.
    RowList topsTurnedBack;
    // Imported rows whose day, month and year name no date: they are dated
    // at the start of the import (day, month, year and moment alike).
    RowList redated;
    // Grain-size cells the grain sizes of their row's lithology do not hold
    // ("si", "gr"): stored as no grain size. One entry per text, in the order
    // the texts first appear, with the rows that hold it.
    struct UnknownGrainSize {
        QString text;
        RowList rows;
    };
    std::vector<UnknownGrainSize> unknownGrainSizes;
    // The rows of the texts past the first importreport::kTextsNamed, each
    // counted once though both its grain sizes hold one.
    RowList moreGrainSizeRows;
    // Lithology cells that found, or made, a type of another name: "st" in
    // "Sandstone", "Mudstone" as "mud". One entry per text, in the order the
    // texts first appear, with the type's name and how many rows.
    struct JoinedLithology {
        QString text;
        QString typeName;
        qint64 rows = 0;
    };
    std::vector<JoinedLithology> joinedLithologies;
    // Checked rows from the first data row on that a quoted cell made of
    // several lines of the file: a note with line breaks, or a double quote
    // typed as a ditto mark that runs to the next one.
    LineSpans joinedLines;
    // Number cells other than the thickness or top (position, attitude,
    // elevation, date, time of day) that hold something other than one
    // number ("1,5", "12.5m"), or one time of day ("9:05", "09:05:03"):
    // each is read as an empty cell.
    importreport::UnreadCells unreadCells;
    // Lines of the file whose bytes could not be read as text and stand as
    // U+FFFD: the reader of the file sets them, the report names them.
    toolkit::ReplacedBytes replacedBytes;
};

/// Imports the preview grid into the section: the rows from the first data
/// row on whose check box is set (`checked`, one per row). A number cell is a
/// number only when the whole cell is one (blanks around it allowed, a point
/// as the decimal separator): "1,5" and "12.5m" are none. A row is passed
/// over when it is unchecked, when neither a thickness nor a tops column is
/// assigned, or when its thickness (or top) cell holds no number (an empty
/// row, a heading, an error cell such as "#VALUE!", a decimal comma); the
/// result counts the checked ones. Any other number cell that holds no number
/// is read as empty and counted in unreadCells. Lengths are converted from
/// the file's unit into the section's; only a section without intervals and
/// samples takes the file's unit. Samples stay on their intervals. Before
/// anything changes the block is held to the section table reader's limits: a
/// thickness or top that is out of range once converted, or that takes the
/// section's total thickness or a two-way time out of range, refuses the
/// whole import (error, naming the row) and the section is left as it was;
/// so does a block that would make the section's table larger than File >
/// Open reads back (model::tooLargeToReadBack).
/// Strong: when it throws (std::bad_alloc) the section is as it was.
ImportResult importRows(model::Section &s, const PreviewTable &grid, const std::vector<bool> &checked,
                        const ImportSettings &settings);

/// importRows in two steps, so that a window can tell its lists between
/// them: prepareImport makes everything the import puts into the section (a
/// refusal sets result.error and makes nothing) and changes nothing (the
/// section's lists are moved out and back while its tables are copied; it
/// throws std::bad_alloc with the section as it was); commitImport puts a
/// prepared import without error into the section it was prepared on, as
/// that still stands, allocating nothing, and completes its result.
struct PreparedImport {
    ImportResult result;
    model::Section tables; // the section's tables with what the import adds
    toolkit::HugePageVector<model::interval> block;
    bool atBase = false;                     // the block goes under the old intervals
    std::optional<std::vector<double>> tops; // the tops to store, in thickness mode
    model::SampleMove samples;               // of the samples over a block at the base
    model::TableSize tableSize;              // the section's table with the block (table_budget.h)
};
PreparedImport prepareImport(model::Section &s, const PreviewTable &grid, const std::vector<bool> &checked,
                             const ImportSettings &settings);
void commitImport(model::Section &s, PreparedImport &prepared) noexcept;

/// What the user is told after an import that passed over checked rows,
/// took tops that turn back, redated intervals, left grain sizes it does not know empty, took
/// lithologies as types of another name, joined lines into one row or read
/// number cells as empty, or read a file with bytes that are no text: how
/// many and which (the first few texts and row or line numbers), in one text.
/// Empty when every row was taken as it was.
QString importReport(const ImportResult &result);

} // namespace columns
