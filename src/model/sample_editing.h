#pragma once
// Editing the samples of a section: where a height lies in the column, the
// commit of the sample page into a new or an existing sample, deletion, and
// the list of known sample types.
//
// Sample heights are lengths in the section unit. They are always measured
// with thickness-only sums, also while the plot shows two-way time, so a
// height never mixes milliseconds with metres or feet.

#include "model/section.h"

#include <optional>
#include <vector>

namespace model {

// ---- heights ------------------------------------------------------------------

// Height of the base of interval k above the section base: the top of k
// minus its own thickness. 0 for a number that names no interval.
double intervalBase(const Section &s, qint64 k);
// The same from tops made by cumulativeThicknessTops.
double intervalBase(const Section &s, const std::vector<double> &tops, qint64 k);

// Where a height above the section base lies: the interval that holds it and
// the height within that interval.
struct HeightInColumn {
    qint64 interval = 0;
    double withinInterval = 0;
};

// The first interval from the base whose base <= d <= top (both bounds
// inclusive, so a height on a boundary goes to the lower interval); nothing
// when d lies below the section or above its top, or there are no intervals.
// One prefix sum and a binary search.
std::optional<HeightInColumn> locateHeight(const Section &s, double d);
std::optional<HeightInColumn> locateHeight(const Section &s, const std::vector<double> &tops,
                                           double d);

// Height above the section base of a point `within` above the base of
// interval k (base(k) + within). `within` alone for a number that names no
// interval.
double heightAboveSectionBase(const Section &s, qint64 k, double within);

// ---- the sample list ------------------------------------------------------------

struct SampleListRow {
    QString number;   // "1", "2", ...
    QString ID;
    QString interval; // "-########"
    QString height;   // above the section base, "-########0.0"
    QString Type;
};
// The rows of the sample list, numbers in the user's number format.
std::vector<SampleListRow> sampleListRows(const Section &s);

// ---- sample types -----------------------------------------------------------------

// Sample types and sample IDs are told apart as every name of the section
// is (toolkit::sameText: whole text, letter case ignored).

// Sorts sample types into their listed order: ascending with letter case
// ignored, then case-sensitive among types that differ in case only.
void sortSampleTypes(QStringList &types);

// Adds a type that SampleTypes lacks and keeps the list sorted. Returns true
// when it was added; a known type leaves the list as it is. The empty type is
// a type like any other.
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
};

enum class CommitOutcome {
    Committed,
    NoSample,   // no new sample and no stored sample selected: nothing happened
    NoInterval, // the entry names no interval of the section: nothing happened
};

// Commits the page into a sample.
// - newSample set (add mode): the new sample goes in at number
//   sampleToDisplay when that names a sample, else at the end, and
//   sampleToDisplay becomes its number.
// - newSample empty: the entry goes into sample sampleToDisplay.
// The entry's interval must be one of the section's; otherwise nothing is
// inserted or written. Then the type joins SampleTypes, the ID is linked into
// its interval, and when the sample left an interval or changed its ID, the
// old ID leaves the former interval's list unless another sample there
// still has it.
CommitOutcome commitSample(Section &s, qint64 &sampleToDisplay, const std::optional<Sample> &newSample,
                           const SampleEntry &entry);

// Removes sample n (later samples move down by one) and its ID from its
// interval's list unless another sample of that interval still has it.
// False, and nothing changed, when n names no sample.
bool deleteSample(Section &s, qint64 n);

// Removes id from the Samples list of interval intervalNum unless a sample
// other than sample `except` (0: none excepted) lies in that interval with
// the same ID.
void unlinkSampleId(Section &s, qint64 intervalNum, const QString &id, qint64 except);

} // namespace model
