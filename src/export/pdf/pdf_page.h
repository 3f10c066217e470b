#pragma once
// The column on one PDF page: where the page puts the section's base, how
// many page units a section unit takes, and the picture drawn there. A page
// saved to a file fits the whole column into a fixed height of the writer's
// default page; a page for the clipboard keeps the window's plot scale and is
// as wide as the canvas and as tall as the whole column.

#include "plot/column_picture.h"

#include <QSizeF>

#include <optional>

namespace pdfexport {

// A page for a file: the column spans 680 units above a base line at 715,
// drawn 540 units wide.
constexpr double kFileColumnHeight = 680;
constexpr double kFileBaseLine = 715;
constexpr int kFileDrawingWidth = 540;
// A page for the clipboard leaves 35 units above the column and 5 below.
constexpr double kClipboardExtraHeight = 40;

struct PageSetup {
    double total = 0;       // height of the section's top (section units, or ms)
    double scaleFactor = 1; // page units per section unit (or per ms)
    double baseLine = 0;    // y of the section's base, from the page's top edge
    int drawingWidth = 0;
    // The page's own size; a page for a file takes the writer's default.
    std::optional<QSizeF> pageSize;
};

/// The height of the section's top as the column draws it.
double columnTotal(const model::Section &s);

/// The page for a file; the total must be drawable.
PageSetup filePage(double total);
/// The page for the clipboard at the window's plot scale from a canvas of the
/// given width; empty when the scale gives no page (not above 0 and finite).
std::optional<PageSetup> clipboardPage(double total, double scaleFactor, int canvasWidth);

/// The column, sample markers, axis and legend of a page in drawing order.
/// Only the given sample (1-based, 0 none) is marked; no interval is.
plot::ColumnPicture pagePicture(const model::Section &s, const PageSetup &page,
                                qint64 selectedSample, const plot::RandomInt &random);

} // namespace pdfexport
