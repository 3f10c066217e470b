// The Plot menu's switches and Section > "Set Plot Scale...".

#include "section_window/window1.h"

#include "plot/ui/plot_scale_window.h"
#include "section_window/column_canvas.h"
#include "shell/main_menu_bar.h"
#include "toolkit/ui/prompts.h"

namespace {

// Flips the item's check mark and takes the new mark as the flag, so that
// mark and flag stay equal while the window is active.
bool togglePlotItem(Window1 *window, const QString &itemName, bool &flag)
{
    QAction *item = mainMenuBar().item(itemName);
    item->setChecked(!item->isChecked());
    flag = item->isChecked();
    window->Canvas1()->update();
    return true;
}

} // namespace

bool Window1::PlotSection_Action()
{
    return togglePlotItem(this, QStringLiteral("PlotSection"), section.myPlot.section);
}

bool Window1::PlotSamples_Action()
{
    return togglePlotItem(this, QStringLiteral("PlotSamples"), section.myPlot.samples);
}

bool Window1::PlotLabels_Action()
{
    return togglePlotItem(this, QStringLiteral("PlotLabels"), section.myPlot.labels);
}

bool Window1::PlotLegend_Action()
{
    return togglePlotItem(this, QStringLiteral("PlotLegend"), section.myPlot.legend);
}

bool Window1::SectionSetPlotScale_Action()
{
    // Each section window has its own sheet; one already shown over this
    // window is brought forward rather than run a second time.
    PlotScaleWindow *dialog = PlotScaleWindow::instance(this);
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return true;
    }
    toolkit::runModal(dialog);
    return true;
}
