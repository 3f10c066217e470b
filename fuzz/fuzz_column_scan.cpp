// The column file scan and the preview rows on arbitrary bytes, then the
// import of those rows and the unit file reader into a small section. The
// grid must be as wide as the scan says, every imported interval must name a
// lithology type of the section, every sample must stay on an interval, a
// refused import must change nothing, and what an import stored must write
// and read back.

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "import/columns/unit_file.h"
#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/vocabularies.h"
#include "toolkit/text.h"

#include <cstddef>
#include <cstdint>

namespace {

// Keeps the cell reads from being optimised away.
volatile qsizetype cellSink = 0;

model::Section smallSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    for (double t : {1.0, 2.5}) {
        model::interval iv;
        iv.thickness = t;
        s.intervals.push_back(iv);
    }
    model::Sample sample;
    sample.Interval_num = 2;
    sample.DistAboveBase = 2;
    s.samples.push_back(sample);
    return s;
}

void checkSection(const model::Section &s, qint64 samplesAbove)
{
    for (const model::interval &iv : s.intervals) {
        if (iv.type < 0 || iv.type >= s.nLithologyTypes())
            __builtin_trap();
        if (iv.baseBoundary < 0 || iv.baseBoundary >= qint64(s.baseBoundaryTypes.size()))
            __builtin_trap();
    }
    if (s.filterIntervals.size() < s.lithType.size())
        __builtin_trap();
    for (const model::Sample &sample : s.samples)
        if (sample.Interval_num != 2 + samplesAbove)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = toolkit::decodeOutsideText(bytes);

    const columns::ColumnScan scan = columns::scanColumns(text);
    if (scan.nColumns < 0 || scan.nColumns > columns::kMaxFields + 1)
        __builtin_trap();
    const qint64 width = columns::gridColumnCount(scan);
    if (columns::assignmentRows(scan).size() != width)
        __builtin_trap();
    const columns::PreviewTable grid(text, scan);
    if (grid.rowCount() < 1 || grid.columnCount() != width)
        __builtin_trap();
    for (qint64 r = 0; r < grid.rowCount(); ++r)
        for (qint64 c = 0; c <= width; ++c)
            cellSink = cellSink + grid.cell(r, c).size();
    if (!grid.cell(0, width).isEmpty() || !grid.cell(grid.rowCount(), 0).isEmpty())
        __builtin_trap();
    // Each row ends on the line before the next begins.
    for (qint64 r = 0; r < grid.rowCount(); ++r) {
        if (grid.lastLineNumber(r) < grid.lineNumber(r))
            __builtin_trap();
        if (r + 1 < grid.rowCount() && grid.lastLineNumber(r) + 1 != grid.lineNumber(r + 1))
            __builtin_trap();
    }
    const std::vector<bool> checked(size_t(grid.rowCount()), true);

    // Assignments taken from the first bytes, as a user might pick them.
    const auto pick = [&](size_t i) { return size > i ? qint64(data[i] % (width + 1)) : 0; };
    columns::ImportSettings settings;
    settings.columns = {.lithology = pick(0),
                        .thickness = pick(1),
                        .tops = pick(2),
                        .grainSizeTop = pick(3),
                        .grainSizeBase = pick(4),
                        .basalBoundary = pick(5),
                        .longitude = pick(6),
                        .latitude = pick(7),
                        .strike = pick(12),
                        .dip = pick(13),
                        .elevation = pick(14),
                        .day = pick(8),
                        .month = pick(9),
                        .year = pick(10),
                        .timeOfDay = pick(15)};
    settings.firstRowText = grid.cell(0, 1);
    settings.notesText = grid.cell(grid.rowCount() - 1, 1);
    settings.topToBottom = size > 11 && (data[11] & 1);
    settings.unit = QStringLiteral("ft");
    model::Section s = smallSection();
    const columns::ImportResult r = columns::importRows(s, grid, checked, settings);
    if (s.nIntervals() != 2 + r.imported)
        __builtin_trap();
    // The message names a few rows and cells, however many there are.
    if (columns::importReport(r).size() > 8192)
        __builtin_trap();
    checkSection(s, r.placedAtBase);
    if (!r.error.isEmpty()) {
        // A refusal changes nothing.
        const model::Section before = smallSection();
        if (r.imported != 0 || s.lithType.size() != before.lithType.size() || s.units != before.units
            || s.baseBoundaryTypes != before.baseBoundaryTypes)
            __builtin_trap();
    } else {
        // What the import stored, the table writes and reads back.
        const QString table = sectiontable::writeDataTable(s);
        if (!sectiontable::readSectionTable(QStringView(table), model::Section(),
                                            sectiontable::ReadMode::Replace))
            __builtin_trap();
    }

    if (const auto units = columns::readUnitFile(text)) {
        model::Section u = smallSection();
        const qint64 placed = columns::insertUnits(u, *units, 0);
        if (placed != qint64(units->size()) || u.nIntervals() != 2 + placed)
            __builtin_trap();
        checkSection(u, placed);
    }
    return 0;
}
