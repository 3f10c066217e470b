// The interval page's "Calculate Thickness" button.

#include "section_window/window1.h"
#include "thickness/ui/calculate_thickness_window.h"
#include "toolkit/ui/prompts.h"

void Window1::BevelButton3_Action()
{
    // The calculator writes its result into this window itself, from its OK.
    // Each section window has its own; one already shown over this window is
    // brought forward rather than run a second time.
    CalculateThicknessWindow *calculator = CalculateThicknessWindow::instance(this);
    if (!calculator)
        return;
    if (calculator->isVisible()) {
        calculator->raise();
        calculator->activateWindow();
        return;
    }
    toolkit::runModal(calculator);
}
