#pragma once
// Turning the well rows of the "Add Well Data" sheet into intervals of a
// section: one interval per row below the header lines, with its thickness
// and elevation from the tops, its lithology and formation types found by
// name or added, placed at the base of the section beneath the intervals it
// held; then the section's tops, velocities and two-way times follow.

#include "import/import_report.h"
#include "import/well_data/well_table.h"
#include "model/interval_editing.h"
#include "model/section.h"
#include "model/table_size.h"
#include "toolkit/huge_pages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace toolkit {
class Random;
}

namespace welldata {

// Grid columns (from 0) that hold each quantity; -1 assigns none.
struct WellColumns {
    qint64 formation = -1;
    qint64 top = -1;
    qint64 lithology = -1;
    qint64 strike = -1;
    qint64 dip = -1;
    qint64 velocity = -1;

    /// The rows can be converted once the formation and the top are assigned.
    bool complete() const { return formation >= 0 && top >= 0; }
};

// What the sheet holds when OK is pressed: the grid's cells and the texts of
// its fields as the user left them.
struct WellSheet {
    WellGrid grid;
    bool depths = true;        // tops are depths below the well head, else elevations
    QString longitude;         // decimal degrees; empty: not given
    QString latitude;
    QString wellHeadElevation; // empty reads as 0
    QString headerLines;       // rows above the first well row
    QString totalDepth;        // total depth (depths) or bottom elevation (elevations)
    QString unit = QStringLiteral("m");
    WellColumns columns;
};

/// A grid cell's text; the empty text for an unassigned column (-1) and
/// outside the rows or beyond a row's cells.
inline QString gridCell(const WellGrid &grid, qint64 row, qint64 column) { return grid.cell(row, column); }

struct WellImport {
    // The number of intervals added at the base; nothing when the rows were
    // refused, and then the section is unchanged.
    std::optional<qint64> added;
    QString error; // why the rows were refused
    // Well rows whose top cell holds no number: not added (numbered from 1
    // as grid rows).
    importreport::SkippedRows skipped;
    // Strike, dip and velocity cells that hold something other than one
    // number: each is read as an empty cell.
    importreport::UnreadCells unreadCells;
};

/// Converts the sheet's well rows into intervals of s. `now` (seconds since
/// 1970) dates every new interval; `random` gives the colours of new types.
///
/// Every number, in a cell or a field, is read whole, with a point as the
/// decimal separator (blanks around it allowed): "12,5" and "12.5m" are no
/// numbers. A row whose top cell holds no number is not added (the row
/// above it reaches down to the next top) and is counted in `skipped`; a
/// strike, dip or velocity cell that holds no number is read as empty and
/// counted in `unreadCells`. A field of the sheet (elevation, total depth,
/// longitude, latitude) that is neither empty nor a number refuses the rows
/// with a message naming the field.
///
/// Lengths and velocities are given in the sheet's unit: an empty section
/// takes that unit, a section that holds intervals or samples keeps its own
/// and the well's values are converted into it. Tops out of order are
/// refused with a message naming the row; equal tops give an interval of no
/// thickness (a formation the well does not hold, listed with the next one's
/// top). A grid with no row below its header lines is refused with a
/// message, and so is a row whose numbers the section table could not write
/// and read back with the section's intervals (a thickness, height or two-way
/// time out of range at the velocities a read would give): the message names
/// the row; so are rows that would make the section's table larger than File
/// > Open reads back (model::tooLargeToReadBack). The samples keep their
/// intervals.
///
/// `beforeChange`, when given, is called once every check has passed and
/// just before the section begins to change (never for rows refused), so
/// that a window tells its lists only of a change that is made.
WellImport importWell(model::Section &s, const WellSheet &sheet, double now, toolkit::Random &random,
                      const std::function<void()> &beforeChange = {});

/// Everything an import changes in a section, made beforehand (prepareWell)
/// so that the change itself (commitWell) allocates nothing.
struct PreparedWell {
    toolkit::HugePageVector<model::interval> block; // from the base upward
    std::vector<model::Lithology> lithologies;      // types appended
    std::vector<model::Lithology> formations;
    std::vector<double> tops;    // of every interval once the block is in, as cumulativeThicknessTops
    std::optional<QString> unit; // taken by an empty section
    bool hasVelocity = false;
    model::TableSize after;
    model::SampleMove samples; // of the samples over the block
};

/// importWell's checks and everything it adds, with room for it made in
/// s's lists: s holds what it held. Nothing, and why in result.error, when
/// the rows are refused; result also gets the rows and cells passed over.
/// Throws std::bad_alloc with s as it was.
std::optional<PreparedWell> prepareWell(model::Section &s, const WellSheet &sheet, double now,
                                        toolkit::Random &random, WellImport &result);
/// Adds a prepared well to the section it was prepared for, unchanged
/// since; allocates nothing. Returns the number of intervals added.
qint64 commitWell(model::Section &s, PreparedWell &well) noexcept;

/// What the user is told after an import that passed over rows or read
/// cells as empty: how many and which, in one text; empty when every row
/// and cell was taken as it stood.
QString wellReport(const WellImport &result);

} // namespace welldata
