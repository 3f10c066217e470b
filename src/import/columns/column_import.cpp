#include "import/columns/column_import.h"

#include "import/columns/containing_index.h"
#include "import/columns/lithology_lookup.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/length_limits.h"
#include "model/table_budget.h"
#include "model/tops.h"
#include "model/type_editing.h"
#include "model/vocabularies.h"
#include "toolkit/dates.h"
#include "toolkit/huge_pages.h"
#include "toolkit/name_index.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>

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

namespace {

// The local moment of a date at a time of day (seconds after midnight),
// when the parts name one.
std::optional<double> localMoment(qint64 year, qint64 month, qint64 day, int secondOfDay)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return toolkit::secondsFromLocalParts(
        {int(year), int(month), int(day), secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60});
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
qint64 lithologyTypeOf(model::Section &s, TypeFinder &types, const QString &text, qint64 &typesAdded)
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
    const qint64 found = types.typeContaining(s, match.name);
    if (found >= 0)
        return found;
    model::Lithology type;
    type.name = match.name;
    type.type = match.lithClass;
    type.group = match.group;
    type.kolor = match.colour;
    type.width = model::kFallbackTypeWidth;
    ++typesAdded;
    return model::addLithologyType(s, std::move(type));
}

} // namespace

void LineSpans::add(qint64 firstLine, qint64 lastLine)
{
    ++count;
    if (first.size() < RowList::kRowsNamed)
        first.emplace_back(firstLine, lastLine);
}

namespace {

using importreport::listed;
using importreport::namedFew;
using importreport::rowNumbers;
using importreport::rowsCount;
using importreport::rowsText;
using toolkit::quotedText;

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
        return QStringLiteral("Row %1: the %2 %3 %4. Nothing was imported.")
            .arg(grid.lineNumber(rows[i].row))
            .arg(what, quotedText(grid.cell(rows[i].row, lengthColumn)), QString::fromLatin1(why));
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

// The grid column that holds each row's length, and whether it is a top.
bool isTopsMode(const ColumnAssignments &a) { return a.thickness <= 0 && a.tops > 0; }
qint64 lengthColumnOf(const ColumnAssignments &a) { return isTopsMode(a) ? a.tops : a.thickness; }

// The checked rows from the first data row on whose length cell holds a
// number, in grid order, with their lengths times `factor`. The others are
// counted in the result as passed over, and rows that joined several lines
// are named.
std::vector<RowLength> rowsToImport(const PreviewTable &grid, const std::vector<bool> &checked,
                                    const ImportSettings &settings, double factor, ImportResult &result)
{
    const qint64 lengthColumn = lengthColumnOf(settings.columns);
    std::vector<RowLength> rows;
    // The typed number is a row number as the grid shows it: the first line
    // of a row that spans several.
    const qint64 firstIndex = firstDataRow(settings.firstRowText);
    const qint64 firstRow = grid.firstRowFrom(firstIndex < std::numeric_limits<qint64>::max() ? firstIndex + 1
                                                                                              : firstIndex);
    for (qint64 r = firstRow; r < grid.rowCount(); ++r) {
        if (size_t(r) >= checked.size() || !checked[size_t(r)])
            continue;
        if (const qint64 last = grid.lastLineNumber(r); last > grid.lineNumber(r))
            result.joinedLines.add(grid.lineNumber(r), last);
        if (lengthColumn <= 0) {
            result.noLengthColumn = true;
            result.skipped.noNumber.add(grid.lineNumber(r));
            continue;
        }
        // A row without a length (an empty row, a repeated heading, an error
        // cell, a decimal comma) would become an interval of nothing, or of
        // a length cut at the comma: it is passed over.
        const QStringView cell = grid.cellView(r, lengthColumn);
        const std::optional<double> length = toolkit::parseReal(cell);
        if (!length) {
            result.skipped.add(cell, grid.lineNumber(r));
            continue;
        }
        rows.push_back({r, *length * factor});
    }
    return rows;
}

// Names the rows whose top runs the other way from the tops before them.
void nameTopsThatTurnBack(const PreviewTable &grid, const std::vector<RowLength> &rows, RowList &turned)
{
    double way = 0; // the sign of the first change of top
    for (size_t i = 1; i < rows.size(); ++i) {
        const double step = rows[i].length - rows[i - 1].length;
        if (step == 0)
            continue;
        if (way == 0)
            way = step;
        else if ((step > 0) != (way > 0))
            turned.add(grid.lineNumber(rows[i].row));
    }
}

// Makes the interval of each imported row: the steps of one row in the
// order the dialog's fields are read, sharing what the rows learn as they
// go (the type each lithology text found, the dates reckoned, the grain
// sizes not known).
class IntervalMaker {
public:
    IntervalMaker(model::Section &s, const PreviewTable &grid, const ImportSettings &settings,
                  ImportResult &result)
        : s_(s)
        , grid_(grid)
        , settings_(settings)
        , a_(settings.columns)
        , result_(result)
        , notes_(notesColumns(settings.notesText))
        , today_(toolkit::localDateParts(settings.now).value_or(toolkit::DateParts{}))
        , contacts_(model::indexBasalBoundaries(s))
    {}

    // The lithology types are looked up in an index of their names, which
    // takes memory for each letter: at most `bytes` of it.
    void limitTypeIndexTo(qint64 bytes) { types_.limitTo(bytes); }
    const TypeFinder &typeFinder() const { return types_; }

    model::interval make(const RowLength &row)
    {
        model::interval iv;
        readPositionAndAttitude(iv, row.row);
        readDate(iv, row.row);
        setLengthAndNotes(iv, row);
        findLithologyType(iv, row.row);
        readGrainSizesAndContact(iv, row.row);
        // extractBasalBoundary may have grown the vocabulary, never lithType.
        iv.weight = s_.lithType[size_t(iv.type)].width;
        iv.kolor = s_.lithType[size_t(iv.type)].kolor;
        return iv;
    }

private:
    // A number cell read whole; none when the column is not assigned, the
    // cell is empty or it holds something other than one number, which is
    // named under `field`.
    std::optional<double> number(qint64 r, qint64 column, const QString &field)
    {
        if (column <= 0)
            return std::nullopt;
        return result_.unreadCells.read(field, grid_.cellView(r, column), grid_.lineNumber(r));
    }

    void readPositionAndAttitude(model::interval &iv, qint64 r)
    {
        static const QString longitude = QStringLiteral("Longitude"), latitude = QStringLiteral("Latitude"),
                             strike = QStringLiteral("Strike"), dip = QStringLiteral("Dip"),
                             elevation = QStringLiteral("Elevation");
        iv.Long_base = number(r, a_.longitude, longitude).value_or(0);
        iv.Lat_base = number(r, a_.latitude, latitude).value_or(0);
        iv.strike = number(r, a_.strike, strike).value_or(0);
        iv.dip = number(r, a_.dip, dip).value_or(0);
        iv.elevation = number(r, a_.elevation, elevation).value_or(0);
    }

    // A time-of-day cell read whole ("9:05", "09:05:03", blanks around it
    // allowed) as seconds after midnight; none when the column is not
    // assigned, the cell is empty or it holds something else, which is named.
    std::optional<int> timeOfDay(qint64 r)
    {
        static const QString time = QStringLiteral("Time");
        if (a_.timeOfDay <= 0)
            return std::nullopt;
        const QStringView cell = grid_.cellView(r, a_.timeOfDay);
        const QStringView text = cell.trimmed();
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<int> seconds = toolkit::secondsOfDayFromText(text);
        if (!seconds)
            result_.unreadCells.addNoTimeOfDay(time, cell.toString(), grid_.lineNumber(r));
        return seconds;
    }

    // Day, month and year from their cells or the start date, at the time
    // of day of the row's cell or midnight; a date the parts do not name is
    // the start of the import (at the row's time of day, when it has one),
    // and told.
    void readDate(model::interval &iv, qint64 r)
    {
        static const QString day = QStringLiteral("Day"), month = QStringLiteral("Month"),
                             year = QStringLiteral("Year");
        // An assigned cell that holds no number counts as 0, as an empty one.
        const auto part = [&](qint64 column, const QString &field, qint64 fromToday) {
            return column > 0 ? wholeNumber(number(r, column, field).value_or(0)) : fromToday;
        };
        iv.day = part(a_.day, day, today_.day);
        iv.month = part(a_.month, month, today_.month);
        iv.year = part(a_.year, year, today_.year);
        const std::optional<int> time = timeOfDay(r);
        const std::optional<double> moment = momentOf(iv.year, iv.month, iv.day, time.value_or(0));
        if (moment) {
            iv.seconds = *moment;
            return;
        }
        // The interval is dated at the start of the import, in its parts as
        // in its moment, so that the page shows what is written.
        iv.day = today_.day;
        iv.month = today_.month;
        iv.year = today_.year;
        iv.seconds = time ? momentOf(iv.year, iv.month, iv.day, *time).value_or(settings_.now)
                          : settings_.now;
        result_.redated.add(grid_.lineNumber(r));
    }

    // The written table takes the date and time from the seconds alone.
    // Local time is costly to reckon (the system reads its zone each time)
    // and a file holds few moments: each is reckoned once.
    std::optional<double> momentOf(qint64 year, qint64 month, qint64 day, int secondOfDay)
    {
        const std::array<qint64, 4> key{year, month, day, secondOfDay};
        auto known = momentByDate_.find(key);
        if (known == momentByDate_.end())
            known = momentByDate_.emplace(key, localMoment(year, month, day, secondOfDay)).first;
        return known->second;
    }

    void setLengthAndNotes(model::interval &iv, const RowLength &row)
    {
        if (isTopsMode(a_))
            iv.top = row.length;
        else
            iv.thickness = row.length;
        // A note keeps its line breaks (the table writes them as "|" and
        // reads them back); a TAB would come back as a blank, so it is one.
        if (!settings_.notesText.isEmpty()) {
            iv.notes = notesOf(grid_, row.row, notes_);
            if (iv.notes.contains(u'\t') || iv.notes.contains(u'\r'))
                iv.notes = toolkit::asTabField(iv.notes, u'\n');
        }
    }

    // A file names few lithologies in many rows: each text is looked up
    // once. Types are only appended, so a text keeps finding its type.
    // A type's name is a table field: TABs and line ends are blanks.
    void findLithologyType(model::interval &iv, qint64 r)
    {
        const QString lithology = a_.lithology > 0 ? asName(grid_.cell(r, a_.lithology)) : QString();
        auto known = typeByText_.find(lithology);
        if (known == typeByText_.end()) {
            const qint64 type = lithologyTypeOf(s_, types_, lithology, result_.typesAdded);
            // A text taken as a type of another name is told, once per text.
            qint64 joined = -1;
            if (!lithology.isEmpty() && !toolkit::sameText(lithology, s_.lithType[size_t(type)].name)) {
                joined = qint64(result_.joinedLithologies.size());
                result_.joinedLithologies.push_back({lithology, s_.lithType[size_t(type)].name, 0});
            }
            known = typeByText_.emplace(lithology, KnownType{type, joined}).first;
        }
        iv.type = known->second.type;
        if (known->second.joined >= 0)
            ++result_.joinedLithologies[size_t(known->second.joined)].rows;
    }

    void readGrainSizesAndContact(model::interval &iv, qint64 r)
    {
        const QString &lithClass = s_.lithType[size_t(iv.type)].type;
        iv.GS_top = grainSize(r, a_.grainSizeTop, lithClass);
        iv.GS_base = grainSize(r, a_.grainSizeBase, lithClass);
        iv.baseBoundary = a_.basalBoundary > 0
            ? model::extractBasalBoundary(s_, asName(grid_.cell(r, a_.basalBoundary)), contacts_)
            : 0;
    }

    // A grain size the row's lithology does not know is none, and told.
    qint64 grainSize(qint64 r, qint64 column, const QString &lithClass)
    {
        if (column <= 0)
            return -1;
        const QString text = grid_.cell(r, column);
        if (const std::optional<qint64> index = model::findGrainSize(s_, text, lithClass))
            return *index;
        // Both grain sizes of a row may hold the text: the row is named once,
        // and counted once among the rows of the texts not named.
        const qint64 line = grid_.lineNumber(r);
        ImportResult::UnknownGrainSize &entry = unknownGrainSize(text);
        entry.rows.add(line);
        if (&entry - result_.unknownGrainSizes.data() >= qint64(importreport::kTextsNamed))
            result_.moreGrainSizeRows.add(line);
        return -1;
    }

    // The entry of an unknown grain-size text: a file holds few, so they
    // are compared in turn until there are many.
    ImportResult::UnknownGrainSize &unknownGrainSize(const QString &text)
    {
        constexpr size_t kComparedInTurn = 8;
        std::vector<ImportResult::UnknownGrainSize> &all = result_.unknownGrainSizes;
        if (all.size() <= kComparedInTurn) {
            for (ImportResult::UnknownGrainSize &entry : all)
                if (entry.text == text)
                    return entry;
        } else if (const auto found = unknownGrainSizeAt_.find(text); found != unknownGrainSizeAt_.end()) {
            return all[found->second];
        }
        all.push_back({text, {}});
        if (all.size() > kComparedInTurn) {
            if (unknownGrainSizeAt_.empty())
                for (size_t k = 0; k < all.size(); ++k)
                    unknownGrainSizeAt_.emplace(all[k].text, k);
            else
                unknownGrainSizeAt_.emplace(text, all.size() - 1);
        }
        return all.back();
    }

    model::Section &s_;
    const PreviewTable &grid_;
    const ImportSettings &settings_;
    const ColumnAssignments &a_;
    ImportResult &result_;
    const std::vector<qint64> notes_;
    const toolkit::DateParts today_;
    toolkit::NameIndex contacts_; // the section's contacts, those added included
    // The type each lithology text found, and its entry among the joined
    // lithologies (-1: none).
    struct KnownType {
        qint64 type = 0;
        qint64 joined = -1;
    };
    // Not QHash: a QHash insertion that runs out of memory ends the
    // program (it inserts under noexcept), where an import is to be refused.
    std::unordered_map<QString, KnownType> typeByText_;
    TypeFinder types_; // for a text not met before
    std::unordered_map<QString, size_t> unknownGrainSizeAt_;
    std::map<std::array<qint64, 4>, std::optional<double>> momentByDate_;
};

// Orders the imported intervals (in grid order) as they will stand in the
// section: under the old ones when the file runs from the top down into a
// section that holds intervals (then it answers true), on top of them
// otherwise. In tops mode each takes the distance to the top of the row
// imported after it as its thickness, the last one 0; the intervals that
// were in the section keep their thicknesses.
bool orderBlock(const model::Section &s, std::span<model::interval> block, bool topToBottom, bool topsMode)
{
    // The block from its base upward: a file read from the top down has its
    // last row at the base.
    if (topToBottom)
        std::reverse(block.begin(), block.end());
    if (topsMode) {
        for (size_t j = 1; j < block.size(); ++j) {
            const double d = std::fabs(block[j].top - block[j - 1].top);
            if (topToBottom)
                block[j].thickness = d;
            else
                block[j - 1].thickness = d;
        }
    }
    return !s.intervals.empty() && topToBottom;
}

// The thickness-only tops of the section as it will stand once the block is
// placed (element n: the top of interval n, element 0 the base).
std::vector<double> topsAfterPlacing(const model::Section &s, std::span<const model::interval> block,
                                     bool atBase)
{
    std::vector<double> heights = model::intervalHeights(s, false);
    std::vector<double> added;
    added.reserve(block.size());
    for (const model::interval &iv : block)
        added.push_back(iv.thickness);
    heights.insert(atBase ? heights.begin() : heights.end(), added.begin(), added.end());
    return model::Tops(heights).toVector();
}

// A copy of the section's type tables, vocabularies, unit and options,
// without its intervals and samples: what an import adds to them is made
// there. (The lists are moved out while it is copied, and back.)
model::Section tablesOf(model::Section &s)
{
    struct PutBack {
        model::Section &s;
        model::IntervalList intervals;
        model::SampleList samples;
        ~PutBack()
        {
            s.intervals = std::move(intervals);
            s.samples = std::move(samples);
        }
    } putBack{s, std::move(s.intervals), std::move(s.samples)};
    return s;
}

// Gives the section the tables made apart (tablesOf), its lists staying.
void takeTables(model::Section &s, model::Section &&tables) noexcept
{
    static_assert(std::is_nothrow_move_assignable_v<model::Section>);
    tables.intervals = std::move(s.intervals);
    tables.samples = std::move(s.samples);
    s = std::move(tables);
}

// The refusal of an import whose index of lithology names, beside the
// section it would make, takes more memory than a reading may.
QString typeIndexTooLargeText(const ContainingIndex &index, const model::TableSize &after)
{
    const QLocale c = QLocale::c();
    const auto bytes = [&c](qint64 n, int decimals) {
        return c.formattedDataSize(n, decimals, QLocale::DataSizeTraditionalFormat);
    };
    return QStringLiteral("The import would take too much memory: finding the lithologies of its rows among "
                          "%1 lithology names of %2 characters takes %3 or more, beside the %4 the section "
                          "would take to open again once saved, at most %5. Nothing was imported.")
        .arg(index.count())
        .arg(index.letters())
        .arg(bytes(index.bytes(), 1), bytes(model::readingCost(after), 1), bytes(model::readingBudget(), 0));
}

} // namespace

ImportResult importRows(model::Section &s, const PreviewTable &grid, const std::vector<bool> &checked,
                        const ImportSettings &settings)
{
    PreparedImport prepared = prepareImport(s, grid, checked, settings);
    if (prepared.result.error.isEmpty())
        commitImport(s, prepared);
    return std::move(prepared.result);
}

PreparedImport prepareImport(model::Section &s, const PreviewTable &grid, const std::vector<bool> &checked,
                             const ImportSettings &settings)
{
    PreparedImport prepared;
    ImportResult &result = prepared.result;
    result.topsMode = isTopsMode(settings.columns);
    // A section that holds data keeps its unit and the file's lengths are
    // converted into it; only an empty section takes the file's unit.
    const double factor = model::incomingUnitFactor(s, settings.unit);

    // Everything that can refuse the import is settled before the section
    // changes.
    const std::vector<RowLength> rows = rowsToImport(grid, checked, settings, factor, result);
    result.error = blockProblem(s, grid, rows, lengthColumnOf(settings.columns), result.topsMode);
    if (!result.error.isEmpty()) {
        result.skipped = {};
        result.joinedLines = {};
        return prepared;
    }
    if (result.topsMode)
        nameTopsThatTurnBack(grid, rows, result.topsTurnedBack);

    // What the import makes is made apart: the types, contacts and unit it
    // adds in a copy of the section's tables, its intervals in a block, the
    // tops and the room they need. Only then does the section change, in
    // steps that allocate nothing: an import that fails (out of memory)
    // leaves the section as it was. The block is made on huge pages, as the
    // section's own large arrays, since a million intervals fill hundreds of
    // MB of fresh memory.
    prepared.tables = tablesOf(s);
    model::Section &tables = prepared.tables;
    if (model::takesIncomingUnit(s))
        tables.units = settings.unit;
    const qsizetype contactsBefore = tables.baseBoundaryTypes.size();
    toolkit::HugePageVector<model::interval> &block = prepared.block;
    block.reserve(rows.size());
    IntervalMaker maker(tables, grid, settings, result);
    // The index of the types' names is charged as it is built, beside the
    // section as it stands: a file of more names than the memory left
    // allows ends its making there.
    const model::TableSize before = model::tableSize(s);
    maker.limitTypeIndexTo(model::readingBudget() - model::readingCost(before));
    for (const RowLength &row : rows)
        block.push_back(maker.make(row));
    // What the block adds to the saved table: the section must still be
    // one that File > Open reads back, and the import take no more memory
    // than a reading may, its index of names with it.
    model::TableSize after = before;
    for (const model::interval &iv : block)
        after += model::intervalRowSize(tables, iv);
    std::optional<QString> refusal = model::tooLargeToReadBack(after,
                                                               QStringLiteral("Nothing was imported."));
    const ContainingIndex &index = maker.typeFinder().index();
    if (!refusal
        && (maker.typeFinder().overLimit()
            || model::readingCost(after) + index.bytes() > model::readingBudget()))
        refusal = typeIndexTooLargeText(index, after);
    if (refusal) {
        PreparedImport refused;
        refused.result.error = *refusal;
        refused.result.topsMode = result.topsMode;
        return refused;
    }
    prepared.tableSize = after;
    prepared.atBase = orderBlock(s, block, settings.topToBottom, result.topsMode);
    result.imported = qint64(block.size());
    result.contactsAdded = qint64(tables.baseBoundaryTypes.size() - contactsBefore);
    // In tops mode the tops are the file's own.
    if (!result.topsMode || result.imported == 0)
        prepared.tops = topsAfterPlacing(s, block, prepared.atBase);
    if (prepared.atBase)
        prepared.samples = model::sampleMove(s, 1);
    s.intervals.makeRoom(block.size());
    return prepared;
}

void commitImport(model::Section &s, PreparedImport &prepared) noexcept
{
    takeTables(s, std::move(prepared.tables));
    toolkit::HugePageVector<model::interval> &block = prepared.block;
    if (prepared.atBase) {
        prepared.result.placedAtBase = model::insertIntervalsAtBase(s, block, prepared.samples);
    } else {
        s.intervals.insert(s.intervals.cend(), std::make_move_iterator(block.begin()),
                           std::make_move_iterator(block.end()));
    }
    if (const std::optional<std::vector<double>> &tops = prepared.tops) {
        s.intervals.changeEach([&tops, i = size_t(0)](model::interval &iv) mutable {
            iv.top = (*tops)[++i];
            return true;
        });
    }
    model::keepTableSize(s, prepared.tableSize);
}

namespace {

// "These grain sizes ...: "x0" (rows 2 and 9), ... and 2 more in 856 rows."
QString unknownGrainSizesReport(const std::vector<ImportResult::UnknownGrainSize> &all, qint64 moreRows)
{
    const QString texts = namedFew(
        all.size(),
        [&](size_t i) {
            return QStringLiteral("%1 (%2)").arg(quotedText(all[i].text), rowNumbers(all[i].rows));
        },
        moreRows);
    return QStringLiteral("These grain sizes are not among the grain sizes of their rows' lithology and were "
                          "left empty: %1.")
        .arg(texts);
}

// "These lithologies ...: "Mudstone 0" as "mud" (1 row), ... and 3 more in 3 rows."
QString joinedLithologiesReport(const std::vector<ImportResult::JoinedLithology> &all)
{
    // A row has one lithology: the rows of the texts not named add up.
    qint64 moreRows = 0;
    for (size_t i = importreport::kTextsNamed; i < all.size(); ++i)
        moreRows += all[i].rows;
    const QString texts = namedFew(
        all.size(),
        [&](size_t i) {
            return QStringLiteral("%1 as %2 (%3)")
                .arg(quotedText(all[i].text), quotedText(all[i].typeName), rowsCount(all[i].rows));
        },
        moreRows);
    return QStringLiteral("These lithologies were taken as a lithology type of another name: %1.").arg(texts);
}

// "1 row was read from several lines ...: lines 3 to 6."
QString joinedLinesReport(const LineSpans &spans)
{
    QStringList lines;
    for (const auto &[first, last] : spans.first)
        lines << QStringLiteral("lines %1 to %2").arg(first).arg(last);
    if (const qint64 more = spans.count - qint64(spans.first.size()); more > 0)
        lines << QStringLiteral("%1 more").arg(more);
    return QStringLiteral("%1 read from several lines of the file, because a cell that begins with a double "
                          "quote runs to the next double quote: %2.")
        .arg(rowsText(spans.count), listed(lines));
}

} // namespace

QString importReport(const ImportResult &result)
{
    QStringList parts;
    if (const QString replaced = toolkit::replacedBytesText(result.replacedBytes); !replaced.isEmpty())
        parts << toolkit::asSentence(replaced.at(0).toUpper() + replaced.mid(1));
    if (result.noLengthColumn) {
        parts << QStringLiteral("No row was imported: no column is assigned to \"Thickness:\" or \"Tops:\".");
    } else {
        parts << result.skipped.report(QStringLiteral("not imported"),
                                       result.topsMode ? QStringLiteral("tops")
                                                       : QStringLiteral("thickness"));
    }
    if (const qint64 turned = result.topsTurnedBack.count; turned > 0) {
        parts << QStringLiteral(
                     "%1 imported with a top that runs the other way from the tops before %2 (%3): "
                     "an interval's thickness is the distance between its two tops, whichever way "
                     "they run.")
                     .arg(rowsText(turned), turned == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                          rowNumbers(result.topsTurnedBack));
    }
    if (result.redated.count > 0) {
        parts << QStringLiteral("%1 given the date of the import because the day, month and year "
                                "name no date (%2).")
                     .arg(rowsText(result.redated.count), rowNumbers(result.redated));
    }
    if (!result.unknownGrainSizes.empty())
        parts << unknownGrainSizesReport(result.unknownGrainSizes, result.moreGrainSizeRows.count);
    if (!result.joinedLithologies.empty())
        parts << joinedLithologiesReport(result.joinedLithologies);
    if (result.joinedLines.count > 0)
        parts << joinedLinesReport(result.joinedLines);
    if (!result.unreadCells.empty())
        parts << result.unreadCells.report();
    return parts.join(u'\n');
}

} // namespace columns
