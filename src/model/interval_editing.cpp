#include "model/interval_editing.h"

#include "model/computations.h"
#include "model/length_limits.h"
#include "model/page_fields.h"
#include "model/table_budget.h"
#include "model/type_editing.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/text.h"
#include "toolkit/vector_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace model {

namespace {

// Decimal text of a position coordinate, empty when it lies beyond its bound.
QString coordinateText(double value, double bound)
{
    return std::abs(value) <= bound ? toolkit::decimalText(value) : QString();
}

// Stores the values into interval n (which exists) and returns its contact index.
qint64 storeValues(Section &s, qint64 n, const IntervalValues &v, toolkit::Random &random)
{
    // The formation and contact lookups grow only their own tables, so the
    // interval stays where it is while they run.
    return s.changeInterval(n, [&](interval &iv) {
        if (v.longBase)
            iv.Long_base = *v.longBase;
        if (v.longTop)
            iv.Long_top = *v.longTop;
        if (v.latBase)
            iv.Lat_base = *v.latBase;
        if (v.latTop)
            iv.Lat_top = *v.latTop;
        if (v.velocity)
            iv.velocity = *v.velocity;
        iv.thickness = v.thickness;
        iv.strike = v.strike;
        iv.dip = v.dip;
        iv.elevation = v.elevation;
        iv.name = v.name;
        // Two-way time follows the thickness just stored; without a positive
        // velocity there is no travel time to speak of. A section without
        // velocities keeps the times it has.
        if (s.hasVelocity)
            iv.thickMS = twoWayTimeMs(iv.thickness, iv.velocity);
        iv.FMType = findOrAddFormationType(s, v.name, random);
        iv.seconds = v.seconds;
        iv.day = v.day;
        iv.month = v.month;
        iv.year = v.year;
        iv.type = v.type;
        if (v.type >= 0 && v.type < s.nLithologyTypes()) {
            const Lithology &lith = s.lithType[size_t(v.type)];
            iv.weight = lith.width;
            iv.kolor = lith.kolor;
        }
        iv.notes = v.notes;
        const qint64 contact = findOrAddContact(s, v.contact);
        iv.GS_base = v.GS_base;
        iv.GS_top = v.GS_top;
        iv.baseBoundary = contact;
        return contact;
    });
}

// Why a new thickness of interval n cannot be stored: the samples it would
// leave above the interval's top, at most ten of them named; empty when none.
QString strandedSamplesMessage(const Section &s, qint64 n, double thickness, const QString &typed)
{
    const std::vector<qint64> outside = samplesOutsideInterval(s, n, thickness);
    if (outside.empty())
        return QString();
    const double base = intervalBase(s, n);
    QStringList named;
    for (size_t i = 0; i < outside.size() && i < 10; ++i) {
        const qint64 k = outside[i];
        const double within = std::max(s.samples.height(size_t(k - 1)) - base,
                                       s.samples.withinIntervals()[size_t(k - 1)]);
        named << QStringLiteral("%1 (%2, %3 above the interval's base)")
                     .arg(k)
                     .arg(toolkit::quotedText(s.sampleAt(k).ID), toolkit::decimalText(within));
    }
    QString list = named.join(QStringLiteral(", "));
    if (outside.size() > 10)
        list += QStringLiteral(" and %1 more").arg(outside.size() - 10);
    const bool one = outside.size() == 1;
    return QStringLiteral("Thickness: %1 would leave %2 %3 outside interval %4. Move or delete the %5 "
                          "first; nothing was changed.")
        .arg(toolkit::quotedText(typed), one ? QStringLiteral("sample") : QStringLiteral("samples"), list)
        .arg(n)
        .arg(one ? QStringLiteral("sample") : QStringLiteral("samples"));
}

} // namespace

QString typeName(const std::vector<Lithology> &table, qint64 index)
{
    if (index < 0 || index >= qint64(table.size()))
        return QString();
    return table[size_t(index)].name;
}

IntervalListRow intervalListRow(const Section &s, qint64 n, double cumulative)
{
    IntervalListRow row;
    if (!s.hasInterval(n))
        return row;
    const interval &iv = s.intervalAt(n);
    row.number = QString::number(n);
    row.thickness = toolkit::Format(iv.thickness, QStringLiteral("-######0.0"));
    row.cumulative = toolkit::Format(cumulative, QStringLiteral("-########0.0"));
    row.typeName = typeName(colouringTypes(s), colouringTypeIndex(s, iv));
    return row;
}

std::vector<IntervalListRow> intervalListRows(const Section &s)
{
    std::vector<IntervalListRow> rows;
    rows.reserve(s.intervals.size());
    // The running total is a length whatever the plot shows.
    const std::vector<double> tops = cumulativeThicknessTops(s);
    for (qint64 i = 1; i <= s.nIntervals(); ++i)
        rows.push_back(intervalListRow(s, i, tops[size_t(i)]));
    return rows;
}

QString typeColumnHeading(const Section &s)
{
    return s.colorByLithology ? QStringLiteral("Lithologies") : QStringLiteral("Formations");
}

QString timeOfDayText(double secondsSince1970)
{
    const auto parts = toolkit::localDateParts(secondsSince1970);
    if (!parts)
        return QString();
    const QString f = QStringLiteral("00");
    return toolkit::Format(parts->hour, f) + u':' + toolkit::Format(parts->minute, f) + u':'
        + toolkit::Format(parts->second, f);
}

namespace {
// The first of the 21 year rows, kept so that none lies beyond qint64.
qint64 firstYearRow(qint64 year)
{
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    return std::clamp(year, lowest + 10, highest - 10) - 10;
}
} // namespace

QStringList yearRows(qint64 year)
{
    QStringList rows;
    const qint64 first = firstYearRow(year);
    for (qint64 k = 0; k <= 20; ++k)
        rows << QString::number(first + k);
    return rows;
}

qint64 yearRow(qint64 year)
{
    return year - firstYearRow(year);
}

IntervalPageTexts intervalPageTexts(const Section &s, qint64 n)
{
    IntervalPageTexts t;
    if (!s.hasInterval(n))
        return t;
    const interval &iv = s.intervalAt(n);
    t.caption = QStringLiteral("Interval %1 details").arg(n);
    t.name = iv.name;
    if (iv.Long_base != 0 || iv.Lat_base != 0) {
        t.longBase = coordinateText(iv.Long_base, 360);
        t.latBase = coordinateText(iv.Lat_base, 90);
    }
    if (iv.Long_top != 0 || iv.Lat_top != 0) {
        t.longTop = coordinateText(iv.Long_top, 360);
        t.latTop = coordinateText(iv.Lat_top, 90);
    }
    t.thickness = toolkit::decimalText(iv.thickness);
    t.strike = toolkit::decimalText(iv.strike);
    t.dip = toolkit::decimalText(iv.dip);
    t.elevation = toolkit::decimalText(iv.elevation);
    t.velocity = toolkit::decimalText(iv.velocity);
    t.time = timeOfDayText(iv.seconds);
    t.dayRow = iv.day >= 1 && iv.day <= 31 ? iv.day - 1 : -1;
    t.monthRow = iv.month >= 1 && iv.month <= 12 ? iv.month - 1 : -1;
    t.yearRows = yearRows(iv.year);
    t.notes = iv.notes;
    t.lithRow = iv.type >= 0 && iv.type < s.nLithologyTypes() ? iv.type : -1;
    t.contactRow = iv.baseBoundary >= 0 && iv.baseBoundary < s.baseBoundaryTypes.size()
        ? iv.baseBoundary
        : -1;
    const QStringList &gs = grainSizeVocabulary(s, iv.type);
    t.gsTopRow = iv.GS_top >= 0 && iv.GS_top < gs.size() ? iv.GS_top : -1;
    t.gsBaseRow = iv.GS_base >= 0 && iv.GS_base < gs.size() ? iv.GS_base : -1;
    return t;
}

interval newIntervalDatedAt(double now)
{
    interval iv;
    if (const auto parts = toolkit::localDateParts(now)) {
        iv.year = parts->year;
        iv.month = parts->month;
        iv.day = parts->day;
        iv.seconds = now;
    }
    return iv;
}

IntervalPageCheck checkIntervalPage(const Section &s, const IntervalPageEntry &page, qint64 edited,
                                    const interval *pending)
{
    IntervalPageCheck check;
    QString &error = check.error;
    IntervalValues v;
    bool ok = positionField(page.longBase, QStringLiteral("Base longitude"), kLongitudeBound, v.longBase, error);
    ok = positionField(page.longTop, QStringLiteral("Top longitude"), kLongitudeBound, v.longTop, error) && ok;
    ok = positionField(page.latBase, QStringLiteral("Base latitude"), kLatitudeBound, v.latBase, error) && ok;
    ok = positionField(page.latTop, QStringLiteral("Top latitude"), kLatitudeBound, v.latTop, error) && ok;
    const QString velocityLabel = QStringLiteral("Sonic Velocity");
    if (s.hasVelocity) {
        v.velocity = nonNegativeField(page.velocity, velocityLabel, error);
        ok = ok && v.velocity.has_value();
    }
    const QString thicknessLabel = QStringLiteral("Thickness");
    if (auto t = nonNegativeField(page.thickness, thicknessLabel, error))
        v.thickness = *t;
    else
        ok = false;
    const struct {
        const QString &text;
        const char *label;
        double &out;
    } numbers[] = {
        {page.strike, "Strike", v.strike},
        {page.dip, "Dip", v.dip},
        {page.elevation, "Elevation", v.elevation},
    };
    for (const auto &f : numbers) {
        if (auto x = numberField(f.text, QString::fromLatin1(f.label), error))
            f.out = *x;
        else
            ok = false;
    }
    if (!ok)
        return check;

    // Every height of the column and every two-way time must stay a number,
    // also the times a read completes from a neighbour's velocity.
    const double velocity = v.velocity.value_or(s.hasInterval(edited) ? s.intervalAt(edited).velocity : 0.0);
    switch (LengthBudget(s, edited).add(v.thickness, velocity)) {
    case LengthBudget::Problem::None:
        break;
    case LengthBudget::Problem::NotFinite: // both fields were read as finite numbers
    case LengthBudget::Problem::Total:
        error = QStringLiteral("%1: %2 would make the section's total thickness too large.")
                    .arg(thicknessLabel, toolkit::quotedText(page.thickness));
        return check;
    case LengthBudget::Problem::Velocity:
        // The velocity is to blame only when it is a field of the page and
        // meets a thickness of the section's too large even without this one;
        // else it is the thickness typed that has no two-way time.
        if (s.hasVelocity && LengthBudget(s, edited).add(0, velocity) == LengthBudget::Problem::Velocity) {
            error = QStringLiteral("%1: %2 is too small for a two-way time of the section's thicknesses.")
                        .arg(velocityLabel, toolkit::quotedText(page.velocity));
            return check;
        }
        error = QStringLiteral("%1: %2 is too large for a two-way time at the interval's velocity.")
                    .arg(thicknessLabel, toolkit::quotedText(page.thickness));
        return check;
    case LengthBudget::Problem::TwoWayTime:
        error = QStringLiteral("%1: %2 is too large for a two-way time at the section's velocities.")
                    .arg(thicknessLabel, toolkit::quotedText(page.thickness));
        return check;
    }

    error = strandedSamplesMessage(s, edited, v.thickness, page.thickness);
    if (!error.isEmpty())
        return check;

    const auto year = toolkit::parseInteger(page.yearText);
    if (page.dayRow < 0 || page.monthRow < 0 || !year) {
        error = QStringLiteral("Please choose the day, the month and the year.");
        return check;
    }
    v.day = page.dayRow + 1;
    v.month = page.monthRow + 1;
    v.year = *year;
    error = dateProblem(v.day, v.month, v.year);
    if (!error.isEmpty())
        return check;
    // The table writes an interval's moment as a local date of these years.
    if (v.year < 1 || v.year > 9999) {
        error = QStringLiteral("The year %1 lies outside the years 1 to 9999.").arg(v.year);
        return check;
    }
    const auto secondsOfDay = timeOfDayField(page.time, QStringLiteral("Time"), error);
    if (!secondsOfDay)
        return check;
    const auto seconds = toolkit::secondsFromLocalParts({int(v.year), int(v.month), int(v.day),
                                                         *secondsOfDay / 3600, *secondsOfDay / 60 % 60,
                                                         *secondsOfDay % 60});
    if (!seconds) {
        error = QStringLiteral("The date and time could not be read.");
        return check;
    }
    v.seconds = *seconds;

    if (page.lithRow < 0 || page.lithRow >= s.nLithologyTypes()) {
        error = QStringLiteral("Please choose a lithology for the interval.");
        return check;
    }
    v.type = page.lithRow;
    const QStringList &gs = grainSizeVocabulary(s, v.type);
    v.GS_base = page.gsBaseRow >= 0 && page.gsBaseRow < gs.size() ? page.gsBaseRow : -1;
    v.GS_top = page.gsTopRow >= 0 && page.gsTopRow < gs.size() ? page.gsTopRow : -1;
    v.name = page.name;
    v.contact = page.contact;
    v.notes = page.notes;

    // The row as Save Data will write it, in place of the one it updates:
    // the section must still be one that File > Open reads back.
    interval row = edited > 0 && s.hasInterval(edited) ? s.intervalAt(edited)
        : pending                                      ? *pending
                                                       : interval{};
    TableSize after = tableSize(s);
    if (edited > 0 && s.hasInterval(edited))
        after -= intervalRowSize(s, row);
    // Its numbers as storeValues stores them, since each is charged the
    // length of its text; a formation it would make has the width 50.
    for (const auto &[value, field] :
         {std::pair{&v.longBase, &row.Long_base}, std::pair{&v.longTop, &row.Long_top},
          std::pair{&v.latBase, &row.Lat_base}, std::pair{&v.latTop, &row.Lat_top},
          std::pair{&v.velocity, &row.velocity}})
        if (*value)
            *field = **value;
    row.thickness = v.thickness;
    row.strike = v.strike;
    row.dip = v.dip;
    row.elevation = v.elevation;
    row.FMType = -1;
    for (size_t i = 0; i < s.FmType.size(); ++i)
        if (toolkit::sameText(s.FmType[i].name, v.name))
            row.FMType = qint64(i);
    row.type = v.type;
    row.GS_base = v.GS_base;
    row.GS_top = v.GS_top;
    row.baseBoundary = -1;
    row.name = v.name;
    row.notes = v.notes;
    after += intervalRowSize(s, row);
    after.chars += savedTextChars(v.contact);
    if (const auto tooLarge = tooLargeToReadBack(after,
                                                 edited > 0
                                                     ? QStringLiteral("The interval was not changed.")
                                                     : QStringLiteral("The interval was not added."))) {
        error = *tooLarge;
        return check;
    }
    check.tableSize = after;
    check.values = std::move(v);
    return check;
}

qint64 findOrAddFormationType(Section &s, const QString &name, toolkit::Random &random)
{
    // No name is no formation: no type is looked for or made for it.
    if (name.isEmpty())
        return 0;
    qint64 found = -1;
    for (size_t i = 0; i < s.FmType.size(); ++i)
        if (toolkit::sameText(s.FmType[i].name, name))
            found = qint64(i);
    if (found >= 0)
        return found;
    return addFormationType(s, name, random);
}

qint64 addFormationType(Section &s, const QString &name, toolkit::Random &random)
{
    s.FmType.push_back(newFormationType(name, random));
    return qint64(s.FmType.size()) - 1;
}

Lithology newFormationType(const QString &name, toolkit::Random &random)
{
    Lithology fm;
    fm.name = name;
    fm.width = kFallbackTypeWidth;
    fm.kolor = randomTypeColour(random);
    return fm;
}

qint64 findOrAddContact(Section &s, const QString &text)
{
    for (qsizetype i = 0; i < s.baseBoundaryTypes.size(); ++i)
        if (toolkit::sameText(s.baseBoundaryTypes.at(i), text))
            return qint64(i);
    s.baseBoundaryTypes.append(text);
    return qint64(s.baseBoundaryTypes.size()) - 1;
}

namespace {

// Moves the samples of interval move.lowest and above (numbered as before
// the edit) onto their intervals' bases as they stand after it, and their
// intervals by `intervals`, as one change of the list. `change` is the
// edit's height, summed exactly: what it brought below them less what it
// took. A sample that stands on its base follows the column by itself; one
// stored as given is placed over its interval's new base (heightAfterMove),
// never by adding the change to it, which rounds once an edit. Only the
// samples' places are read and written, not their records: in a section of
// a million intervals an edit low down moves tens of thousands.
void moveSamples(Section &s, const SampleMove &move, qint64 intervals, const CompensatedSum &change) noexcept
{
    s.samples.moveSamplesAbove(move.lowest, intervals, *move.tops, change, move.column);
}

// The exact difference of two heights.
CompensatedSum difference(double to, double from)
{
    CompensatedSum d;
    d.add(to);
    d.add(-from);
    return d;
}

} // namespace

SampleMove sampleMove(const Section &s, qint64 lowest)
{
    SampleMove move;
    move.lowest = lowest;
    move.tops = keptThicknessTops(s);
    move.column = columnSize(s);
    return move;
}

namespace {

// The places (from 0) of the samples of interval k, in the list's order,
// passed to `found`: among the ascending samples found by a search, among
// those after them by a walk.
template <typename F>
void forSamplesOf(const Section &s, qint64 k, F &&found)
{
    const std::vector<qint64> &intervals = s.samples.intervals();
    const size_t ascending = s.samples.ascendingCount();
    const auto [first, last] = std::equal_range(intervals.begin(),
                                                intervals.begin() + std::ptrdiff_t(ascending), k);
    for (auto it = first; it != last; ++it)
        found(size_t(it - intervals.begin()));
    for (size_t i = ascending; i < intervals.size(); ++i)
        if (intervals[i] == k)
            found(i);
}

} // namespace

std::vector<qint64> samplesOutsideInterval(const Section &s, qint64 n, double thickness)
{
    std::vector<qint64> outside;
    if (!s.hasInterval(n))
        return outside;
    const double before = s.intervalAt(n).thickness;
    // A sample is stranded only by a top that comes down: an interval kept
    // as thick or made thicker strands none, and its samples are not looked for.
    if (!(thickness < before))
        return outside;
    const double base = intervalBase(s, n);
    // What a sum of thicknesses rounds is no reason to refuse.
    const double slack = heightSlack({base, thickness, before});
    const std::vector<double> &within = s.samples.withinIntervals();
    // A sample that lies above the top already (a file may hold one) is no
    // reason to refuse: the interval's other fields stay editable, and a
    // thickness that leaves it where it was changes nothing for it.
    forSamplesOf(s, n, [&](size_t i) {
        const double high = std::max(s.samples.height(i) - base, within[i]);
        if (high > thickness + slack && high <= before + slack)
            outside.push_back(qint64(i) + 1);
    });
    return outside;
}

std::optional<qint64> updateInterval(Section &s, qint64 n, const IntervalValues &values,
                                     toolkit::Random &random)
{
    if (!s.hasInterval(n) || !samplesOutsideInterval(s, n, values.thickness).empty())
        return std::nullopt;
    const double before = s.intervalAt(n).thickness, height = heightOf(s.intervalAt(n), false);
    const SampleMove move = before != values.thickness ? sampleMove(s, n + 1) : SampleMove{};
    const qint64 contact = storeValues(s, n, values, random);
    // The samples above keep their place within their own intervals, so a
    // change of thickness below them moves them with their bases.
    const double change = s.intervalAt(n).thickness - before;
    if (change != 0 && move.tops)
        moveSamples(s, move, 0, difference(heightOf(s.intervalAt(n), false), height));
    return contact;
}

std::optional<AddPlace> addPlaceFromText(const QString &where)
{
    if (where == QLatin1String("T"))
        return AddPlace::Top;
    if (where == QLatin1String("B"))
        return AddPlace::Base;
    if (where == QLatin1String("i"))
        return AddPlace::Below;
    return std::nullopt;
}

std::optional<qint64> addedIntervalNumber(const Section &s, AddPlace place, qint64 selected)
{
    switch (place) {
    case AddPlace::Top:
        return s.nIntervals() + 1;
    case AddPlace::Base:
        return 1;
    case AddPlace::Below:
        break;
    }
    return s.hasInterval(selected) ? std::optional<qint64>(selected) : std::nullopt;
}

std::optional<AddedInterval> addInterval(Section &s, const interval &fresh, AddPlace place, qint64 selected,
                                         const IntervalValues &values, toolkit::Random &random)
{
    const std::optional<qint64> number = addedIntervalNumber(s, place, selected);
    if (!number)
        return std::nullopt;
    const qint64 n = *number;
    const SampleMove move = sampleMove(s, n);
    s.intervals.insert(s.intervals.cbegin() + (n - 1), fresh);
    AddedInterval added;
    added.number = n;
    added.contact = storeValues(s, n, values, random);
    moveSamples(s, move, 1, difference(heightOf(s.intervalAt(n), false), 0));
    return added;
}

IntervalSamples samplesOfInterval(const Section &s, qint64 k)
{
    IntervalSamples rows;
    forSamplesOf(s, k, [&rows](size_t i) {
        if (rows.count == 0)
            rows.first = qint64(i) + 1;
        else if (rows.first + rows.count != qint64(i) + 1)
            rows.together = false;
        ++rows.count;
    });
    return rows;
}

DeleteQuestion intervalDeletionQuestion(const Section &s, qint64 k)
{
    DeleteQuestion q;
    if (!s.hasInterval(k))
        return q;
    const interval &iv = s.intervalAt(k);
    QString what = toolkit::nameInMessage(typeName(s.lithType, iv.type));
    if (!what.isEmpty())
        what += QStringLiteral(", ");
    what += QStringLiteral("%1 %2 thick").arg(toolkit::decimalText(iv.thickness), s.units);
    q.message = QStringLiteral("Are you sure that you want to delete Interval %1 (%2)?").arg(k).arg(what);
    const qint64 count = samplesOfInterval(s, k).count;
    if (count == 0)
        q.explanation = QStringLiteral("No sample lies in it.");
    else if (count == 1)
        q.explanation = QStringLiteral("The 1 sample in it will also be deleted.");
    else
        q.explanation = QStringLiteral("The %1 samples in it will also be deleted.").arg(count);
    q.explanation += QStringLiteral(" This action cannot be undone!");
    return q;
}

std::optional<qint64> deleteInterval(Section &s, qint64 k)
{
    const std::optional<IntervalDeletion> deletion = intervalDeletion(s, k);
    if (!deletion)
        return std::nullopt;
    return deleteInterval(s, *deletion);
}

std::optional<IntervalDeletion> intervalDeletion(const Section &s, qint64 k)
{
    if (!s.hasInterval(k))
        return std::nullopt;
    // The interval's own samples are found before anything moves: from then
    // on nothing allocates (a removal never does), so a failure to find
    // room for them leaves the section as it was.
    IntervalDeletion deletion;
    deletion.k = k;
    forSamplesOf(s, k, [&deletion](size_t i) { deletion.own.push_back(i); });
    deletion.move = sampleMove(s, k + 1);
    return deletion;
}

IntervalSamples IntervalDeletion::samples() const
{
    IntervalSamples rows;
    rows.count = qint64(own.size());
    if (!own.empty()) {
        rows.first = qint64(own.front()) + 1;
        rows.together = own.back() - own.front() + 1 == own.size();
    }
    return rows;
}

qint64 deleteInterval(Section &s, const IntervalDeletion &deletion) noexcept
{
    const qint64 k = deletion.k;
    // The saved table loses the row and its samples' rows: a size kept
    // stays kept, so that the next check needs no walk.
    std::optional<TableSize> size = keptTableSize(s);
    if (size) {
        *size -= intervalRowSize(s, s.intervalAt(k));
        for (const size_t i : deletion.own)
            *size -= sampleRowSize(s.samples.record(i));
    }
    // The samples above move down with the intervals, before the list loses
    // the interval; the interval's own go.
    moveSamples(s, deletion.move, -1, difference(0, heightOf(s.intervalAt(k), false)));
    // Downward, so that a removal never moves a sample still to be removed.
    for (auto it = deletion.own.rbegin(); it != deletion.own.rend(); ++it)
        s.samples.erase(s.samples.cbegin() + std::ptrdiff_t(*it));
    s.intervals.erase(s.intervals.cbegin() + (k - 1));
    if (size)
        keepTableSize(s, *size);
    return qint64(deletion.own.size());
}

qint64 insertIntervalsAtBase(Section &s, std::span<interval> block)
{
    if (block.empty())
        return 0;
    const SampleMove move = sampleMove(s, 1);
    return insertIntervalsAtBase(s, block, move);
}

qint64 insertIntervalsAtBase(Section &s, std::span<interval> block, const SampleMove &move)
{
    const qint64 count = qint64(block.size());
    if (count == 0)
        return 0;
    CompensatedSum height;
    for (const interval &iv : block)
        height.add(heightOf(iv, false));
    s.intervals.insert(s.intervals.cbegin(), std::make_move_iterator(block.begin()),
                       std::make_move_iterator(block.end()));
    // A sample in no interval is left where it is, as addInterval leaves it.
    moveSamples(s, move, count, height);
    return count;
}

} // namespace model
