#pragma once
// Rules that change a section's type tables: adding, renaming, merging and
// deleting lithology and formation types, and carrying the intervals' type
// indexes along. The palette, the column and well imports and the type-table
// paste all change types through here, so the per-type flags stay as long as
// the table and every interval keeps naming the type it named before.

#include "model/section.h"
#include "model/table_size.h"

#include <optional>
#include <vector>

namespace toolkit {
class Random;
}

namespace model {

/// Appends `lithology` to the lithology types and grows `filterIntervals`
/// with it (a new type is shown). Returns the new type's index (from 0).
qint64 addLithologyType(Section &s, Lithology lithology);

/// The colour of a new type that has none of its own: three random components
/// from 0 to 254 (red, green, blue drawn in this order), opaque.
Color randomTypeColour(toolkit::Random &random);

/// The lithology type of rows that name none: the first type whose name
/// contains "unspecified" (letter case ignored), added when there is none
/// (width 50, the built-in list's colour for an unlisted name, no class or
/// group). Returns its index (from 0).
qint64 unspecifiedLithologyType(Section &s);
/// Whether a type is one of unspecified rock as unspecifiedLithologyType
/// finds it, and the type it adds when it finds none.
bool isUnspecifiedLithology(const Lithology &type);
Lithology unspecifiedLithology();

// The two type tables of a section. The palette edits the one that the
// section is coloured by.
enum class TypeTable { Lithology, Formation };

/// The table the section is coloured by: lithology types while colorByLithology.
TypeTable colouringTable(const Section &s);
/// The entries of a table, their number, and whether an index names one.
const std::vector<Lithology> &typesOf(const Section &s, TypeTable table);
qint64 typeCount(const Section &s, TypeTable table);
bool hasType(const Section &s, TypeTable table, qint64 index);
/// The type at an index of a table, nullptr for an index that names none.
Lithology *typeAt(Section &s, TypeTable table, qint64 index);

/// Appends a type to a table; returns its index.
qint64 addType(Section &s, TypeTable table, Lithology type);

// Where each type went when a table lost an entry: element i is the new
// index of old type i, -1 for a type that no longer exists.
using TypeIndexMap = std::vector<qint64>;

/// The new index of an old one; an index the map does not cover (a reference
/// that named no type before) is left as it was.
qint64 remappedIndex(const TypeIndexMap &map, qint64 index);
/// Carries an interval's index into the table (type or FMType) along.
void remapInterval(interval &iv, TypeTable table, const TypeIndexMap &map);

struct RenameOutcome {
    bool merged = false;  // the name was another type's: the chosen one went into it
    qint64 typeIndex = 0; // index of the renamed type, or of the kept one after a merge
    TypeIndexMap map;     // unchanged indexes after a plain rename
    QString oldName;      // the chosen type's name before
    QString newName;
};

/// Gives type `chosen` the new name or, when another type of the table already
/// bears that name (letter case ignored; the lowest such index), merges the
/// chosen type into it: its intervals move to the kept type, the chosen entry
/// goes, and the indexes above it move down. A formation's name is also the
/// intervals' name: intervals of the chosen formation that carry a name take
/// the new one; intervals without a formation keep their empty name. Nothing
/// changes and nullopt comes back for an index that names no type.
std::optional<RenameOutcome> renameOrMergeType(Section &s, TypeTable table, qint64 chosen,
                                               const QString &newName);

/// The table Save Data would write of the section once renameOrMergeType
/// gave type `chosen` the name `newName`, as tableSize counts it: the size
/// kept (or a walk) with what the intervals of that type gain or lose (the
/// name's bytes, and in a merge the width and grain sizes of the type they
/// go into), from one pass over the intervals, the section unchanged.
TableSize tableSizeAfterRename(const Section &s, TypeTable table, qint64 chosen, const QString &newName);

/// The table Save Data would write of the section once its lithology types
/// were `types` and each interval's type index were carried through `map`
/// (remapInterval; an empty map keeps every index), as tableSize counts it:
/// the size kept (or a walk) with what each interval's name, width and
/// grain-size cells gain or lose, from one pass over the intervals, the
/// section unchanged.
TableSize tableSizeWithLithologyTypes(const Section &s, const std::vector<Lithology> &types,
                                      const TypeIndexMap &map = {});

/// The same once its formation types were `types` and interval i's FMType
/// were formationOf[i] (-1, or no entry: kept): what each "FM Width" cell
/// gains or loses. Formation names stay those of the intervals.
TableSize tableSizeWithFormationTypes(const Section &s, const std::vector<Lithology> &types,
                                      const std::vector<qint64> &formationOf);

/// A formation name typed for an interval not yet stored, after a formation
/// type was renamed or merged: the old name becomes the new one, so storing
/// the interval does not bring the old formation back; other text stays.
QString followRename(const QString &typed, const RenameOutcome &outcome);

/// How many intervals refer to a type by their index into the table.
qint64 typeUseCount(const Section &s, TypeTable table, qint64 index);

enum class DeleteRefusal {
    NoSuchType,       // the index names no type of the table
    LastLithologyType, // fewer than two lithology types (in either table's case)
    TypeInUse,        // an interval refers to the type
};
/// Drops every lithology type that no interval uses, with its filter flag;
/// the intervals' indexes follow. Returns the index map.
TypeIndexMap dropUnusedLithologyTypes(Section &s);

/// Why type `chosen` cannot be deleted, or nullopt when it can.
std::optional<DeleteRefusal> deletionRefusal(const Section &s, TypeTable table, qint64 chosen);
/// Deletes type `chosen` when deletionRefusal allows it: the entries behind it
/// move down and the intervals' indexes with them; no interval's formation
/// name changes. Returns the index map, nullopt when refused.
std::optional<TypeIndexMap> deleteType(Section &s, TypeTable table, qint64 chosen);

/// Whether changing the section's unit from `oldUnit` to `newUnit` rescales
/// anything: only between two different units, and only when the section
/// holds intervals or samples.
bool unitChangeConverts(const Section &s, const QString &oldUnit, const QString &newUnit);

/// A length the user typed into a field, rescaled by `factor` into the new
/// unit; text that is empty or no number stays as it is.
QString rescaledLengthText(const QString &typed, double factor);

} // namespace model
