#pragma once
// Editing a section interval by interval: the texts the interval list and the
// interval page show, the check of what the page holds, adding an interval at
// the top, at the base or below another, updating one and deleting one with
// its samples. The window only gathers its controls' texts and refreshes its
// views; every rule lives here.

#include "model/column_tops.h"
#include "model/sample_editing.h"
#include "model/section.h"
#include "model/vocabularies.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace toolkit {
class Random;
}

namespace model {

// ---- type names -------------------------------------------------------------

/// Name of a lithology or formation type, empty for an index outside the table.
QString typeName(const std::vector<Lithology> &table, qint64 index);

// ---- the interval list --------------------------------------------------------

struct IntervalListRow {
    QString number;     // "1", "2", ...
    QString thickness;  // "-######0.0"
    QString cumulative; // running sum of thicknesses, "-########0.0"
    QString typeName;   // lithology or formation name by the colouring mode
};
/// The row of interval n (1..nIntervals) whose top lies `cumulative` above the
/// section base (element n of cumulativeThicknessTops); all empty for a number
/// that names no interval.
IntervalListRow intervalListRow(const Section &s, qint64 n, double cumulative);
/// One row per interval, from the base, numbers in the user's number format.
std::vector<IntervalListRow> intervalListRows(const Section &s);
/// "Lithologies" or "Formations", by the colouring mode.
QString typeColumnHeading(const Section &s);

// ---- the interval page ----------------------------------------------------------

/// Local time of day of a moment as "hh:mm:ss"; empty for a moment that has no
/// date (not finite or outside the years 1 to 9999).
QString timeOfDayText(double secondsSince1970);
/// The 21 year rows around a year, ascending. The year stands in row 10,
/// unless it lies within ten of the 64-bit limits (a damaged file): then the
/// rows stop at the limit and yearRow tells where the year is.
QStringList yearRows(qint64 year);
/// The row of yearRows(year) that holds the year.
qint64 yearRow(qint64 year);

// What the page shows for interval n (1..nIntervals).
struct IntervalPageTexts {
    QString caption; // "Interval n details"
    QString name;
    QString longBase, latBase, longTop, latTop; // empty when not recorded or out of bounds
    QString thickness, strike, dip, elevation;
    QString velocity; // written to the page only while the section has velocities
    QString time;
    qint64 dayRow = -1;   // row of the day pop-up, -1 none
    qint64 monthRow = -1; // row of the month pop-up, -1 none
    QStringList yearRows; // selected row 10
    QString notes;
    qint64 lithRow = 0;
    qint64 contactRow = 0;
    qint64 gsTopRow = -1;
    qint64 gsBaseRow = -1;
};
/// What the interval page shows for interval n; all empty when n names no interval.
IntervalPageTexts intervalPageTexts(const Section &s, qint64 n);

/// A new interval dated at `now` (seconds since 1970) in local time.
interval newIntervalDatedAt(double now);

// ---- checking the page -------------------------------------------------------------

// The page as the user left it: field texts and the selected rows (-1 none)
// with the texts of the date pop-ups' selected rows.
struct IntervalPageEntry {
    QString longBase, longTop, latBase, latTop;
    QString velocity, thickness, strike, dip, elevation;
    QString name;
    QString yearText, time;
    qint64 dayRow = -1, monthRow = -1;
    qint64 lithRow = -1, gsBaseRow = -1, gsTopRow = -1;
    QString contact; // the combo box's text
    QString notes;
};

// The checked values, ready to be stored.
struct IntervalValues {
    std::optional<double> longBase, longTop, latBase, latTop; // none: keep the stored value
    std::optional<double> velocity;                           // none: not edited
    double thickness = 0, strike = 0, dip = 0, elevation = 0;
    QString name;
    double seconds = 0;
    qint64 day = 0, month = 0, year = 0;
    qint64 type = 0;
    qint64 GS_base = -1, GS_top = -1;
    QString contact;
    QString notes;
};

struct IntervalPageCheck {
    std::optional<IntervalValues> values;
    QString error; // what the user is told when values is empty
    // The section's table once the values are stored (table_budget.h):
    // kept with keepTableSize after the commit.
    TableSize tableSize;
};

/// Reads every field before anything is stored, for interval `edited` (0 for
/// a new interval). Numbers are read with a point as the separator; an empty
/// field stores 0 (an empty position keeps the stored one). Refused, with a
/// message that names the field: text that is no finite number, a position off
/// the globe (latitude beyond 90, longitude beyond 360), a negative thickness
/// or velocity, a thickness that would take the section's total out of range,
/// a velocity that gives no finite two-way time, a date that does not exist,
/// a time that is no time of day, a lithology that names no type, and a
/// thickness that would leave a sample of interval `edited` above its top, and
/// a row that would make the section's table larger than File > Open reads
/// (tooLargeToReadBack). Whatever is accepted, the section table keeps and
/// reads back. A new interval is charged for what `pending`, the interval
/// being added, brings besides the page (the calculator's method).
IntervalPageCheck checkIntervalPage(const Section &s, const IntervalPageEntry &page, qint64 edited,
                                    const interval *pending = nullptr);

// ---- storing -----------------------------------------------------------------------

/// Index of the formation type with this name (the highest one when several
/// bear it), creating an opaque one of width 50 and a random colour when none does.
/// An empty name is no formation: 0 is returned and nothing is made.
qint64 findOrAddFormationType(Section &s, const QString &name, toolkit::Random &random);
/// Appends a formation type of this name, opaque, of width 50 and a random
/// colour, without looking for one that bears it; its index.
qint64 addFormationType(Section &s, const QString &name, toolkit::Random &random);
/// The formation type addFormationType appends.
Lithology newFormationType(const QString &name, toolkit::Random &random);
/// Index of a basal contact by its text, appending a text the vocabulary lacks.
qint64 findOrAddContact(Section &s, const QString &text);

/// Numbers (1..nSamples) of the samples of interval n that lie within its
/// top now and would lie above it were it `thickness` thick (section unit):
/// their height above its base, by their height above the section base or by
/// their stored height within it, exceeds the thickness. A sample above the
/// top already is none of them. Empty when n names no interval.
std::vector<qint64> samplesOutsideInterval(const Section &s, qint64 n, double thickness);

/// Stores the checked values into interval n and moves the samples of the
/// intervals above it by the change of its thickness. Returns the contact index,
/// or nothing when n names no interval or the new thickness would leave one
/// of its samples outside it (samplesOutsideInterval); then nothing changes.
std::optional<qint64> updateInterval(Section &s, qint64 n, const IntervalValues &values,
                                     toolkit::Random &random);

enum class AddPlace { Top, Base, Below };
/// The window's add place: "T" top, "B" base, "i" below the selected interval;
/// nothing for any other text.
std::optional<AddPlace> addPlaceFromText(const QString &where);

/// The number an interval added at `place` takes (see addInterval): nothing
/// for Below with `selected` naming no interval.
std::optional<qint64> addedIntervalNumber(const Section &s, AddPlace place, qint64 selected);

struct AddedInterval {
    qint64 number = 0; // the new interval's number
    qint64 contact = 0;
};
/// Puts `fresh` into the section (after the last interval, at the base, or at
/// the number `selected` so that it lies directly below it), stores the values
/// into it and moves the samples that lie in or above its place up by its
/// thickness and one number. Below with `selected` naming no interval changes
/// nothing and gives nothing.
std::optional<AddedInterval> addInterval(Section &s, const interval &fresh, AddPlace place,
                                         qint64 selected, const IntervalValues &values,
                                         toolkit::Random &random);

/// The samples of interval k: how many, the number of the first, and
/// whether they are numbered one after the other.
struct IntervalSamples {
    qint64 first = 0, count = 0;
    bool together = true;
};
IntervalSamples samplesOfInterval(const Section &s, qint64 k);

/// The question before interval k (1..nIntervals) is deleted, naming its
/// number, lithology and thickness (section unit) and how many samples go
/// with it.
DeleteQuestion intervalDeletionQuestion(const Section &s, qint64 k);

/// Removes interval k with every sample whose interval it is; the samples of
/// the intervals above move down by its thickness and one number. Returns the
/// number of samples removed, or nothing when k names no interval. Strong:
/// when it throws (std::bad_alloc), the section is as it was.
std::optional<qint64> deleteInterval(Section &s, qint64 k);

/// What moving the samples above an edit of the intervals needs, gathered
/// before the edit (which may allocate), so that the move itself allocates
/// nothing: the column's thickness tops as they stood.
struct SampleMove {
    qint64 lowest = 0; // the lowest interval, numbered as before, whose samples move
    std::shared_ptr<const Tops> tops;
    double column = 0; // columnSize
};
/// The move of the samples of interval `lowest` and above, as the section
/// stands before an edit. Throws std::bad_alloc, changing nothing.
SampleMove sampleMove(const Section &s, qint64 lowest);

/// The deletion of interval k settled before anything changes: the places
/// (from 0) of its samples. Nothing when k names no interval. Throws
/// std::bad_alloc, changing nothing.
struct IntervalDeletion {
    qint64 k = 0;
    std::vector<size_t> own;
    SampleMove move; // of the samples above it
    /// The samples that go, as samplesOfInterval tells them.
    IntervalSamples samples() const;
};
std::optional<IntervalDeletion> intervalDeletion(const Section &s, qint64 k);
/// Makes a deletion settled on the section as it still stands, as
/// deleteInterval does; allocates nothing, so never throws. Returns the
/// number of samples removed.
qint64 deleteInterval(Section &s, const IntervalDeletion &deletion) noexcept;

/// Moves the intervals of `block` (ordered from the base upward) below the
/// section's first interval in one splice. Every sample keeps its interval: its number rises
/// by the block's count and its height above the base by the block's
/// thickness sum. The caller shifts its own interval numbers (the displayed
/// interval) by the returned count. A sample in no interval (0) is left as
/// it is.
qint64 insertIntervalsAtBase(Section &s, std::span<interval> block);
/// The same with the move of the samples made before (sampleMove(s, 1)),
/// for a commit that made room for the block in the list: then it allocates
/// nothing.
qint64 insertIntervalsAtBase(Section &s, std::span<interval> block, const SampleMove &move);

} // namespace model
