#include "import/columns/column_import.h"

#include "import/columns/lithology_lookup.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/length_limits.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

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

// A cell's text as a name, which the table writes as one field: TABs and
// line ends are blanks.
QString asName(const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            return toolkit::asTabField(text);
    }
    return text;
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
    lastAdded = rowNumber;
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
            .arg(grid.lineNumber(rows[i].row))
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

// "a", "a and b", "a, b and c".
QString listed(const QStringList &items)
{
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.back();
}

// A cell's text in a message: on one line, cut when long.
QString quotedText(const QString &text)
{
    constexpr qsizetype kShown = 40;
    QString t = toolkit::withoutLineEnds(text);
    if (t.size() > kShown)
        t = t.left(kShown - 1) + QChar(0x2026);
    return u'"' + t + u'"';
}

// Texts a message names at most; the rest are counted.
constexpr size_t kTextsNamed = 5;

// "1 row", "3 rows".
QString rowsCount(qint64 count)
{
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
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
    // The typed number is a row number as the grid shows it: the first line
    // of a row that spans several.
    const qint64 firstIndex = firstDataRow(settings.firstRowText);
    const qint64 firstRow = grid.firstRowFrom(firstIndex < std::numeric_limits<qint64>::max() ? firstIndex + 1
                                                                                              : firstIndex);
    for (qint64 r = firstRow; r < grid.rowCount(); ++r) {
        if (size_t(r) >= checked.size() || !checked[size_t(r)])
            continue;
        if (lengthColumn <= 0) {
            result.noLengthColumn = true;
            result.skipped.add(grid.lineNumber(r));
            continue;
        }
        // A row without a length (an empty row, a repeated heading, an error
        // cell) would become an interval of nothing: it is passed over.
        const std::optional<double> length = toolkit::leadingNumber(grid.cell(r, lengthColumn));
        if (!length) {
            result.skipped.add(grid.lineNumber(r));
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
    // The type each lithology text found, and its entry among the joined
    // lithologies (-1: none).
    struct KnownType {
        qint64 type = 0;
        qint64 joined = -1;
    };
    QHash<QString, KnownType> typeByText;
    // The entry of an unknown grain-size text: a file holds few, so they
    // are compared in turn until there are many.
    constexpr size_t kComparedInTurn = 8;
    QHash<QString, size_t> unknownGrainSizeAt;
    const auto unknownGrainSize = [&](const QString &text) -> ImportResult::UnknownGrainSize & {
        std::vector<ImportResult::UnknownGrainSize> &all = result.unknownGrainSizes;
        if (all.size() <= kComparedInTurn) {
            for (ImportResult::UnknownGrainSize &entry : all)
                if (entry.text == text)
                    return entry;
        } else if (const auto found = unknownGrainSizeAt.constFind(text);
                   found != unknownGrainSizeAt.constEnd()) {
            return all[*found];
        }
        all.push_back({text, {}});
        if (all.size() > kComparedInTurn) {
            if (unknownGrainSizeAt.isEmpty())
                for (size_t k = 0; k < all.size(); ++k)
                    unknownGrainSizeAt.insert(all[k].text, k);
            else
                unknownGrainSizeAt.insert(text, all.size() - 1);
        }
        return all.back();
    };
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
            result.redated.add(grid.lineNumber(r));
        }

        if (topsMode)
            iv.top = row.length;
        else
            iv.thickness = row.length;
        // A note keeps its line breaks (the table writes them as "|" and
        // reads them back); a TAB would come back as a blank, so it is one.
        if (!settings.notesText.isEmpty()) {
            iv.notes = notesOf(grid, r, notes);
            if (iv.notes.contains(u'\t') || iv.notes.contains(u'\r'))
                iv.notes = toolkit::asTabField(iv.notes, u'\n');
        }

        // A file names few lithologies in many rows: each text is looked up
        // once. Types are only appended, so a text keeps finding its type.
        // A type's name is a table field: TABs and line ends are blanks.
        const QString lithology = a.lithology > 0 ? asName(grid.cell(r, a.lithology)) : QString();
        auto known = typeByText.constFind(lithology);
        if (known == typeByText.constEnd()) {
            const qint64 type = lithologyTypeOf(s, lithology, result.typesAdded);
            // A text taken as a type of another name is told, once per text.
            qint64 joined = -1;
            if (!lithology.isEmpty() && !toolkit::sameText(lithology, s.lithType[size_t(type)].name)) {
                joined = qint64(result.joinedLithologies.size());
                result.joinedLithologies.push_back({lithology, s.lithType[size_t(type)].name, 0});
            }
            known = typeByText.insert(lithology, {type, joined});
        }
        iv.type = known->type;
        if (known->joined >= 0)
            ++result.joinedLithologies[size_t(known->joined)].rows;
        const model::Lithology &type = s.lithType[size_t(iv.type)];
        // A grain size the row's lithology does not know is none, and told.
        const auto grainSize = [&](qint64 column) -> qint64 {
            if (column <= 0)
                return -1;
            const QString text = grid.cell(r, column);
            if (const std::optional<qint64> index = model::findGrainSize(s, text, type.type))
                return *index;
            RowList &rows = unknownGrainSize(text).rows;
            // Both grain sizes of a row may hold the text: the row is named once.
            if (rows.count == 0 || rows.lastAdded != grid.lineNumber(r))
                rows.add(grid.lineNumber(r));
            return -1;
        };
        iv.GS_top = grainSize(a.grainSizeTop);
        iv.GS_base = grainSize(a.grainSizeBase);
        iv.baseBoundary = a.basalBoundary > 0
            ? model::extractBasalBoundary(s, asName(grid.cell(r, a.basalBoundary)))
            : 0;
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
    if (!result.unknownGrainSizes.empty()) {
        QStringList texts;
        qint64 moreRows = 0;
        for (size_t i = 0; i < result.unknownGrainSizes.size(); ++i) {
            const ImportResult::UnknownGrainSize &g = result.unknownGrainSizes[i];
            if (i < kTextsNamed)
                texts << QStringLiteral("%1 (%2)").arg(quotedText(g.text), rowNumbers(g.rows));
            else
                moreRows += g.rows.count;
        }
        if (const size_t more = result.unknownGrainSizes.size()
                - std::min(result.unknownGrainSizes.size(), kTextsNamed))
            texts << QStringLiteral("%1 more in %2").arg(more).arg(rowsCount(moreRows));
        parts << QStringLiteral("These grain sizes are not among the grain sizes of their rows' "
                                "lithology and were left empty: %1.")
                     .arg(listed(texts));
    }
    if (!result.joinedLithologies.empty()) {
        QStringList texts;
        qint64 moreRows = 0;
        for (size_t i = 0; i < result.joinedLithologies.size(); ++i) {
            const ImportResult::JoinedLithology &j = result.joinedLithologies[i];
            if (i < kTextsNamed)
                texts << QStringLiteral("%1 as %2 (%3)")
                             .arg(quotedText(j.text), quotedText(j.typeName), rowsCount(j.rows));
            else
                moreRows += j.rows;
        }
        if (const size_t more = result.joinedLithologies.size()
                - std::min(result.joinedLithologies.size(), kTextsNamed))
            texts << QStringLiteral("%1 more in %2").arg(more).arg(rowsCount(moreRows));
        parts << QStringLiteral("These lithologies were taken as a lithology type of another name: %1.")
                     .arg(listed(texts));
    }
    return parts.join(u'\n');
}

} // namespace columns
