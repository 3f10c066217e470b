#include "shell/main_menu_bar.h"

#include "app/doc_window_and_menu.h"
#include "section_window/window1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The menus and their entries, in menu order.
struct MenuSpec {
    QString name;
    QString caption;
    QList<MenuEntry> entries;
};

QList<MenuSpec> menuTable()
{
    using S = QString;
    return {
        {S("FileMenu"), S("&File"),
         {{S("FileNew"), S("New"), S("Ctrl+N")}}},
        {S("EditMenu"), S("&Edit"), {}},
        {S("ModifyMenu"), S("Section"), {}},
        {S("PlotMenu"), S("Plot"), {}},
        {S("WindowsMenu"), S("Windows"),
         {{S("WindowsInspectorPalette"), S("Inspector Palette"), S("Ctrl+Shift+I")},
          {S("UntitledSeparator3"), S("-"), S()},
          {S("WindowsAboutBrevanVadizar"), S("About Brevan Vadizar"), S()}}},
        {S("HelpMenu"), S("Help"),
         {{S("HelpBrevanVadizarHelp"), S("Brevan Vadizar Help"), S()}}},
    };
}

} // namespace

MainMenuBar &MainMenuBar::instance()
{
    static MainMenuBar *bar = new MainMenuBar;
    return *bar;
}

MainMenuBar::MainMenuBar()
{
    for (const MenuSpec &spec : menuTable())
        addMenu(spec.name, spec.caption, spec.entries);
}

QMenu *MainMenuBar::addMenu(const QString &name, const QString &caption,
                            const QList<MenuEntry> &entries)
{
    auto *menu = new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::refreshEnabling);
    addEntries(menu, entries);
    menus_.append(menu);
    menusByName_.insert(name, menu);
    return menu;
}

void MainMenuBar::addEntries(QMenu *menu, const QList<MenuEntry> &entries)
{
    for (const MenuEntry &e : entries) {
        QAction *action = nullptr;
        if (e.caption == QLatin1String("-")) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(e.caption);
            if (!e.shortcut.isEmpty())
                action->setShortcut(QKeySequence(e.shortcut));
            const QString name = e.name;
            connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
        }
        action->setObjectName(e.name);
        items_.insert(e.name, action);
    }
}

void MainMenuBar::installOn(QMainWindow *window)
{
    auto *bar = new QMenuBar(window);
    for (QMenu *menu : menus_)
        bar->addMenu(menu);
    window->setMenuBar(bar);
    // Shortcuts of the shared actions work in every window that shows them.
    for (QAction *action : std::as_const(items_))
        action->setShortcutContext(Qt::ApplicationShortcut);
}

void MainMenuBar::bindApplicationCommand(const QString &itemName, std::function<bool()> handler)
{
    appHandlers_.insert(itemName, std::move(handler));
}

namespace {

// The standard editing commands act on the focused text field first.
bool routeToFocusedTextField(const QString &itemName)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        if (itemName == QLatin1String("EditCut")) { line->cut(); return true; }
        if (itemName == QLatin1String("EditCopy")) { line->copy(); return true; }
        if (itemName == QLatin1String("EditPaste")) { line->paste(); return true; }
        if (itemName == QLatin1String("EditSelectAll")) { line->selectAll(); return true; }
        if (itemName == QLatin1String("EditUndo")) { line->undo(); return true; }
        if (itemName == QLatin1String("EditClear")) { line->del(); return true; }
        return false;
    }
    auto apply = [&](auto *edit) {
        if (itemName == QLatin1String("EditCut")) { edit->cut(); return true; }
        if (itemName == QLatin1String("EditCopy")) { edit->copy(); return true; }
        if (itemName == QLatin1String("EditPaste")) { edit->paste(); return true; }
        if (itemName == QLatin1String("EditSelectAll")) { edit->selectAll(); return true; }
        if (itemName == QLatin1String("EditUndo")) { edit->undo(); return true; }
        if (itemName == QLatin1String("EditClear")) { edit->textCursor().removeSelectedText(); return true; }
        return false;
    };
    if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        return apply(text);
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return apply(text);
    return false;
}

} // namespace

bool MainMenuBar::dispatch(const QString &itemName)
{
    bool handled = routeToFocusedTextField(itemName);
    if (!handled) {
        if (Window1 *w = DocWindowAndMenu1::getFrontWindow())
            handled = w->handleMenuCommand(itemName);
    }
    if (!handled) {
        auto it = appHandlers_.constFind(itemName);
        if (it != appHandlers_.constEnd() && *it)
            handled = (*it)();
    }
    refreshEnabling();
    return handled;
}

void MainMenuBar::refreshEnabling()
{
    if (Window1 *w = DocWindowAndMenu1::getFrontWindow())
        w->Event_EnableMenuItems();
}

WindowMenuItem::WindowMenuItem(Window1 *window, QObject *parent)
    : QAction(parent)
    , mWnd(window)
{
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

bool WindowMenuItem::Event_Action()
{
    if (mWnd) {
        mWnd->show();
        mWnd->raise();
        mWnd->activateWindow();
        DocWindowAndMenu1::noteActivated(mWnd);
    }
    return false;
}
