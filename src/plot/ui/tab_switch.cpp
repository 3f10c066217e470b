// Bringing the page just shown up to date with the window's selection.

#include "section_window/window1.h"

#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <limits>

namespace {
// The list row of a record number (the list clamps it to its rows).
int rowOf(qint64 number)
{
    return int(std::clamp<qint64>(number - 1, 0, std::numeric_limits<int>::max()));
}
} // namespace

void Window1::TabPanel1_Change()
{
    switch (TabPanel1()->value()) {
    case 0:
        // The selected rows come into view as the first rows shown.
        toolkit::setScrollPosition(ListboxIntervals(), rowOf(intervalToDisplay));
        toolkit::setScrollPosition(ListboxSamples(), rowOf(sampleToDisplay));
        break;
    case 1:
        // A new interval being entered keeps its entry when the user comes
        // back to the page: emptying it would also empty the lithology and
        // date pop-ups the entry needs, and showing the selected interval
        // would have it added a second time.
        if (!addingInterval) {
            if (intervalToDisplay < 1 || intervalToDisplay > nIntervals())
                ClearIntervalDetails();
            else
                FillIntervalDetails();
        }
        TextFieldLongTop()->setFocus();
        TextFieldLongTop()->selectAll();
        LabelVelocity()->setVisible(section.hasVelocity);
        TextFieldVelocity()->setVisible(section.hasVelocity);
        break;
    case 2:
        // Likewise a new sample keeps its entry, with the interval rows it
        // needs to be added.
        if (!addingSample) {
            if (sampleToDisplay < 1 || sampleToDisplay > nSamples())
                ClearSampleDetails();
            else
                FillSampleDetails();
        }
        TextFieldSampID()->setFocus();
        TextFieldSampID()->selectAll();
        break;
    default:
        break;
    }
}
