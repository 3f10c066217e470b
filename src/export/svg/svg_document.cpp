/*
 * Builds a column's SVG text by appending to one byte array. The total height is tested first,
 * then a Frame is filled with canvas size, scale and scroll, and header, boxes, diamonds, axis and
 * legend follow in that order. The order counts: the header opens a group that is closed only
 * after the axis, and drawing the boxes yields the y where the axis line ends.
 */
#include "export/svg/svg_document.h"

#include "export/svg/svg_elements.h"
#include "model/column_tops.h"
#include "model/computations.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace svg_Module {

namespace {

constexpr model::Color kBlack = 0;
const QString kFont = QStringLiteral("Helvetica");

// The document's own placement constants, which differ from the canvas's.
constexpr double kSampleOffset = 45;     // diamond centre left of the column
constexpr double kDiamondHalf = 6.25;
constexpr double kTickLabelOffset = 30;  // tick labels start this far left of the axis
constexpr double kUnitOffset = 55;       // the section unit beside the zero tick
constexpr double kTimeUnitOffset = 75;   // "t(ms)" beside the zero tick
constexpr double kLegendOffset = 40;     // legend origin right of the canvas middle

// W, H and scrollY are in pixels, total is in the unit drawn, and scale is pixels per that unit.
struct Frame {
    int W = 0;
    int H = 0;
    double total = 0;
    double scale = 1;
    double scrollY = 0;
    double scrollValue = 100; // 0 the top of the column, 100 its base
    bool fitted = true;
    bool twt = false;
};

// Intervals are numbered from 1. columnTop is overwritten on each turn, so it ends as the top of
// the last box, or keeps the caller's value when there are no intervals.
void column(QByteArray &t, const model::Section &s, const Frame &f, const model::Tops &tops,
            const plot::RandomInt &random, double &columnTop)
{
    const auto &table = model::colouringTypes(s);
    // Type widths are percentages of the space between the column's left side and the canvas
    // middle: W 800 and leftSide 150 give a band of 250, so width 60 is drawn 150 wide.
    const double band = f.W * 0.5 - s.leftSide;
    for (qint64 i = 1; i <= s.nIntervals(); ++i) {
        const model::interval &iv = s.intervalAt(i);
        const model::Lithology &type = plot::typeOrFallback(table, model::colouringTypeIndex(s, iv));
        const double boxWidth = (type.width * band) / 100;
        const double boxHeight = plot::heightInUse(s, iv) * f.scale;
        const double topY = plot::heightToY(tops[size_t(i)], f.H, f.scale, f.scrollY);
        writeSVGRaggedBox(t, s, i, s.leftSide, topY, boxWidth, boxHeight, type.kolor, random);
        if (s.myPlot.labels)
            writeSVGText(t, iv.name, boxWidth + s.leftSide + 15, boxHeight * 0.5 + topY + 6, kFont,
                         12, kBlack);
        columnTop = topY;
    }
}

void samples(QByteArray &t, const model::Section &s, const Frame &f, const model::Tops &tops)
{
    // A file stands where the samples are, not where an edit has lifted
    // them for the screen to within a rounding.
    s.samples.settle();
    const double cx = s.leftSide - kSampleOffset;
    std::array<double, 8> corners{};
    for (qint64 j = 1; j <= s.nSamples(); ++j) {
        const qint64 n = s.sampleInterval(j);
        // Must come before intervalAt(n) below; a sample whose interval does not exist is left
        // out.
        if (!s.hasInterval(n))
            continue;
        // In two-way time a sample stands at its place within its interval.
        const std::optional<double> v = plot::sampleHeightInUse(s, tops, j);
        if (!v)
            continue;
        const model::Color c = plot::typeOrFallback(s.lithType, s.intervalAt(n).type).kolor;
        const double cy = plot::heightToY(*v, f.H, f.scale, f.scrollY);
        // Left, top, right, bottom: cx 105 and cy 200 give (98.75, 200), (105, 193.75), (111.25,
        // 200), (105, 206.25).
        corners = {cx - kDiamondHalf, cy, cx, cy - kDiamondHalf,
                   cx + kDiamondHalf, cy, cx, cy + kDiamondHalf};
        writeSVGPolygon(t, corners, c, 100, c, 0, 0);
    }
}

void axis(QByteArray &t, const model::Section &s, const Frame &f, double columnTop)
{
    const double left = s.leftSide;
    const double T = f.total;
    const double scale = f.scale;
    if (T > 0)
        writeSVGLine(t, left, f.scrollY + (f.H - 5), left, columnTop, kBlack, 100, 1);
    const double step = plot::tickStep(scale);
    // Stays a double, so a huge quotient needs no integer conversion; kMaxTicks ends the loop
    // instead. Total 10 with step 2 gives six ticks, from 0 to 10.
    const double count = std::trunc(T / step);
    for (qint64 k = 0; k <= count && k < kMaxTicks; ++k) {
        const double v = double(k) * step;
        double y;
        // Two-way time grows downward. Fitted, zero is at y = 35; otherwise it is at 5, less the
        // scroll percentage of the overhang. T 500, scale 2 and H 600 overhang by 410, so at
        // scrollValue 100 the tick for 500 is at 1005 - 410 = 595.
        if (f.twt && f.fitted)
            y = v * scale + 35;
        else if (f.twt)
            y = v * scale + 5 - f.scrollValue * (T * scale + 10 - f.H) / 100;
        else
            y = plot::heightToY(v, f.H, scale, f.scrollY);
        writeSVGLine(t, left - 5, y, left, y, kBlack, 100, 1);
        writeSVGText(t, plot::tickLabel(v), left - kTickLabelOffset, y + 2, kFont, 12, kBlack);
        if (k == 0) {
            if (f.twt)
                writeSVGText(t, QStringLiteral("t(ms)"), left - kTimeUnitOffset, y + 2, kFont, 18,
                             kBlack);
            else
                writeSVGText(t, s.units, left - kUnitOffset, y + 2, kFont, 18, kBlack);
        }
    }
}

// Lists each type of the colouring table, whether or not an interval uses it. writeSVGRect takes a
// centre, hence the added 20 and 12.5, half of a 40 by 25 swatch.
void legend(QByteArray &t, const model::Section &s, const Frame &f)
{
    t.append("<g>\n");
    const double x0 = f.W * 0.5 + kLegendOffset;
    const auto &table = model::colouringTypes(s);
    double top = 40;
    for (const model::Lithology &type : table) {
        // The black border wins over outline only, unlike on the canvas.
        if (s.blackBorder)
            writeSVGRect(t, x0 + 20, top + 12.5, 40, 25, type.kolor, 100, kBlack, 100, 0.5);
        else if (s.outlineOnly)
            writeSVGRect(t, x0 + 20, top + 12.5, 40, 25, type.kolor, 0, kBlack, 100, 0.5);
        else
            writeSVGRect(t, x0 + 20, top + 12.5, 40, 25, type.kolor, 100, type.kolor, 0, 0);
        writeSVGText(t, type.name, x0 + 50, top + 15, kFont, 12, kBlack);
        top += 40;
    }
    t.append("</g>\n");
}

} // namespace

std::optional<double> drawableTotal(const model::Section &s)
{
    const double total = model::keptTops(s)->total();
    if (!plot::drawableTotal(total))
        return std::nullopt;
    return total;
}

std::optional<QByteArray> buildSVG(const model::Section &s, const plot::ColumnView &view,
                                   const plot::RandomInt &random)
{
    // This pointer keeps the kept tops alive while the reference below is in use.
    const std::shared_ptr<const model::KeptTops> kept = model::keptTops(s);
    const model::Tops &tops = kept->tops;
    Frame f;
    f.total = tops.back();
    if (!plot::drawableTotal(f.total))
        return std::nullopt;
    f.W = view.W;
    f.H = view.H;
    f.fitted = view.fitToScreen;
    f.scrollValue = view.scrollValue;
    f.twt = model::drawsTwoWayTime(s);
    // The canvas's own scale and scroll for this view, as its paint sets them.
    if (f.fitted) {
        f.scale = plot::fitScale(f.H, f.total);
        f.scrollY = 0;
    } else {
        f.scale = view.scaleFactor;
        f.scrollY = plot::scrollOffset(view.scrollValue, f.total, f.scale, f.H);
    }

    QByteArray t;
    t.reserve(1024 + 320 * (s.nIntervals() + s.nSamples()));
    // Unfitted, the height covers the whole column: total 100 at scale 8 gives 840.
    writeSVGHeader(t, f.W, f.fitted ? double(f.H) : 40 + f.total * f.scale);
    double columnTop = 0;
    if (s.myPlot.section)
        column(t, s, f, tops, random, columnTop);
    if (s.myPlot.samples)
        samples(t, s, f, tops);
    axis(t, s, f, columnTop);
    t.append("</g>\n");
    if (s.myPlot.legend)
        legend(t, s, f);
    t.append("</svg>\n");
    return t;
}

} // namespace svg_Module
