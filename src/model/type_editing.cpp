#include "model/type_editing.h"

#include "model/table_budget.h"
#include "model/vocabularies.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/text.h"

namespace model {

qint64 addLithologyType(Section &s, Lithology lithology)
{
    // Both grow, or neither.
    s.filterIntervals.reserve(s.lithType.size() + 1);
    s.lithType.push_back(std::move(lithology));
    s.filterIntervals.resize(s.lithType.size(), true);
    s.filterIntervals.back() = true;
    return s.nLithologyTypes() - 1;
}

Color randomTypeColour(toolkit::Random &random)
{
    const int r = int(random.Number() * 255);
    const int g = int(random.Number() * 255);
    const int b = int(random.Number() * 255);
    return makeColor(r, g, b, 0);
}

qint64 unspecifiedLithologyType(Section &s)
{
    for (size_t i = 0; i < s.lithType.size(); ++i) {
        if (isUnspecifiedLithology(s.lithType[i]))
            return qint64(i);
    }
    return addLithologyType(s, unspecifiedLithology());
}

bool isUnspecifiedLithology(const Lithology &type)
{
    return type.name.contains(QLatin1String("unspecified"), Qt::CaseInsensitive);
}

Lithology unspecifiedLithology()
{
    Lithology type;
    type.name = QStringLiteral("unspecified");
    type.width = kFallbackTypeWidth;
    findInMacroVovorDB(type.name, type.type, type.group, type.kolor);
    return type;
}

TypeTable colouringTable(const Section &s)
{
    return s.colorByLithology ? TypeTable::Lithology : TypeTable::Formation;
}

const std::vector<Lithology> &typesOf(const Section &s, TypeTable table)
{
    return table == TypeTable::Lithology ? s.lithType : s.FmType;
}

qint64 typeCount(const Section &s, TypeTable table) { return qint64(typesOf(s, table).size()); }

bool hasType(const Section &s, TypeTable table, qint64 index)
{
    return index >= 0 && index < typeCount(s, table);
}

Lithology *typeAt(Section &s, TypeTable table, qint64 index)
{
    if (!hasType(s, table, index))
        return nullptr;
    return &(table == TypeTable::Lithology ? s.lithType : s.FmType)[size_t(index)];
}

qint64 addType(Section &s, TypeTable table, Lithology type)
{
    if (table == TypeTable::Lithology)
        return addLithologyType(s, std::move(type));
    s.FmType.push_back(std::move(type));
    return qint64(s.FmType.size()) - 1;
}

qint64 remappedIndex(const TypeIndexMap &map, qint64 index)
{
    if (index < 0 || index >= qint64(map.size()))
        return index;
    return map[size_t(index)];
}

namespace {

qint64 &indexOf(interval &iv, TypeTable table)
{
    return table == TypeTable::Lithology ? iv.type : iv.FMType;
}

// Removes entry `index` of a table (and its filter flag with a lithology type).
void removeType(Section &s, TypeTable table, qint64 index)
{
    if (table == TypeTable::Lithology) {
        s.lithType.erase(s.lithType.begin() + index);
        if (index < qint64(s.filterIntervals.size()))
            s.filterIntervals.erase(s.filterIntervals.begin() + index);
        s.filterIntervals.resize(s.lithType.size(), true);
    } else {
        s.FmType.erase(s.FmType.begin() + index);
    }
}

// The map of a table of `count` entries that loses entry `removed`, whose
// intervals go to `replacement` (an old index, or -1 for none).
TypeIndexMap removalMap(qint64 count, qint64 removed, qint64 replacement)
{
    TypeIndexMap map(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        map[size_t(i)] = i < removed ? i : i - 1;
    map[size_t(removed)] = replacement < 0 ? -1 : (replacement > removed ? replacement - 1 : replacement);
    return map;
}

} // namespace

void remapInterval(interval &iv, TypeTable table, const TypeIndexMap &map)
{
    qint64 &index = indexOf(iv, table);
    const qint64 moved = remappedIndex(map, index);
    // A reference to a deleted type has nothing to go to; deletion refuses
    // types in use, so only a detached copy (an interval being added) meets it.
    if (moved >= 0)
        index = moved;
}

namespace {

// The type that type `chosen` merges into when it takes the name `newName`:
// the first other type of that name, letter case ignored; -1 for none.
qint64 mergeTarget(const Section &s, TypeTable table, qint64 chosen, const QString &newName)
{
    const std::vector<Lithology> &types = typesOf(s, table);
    for (qint64 i = 0; i < qint64(types.size()); ++i) {
        if (i != chosen && toolkit::sameText(types[size_t(i)].name, newName))
            return i;
    }
    return -1;
}

} // namespace

std::optional<RenameOutcome> renameOrMergeType(Section &s, TypeTable table, qint64 chosen,
                                               const QString &newName)
{
    if (!hasType(s, table, chosen))
        return std::nullopt;
    const std::vector<Lithology> &types = typesOf(s, table);
    const qint64 count = qint64(types.size());
    const qint64 kept = mergeTarget(s, table, chosen, newName);

    RenameOutcome outcome;
    outcome.oldName = types[size_t(chosen)].name;
    outcome.newName = newName;
    if (kept < 0) {
        outcome.map.resize(size_t(count));
        for (qint64 i = 0; i < count; ++i)
            outcome.map[size_t(i)] = i;
        outcome.typeIndex = chosen;
        (table == TypeTable::Lithology ? s.lithType : s.FmType)[size_t(chosen)].name = newName;
    } else {
        outcome.merged = true;
        outcome.map = removalMap(count, chosen, kept);
        outcome.typeIndex = outcome.map[size_t(kept)];
    }
    s.intervals.changeEach([&](interval &iv) {
        // Intervals without a formation hold index 0 too; their empty name
        // is no formation's and stays empty.
        if (table == TypeTable::Formation && iv.FMType == chosen && !iv.name.isEmpty())
            iv.name = newName;
        if (outcome.merged)
            remapInterval(iv, table, outcome.map);
        return true;
    });
    if (outcome.merged)
        removeType(s, table, chosen);
    return outcome;
}

TableSize tableSizeAfterRename(const Section &s, TypeTable table, qint64 chosen, const QString &newName)
{
    if (!hasType(s, table, chosen))
        return tableSize(s);
    const qint64 kept = mergeTarget(s, table, chosen, newName);
    if (table == TypeTable::Lithology) {
        // The rows of the chosen type write the name they take, and the
        // width and grain sizes of the type they end up in.
        std::vector<Lithology> types = s.lithType;
        if (kept < 0) {
            types[size_t(chosen)].name = newName;
            return tableSizeWithLithologyTypes(s, types);
        }
        types.erase(types.begin() + chosen);
        return tableSizeWithLithologyTypes(s, types, removalMap(typeCount(s, table), chosen, kept));
    }
    // A formation's name is written as its intervals' name, and a merge
    // gives them the width of the formation they go into.
    TableSize size = tableSize(s);
    const qint64 nameAfter = savedTextChars(newName);
    const qint64 widthAfter = formationWidthChars(&s.FmType[size_t(kept < 0 ? chosen : kept)]);
    const qint64 widthBefore = formationWidthChars(&s.FmType[size_t(chosen)]);
    qint64 grown = 0;
    for (const interval &iv : s.intervals) {
        if (iv.FMType == chosen && !iv.name.isEmpty())
            grown += nameAfter - savedTextChars(iv.name) + widthAfter - widthBefore;
    }
    size.chars += grown;
    return size;
}

namespace {

// What a lithology type writes in each row of its type besides the grain
// sizes (its name and its width), and whether its class names the grain
// sizes from the carbonate list. A row of no type writes no name and the
// fallback width, and takes the clastic list.
struct LithologyCells {
    qint64 chars = 0;
    bool carbonate = false;
};

std::vector<LithologyCells> lithologyCellsOf(const std::vector<Lithology> &types)
{
    std::vector<LithologyCells> cells;
    cells.reserve(types.size());
    for (const Lithology &t : types)
        cells.push_back({savedTextChars(t.name) + lithologyWidthChars(&t), isCarbonateClass(t.type)});
    return cells;
}

} // namespace

TableSize tableSizeWithLithologyTypes(const Section &s, const std::vector<Lithology> &types,
                                      const TypeIndexMap &map)
{
    TableSize size = tableSize(s);
    // A type's cells are worked out once, not in each of its rows: a type a
    // million intervals carry costs a lookup per row.
    const std::vector<LithologyCells> before = lithologyCellsOf(s.lithType);
    const std::vector<LithologyCells> after = lithologyCellsOf(types);
    const LithologyCells none{lithologyWidthChars(nullptr), false};
    const auto cellsAt = [&none](const std::vector<LithologyCells> &cells,
                                 qint64 index) -> const LithologyCells & {
        return index >= 0 && index < qint64(cells.size()) ? cells[size_t(index)] : none;
    };
    qint64 grown = 0;
    for (const interval &iv : s.intervals) {
        const qint64 moved = remappedIndex(map, iv.type);
        const LithologyCells &was = cellsAt(before, iv.type);
        const LithologyCells &will = cellsAt(after, moved >= 0 ? moved : iv.type);
        grown += will.chars - was.chars;
        // A class of the other list writes the same grain sizes by its names.
        if (will.carbonate != was.carbonate)
            grown += grainSizeChars(will.carbonate ? s.GrainSzCarb : s.GrainSzClastics, iv)
                - grainSizeChars(was.carbonate ? s.GrainSzCarb : s.GrainSzClastics, iv);
    }
    size.chars += grown;
    return size;
}

TableSize tableSizeWithFormationTypes(const Section &s, const std::vector<Lithology> &types,
                                      const std::vector<qint64> &formationOf)
{
    TableSize size = tableSize(s);
    const auto widthsOf = [](const std::vector<Lithology> &formations) {
        std::vector<qint64> chars;
        chars.reserve(formations.size());
        for (const Lithology &f : formations)
            chars.push_back(formationWidthChars(&f));
        return chars;
    };
    const std::vector<qint64> before = widthsOf(s.FmType);
    const std::vector<qint64> after = widthsOf(types);
    const qint64 none = formationWidthChars(nullptr);
    qint64 grown = 0;
    size_t i = 0;
    for (const interval &iv : s.intervals) {
        const qint64 was = formationIndex(s, iv);
        const qint64 FMType = i < formationOf.size() && formationOf[i] >= 0 ? formationOf[i] : iv.FMType;
        const qint64 will = formationIndex(qint64(types.size()), iv.name, FMType);
        grown += (will >= 0 ? after[size_t(will)] : none) - (was >= 0 ? before[size_t(was)] : none);
        ++i;
    }
    size.chars += grown;
    return size;
}

QString followRename(const QString &typed, const RenameOutcome &outcome)
{
    if (typed.isEmpty() || !toolkit::sameText(typed, outcome.oldName))
        return typed;
    return outcome.newName;
}

qint64 typeUseCount(const Section &s, TypeTable table, qint64 index)
{
    qint64 n = 0;
    for (const interval &iv : s.intervals)
        n += (table == TypeTable::Lithology ? iv.type : formationIndex(s, iv)) == index ? 1 : 0;
    return n;
}

TypeIndexMap dropUnusedLithologyTypes(Section &s)
{
    const qint64 count = s.nLithologyTypes();
    std::vector<qint64> uses(size_t(count), 0);
    for (const interval &iv : s.intervals)
        if (hasType(s, TypeTable::Lithology, iv.type))
            ++uses[size_t(iv.type)];

    TypeIndexMap map(size_t(count), -1);
    s.filterIntervals.resize(size_t(count), true);
    std::vector<Lithology> keptTypes;
    std::vector<bool> keptFlags;
    for (qint64 i = 0; i < count; ++i) {
        if (uses[size_t(i)] == 0)
            continue;
        map[size_t(i)] = qint64(keptTypes.size());
        keptTypes.push_back(std::move(s.lithType[size_t(i)]));
        keptFlags.push_back(s.filterIntervals[size_t(i)]);
    }
    s.intervals.changeEach(
        [&map](interval &iv) { return remapInterval(iv, TypeTable::Lithology, map), true; });
    s.lithType = std::move(keptTypes);
    s.filterIntervals = std::move(keptFlags);
    return map;
}

std::optional<DeleteRefusal> deletionRefusal(const Section &s, TypeTable table, qint64 chosen)
{
    if (!hasType(s, table, chosen))
        return DeleteRefusal::NoSuchType;
    if (s.nLithologyTypes() < 2)
        return DeleteRefusal::LastLithologyType;
    if (typeUseCount(s, table, chosen) != 0)
        return DeleteRefusal::TypeInUse;
    return std::nullopt;
}

std::optional<TypeIndexMap> deleteType(Section &s, TypeTable table, qint64 chosen)
{
    if (deletionRefusal(s, table, chosen))
        return std::nullopt;
    TypeIndexMap map = removalMap(typeCount(s, table), chosen, -1);
    s.intervals.changeEach([&](interval &iv) { return remapInterval(iv, table, map), true; });
    removeType(s, table, chosen);
    return map;
}

bool unitChangeConverts(const Section &s, const QString &oldUnit, const QString &newUnit)
{
    if (s.nIntervals() <= 0 && s.nSamples() <= 0)
        return false;
    return oldUnit != newUnit;
}

QString rescaledLengthText(const QString &typed, double factor)
{
    const std::optional<double> value = toolkit::parseReal(typed);
    if (!value)
        return typed;
    return toolkit::decimalText(*value * factor);
}

} // namespace model
