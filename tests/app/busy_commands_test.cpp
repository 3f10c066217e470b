// Every command that reads, converts or writes a whole section shows the wait
// cursor while it works, and none leaves it behind.

#include "model/computations.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectSaveFile;

using BusyCommandsTest = AppFixture;

// The commands run in order on one window, so each starts from the section the last one left. The
// cursor is gone when a command returns, hence the check by a running count.
TEST_F(BusyCommandsTest, WholeSectionCommandsShowTheWaitCursorWhileTheyWork)
{
    QTemporaryDir dir;
    Window1 *w = frontWindow();
    for (double t : {2.0, 3.0, 4.0}) {
        model::interval iv;
        iv.thickness = t;
        w->section.intervals.push_back(iv);
    }
    w->FillIntervalsListBox();
    // The answer is queued before the dispatch because the command asks for its file name while
    // dispatch runs.
    auto save = [&](const char *file, const char *item) {
        prompts().script.push_back(ExpectSaveFile{dir.filePath(QLatin1String(file)), {}});
        EXPECT_TRUE(mainMenuBar().dispatch(QLatin1String(item)));
    };

    const struct {
        const char *command;
        std::function<void()> run;
    } commands[] = {
        {"Copy Section", [] { EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditCopySection"))); }},
        {"Paste Section",
         [&] {
             // The table's text is put on the clipboard directly, so the paste does not rest on
             // Copy Section.
             toolkit::setClipboardText(w->writeDataTable());
             prompts().script.push_back(ExpectConfirm{{}, toolkit::ConfirmAnswer::Alternate}); // Replace
             EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("EditPasteSection")));
             // Three pasted intervals take the place of the three present; adding them instead
             // would give 6.
             EXPECT_EQ(w->nIntervals(), 3);
         }},
        {"Save Data", [&] { save("data.txt", "FileSave"); }},
        {"Export for SedLog", [&] { save("sedlog.csv", "FileExportforSedLog"); }},
        {"Save SVG file", [&] { save("column.svg", "FileSaveSVGfile"); }},
        {"Save PDF", [&] { save("column.pdf", "FileSavePDF"); }},
        {"Update Interval",
         [&] {
             w->intervalToDisplay = 2;
             w->TabPanel1()->setValue(1);
             w->FillIntervalDetails();
             w->TextFieldThick()->setText(QStringLiteral("5"));
             w->PushButtonUpDateInt()->click();
             EXPECT_EQ(w->section.intervalAt(2).thickness, 5.0);
         }},
        {"unit conversion",
         [&] {
             w->convertUnits(QStringLiteral("m"), QStringLiteral("cm"));
             // The first interval still has its 2 m, as the update above changed the second: 2 x
             // 100 = 200 cm.
             EXPECT_EQ(w->section.intervalAt(1).thickness, 200.0);
         }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.command);
        const int before = toolkit::BusyCursor::shownCount();
        c.run();
        // An answer left in the script would mean the command never asked its question, and so may
        // not have done its work.
        EXPECT_TRUE(prompts().script.empty());
        EXPECT_TRUE(prompts().messagesShown.isEmpty());
        // The bound is a minimum, so a command may show the cursor more than once.
        EXPECT_GE(toolkit::BusyCursor::shownCount(), before + 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone afterwards";
    }
}
