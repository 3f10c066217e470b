/*
 * Reads and writes tables of lithology or formation types and puts an imported or pasted table
 * into a section. readTypeTableFile turns bytes into a TypeTable; lithologyNameChanges and
 * renameQuestion word a question about it while the section still holds its old names;
 * prepareTypeTable works out the new types, indexes and size, and commitTypeTable moves them in.
 * Pasted rows take a similar path through readPastedLithologies, preparePastedLithologies and
 * commitLithologies. The prepare steps only read the section and the commits are noexcept, so the
 * section must not change between the two. importNoticeText then tells what an import altered or
 * added.
 */
#include "io/type_tables/type_tables.h"
#include "import/import_report.h"
#include "model/interval_editing.h"
#include "model/table_budget.h"
#include "model/type_editing.h"

#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/text.h"

#include <QHash>

#include <algorithm>

namespace typetables {

namespace {

const QString kEmptyClassMarker = QStringLiteral("_");
// readTypeTableFile pulls widths into this range. clampedWidthsClause spells the same limits out
// in its text, so a change here needs one there.
constexpr double kMinWidth = 1;
constexpr double kMaxWidth = 100;

std::optional<int> parseComponent(const QString &text)
{
    const auto value = toolkit::parseCount(text, 255);
    if (!value)
        return std::nullopt;
    return int(*value);
}

// A table row has no transparency column, so the colour is made with 0 for it. One bad component
// refuses the whole colour.
std::optional<model::Color> parseColour(const QString &red, const QString &green, const QString &blue)
{
    const auto r = parseComponent(red);
    const auto g = parseComponent(green);
    const auto b = parseComponent(blue);
    if (!r || !g || !b)
        return std::nullopt;
    return model::makeColor(*r, *g, *b, 0);
}

} // namespace

// The writer puts this line first and both readers compare lines with it, so with other wording
// the tables already written would no longer be recognised.
QString tableHeader(TableKind kind)
{
    return kind == TableKind::Lithology
        ? QStringLiteral("No.\tLithology\tType\tRed\tGreen\tBlue\tWidth")
        : QStringLiteral("No.\tFormation\tType\tRed\tGreen\tBlue\tWidth");
}

QString writeTypeTable(const std::vector<model::Lithology> &types, TableKind kind)
{
    QString out = tableHeader(kind);
    out += QLatin1Char('\n');
    for (size_t i = 0; i < types.size(); ++i) {
        const model::Lithology &t = types[i];
        // An empty class goes out as the marker, which readTypeTableFile turns back into an empty
        // string.
        const QString typeField =
            t.type.isEmpty() ? kEmptyClassMarker : toolkit::asTabField(t.type);
        // Rows are numbered from 0, like the positions by which intervals refer to types.
        out += QString::number(i) + QLatin1Char('\t') + toolkit::asTabField(t.name) + QLatin1Char('\t')
            + typeField + QLatin1Char('\t') + QString::number(model::colorRed(t.kolor))
            + QLatin1Char('\t') + QString::number(model::colorGreen(t.kolor)) + QLatin1Char('\t')
            + QString::number(model::colorBlue(t.kolor)) + QLatin1Char('\t')
            + toolkit::decimalText(t.width) + QLatin1Char('\n');
    }
    return out;
}

std::optional<TypeTable> readTypeTableFile(QByteArrayView bytes)
{
    toolkit::ReplacedBytes replaced;
    const QString text = toolkit::decodeOutsideText(bytes, &replaced);
    // An empty file is one empty line, which no table holds.
    if (text.isEmpty())
        return std::nullopt;
    const QString lithHeader = tableHeader(TableKind::Lithology);
    const QString fmHeader = tableHeader(TableKind::Formation);

    TypeTable table;
    const toolkit::Lines lines = toolkit::splitLines(text);
    for (const QString &line : lines.lines) {
        // A header may stand on any line and sets the kind for the whole table; with several, the
        // last one counts.
        if (toolkit::sameText(line, lithHeader)) {
            table.kind = TableKind::Lithology;
            continue;
        }
        if (toolkit::sameText(line, fmHeader)) {
            table.kind = TableKind::Formation;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        model::Lithology t;
        std::optional<model::Color> colour;
        // Seven fields are the layout writeTypeTable makes; five leave out class and width, so the
        // class stays empty and the width is the fallback. Any other number refuses the file, and
        // so does a blank line, which splits into one field. Field 0, the row number, is not read:
        // the order of the rows decides the indexes.
        if (f.size() == 7) {
            t.name = f.at(1);
            t.type = f.at(2) == kEmptyClassMarker ? QString() : f.at(2);
            colour = parseColour(f.at(3), f.at(4), f.at(5));
            const auto width = toolkit::parseReal(f.at(6));
            if (!width)
                return std::nullopt;
            // A width out of range is corrected, not refused: 250 becomes 100 and 0.5 becomes 1.
            // Each change is recorded with both values for importNoticeText.
            t.width = std::clamp(*width, kMinWidth, kMaxWidth);
            if (t.width != *width)
                table.clampedWidths.push_back({t.name, *width, t.width});
        } else if (f.size() == 5) {
            t.name = f.at(1);
            colour = parseColour(f.at(2), f.at(3), f.at(4));
            t.width = model::kFallbackTypeWidth;
        } else {
            return std::nullopt;
        }
        if (!colour)
            return std::nullopt;
        t.kolor = *colour;
        table.types.push_back(std::move(t));
    }
    table.replacedBytes = std::move(replaced);
    return table;
}

namespace {

// "2 widths lay outside 1 to 100 and were changed: ...", naming at most five
// types; empty when the reader changed none.
QString clampedWidthsClause(const std::vector<ClampedWidth> &clamped)
{
    if (clamped.empty())
        return QString();
    const QString named = importreport::namedFew(clamped.size(), [&](size_t i) {
        // One arg call with all three texts does not search the inserted text again, so a type
        // name containing "%2" stays as it is.
        return QStringLiteral("%1 from %2 to %3")
            .arg(toolkit::quotedText(clamped[i].name), toolkit::decimalText(clamped[i].read),
                 toolkit::decimalText(clamped[i].width));
    });
    return QStringLiteral("%1 lay outside 1 to 100 and %2 changed: %3")
        .arg(clamped.size() == 1 ? QStringLiteral("1 width")
                                 : QStringLiteral("%1 widths").arg(clamped.size()),
             clamped.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"), named);
}

// "the table lacks 2 formations of the section, which were given random
// colours: ...": the types applyTypeTable appended after the table's own,
// naming at most five; empty when it made none.
QString madeFormationsClause(const TypeTable &table, const std::vector<model::Lithology> &applied)
{
    if (table.kind != TableKind::Formation || applied.size() <= table.types.size())
        return QString();
    // Relies on prepareTypeTable appending new formations after the table's own. With 4 types in
    // the table and 6 applied, first is 4, made is 2, and entries 4 and 5 are named.
    const size_t first = table.types.size();
    const size_t made = applied.size() - first;
    const QString named = importreport::namedFew(
        made, [&](size_t i) { return toolkit::quotedText(applied[first + i].name); });
    return made == 1
        ? QStringLiteral("the table lacks 1 formation of the section, which was given a random colour: %1")
              .arg(named)
        : QStringLiteral("the table lacks %1 formations of the section, which were given random colours: %2")
              .arg(made)
              .arg(named);
}

// "The lithology types were imported, but a and b.": empty without clauses.
QString importedButText(TableKind kind, const QStringList &clauses)
{
    if (clauses.isEmpty())
        return QString();
    return QStringLiteral("The %1 types were imported, but %2.")
        .arg(kind == TableKind::Lithology ? QStringLiteral("lithology") : QStringLiteral("formation"),
             clauses.join(QStringLiteral(", and ")));
}

} // namespace

// Call it once the table is in place: the section's list is compared with the table's, and before
// the import it is still the old one.
QString importNoticeText(const TypeTable &table, const model::Section &applied)
{
    return importNoticeText(table, table.kind == TableKind::Formation ? applied.FmType : applied.lithType);
}

QString importNoticeText(const TypeTable &table, const std::vector<model::Lithology> &applied)
{
    QStringList clauses;
    // A clause with nothing to report comes back empty and is left out, so the whole notice is
    // empty when there is nothing to tell.
    for (const QString &clause :
         {toolkit::replacedBytesText(table.replacedBytes), clampedWidthsClause(table.clampedWidths),
          madeFormationsClause(table, applied)}) {
        if (!clause.isEmpty())
            clauses << clause;
    }
    return importedButText(table.kind, clauses);
}

int randomComponent()
{
    // The cast cuts off the fraction, so 255 comes out only if Number() reaches 1.
    return int(toolkit::randomSource().Number() * 255);
}

bool tableCoversIntervals(const model::Section &s, const TypeTable &table)
{
    if (table.kind == TableKind::Formation)
        return true;
    // Intervals refer to lithology types by position: every index in use
    // must still name a type once the table is in place. A section without
    // intervals uses none, so it may take an empty table.
    qint64 highestInUse = -1;
    // Intervals with a negative type do not raise the start value of -1. Three types cover a
    // highest index of 2 but not of 3, and an empty table covers -1, since 0 is greater.
    for (const model::interval &iv : s.intervals)
        highestInUse = std::max(highestInUse, iv.type);
    return qint64(table.types.size()) > highestInUse;
}

// Has to run before the table is committed, because the old names are read from the section.
// Changes come in the order in which intervals first use them.
std::vector<NameChange> lithologyNameChanges(const model::Section &s, const TypeTable &table)
{
    if (table.kind != TableKind::Lithology || !tableCoversIntervals(s, table))
        return {};
    // Per index in use: where its change stands in the result (or none).
    constexpr size_t kUnchanged = size_t(-1);
    constexpr size_t kNotSeen = size_t(-2);
    // One slot per table type remembers the name comparison made at its first interval. If the
    // intervals have types 2, 0, 2 and only type 2 gets another name, slot 2 holds 0, its place in
    // changes, slot 0 holds kUnchanged, and the single change counts 2 intervals. The coverage
    // test above keeps every index inside this vector.
    std::vector<size_t> entryOf(table.types.size(), kNotSeen);
    std::vector<NameChange> changes;
    for (const model::interval &iv : s.intervals) {
        if (iv.type < 0)
            continue; // no type before or after: the same empty name
        size_t &entry = entryOf[size_t(iv.type)];
        if (entry == kNotSeen) {
            const QString from = model::typeName(s.lithType, iv.type);
            const QString &to = table.types[size_t(iv.type)].name;
            if (toolkit::sameText(from, to)) {
                entry = kUnchanged;
                continue;
            }
            // The size before push_back is the index the new entry is about to get.
            entry = changes.size();
            changes.push_back({from, to, 0});
        }
        if (entry != kUnchanged)
            ++changes[entry].intervals;
    }
    return changes;
}

namespace {

QString intervalsCount(qint64 count)
{
    return count == 1 ? QStringLiteral("1 interval") : QStringLiteral("%1 intervals").arg(count);
}

} // namespace

std::optional<RenameQuestion> renameQuestion(const std::vector<NameChange> &changes)
{
    // nullopt tells the caller that there is nothing to ask.
    if (changes.empty())
        return std::nullopt;
    // Each interval lies in one change: the intervals of the changes not
    // named add up.
    qint64 intervals = 0, moreIntervals = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        intervals += changes[i].intervals;
        if (i >= importreport::kTextsNamed)
            moreIntervals += changes[i].intervals;
    }
    const QString named = importreport::namedFew(
        changes.size(),
        [&](size_t i) {
            return QStringLiteral("%1 \u2192 %2 in %3")
                .arg(toolkit::quotedText(changes[i].from), toolkit::quotedText(changes[i].to),
                     intervalsCount(changes[i].intervals));
        },
        moreIntervals, intervalsCount);
    RenameQuestion q;
    q.message = intervals == 1
        ? QStringLiteral("These lithology types change the lithology name of 1 interval.")
        : QStringLiteral("These lithology types change the lithology name of %1 intervals.").arg(intervals);
    q.explanation = QStringLiteral("Intervals keep the place of their lithology in the table, so these "
                                   "names change: %1. Click Cancel to leave the section as it is.")
                        .arg(named);
    return q;
}

// Does all the copying, drawing of colours and size reckoning on its own result, so a refusal or
// an exception leaves the section as it was.
std::optional<PreparedTypes> prepareTypeTable(const model::Section &s, const TypeTable &table,
                                              const ComponentSource &component)
{
    if (!tableCoversIntervals(s, table))
        return std::nullopt;
    PreparedTypes prepared;
    prepared.kind = table.kind;
    prepared.types = table.types;
    if (table.kind == TableKind::Lithology) {
        // Intervals keep their index: each writes its type's new name and width.
        prepared.tableSize = model::tableSizeWithLithologyTypes(s, prepared.types);
        return prepared;
    }

    // The first type of each name is the one intervals of that name take.
    std::vector<model::Lithology> &types = prepared.types;
    QHash<QString, qint64> firstOfName;
    // Walks backwards because insert replaces an earlier value: for names A, B, A the key of A
    // first gets 2 and ends at 0, the lowest index.
    for (qint64 i = qint64(types.size()) - 1; i >= 0; --i)
        firstOfName.insert(toolkit::nameKey(types[size_t(i)].name), i);
    prepared.formationOf.reserve(size_t(s.nIntervals()));
    for (const model::interval &iv : s.intervals) {
        if (iv.name.isEmpty()) {
            prepared.formationOf.push_back(-1); // no formation: none is looked for or made
            continue;
        }
        const QString key = toolkit::nameKey(iv.name);
        const auto found = firstOfName.constFind(key);
        if (found != firstOfName.constEnd()) {
            prepared.formationOf.push_back(*found);
            continue;
        }
        model::Lithology made;
        made.name = iv.name;
        made.width = model::kFallbackTypeWidth;
        // Separate statements fix the order of the draws. C++ leaves the evaluation order of
        // arguments open, so calls placed inside makeColor could hand the same draws to other
        // components.
        const int r = component();
        const int g = component();
        const int b = component();
        made.kolor = model::makeColor(r, g, b, 0);
        types.push_back(std::move(made));
        const qint64 index = qint64(types.size()) - 1;
        prepared.formationOf.push_back(index);
        // Registered at once, so later intervals of this name share the new type. With 3 types in
        // the table and intervals named X, nothing and X, where X is not in the table, formationOf
        // becomes 3, -1, 3.
        firstOfName.insert(key, index);
    }
    prepared.tableSize = model::tableSizeWithFormationTypes(s, prepared.types, prepared.formationOf);
    return prepared;
}

// Puts in place what prepareTypeTable worked out. formationOf goes by interval position, so no
// interval may be added, removed or moved in between. Afterwards prepared holds the section's
// former types, so it cannot be committed a second time.
void commitTypeTable(model::Section &s, PreparedTypes &prepared) noexcept
{
    if (prepared.kind == TableKind::Lithology) {
        s.lithType.swap(prepared.types);
    } else {
        s.FmType.swap(prepared.types);
        const std::vector<qint64> &formationOf = prepared.formationOf;
        // Intervals marked -1 have no formation name; they are passed over and keep the FMType
        // they had.
        s.intervals.changeSome([&](std::size_t i) { return formationOf[size_t(i)] >= 0; },
                               [&](model::interval &iv, std::size_t i) noexcept {
                                   iv.FMType = formationOf[size_t(i)];
                                   return true;
                               });
    }
    // The lithology table leaves the lists as they were, under a size kept
    // for the old names: the new one is kept in its place.
    model::keepTableSize(s, prepared.tableSize);
}

bool applyTypeTable(model::Section &s, const TypeTable &table, const ComponentSource &component)
{
    std::optional<PreparedTypes> prepared = prepareTypeTable(s, table, component);
    // The section has only been read up to here, so false means it is unchanged.
    if (!prepared)
        return false;
    commitTypeTable(s, *prepared);
    return true;
}

// Unlike the file reader, this wants the lithology header, and wants it on the first line. A
// header without rows gives an empty vector, which is not the same as the nullopt of a refusal.
std::optional<std::vector<model::Lithology>> readPastedLithologies(const QString &text)
{
    const toolkit::Lines lines = toolkit::splitLines(text);
    // The header line must be ended by a line end: a text without any has none.
    if (lines.lines.isEmpty() || (lines.lines.size() == 1 && !lines.endsWithLineEnd))
        return std::nullopt;
    if (!toolkit::sameText(lines.lines.first(), tableHeader(TableKind::Lithology)))
        return std::nullopt;

    std::vector<model::Lithology> pasted;
    const qsizetype nLines = lines.lines.size();
    for (qsizetype i = 1; i < nLines; ++i) {
        // Every line but the last was ended by a line end, or there would be no line after it; for
        // the last one the text itself decides.
        const bool ended = i < nLines - 1 || lines.endsWithLineEnd;
        const QStringList f = lines.lines.at(i).split(QLatin1Char('\t'));
        // A last row with just a number and a name is dropped when the text stops there, but
        // refuses the whole paste when a line end follows it.
        if (f.size() != 7) {
            if (ended)
                return std::nullopt;
            continue; // an unfinished last row is dropped
        }
        model::Lithology t;
        t.name = f.at(1);
        t.type = f.at(2);
        const auto colour = parseColour(f.at(3), f.at(4), f.at(5));
        const auto width = toolkit::parseReal(f.at(6));
        if (!colour || !width)
            return std::nullopt;
        t.kolor = *colour;
        t.width = *width;
        pasted.push_back(std::move(t));
    }
    return pasted;
}

// Works in two passes on copies: the section's used types are packed together, then the pasted
// ones are laid over them by name. pasted is taken by value so that new types can be moved out of
// it.
PreparedLithologies preparePastedLithologies(const model::Section &s, std::vector<model::Lithology> pasted)
{
    // The lithology types no interval uses go; each interval keeps its
    // lithology under its new index.
    const qint64 count = s.nLithologyTypes();
    std::vector<qint64> uses(size_t(count), 0);
    // hasType keeps intervals without a type of this section from indexing uses.
    for (const model::interval &iv : s.intervals)
        if (model::hasType(s, model::TypeTable::Lithology, iv.type))
            ++uses[size_t(iv.type)];
    PreparedLithologies prepared;
    prepared.map.assign(size_t(count), -1);
    // Used types keep their old order. With four types used 2, 0, 1 and 0 times, map becomes 0,
    // -1, 1, -1 and types holds the old first and third.
    for (qint64 i = 0; i < count; ++i) {
        if (uses[size_t(i)] == 0)
            continue;
        prepared.map[size_t(i)] = qint64(prepared.types.size());
        prepared.types.push_back(s.lithType[size_t(i)]);
        // filterIntervals may be shorter than the type list; a type without an entry counts as
        // shown.
        prepared.shown.push_back(size_t(i) < s.filterIntervals.size() ? bool(s.filterIntervals[size_t(i)])
                                                                      : true);
    }

    QHash<QString, size_t> byName;
    // Filled from the back, so of two kept types with one name the first is the one a pasted row
    // updates.
    for (size_t i = prepared.types.size(); i-- > 0;)
        byName.insert(toolkit::nameKey(prepared.types[i].name), i);
    for (model::Lithology &p : pasted) {
        const QString key = toolkit::nameKey(p.name);
        const auto found = byName.constFind(key);
        // Updating in place leaves the type's index, and with it the map, valid; its shown flag
        // stays too. When a name is pasted twice, the later row's values win.
        if (found != byName.constEnd()) {
            model::Lithology &t = prepared.types[*found];
            t.type = p.type;
            t.width = p.width;
            t.kolor = p.kolor;
        } else {
            // The insert has to come before push_back, while size() is still the index the new
            // type will get; the other way round it would point one place too far.
            byName.insert(key, prepared.types.size());
            prepared.types.push_back(std::move(p));
            prepared.shown.push_back(true); // a new type is shown
        }
    }
    // A type of the same name keeps its name and takes the pasted width and
    // class: its rows write that width and their grain sizes by that class.
    prepared.tableSize = model::tableSizeWithLithologyTypes(s, prepared.types, prepared.map);
    return prepared;
}

// Indexes and lists change together, since the map leads from the old list to the new one. A
// second call with the same prepared would send the new indexes through the map again.
void commitLithologies(model::Section &s, PreparedLithologies &prepared) noexcept
{
    const model::TypeIndexMap &map = prepared.map;
    s.intervals.changeEach([&map](model::interval &iv) noexcept {
        model::remapInterval(iv, model::TypeTable::Lithology, map);
        return true;
    });
    s.lithType.swap(prepared.types);
    // One flag belongs to each type by position, so this list has to be exchanged along with
    // lithType.
    s.filterIntervals.swap(prepared.shown);
    model::keepTableSize(s, prepared.tableSize);
}

// The returned map gives each old index its new one, or -1 for a type that was dropped. Types
// added by the paste have no entry in it.
model::TypeIndexMap mergePastedLithologies(model::Section &s, std::vector<model::Lithology> pasted)
{
    PreparedLithologies prepared = preparePastedLithologies(s, std::move(pasted));
    commitLithologies(s, prepared);
    // The commit leaves the map in place. A member of a local object is not moved on return by
    // itself, so std::move is what saves the copy.
    return std::move(prepared.map);
}

} // namespace typetables
