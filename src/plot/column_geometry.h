#pragma once
// Device-free geometry of the stratigraphic column: heights to rows, the
// outline of one interval box (grain-size slope, ragged edge, schematic beds),
// tick steps, sample placement and the bounds-checked type lookups. The canvas,
// the PDF page and the SVG document all draw from these numbers.

#include "model/computations.h"
#include "model/section.h"
#include "model/tops.h"

#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace plot {

// A uniform random integer in [lo, hi], both included. Injected so that tests
// can script the ragged edges.
using RandomInt = std::function<qint64(qint64 lo, qint64 hi)>;
/// The program's random source (toolkit::randomSource(), never seeded by us).
RandomInt defaultRandom();

// ---- outline figures ---------------------------------------------------------

// One segment of an outline: straight, or a cubic Bezier with two control
// points. Coordinates are relative to the figure's origin and held as 32-bit
// floats, as the drawing surfaces take them.
struct Segment {
    bool cubic = false;
    float x1 = 0, y1 = 0; // start
    float x2 = 0, y2 = 0; // end
    float c1x = 0, c1y = 0, c2x = 0, c2y = 0; // control points (cubic only)
    bool operator==(const Segment &) const = default;
};

struct Figure {
    std::vector<Segment> segments;
    void line(double x1, double y1, double x2, double y2);
    void curve(double x1, double y1, double x2, double y2, double c1x, double c1y, double c2x,
               double c2y);
    bool operator==(const Figure &) const = default;
};

// ---- type lookups --------------------------------------------------------------

/// The entry of a lithology or formation table at an index from the data, or
/// the fallback for an index that names no entry: width 50, no fill, empty
/// name, clastic class.
const model::Lithology &typeOrFallback(const std::vector<model::Lithology> &table, qint64 index);
const model::Lithology &fallbackType();
/// The one test of a lithology class for the carbonate slope and vocabulary.
bool isCarbonate(const model::Lithology &type);

// ---- the box outline ---------------------------------------------------------------

struct BoxWidths {
    double top = 0;
    double base = 0;
};
/// How much the grain-size difference widens the top of a box and narrows its
/// base: 2.5 units a class (5 for carbonate).
double grainSizeOffset(qint64 gsTop, qint64 gsBase, bool carbonate);
/// Top and base widths of a box of nominal width w (at least 1 on the canvas).
BoxWidths boxWidths(double w, qint64 gsTop, qint64 gsBase, bool carbonate);

struct BoxParams {
    double width = 0;  // nominal width in drawing units
    double height = 0; // drawing units; non-finite counts as 0
    qint64 gsTop = -1;
    qint64 gsBase = -1;
    bool carbonate = false;
    double typeWidth = model::kFallbackTypeWidth; // the lithology type's width percentage: step length
    bool raggedEdge = true;
    bool plotSchematic = false;
    double roughness = 5;
    double thVar = 24;
    // Rows of the figure (0 = top of the box) that will be seen. Ragged steps
    // are only made in and near this band; elsewhere the edge runs straight.
    double visibleTop = -std::numeric_limits<double>::infinity();
    double visibleBottom = std::numeric_limits<double>::infinity();
};

// Most ragged steps made for one box, whatever its height.
constexpr int kMaxRaggedSteps = 20000;

/// The closed outline of one box with its origin at the top-left corner: left
/// edge up, top, right edge (straight or ragged steps, with optional bedding
/// strokes), base.
Figure boxOutline(const BoxParams &p, const RandomInt &random);

/// The box parameters of interval n (1-based, must exist) from the section:
/// the lithology type (bounds-checked) gives the slope class and step length,
/// grain sizes outside their vocabulary count as none.
BoxParams boxParams(const model::Section &s, qint64 n, double width, double height);

// ---- heights ------------------------------------------------------------------------

/// The height of an interval and the tops of the column on the axis in use:
/// the model's one rule (non-finite heights count as 0).
inline double heightInUse(const model::Section &s, const model::interval &iv)
{
    return model::heightInUse(s, iv);
}
inline model::Tops columnTops(const model::Section &s)
{
    return model::Tops(model::intervalHeights(s, model::drawsTwoWayTime(s)));
}

/// Height of sample j (1-based, must exist) on the vertical axis in use: its
/// height above base as drawn (Section::drawnSampleHeight) in height mode; in two-way time, the time to its
/// interval's base plus its height within the interval scaled by the interval's
/// thickMS / thickness. Empty when the sample lies in no interval of the
/// section (Interval_num 0): such a sample is neither drawn nor hit.
std::optional<double> sampleHeightInUse(const model::Section &s, const model::Tops &tops, qint64 j);

// ---- scale and axis ---------------------------------------------------------------------

/// Tick step for a scale (pixels per unit); a scale that is no number gets 5000.
double tickStep(double scaleFactor);
/// Scale that fits a column of the given total into a canvas H pixels high.
double fitScale(int H, double total);
/// Whether a column of this total can be put into a document or on a page:
/// above 0 and finite. (The canvas still draws a negative total.)
bool drawableTotal(double total);
/// Pixel offset of a column not fitted, from the scroll position as a share:
/// 100 puts the section base on the base line, 0 the column's top at row 5,
/// values between move the column linearly (fractions included).
double scrollOffset(double scrollValue, double total, double scaleFactor, int H);

// The scroll bar scrolls in pixels: its range is the number of pixels between
// the two ends above (rounded up, so one step never moves more than a pixel;
// capped for absurd columns), 0 when they coincide or nothing is drawn.
constexpr int kMaxScrollRange = 1000000000;
int scrollRange(double total, double scaleFactor, int H);
/// A scroll bar position in 0..maximum as the 0..100 share other code reads
/// (100, the base, when there is no range).
double scrollShare(int value, int maximum);
// Pixels one arrow click (and one wheel line) moves the column.
constexpr int kScrollLinePixels = 20;
/// Canvas row of a height above the section base.
inline double heightToY(double v, double H, double scaleFactor, double scrollY)
{
    return (H - 5) - v * scaleFactor + scrollY;
}
/// Height above the section base at a canvas row (the inverse of heightToY).
inline double yToHeight(double y, double H, double scaleFactor, double scrollY)
{
    return ((H - 5) - (y - scrollY)) / scaleFactor;
}

// Fill and border percentages of every shape of one paint.
struct FillBorder {
    double fillPercent = 100;
    double borderPercent = 100;
};
FillBorder fillAndBorder(bool outlineOnly, bool blackBorder);

} // namespace plot
