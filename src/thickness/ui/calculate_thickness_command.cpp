// The interval page's "Calculate Thickness" button.

#include "section_window/window1.h"
#include "thickness/ui/calculate_thickness_window.h"
#include "toolkit/ui/prompts.h"

void Window1::BevelButton3_Action()
{
    // The calculator writes its result into this window itself, from its OK.
    if (CalculateThicknessWindow *calculator = CalculateThicknessWindow::instance(this))
        toolkit::runModal(calculator);
}
