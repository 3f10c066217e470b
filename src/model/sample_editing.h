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

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

namespace model {

// ---- heights ------------------------------------------------------------------

/// Height of the base of interval k above the section base: the top of the
/// interval below (0 for the first). 0 for a number that names no interval.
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
// and its height above the base of its interval. The one the user gave is
// kept as given; the other is worked out from it and rounded at the
// precision of the largest of the base and the two heights
// (roundedAtPrecisionOf), so that neither the noise of subtracting
// (9.95 - 9.75 is 0.19999999999999929) nor that of summing thicknesses (a
// base of 9.750000000000002) reaches either: 0.2 typed over 9.75 gives 9.95,
// and 2500.35 over 2500.3 gives 0.05.

/// `value` rounded to the decimal place of the last of the kDecimalDigits
/// significant digits of `larger` (its absolute precision): with `larger`
/// 9.95, to 1e-14; with 2500.35, to 1e-11. A `larger` of 0, or one that is
/// not finite, leaves `value` at its own digits (toolkit::decimalRounded).
double roundedAtPrecisionOf(double value, double larger);

/// Height above the section base of a point `within` above the base of
/// interval k (base(k) + within). `within` alone for a number that names no
/// interval.
double heightAboveSectionBase(const Section &s, qint64 k, double within);
/// The same from the height of the interval's base.
double heightAboveSectionBase(double base, double within);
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

// A sample's pair of heights made one: see sampleHeights.
struct SampleHeights {
    double above = 0;  // above the section base
    double within = 0; // above the base of the sample's interval
    enum class WorkedOut {
        Neither, // the pair was one already
        Within,  // the height within the interval follows the height above the section base
        Above,   // the height above the section base follows the height within
    };
    WorkedOut workedOut = WorkedOut::Neither;
    bool disagreed = false; // the two were more than the slack apart: two places
};

/// The one pair that a sample `above` the section base and `within` above
/// the base of an interval `thickness` thick whose base lies at `base`
/// keeps (`column` as for heightsAgree). A pair where one height is the
/// other worked out (the page's, the table's) stays as it is. Otherwise the
/// height above the section base is kept and the other worked out from it,
/// unless the two are more than the slack apart and only the height within
/// places the sample inside its interval: then that is the one kept (a
/// sample 1 above its interval's base but "9" above the base of a section
/// 5.5 high holds a slip in its section height).
SampleHeights sampleHeights(double above, double within, double base, double thickness, double column = 0);
/// The height above the section base of a sample `above` it and `within`
/// above the base of its interval once that base moved from `oldBase` to
/// `newBase` (an interval added, resized or taken away below it), `column`
/// as for heightsAgree. A pair that agreed stands as if the height within
/// had been typed over the new base: heightAboveSectionBase(newBase,
/// within), however many edits it met. A pair apart keeps its offset from
/// its interval's base, heightWithinInterval(oldBase, above), over the new
/// one. Worked out from the bases, never by adding the move: a sum of moves
/// rounds once an edit, and the roundings add up.
double movedSampleHeight(double above, double within, double oldBase, double newBase, double column);

/// movedSampleHeight for the samples an edit moves, one after the other:
/// the same numbers, with the decimal place they are rounded at found once
/// for the heights of each decade met rather than once a sample, since an
/// edit low in a long column moves every sample above it.
class SampleMover {
public:
    explicit SampleMover(double column)
        : slack_(1e-9 * std::max(1.0, column))
    {}
    double operator()(double above, double within, double oldBase, double newBase)
    {
        return (*this)(above, within, newBase, oldBase, [oldBase] { return oldBase; });
    }
    /// The same with the old base to within a rounding (`roughOldBase`,
    /// which decides whether the pair agreed), and `oldBase()` giving it
    /// exactly, asked only for a pair apart.
    template <typename OldBase>
    double operator()(double above, double within, double newBase, double roughOldBase, OldBase &&oldBase)
    {
        if (agrees(above, within, roughOldBase))
            return sum(newBase, within);
        return apart(above, oldBase(), newBase);
    }
    /// heightsAgree(above, within, base, column), written out: the
    /// column's size is no less than a base's.
    bool agrees(double above, double within, double base) const
    {
        const double slack = std::max(slack_, 1e-9 * std::max(std::abs(above), std::abs(within)));
        return std::abs(above - (base + within)) <= slack;
    }
    /// heightAboveSectionBase(base, within).
    double onBase(double base, double within) { return sum(base, within); }

    /// std::round(x), without a call of the C library nor a conversion to
    /// a whole number and back (whose register waits on the one before):
    /// below 2^51, adding and taking away 1.5 * 2^52 rounds to the nearest
    /// whole number, a half to the even one; a half rounded down goes up.
    static double wholeSteps(double x)
    {
        const double size = std::abs(x);
        if (!(size < 0x1p51))
            return std::round(x);
        const double even = (size + 0x1.8p52) - 0x1.8p52;
        return std::copysign(even + (size - even >= 0.5 ? 1.0 : 0.0), x);
    }

private:
    // heightWithinInterval(oldBase, above), then over the new base.
    double apart(double above, double oldBase, double newBase)
    {
        const double offset = above - oldBase;
        return sum(newBase,
                   rounded(offset, std::max(std::max(std::abs(oldBase), std::abs(above)), std::abs(offset))));
    }

    // heightAboveSectionBase(base, within).
    double sum(double base, double within)
    {
        const double above = base + within;
        // Of two heights not below 0, their sum is the larger.
        if (base >= 0 && within >= 0)
            return rounded(above, above);
        return rounded(above, std::max(std::max(std::abs(base), std::abs(above)), std::abs(within)));
    }
    // roundedAtPrecisionOf(value, larger) for larger >= 0.
    double rounded(double value, double larger)
    {
        if (larger >= low_ && larger < high_)
            return wholeSteps(value * step_) / step_;
        return roundedKeepingDecade(value, larger);
    }
    // roundedAtPrecisionOf, keeping the decade of `larger` where it rounds
    // with a product and a quotient.
    double roundedKeepingDecade(double value, double larger);

    double slack_; // heightsAgree's, from the column's size
    // The decade of the last `larger` rounded that way: from `low_` up to
    // `high_`, a value is rounded to whole steps of 1 / step_.
    double low_ = 1, high_ = 0, step_ = 1;
};

/// The height of a sample `above` its section's base and `within` its
/// interval, interval k as numbered in `tops` (the thickness tops before
/// the edit below it), once the edit moved the bases above it by `change`
/// (summed exactly): `mover`'s rule over the interval's base then,
/// tops.topPlus(k - 1, change). A sample of no interval in `tops` moves by
/// the change. `agreed`, where given, tells whether the pair agreed: the
/// height is then the new base plus the height within.
inline double heightAfterMove(const Tops &tops, const CompensatedSum &change, SampleMover &mover,
                              double above, double within, qint64 k, bool *agreed = nullptr)
{
    const double roughly = change.value();
    if (agreed)
        *agreed = false;
    if (k < 1 || size_t(k) >= tops.size())
        return above + roughly;
    const size_t below = size_t(k - 1);
    const double base = tops.topPlus(below, change);
    // The old base differs from the new one less the change by roundings
    // only, which decide no agreement; it is summed exactly only for a
    // pair apart.
    if (mover.agrees(above, within, base - roughly)) {
        if (agreed)
            *agreed = true;
        return mover.onBase(base, within);
    }
    return mover(above, within, base, base - roughly, [&] { return tops[below]; });
}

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
    // An update that leaves the sample's interval and heights as they were
    // shown: the stored heights stay to the last digit, wherever they lie.
    bool keepsStoredPlace = false;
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
    qint64 updating = 0; // the stored sample the page shows, 0 while a sample is added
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
/// top, unless the page updates a sample it leaves where it was. A day or month left without a row (a damaged
/// file's) stores 0, as before. The interval choice is checked by commitSample.
SamplePageCheck checkSamplePage(const Section &s, const SamplePageEntry &page);

enum class CommitOutcome {
    Committed,
    NoSample,   // no new sample and no stored sample selected: nothing happened
    NoInterval, // the entry names no interval of the section: nothing happened
};

/// What commitSample would do with `entry`, changing nothing: a refusal is
/// known, and told, before a change of the section begins.
CommitOutcome commitOutcome(const Section &s, qint64 sampleToDisplay, bool newSample,
                            const SampleEntry &entry);

/// The number a new sample committed with `entry` takes (see commitSample):
/// it goes in at sample sampleToDisplay, or after the last; nothing when it
/// would not be stored.
std::optional<qint64> addedSampleNumber(const Section &s, qint64 sampleToDisplay, const SampleEntry &entry);

/// Commits the page into a sample. A sample in an interval stores one
/// consistent pair of heights (sampleHeights): the page's, where one was
/// worked out from the other; a stored sample that stays in no interval
/// keeps both heights as entered, and one left where it was keeps its own.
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
/// sample `edited` (1-based), or as a new sample when `edited` names none
/// (`fresh`, the sample being added, where there is one):
/// its row in place of the old one, and its ID in its interval's list. For
/// the check before the commit (tooLargeToReadBack) and keepTableSize after it.
TableSize tableSizeWithSample(const Section &s, qint64 edited, const SampleEntry &entry,
                              const Sample *fresh = nullptr);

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
