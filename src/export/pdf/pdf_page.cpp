/*
 * Turns the column's total height into a page's scale and base line, which pagePicture passes to
 * buildColumn as a view.
 */
#include "export/pdf/pdf_page.h"

#include "model/column_tops.h"

#include <cmath>

namespace pdfexport {

double columnTotal(const model::Section &s) { return model::keptTops(s)->total(); }

PageSetup filePage(double total)
{
    PageSetup p;
    p.total = total;
    // The total divides here, so 0 must be ruled out beforehand; a total of 1360 gives 680 / 1360
    // = 0.5.
    p.scaleFactor = kFileColumnHeight / total;
    p.baseLine = kFileBaseLine;
    p.drawingWidth = kFileDrawingWidth;
    return p;
}

std::optional<PageSetup> clipboardPage(double total, double scaleFactor, int canvasWidth)
{
    const double height = total * scaleFactor + kClipboardExtraHeight;
    if (!(scaleFactor > 0) || !std::isfinite(height) || canvasWidth < 1)
        return std::nullopt;
    PageSetup p;
    p.total = total;
    p.scaleFactor = scaleFactor;
    p.baseLine = height - 5;
    p.drawingWidth = canvasWidth;
    p.pageSize = QSizeF(canvasWidth, height);
    return p;
}

plot::ColumnPicture pagePicture(const model::Section &s, const PageSetup &page,
                                qint64 selectedSample, const plot::RandomInt &random)
{
    plot::ColumnView view;
    view.W = page.drawingWidth;
    // Equals the clipboard page's height; a file page gives 720.
    view.pageHeight = page.baseLine + 5;
    view.fitToScreen = false;
    view.scaleFactor = page.scaleFactor;
    view.selectedInterval = 0;
    view.selectedSample = selectedSample;
    return plot::buildColumn(s, view, random);
}

} // namespace pdfexport
