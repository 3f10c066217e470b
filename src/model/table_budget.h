#pragma once
// What a section may hold so that File > Open reads back the table that Save
// Data writes of it. A reading is charged, before it builds a row, for its
// text and its lines (toolkit::maxFileSize): a table that would take more
// than a reading may take is refused. Every path that grows a section (an
// append or paste, the column import, the well data, the interval and sample
// pages) holds the section it would make to the same figures before it
// commits, so that nothing is kept that its saved file would not give back.
//
// A section's size is worked out from its records once and kept under the
// revisions of its lists: a page edit adds what its row adds, and a path that
// changes the lists without saying what it added has the size worked out
// again at the next check.

#include "model/section.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace model {

/// The memory a reading of such a table takes at its peak, by the figures of
/// toolkit::maxFileSize (per character, per line of intervals and of samples,
/// per sample ID).
qint64 readingCost(const TableSize &size);

/// The memory a reading may take: toolkit::maxFileSize::kReadMemory, or the
/// figure a test set with setReadingBudget (0 sets kReadMemory again).
qint64 readingBudget();
void setReadingBudget(qint64 bytes);

/// Whether File > Open takes a table of this size: its text within the
/// largest file it reads and its readingCost within readingBudget().
bool fitsReading(const TableSize &size);

/// What the table holds and what its reading would take, for a refusal:
/// "1350002 lines and 1350000 sample IDs in 450.3 MB of text would take up
/// to 4.1 GB, at most 4 GB".
QString readingText(const TableSize &size);

/// The cells of a table whose text a row's own fields do not decide: an
/// interval's number and top (which follow from the rows below it), its
/// velocity (which a section with velocities fills in from its neighbours),
/// a sample's interval number and heights (which follow from its interval)
/// and a date (from the time zone). A row is charged the longest text Save
/// Data writes in each, so that its size stays what it was while other rows
/// change; a reading of a table charges each such cell the same.
namespace savedcells {
/// An interval's number, and a sample's: seven digits (no table that a
/// reading takes has ten million rows).
constexpr qint64 kIntervalNumberChars = 7;
/// A decimal of 15 digits with its sign, point and exponent.
constexpr qint64 kTopChars = 22;
constexpr qint64 kVelocityChars = kTopChars;
constexpr qint64 kSampleHeightChars = kTopChars;
/// The year (1 to 9999), month and day, and the time "hh:mm:ss".
constexpr qint64 kDateChars = 4 + 2 + 2 + 8;
/// A lithology's or formation's width: at least "100", the widest the
/// palette sets (a width of more digits is charged its own).
constexpr qint64 kWidthChars = 3;
} // namespace savedcells

/// The bytes Save Data writes of a text: its UTF-8.
qint64 savedTextChars(QStringView text);

/// What one ID adds to an interval's "Samples" cell: the IDs a reading
/// splits it into (one, and one more for each "; " Save Data writes of it)
/// and its bytes with the "; " that joins it to the next.
TableSize sampleIdSize(QStringView id);

/// The bytes Save Data writes for one interval row, with its sample IDs;
/// one line of intervals. Its texts in UTF-8 (an empty one as the "_" it is
/// written as) and its numbers at the length of their text; the cells of
/// savedcells at their longest. Never below what is written of the row.
TableSize intervalRowSize(const Section &s, const interval &iv);
/// The bytes of an interval row that its lithology type gives it, were
/// the row of type `typeIndex` and that type named `typeName`: the name, and
/// the grain sizes as the list of that type's class names them.
qint64 lithologyChars(const Section &s, const interval &iv, qint64 typeIndex, const QString &typeName);
/// The bytes of an interval row's two grain-size cells, named from
/// `grainSizes` (the list of its lithology type's class).
qint64 grainSizeChars(const QStringList &grainSizes, const interval &iv);
/// The bytes of an interval row's "Width" cell, were the row of lithology
/// type `type` (nullptr: of none), and of its "FM Width" cell, were its
/// formation `formation` (nullptr: none, see formationIndex).
qint64 lithologyWidthChars(const Lithology *type);
qint64 formationWidthChars(const Lithology *formation);
/// The same for a sample row; one line of samples, and one sample ID (the
/// reading links it into its interval's list where the list lacks it).
TableSize sampleRowSize(const Sample &sample);

/// The table that Save Data writes of the section, as tableSize counts it:
/// the rows' sizes with the header lines. Worked out from the records when
/// the lists changed since it was last kept (a walk of every row), else the
/// size kept.
TableSize tableSize(const Section &s);

/// The size tableSize works out from the records, whatever size is kept: a
/// walk of every row. With a `lengthFactor`, the size of the table once
/// every length is multiplied by it (a change of unit).
TableSize countTableSize(const Section &s, double lengthFactor = 1.0);

/// The size tableSize would give without a walk: the one kept, while the
/// lists stand as they did when it was kept; else none.
std::optional<TableSize> keptTableSize(const Section &s) noexcept;

/// Keeps `size` as the section's table size as its lists stand now: for a
/// path that changed them and knows what its rows added or took away, so
/// that the next check needs no walk. Allocates nothing.
void keepTableSize(const Section &s, TableSize size) noexcept;

/// The refusal of a change that would leave the section with a table of
/// `after`, when File > Open would not take it: "The section would be too
/// large to open again once saved: ... <done>"; none when it fits.
std::optional<QString> tooLargeToReadBack(const TableSize &after, const QString &done);

} // namespace model
