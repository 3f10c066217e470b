#include "model/sample_editing.h"

#include "model/column_tops.h"
#include "model/computations.h"
#include "model/page_fields.h"
#include "model/table_budget.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace model {

// ---- heights ------------------------------------------------------------------

double intervalBase(const Section &s, qint64 k) { return intervalBase(s, *keptThicknessTops(s), k); }

double intervalBase(const Section &s, const Tops &tops, qint64 k)
{
    if (!s.hasInterval(k) || size_t(k) >= tops.size())
        return 0.0;
    // The top of the interval below: the same number bit for bit as every
    // other sum of the tops gives it, where the top of k minus its own
    // thickness may lose the digits of a small base under a thick interval
    // (225.10000000000002 - 224.8 is 0.30000000000001137).
    return tops[size_t(k) - 1];
}

std::optional<HeightInColumn> locateHeight(const Section &s, double d)
{
    return locateHeight(s, *keptThicknessTops(s), d);
}

std::optional<HeightInColumn> locateHeight(const Section &s, const Tops &tops, double d)
{
    const qint64 n = std::min<qint64>(s.nIntervals(), qint64(tops.size()) - 1);
    auto holds = [&](qint64 i) { return d <= tops[size_t(i)] && d >= intervalBase(s, tops, i); };
    auto hit = [&](qint64 i) { return HeightInColumn{i, heightWithinInterval(intervalBase(s, tops, i), d)}; };
    if (n < 1)
        return std::nullopt;

    // With no negative thickness the tops climb, and the first interval whose
    // top reaches d is found by bisection. Only intervals of no thickness
    // that end at d itself can follow it, and those are looked at in turn.
    if (std::is_sorted(tops.begin(), tops.begin() + n + 1)) {
        const auto first = std::lower_bound(tops.begin() + 1, tops.begin() + n + 1, d);
        for (qint64 i = qint64(first - tops.begin()); i <= n; ++i) {
            if (holds(i))
                return hit(i);
            if (tops[size_t(i)] > d)
                break;
        }
        return std::nullopt;
    }
    // Tops that go down somewhere (a negative thickness): first match from the base.
    for (qint64 i = 1; i <= n; ++i)
        if (holds(i))
            return hit(i);
    return std::nullopt;
}

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = int(std::size(kExactPowersOfTen)) - 1;

// The decimal exponent of x > 0: floor(log10(x)), set right where log10
// lands one off next to a power of ten. Heights of a metre to the size of
// any section are found among the exact powers, without a logarithm: an edit
// low in a long column works out the heights of every sample above it.
int decimalExponent(double x)
{
    if (x >= 1 && x < kExactPowersOfTen[kExactPowers]) {
        // The powers of two of x, times log10(2) from below, give the
        // exponent or one less.
        const int binary = int((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff) - 1023;
        int e = (binary * 1233) >> 12;
        if (x >= kExactPowersOfTen[e + 1])
            ++e;
        return e;
    }
    int e = int(std::floor(std::log10(x)));
    if (e >= -1 && e < kExactPowers && x >= kExactPowersOfTen[e + 1])
        ++e;
    else if (e >= 0 && e <= kExactPowers && x < kExactPowersOfTen[e])
        --e;
    return e;
}

// The precision a sample's heights are worked out at: that of the largest
// of the three (the height within is the larger one below a negative base),
// so that the one worked out never holds more digits than a table writes.
double largestOf(double base, double above, double within)
{
    return std::max({std::abs(base), std::abs(above), std::abs(within)});
}

} // namespace

double roundedAtPrecisionOf(double value, double larger)
{
    larger = std::abs(larger);
    if (!std::isfinite(value) || value == 0 || !std::isfinite(larger) || larger == 0)
        return toolkit::decimalRounded(value);
    // Decimal places kept: those down to the last significant digit of `larger`.
    const int places = toolkit::kDecimalDigits - 1 - decimalExponent(larger);
    // The whole number of steps is exact (it stays below 2^53 for a value no
    // larger than twice `larger`), and one division or product by an exact
    // power of ten gives the double nearest to the decimal.
    if (places >= 0 && places <= kExactPowers) {
        const double step = kExactPowersOfTen[places];
        return SampleMover::wholeSteps(value * step) / step;
    }
    if (places < 0 && -places <= kExactPowers) {
        const double step = kExactPowersOfTen[-places];
        return SampleMover::wholeSteps(value / step) * step;
    }
    // Heights far below a millimetre's millionth or beyond any section: the
    // value's own digits.
    return toolkit::decimalRounded(value);
}

double heightAboveSectionBase(const Section &s, qint64 k, double within)
{
    if (!s.hasInterval(k))
        return within;
    return heightAboveSectionBase(intervalBase(s, k), within);
}

double heightAboveSectionBase(double base, double within)
{
    const double above = base + within;
    return roundedAtPrecisionOf(above, largestOf(base, above, within));
}

double heightWithinInterval(const Section &s, qint64 k, double above)
{
    if (!s.hasInterval(k))
        return above;
    return heightWithinInterval(intervalBase(s, k), above);
}

double heightWithinInterval(double base, double above)
{
    const double within = above - base;
    return roundedAtPrecisionOf(within, largestOf(base, above, within));
}

double heightSlack(std::initializer_list<double> sizes)
{
    double largest = 1.0;
    for (double size : sizes)
        largest = std::max(largest, std::abs(size));
    return 1e-9 * largest;
}

bool heightsAgree(double above, double within, double base, double column)
{
    return std::abs(above - (base + within)) <= heightSlack({above, within, base, column});
}

SampleHeights sampleHeights(double above, double within, double base, double thickness, double column)
{
    using WorkedOut = SampleHeights::WorkedOut;
    const double withinFromAbove = heightWithinInterval(base, above);
    if (withinFromAbove == within || heightAboveSectionBase(base, within) == above)
        return {above, within, WorkedOut::Neither, false};
    if (!heightsAgree(above, within, base, column) && liesInInterval(within, thickness, base, column)
        && !liesInInterval(withinFromAbove, thickness, base, column))
        return {heightAboveSectionBase(base, within), within, WorkedOut::Above, true};
    return {above, withinFromAbove, WorkedOut::Within, !heightsAgree(above, within, base, column)};
}

double movedSampleHeight(double above, double within, double oldBase, double newBase, double column)
{
    return SampleMover(column)(above, within, oldBase, newBase);
}

double SampleMover::roundedKeepingDecade(double value, double larger)
{
    // The decades that round with a product and a quotient, by the first
    // branch of model::roundedAtPrecisionOf: a metre up to 1e15.
    if (larger >= 1 && larger < kExactPowersOfTen[toolkit::kDecimalDigits]) {
        const int e = decimalExponent(larger);
        low_ = kExactPowersOfTen[e];
        high_ = kExactPowersOfTen[e + 1];
        step_ = kExactPowersOfTen[toolkit::kDecimalDigits - 1 - e];
    }
    return model::roundedAtPrecisionOf(value, larger);
}

double columnSize(const Section &s) { return keptTops(s)->lengths().total; }

bool liesInInterval(double within, double thickness, double base, double column)
{
    const double slack = heightSlack({within, thickness, base, column});
    return within >= -slack && within <= thickness + slack;
}

// ---- the sample list ------------------------------------------------------------

SampleListRow sampleListRow(const Section &s, qint64 n)
{
    if (!s.hasSample(n))
        return {};
    const Sample &smp = s.sampleAt(n);
    // A sample in no interval (0) has an empty interval cell.
    return {QString::number(n), smp.ID,
            smp.Interval_num == 0
                ? QString()
                : toolkit::FormatInLocale(double(smp.Interval_num), QStringLiteral("-########")),
            toolkit::FormatInLocale(smp.DistAboveBase, QStringLiteral("-########0.0")), smp.Type};
}

std::vector<SampleListRow> sampleListRows(const Section &s)
{
    std::vector<SampleListRow> rows;
    rows.reserve(s.samples.size());
    for (qint64 i = 1; i <= s.nSamples(); ++i)
        rows.push_back(sampleListRow(s, i));
    return rows;
}

// ---- sample types -----------------------------------------------------------------

void sortSampleTypes(QStringList &types)
{
    std::stable_sort(types.begin(), types.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

bool addSampleType(Section &s, const QString &type)
{
    for (const QString &known : s.SampleTypes)
        if (toolkit::sameText(known, type))
            return false;
    s.SampleTypes.append(type);
    sortSampleTypes(s.SampleTypes);
    return true;
}

// ---- checking the page --------------------------------------------------------------

SamplePageCheck checkSamplePage(const Section &s, const SamplePageEntry &page)
{
    SamplePageCheck check;
    QString &error = check.error;
    SampleEntry e;
    bool ok = positionField(page.longitude, QStringLiteral("Longitude"), kLongitudeBound, e.longitude, error);
    ok = positionField(page.latitude, QStringLiteral("Latitude"), kLatitudeBound, e.latitude, error) && ok;
    if (!page.time.trimmed().isEmpty())
        ok = timeOfDayField(page.time, QStringLiteral("Time"), error).has_value() && ok;
    const QString aboveLabel = QStringLiteral("Height above the section base");
    const auto within = numberField(page.withinInterval, QStringLiteral("Height above the interval base"), error);
    const auto above = numberField(page.aboveBase, aboveLabel, error);
    std::optional<double> elevation;
    if (!page.elevation.trimmed().isEmpty()) {
        elevation = numberField(page.elevation, QStringLiteral("Elevation"), error);
        ok = elevation.has_value() && ok;
    }
    if (!ok || !within || !above)
        return check;

    // An update that leaves the sample where it is (its interval and both
    // heights as the page was given them) keeps it there, also where a
    // file placed it outside its interval or the section: only a move
    // there is refused, so that a kept sample stays editable.
    if (s.hasSample(page.updating)) {
        const Sample &stored = s.sampleAt(page.updating);
        e.keepsStoredPlace = page.intervalRow == stored.Interval_num
            && *within == toolkit::decimalRounded(stored.distWithinInverval)
            && *above == toolkit::decimalRounded(stored.DistAboveBase);
    }

    // A sample outside the column is neither drawn nor found by its height;
    // a rounding of the page's own sum is no reason to refuse it.
    const double top = keptThicknessTops(s)->back();
    const double slack = 1e-9 * std::max(1.0, std::abs(top));
    if (!e.keepsStoredPlace && s.nIntervals() > 0 && (*above < -slack || *above > top + slack)) {
        error = QStringLiteral("%1: %2 lies outside the section, which reaches from 0 to %3.")
                    .arg(aboveLabel, toolkit::quotedText(page.aboveBase), toolkit::decimalText(top));
        return check;
    }

    e.day = page.dayRow + 1;
    e.month = page.monthRow + 1;
    e.year = page.yearText.isEmpty() ? 0 : toolkit::parseInteger(page.yearText).value_or(0);
    if (page.dayRow >= 0 && page.monthRow >= 0) {
        error = dateProblem(e.day, e.month, e.year);
        if (!error.isEmpty())
            return check;
    }

    e.time = page.time;
    e.ID = page.ID;
    e.distWithinInverval = *within;
    e.Interval_num = page.intervalRow;
    e.DistAboveBase = *above;
    e.description = page.description;
    e.Type = page.Type;
    e.elevation = elevation;
    check.values = std::move(e);
    return check;
}

// ---- commit and delete -------------------------------------------------------------

void unlinkSampleId(Section &s, qint64 intervalNum, const QString &id, qint64 except)
{
    if (!s.hasInterval(intervalNum))
        return;
    // The samples' intervals are looked through first: only a sample in the
    // interval is read whole.
    for (qint64 n = 1; n <= s.nSamples(); ++n)
        if (n != except && s.sampleInterval(n) == intervalNum && toolkit::sameText(s.sampleAt(n).ID, id))
            return;
    // Only an interval that lists the ID is changed, so that the column's
    // kept tops stay as they are otherwise.
    const auto listed = [&](const QString &other) { return toolkit::sameText(other, id); };
    const QStringList &ids = s.intervalAt(intervalNum).Samples;
    if (std::any_of(ids.begin(), ids.end(), listed))
        s.changeInterval(intervalNum, [&listed](interval &iv) { iv.Samples.removeIf(listed); });
}

std::optional<qint64> addedSampleNumber(const Section &s, qint64 sampleToDisplay, const SampleEntry &entry)
{
    if (!s.hasInterval(entry.Interval_num))
        return std::nullopt;
    return s.hasSample(sampleToDisplay) ? sampleToDisplay : s.nSamples() + 1;
}

namespace {

// The page's fields but the two heights, which commitSample makes one pair.
void storeEntry(Sample &target, const SampleEntry &entry)
{
    if (entry.longitude)
        target.longitude = *entry.longitude;
    if (entry.latitude)
        target.latitude = *entry.latitude;
    if (entry.elevation)
        target.elevation = *entry.elevation;
    target.time = entry.time;
    target.ID = entry.ID;
    target.Interval_num = entry.Interval_num;
    target.day = entry.day;
    target.month = entry.month;
    target.year = entry.year;
    target.description = entry.description;
    target.Type = entry.Type;
}

} // namespace

CommitOutcome commitOutcome(const Section &s, qint64 sampleToDisplay, bool newSample,
                            const SampleEntry &entry)
{
    if (!newSample && !s.hasSample(sampleToDisplay))
        return CommitOutcome::NoSample;
    // A sample must lie in an interval of the section: a blank or missing
    // interval choice would link its ID into no real interval. A stored
    // sample in no interval (0, as field tables hold them) may be updated
    // and stay in none, its blank interval row left as it is.
    const bool staysInNone = !newSample && entry.Interval_num == 0 && s.hasSample(sampleToDisplay)
        && s.sampleAt(sampleToDisplay).Interval_num == 0;
    if (!s.hasInterval(entry.Interval_num) && !staysInNone)
        return CommitOutcome::NoInterval;
    return CommitOutcome::Committed;
}

CommitOutcome commitSample(Section &s, qint64 &sampleToDisplay, const std::optional<Sample> &newSample,
                           const SampleEntry &entry)
{
    if (const CommitOutcome refused = commitOutcome(s, sampleToDisplay, newSample.has_value(), entry);
        refused != CommitOutcome::Committed)
        return refused;

    // What the sample was before, so that its old link can be dropped.
    qint64 formerInterval = 0;
    QString formerID;
    if (newSample) {
        if (s.hasSample(sampleToDisplay)) {
            s.samples.insert(s.samples.cbegin() + (sampleToDisplay - 1), *newSample);
        } else {
            s.samples.push_back(*newSample);
            sampleToDisplay = s.nSamples();
        }
    } else {
        formerInterval = s.sampleAt(sampleToDisplay).Interval_num;
        formerID = s.sampleAt(sampleToDisplay).ID;
    }

    // One truth: the page's pair, where one height was worked out from the
    // other, is stored as it stands; any other pair is made one. A sample
    // left where it was keeps its heights to the last digit.
    const bool keepsPlace = !newSample && entry.keepsStoredPlace;
    double above = entry.DistAboveBase;
    double within = entry.distWithinInverval;
    if (keepsPlace) {
        above = s.sampleAt(sampleToDisplay).DistAboveBase;
        within = s.sampleAt(sampleToDisplay).distWithinInverval;
    } else if (s.hasInterval(entry.Interval_num)) {
        const SampleHeights pair = sampleHeights(above, within, intervalBase(s, entry.Interval_num),
                                                 s.intervalAt(entry.Interval_num).thickness, columnSize(s));
        above = pair.above;
        within = pair.within;
    }
    s.changeSample(sampleToDisplay, [&entry, above, within](Sample &target) {
        storeEntry(target, entry);
        target.distWithinInverval = within;
        target.DistAboveBase = above;
    });
    const Sample &target = s.sampleAt(sampleToDisplay);

    addSampleType(s, target.Type);

    if (s.hasInterval(target.Interval_num)) {
        const QStringList &ids = s.intervalAt(target.Interval_num).Samples;
        const auto sameId = [&](const QString &id) { return toolkit::sameText(id, target.ID); };
        if (!std::any_of(ids.begin(), ids.end(), sameId))
            s.changeInterval(target.Interval_num, [&target](interval &iv) { iv.Samples.append(target.ID); });
    }

    const bool moved = formerInterval != target.Interval_num;
    const bool renamed = !toolkit::sameText(formerID, target.ID);
    if (!newSample && (moved || renamed))
        unlinkSampleId(s, formerInterval, formerID, sampleToDisplay);
    return CommitOutcome::Committed;
}

TableSize tableSizeWithSample(const Section &s, qint64 edited, const SampleEntry &entry, const Sample *fresh)
{
    TableSize after = tableSize(s);
    // The row as commitSample stores it: the page's fields over the sample
    // it updates or adds.
    Sample row = fresh ? *fresh : Sample{};
    if (s.hasSample(edited)) {
        row = s.samples.record(size_t(edited - 1));
        after -= sampleRowSize(row);
    }
    storeEntry(row, entry);
    after += sampleRowSize(row);
    // A first sample brings the sample header; an ID joins its interval's
    // list unless the list holds it (as commitSample links it; an old ID
    // that leaves a list is still counted: the size is never understated).
    if (s.nSamples() == 0)
        after.sampleLines += 2;
    if (s.hasInterval(entry.Interval_num)) {
        const QStringList &ids = s.intervalAt(entry.Interval_num).Samples;
        if (std::none_of(ids.begin(), ids.end(),
                         [&](const QString &id) { return toolkit::sameText(id, entry.ID); })) {
            after += sampleIdSize(entry.ID);
        }
    }
    return after;
}

DeleteQuestion sampleDeletionQuestion(const Section &s, qint64 n)
{
    DeleteQuestion q;
    q.explanation = QStringLiteral("This action cannot be undone!");
    if (!s.hasSample(n))
        return q;
    const Sample &sample = s.sampleAt(n);
    QString where = QStringLiteral("ID %1").arg(toolkit::quotedText(sample.ID));
    if (s.hasInterval(sample.Interval_num))
        where += QStringLiteral(", interval %1").arg(sample.Interval_num);
    where += QStringLiteral(", %1 %2 above the section base")
                 .arg(toolkit::decimalText(sample.DistAboveBase), s.units);
    q.message = QStringLiteral("Are you sure that you want to delete Sample %1 (%2)?").arg(n).arg(where);
    return q;
}

bool deleteSample(Section &s, qint64 n)
{
    if (!s.hasSample(n))
        return false;
    const Sample gone = s.sampleAt(n);
    // The saved table loses the row, and the ID where it leaves its
    // interval's list: a size kept stays kept.
    std::optional<TableSize> size = keptTableSize(s);
    const qsizetype idsBefore = s.hasInterval(gone.Interval_num)
        ? s.intervalAt(gone.Interval_num).Samples.size()
        : 0;
    s.samples.erase(s.samples.cbegin() + (n - 1));
    unlinkSampleId(s, gone.Interval_num, gone.ID, 0);
    if (size) {
        *size -= sampleRowSize(gone);
        if (s.hasInterval(gone.Interval_num) && s.intervalAt(gone.Interval_num).Samples.size() < idsBefore) {
            *size -= sampleIdSize(gone.ID);
        }
        keepTableSize(s, *size);
    }
    return true;
}

} // namespace model
