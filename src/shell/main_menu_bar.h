#pragma once
// The program's one menu bar. Its menus and items are shared by every section
// window: each window shows the same QMenu and QAction objects in a menu bar of
// its own. Everything else finds items by name and dispatches commands by name.

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QMenu;
class QMainWindow;
class QMenuBar;
class QWidget;
class Window1;

// One entry of a menu: a command, a separator (caption "-") or, with children,
// a sub-menu.
struct MenuEntry {
    QString name;
    QString caption;
    QString shortcut; // empty: none
    QList<MenuEntry> children;
};

// An item of the bar. It remembers whether it was reached by its keyboard
// shortcut, so that a shortcut shared with a text field's own command can be
// routed to the field.
class MenuItem : public QAction {
    Q_OBJECT

public:
    using QAction::QAction;
    bool viaShortcut() const { return viaShortcut_; }

protected:
    bool event(QEvent *e) override;

private:
    bool viaShortcut_ = false;
};

class MainMenuBar : public QObject {
    Q_OBJECT

public:
    // The shared instance, created on first use.
    static MainMenuBar &instance();

    // The menus and their entries as built, in menu order.
    static const QList<MenuEntry> &table();

    // The top-level menus in order (File, Edit, Section, Plot, Windows, Help).
    const QList<QMenu *> &menus() const { return menus_; }
    // A menu by name: the six top-level menus and the "Well Data" sub-menu.
    QMenu *menu(const QString &name) const { return menusByName_.value(name); }
    // Any entry of the bar by name, at every level: the menus' own actions,
    // items and separators.
    QAction *item(const QString &name) const { return items_.value(name); }
    // The caption of an entry as the table gives it (without the shortcut text
    // that an item may show beside it).
    static QString caption(const QAction *action);
    // The shortcut an entry shows, in the table's notation; empty for none.
    static QString shownShortcut(const QAction *action);

    // Gives a window its own menu bar holding the shared menus.
    void installOn(QMainWindow *window);
    // The same for a dialog: the bar stands above the rest of the dialog's
    // layout (a dialog without a layout gets a vertical one).
    void installOn(QDialog *dialog);

    // Commands the application serves whichever window is in front.
    void bindApplicationCommand(const QString &itemName, std::function<bool()> handler);
    // Commands a window other than a section window serves while it is active.
    void bindWindowCommand(QWidget *window, const QString &itemName, std::function<bool()> handler);
    // The enabling such a window runs, in place of a section window's, while it is active.
    void bindWindowEnabling(QWidget *window, std::function<void()> enabling);
    // For such an enabling: disables every item but the menus, the
    // application's commands and the named items.
    void disableItemsExcept(const QStringList &keep);

    // Carries out a chosen item as the user choosing it would: the enabling
    // runs first and a disabled item does nothing; then the focused text field
    // takes the standard edit commands, then the active section window's
    // binding runs, then the application's. While a modal dialog (a sheet, a
    // question) stands over that section window, neither its text fields nor
    // its binding take anything. Returns whether it was handled.
    bool dispatch(const QString &itemName);

    // The section window whose commands and enabling apply: the active window
    // when it is a section window; nullptr while another window is active; the
    // front section window when no window of the program is active.
    static Window1 *activeSectionWindow();

    // Which of the standard editing items (EditUndo, EditCut, EditCopy,
    // EditPaste, EditClear, EditSelectAll) would act on the text field that
    // has the keyboard: none when no text field has it.
    static QStringList editItemsThatCanAct();

    // Runs the active section window's enabling (before a menu opens, before a
    // shortcut, after commands and on activation); under a modal dialog of that
    // window only the application's items stay enabled.
    void refreshEnabling();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainMenuBar();
    QMenu *addMenu(const MenuEntry &top);
    void addEntries(QMenu *menu, const QList<MenuEntry> &entries);
    void itemChosen(MenuItem *action, const QString &name, bool checked);
    void forgetWhenDestroyed(QWidget *window);
    QMenuBar *newBar(QWidget *parent) const;

    QList<QMenu *> menus_;
    QHash<QString, QMenu *> menusByName_;
    QHash<QString, QAction *> items_;
    QHash<QString, std::function<bool()>> appHandlers_;
    QHash<QObject *, QHash<QString, std::function<bool()>>> windowHandlers_;
    QHash<QObject *, std::function<void()>> windowEnabling_;
};

inline MainMenuBar &mainMenuBar() { return MainMenuBar::instance(); }

// The Windows-menu entry of one section window.
class WindowMenuItem : public QAction {
    Q_OBJECT

public:
    explicit WindowMenuItem(Window1 *window, QObject *parent = nullptr);
    // True exactly when the entry stands for that very window.
    bool IsWindow(const Window1 *window) const { return window && mWnd == window; }
    // Brings the entry's window to the front; never reported as handled.
    bool Event_Action();

private:
    QPointer<Window1> mWnd;
};
