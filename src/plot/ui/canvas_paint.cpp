// The column canvas's paint handler and the box outline it draws.

#include "section_window/window1.h"

#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "section_window/column_canvas.h"
#include "toolkit/ui/graphics.h"
#include "toolkit/ui/listbox_model.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Gives the scroll bar the pixel range of the column as just painted: a page
// is the canvas, an arrow click a few pixels. A change of range keeps the
// share of the position, so the base stays at the base and the middle near
// the middle; the paint that follows maps the same share.
void fitScrollBar(QScrollBar *bar, double total, double scaleFactor, int H)
{
    const int range = plot::scrollRange(total, scaleFactor, H);
    const QSignalBlocker quiet(bar);
    if (bar->minimum() != 0 || bar->maximum() != range) {
        const double share = plot::scrollShare(bar->value(), bar->maximum());
        bar->setRange(0, range);
        bar->setValue(int(std::lround(share * range / 100)));
    }
    bar->setPageStep(std::max(1, H));
    bar->setSingleStep(plot::kScrollLinePixels);
}

} // namespace

double Window1::scrollValue() const
{
    return plot::scrollShare(ScrollBar1()->value(), ScrollBar1()->maximum());
}

plot::Figure Window1::drawBox(qint64 i, double width, double height)
{
    if (!section.hasInterval(i))
        return {};
    return plot::boxOutline(plot::boxParams(section, i, width, height), plot::defaultRandom());
}

void Window1::Canvas1_Paint(toolkit::Graphics &g)
{
    const int W = Canvas1()->width();
    const int H = Canvas1()->height();
    const QRect area = Canvas1()->paintArea();
    const plot::PixelRect r = plot::readoutRect(W, H);
    const QRect readout(r.x, r.y, r.w, r.h);

    // A repaint of the readout strip alone redraws the last column under it.
    const bool readoutOnly = lastColumn && !area.isEmpty() && readout.contains(area)
        && lastColumn->canvasW == W && lastColumn->canvasH == H;
    if (!readoutOnly) {
        plot::ColumnView view;
        view.W = W;
        view.H = H;
        view.fitToScreen = fitToScreen;
        view.scaleFactor = scaleFactor;
        view.scrollValue = scrollValue();
        view.selectedInterval = toolkit::highestSelectedRecord(ListboxIntervals(), nIntervals());
        view.selectedSample = toolkit::highestSelectedRecord(ListboxSamples(), nSamples());
        auto pic = std::make_shared<plot::ColumnPicture>(
            plot::buildColumn(section, view, plot::defaultRandom()));
        if (pic->drawn) {
            scrollY = pic->scrollY;
            if (fitToScreen)
                scaleFactor = pic->scaleFactor;
            else
                fitScrollBar(ScrollBar1(), pic->total, pic->scaleFactor, H);
        }
        lastColumn = std::move(pic);
        // The readout under a mouse that stayed put follows what was just
        // drawn (another file, unit, scale or scroll position).
        if (mouseOnCanvas_)
            vertMousePos = lastColumn->drawn ? readoutAt(mouseOnCanvas_->x(), mouseOnCanvas_->y())
                                             : QString();
    }
    if (readoutOnly) {
        // Only what can reach the strip is drawn again.
        std::vector<plot::Item> under;
        for (const plot::Item &item : lastColumn->items)
            if (plot::mayTouch(item, r))
                under.push_back(item);
        plot::ui::drawItems(g, under);
    } else {
        plot::ui::drawItems(g, lastColumn->items);
    }
    if (lastColumn->drawn)
        plot::ui::drawItems(g, plot::readoutItems(W, H, vertMousePos));
}
