#include "section_window/window1.h"

#include "app/doc_window_and_menu.h"
#include "section_window/column_canvas.h"
#include "shell/main_menu_bar.h"
#include "shell/shared_windows.h"
#include "toolkit/logging.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/ui/prompts.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMenu>

#include <new>

Window1::Window1(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    Event_Open();
}

Window1::~Window1() { DocWindowAndMenu1::forget(this); }

bool Window1::handleMenuCommand(const QString &itemName)
{
    auto it = menuHandlers.constFind(itemName);
    if (it == menuHandlers.constEnd() || !*it)
        return false;
    // A file the user picked may be small enough to be read and still not fit
    // in the memory left: the command ends with a message, and every other
    // window lives on. That holds only for the program's own preparation,
    // made before the section begins to change (toolkit::prepare): a
    // failure inside Qt's code, or once a change has begun, is never caught
    // here, as what it left behind cannot be known.
    try {
        return (*it)();
    } catch (const toolkit::NotFinished &) {
        const QAction *item = mainMenuBar().item(itemName);
        tellNotFinished(item ? MainMenuBar::caption(item) : itemName);
        return false;
    }
}

void Window1::tellNotFinished(const QString &command)
{
    qCWarning(lcApp).noquote() << "Command" << command << "ended: out of memory";
    toolkit::prompts().message(this, toolkit::notFinishedText(command));
}

void Window1::closeEvent(QCloseEvent *event)
{
    if (!closing_) {
        closing_ = true;
        Event_Close();
    }
    event->accept();
}

bool Window1::focusNextPrevChild(bool next)
{
    // Qt moves the keyboard on when the control that has it is hidden (its
    // page turned away) or disabled; only the user gives the column the
    // focus, since Copy then copies the plot. The window's own focus control
    // is the one that moves: in a window in the back it is not the
    // application's.
    const QWidget *from = focusWidget();
    const bool userMove = !from || (from->isVisible() && from->isEnabled());
    if (userMove)
        return QMainWindow::focusNextPrevChild(next);
    QWidget *canvas = Canvas1();
    const Qt::FocusPolicy policy = canvas->focusPolicy();
    canvas->setFocusPolicy(Qt::NoFocus);
    const bool moved = QMainWindow::focusNextPrevChild(next);
    canvas->setFocusPolicy(policy);
    return moved;
}

void Window1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // A control that went away while the window was in the back (a click
        // on a tab turns the page before the window comes to the front) would
        // have Qt hand the keyboard to the next control of the chain, often
        // the column, without a word to focusNextPrevChild.
        if (const QWidget *had = focusWidget(); had && (!had->isVisible() || !had->isEnabled()))
            focusNextPrevChild(true);
        DocWindowAndMenu1::noteActivated(this);
        SharedWindows::sectionWindowActivated(this);
        Event_Activate();
        mainMenuBar().refreshEnabling();
    }
    QMainWindow::changeEvent(event);
}
