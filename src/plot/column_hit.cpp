#include "plot/column_hit.h"

#include "model/computations.h"
#include "plot/column_geometry.h"
#include "toolkit/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {

Band bandAt(int x, int W, double leftSide)
{
    if (x < leftSide)
        return Band::Samples;
    if (x <= W / 2.0)
        return Band::Intervals;
    return Band::Right;
}

qint64 intervalAt(const model::Section &s, const model::KeptTops &kept, double v)
{
    const model::Tops &tops = kept.tops;
    const qint64 n = std::min<qint64>(s.nIntervals(), qint64(tops.size()) - 1);
    const double total = tops[size_t(n)];
    if (kept.negativeHeights > 0 || !std::isfinite(total) || qint64(kept.heights.size()) != n) {
        qint64 hit = 0;
        for (qint64 i = 1; i <= n; ++i) {
            const double c = tops[size_t(i)];
            const double t = model::heightInUse(s, s.intervalAt(i));
            if (c - t < v && v <= c)
                hit = i;
        }
        return hit;
    }
    // Every height is finite and not below 0: the tops ascend, and all lie
    // between 0 and the total. The intervals whose top reaches v are those
    // from the first such one up. Every interval below that one has its base
    // below v as well (a base is never above its top), so the hit is the
    // highest interval from that one up whose base lies below v, and none if
    // there is no such interval.
    //
    // An interval's base (its top less its height) is the top of the one
    // below it but for rounding, which the way the tops are summed bounds
    // by a few units in the last place of the total: far less than
    // `margin`. An interval whose lower neighbour's top reaches v + margin
    // therefore has its base at or above v and is no hit. What is left to
    // look at are the intervals whose lower neighbour's top lies within the
    // margin of v: one or two, a few more where intervals of no height meet
    // there, and the lower ones of an interval so thick that its base is
    // rounded far from its neighbour's top (when the total is 10^20 the
    // margin is about 10^8). Both ends are found by binary search, so that a
    // click walks only these, not the whole column.
    const auto topsEnd = tops.begin() + n + 1;
    const qint64 first = std::lower_bound(tops.begin() + 1, topsEnd, v) - tops.begin();
    if (first > n)
        return 0;
    const double margin = total * 0x1p-40 + std::numeric_limits<double>::min();
    // Intervals above `last` have their lower neighbour's top at or above v + margin.
    const qint64 last = std::min<qint64>(n,
                                         std::lower_bound(tops.begin(), topsEnd, v + margin) - tops.begin());
    for (qint64 i = last; i >= first; --i)
        if (tops[size_t(i)] - kept.heights[size_t(i - 1)] < v)
            return i;
    return 0;
}

qint64 sampleAt(const model::Section &s, const model::Tops &tops, double v, double scaleFactor)
{
    qint64 hit = 0;
    const double reach = 5 / scaleFactor;
    for (qint64 j = 1; j <= s.nSamples(); ++j) {
        const std::optional<double> d = sampleHeightInUse(s, tops, j);
        if (d && *d - reach < v && v <= *d + reach)
            hit = j;
    }
    return hit;
}

QString readoutText(const model::Section &s, const ReadoutView &view, double total, int x, int y)
{
    if (y < 0 || y > view.H - 5 || x >= view.W / 2.0)
        return QString();
    const QString pattern = QStringLiteral("#######0.0");
    if (model::drawsTwoWayTime(s)) {
        const double t = view.fitToScreen
            ? (y - 35) / view.scaleFactor
            : ((y - 5) + view.scrollValue * (total * view.scaleFactor + 10 - view.H) / 100)
                / view.scaleFactor;
        return toolkit::Format(t, pattern) + QLatin1Char(' ') + QStringLiteral("ms");
    }
    const double v = yToHeight(y, view.H, view.scaleFactor, view.scrollY);
    return toolkit::Format(v, pattern) + QLatin1Char(' ') + s.units;
}

} // namespace plot
