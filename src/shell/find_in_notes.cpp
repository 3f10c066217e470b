// Find in Notes and Find Again: search the notes of the intervals, then the
// descriptions of the samples, one hit at a time, and show each hit as if the
// user had picked it in its list.

#include "section_window/window1.h"

#include "section_window/column_canvas.h"
#include "shell/find_window.h"
#include "toolkit/ui/prompts.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// The window's lists and tab panel are found by their control names; the
// search sets the selection indexes and fills the pages itself, so it does not
// run the controls' own change handling.
void clearRows(QAbstractItemView *view)
{
    if (!view || !view->selectionModel())
        return;
    {
        const QSignalBlocker block(view->selectionModel());
        view->selectionModel()->clearSelection();
    }
    view->viewport()->update();
}

void selectRow(QAbstractItemView *view, qint64 row)
{
    if (!view || !view->model() || !view->selectionModel())
        return;
    if (row < 0 || row >= view->model()->rowCount())
        return;
    const QModelIndex index = view->model()->index(int(row), 0);
    {
        const QSignalBlocker block(view->selectionModel());
        view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    view->scrollTo(index);
    view->viewport()->update();
}

void showPage(QTabWidget *tabs, int page)
{
    if (!tabs || page >= tabs->count())
        return;
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(page);
}

} // namespace

bool Window1::EditFindinNotes_Action()
{
    // A find sheet already open keeps acting on the window it was opened for;
    // it only comes to the front over that window.
    if (FindWindow *open = FindWindow::existing()) {
        if (open->w)
            open->w->raise();
        open->show();
        open->raise();
        open->activateWindow();
        return true;
    }
    // The search positions reset here belong to this window, so the sheet
    // acts on this window too.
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
    FindTextinNotes();
    return true;
}

void Window1::FindTextinNotes()
{
    auto *intervalList = findChild<QAbstractItemView *>(QStringLiteral("ListboxIntervals"));
    auto *sampleList = findChild<QAbstractItemView *>(QStringLiteral("ListboxSamples"));
    auto *tabs = findChild<QTabWidget *>(QStringLiteral("TabPanel1"));
    clearRows(intervalList);
    clearRows(sampleList);

    // An empty snippet (Find Again before any search) finds nothing.
    if (!searchText.isEmpty()) {
        for (qint64 l = qMax<qint64>(foundInterval, 0) + 1; l <= nIntervals(); ++l) {
            if (!section.intervalAt(l).notes.contains(searchText, Qt::CaseInsensitive))
                continue;
            foundInterval = l;
            intervalToDisplay = l;
            selectRow(intervalList, l - 1);
            FillIntervalDetails();
            showPage(tabs, 1);
            if (Canvas1())
                Canvas1()->update();
            return;
        }
        for (qint64 i = qMax<qint64>(foundSample, 0) + 1; i <= nSamples(); ++i) {
            if (!section.sampleAt(i).description.contains(searchText, Qt::CaseInsensitive))
                continue;
            foundSample = i;
            sampleToDisplay = i;
            selectRow(sampleList, i - 1);
            FillSampleDetails();
            showPage(tabs, 2);
            if (Canvas1())
                Canvas1()->update();
            return;
        }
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
