#include "import/columns/column_import.h"

#include "import/columns/lithology_lookup.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace columns {

qint64 wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double beyond the 64-bit range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return qint64(value); // truncates toward zero
}

qint64 firstDataRow(const QString &text)
{
    return std::max<qint64>(0, wholeNumber(toolkit::val(text) - 1));
}

std::vector<qint64> notesColumns(const QString &text)
{
    QChar separator;
    if (text.contains(u','))
        separator = u',';
    else if (text.contains(u' '))
        separator = u' ';
    if (separator.isNull())
        return {wholeNumber(toolkit::val(text))};
    std::vector<qint64> columns;
    for (QStringView number : QStringView(text).tokenize(separator))
        columns.push_back(wholeNumber(toolkit::val(number)));
    return columns;
}

qint64 typeContaining(const model::Section &s, const QString &name)
{
    for (size_t i = 0; i < s.lithType.size(); ++i) {
        if (s.lithType[i].name.contains(name, Qt::CaseInsensitive))
            return qint64(i);
    }
    return -1;
}

namespace {

// Local midnight of a date, when the parts name one.
std::optional<double> midnightOf(qint64 year, qint64 month, qint64 day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return toolkit::secondsFromLocalParts({int(year), int(month), int(day), 0, 0, 0});
}

// The notes of a row: the first notes column's cell, then every further
// non-empty cell after "; ".
QString notesOf(const PreviewTable &grid, qint64 row, const std::vector<qint64> &columns)
{
    QString notes = grid.cell(row, columns.front());
    for (size_t i = 1; i < columns.size(); ++i) {
        const QString text = grid.cell(row, columns[i]);
        if (!text.isEmpty())
            notes += QStringLiteral("; ") + text;
    }
    return notes;
}

// The index of the row's lithology type, found by name or added.
qint64 lithologyTypeOf(model::Section &s, const PreviewTable &grid, qint64 row, qint64 column,
                       qint64 &typesAdded)
{
    LithologyMatch match;
    if (column > 0)
        match = lithologyContaining(grid.cell(row, column));
    if (match.name.isEmpty()) {
        const qint64 before = s.nLithologyTypes();
        const qint64 unspecified = model::unspecifiedLithologyType(s);
        typesAdded += s.nLithologyTypes() - before;
        return unspecified;
    }
    const qint64 found = typeContaining(s, match.name);
    if (found >= 0)
        return found;
    model::Lithology type;
    type.name = match.name;
    type.type = match.lithClass;
    type.group = match.group;
    type.kolor = match.colour;
    type.width = 50;
    ++typesAdded;
    return model::addLithologyType(s, std::move(type));
}

} // namespace

ImportResult importRows(model::Section &s, const PreviewTable &grid, const std::vector<bool> &checked,
                        const ImportSettings &settings)
{
    ImportResult result;
    const ColumnAssignments &a = settings.columns;
    const std::vector<qint64> notes = notesColumns(settings.notesText);
    const toolkit::DateParts today = toolkit::localDateParts(settings.now).value_or(toolkit::DateParts{});
    const qsizetype contactsBefore = s.baseBoundaryTypes.size();

    // A section that holds data keeps its unit and the file's lengths are
    // converted into it; only an empty section takes the file's unit.
    const double factor = model::takeIncomingUnit(s, settings.unit);

    const bool topsMode = a.thickness <= 0 && a.tops > 0;
    const qint64 lengthColumn = topsMode ? a.tops : a.thickness;

    // The imported rows in grid order.
    std::vector<model::interval> rows;
    for (qint64 r = firstDataRow(settings.firstRowText); r < grid.rowCount(); ++r) {
        if (size_t(r) >= checked.size() || !checked[size_t(r)] || lengthColumn <= 0)
            continue;
        // A row without a length (an empty row, a repeated heading, an error
        // cell) would become an interval of nothing: it is passed over.
        const std::optional<double> length = toolkit::leadingNumber(grid.cell(r, lengthColumn));
        if (!length)
            continue;

        model::interval iv;
        const auto number = [&](qint64 column) { return toolkit::val(grid.cell(r, column)); };
        if (a.longitude > 0)
            iv.Long_base = number(a.longitude);
        if (a.latitude > 0)
            iv.Lat_base = number(a.latitude);
        if (a.strike > 0)
            iv.strike = number(a.strike);
        if (a.dip > 0)
            iv.dip = number(a.dip);

        iv.day = a.day > 0 ? wholeNumber(number(a.day)) : today.day;
        iv.month = a.month > 0 ? wholeNumber(number(a.month)) : today.month;
        iv.year = a.year > 0 ? wholeNumber(number(a.year)) : today.year;
        // The written table takes the date from the seconds alone.
        iv.seconds = midnightOf(iv.year, iv.month, iv.day).value_or(settings.now);

        if (topsMode)
            iv.top = *length * factor;
        else
            iv.thickness = *length * factor;
        if (!settings.notesText.isEmpty())
            iv.notes = notesOf(grid, r, notes);

        iv.type = lithologyTypeOf(s, grid, r, a.lithology, result.typesAdded);
        const model::Lithology &type = s.lithType[size_t(iv.type)];
        iv.GS_top = a.grainSizeTop > 0
                        ? model::extractGrainSize(s, grid.cell(r, a.grainSizeTop), type.type)
                        : -1;
        iv.GS_base = a.grainSizeBase > 0
                         ? model::extractGrainSize(s, grid.cell(r, a.grainSizeBase), type.type)
                         : -1;
        iv.baseBoundary =
            a.basalBoundary > 0 ? model::extractBasalBoundary(s, grid.cell(r, a.basalBoundary)) : 0;
        // extractBasalBoundary may have grown the vocabulary, never lithType.
        iv.weight = s.lithType[size_t(iv.type)].width;
        iv.kolor = s.lithType[size_t(iv.type)].kolor;
        rows.push_back(std::move(iv));
    }

    // The block from its base upward: a file read from the top down has its
    // last row at the base.
    std::vector<model::interval> block = std::move(rows);
    if (settings.topToBottom)
        std::reverse(block.begin(), block.end());
    // Tops become thicknesses within the block: each interval takes the
    // distance to the top of the row imported after it, the last one keeps 0.
    // The intervals that were in the section keep their thicknesses.
    if (topsMode) {
        for (size_t j = 1; j < block.size(); ++j) {
            const double d = std::fabs(block[j].top - block[j - 1].top);
            if (settings.topToBottom)
                block[j].thickness = d;
            else
                block[j - 1].thickness = d;
        }
    }

    result.imported = qint64(block.size());
    if (s.intervals.empty() || !settings.topToBottom) {
        s.intervals.insert(s.intervals.end(), std::make_move_iterator(block.begin()),
                           std::make_move_iterator(block.end()));
    } else {
        result.placedAtBase = model::insertIntervalsAtBase(s, std::move(block));
    }

    // Thickness mode: every top becomes the height of the interval's top
    // above the base, in lengths whatever the plot shows.
    if (!topsMode || result.imported == 0) {
        const std::vector<double> tops = model::cumulativeThicknessTops(s);
        for (qint64 i = 1; i <= s.nIntervals(); ++i)
            s.intervalAt(i).top = tops[size_t(i)];
    }
    result.contactsAdded = qint64(s.baseBoundaryTypes.size() - contactsBefore);
    return result;
}

} // namespace columns
