#include "import/columns/column_import.h"

#include "import/columns/lithology_lookup.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/length_limits.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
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

// The index of the lithology type a row's lithology cell names (empty when
// no column is assigned), found by name or added.
qint64 lithologyTypeOf(model::Section &s, const QString &text, qint64 &typesAdded)
{
    LithologyMatch match;
    if (!text.isEmpty())
        match = lithologyContaining(text);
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

void RowList::add(qint64 rowNumber)
{
    ++count;
    if (first.size() < kRowsNamed)
        first.push_back(rowNumber);
}

namespace {

// A row that becomes an interval: its grid row and its length (thickness or
// top) in the section's unit.
struct RowLength {
    qint64 row = 0;
    double length = 0;
};

// Why the block cannot be stored, naming the grid row; empty when it can.
// Each row's thickness is what the block will hold: in tops mode the
// distance to the next row's top, 0 for the last row in either direction.
QString blockProblem(const model::Section &s, const PreviewTable &grid, const std::vector<RowLength> &rows,
                     qint64 lengthColumn, bool topsMode)
{
    model::LengthBudget budget(s);
    const QString what = topsMode ? QStringLiteral("top") : QStringLiteral("thickness");
    const auto refuse = [&](size_t i, const char *why) {
        return QStringLiteral("Row %1: the %2 \"%3\" %4. Nothing was imported.")
            .arg(rows[i].row + 1)
            .arg(what, grid.cell(rows[i].row, lengthColumn), QString::fromLatin1(why));
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // The row whose top is out of range, or whose top lies too far from
        // the one before it, is the one named.
        if (!std::isfinite(rows[i].length))
            return refuse(i, "is too large for the section");
        double thickness = rows[i].length;
        if (topsMode) {
            if (i + 1 >= rows.size())
                break; // the last row keeps a thickness of 0
            if (!std::isfinite(rows[i + 1].length))
                return refuse(i + 1, "is too large for the section");
            thickness = std::fabs(rows[i + 1].length - rows[i].length);
            if (!std::isfinite(thickness))
                return refuse(i + 1, "lies too far from the top before it");
        }
        const size_t named = topsMode ? i + 1 : i;
        switch (budget.add(thickness)) {
        case model::LengthBudget::Problem::None:
            break;
        case model::LengthBudget::Problem::NotFinite:
            return refuse(named, "is too large for the section");
        case model::LengthBudget::Problem::Total:
            return refuse(named, "would make the section's total thickness too large");
        case model::LengthBudget::Problem::Velocity: // the block brings no velocity
        case model::LengthBudget::Problem::TwoWayTime:
            return refuse(named, "is too large for a two-way time at the section's velocities");
        }
    }
    return QString();
}

// "row 4", "rows 4, 7 and 9", "rows 4, 5, ... 13 and 20 more".
QString rowNumbers(const RowList &rows)
{
    QStringList numbers;
    for (qint64 n : rows.first)
        numbers << QString::number(n);
    const qint64 more = rows.count - qint64(rows.first.size());
    if (more > 0)
        numbers << QStringLiteral("%1 more").arg(more);
    QString text = numbers.size() == 1 ? QStringLiteral("row ") : QStringLiteral("rows ");
    text += numbers.size() == 1 ? numbers.front()
                                : numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", "))
            + QStringLiteral(" and ") + numbers.back();
    return text;
}

QString rowsText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 row was") : QStringLiteral("%1 rows were").arg(count);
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
    const double factor = model::incomingUnitFactor(s, settings.unit);

    const bool topsMode = a.thickness <= 0 && a.tops > 0;
    const qint64 lengthColumn = topsMode ? a.tops : a.thickness;
    result.topsMode = topsMode;

    // The rows that become intervals, in grid order, and their lengths:
    // everything that can refuse the import is settled before the section
    // changes.
    std::vector<RowLength> lengths;
    for (qint64 r = firstDataRow(settings.firstRowText); r < grid.rowCount(); ++r) {
        if (size_t(r) >= checked.size() || !checked[size_t(r)])
            continue;
        if (lengthColumn <= 0) {
            result.noLengthColumn = true;
            result.skipped.add(r + 1);
            continue;
        }
        // A row without a length (an empty row, a repeated heading, an error
        // cell) would become an interval of nothing: it is passed over.
        const std::optional<double> length = toolkit::leadingNumber(grid.cell(r, lengthColumn));
        if (!length) {
            result.skipped.add(r + 1);
            continue;
        }
        lengths.push_back({r, *length * factor});
    }
    result.error = blockProblem(s, grid, lengths, lengthColumn, topsMode);
    if (!result.error.isEmpty()) {
        result.skipped = {};
        return result;
    }
    model::takeIncomingUnit(s, settings.unit);

    // The imported rows in grid order.
    std::vector<model::interval> rows;
    rows.reserve(lengths.size());
    QHash<QString, qint64> typeByText;
    std::map<std::array<qint64, 3>, std::optional<double>> midnightByDate;
    for (const RowLength &row : lengths) {
        const qint64 r = row.row;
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
        // Local time is costly to reckon (the system reads its zone each
        // time) and a file holds few dates: each is reckoned once.
        const std::array<qint64, 3> date{iv.year, iv.month, iv.day};
        auto knownDate = midnightByDate.find(date);
        if (knownDate == midnightByDate.end())
            knownDate = midnightByDate.emplace(date, midnightOf(iv.year, iv.month, iv.day)).first;
        const std::optional<double> midnight = knownDate->second;
        iv.seconds = midnight.value_or(settings.now);
        if (!midnight) {
            // The interval is dated at the start of the import, in its parts
            // as in its moment, so that the page shows what is written.
            iv.day = today.day;
            iv.month = today.month;
            iv.year = today.year;
            result.redated.add(r + 1);
        }

        if (topsMode)
            iv.top = row.length;
        else
            iv.thickness = row.length;
        if (!settings.notesText.isEmpty())
            iv.notes = notesOf(grid, r, notes);

        // A file names few lithologies in many rows: each text is looked up
        // once. Types are only appended, so a text keeps finding its type.
        const QString lithology = a.lithology > 0 ? grid.cell(r, a.lithology) : QString();
        auto known = typeByText.constFind(lithology);
        if (known == typeByText.constEnd())
            known = typeByText.insert(lithology, lithologyTypeOf(s, lithology, result.typesAdded));
        iv.type = *known;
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
        s.intervals.insert(s.intervals.cend(), std::make_move_iterator(block.begin()),
                           std::make_move_iterator(block.end()));
    } else {
        result.placedAtBase = model::insertIntervalsAtBase(s, std::move(block));
    }

    // Thickness mode: every top becomes the height of the interval's top
    // above the base, in lengths whatever the plot shows.
    if (!topsMode || result.imported == 0) {
        const std::vector<double> tops = model::cumulativeThicknessTops(s);
        s.intervals.changeEach([&tops, i = size_t(0)](model::interval &iv) mutable {
            iv.top = tops[++i];
            return true;
        });
    }
    result.contactsAdded = qint64(s.baseBoundaryTypes.size() - contactsBefore);
    return result;
}

QString importReport(const ImportResult &result)
{
    QStringList parts;
    if (result.noLengthColumn) {
        parts << QStringLiteral("No row was imported: no column is assigned to \"Thickness:\" or \"Tops:\".");
    } else if (result.skipped.count > 0) {
        parts << QStringLiteral("%1 not imported because the %2 column holds no number there (%3).")
                     .arg(rowsText(result.skipped.count),
                          result.topsMode ? QStringLiteral("tops") : QStringLiteral("thickness"),
                          rowNumbers(result.skipped));
    }
    if (result.redated.count > 0) {
        parts << QStringLiteral("%1 given the date of the import because the day, month and year "
                                "name no date (%2).")
                     .arg(rowsText(result.redated.count), rowNumbers(result.redated));
    }
    return parts.join(u'\n');
}

} // namespace columns
