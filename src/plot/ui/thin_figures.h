#pragma once
// Figures no more than a couple of pixel rows high, drawn on a raster canvas
// without Qt's paths. A fitted column of a million intervals draws several
// hundred boxes a row or two high, one for each pixel row: filled and
// stroked through Qt one by one they cost several times what the whole
// column of a hundred intervals costs. Here a run of them is rasterised into
// one small layer in our own code - the fill's exact coverage, the thin
// borders pixel for pixel as Qt's thin pen draws them - and put on the
// canvas at once. The picture stays the one Qt draws, to a few levels of a
// colour (see drawThinFigures).

#include "plot/column_picture.h"

#include <QRect>

#include <cstddef>
#include <optional>

class QPainter;

namespace plot::ui {

// Tallest figure, in rows from its highest point to its lowest, drawn here.
constexpr double kThinFigureRows = 2;

/// Whether the painter draws straight onto raster pixels, one unit a pixel,
/// with nothing that would change a layer put on it (no transform, full
/// opacity, plain source-over): else figures are drawn through Qt.
bool thinFiguresDrawable(const QPainter &painter);

/// The device pixels within which a figure paints, when it may be drawn
/// here: finite, no more than kThinFigureRows high, with a border no wider
/// than a pixel (or none that shows); else nothing.
std::optional<QRect> thinFigureBounds(const FigureItem &figure);
inline bool isThinFigure(const FigureItem &figure) { return thinFigureBounds(figure).has_value(); }

// A figure to draw here and its bounds.
struct ThinFigure {
    const FigureItem *figure;
    QRect bounds;
};

/// Draws figures that thinFigureBounds accepts, in order, on a painter that
/// thinFiguresDrawable accepts: the picture of drawing each with the
/// surface's DrawObject, to a few levels of a colour. The levels differ where
/// our rounding of antialiased edges and of their blending is not Qt's:
/// measured on 10,000 random boxes of the column's shapes in its own style
/// (opaque fills, a black border half a pixel wide), partly beyond the
/// canvas's sides among them, a channel of a pixel differs by at most 5 of
/// 255, and by more than 2 in under one pixel in 200 of those that differ at
/// all; with see-through colours, other pens and coloured grounds, by at most
/// 11. Where a border runs just beyond the canvas's top or bottom, the pixel
/// row at that edge can differ by up to 20: Qt clips its pen there in its own
/// way.
void drawThinFigures(QPainter &painter, const ThinFigure *figures, std::size_t count);

} // namespace plot::ui
