// The whole menu bar through a real section window: every entry's name,
// caption, shortcut and enabled state, the routing of chosen items and the
// shortcuts, Ctrl+A included.

#include "shell_support.h"
#include "support/ui_support.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/tab_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTextCursor>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using namespace shelltest;

namespace {

// One expected entry of the bar. An empty caption marks a separator, and the two flags give the
// enabled state before and after fillSection has run. A null captionFull means that the caption is
// the same in both states.
struct Row {
    const char *name;
    const char *caption;
    const char *shortcut;
    bool enabledEmpty;
    bool enabledFull;
    const char *captionFull = nullptr; // when the caption follows the section
};

// The bar in menu order; the "Well Data" entries follow their holder.
// clang-format off
const Row kBar[] = {
    {"FileMenu", "&File", "", true, true},
    {"FileNew", "New", "Ctrl+N", true, true},
    {"UntitledSeparator2", "", "", true, true},
    {"FileOpen", "Open", "Ctrl+O", true, true},
    {"FileImportLithologytypes", "Import Lith/FM Types", "Ctrl+Shift+O", true, true},
    {"FileParseColumn", "Parse Column", "", true, true},
    {"UntitledSeparator", "", "", true, true},
    {"FileSave", "Save Data", "Ctrl+S", false, true},
    {"FileSavePDF", "Save PDF", "Ctrl+Shift+S", false, true},
    {"FileSaveSVGfile", "Save SVG file", "Ctrl+Alt+S", false, true},
    {"FileSaveDefaults", "Save Defaults", "", true, true},
    {"UntitledSeparator6", "", "", true, true},
    {"FileExportLithologyTypes", "Export Lithology Types", "", true, true},
    {"FileExportFormationTypes", "Export Formation Types", "", true, true},
    {"FileExportforSedLog", "Export for SedLog", "", false, true},
    {"UntitledSeparator0", "", "", true, true},
    {"FileQuit", "E&xit", "", true, true},
    {"EditMenu", "&Edit", "", true, true},
    {"EditUndo", "&Undo", "Ctrl+Z", false, false},
    {"EditSeparator1", "", "", true, true},
    {"EditCut", "Cu&t", "Ctrl+X", false, false},
    {"EditCopy", "&Copy", "Ctrl+C", false, false},
    {"EditCopySection", "Copy Section", "Ctrl+Shift+C", false, true},
    {"EditCopyLithologies", "Copy Lithologies", "", true, true},
    {"UntitledSeparator7", "", "", true, true},
    {"EditPaste", "&Paste", "Ctrl+V", false, false},
    {"EditPasteSection", "Paste Section", "Ctrl+Shift+V", true, true},
    {"EditPasteLithologies", "Paste Lithologies", "", true, true},
    {"EditClear", "&Delete", "", false, false},
    {"EditSeparator2", "", "", true, true},
    {"EditSelectAll", "Select &All", "Ctrl+A", false, false},
    {"UntitledSeparator4", "", "", true, true},
    {"EditFindinNotes", "Find in Notes", "Ctrl+F", true, true},
    {"EditFindAgain", "Find Again", "Ctrl+G", true, true},
    {"ModifyMenu", "Section", "", true, true},
    {"ModifyAddInterval", "Add Interval", "Ctrl+A", true, true, "Add Interval to Top"},
    {"ModifyAddIntervaltoBase", "Add Interval to Base", "Ctrl+B", false, true},
    {"ModifyInsertInterval", "Insert Below Selected", "Ctrl+Alt+Shift+I", false, true},
    {"UntitledSeparator1", "", "", true, true},
    {"SectionWellData", "Well Data", "", true, true},
    {"ModifyAddWellData", "Add Well Data", "Ctrl+D", true, true},
    {"WellDataExtrapolateVelocities", "Extrapolate Velocities", "", false, true},
    {"UntitledSeparator8", "", "", true, true},
    {"ModifyAddSample", "Add Sample", "Ctrl+Shift+A", false, true},
    {"UntitledSeparator5", "", "", true, true},
    {"ModifyDeleteSelectedInterval", "Delete Selected Interval", "", false, true},
    {"ModifyDeleteSelectedSample", "Delete Selected Sample", "", false, true},
    {"UntitledSeparator10", "", "", true, true},
    {"SectionSetPlotScale", "Set Plot Scale...", "", true, true},
    {"PlotMenu", "Plot", "", true, true},
    {"PlotSection", "Section", "", true, true},
    {"PlotSamples", "Samples", "", true, true},
    {"UntitledSeparator9", "", "", true, true},
    {"PlotLegend", "Legend", "", true, true},
    {"PlotLabels", "Labels", "", true, true},
    {"WindowsMenu", "Windows", "", true, true},
    {"WindowsInspectorPalette", "Inspector Palette", "Ctrl+Shift+I", true, true},
    {"UntitledSeparator3", "", "", true, true},
    {"WindowsAboutBrevanVadizar", "About Brevan Vadizar", "", true, true},
    {"HelpMenu", "Help", "", true, true},
    {"HelpBrevanVadizarHelp", "Brevan Vadizar Help", "", true, true},
};
// clang-format on

// The bar's built entries in menu order (the windows' own entries left out).
QList<QAction *> builtEntries()
{
    // The order of this list has to match kBar, since the test pairs the two by index. A menu's
    // own action comes first, then its items, with the items of a submenu directly after their
    // holder. The walk goes one level down, so a submenu inside a submenu would not be listed.
    // Window entries are skipped because their number depends on the windows open.
    QList<QAction *> out;
    for (QMenu *menu : mainMenuBar().menus()) {
        out << menu->menuAction();
        for (QAction *a : menu->actions()) {
            if (qobject_cast<WindowMenuItem *>(a))
                continue;
            out << a;
            if (a->menu())
                out << a->menu()->actions();
        }
    }
    return out;
}

// Separators are mapped to an empty text here, so they compare equal to the empty captions in kBar
// whatever the bar would report for them.
QString captionOf(QAction *a) { return a->isSeparator() ? QString() : MainMenuBar::caption(a); }

// Gives the section what the count-dependent items wait for: intervals, a sample lying in interval
// 1, and the velocity option. The fields are written directly and nothing is refreshed, so the
// menu states stay as they were until a menu is opened or the enabling is run.
void fillSection(Window1 *w)
{
    w->section.intervals = {intervalWithNotes(QString()), intervalWithNotes(QString())};
    w->section.samples = {sampleWithDescription(QString(), 1)};
    w->section.hasVelocity = true;
}

// Opens a menu as the user would; its enabling runs before it shows.
void openAndClose(const char *menuName)
{
    QMenu *menu = mainMenuBar().menu(QLatin1String(menuName));
    // popup returns at once, whereas exec would block the test until someone closed the menu. The
    // menu is hidden again so that it does not keep the keyboard and mouse for the steps that
    // follow.
    menu->popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    menu->hide();
}

} // namespace

using MenuBarTest = AppFixture;

TEST_F(MenuBarTest, EveryEntryWithItsCaptionShortcutAndEnabling)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    activate(w);
    EXPECT_EQ(&MainMenuBar::instance(), &mainMenuBar());

    const QList<QAction *> entries = builtEntries();
    const qsizetype rows = sizeof(kBar) / sizeof(kBar[0]);
    ASSERT_EQ(rows, 61);
    // This has to be an ASSERT: the loop below reads entries.at(i) for the whole length of kBar,
    // and a shorter list would be indexed past its end.
    ASSERT_EQ(entries.size(), rows);
    QSet<QString> names;
    for (QAction *a : entries)
        names.insert(a->objectName());
    // Items are looked up by name, so two actions sharing one would make a lookup ambiguous. A set
    // drops duplicates: with one name used twice it would hold 60 names against 61 rows.
    EXPECT_EQ(names.size(), rows) << "names are unique across the bar";

    // The empty state has to be checked first, because fillSection is not undone between the
    // passes.
    for (const bool full : {false, true}) {
        if (full)
            fillSection(w);
        // Just one menu is opened in a pass, yet the whole table is checked afterwards. Opening
        // any menu must therefore bring the entire bar up to date: in the full pass it is the File
        // menu that is opened, and the Section menu's captions and states must have followed.
        openAndClose(full ? "FileMenu" : "ModifyMenu");
        for (qsizetype i = 0; i < rows; ++i) {
            const Row &row = kBar[i];
            QAction *a = entries.at(i);
            SCOPED_TRACE(row.name);
            EXPECT_EQ(a->objectName(), QLatin1String(row.name));
            EXPECT_EQ(mainMenuBar().item(QLatin1String(row.name)), a);
            const bool separator = QByteArray(row.caption).isEmpty();
            EXPECT_EQ(a->isSeparator(), separator);
            // For ModifyAddInterval this picks "Add Interval" in the empty pass and "Add Interval
            // to Top" in the full one. Rows without a captionFull use the same text twice.
            const char *caption = full && row.captionFull ? row.captionFull : row.caption;
            EXPECT_EQ(captionOf(a), QLatin1String(caption));
            // The shortcut shown is compared, not QAction::shortcut, because the two can differ.
            // Select All and Add Interval both display Ctrl+A, but Select All carries no real key,
            // as the last check of this test confirms.
            EXPECT_EQ(MainMenuBar::shownShortcut(a), QLatin1String(row.shortcut));
            EXPECT_EQ(a->isEnabled(), full ? row.enabledFull : row.enabledEmpty);
            EXPECT_TRUE(a->isVisible());
        }
    }
    // These counts include separators but not the menu's own action: the File part of kBar has 17
    // rows, one of them the menu itself, which leaves 16.
    EXPECT_EQ(mainMenuBar().menu(QStringLiteral("FileMenu"))->actions().size(), 16);
    EXPECT_EQ(mainMenuBar().menu(QStringLiteral("EditMenu"))->actions().size(), 16);
    // On macOS, Qt uses these roles to move the items into the application menu.
    EXPECT_EQ(mainMenuBar().item(QStringLiteral("FileQuit"))->menuRole(), QAction::QuitRole);
    EXPECT_EQ(mainMenuBar().item(QStringLiteral("WindowsAboutBrevanVadizar"))->menuRole(),
              QAction::AboutRole);
    // One key, one action: Qt fires neither of two actions sharing a shortcut.
    EXPECT_TRUE(mainMenuBar().item(QStringLiteral("EditSelectAll"))->shortcut().isEmpty());
}

// A command bound under a name the bar does not have could never be chosen.
TEST_F(MenuBarTest, EveryBoundCommandIsAnItemOfTheBar)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    const QList<QAction *> entries = builtEntries();
    // A lower bound keeps the loop from passing without having checked anything, as it would if
    // the window had bound no commands.
    ASSERT_GE(w->menuHandlers.size(), 31);
    for (auto it = w->menuHandlers.cbegin(); it != w->menuHandlers.cend(); ++it) {
        QAction *item = mainMenuBar().item(it.key());
        ASSERT_NE(item, nullptr) << it.key().toStdString();
        // Being found by name is not enough. The item must also belong to the built part of the
        // bar, and the next two checks rule out separators and submenu holders, which are not
        // commands a user can choose.
        EXPECT_TRUE(entries.contains(item)) << it.key().toStdString();
        EXPECT_FALSE(item->isSeparator()) << it.key().toStdString();
        EXPECT_EQ(item->menu(), nullptr) << it.key().toStdString() << " is a menu";
    }
}

TEST_F(MenuBarTest, EnablingRulesAreIndependentAndFollowTheActiveWindow)
{
    // The first window has a sample but no intervals, and the second gets intervals and velocity
    // but no sample. With the conditions split this way, an item that looked at the wrong count
    // would show up, which the empty and full sections of the table test cannot reveal.
    Window1 *a = frontWindow();
    a->section.samples = {sampleWithDescription(QString(), 1)};
    // This reads the state as it stands and refreshes nothing, so a menu has to be opened after
    // each change before it is asked.
    auto enabled = [](const char *name) { return mainMenuBar().item(QLatin1String(name))->isEnabled(); };
    activate(a);
    openAndClose("ModifyMenu");
    // Samples without intervals: the sample can be deleted, none added.
    EXPECT_TRUE(enabled("ModifyDeleteSelectedSample"));
    EXPECT_FALSE(enabled("ModifyAddSample"));
    EXPECT_FALSE(enabled("WellDataExtrapolateVelocities"));

    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *b = frontWindow();
    ASSERT_NE(a, b);
    b->section.intervals = {intervalWithNotes(QString())};
    b->section.hasVelocity = true;
    activate(b);
    openAndClose("FileMenu");
    EXPECT_TRUE(enabled("ModifyAddSample"));
    EXPECT_FALSE(enabled("ModifyDeleteSelectedSample"));
    EXPECT_TRUE(enabled("WellDataExtrapolateVelocities"));

    // Going back to the first window must bring its own states back. The caption is plain again
    // too: that section still has no intervals, and its sample alone does not add "to Top".
    activate(a);
    openAndClose("FileMenu");
    EXPECT_FALSE(enabled("ModifyAddSample"));
    EXPECT_EQ(MainMenuBar::caption(mainMenuBar().item(QStringLiteral("ModifyAddInterval"))),
              QStringLiteral("Add Interval"));
}

TEST_F(MenuBarTest, ShortcutsObeyTheEnablingAfterTheSectionChanges)
{
    Window1 *w = frontWindow();
    activate(w);
    int saves = 0;
    // Inserting under an existing name replaces the window's command, so the real save does not
    // run and the test can simply count the calls.
    w->menuHandlers.insert(QStringLiteral("FileSave"), [&] { ++saves; return true; });
    w->Canvas1()->setFocus();
    QTest::keyClick(w->Canvas1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0) << "no intervals: Save Data is disabled";
    // The section gains an interval without any menu command in between.
    w->section.intervals = {intervalWithNotes(QString())};
    // No menu is opened and no refresh is called before this key press, so the shortcut itself has
    // to check the section afresh. With a state left over from the first press, the item would
    // still be disabled and the count would stay 0.
    QTest::keyClick(w->Canvas1(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    // A disabled item cannot be chosen by name either.
    w->section.intervals.clear();
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileSave")));
    EXPECT_EQ(saves, 1);
}

TEST_F(MenuBarTest, CtrlASelectsAllInATextFieldAndAddsAnIntervalElsewhere)
{
    Window1 *w = frontWindow();
    activate(w);
    int adds = 0;
    w->menuHandlers.insert(QStringLiteral("ModifyAddInterval"), [&] { ++adds; return true; });
    auto *field = new QLineEdit(QStringLiteral("sandstone"), w->centralWidget());
    // The field must be shown before it is given the focus, since a hidden widget does not receive
    // it. The deselect below makes sure that a selection found afterwards comes from the key
    // press.
    field->show();
    field->setFocus();
    field->deselect();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("sandstone"));
    EXPECT_EQ(adds, 0);
    // An empty field takes the key as well, and the menu, like the key, offers
    // nothing to select there.
    field->clear();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(adds, 0);
    mainMenuBar().refreshEnabling();
    EXPECT_FALSE(mainMenuBar().item(QStringLiteral("EditSelectAll"))->isEnabled());
    // The text is put back while the field is about to lose the focus, so that Select All has
    // something to select when the field is focused again further down.
    field->setText(QStringLiteral("sandstone"));

    w->Canvas1()->setFocus();
    QTest::keyClick(w->Canvas1(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(adds, 1);

    // Chosen from the menus: Select All acts on the focused field only, and
    // Add Interval to Top adds whatever has the focus.
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("EditSelectAll")));
    field->setFocus();
    field->deselect();
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditSelectAll")));
    EXPECT_EQ(field->selectedText(), QStringLiteral("sandstone"));
    // The action is triggered directly while the text field still has the focus. The key would
    // have selected the field's text here, but the menu item adds an interval, taking the count
    // from 1 to 2.
    mainMenuBar().item(QStringLiteral("ModifyAddInterval"))->trigger();
    EXPECT_EQ(adds, 2);
}

TEST_F(MenuBarTest, RoutingFocusedFieldThenActiveWindowThenApplication)
{
    Window1 *w = frontWindow();
    activate(w);
    int windowCopies = 0;
    w->menuHandlers.insert(QStringLiteral("EditCopy"), [&] { ++windowCopies; return true; });
    auto *field = new QLineEdit(QStringLiteral("dolomite"), w->centralWidget());
    field->show();
    field->setFocus();
    field->selectAll();
    // Clearing the clipboard first means that "dolomite" can only have come from the copy made on
    // the next line.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditCopy")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("dolomite"));
    EXPECT_EQ(windowCopies, 0);
    // With the focus off the text field, the same command now falls through to the binding of the
    // active window.
    w->Canvas1()->setFocus();
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditCopy")));
    EXPECT_EQ(windowCopies, 1);

    // Each window runs its own binding: the command reaches the active one.
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *second = frontWindow();
    activate(second);
    int secondCopies = 0;
    second->menuHandlers.insert(QStringLiteral("EditCopy"), [&] { ++secondCopies; return true; });
    second->Canvas1()->setFocus();
    // trigger goes straight to the action and not through dispatch, so the enabling is first
    // brought into line with the new window and its focused column.
    mainMenuBar().refreshEnabling();
    mainMenuBar().item(QStringLiteral("EditCopy"))->trigger();
    EXPECT_EQ(secondCopies, 1);
    EXPECT_EQ(windowCopies, 1);
}

TEST_F(MenuBarTest, StandardEditItemsActOnTheFocusedField)
{
    Window1 *w = frontWindow();
    activate(w);
    auto *line = new QLineEdit(w->centralWidget());
    auto *area = new QPlainTextEdit(w->centralWidget());
    // The line edit and the text area have different interfaces for setting, reading and selecting
    // text. Wrapping them in the same four members lets one sequence of edits run unchanged on
    // both.
    struct Field {
        QWidget *widget;
        std::function<void(const QString &)> setText;
        std::function<QString()> text;
        std::function<void(int, int)> select; // from, length
    };
    const Field fields[] = {
        {line, [&](const QString &t) { line->setText(t); }, [&] { return line->text(); },
         [&](int from, int length) { line->setSelection(from, length); }},
        {area, [&](const QString &t) { area->setPlainText(t); }, [&] { return area->toPlainText(); },
         [&](int from, int length) {
             // textCursor returns a copy, so the changed cursor has to be set back on the widget.
             // The first setPosition places the anchor and the second stretches the selection from
             // it; with a length of 0 both fall together and nothing is selected.
             QTextCursor c = area->textCursor();
             c.setPosition(from);
             c.setPosition(from + length, QTextCursor::KeepAnchor);
             area->setTextCursor(c);
         }},
    };
    auto run = [](const char *name) { return mainMenuBar().dispatch(QLatin1String(name)); };
    for (const Field &f : fields) {
        SCOPED_TRACE(f.widget->metaObject()->className());
        f.widget->show();
        f.widget->setFocus();
        f.setText(QStringLiteral("sandstone"));
        // Characters 4 to 8 of "sandstone" are "stone". Cutting them leaves "sand" with the cursor
        // at its end, so pasting there gives the full word again.
        f.select(4, 5);
        EXPECT_TRUE(run("EditCut"));
        EXPECT_EQ(f.text(), QStringLiteral("sand"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("stone"));
        EXPECT_TRUE(run("EditPaste"));
        EXPECT_EQ(f.text(), QStringLiteral("sandstone"));
        // "Delete" takes the selection only, and is not offered without one.
        f.select(4, 0);
        EXPECT_FALSE(run("EditClear"));
        EXPECT_EQ(f.text(), QStringLiteral("sandstone"));
        f.select(0, 4);
        EXPECT_TRUE(run("EditClear"));
        EXPECT_EQ(f.text(), QStringLiteral("stone"));
        // Undo has to take back just the last step. Deleting the first four characters left
        // "stone", and one undo restores "sandstone" without touching the earlier cut and paste.
        EXPECT_TRUE(run("EditUndo"));
        EXPECT_EQ(f.text(), QStringLiteral("sandstone"));
    }
}

// No item is offered that would then do nothing: a selection command without
// a selection says why, Add Sample and Insert Below Selected begin their entry
// all the same, and the standard editing items wait for something to act on.
TEST_F(MenuBarTest, NoEnabledCommandSilentlyDoesNothing)
{
    Window1 *w = frontWindow();
    activate(w);
    w->section.intervals = {intervalWithNotes(QStringLiteral("a")), intervalWithNotes(QStringLiteral("b"))};
    w->section.samples = {sampleWithDescription(QString(), 1)};
    // None of these values points at an existing entry: 0 and -1 lie below the first interval, and
    // 3 lies beyond the two there are. There is one sample, so its out-of-range value is 2 when
    // the interval's is 3.
    for (const qint64 selection : {qint64(0), qint64(3), qint64(-1)}) {
        SCOPED_TRACE(selection);
        w->intervalToDisplay = selection;
        w->sampleToDisplay = selection == 3 ? 2 : selection;
        // A round ends with a sample entry still begun, so both flags are cleared before the next
        // one. Otherwise the later checks could pass on a flag left over from the round before.
        w->addingInterval = false;
        w->addingSample = false;
        // Enabled by the counts, whatever is selected.
        mainMenuBar().refreshEnabling();
        for (const char *name : {"ModifyInsertInterval", "ModifyDeleteSelectedInterval",
                                 "ModifyDeleteSelectedSample", "ModifyAddSample"})
            EXPECT_TRUE(mainMenuBar().item(QLatin1String(name))->isEnabled()) << name;

        // Shown messages pile up over the rounds, so the count is taken first and exactly two more
        // are expected: one for the interval and one for the sample. The refusal must also come
        // before any question about deleting, hence the empty list of confirmations.
        const qsizetype told = prompts().messagesShown.size();
        prompts().script.push_back(
            ExpectMessage{QStringLiteral("No interval is selected. Select the interval to "
                                         "delete in the list or on the column, then "
                                         "choose Delete Selected Interval again.")});
        EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedInterval")));
        prompts().script.push_back(ExpectMessage{QStringLiteral("No sample is selected. Select the sample to "
                                                                "delete in the list or on the column, then "
                                                                "choose Delete Selected Sample again.")});
        EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("ModifyDeleteSelectedSample")));
        EXPECT_EQ(prompts().messagesShown.size(), told + 2);
        EXPECT_TRUE(prompts().confirmsShown.isEmpty());
        EXPECT_EQ(w->nIntervals(), 2);
        EXPECT_EQ(w->nSamples(), 1);

        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyInsertInterval")));
        EXPECT_TRUE(w->addingInterval);
        EXPECT_EQ(w->addWhere, QStringLiteral("i"));
        w->PushButtonCancel()->click();
        // The insertion and its cancelling may have moved the selection, so it is set again to let
        // Add Sample start from the same invalid value. The new sample then has interval number 0,
        // which names no interval, as numbering starts at 1.
        w->intervalToDisplay = selection;
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddSample")));
        EXPECT_TRUE(w->addingSample);
        EXPECT_EQ(w->tempSample->Interval_num, 0);
    }

    // Extrapolate Velocities with no velocity to carry says so.
    w->section.hasVelocity = true;
    prompts().script.push_back(
        ExpectMessage{QStringLiteral("No interval has a sonic velocity above 0, so there is no velocity to "
                                     "extrapolate. Nothing was changed.")});
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("WellDataExtrapolateVelocities")));
    // The item was already enabled by hasVelocity, which says nothing about the values. One
    // velocity above 0 is what turns the refusal into a run that reports success.
    w->section.intervals.change(1, [&](auto &e) { e.velocity = 2000; });
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("WellDataExtrapolateVelocities")));
    EXPECT_EQ(w->section.intervals[0].velocity, 2000);

    // The standard editing items act on a text field, each when it has
    // something to act on; Copy also on the column while it has the focus.
    auto offered = [&] {
        // Focus, selection and clipboard change between the calls, so the states are worked out
        // anew each time. The names come back in the order of the list with "Edit" cut off, so
        // EditSelectAll is reported as SelectAll.
        mainMenuBar().refreshEnabling();
        QStringList names;
        for (const char *name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            if (mainMenuBar().item(QLatin1String(name))->isEnabled())
                names << QLatin1String(name).mid(4);
        return names;
    };
    // With text on the clipboard, Paste has something to insert, so its absence for the list and
    // the column must be due to the focus.
    toolkit::setClipboardText(QStringLiteral("2.5"));
    w->ListboxIntervals()->setFocus();
    EXPECT_EQ(offered(), QStringList());
    w->Canvas1()->setFocus();
    EXPECT_EQ(offered(), QStringList{"Copy"});
    // The page holding the field is turned to first, because a field on a hidden page could not
    // take the focus.
    w->TabPanel1()->setValue(1);
    QLineEdit *field = w->TextFieldThick();
    field->setFocus();
    field->clear();
    EXPECT_EQ(offered(), QStringList{"Paste"});
    // The text is typed rather than set: QLineEdit clears its undo history on setText, and Undo
    // would then have nothing to take back.
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_EQ(offered(), (QStringList{"Undo", "Paste", "SelectAll"}));
    field->selectAll();
    EXPECT_EQ(offered(), (QStringList{"Undo", "Cut", "Copy", "Paste", "Clear", "SelectAll"}));
    toolkit::setClipboardText(QString());
    // A read-only field can still be copied from, but the commands that would change its text drop
    // out, Undo among them.
    field->setReadOnly(true);
    EXPECT_EQ(offered(), (QStringList{"Copy", "SelectAll"}));
    field->setReadOnly(false);
    w->TextArea1()->setFocus();
    // setPlainText resets the undo history and the clipboard is still empty, which is why Undo and
    // Paste are missing although the area can be edited.
    w->TextArea1()->setPlainText(QStringLiteral("coal"));
    w->TextArea1()->selectAll();
    EXPECT_EQ(offered(), (QStringList{"Cut", "Copy", "Clear", "SelectAll"}));
}

TEST_F(MenuBarTest, PlotMarksFollowTheActivatedWindow)
{
    Window1 *a = frontWindow();
    a->section.myPlot.legend = false;
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *b = frontWindow();
    EXPECT_TRUE(b->section.myPlot.legend) << "a new window starts with every option on";
    QAction *legend = mainMenuBar().item(QStringLiteral("PlotLegend"));
    activate(b);
    EXPECT_TRUE(legend->isChecked());
    activate(a);
    EXPECT_FALSE(legend->isChecked());
    // Choosing the item starts from the mark as shown: the command flips it.
    bool markWhenRun = true;
    // The variable starts as true so that a false result proves the handler ran and saw the mark
    // off. Triggering a checkable action makes Qt flip its mark before it reports the click, so
    // the bar must have restored the mark by the time the command runs.
    a->menuHandlers.insert(QStringLiteral("PlotLegend"), [&] { markWhenRun = legend->isChecked(); return true; });
    legend->trigger();
    EXPECT_FALSE(markWhenRun);
}

TEST_F(MenuBarTest, AnotherActiveWindowServesItsOwnBindingsAndEnabling)
{
    Window1 *w = frontWindow();
    // Qt::Window makes this a window of its own that can be active, although the section window is
    // its parent. Being a child must not let commands pass on to that parent.
    auto *sheet = new QWidget(w, Qt::Window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    int pastes = 0;
    int enablings = 0;
    mainMenuBar().bindWindowCommand(sheet, QStringLiteral("EditPasteLithologies"), [&] {
        ++pastes;
        return true;
    });
    mainMenuBar().bindWindowEnabling(sheet, [&] { ++enablings; });
    bool sectionPasted = false;
    // The section window binds the same command, so a call that reached the wrong window would set
    // this flag.
    w->menuHandlers.insert(QStringLiteral("EditPasteLithologies"), [&] {
        sectionPasted = true;
        return true;
    });
    activate(sheet);
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPasteLithologies")));
    EXPECT_EQ(pastes, 1);
    EXPECT_GT(enablings, 0);
    EXPECT_FALSE(sectionPasted) << "the section window behind does not receive the command";
    // The sheet has no binding for Find Again. The section window does serve that command when it
    // is active, yet it must not be used as a fallback from here.
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("EditFindAgain")));
    sheet->close();
    processEvents();
    activate(w);
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPasteLithologies")));
    EXPECT_TRUE(sectionPasted);
}

TEST_F(MenuBarTest, ShortcutsStandClearOfTheMenusRightEdge)
{
    activate(frontWindow());
    fillSection(frontWindow()); // every item enabled: dark text throughout
    for (const char *name : {"ModifyMenu", "FileMenu", "EditMenu", "WindowsMenu"}) {
        SCOPED_TRACE(name);
        QMenu *menu = mainMenuBar().menu(QLatin1String(name));
        menu->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        // The picture is taken while the menu is still open, so it holds the items as laid out on
        // the screen, and the row rectangles read below use the menu's own coordinates.
        const QImage image = menu->grab().toImage();
        // Text is recognised by being clearly darker than the background: with a background grey
        // of 240, pixels below 160 count. The margin of 80 keeps slight shading from being taken
        // for text.
        const int fill = qGray(menu->palette().color(QPalette::Window).rgb());
        // The rightmost text pixel of any item, the menu's frame left out.
        int textRight = -1;
        QRect rows;
        for (QAction *a : menu->actions()) {
            // The arrow of a submenu holder sits at the right edge and would be taken for text,
            // and separators have none, so both are left out of the measurement.
            if (a->isSeparator() || a->menu())
                continue;
            const QRect row = menu->actionGeometry(a);
            rows |= row;
            for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
                for (int x = row.left() + 2; x < row.right() - 1; ++x)
                    if (qGray(image.pixel(x, y)) < fill - 80)
                        textRight = std::max(textRight, x);
        }
        menu->hide();
        // If no dark pixel was found, textRight is still -1 and the distance below would look
        // large enough. This check stops the test from passing on a menu where no text was seen.
        ASSERT_GE(textRight, 0);
        // Room after the widest shortcut, also where a highlighted row ends.
        EXPECT_GE(rows.right() - textRight, 20);
    }
}
