#pragma once
// Small figures - the sample diamonds - put on a raster canvas from a kept
// image. A fitted column of many samples draws a diamond on nearly every
// pixel row, several hundred of them, and Qt fills and strokes each as a path
// of its own: more than the rest of the column costs. Here a figure is drawn
// through the surface once into a small image for its style and its place
// within a pixel, kept, and put on the canvas whole. Laying the image over
// the canvas gives what drawing its fill and then its border there gives
// (each is laid over what is under it), so the picture stays the one Qt draws
// but for a few levels of a colour along the edges.

#include "plot/column_picture.h"

class QPainter;

namespace plot::ui {

/// Whether small figures are put from kept images (true) or drawn through
/// the surface each time; a benchmark switches it off to measure what the
/// kept images save.
inline bool stampSmallFigures = true;

/// Widest and highest figure, without its border, put from a kept image.
constexpr double kStampSpan = 24;

/// Puts the figure on the painter from a kept image when it can be: a
/// painter that thinFiguresDrawable accepts, a figure of straight segments
/// no more than kStampSpan across, and stampSmallFigures on. Returns false,
/// having drawn nothing, otherwise.
bool drawStamped(QPainter &painter, const FigureItem &figure);

} // namespace plot::ui
