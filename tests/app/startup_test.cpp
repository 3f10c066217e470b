// Start-up, File > New, closing windows and the front window, through the real
// application and its shared menu bar.

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

using testsupport::AppFixture;

namespace {

// Texts of the Windows-menu entries after the fixed ones, "*" marking checked.
QStringList windowEntries()
{
    QStringList out;
    const QList<QAction *> actions = mainMenuBar().menu(QStringLiteral("WindowsMenu"))->actions();
    // The loop starts past the fixed entries, so with one window open and nPermWindowMenuItems at
    // 3 it reads index 3 alone and gives "*Untitled 0". With no window open the list is empty.
    for (qsizetype i = DocWindowAndMenu1::nPermWindowMenuItems; i < actions.size(); ++i)
        out << (actions.at(i)->isChecked() ? QStringLiteral("*") : QString()) + actions.at(i)->text();
    return out;
}

// Qt's list of top-level widgets also holds menus, dialogs and windows that are closed but not yet
// deleted. The cast drops other types and isVisible() drops the closed ones. Qt promises no order,
// so callers use the count or look a window up by title.
QList<Window1 *> sectionWindows()
{
    QList<Window1 *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<Window1 *>(w); s && s->isVisible())
            out << s;
    return out;
}

} // namespace

using StartUpTest = AppFixture;

TEST_F(StartUpTest, OpensOneUntitledWindowListedAndChecked)
{
    ASSERT_EQ(sectionWindows().size(), 1);
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled 0"));
    EXPECT_EQ(windowEntries(), QStringList{QStringLiteral("*Untitled 0")});
    // The counter stands one past the last number given: "Untitled 0" is open, so the next window
    // takes 1.
    EXPECT_EQ(DocWindowAndMenu1::mWndID, 1);
    // The sizes are those of the content area, below the menu bar.
    const int bar = w->height() - w->centralWidget()->height();
    EXPECT_EQ(w->centralWidget()->size(), QSize(880, 660));
    // The window's own limits include the menu bar, so its measured height is added to the heights
    // alone: a bar of 25 would make the minimum 880 by 685 and the maximum 5000 by 32025.
    EXPECT_EQ(w->minimumSize(), QSize(880, 660 + bar));
    EXPECT_EQ(w->maximumSize(), QSize(5000, 32000 + bar));
    // The fixed entries stand first: palette, separator, About.
    const QList<QAction *> fixed = mainMenuBar().menu(QStringLiteral("WindowsMenu"))->actions();
    EXPECT_EQ(fixed.at(0)->objectName(), QStringLiteral("WindowsInspectorPalette"));
    EXPECT_TRUE(fixed.at(1)->isSeparator());
    EXPECT_EQ(fixed.at(2)->objectName(), QStringLiteral("WindowsAboutBrevanVadizar"));
}

// Start-up takes number 0 and the two new windows take 1 and 2. After window 1 closes, the next
// one must be 3: neither the freed 1 nor a number worked out from the two windows still open.
TEST_F(StartUpTest, NewWindowsCountUpAndClosingFreesNoNumber)
{
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    EXPECT_EQ(frontWindow()->windowTitle(), QStringLiteral("Untitled 2"));
    Window1 *second = nullptr;
    for (Window1 *w : sectionWindows())
        if (w->windowTitle() == QStringLiteral("Untitled 1"))
            second = w;
    ASSERT_NE(second, nullptr);
    second->close();
    processEvents();
    const QStringList entries = windowEntries();
    ASSERT_EQ(entries.size(), 2);
    // The front window's entry may carry the "*" that windowEntries() puts before a checked one,
    // so only the end of each text is compared. The two lines also hold the entries to their
    // opening order.
    EXPECT_TRUE(entries.at(0).endsWith(QStringLiteral("Untitled 0")));
    EXPECT_TRUE(entries.at(1).endsWith(QStringLiteral("Untitled 2")));

    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    EXPECT_EQ(frontWindow()->windowTitle(), QStringLiteral("Untitled 3"));
}

TEST_F(StartUpTest, ClosingRemovesTheEntryOfThatWindowEvenWithEqualTitles)
{
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    Window1 *a = frontWindow();
    a->setWindowTitle(QStringLiteral("Same"));
    // The window title and the menu text are set separately, so both have to be made equal before
    // a lookup by text would become ambiguous.
    DocWindowAndMenu1::entryOf(a)->setText(QStringLiteral("Same"));
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    Window1 *b = frontWindow();
    b->setWindowTitle(QStringLiteral("Same"));
    DocWindowAndMenu1::entryOf(b)->setText(QStringLiteral("Same"));
    b->close();
    processEvents();
    // Window b has been closed, so only a is asked about. Had the entry been found by its text,
    // the first "Same" would be a's and this lookup would fail.
    EXPECT_NE(DocWindowAndMenu1::entryOf(a), nullptr);
    // "Untitled 0" and a are left of the three windows.
    EXPECT_EQ(windowEntries().size(), 2);
}

TEST_F(StartUpTest, FrontWindowFollowsActivationAndIgnoresTitles)
{
    Window1 *first = frontWindow();
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    Window1 *second = frontWindow();
    ASSERT_NE(first, second);
    // A section named "Data Details" is still a section window.
    second->setWindowTitle(QStringLiteral("Data Details"));
    EXPECT_EQ(DocWindowAndMenu1::getFrontWindow(), second);
    // Activation is reported directly, so the result does not hang on when the window system moves
    // the focus.
    DocWindowAndMenu1::noteActivated(first);
    EXPECT_EQ(DocWindowAndMenu1::getFrontWindow(), first);
    first->close();
    processEvents();
    // Closing the front window must hand the role to the one still open, and closing the last must
    // leave null rather than a pointer to a closed window.
    EXPECT_EQ(DocWindowAndMenu1::getFrontWindow(), second);
    second->close();
    processEvents();
    EXPECT_EQ(DocWindowAndMenu1::getFrontWindow(), nullptr);
}

TEST_F(StartUpTest, HelpWithoutTheDocumentShowsTheMessage)
{
    QTemporaryDir empty;
    App::setResourceFolder(empty.path());
    bool opened = false;
    // This opener only records that it was called, so no real viewer starts. The flag must stay
    // false, because the missing file has to be noticed before anything is opened.
    toolkit::setDocumentOpener([&](const QString &, const toolkit::OpenFailed &) { opened = true; });
    prompts().script.push_back(testsupport::ExpectMessage{QStringLiteral(
        "The \"Brevan Vadizar Help\" pdf file needs to be in the same directory as this program "
        "to use Help from this menu!")});
    // The command counts as handled even though it ends in a message.
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("HelpBrevanVadizarHelp")));
    EXPECT_FALSE(opened);
    App::setResourceFolder(QString());
}

TEST_F(StartUpTest, HelpOpensTheBuiltDocument)
{
    // The build places the help document next to the program.
    App::setResourceFolder(QStringLiteral(BV_BINARY_DIR));
    const QString expected = QDir(QStringLiteral(BV_BINARY_DIR)).filePath(QStringLiteral("Brevan Vadizar Help.pdf"));
    // Without the built document the command would take the path of the test above, so the test
    // stops here.
    ASSERT_TRUE(QFile::exists(expected));
    QString openedPath;
    toolkit::setDocumentOpener([&](const QString &path, const toolkit::OpenFailed &) { openedPath = path; });
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("HelpBrevanVadizarHelp")));
    EXPECT_EQ(openedPath, expected);
    QFile pdf(expected);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    App::setResourceFolder(QString());
}

// Builds the text both failure tests expect. The path goes through toNativeSeparators, so it must
// be compared in the platform's own form.
QString helpNotShown()
{
    return QStringLiteral("The help could not be shown: no program to show PDF files could be started. "
                          "The help is the file \"%1\".")
        .arg(QDir::toNativeSeparators(
            QDir(QStringLiteral(BV_BINARY_DIR)).filePath(QStringLiteral("Brevan Vadizar Help.pdf"))));
}

TEST_F(StartUpTest, HelpSaysWhereTheDocumentIsWhenNoViewerShowsIt)
{
    App::setResourceFolder(QStringLiteral(BV_BINARY_DIR));
    // This opener reports failure before it returns, so the message comes while the command is
    // still running. The test below covers a failure that comes later.
    toolkit::setDocumentOpener(
        [](const QString &, const toolkit::OpenFailed &failed) { failed(QStringLiteral("none")); });
    prompts().script.push_back(testsupport::ExpectMessage{helpNotShown()});
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("HelpBrevanVadizarHelp")));
    App::setResourceFolder(QString());
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The system's launcher starts, then finds no viewer and fails: its failure
// comes after the command has returned, and is told all the same. One that
// succeeds is not answered with a message.
TEST_F(StartUpTest, HelpSaysSoWhenTheSystemsLauncherFailsLater)
{
    App::setResourceFolder(QStringLiteral(BV_BINARY_DIR));
    QTemporaryDir bin;
    // The fake launcher creates this file, which proves that it ran and not another xdg-open on
    // the machine.
    const QString marker = bin.filePath(QStringLiteral("ran"));
    const QByteArray oldPath = qgetenv("PATH");
    // The temporary folder goes first so that the fake launcher is found before an installed one.
    // The old path stays behind it because the script still needs touch.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
    for (const int exitCode : {3, 0}) {
        SCOPED_TRACE(exitCode);
        // A marker left by the round with exit code 3 would make the round with 0 pass without
        // running anything.
        QFile::remove(marker);
        {
            // As xdg-open without a PDF viewer: it says so on stderr and ends with 3.
            QFile launcher(bin.filePath(QStringLiteral("xdg-open")));
            // The script is written anew for each exit code. The enclosing block closes the file
            // before the command runs: until then its text may still be buffered, and Linux
            // refuses to execute a file that is open for writing.
            launcher.remove();
            ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
            launcher.write(QStringLiteral("#!/bin/sh\necho \"xdg-open: no method available\" >&2\n"
                                          "touch '%1'\nexit %2\n")
                               .arg(marker)
                               .arg(exitCode)
                               .toUtf8());
            launcher.setPermissions(launcher.permissions() | QFile::ExeOwner);
        }
        if (exitCode != 0)
            prompts().script.push_back(testsupport::ExpectMessage{helpNotShown()});
        // messagesShown keeps growing over both rounds, so each one is measured from its own
        // start: one more message for exit code 3, none for 0.
        const qsizetype shown = prompts().messagesShown.size();
        EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("HelpBrevanVadizarHelp")));
        // Until the launcher has ended and its end has been seen.
        const auto launchers = [] { return QCoreApplication::instance()->findChildren<QProcess *>().size(); };
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && launchers() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // processEvents() alone does not carry out a deleteLater() asked for at this loop
            // level. Without this line a finished QProcess could stay among the children and the
            // loop would run to its 20 second deadline.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Tells a launcher that has ended from a loop that ran out of time.
        EXPECT_EQ(launchers(), 0);
        EXPECT_TRUE(QFile::exists(marker));
        EXPECT_EQ(prompts().messagesShown.size(), shown + (exitCode != 0 ? 1 : 0));
    }
    // The environment belongs to the whole process, so the old path is put back for the tests that
    // follow.
    qputenv("PATH", oldPath);
    App::setResourceFolder(QString());
}
#endif

class StartUpWithDocumentTest : public AppFixture {
protected:
    void SetUp() override
    {
        documents << QStringLiteral("/nonexistent/a.txt");
        // A document that cannot be opened is named, and its window stays,
        // titled as a new window.
        startUpPrompts.push_back(testsupport::ExpectMessage{
            QStringLiteral("\"a.txt\" could not be read: No such file or directory.")});
        // The base set-up comes last: the document and the answer to its message must both be in
        // place before the application starts.
        AppFixture::SetUp();
    }
};

TEST_F(StartUpWithDocumentTest, DocumentOpensItsOwnWindowAndUsesANumber)
{
    EXPECT_EQ(sectionWindows().size(), 2);
    EXPECT_EQ(prompts().messagesShown.size(), 1);
    const QStringList entries = windowEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries.at(0).endsWith(QStringLiteral("Untitled 0")));
    EXPECT_TRUE(entries.at(1).endsWith(QStringLiteral("Untitled 1")));
    // The failed document still used number 1, so the next new window is 2.
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    EXPECT_EQ(frontWindow()->windowTitle(), QStringLiteral("Untitled 2"));
}
