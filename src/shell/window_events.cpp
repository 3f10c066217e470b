// The section window's own window events (open, close, activation, enabling
// of the shared menu items) and the commands that only open a window or call
// one method of another part of the program.

#include "section_window/window1.h"

#include "app/doc_window_and_menu.h"
#include "model/computations.h"
#include "section_window/column_canvas.h"
#include "shell/find_window.h"
#include "shell/main_menu_bar.h"
#include "shell/shared_windows.h"
#include "toolkit/text.h"
#include "toolkit/ui/prompts.h"

#include <QMenu>
#include <QScreen>

namespace {

QAction *menuItem(const char *name) { return mainMenuBar().item(QLatin1String(name)); }

void enableItem(const char *name, bool enabled)
{
    if (QAction *action = menuItem(name))
        action->setEnabled(enabled);
}

void checkItem(const char *name, bool checked)
{
    if (QAction *action = menuItem(name))
        action->setChecked(checked);
}

// The window entries that follow the fixed entries of the Windows menu.
QList<WindowMenuItem *> windowEntries()
{
    QList<WindowMenuItem *> entries;
    QMenu *menu = mainMenuBar().menu(QStringLiteral("WindowsMenu"));
    if (!menu)
        return entries;
    const QList<QAction *> actions = menu->actions();
    for (qsizetype i = DocWindowAndMenu1::nPermWindowMenuItems; i < actions.size(); ++i) {
        if (auto *entry = qobject_cast<WindowMenuItem *>(actions.at(i)))
            entries.append(entry);
    }
    return entries;
}

// Staggered placement: a new window stands a little below and to the right of
// the section window in front, wholly on the screen.
void placeStaggered(Window1 *w)
{
    Window1 *previous = DocWindowAndMenu1::getFrontWindow();
    if (!previous || previous == w)
        return;
    QScreen *screen = previous->screen();
    if (!screen)
        return;
    // The new window is not shown yet and has no frame of its own: it will
    // get one as large as the window in front has.
    const QSize frame = w->size() + previous->frameGeometry().size() - previous->size();
    w->move(DocWindowAndMenu1::staggeredPlace(screen->availableGeometry(), previous->frameGeometry(), frame));
}

} // namespace

void Window1::Event_Open()
{
    placeStaggered(this);
    section.myPlot = model::Plot();
    InitPresets();
    rebuildBasalContactPopup();
    // No palette stays open over a new window; none is created just to be closed.
    SharedWindows::closeInspectorPalette();
}

void Window1::Event_Close()
{
    if (inspectorIsVisible) {
        SharedWindows::closeInspectorPalette();
        inspectorIsVisible = false;
    }
    // A find sheet acts on the window it was opened for and goes with it.
    if (FindWindow *find = FindWindow::existing(this))
        find->close();
    DocWindowAndMenu1::CloseThisWindow(this);
}

void Window1::Event_Activate()
{
    for (WindowMenuItem *entry : windowEntries())
        entry->setChecked(toolkit::sameText(entry->text(), windowTitle()));
    const model::Plot &plot = section.myPlot;
    checkItem("PlotLabels", plot.labels);
    checkItem("PlotLegend", plot.legend);
    checkItem("PlotSamples", plot.samples);
    checkItem("PlotSection", plot.section);
}

void Window1::Event_EnableMenuItems()
{
    for (WindowMenuItem *entry : windowEntries()) {
        entry->setChecked(false);
        if (entry->IsWindow(this))
            entry->setChecked(true);
    }

    const bool hasIntervals = nIntervals() >= 1;
    for (const char *name : {"ModifyAddIntervaltoBase", "ModifyInsertInterval", "ModifyAddSample",
                             "ModifyDeleteSelectedInterval", "FileSave", "FileSaveSVGfile", "FileSavePDF",
                             "FileExportforSedLog", "EditCopySection"})
        enableItem(name, hasIntervals);
    if (QAction *addInterval = menuItem("ModifyAddInterval"))
        addInterval->setText(hasIntervals ? QStringLiteral("Add Interval to Top")
                                          : QStringLiteral("Add Interval"));

    enableItem("ModifyDeleteSelectedSample", nSamples() >= 1);
    enableItem("WellDataExtrapolateVelocities", section.hasVelocity);

    // The standard editing items act on the text field being typed in, each
    // when it has something to act on; Copy also copies the column while the
    // user has given it the focus. Elsewhere they would do nothing.
    const QStringList canAct = MainMenuBar::editItemsThatCanAct();
    for (const char *name : {"EditUndo", "EditCut", "EditPaste", "EditClear", "EditSelectAll"})
        enableItem(name, canAct.contains(QLatin1String(name)));
    enableItem("EditCopy", canAct.contains(QLatin1String("EditCopy")) || cnvhasFocus);
}

bool Window1::WindowsInspectorPalette_Action()
{
    SharedWindows::showInspectorPalette(this);
    return true;
}

bool Window1::ModifyAddInterval_Action()
{
    AddInsetInterval(QStringLiteral("T"));
    return true;
}

bool Window1::ModifyAddIntervaltoBase_Action()
{
    AddInsetInterval(QStringLiteral("B"));
    return true;
}

bool Window1::ModifyInsertInterval_Action()
{
    // With no interval selected the entry begins all the same: the user
    // selects the interval it goes below before pressing Add Interval, which
    // says so when none is selected.
    AddInsetInterval(QStringLiteral("i"));
    return true;
}

bool Window1::ModifyAddWellData_Action()
{
    // The well goes into the window the command was chosen in.
    SharedWindows::showWellDataSheet(this);
    return true;
}

bool Window1::WellDataExtrapolateVelocities_Action()
{
    // Missing velocities are taken from their neighbours: with none above 0
    // there is nothing to take them from.
    if (model::intervalsWithVelocity(section) == 0) {
        toolkit::prompts().message(this,
                                   QStringLiteral("No interval has a sonic velocity above 0, so there "
                                                  "is no velocity to extrapolate. Nothing was changed."));
        return false;
    }
    extrapolateVelocities();
    return true;
}
