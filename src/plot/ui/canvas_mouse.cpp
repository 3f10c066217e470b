// The column canvas's mouse, wheel, focus and scroll-bar handlers. They
// change the selection and the view state and ask for repaints; only the
// paint handler draws.

#include "section_window/window1.h"

#include "section_window/list_models.h"

#include "plot/column_hit.h"
#include "plot/column_picture.h"
#include "section_window/column_canvas.h"
#include "shell/shared_windows.h"
#include "toolkit/dates.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>

namespace {

// Selection changes made by a click are the click's own: the list's change
// handler does not run for them.
void selectOnly(QTableView *list, int row)
{
    {
        const QSignalBlocker quiet(list->selectionModel());
        toolkit::deselectAllRows(list);
        if (row >= 0)
            toolkit::setRowSelected(list, row, true);
    }
    list->viewport()->update();
    // The selected row is scrolled into view: it becomes the first one shown.
    if (row >= 0)
        toolkit::setScrollPosition(list, row);
}

} // namespace

bool Window1::Canvas1_MouseDown(int, int)
{
    // A second press within a second of an unpaired first one makes a double
    // click; any other press starts a new pair and forgets an unused one.
    const double now = toolkit::ticks();
    if (nClicks == 1 && now - click1Time < 60) {
        doubleTap = true;
        nClicks = 0;
    } else {
        nClicks = 1;
        click1Time = now;
        doubleTap = false;
    }
    return true;
}

void Window1::Canvas1_MouseUp(int x, int y)
{
    const int W = Canvas1()->width();
    const int H = Canvas1()->height();
    const double v = plot::yToHeight(y, H, scaleFactor, scrollY);

    switch (plot::bandAt(x, W, section.leftSide)) {
    case plot::Band::Intervals: {
        if (nIntervals() < 1)
            break;
        const qint64 hit = plot::intervalAt(section, *model::keptTops(section), v);
        selectOnly(ListboxIntervals(), hit > 0 ? int(hit - 1) : -1);
        if (hit == 0)
            break;
        intervalToDisplay = hit;
        FillIntervalDetails();
        if (doubleTap) {
            TabPanel1()->setValue(1);
            doubleTap = false;
        }
        if (inspectorIsVisible)
            SharedWindows::reloadInspectorTypes(this);
        Canvas1()->update();
        break;
    }
    case plot::Band::Samples: {
        if (nSamples() < 1)
            break;
        const qint64 hit = plot::sampleAt(section, model::keptTops(section)->tops, v, scaleFactor);
        selectOnly(ListboxSamples(), hit > 0 ? int(hit - 1) : -1);
        if (hit == 0)
            break;
        sampleToDisplay = hit;
        FillSampleDetails();
        if (doubleTap) {
            TabPanel1()->setValue(2);
            doubleTap = false;
        }
        Canvas1()->update();
        break;
    }
    case plot::Band::Right:
        if (intervalToDisplay > 0 || sampleToDisplay > 0) {
            intervalToDisplay = 0;
            sampleToDisplay = 0;
            // No row changed; the selections go.
            refreshIntervalsListBox(RowChange::Changed, 0, 0);
            refreshSamplesListBox(RowChange::Changed, 0, 0);
            Canvas1()->update();
        }
        break;
    }

    if (intervalToDisplay == 0) {
        FillIntervalDetails();
        AddInsetInterval(QStringLiteral("T"));
    }
}

QString Window1::readoutAt(int x, int y) const
{
    plot::ReadoutView view;
    view.W = Canvas1()->width();
    view.H = Canvas1()->height();
    view.fitToScreen = fitToScreen;
    view.scaleFactor = scaleFactor;
    view.scrollY = scrollY;
    view.scrollValue = scrollValue();
    // The total as the last paint drew it; before any paint, the kept one.
    const double total = lastColumn ? lastColumn->total : model::keptTops(section)->total();
    return plot::readoutText(section, view, total, x, y);
}

void Window1::Canvas1_MouseMove(int x, int y)
{
    mouseOnCanvas_ = QPoint(x, y);
    vertMousePos = readoutAt(x, y);
    const plot::PixelRect r = plot::readoutRect(Canvas1()->width(), Canvas1()->height());
    Canvas1()->update(r.x, r.y, r.w, r.h);
}

void Window1::Canvas1_MouseExit()
{
    // Off the canvas no height is pointed at: the readout goes.
    mouseOnCanvas_.reset();
    if (vertMousePos.isEmpty())
        return;
    vertMousePos.clear();
    const plot::PixelRect r = plot::readoutRect(Canvas1()->width(), Canvas1()->height());
    Canvas1()->update(r.x, r.y, r.w, r.h);
}

bool Window1::Canvas1_MouseWheel(int, int, int, int deltaY)
{
    // The delta counts lines; a line moves the column as far as an arrow click.
    if (!fitToScreen) {
        QScrollBar *bar = ScrollBar1();
        const qint64 target = qint64(bar->value()) + qint64(deltaY) * bar->singleStep();
        bar->setValue(int(std::clamp<qint64>(target, bar->minimum(), bar->maximum())));
        Canvas1()->update();
    }
    return false;
}

void Window1::Canvas1_GotFocus() { cnvhasFocus = true; }

void Window1::Canvas1_LostFocus() { cnvhasFocus = false; }

void Window1::ScrollBar1_ValueChanged()
{
    if (fitToScreen)
        ScrollBar1()->setValue(ScrollBar1()->maximum()); // the base
    else
        Canvas1()->update();
}
