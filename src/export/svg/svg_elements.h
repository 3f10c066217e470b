#pragma once
// The elements of the SVG document of File > "Save SVG file", each appended
// as text to the document being built. Every element name and attribute
// stands on a line of its own (lines end in LF), numbers are the plain
// decimal text of a double rounded to toolkit::kExportDigits, colours "#RRGGBB" without their transparency
// byte, and free texts are escaped for XML.

#include "model/section.h"
#include "plot/column_geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <span>

namespace svg_Module {

/// The XML declaration, the program's comment, the root element with its
/// version, namespace, width and height, and the start of the column group.
void writeSVGHeader(QByteArray &t, double width, double height);

/// A straight stroke; the opacity is in percent.
void writeSVGLine(QByteArray &t, double x1, double y1, double x2, double y2, model::Color colour,
                  double opacity, double width);

/// A polygon through the corners (x, y pairs; a last unpaired value is
/// dropped). No corners, no element. Opacities are in percent; a fill opacity
/// of 0 writes "fill:none".
void writeSVGPolygon(QByteArray &t, std::span<const double> points, model::Color fill,
                     double fillOpacity, model::Color stroke, double strokeOpacity,
                     double strokeWidth);

/// A text whose baseline starts at (x, y).
void writeSVGText(QByteArray &t, const QString &text, double x, double y, const QString &fontFamily,
                  double fontSize, model::Color colour);

/// A rectangle given by its centre and size; opacities in percent.
void writeSVGRect(QByteArray &t, double cx, double cy, double width, double height,
                  model::Color fill, double fillOpacity, model::Color stroke, double strokeOpacity,
                  double strokeWidth);

/// The outline path of interval i's box (i must exist): left edge at x, top
/// at y, the nominal width widened at the top and narrowed at the base by the
/// grain sizes, and a right edge that is straight or, with the ragged-edge
/// option, a run of random quadratic steps (with bedding strokes across the
/// box when schematic beds are on). The fill opacity is written as 0 or 100.
void writeSVGRaggedBox(QByteArray &t, const model::Section &s, qint64 i, double x, double y,
                       double width, double height, model::Color fill,
                       const plot::RandomInt &random);

/// Text made safe for XML content and attribute values: "&", "<", ">" and
/// both quotes become entity references; characters that XML 1.0 does not
/// allow are left out. Appended as UTF-8.
void appendEscaped(QByteArray &t, QStringView text);

} // namespace svg_Module
