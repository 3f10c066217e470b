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

plot::ColumnView Window1::columnView() const
{
    plot::ColumnView view;
    view.W = Canvas1()->width();
    view.H = Canvas1()->height();
    view.fitToScreen = fitToScreen;
    view.scaleFactor = scaleFactor;
    view.scrollValue = scrollValue();
    view.selectedInterval = toolkit::highestSelectedRecord(ListboxIntervals(), nIntervals());
    view.selectedSample = toolkit::highestSelectedRecord(ListboxSamples(), nSamples());
    return view;
}

namespace {

QRect pixelRect(const plot::PixelRect &r) { return QRect(r.x, r.y, r.w, r.h); }

} // namespace

void Window1::updateColumnSelection()
{
    const plot::ColumnView view = columnView();
    if (!lastColumn || !plot::canReselect(*lastColumn, section, view)) {
        Canvas1()->update();
        return;
    }
    if (lastColumn->view.selectedInterval == view.selectedInterval
        && lastColumn->view.selectedSample == view.selectedSample)
        return;
    // Where a highlight or diamond went or came: most diamonds stay as they
    // were and need no paint.
    QRegion dirty;
    for (const plot::Item &item : plot::reselect(*lastColumn, section, view, plot::defaultRandom()))
        dirty += pixelRect(plot::paintBounds(item));
    dirty &= Canvas1()->rect();
    selectionDirty_ += dirty;
    Canvas1()->update(dirty);
}

void Window1::Canvas1_Paint(toolkit::Graphics &g)
{
    const int W = Canvas1()->width();
    const int H = Canvas1()->height();
    const QRegion region = Canvas1()->paintRegion();
    const plot::PixelRect r = plot::readoutRect(W, H);
    const plot::ColumnView view = columnView();

    // A repaint of the readout strip, or of what a change of selection
    // alone changed, redraws the last column there, as it was drawn: it is
    // neither rebuilt nor re-randomised.
    const bool sameSize = lastColumn && lastColumn->canvasW == W && lastColumn->canvasH == H;
    const bool readoutOnly = sameSize && !region.isEmpty() && region.subtracted(pixelRect(r)).isEmpty();
    const bool selectionOnly = sameSize && !region.isEmpty()
        && region.subtracted(selectionDirty_ + pixelRect(r)).isEmpty()
        && plot::canReselect(*lastColumn, section, view)
        && lastColumn->view.selectedInterval == view.selectedInterval
        && lastColumn->view.selectedSample == view.selectedSample;
    selectionDirty_ = QRegion();
    const bool replay = readoutOnly || selectionOnly;
    if (!replay) {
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
        plot::ui::drawItems(g, lastColumn->items);
    } else {
        // Only what can reach the region is drawn again.
        std::vector<plot::PixelRect> rects;
        for (const QRect &q : region)
            rects.push_back({q.x(), q.y(), q.width(), q.height()});
        std::vector<plot::Item> under;
        for (const plot::Item &item : lastColumn->items)
            if (std::any_of(rects.begin(), rects.end(),
                            [&item](const plot::PixelRect &p) { return plot::mayTouch(item, p); }))
                under.push_back(item);
        plot::ui::drawItems(g, under);
    }
    if (lastColumn->drawn)
        plot::ui::drawItems(g, plot::readoutItems(W, H, vertMousePos));
}
