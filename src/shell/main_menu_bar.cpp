#include "shell/main_menu_bar.h"

#include "app/doc_window_and_menu.h"
#include "section_window/window1.h"
#include "toolkit/ui/modal_sheets.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionMenuItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <type_traits>

namespace {

const QString kSelectAll = QStringLiteral("EditSelectAll");
const QString kAddInterval = QStringLiteral("ModifyAddInterval");

// "Ctrl+A" belongs to two items. Qt fires neither action of an ambiguous
// shortcut, so only "Add Interval to Top" carries the key; "Select All" shows
// it beside its caption, and a focused text field takes the key for itself.
bool showsShortcutOnly(const QString &name) { return name == kSelectAll; }

bool isSeparator(const MenuEntry &e) { return e.caption == QLatin1String("-"); }

// A section window waiting on a sheet or a question of its own takes no
// command until it is answered. Qt keeps the mouse and keys from such a window,
// but not the shared menus' shortcuts, which another window's bar still
// carries, nor a window manager that hands the window the keyboard.
bool waitsOnModal(const Window1 *w) { return w && toolkit::modalDialogOver(w); }

// The menus' look: the style sets the shortcut column nearly flush with the
// menu's right edge ("Ctrl+Alt+Shift+I" touched it). Every item of a menu with
// shortcuts is widened by a gap, and the column moves left by as much.
class MenuStyle final : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
                item && item->reservedShortcutWidth > 0)
                result.rwidth() += gap(*item);
        }
        return result;
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
                item && item->reservedShortcutWidth > 0) {
                QStyleOptionMenuItem wider(*item);
                wider.reservedShortcutWidth += gap(*item);
                QProxyStyle::drawControl(element, &wider, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static int gap(const QStyleOptionMenuItem &item) { return QFontMetrics(item.font).height(); }
};

QStyle *menuStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

const QList<MenuEntry> &MainMenuBar::table()
{
    using S = QString;
    // clang-format off
    static const QList<MenuEntry> menus = {
        {S("FileMenu"), S("&File"), S(),
         {{S("FileNew"), S("New"), S("Ctrl+N"), {}},
          {S("UntitledSeparator2"), S("-"), S(), {}},
          {S("FileOpen"), S("Open"), S("Ctrl+O"), {}},
          {S("FileImportLithologytypes"), S("Import Lith/FM Types"), S("Ctrl+Shift+O"), {}},
          {S("FileParseColumn"), S("Parse Column"), S(), {}},
          {S("UntitledSeparator"), S("-"), S(), {}},
          {S("FileSave"), S("Save Data"), S("Ctrl+S"), {}},
          {S("FileSavePDF"), S("Save PDF"), S("Ctrl+Shift+S"), {}},
          {S("FileSaveSVGfile"), S("Save SVG file"), S("Ctrl+Alt+S"), {}},
          {S("FileSaveDefaults"), S("Save Defaults"), S(), {}},
          {S("UntitledSeparator6"), S("-"), S(), {}},
          {S("FileExportLithologyTypes"), S("Export Lithology Types"), S(), {}},
          {S("FileExportFormationTypes"), S("Export Formation Types"), S(), {}},
          {S("FileExportforSedLog"), S("Export for SedLog"), S(), {}},
          {S("UntitledSeparator0"), S("-"), S(), {}},
          {S("FileQuit"), S("E&xit"), S(), {}}}},
        {S("EditMenu"), S("&Edit"), S(),
         {{S("EditUndo"), S("&Undo"), S("Ctrl+Z"), {}},
          {S("EditSeparator1"), S("-"), S(), {}},
          {S("EditCut"), S("Cu&t"), S("Ctrl+X"), {}},
          {S("EditCopy"), S("&Copy"), S("Ctrl+C"), {}},
          {S("EditCopySection"), S("Copy Section"), S("Ctrl+Shift+C"), {}},
          {S("EditCopyLithologies"), S("Copy Lithologies"), S(), {}},
          {S("UntitledSeparator7"), S("-"), S(), {}},
          {S("EditPaste"), S("&Paste"), S("Ctrl+V"), {}},
          {S("EditPasteSection"), S("Paste Section"), S("Ctrl+Shift+V"), {}},
          {S("EditPasteLithologies"), S("Paste Lithologies"), S(), {}},
          {S("EditClear"), S("&Delete"), S(), {}},
          {S("EditSeparator2"), S("-"), S(), {}},
          {S("EditSelectAll"), S("Select &All"), S("Ctrl+A"), {}},
          {S("UntitledSeparator4"), S("-"), S(), {}},
          {S("EditFindinNotes"), S("Find in Notes"), S("Ctrl+F"), {}},
          {S("EditFindAgain"), S("Find Again"), S("Ctrl+G"), {}}}},
        {S("ModifyMenu"), S("Section"), S(),
         {{S("ModifyAddInterval"), S("Add Interval to Top"), S("Ctrl+A"), {}},
          {S("ModifyAddIntervaltoBase"), S("Add Interval to Base"), S("Ctrl+B"), {}},
          {S("ModifyInsertInterval"), S("Insert Below Selected"), S("Ctrl+Alt+Shift+I"), {}},
          {S("UntitledSeparator1"), S("-"), S(), {}},
          {S("SectionWellData"), S("Well Data"), S(),
           {{S("ModifyAddWellData"), S("Add Well Data"), S("Ctrl+D"), {}},
            {S("WellDataExtrapolateVelocities"), S("Extrapolate Velocities"), S(), {}}}},
          {S("UntitledSeparator8"), S("-"), S(), {}},
          {S("ModifyAddSample"), S("Add Sample"), S("Ctrl+Shift+A"), {}},
          {S("UntitledSeparator5"), S("-"), S(), {}},
          {S("ModifyDeleteSelectedInterval"), S("Delete Selected Interval"), S(), {}},
          {S("ModifyDeleteSelectedSample"), S("Delete Selected Sample"), S(), {}},
          {S("UntitledSeparator10"), S("-"), S(), {}},
          {S("SectionSetPlotScale"), S("Set Plot Scale..."), S(), {}}}},
        {S("PlotMenu"), S("Plot"), S(),
         {{S("PlotSection"), S("Section"), S(), {}},
          {S("PlotSamples"), S("Samples"), S(), {}},
          {S("UntitledSeparator9"), S("-"), S(), {}},
          {S("PlotLegend"), S("Legend"), S(), {}},
          {S("PlotLabels"), S("Labels"), S(), {}}}},
        {S("WindowsMenu"), S("Windows"), S(),
         {{S("WindowsInspectorPalette"), S("Inspector Palette"), S("Ctrl+Shift+I"), {}},
          {S("UntitledSeparator3"), S("-"), S(), {}},
          {S("WindowsAboutBrevanVadizar"), S("About Brevan Vadizar"), S(), {}}}},
        {S("HelpMenu"), S("Help"), S(),
         {{S("HelpBrevanVadizarHelp"), S("Brevan Vadizar Help"), S(), {}}}},
    };
    // clang-format on
    return menus;
}

bool MenuItem::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        viaShortcut_ = true;
        const bool result = QAction::event(e);
        viaShortcut_ = false;
        return result;
    }
    return QAction::event(e);
}

MainMenuBar &MainMenuBar::instance()
{
    static MainMenuBar *bar = new MainMenuBar;
    return *bar;
}

MainMenuBar::MainMenuBar()
{
    for (const MenuEntry &top : table())
        menus_.append(addMenu(top));
    // Shortcuts obey the enabling rules too: the enabling runs before Qt
    // looks a key combination up among the shortcuts.
    qApp->installEventFilter(this);
}

QMenu *MainMenuBar::addMenu(const MenuEntry &top)
{
    auto *menu = new QMenu(top.caption);
    menu->setStyle(menuStyle());
    menu->setObjectName(top.name);
    menu->menuAction()->setObjectName(top.name);
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::refreshEnabling);
    menusByName_.insert(top.name, menu);
    items_.insert(top.name, menu->menuAction());
    addEntries(menu, top.children);
    return menu;
}

void MainMenuBar::addEntries(QMenu *menu, const QList<MenuEntry> &entries)
{
    for (const MenuEntry &e : entries) {
        if (!e.children.isEmpty()) {
            QMenu *sub = addMenu(e);
            sub->setParent(menu, sub->windowFlags());
            menu->addMenu(sub);
            continue;
        }
        QAction *action = nullptr;
        if (isSeparator(e)) {
            action = menu->addSeparator();
        } else {
            auto *item = new MenuItem(e.caption, menu);
            if (showsShortcutOnly(e.name))
                item->setText(e.caption + QLatin1Char('\t') + e.shortcut);
            else if (!e.shortcut.isEmpty())
                item->setShortcut(QKeySequence(e.shortcut, QKeySequence::PortableText));
            item->setShortcutContext(Qt::ApplicationShortcut);
            if (e.name == QLatin1String("FileQuit"))
                item->setMenuRole(QAction::QuitRole);
            else if (e.name == QLatin1String("WindowsAboutBrevanVadizar"))
                item->setMenuRole(QAction::AboutRole);
            else
                item->setMenuRole(QAction::NoRole);
            // The Plot switches show their option with a check mark.
            if (e.name.startsWith(QLatin1String("Plot")))
                item->setCheckable(true);
            const QString name = e.name;
            connect(item, &QAction::triggered, this,
                    [this, item, name](bool checked) { itemChosen(item, name, checked); });
            menu->addAction(item);
            action = item;
        }
        action->setObjectName(e.name);
        items_.insert(e.name, action);
    }
}

QString MainMenuBar::caption(const QAction *action)
{
    return action ? action->text().section(QLatin1Char('\t'), 0, 0) : QString();
}

QString MainMenuBar::shownShortcut(const QAction *action)
{
    if (!action)
        return QString();
    const QString text = action->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        return text.mid(tab + 1);
    return action->shortcut().toString(QKeySequence::PortableText);
}

QMenuBar *MainMenuBar::newBar(QWidget *parent) const
{
    auto *bar = new QMenuBar(parent);
    for (QMenu *menu : std::as_const(menus_))
        bar->addMenu(menu);
    return bar;
}

void MainMenuBar::installOn(QMainWindow *window) { window->setMenuBar(newBar(window)); }

void MainMenuBar::installOn(QDialog *dialog)
{
    QLayout *layout = dialog->layout();
    if (!layout) {
        layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->setMenuBar(newBar(dialog));
}

void MainMenuBar::disableItemsExcept(const QStringList &keep)
{
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        const QString &name = it.key();
        if (menusByName_.contains(name) || appHandlers_.contains(name)
            || name == QLatin1String("FileQuit") || keep.contains(name))
            continue;
        it.value()->setEnabled(false);
    }
}

void MainMenuBar::bindApplicationCommand(const QString &itemName, std::function<bool()> handler)
{
    appHandlers_.insert(itemName, std::move(handler));
}

void MainMenuBar::bindWindowCommand(QWidget *window, const QString &itemName,
                                    std::function<bool()> handler)
{
    if (!window)
        return;
    forgetWhenDestroyed(window);
    windowHandlers_[window].insert(itemName, std::move(handler));
}

void MainMenuBar::bindWindowEnabling(QWidget *window, std::function<void()> enabling)
{
    if (!window)
        return;
    forgetWhenDestroyed(window);
    windowEnabling_.insert(window, std::move(enabling));
}

void MainMenuBar::forgetWhenDestroyed(QWidget *window)
{
    if (windowHandlers_.contains(window) || windowEnabling_.contains(window))
        return;
    connect(window, &QObject::destroyed, this, [this](QObject *gone) {
        windowHandlers_.remove(gone);
        windowEnabling_.remove(gone);
    });
}

namespace {

QWidget *focusedTextField()
{
    QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus)
        || qobject_cast<QTextEdit *>(focus))
        return focus;
    if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->lineEdit())
        return combo->lineEdit();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
        return spin->findChild<QLineEdit *>();
    return nullptr;
}

// Carries out a standard editing command in a text field; false for a name
// that is none.
template <typename Edit>
bool applyEditCommand(Edit *edit, const QString &itemName)
{
    if (itemName == QLatin1String("EditCut"))
        edit->cut();
    else if (itemName == QLatin1String("EditCopy"))
        edit->copy();
    else if (itemName == QLatin1String("EditPaste"))
        edit->paste();
    else if (itemName == kSelectAll)
        edit->selectAll();
    else if (itemName == QLatin1String("EditUndo"))
        edit->undo();
    else if (itemName == QLatin1String("EditClear")) {
        // "Delete" removes the selected text and nothing else.
        if (edit->isReadOnly())
            return true;
        if constexpr (std::is_same_v<Edit, QLineEdit>) {
            if (edit->hasSelectedText())
                edit->del();
        } else {
            edit->textCursor().removeSelectedText();
        }
    } else
        return false;
    return true;
}

// The standard editing commands act on the focused text field first.
bool routeToFocusedTextField(const QString &itemName)
{
    QWidget *field = focusedTextField();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return applyEditCommand(line, itemName);
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        return applyEditCommand(text, itemName);
    if (auto *text = qobject_cast<QTextEdit *>(field))
        return applyEditCommand(text, itemName);
    return false;
}

} // namespace

void MainMenuBar::itemChosen(MenuItem *action, const QString &name, bool checked)
{
    // Qt flips a checkable item before it reports the choice; the Plot
    // commands flip their own mark, so the choice starts from the mark as shown.
    if (action->isCheckable()) {
        const QSignalBlocker block(action);
        action->setChecked(!checked);
    }
    // Ctrl+A in a text field selects the field's text; a text field normally
    // takes the key before any shortcut, this covers the fields that do not.
    if (name == kAddInterval && action->viaShortcut() && !waitsOnModal(activeSectionWindow())
        && routeToFocusedTextField(kSelectAll))
        return;
    if (name == QLatin1String("FileQuit")) {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
        return;
    }
    dispatch(name);
}

namespace {

// What the standard editing items can do in a field, given what it holds.
QStringList editItemsFor(bool undo, bool selection, bool readOnly, bool empty)
{
    QStringList items;
    if (undo && !readOnly)
        items << QStringLiteral("EditUndo");
    if (selection) {
        if (!readOnly)
            items << QStringLiteral("EditCut") << QStringLiteral("EditClear");
        items << QStringLiteral("EditCopy");
    }
    if (!readOnly && !QGuiApplication::clipboard()->text().isEmpty())
        items << QStringLiteral("EditPaste");
    if (!empty)
        items << kSelectAll;
    return items;
}

} // namespace

QStringList MainMenuBar::editItemsThatCanAct()
{
    QWidget *field = focusedTextField();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return editItemsFor(line->isUndoAvailable(), line->hasSelectedText(), line->isReadOnly(),
                            line->text().isEmpty());
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        return editItemsFor(text->document()->isUndoAvailable(), text->textCursor().hasSelection(),
                            text->isReadOnly(), text->document()->isEmpty());
    if (auto *text = qobject_cast<QTextEdit *>(field))
        return editItemsFor(text->document()->isUndoAvailable(), text->textCursor().hasSelection(),
                            text->isReadOnly(), text->document()->isEmpty());
    return {};
}

Window1 *MainMenuBar::activeSectionWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (!active)
        return DocWindowAndMenu1::getFrontWindow();
    return qobject_cast<Window1 *>(active);
}

bool MainMenuBar::dispatch(const QString &itemName)
{
    refreshEnabling();
    if (QAction *action = item(itemName); action && !action->isEnabled())
        return false;

    // Under a modal dialog the window's commands and its text fields take
    // nothing, whatever the enabling said; the application's commands still act.
    Window1 *w = activeSectionWindow();
    const bool heldBack = waitsOnModal(w);
    bool handled = !heldBack && routeToFocusedTextField(itemName);
    if (!handled && !heldBack) {
        if (w) {
            handled = w->handleMenuCommand(itemName);
        } else if (QWidget *active = QApplication::activeWindow()) {
            const auto own = windowHandlers_.constFind(active);
            if (own != windowHandlers_.constEnd()) {
                const auto it = own->constFind(itemName);
                if (it != own->constEnd() && *it)
                    handled = (*it)();
            }
        }
    }
    if (!handled) {
        const auto it = appHandlers_.constFind(itemName);
        if (it != appHandlers_.constEnd() && *it)
            handled = (*it)();
    }
    // The command may have changed what the items offer.
    refreshEnabling();
    return handled;
}

void MainMenuBar::refreshEnabling()
{
    Window1 *w = activeSectionWindow();
    const auto own = w ? windowEnabling_.constEnd() : windowEnabling_.constFind(QApplication::activeWindow());
    if (!w && (own == windowEnabling_.constEnd() || !*own))
        return;
    // Items enable themselves; the enabling then turns off what does not apply.
    for (QAction *action : std::as_const(items_))
        action->setEnabled(true);
    if (w) {
        w->Event_EnableMenuItems();
        // The window's items show what a waiting window does with them: nothing.
        if (waitsOnModal(w))
            disableItemsExcept({});
    } else {
        (*own)();
    }
}

bool MainMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // A key combination reaches the window as a shortcut override before Qt
    // looks it up among the shortcuts; only combinations with a modifier can
    // be menu shortcuts here.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow()) {
        const auto mods = static_cast<QKeyEvent *>(event)->modifiers();
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            refreshEnabling();
    }
    return QObject::eventFilter(watched, event);
}

WindowMenuItem::WindowMenuItem(Window1 *window, QObject *parent)
    : QAction(parent)
    , mWnd(window)
{
    setCheckable(true);
    connect(this, &QAction::triggered, this, [this](bool checked) {
        // The mark follows the active window, not the click.
        {
            const QSignalBlocker block(this);
            setChecked(!checked);
        }
        Event_Action();
    });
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
