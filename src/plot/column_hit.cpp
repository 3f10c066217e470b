#include "plot/column_hit.h"

#include "model/computations.h"
#include "plot/column_geometry.h"
#include "toolkit/numbers.h"

#include <algorithm>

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
    if (!kept.ascending || qint64(kept.lowestBaseFrom().size()) != n + 2) {
        qint64 hit = 0;
        for (qint64 i = 1; i <= n; ++i) {
            const double c = tops[size_t(i)];
            const double t = model::heightInUse(s, s.intervalAt(i));
            if (c - t < v && v <= c)
                hit = i;
        }
        return hit;
    }
    // The intervals whose top reaches v are those from the first such one
    // up (the tops ascend). The highest interval whose base lies below v is
    // the last one from which the lowest base is still below v; it is the
    // hit when its top reaches v, and no interval is hit otherwise.
    const auto reaching = std::lower_bound(tops.begin() + 1, tops.begin() + n + 1, v);
    const qint64 first = reaching - tops.begin();
    const auto &lowest = kept.lowestBaseFrom();
    const auto above = std::partition_point(lowest.begin() + 1, lowest.begin() + n + 1,
                                            [v](double base) { return base < v; });
    const qint64 last = (above - lowest.begin()) - 1;
    return last >= first && last >= 1 ? last : 0;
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
