#pragma once
// Editing the samples of a section: where a height lies in the column, the
// commit of the sample page into a new or an existing sample, deletion, and
// the list of known sample types.
//
// Sample heights are lengths in the section unit. They are always measured
// with thickness-only sums, also while the plot shows two-way time, so a
// height never mixes milliseconds with metres or feet.

#include "model/section.h"
#include "model/tops.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace model {

// ---- heights ------------------------------------------------------------------

/// Height of the base of interval k above the section base: the top of k
/// minus its own thickness. 0 for a number that names no interval.
double intervalBase(const Section &s, qint64 k);
/// The same from tops made by cumulativeThicknessTops.
double intervalBase(const Section &s, const Tops &tops, qint64 k);

// Where a height above the section base lies: the interval that holds it and
// the height within that interval.
struct HeightInColumn {
    qint64 interval = 0;
    double withinInterval = 0;
};

/// The first interval from the base whose base <= d <= top (both bounds
/// inclusive, so a height on a boundary goes to the lower interval); nothing
/// when d lies below the section or above its top, or there are no intervals.
/// One prefix sum and a binary search.
std::optional<HeightInColumn> locateHeight(const Section &s, double d);
std::optional<HeightInColumn> locateHeight(const Section &s, const Tops &tops, double d);

// A sample's two heights state one fact: its height above the section base
// (the one truth, which the column draws, the list shows and the samples'
// order follows) and its height above the base of its interval, worked out
// from it. Each is taken at decimalText's digits, as the page shows it and
// the table writes it, so that the noise of summing thicknesses (a base of
// 9.750000000000002) never reaches either: 10.5 above the section base lies
// 0.75 above that interval's base.

/// Height above the section base of a point `within` above the base of
/// interval k (base(k) + within). `within` alone for a number that names no
/// interval.
double heightAboveSectionBase(const Section &s, qint64 k, double within);
/// Height above the base of interval k of a point `above` the section base
/// (above - base(k)). `above` alone for a number that names no interval.
double heightWithinInterval(const Section &s, qint64 k, double above);
/// The same from the height of the interval's base.
double heightWithinInterval(double base, double above);

/// What summing thicknesses may round between heights of these sizes: no
/// reason to tell two heights apart, nor to call a sample outside its
/// interval.
double heightSlack(std::initializer_list<double> sizes);
/// Whether a sample `above` the section base and `within` above the base of
/// an interval whose base lies at `base` is one place. `column`, the sum of
/// the sizes of the section's thicknesses, widens the slack to what summing
/// them may have rounded (a base of thicknesses that cancel); 0 leaves it
/// to the heights.
bool heightsAgree(double above, double within, double base, double column = 0);
/// The height within its interval that a sample keeps under one truth: the
/// one given when it agrees with the height above the section base
/// (heightsAgree), else the one worked out from that height.
double keptHeightWithin(double above, double within, double base, double column = 0);
/// The size of the column that heightsAgree widens its slack by: the sum of
/// the sizes of the section's thicknesses.
double columnSize(const Section &s);
/// Whether a point `within` above the base of an interval `thickness` thick
/// lies in it, from its base to its top, both included (`column` as for
/// heightsAgree).
bool liesInInterval(double within, double thickness, double base, double column = 0);

// ---- the sample list ------------------------------------------------------------

struct SampleListRow {
    QString number;   // "1", "2", ...
    QString ID;
    QString interval; // "-########", empty for a sample in no interval
    QString height;   // above the section base, "-########0.0"
    QString Type;
};
/// The row of sample n (1..nSamples), numbers in the user's number format;
/// all empty for a number that names no sample.
SampleListRow sampleListRow(const Section &s, qint64 n);
/// The rows of the sample list, numbers in the user's number format.
std::vector<SampleListRow> sampleListRows(const Section &s);

// ---- sample types -----------------------------------------------------------------

// Sample types and sample IDs are told apart as every name of the section
// is (toolkit::sameText: whole text, letter case ignored).

/// Sorts sample types into their listed order: ascending with letter case
/// ignored, then case-sensitive among types that differ in case only.
void sortSampleTypes(QStringList &types);

/// Adds a type that SampleTypes lacks and keeps the list sorted. Returns true
/// when it was added; a known type leaves the list as it is. The empty type is
/// a type like any other.
bool addSampleType(Section &s, const QString &type);

// ---- commit and delete -------------------------------------------------------------

// What the sample page holds, already read from its controls.
struct SampleEntry {
    std::optional<double> longitude; // nothing: the field was empty, keep the value
    std::optional<double> latitude;
    QString time;
    QString ID;
    double distWithinInverval = 0;
    qint64 Interval_num = 0; // the interval pop-up's row: 0 blank, -1 none
    double DistAboveBase = 0;
    qint64 day = 0;
    qint64 month = 0;
    qint64 year = 0;
    QString description;
    QString Type;
    std::optional<double> elevation; // nothing: the field was empty, keep the value
};

// ---- checking the page --------------------------------------------------------------

// The page as the user left it: field texts and the selected rows (-1 none),
// with the text of the year pop-up's selected row (empty for none).
struct SamplePageEntry {
    QString longitude, latitude;
    QString time;
    QString ID;
    QString withinInterval; // height above the interval base
    qint64 intervalRow = -1; // the interval pop-up's row: 0 blank, -1 none
    QString aboveBase;       // height above the section base
    qint64 dayRow = -1, monthRow = -1;
    QString yearText;
    QString description;
    QString Type;
    QString elevation;
};

struct SamplePageCheck {
    std::optional<SampleEntry> values;
    QString error; // what the user is told when values is empty
};

/// Reads every field of the sample page before anything is stored, as the
/// interval page is read: numbers strictly, with a point (blank heights are
/// 0, an empty position or elevation keeps the stored one). Refused, with a
/// message that names the field: text that is no finite number, a latitude
/// beyond 90 or a longitude beyond 360, a time that is no time of day (an
/// empty time is none), a day and month that make no date in the chosen
/// year, and a height above the section base below 0 or above the section's
/// top. A day or month left without a row (a damaged file's) stores 0, as
/// before. The interval choice is checked by commitSample.
SamplePageCheck checkSamplePage(const Section &s, const SamplePageEntry &page);

enum class CommitOutcome {
    Committed,
    NoSample,   // no new sample and no stored sample selected: nothing happened
    NoInterval, // the entry names no interval of the section: nothing happened
};

/// The number a new sample committed with `entry` takes (see commitSample):
/// it goes in at sample sampleToDisplay, or after the last; nothing when it
/// would not be stored.
std::optional<qint64> addedSampleNumber(const Section &s, qint64 sampleToDisplay, const SampleEntry &entry);

/// Commits the page into a sample. A sample in an interval stores the
/// entry's height above the section base and the height within its interval
/// worked out from it (heightWithinInterval), one consistent pair; a stored
/// sample that stays in no interval keeps both heights as entered.
/// - newSample set (add mode): the new sample goes in at number
///   sampleToDisplay when that names a sample, else at the end, and
///   sampleToDisplay becomes its number.
/// - newSample empty: the entry goes into sample sampleToDisplay.
/// The entry's interval must be one of the section's, or 0 for a stored
/// sample that already lies in no interval; otherwise nothing is inserted or
/// written. Then the type joins SampleTypes, the ID is linked into
/// its interval, and when the sample left an interval or changed its ID, the
/// old ID leaves the former interval's list unless another sample there
/// still has it.
CommitOutcome commitSample(Section &s, qint64 &sampleToDisplay, const std::optional<Sample> &newSample,
                           const SampleEntry &entry);

/// The section's table (table_budget.h) once `entry` is committed into
/// sample `edited` (1-based), or as a new sample when `edited` names none:
/// its row in place of the old one, and its ID in its interval's list. For
/// the check before the commit (tooLargeToReadBack) and keepTableSize after it.
TableSize tableSizeWithSample(const Section &s, qint64 edited, const SampleEntry &entry);

// What the user is asked before a record goes: the question and the line
// under it.
struct DeleteQuestion {
    QString message;
    QString explanation;
};

/// The question before sample n (1..nSamples) is deleted, naming its number,
/// ID, interval and height above the section base (in the section unit).
DeleteQuestion sampleDeletionQuestion(const Section &s, qint64 n);

/// Removes sample n (later samples move down by one) and its ID from its
/// interval's list unless another sample of that interval still has it.
/// False, and nothing changed, when n names no sample.
bool deleteSample(Section &s, qint64 n);

/// Removes id from the Samples list of interval intervalNum unless a sample
/// other than sample `except` (0: none excepted) lies in that interval with
/// the same ID.
void unlinkSampleId(Section &s, qint64 intervalNum, const QString &id, qint64 except);

} // namespace model
