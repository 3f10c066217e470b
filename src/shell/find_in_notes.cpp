// Find in Notes and Find Again: search the notes of the intervals, then the
// descriptions of the samples, one hit at a time, and show each hit as if the
// user had picked it in its list.

#include "section_window/window1.h"

#include "model/notes_search.h"
#include "section_window/column_canvas.h"
#include "shell/find_window.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QSignalBlocker>
#include <QTableView>

namespace {

// The search shows each hit as if it had been picked in its list, without
// running the lists' own change handling.
void clearRows(QTableView *view)
{
    const QSignalBlocker block(view->selectionModel());
    toolkit::deselectAllRows(view);
}

void selectRow(QTableView *view, qint64 row)
{
    if (row < 0 || row >= view->model()->rowCount())
        return;
    const QSignalBlocker block(view->selectionModel());
    toolkit::setRowSelected(view, int(row), true);
    view->scrollTo(view->model()->index(int(row), 0));
}

// The sample page is turned to without its own handling: while a sample is
// being added that handling would empty the page the hit was just shown on.
void showSamplePage(toolkit::TabPanel *tabs)
{
    const QSignalBlocker block(tabs);
    tabs->setValue(2);
}

} // namespace

bool Window1::EditFindinNotes_Action()
{
    // Each section window has its own sheet; one already open over this
    // window is brought forward as it is, its snippet kept.
    if (FindWindow *open = FindWindow::existing(this)) {
        open->show();
        open->raise();
        open->activateWindow();
        return true;
    }
    foundInterval = 0;
    foundSample = 0;
    FindWindow *find = FindWindow::instance(this);
    find->show();
    find->raise();
    find->activateWindow();
    return true;
}

bool Window1::EditFindAgain_Action()
{
    // Before any search there is nothing to find again: the user is asked
    // for the text, as Find in Notes asks.
    if (searchText.isEmpty())
        return EditFindinNotes_Action();
    FindTextinNotes();
    return true;
}

void Window1::FindTextinNotes()
{
    QTableView *intervalList = ListboxIntervals();
    QTableView *sampleList = ListboxSamples();
    toolkit::TabPanel *tabs = TabPanel1();
    clearRows(intervalList);
    clearRows(sampleList);

    if (const auto hit = model::findNextInNotes(section, searchText, foundInterval, foundSample)) {
        if (!hit->inSample) {
            foundInterval = hit->number;
            intervalToDisplay = hit->number;
            selectRow(intervalList, hit->number - 1);
            FillIntervalDetails();
            // As when the user turns to it: the page also shows or hides the
            // velocity field for this section.
            tabs->setValue(1);
        } else {
            foundSample = hit->number;
            sampleToDisplay = hit->number;
            selectRow(sampleList, hit->number - 1);
            FillSampleDetails();
            showSamplePage(tabs);
        }
        Canvas1()->update();
        return;
    }

    if (foundInterval > 0 || foundSample > 0) {
        toolkit::prompts().message(this, QStringLiteral("No more instances of the text were found in "
                                                        "either the intervals or the samples notes field"));
        foundInterval = 0;
        foundSample = 0;
    } else {
        toolkit::prompts().message(
            this, QStringLiteral("The text was not found in either the intervals or the samples notes field"));
    }
}
