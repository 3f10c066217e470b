/*
 * Turns an interval's data and the canvas settings into plain numbers and line segments, with no
 * drawing surface involved. boxParams gathers one interval's values, replacing indices that name
 * no entry. boxOutline then traces them into a Figure whose y grows downwards from the top of the
 * box. The scale and scroll functions further down share the same margins as heightToY, so a
 * change to one of those constants has to be made in the others too.
 */
#include "plot/column_geometry.h"

#include "model/computations.h"
#include "model/vocabularies.h"
#include "toolkit/random.h"

#include <algorithm>
#include <cmath>

namespace plot {

RandomInt defaultRandom()
{
    // The source is looked up at each draw, not when the function object is made.
    return [](qint64 lo, qint64 hi) { return toolkit::randomSource().InRange(lo, hi); };
}

void Figure::line(double x1, double y1, double x2, double y2)
{
    Segment s;
    s.x1 = float(x1);
    s.y1 = float(y1);
    s.x2 = float(x2);
    s.y2 = float(y2);
    segments.push_back(s);
}

void Figure::curve(double x1, double y1, double x2, double y2, double c1x, double c1y, double c2x,
                   double c2y)
{
    Segment s;
    s.cubic = true;
    s.x1 = float(x1);
    s.y1 = float(y1);
    s.x2 = float(x2);
    s.y2 = float(y2);
    s.c1x = float(c1x);
    s.c1y = float(c1y);
    s.c2x = float(c2x);
    s.c2y = float(c2y);
    segments.push_back(s);
}

const model::Lithology &fallbackType()
{
    static const model::Lithology fallback = [] {
        model::Lithology t;
        t.width = model::kFallbackTypeWidth;
        t.kolor = model::makeColor(255, 255, 255, 255); // fully transparent: no fill
        return t;
    }();
    return fallback;
}

// The reference points into the table or to the shared fallback, so it must not outlive a change
// to the table.
const model::Lithology &typeOrFallback(const std::vector<model::Lithology> &table, qint64 index)
{
    if (index < 0 || index >= qint64(table.size()))
        return fallbackType();
    return table[size_t(index)];
}

bool isCarbonate(const model::Lithology &type)
{
    return model::isCarbonateClass(type.type);
}

double grainSizeOffset(qint64 gsTop, qint64 gsBase, bool carbonate)
{
    const double k = carbonate ? 0.5 : 0.25;
    // Clastic classes 3 over 1 give 2 * 10 * 0.25 = 5: the top gains 5 and the base loses 5.
    return double((gsTop - gsBase) * 10) * k;
}

BoxWidths boxWidths(double w, qint64 gsTop, qint64 gsBase, bool carbonate)
{
    const double d = grainSizeOffset(gsTop, gsBase, carbonate);
    const double w1 = std::isfinite(w) ? std::max(w, 1.0) : 1.0;
    return {w1 + d, w1 - d};
}

namespace {
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}
} // namespace

Figure boxOutline(const BoxParams &p, const RandomInt &random)
{
    const double h = finiteOr(p.height, 0);
    const BoxWidths wd = boxWidths(p.width, p.gsTop, p.gsBase, p.carbonate);
    const double T = wd.top;
    const double B = wd.base;

    Figure f;
    f.segments.reserve(8);
    f.line(0, h, 0, 0);
    f.line(0, 0, T, 0);

    if (!p.raggedEdge) {
        f.line(T, 0, B, h);
    } else {
        const double roughness = finiteOr(p.roughness, 0);
        // Longest drop of one ragged step: a type width of 50 with thVar 24 gives 12.
        double S = p.typeWidth * p.thVar / 100;
        S = std::isfinite(S) ? std::max(S, 1.0) : 1.0;
        // The x of the straight right edge at row y.
        auto edgeX = [&](double y) { return T + (B - T) * y / h; };
        // Steps further than this from the visible band cannot reach it.
        const double margin = S + 2 + std::abs(roughness);

        double x0 = T, y0 = 0, r = 0;
        bool closed = false;
        // edgeX divides by h, so a box without height makes no steps and is closed by the curve at
        // the end.
        if (h > 0) {
            // Run straight down to just above the visible band.
            const double skipTo = p.visibleTop - margin;
            if (skipTo > 0) {
                // The whole box lies above the band, so one straight line finishes the edge.
                if (skipTo >= h) {
                    f.line(x0, y0, B, h);
                    closed = true;
                } else {
                    const double xe = edgeX(skipTo);
                    f.line(x0, y0, xe, skipTo);
                    x0 = xe;
                    y0 = skipTo;
                }
            }
            for (int steps = 0; !closed; ++steps) {
                if (steps >= kMaxRaggedSteps || y0 > p.visibleBottom + margin) {
                    // Below the band (or out of steps): straight on to the base corner.
                    f.line(x0, y0, B, h);
                    closed = true;
                    break;
                }
                // The size of r sets the drop and its sign the side of the edge. With S 12 and
                // roughness 5, r = -0.5 drops 6 and lands 2.5 left of the straight edge.
                r = double(random(-100, 100)) / 100;
                const double y1 = y0 + std::abs(r) * S;
                if (y1 >= h)
                    break;
                const double x1 = edgeX(y1) + roughness * r;
                f.curve(x0, y0, x1, y1, x0 + roughness * std::abs(r), y0,
                        x1 + roughness * std::abs(r), y1);
                // The stroke runs to the left edge and back, so the outline stays one connected
                // path.
                if (p.plotSchematic) {
                    f.line(x1, y1, 0, y1);
                    f.line(0, y1, x1, y1);
                }
                // This notch moves y0 on by 1 even when r is 0, so the edge still advances.
                f.line(x1, y1, x1 + 1, y1 + 1);
                x0 = x1 + 1;
                y0 = y1 + 1;
            }
        }
        // Reached when a step would pass the base, or with no height; r still holds the last draw
        // and bends this closing curve.
        if (!closed)
            f.curve(x0, y0, B, h, x0 + roughness * std::abs(r), y0, B + roughness * std::abs(r), h);
    }

    f.line(B, h, 0, h);
    return f;
}

namespace {
// A grain size outside its vocabulary counts as none.
qint64 checkedGrainSize(qint64 gs, const QStringList &vocabulary)
{
    return (gs >= -1 && gs < vocabulary.size()) ? gs : -1;
}
} // namespace

// The visible band is left unbounded; a caller that draws on a canvas narrows it afterwards.
BoxParams boxParams(const model::Section &s, qint64 n, double width, double height)
{
    const model::interval &iv = s.intervalAt(n);
    const model::Lithology &lith = typeOrFallback(s.lithType, iv.type);
    BoxParams p;
    p.width = width;
    p.height = height;
    p.carbonate = isCarbonate(lith);
    const QStringList &vocabulary = model::grainSizeVocabulary(s, iv.type);
    p.gsTop = checkedGrainSize(iv.GS_top, vocabulary);
    p.gsBase = checkedGrainSize(iv.GS_base, vocabulary);
    p.typeWidth = lith.width;
    p.raggedEdge = s.raggedEdge;
    p.plotSchematic = s.plotSchematic;
    p.roughness = s.roughness;
    p.thVar = s.thVar;
    return p;
}

std::optional<double> sampleHeightInUse(const model::Section &s, const model::Tops &tops, qint64 j)
{
    // A sample in no interval (0) is drawn nowhere, so nothing can hit it.
    const qint64 n = s.sampleInterval(j);
    if (!s.hasInterval(n))
        return std::nullopt;
    if (!model::drawsTwoWayTime(s))
        return s.drawnSampleHeight(j);
    if (size_t(n) >= tops.size())
        return std::nullopt;
    const model::interval &iv = s.intervalAt(n);
    // Entry n - 1 of the tops is the base of interval n, entry 0 being the section base.
    const double base = tops[size_t(n - 1)];
    if (iv.thickness == 0 || !std::isfinite(iv.thickness))
        return base;
    // A sample 2 above the base of an interval 10 thick that lasts 4 ms lies 2 * 4 / 10 = 0.8 ms
    // above that base.
    const double t = base + s.samples.withinIntervals()[size_t(j - 1)] * iv.thickMS / iv.thickness;
    return std::isfinite(t) ? t : base;
}

double tickStep(double scaleFactor)
{
    // The bounds are tested from the largest down and are exclusive: 12 gives a step of 5, ticks
    // 60 pixels apart, while exactly 10 gives a step of 10.
    if (scaleFactor > 20)
        return 1;
    if (scaleFactor > 10)
        return 5;
    if (scaleFactor > 3)
        return 10;
    if (scaleFactor > 1.4)
        return 50;
    if (scaleFactor > 0.3)
        return 100;
    if (scaleFactor > 0.14)
        return 500;
    if (scaleFactor > 0.03)
        return 1000;
    if (scaleFactor > 0.015)
        return 2000;
    return 5000;
}

double fitScale(int H, double total)
{
    // The 40 leaves 5 rows under the base and 35 above the top: H 540 and total 1000 give 0.5,
    // with the top at row 35.
    return double(H - 40) / total;
}

bool drawableTotal(double total)
{
    return total > 0 && std::isfinite(total);
}

double scrollOffset(double scrollValue, double total, double scaleFactor, int H)
{
    // With total 1000, scale 1 and H 510 the full travel is 500 pixels, so a scroll value of 40
    // shifts the column by 300.
    return (100 - scrollValue) * (total * scaleFactor + 10 - H) / 100;
}

int scrollRange(double total, double scaleFactor, int H)
{
    // A column shorter than the canvas makes the difference negative, yet it still has that many
    // pixels to travel.
    const double span = std::fabs(total * scaleFactor + 10 - H);
    if (!std::isfinite(span))
        return 0;
    // Capped while still a double, since converting a value beyond int's range is undefined.
    return int(std::min(std::ceil(span), double(kMaxScrollRange)));
}

double scrollShare(int value, int maximum)
{
    if (maximum <= 0)
        return 100;
    // The 100.0 keeps the arithmetic in doubles, so large positions neither overflow nor lose
    // their fractions.
    return 100.0 * std::clamp(value, 0, maximum) / maximum;
}

FillBorder fillAndBorder(bool outlineOnly, bool blackBorder)
{
    // outlineOnly wins over blackBorder: without a fill, the border is all that shows.
    if (outlineOnly)
        return {0, 100};
    return {100, blackBorder ? 100.0 : 0.0};
}

} // namespace plot
