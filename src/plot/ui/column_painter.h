#pragma once
// Replays the column's drawing items on a drawing surface (canvas or PDF page).

#include "plot/column_picture.h"

namespace toolkit {
class Graphics;
class FigureShape;
}

namespace plot::ui {

// The surface's figure for an outline.
void toFigureShape(const Figure &figure, toolkit::FigureShape &shape);
// Draws the items in order; texts in "System" 12, black unless said.
void drawItems(toolkit::Graphics &g, const std::vector<Item> &items);

} // namespace plot::ui
