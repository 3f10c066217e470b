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

class QMenu;
class QMainWindow;
class Window1;

// One menu entry of the bar's table.
struct MenuEntry {
    QString name;
    QString caption; // "-" for a separator
    QString shortcut;
};

class MainMenuBar : public QObject {
    Q_OBJECT

public:
    // The shared instance, created on first use.
    static MainMenuBar &instance();

    // The top-level menus in order (File, Edit, Section, Plot, Windows, Help).
    const QList<QMenu *> &menus() const { return menus_; }
    QMenu *menu(const QString &name) const { return menusByName_.value(name); }
    QAction *item(const QString &name) const { return items_.value(name); }

    // Gives a window its own menu bar holding the shared menus.
    void installOn(QMainWindow *window);

    // Commands the application serves whichever window is in front.
    void bindApplicationCommand(const QString &itemName, std::function<bool()> handler);
    // Routes a chosen item: the focused text field's standard edit commands,
    // then the active section window, then the application.
    bool dispatch(const QString &itemName);

    // Runs the front section window's enabling (before a menu opens and after commands).
    void refreshEnabling();

private:
    MainMenuBar();
    QMenu *addMenu(const QString &name, const QString &caption, const QList<MenuEntry> &entries);
    void addEntries(QMenu *menu, const QList<MenuEntry> &entries);

    QList<QMenu *> menus_;
    QHash<QString, QMenu *> menusByName_;
    QHash<QString, QAction *> items_;
    QHash<QString, std::function<bool()>> appHandlers_;
};

inline MainMenuBar &mainMenuBar() { return MainMenuBar::instance(); }

// The Windows-menu entry of one section window.
class WindowMenuItem : public QAction {
    Q_OBJECT

public:
    explicit WindowMenuItem(Window1 *window, QObject *parent = nullptr);
    QPointer<Window1> mWnd;
    bool IsWindow(const Window1 *window) const { return window && mWnd == window; }
    // Brings the entry's window to the front.
    bool Event_Action();
};
