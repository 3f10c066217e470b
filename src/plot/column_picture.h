#pragma once
// The whole column of one paint as plain drawing items in drawing order:
// boxes, labels, highlight, sample diamonds, axis, legend and the cursor
// readout. A drawing surface replays the items; nothing here knows a device.

#include "model/column_tops.h"
#include "plot/column_geometry.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace plot {

constexpr model::Color kBlack = 0x000000;
constexpr model::Color kBackground = 0xFFFEFE;
constexpr model::Color kIntervalHighlight = 0x81B6EE;
constexpr model::Color kSampleHighlight = 0xFCDE21;
constexpr model::Color kReadoutBox = 0x40FFFFFF; // white, transparency 64
constexpr double kSampleBandOffset = 50;          // diamond centre left of the column
constexpr double kDiamondHalf = 6.25;

// Fill and border of a shape. A new shape's border is 1 wide and black.
struct ShapeStyle {
    model::Color fill = 0;
    double fillPercent = 100;
    double borderPercent = 100;
    double borderWidth = 1;
    model::Color border = kBlack;
    bool operator==(const ShapeStyle &) const = default;
};

// A filled rectangle in a colour (the transparency byte applies).
struct FillRectItem {
    double x = 0, y = 0, w = 0, h = 0;
    model::Color colour = kBlack;
    bool operator==(const FillRectItem &) const = default;
};
struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    model::Color colour = kBlack;
    bool operator==(const LineItem &) const = default;
};
// How a text stands at its x: Left puts its left end there; RightOfGap puts
// its left end at x - w, w being its width in the surface's font truncated to
// a whole number, so that the text ends at x.
enum class TextAnchor { Left, RightOfGap };
// Text in "System" 12, its baseline's left end (or right end) at x, y.
struct TextItem {
    double x = 0, y = 0;
    QString text;
    bool bold = false;
    TextAnchor anchor = TextAnchor::Left;
    model::Color colour = kBlack;
    bool operator==(const TextItem &) const = default;
};
// An outline figure drawn with its origin at (x, y).
struct FigureItem {
    Figure figure;
    double x = 0, y = 0;
    ShapeStyle style;
    bool operator==(const FigureItem &) const = default;
};
// A rectangle shape centred on (cx, cy).
struct RectShapeItem {
    double cx = 0, cy = 0, w = 0, h = 0;
    ShapeStyle style;
    bool operator==(const RectShapeItem &) const = default;
};
using Item = std::variant<FillRectItem, LineItem, TextItem, FigureItem, RectShapeItem>;

// A rectangle of whole canvas pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// What the paint needs besides the section: canvas size and view state.
struct ColumnView {
    int W = 444;
    int H = 620;
    bool fitToScreen = true;
    double scaleFactor = 1.0; // used when not fitted
    double scrollValue = 100; // scroll position as a share: 0 the top, 100 the base
    qint64 selectedInterval = 0; // highest-numbered interval whose row is selected, 0 none
    qint64 selectedSample = 0;   // sample whose row is selected, 0 none
    // Set for a vector page instead of the canvas: the base line lies 5 above
    // this height (W stays the drawing width), fitToScreen and scrollValue
    // are not used, and nothing is filled behind the column. A page is zoomed
    // and printed whole, so nothing is merged, cut to the view or left out
    // for sharing a pixel row.
    std::optional<double> pageHeight;
};

// A box of a canvas picture: the intervals first..last it stands for and
// its item.
struct DrawnBox {
    qint64 first = 0, last = 0;
    size_t item = 0;
};

struct ColumnPicture {
    // False when the column's total height is 0 (or not finite): only the
    // background is drawn and the scale and scroll are not to be stored.
    bool drawn = false;
    int canvasW = 0, canvasH = 0; // the size it was built for
    double total = 0;
    double scaleFactor = 1;
    double scrollY = 0;
    double columnTopY = 0;
    std::vector<Item> items;
    // What a change of selection alone redraws (see reselect): the items
    // from selectionBegin to selectionEnd are the selected interval's
    // highlight and, from diamondsBegin, the sample diamonds; the boxes of a
    // canvas picture in the intervals' order; the samples on top of their
    // pixel rows; the view and the lists' revisions it was built from.
    size_t selectionBegin = 0, diamondsBegin = 0, selectionEnd = 0;
    std::vector<DrawnBox> boxes;
    std::vector<qint64> rowSamples; // the diamonds drawn whatever is selected
    // The sample of each diamond from diamondsBegin on, when the canvas drew
    // those on top of their rows and the selected one.
    std::vector<qint64> drawnSamples;
    ColumnView view;
    quint64 intervalsRevision = 0, samplesRevision = 0;
};

// Most ticks drawn in one paint.
constexpr int kMaxTicks = 2000;
// Rows a tick label needs ("System" 12): a label nearer than this to the one
// drawn before it is left out.
constexpr double kTickLabelHeight = 12;

/// Whether a paint finds the thin intervals that share a pixel row by a
/// search over the tops (true) or walks them one by one; a test sets
/// it false to check that both give the same picture.
inline bool searchThinRuns = true;

/// The outline of a sample's diamond centred at (x, y), kDiamondHalf from its
/// centre to each corner: the one shape every diamond of the column takes.
Figure diamondFigure(double x, double y);

/// Builds one paint of the column. Only the boxes, diamonds, ticks and legend
/// rows that fall on the canvas are built; boxes thinner than a pixel that
/// share a pixel row are drawn as one box. A page form builds everything.
ColumnPicture buildColumn(const model::Section &s, const ColumnView &view, const RandomInt &random);

/// Whether reselect can give pic the selection of view: a canvas picture of
/// this section as it stands, built for the same view but for the selected
/// interval and sample.
bool canReselect(const ColumnPicture &pic, const model::Section &s, const ColumnView &view);

/// Gives a picture that canReselect accepts the selection of view: the
/// highlight of the selected interval and the diamonds of the samples
/// selected before and now are built again and the rest is kept as drawn
/// (the same ragged edges). The picture is then the one buildColumn gives
/// for view, but for the random draws. Returns the items taken away and
/// those brought in, where a canvas must draw again; none when canReselect
/// refuses.
std::vector<Item> reselect(ColumnPicture &pic, const model::Section &s, const ColumnView &view,
                           const RandomInt &random);

/// The cursor readout over the bottom of the canvas (nothing for an empty text).
std::vector<Item> readoutItems(int W, int H, const QString &text);
/// The canvas rectangle that the readout covers and a mouse move repaints.
PixelRect readoutRect(int W, int H);

/// Whether an item may paint inside the rectangle (a generous bound: texts
/// are taken as up to 1000 units wide and 20 high, strokes as 5 wide).
bool mayTouch(const Item &item, const PixelRect &r);
/// The whole pixels within which an item paints, by the same bound; empty
/// (w = 0) for an item that paints nothing or nowhere near the canvas.
PixelRect paintBounds(const Item &item);

/// The text of a tick label for a value.
QString tickLabel(double v);

} // namespace plot
