#pragma once
// The whole SVG document of a section's column as File > "Save SVG file"
// writes it: the column group (interval boxes and labels, sample diamonds,
// height axis) and the legend group, at the window's scale and scroll, one
// user unit to a canvas pixel.

#include "model/section.h"
#include "plot/column_geometry.h"
#include "plot/column_picture.h"

#include <QByteArray>

#include <optional>

namespace svg_Module {

// Most ticks one document carries, however long the axis.
constexpr int kMaxTicks = 100000;

/// The section's total height in the unit drawn (two-way time when the plot
/// shows it), or nothing when it is not a positive finite number: such a
/// section has no column to export.
std::optional<double> drawableTotal(const model::Section &s);

/// The document for a canvas of view.W x view.H: fitted to it, or at
/// view.scaleFactor scrolled to view.scrollValue (0 shows the top of the
/// column). Nothing when the section has no drawable total.
std::optional<QByteArray> buildSVG(const model::Section &s, const plot::ColumnView &view,
                                   const plot::RandomInt &random);

} // namespace svg_Module
