// The pasted well table on arbitrary text, and the conversion of the rows it
// gives into a small section. Rows never hold a line end or an empty line,
// nor more cells than the sheet can assign, and a cell beyond a row's end is
// empty; a conversion either refuses and leaves the section as it was, or
// adds one interval per well row whose types exist and whose lengths are
// finite and not negative.

#include "import/well_data/well_import.h"
#include "import/well_data/well_table.h"
#include "model/vocabularies.h"
#include "toolkit/random.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

model::Section smallSection(bool withData)
{
    model::Section s;
    model::StandardDataTypes(s);
    if (withData) {
        model::interval iv;
        iv.thickness = 3;
        s.intervals.push_back(iv);
        model::Sample sample;
        sample.Interval_num = 1;
        sample.DistAboveBase = 1;
        s.samples.push_back(sample);
    }
    return s;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const welldata::PastedTable table = welldata::parseWellTable(text);
    const welldata::WellGrid &grid = table.grid;
    if (!table.error.isEmpty()) {
        // Refused whole: a line wider than the sheet can assign.
        check(grid.rowCount() == 0 && table.widestCells == 0 && table.firstLineCells == 0);
        return 0;
    }

    qint64 widest = 0;
    for (qint64 r = 0; r < grid.rowCount(); ++r) {
        const QStringList row = grid.rowCells(r);
        check(!row.isEmpty() && qint64(row.size()) == grid.cellCount(r));
        check(!row.join(u'\t').trimmed().isEmpty() || row.size() > 1);
        for (const QString &cell : row)
            check(!cell.contains(u'\n') && !cell.contains(u'\r') && !cell.contains(u'\t'));
        // Beyond its own cells a row reads as empty, never as another row's.
        check(grid.cell(r, row.size()).isEmpty() && grid.cell(r, -1).isEmpty());
        widest = std::max(widest, qint64(row.size()));
    }
    check(widest == table.widestCells && widest <= welldata::kMaxWellColumns);
    check(table.columnCount(5) >= table.widestCells);
    // Rows times the widest line would grow without bound; the grid holds
    // its text, a place per row and little else.
    check(grid.heldBytes() <= 3 * qint64(size) + 4 * grid.rowCount() + 64);

    // The first byte picks the sheet's choices, so that every path is reached.
    const unsigned pick = size > 0 ? data[0] : 0;
    welldata::WellSheet sheet;
    sheet.grid = grid;
    sheet.depths = pick & 1;
    sheet.columns = {0, 1, (pick & 2) ? 2 : -1, 3, 4, (pick & 4) ? 5 : -1};
    sheet.headerLines = (pick & 8) ? QStringLiteral("1") : QString();
    sheet.totalDepth = (pick & 16) ? QStringLiteral("1e5") : QStringLiteral("-3");
    sheet.wellHeadElevation = QStringLiteral("100");
    sheet.unit = (pick & 32) ? QStringLiteral("ft") : QStringLiteral("m");

    model::Section s = smallSection(pick & 64);
    const qint64 before = s.nIntervals();
    toolkit::SeededRandom random(7);
    const welldata::WellImport result = welldata::importWell(s, sheet, 1.7e9, random);
    if (!result.added) {
        check(!result.error.isEmpty());
        check(s.nIntervals() == before);
        return 0;
    }
    check(s.nIntervals() == before + *result.added);
    // Every row below the header lines is added or named, and the message
    // names a few of them however many there are.
    check(*result.added + result.skipped.noNumber.count + result.skipped.tooLarge.count
          == grid.rowCount() - ((pick & 8) ? 1 : 0));
    check(welldata::wellReport(result).size() <= 8192);
    for (const model::interval &iv : s.intervals)
        check(std::isfinite(iv.thickness) && std::isfinite(iv.top));
    for (qint64 k = 1; k <= *result.added; ++k) {
        const model::interval &iv = s.intervalAt(k);
        check(iv.thickness >= 0 && std::isfinite(iv.elevation) && std::isfinite(iv.velocity));
        check(iv.type >= 0 && iv.type < s.nLithologyTypes());
        // A row without a formation name gives an interval of no formation.
        check(iv.name.isEmpty() || (iv.FMType >= 0 && iv.FMType < qint64(s.FmType.size())));
    }
    check(s.filterIntervals.size() == s.lithType.size());
    for (const model::Sample &sample : s.samples)
        check(s.hasInterval(sample.Interval_num));
    return 0;
}
