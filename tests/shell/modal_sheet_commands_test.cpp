// While a sheet stands over a section window, none of that window's commands
// acts, chosen from the menus or pressed as a shortcut once the window has the
// keyboard (a window manager lets the user click its title bar): the menus
// show them disabled, and the application's own commands still act.

#include "import/well_data/ui/borehole_window.h"
#include "io/section_table/section_table_writer.h"
#include "io/type_tables/preferences.h"
#include "io/type_tables/type_tables.h"
#include "plot/ui/plot_scale_window.h"
#include "shell/find_window.h"
#include "shell_support.h"
#include "support/ui_support.h"
#include "thickness/ui/calculate_thickness_window.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/tab_panel.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <functional>
#include <map>
#include <string>

using testsupport::answerDialog;
using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using namespace shelltest;

namespace {

// The commands that act whatever window is in front.
const QStringList kApplicationCommands = {"FileNew", "FileQuit", "WindowsAboutBrevanVadizar",
                                          "HelpBrevanVadizarHelp"};

// Every item of the bar that carries out a command, at every level.
QStringList commandsOf(const QList<MenuEntry> &entries)
{
    QStringList names;
    for (const MenuEntry &e : entries) {
        if (!e.children.isEmpty())
            names << commandsOf(e.children);
        else if (e.caption != QLatin1String("-"))
            names << e.name;
    }
    return names;
}

// Whatever a command of the window could change or open, by name: the
// section as it would be saved with its types and options, the window's
// editing state, the clipboard and the windows on the screen.
using Snapshot = std::map<std::string, QString>;

Snapshot snapshot(Window1 *w)
{
    const model::Section &s = w->section;
    const auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    QStringList windows;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->isVisible())
            windows << QStringLiteral("%1 %2").arg(QString::fromLatin1(t->metaObject()->className()),
                                                   t->windowTitle());
    windows.sort();
    return {{"table", sectiontable::formatDataTable(s)},
            {"preferences", QString::fromUtf8(typetables::writePreferences(s))},
            {"formations", typetables::writeTypeTable(s.FmType, typetables::TableKind::Formation)},
            {"plot",
             yes(s.myPlot.section) + yes(s.myPlot.samples) + yes(s.myPlot.legend) + yes(s.myPlot.labels)
                 + yes(s.colorByLithology)},
            {"scale", QString::number(w->scaleFactor) + yes(w->fitToScreen)},
            {"adding", yes(w->addingInterval) + yes(w->addingSample)},
            {"selection", QStringLiteral("%1 %2").arg(w->intervalToDisplay).arg(w->sampleToDisplay)},
            {"field", w->TextFieldThick()->text() + QLatin1Char('|') + w->TextFieldThick()->selectedText()},
            {"clipboard", toolkit::clipboardText()},
            {"windows", windows.join(QLatin1Char('\n'))}};
}

void expectUnchanged(const Snapshot &before, const Snapshot &after)
{
    for (const auto &[what, value] : before)
        EXPECT_EQ(after.at(what).toStdString(), value.toStdString()) << what << " changed";
}

class ModalSheetTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
        // Enough for every command to have something to act on.
        w->section.intervals = {intervalWithNotes(QStringLiteral("sandstone"), 2),
                                intervalWithNotes(QStringLiteral("sandstone"), 3)};
        w->section.intervals.change(1, [](auto &e) { e.velocity = 2000; });
        w->section.samples = {sampleWithDescription(QStringLiteral("sandstone"), 1)};
        w->section.hasVelocity = true;
        w->intervalToDisplay = 1;
        w->sampleToDisplay = 1;
        // A table Paste Section would read (and ask Append or Replace for).
        toolkit::setClipboardText(sectiontable::formatDataTable(w->section));
        // A second window keeps the shared menus' shortcuts live, as any
        // window without a sheet of its own does.
        other = DocWindowAndMenu1::MakeNewWindow(QString());
        ASSERT_NE(other, nullptr);
        activate(w);
    }
    void TearDown() override
    {
        toolkit::setClipboardText(QString());
        AppFixture::TearDown();
    }

    // With the sheet up, the window is given the keyboard, once on its column
    // and once in a text field of its page holding a selection, and every
    // command of the bar is chosen by name and, where it has one, by its
    // shortcut.
    void tryEveryCommandUnder(QDialog *sheet)
    {
        ASSERT_TRUE(sheet && sheet->isVisible() && sheet->isModal());
        const QStringList commands = commandsOf(MainMenuBar::table());
        ASSERT_GE(commands.size(), 40);
        const qsizetype messages = prompts().messagesShown.size();
        const qsizetype confirms = prompts().confirmsShown.size();
        w->TabPanel1()->setValue(1);
        for (const bool inField : {false, true}) {
            SCOPED_TRACE(inField ? "in a text field" : "on the column");
            activate(w);
            QWidget *focus = w->Canvas1();
            if (inField) {
                QLineEdit *field = w->TextFieldThick();
                field->setText(QStringLiteral("12.5"));
                field->selectAll();
                focus = field;
            }
            focus->setFocus();
            processEvents(); // the column's paint fits the scale
            const Snapshot before = snapshot(w);
            mainMenuBar().refreshEnabling();
            for (const QString &name : commands) {
                SCOPED_TRACE(name.toStdString());
                QAction *item = mainMenuBar().item(name);
                ASSERT_NE(item, nullptr);
                if (kApplicationCommands.contains(name)) {
                    EXPECT_TRUE(item->isEnabled()) << "the application's commands still act";
                    continue;
                }
                EXPECT_FALSE(item->isEnabled()) << "shown disabled under the sheet";
                EXPECT_FALSE(mainMenuBar().dispatch(name));
                item->trigger();
                const QString shortcut = MainMenuBar::shownShortcut(item);
                if (!shortcut.isEmpty())
                    QTest::keySequence(w->windowHandle(), QKeySequence(shortcut, QKeySequence::PortableText));
                processEvents();
                expectUnchanged(before, snapshot(w));
                EXPECT_TRUE(sheet->isVisible());
            }
        }
        EXPECT_EQ(prompts().messagesShown.size(), messages) << "nothing was said";
        EXPECT_EQ(prompts().confirmsShown.size(), confirms) << "nothing was asked";

        // The other window is not held back: its commands act as ever.
        activate(other);
        other->Canvas1()->setFocus();
        EXPECT_TRUE(mainMenuBar().item(QStringLiteral("ModifyAddInterval"))->isEnabled());
        QTest::keyClick(other->Canvas1(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_TRUE(other->addingInterval);
        other->PushButtonCancel()->click();
        EXPECT_FALSE(w->addingInterval);
        activate(w);
    }

    // Once the sheet is gone the window's commands act again.
    void expectCommandsActAgain()
    {
        processEvents();
        activate(w);
        w->Canvas1()->setFocus();
        QMenu *file = mainMenuBar().menu(QStringLiteral("FileMenu"));
        file->popup(QPoint(10, 10)); // its enabling runs before it shows
        processEvents();
        EXPECT_TRUE(mainMenuBar().item(QStringLiteral("FileSave"))->isEnabled());
        file->hide();
        prompts().script.push_back(ExpectConfirm{QString(), toolkit::ConfirmAnswer::Cancel});
        QTest::keyClick(w->windowHandle(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(prompts().script.empty()) << "Paste Section asked Append or Replace";
    }

    Window1 *w = nullptr;
    Window1 *other = nullptr;
};

} // namespace

// Each sheet as the user opens it over the window: the calculator and Set Plot
// Scale wait for their answer, Add Well Data and Find in Notes stay open
// without waiting while the user works in them.
TEST_F(ModalSheetTest, NoCommandOfTheWindowActsUnderASheet)
{
    using Body = std::function<void(QDialog *)>;
    const struct {
        const char *sheet;
        std::function<void(const Body &)> open;
    } sheets[] = {
        {"thickness calculator",
         [this](const Body &body) {
             w->TabPanel1()->setValue(1);
             prompts().script.push_back(
                 answerDialog<CalculateThicknessWindow>([&](CalculateThicknessWindow *d) {
                     body(d);
                     d->reject();
                 }));
             w->BevelButton3()->click();
         }},
        {"Set Plot Scale",
         [this](const Body &body) {
             prompts().script.push_back(answerDialog<PlotScaleWindow>([&](PlotScaleWindow *d) {
                 body(d);
                 d->reject();
             }));
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("SectionSetPlotScale")));
         }},
        {"Add Well Data",
         [this](const Body &body) {
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("ModifyAddWellData")));
             QDialog *sheet = BoreholeWindow::existing(w);
             processEvents();
             body(sheet);
             if (sheet)
                 sheet->reject();
         }},
        {"Find in Notes",
         [this](const Body &body) {
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditFindinNotes")));
             QDialog *sheet = FindWindow::existing(w);
             processEvents();
             body(sheet);
             if (sheet)
                 sheet->close();
         }},
    };
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.sheet);
        bool shown = false;
        sheet.open([&](QDialog *d) {
            shown = true;
            tryEveryCommandUnder(d);
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(prompts().script.empty());
        expectCommandsActAgain();
    }
}
