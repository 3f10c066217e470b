#pragma once
// The lithology and formation types tables: TAB-separated text with the header
// "No.", "Lithology" or "Formation", "Type", "Red", "Green", "Blue", "Width"
// and one row per type. Writers build the text; readers parse into a list of
// new types and change nothing; the apply/merge functions change a section
// only once the whole table has been read.
//
// A change to the table's format (the header, a field, how a value is
// written or read) must be covered by the round-trip test
// tests/io/type_tables/type_table_roundtrip_test.cpp (TypeTableRoundTrip):
// add the new case to its table and keep it passing; fuzz/fuzz_type_table.cpp
// checks the same write-and-read-again property on arbitrary input.

#include "model/records.h"
#include "model/section.h"
#include "model/table_size.h"
#include "model/type_editing.h"

#include "toolkit/text.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace typetables {

enum class TableKind { Lithology, Formation };

/// The header line of a table of the given kind, without its line end.
QString tableHeader(TableKind kind);

// Header lines and type names are matched as every name in the program is:
// whole text, letter case ignored (toolkit::sameText).

/// The whole table text: header, then one row per type, every line ending in
/// LF. Names and classes are written as TAB fields (TAB and line ends become
/// blanks) so that a row always has seven fields.
QString writeTypeTable(const std::vector<model::Lithology> &types, TableKind kind);

// A width the reader moved into 1..100.
struct ClampedWidth {
    QString name;     // the type's, as read
    double read = 0;  // the width the file gives
    double width = 0; // what it became: 1 or 100
};

struct TypeTable {
    TableKind kind = TableKind::Lithology;
    std::vector<model::Lithology> types;          // in file order
    std::vector<ClampedWidth> clampedWidths = {}; // in file order
    toolkit::ReplacedBytes replacedBytes = {};    // lines whose bytes became U+FFFD
};

/// Reads a types table file (toolkit::decodeOutsideText, any line ends). The last header line read
/// decides the kind; a file without one is a lithology table. Rows of seven
/// fields (No., name, class, red, green, blue, width) and of five (No., name,
/// red, green, blue; width 50) are accepted; "_" as class is the empty class;
/// widths are clamped to 1..100, each one changed noted in clampedWidths;
/// lines whose bytes could not be read as text are noted in replacedBytes;
/// colours are opaque. Any other row, an empty
/// line, a colour component that is not 0..255 or a width that is not a finite
/// number refuses the whole file: nullopt.
std::optional<TypeTable> readTypeTableFile(QByteArrayView bytes);

/// Everything the user is told after the table was imported into `applied`
/// (by applyTypeTable), in one sentence: the lines whose bytes could not be
/// read as text, the widths the reader changed, and for a formation table
/// the formations of the section it lacks, which were given random colours
/// (each list naming at most five, the rest counted); empty when the table
/// was taken as it stands.
QString importNoticeText(const TypeTable &table, const model::Section &applied);
/// The same from the table of types it put in place (PreparedTypes::types).
QString importNoticeText(const TypeTable &table, const std::vector<model::Lithology> &applied);

// Source of the colour components of formation types made for names missing
// from an imported table: each call gives a whole number from 0 to 254. The
// default draws from the program's random source.
using ComponentSource = std::function<int()>;
int randomComponent();

/// Whether the table can replace the section's types: a lithology table must
/// hold a type for every lithology index the intervals use (so it is empty
/// only for a section without intervals); a formation table always can.
bool tableCoversIntervals(const model::Section &s, const TypeTable &table);

/// A lithology name that a table applied by position changes for the
/// intervals that show it.
struct NameChange {
    QString from;         // the name the intervals show now
    QString to;           // the name they show once the table is applied
    qint64 intervals = 0; // how many intervals show it
};

/// The lithology names intervals would show differently once `table`
/// replaced the section's types: intervals keep their lithology index, so a
/// table in another order renames them. One entry per index in use whose
/// name changes (names compared as toolkit::sameText), in the order of first
/// use from the base. Empty for a formation table (intervals keep their
/// formation names) and for a table that does not cover the intervals.
std::vector<NameChange> lithologyNameChanges(const model::Section &s, const TypeTable &table);

struct RenameQuestion {
    QString message;
    QString explanation;
};

/// The question asked before such changes are made: how many intervals, and
/// the changes with their intervals (at most five named, the rest counted).
/// nullopt when there are none.
std::optional<RenameQuestion> renameQuestion(const std::vector<NameChange> &changes);

/// Replaces the section's lithology or formation types by the table. A
/// table that does not cover the intervals (tableCoversIntervals) leaves the
/// section unchanged and the result is false. A formation table gives every interval the first
/// formation type of its formation name, appending a new type (width 50, opaque random colour) for each name
/// the table lacks, in order of first use from the base.
bool applyTypeTable(model::Section &s, const TypeTable &table,
                    const ComponentSource &component = randomComponent);

/// applyTypeTable in two steps: everything it needs is made first, without
/// changing the section (nullopt for a table that does not cover the
/// intervals), and then put in place allocating nothing, so that running
/// out of memory can only come before the section changes. The table Save
/// Data writes of the section once it is in place is worked out with it
/// (the names, widths and grain sizes its intervals then write), for the
/// window to hold to what File > Open reads back (model::tooLargeToReadBack)
/// before it commits; the commit keeps it (model::keepTableSize).
struct PreparedTypes {
    TableKind kind = TableKind::Lithology;
    std::vector<model::Lithology> types; // the section's table to be
    std::vector<qint64> formationOf;     // a formation table: each interval's type (-1: kept)
    model::TableSize tableSize;          // the section's saved table once committed
};
std::optional<PreparedTypes> prepareTypeTable(const model::Section &s, const TypeTable &table,
                                              const ComponentSource &component = randomComponent);
void commitTypeTable(model::Section &s, PreparedTypes &prepared) noexcept;

/// Reads a lithology types table pasted as text. Lines end at LF, CRLF or CR.
/// The first line must be the lithology header and must be followed by a line
/// end; every row ended by a line end must have seven fields; a last row
/// without a line end is taken when it has seven fields and dropped otherwise.
/// The class is taken unchanged ("_" included), the width unbounded, colours
/// opaque. nullopt when the text is refused.
std::optional<std::vector<model::Lithology>> readPastedLithologies(const QString &text);

/// Merges pasted types into the section: drops the lithology types no interval
/// uses (renumbering the intervals' indexes so each keeps its lithology), then
/// updates the type of the same name (class, width, colour) or appends the
/// pasted type, row by row. Returns where each old type went (-1: dropped).
model::TypeIndexMap mergePastedLithologies(model::Section &s, std::vector<model::Lithology> pasted);

/// mergePastedLithologies in two steps, as prepareTypeTable: the new table,
/// its filter flags, the index map and the section's saved table once they
/// are in place are made apart, then put in place allocating nothing.
struct PreparedLithologies {
    std::vector<model::Lithology> types;
    std::vector<bool> shown; // the filter flag of each type
    model::TypeIndexMap map;
    model::TableSize tableSize;
};
PreparedLithologies preparePastedLithologies(const model::Section &s, std::vector<model::Lithology> pasted);
void commitLithologies(model::Section &s, PreparedLithologies &prepared) noexcept;

} // namespace typetables
