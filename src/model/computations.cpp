#include "model/computations.h"

#include "model/table_budget.h"
#include "model/tops.h"
#include "toolkit/name_index.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace model {

double heightOf(const interval &iv, bool twoWayTime)
{
    const double v = twoWayTime ? iv.thickMS : iv.thickness;
    return std::isfinite(v) ? v : 0.0;
}

namespace {

// The number of intervals a sum up to n runs over: none below 1, the whole
// section beyond the top.
qint64 intervalsUpTo(const Section &s, qint64 n)
{
    return std::clamp<qint64>(n, 0, s.nIntervals());
}

double sumUpTo(const Section &s, qint64 n, bool twoWayTime)
{
    return Tops::topOf(size_t(intervalsUpTo(s, n)),
                       [&](size_t k) { return heightOf(s.intervalAt(qint64(k)), twoWayTime); });
}

struct UnitFactor {
    const char *from;
    const char *to;
    double factor;
};

// As stored, so that files converted by earlier versions of the program keep
// the same numbers: the centimetre factors are shorter than the metre ones and
// none is derived from another, so a round trip is not exact.
constexpr UnitFactor kUnitFactors[] = {
    {"m", "ft", 3.28083989},  {"m", "cm", 100},      {"m", "in", 39.3700787},
    {"cm", "m", 0.01},        {"cm", "ft", 0.032808}, {"cm", "in", 0.3937},
    {"ft", "m", 0.3048},      {"ft", "in", 12},       {"ft", "cm", 30.48},
    {"in", "ft", 0.0833333333}, {"in", "cm", 2.54},   {"in", "m", 0.0254},
};

} // namespace

bool drawsTwoWayTime(const Section &s)
{
    return s.hasVelocity && s.myPlot.twoWayTime;
}

double heightInUse(const Section &s, const interval &iv)
{
    return heightOf(iv, drawsTwoWayTime(s));
}

double CummThicknessToInt(const Section &s, qint64 n)
{
    return sumUpTo(s, n, drawsTwoWayTime(s));
}

double thicknessToTop(const Section &s, qint64 n)
{
    return sumUpTo(s, n, false);
}

std::vector<double> intervalHeights(const Section &s, bool twoWayTime)
{
    std::vector<double> heights;
    heights.reserve(s.intervals.size());
    for (const interval &iv : s.intervals)
        heights.push_back(heightOf(iv, twoWayTime));
    return heights;
}

std::vector<double> cumulativeTops(const Section &s)
{
    return Tops(intervalHeights(s, drawsTwoWayTime(s))).toVector();
}

std::vector<double> cumulativeThicknessTops(const Section &s)
{
    return Tops(intervalHeights(s, false)).toVector();
}

double unitFactor(const QString &from, const QString &to)
{
    for (const UnitFactor &f : kUnitFactors) {
        if (from == QLatin1String(f.from) && to == QLatin1String(f.to))
            return f.factor;
    }
    return 1.0;
}

double slowerVelocity(double a, double b)
{
    if (a <= 0)
        return b;
    if (b <= 0)
        return a;
    return std::min(a, b);
}

double twoWayTimeMs(double thickness, double velocity)
{
    return velocity > 0 ? thickness * 2000.0 / velocity : 0.0;
}

bool hasTwoWayTime(double thickness)
{
    // The fastest velocity gives the shortest time.
    return std::isfinite(twoWayTimeMs(thickness, std::numeric_limits<double>::max()));
}

bool takesIncomingUnit(const Section &s)
{
    return s.intervals.empty() && s.samples.empty();
}

double incomingUnitFactor(const Section &s, const QString &incoming)
{
    return takesIncomingUnit(s) ? 1.0 : unitFactor(incoming, s.units);
}

double takeIncomingUnit(Section &s, const QString &incoming)
{
    const double factor = incomingUnitFactor(s, incoming);
    if (takesIncomingUnit(s))
        s.units = incoming;
    return factor;
}

namespace {

// A value of s that a unit change would take beyond a number: what it is,
// naming its record, its value, and whether it is a length per second (a
// velocity) rather than a length.
struct Beyond {
    QString what;
    double value = 0;
    bool perSecond = false;
};

// The first length of s that is a number in `from` and would be none in `to`;
// nothing when there is none. The height of the column counts, as the reader
// refuses a table whose thicknesses sum beyond a number.
std::optional<Beyond> firstLengthBeyond(const Section &s, double factor)
{
    const auto beyond = [factor](double v) { return std::isfinite(v) && !std::isfinite(v * factor); };
    double height = 0;
    for (qint64 n = 1; n <= s.nIntervals(); ++n) {
        const interval &iv = s.intervalAt(n);
        const QString of = QStringLiteral(" of interval %1").arg(n);
        if (beyond(iv.thickness))
            return Beyond{QStringLiteral("the thickness") + of, iv.thickness};
        if (beyond(iv.velocity))
            return Beyond{QStringLiteral("the sonic velocity") + of, iv.velocity, true};
        if (beyond(iv.top))
            return Beyond{QStringLiteral("the top") + of, iv.top};
        if (std::isfinite(iv.thickness))
            height += std::abs(iv.thickness);
        if (beyond(height))
            return Beyond{QStringLiteral("the height of the column at the top") + of, height};
    }
    qint64 n = 0;
    for (const Sample &sample : s.samples) {
        ++n;
        const QString of = QStringLiteral(" of sample %1 (%2)").arg(n).arg(toolkit::quotedText(sample.ID));
        if (beyond(sample.DistAboveBase))
            return Beyond{QStringLiteral("the height above the section base") + of, sample.DistAboveBase};
        if (beyond(sample.distWithinInverval))
            return Beyond{QStringLiteral("the height above the interval base") + of,
                          sample.distWithinInverval};
    }
    return std::nullopt;
}

} // namespace

QString convertUnits(Section &s, const QString &from, const QString &to)
{
    const double factor = unitFactor(from, to);
    if (factor == 1.0)
        return {}; // same unit or a unit the section cannot have: nothing to rescale
    // Checked before anything changes: a length beyond a number would show as
    // "inf", draw nothing and be written as 0.
    if (const auto beyond = firstLengthBeyond(s, factor)) {
        // A velocity is named in its own unit: "1e+308 m/s", not "1e+308 m".
        const QString per = beyond->perSecond ? QStringLiteral("/s") : QString();
        return QStringLiteral(
                   "The data cannot be converted from %1 to %2: %3, %4 %5, %6. Nothing was changed.")
            .arg(from, to, beyond->what, toolkit::decimalText(beyond->value), from + per,
                 tooLargeIn(to, beyond->perSecond));
    }
    // Its lengths are written with other digits: the section is held to
    // the table a count of its rows gives once they are converted (a size
    // kept from the file it was opened from counted the old digits), and
    // that count is kept for the next check.
    const TableSize after = countTableSize(s, factor);
    if (const std::optional<QString> refusal = tooLargeToReadBack(
            after,
            QStringLiteral("The data were not converted from %1 to %2. Nothing was changed.").arg(from, to)))
        return *refusal;
    // The samples first: a sample that stands on its base is read from the
    // column, which must still be in the old unit then.
    s.samples.changeEach([factor](Sample &sample) { return rescaleLengths(sample, factor), true; });
    s.intervals.changeEach([factor](interval &iv) { return rescaleLengths(iv, factor), true; });
    keepTableSize(s, after);
    return {};
}

QString tooLargeIn(const QString &unit, bool perSecond)
{
    return QStringLiteral("would be too large a number in %1%2")
        .arg(unit, perSecond ? QStringLiteral("/s") : QString());
}

void rescaleLengths(interval &iv, double factor)
{
    // thickMS stays: thickness and velocity change by the same factor.
    iv.thickness *= factor;
    iv.top *= factor;
    iv.velocity *= factor;
}

void rescaleLengths(Sample &sample, double factor)
{
    sample.DistAboveBase *= factor;
    sample.distWithinInverval *= factor;
}

qint64 intervalsWithVelocity(const Section &s)
{
    qint64 n = 0;
    for (const interval &iv : s.intervals)
        n += iv.velocity > 0 ? 1 : 0; // a NaN velocity is none
    return n;
}

void extrapolateVelocities(Section &s)
{
    if (!s.hasVelocity)
        return;
    qint64 b = 0;
    for (qint64 i = 1; i <= s.nIntervals(); ++i) {
        if (s.intervalAt(i).velocity > 0) {
            b = i;
            break;
        }
    }
    // With no velocity to carry there is nothing to extrapolate from: leave
    // the velocities and two-way times as they are.
    if (b == 0)
        return;
    const double v = s.intervalAt(b).velocity;
    double below = v; // the velocity of the interval below, once it is set
    s.intervals.changeSome([](size_t) { return true; },
                           [&](interval &iv, size_t at) {
                               if (qint64(at) + 1 < b)
                                   iv.velocity = v;
                               else if (iv.velocity == 0)
                                   iv.velocity = below; // above interval b here, so there is one below
                               iv.thickMS = twoWayTimeMs(iv.thickness, iv.velocity);
                               below = iv.velocity;
                               return true;
                           });
}

void CoordinateSamplesIntervals(Section &s)
{
    // The IDs an interval lists are searched while they are few; past that
    // they are indexed, so that an interval of many samples costs no more
    // per sample than one of few, and the index learns each ID linked.
    constexpr qsizetype kSearched = 16;
    // Not a QHash: a QHash insertion that runs out of memory ends the
    // program, where the read it serves is to be refused.
    std::unordered_map<qint64, toolkit::NameIndex> listedOf;
    // Only each sample's interval and ID are read: its height, which a
    // sample on its base takes from the column, is not wanted here.
    const std::vector<qint64> &intervals = s.samples.intervals();
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const qint64 k = intervals[i];
        const QString &id = s.samples.record(i).ID;
        // A sample that names no interval of the section stays unlinked.
        if (!s.hasInterval(k))
            continue;
        const QStringList &listed = s.intervalAt(k).Samples;
        toolkit::NameIndex *index = nullptr;
        if (listed.size() >= kSearched) {
            auto at = listedOf.find(k);
            if (at == listedOf.end()) {
                at = listedOf.try_emplace(k).first;
                at->second.build(listed, [](const QString &id) { return QStringView(id); });
            }
            index = &at->second;
        }
        if (index ? index->find(id).has_value() : listed.contains(id, Qt::CaseInsensitive))
            continue;
        if (index)
            index->add(id, listed.size());
        s.changeInterval(k, [&id](interval &iv) { iv.Samples.append(id); });
    }
}

} // namespace model
