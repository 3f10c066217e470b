// Start-up, File > New, closing windows and the front window, through the real
// application and its shared menu bar.

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

using testsupport::AppFixture;

namespace {

// Texts of the Windows-menu entries after the fixed ones, "*" marking checked.
QStringList windowEntries()
{
    QStringList out;
    const QList<QAction *> actions = mainMenuBar().menu(QStringLiteral("WindowsMenu"))->actions();
    for (qsizetype i = DocWindowAndMenu1::nPermWindowMenuItems; i < actions.size(); ++i)
        out << (actions.at(i)->isChecked() ? QStringLiteral("*") : QString()) + actions.at(i)->text();
    return out;
}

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
    EXPECT_EQ(DocWindowAndMenu1::mWndID, 1);
    // The sizes are those of the content area, below the menu bar.
    const int bar = w->height() - w->centralWidget()->height();
    EXPECT_EQ(w->centralWidget()->size(), QSize(880, 660));
    EXPECT_EQ(w->minimumSize(), QSize(880, 660 + bar));
    EXPECT_EQ(w->maximumSize(), QSize(5000, 32000 + bar));
    // The fixed entries stand first: palette, separator, About.
    const QList<QAction *> fixed = mainMenuBar().menu(QStringLiteral("WindowsMenu"))->actions();
    EXPECT_EQ(fixed.at(0)->objectName(), QStringLiteral("WindowsInspectorPalette"));
    EXPECT_TRUE(fixed.at(1)->isSeparator());
    EXPECT_EQ(fixed.at(2)->objectName(), QStringLiteral("WindowsAboutBrevanVadizar"));
}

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
    DocWindowAndMenu1::entryOf(a)->setText(QStringLiteral("Same"));
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    Window1 *b = frontWindow();
    b->setWindowTitle(QStringLiteral("Same"));
    DocWindowAndMenu1::entryOf(b)->setText(QStringLiteral("Same"));
    b->close();
    processEvents();
    EXPECT_NE(DocWindowAndMenu1::entryOf(a), nullptr);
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
    DocWindowAndMenu1::noteActivated(first);
    EXPECT_EQ(DocWindowAndMenu1::getFrontWindow(), first);
    first->close();
    processEvents();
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
    toolkit::setDocumentOpener([&](const QString &) { return opened = true; });
    prompts().script.push_back(testsupport::ExpectMessage{QStringLiteral(
        "The \"Brevan Vadizar Help\" pdf file needs to be in the same directory as this program "
        "to use Help from this menu!")});
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("HelpBrevanVadizarHelp")));
    EXPECT_FALSE(opened);
    App::setResourceFolder(QString());
}

TEST_F(StartUpTest, HelpOpensTheBuiltDocument)
{
    // The build places the help document next to the program.
    App::setResourceFolder(QStringLiteral(BV_BINARY_DIR));
    const QString expected = QDir(QStringLiteral(BV_BINARY_DIR)).filePath(QStringLiteral("Brevan Vadizar Help.pdf"));
    ASSERT_TRUE(QFile::exists(expected));
    QString openedPath;
    toolkit::setDocumentOpener([&](const QString &path) { openedPath = path; return true; });
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("HelpBrevanVadizarHelp")));
    EXPECT_EQ(openedPath, expected);
    QFile pdf(expected);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    App::setResourceFolder(QString());
}

TEST_F(StartUpTest, HelpSaysSoWhenNoViewerOpensTheDocument)
{
    App::setResourceFolder(QStringLiteral(BV_BINARY_DIR));
    toolkit::setDocumentOpener([](const QString &) { return false; });
    prompts().script.push_back(testsupport::ExpectMessage{
        QStringLiteral("No program to show \"Brevan Vadizar Help.pdf\" could be started.")});
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("HelpBrevanVadizarHelp")));
    App::setResourceFolder(QString());
}

class StartUpWithDocumentTest : public AppFixture {
protected:
    void SetUp() override
    {
        documents << QStringLiteral("/nonexistent/a.txt");
        // A document that cannot be opened is named, and its window stays,
        // titled as a new window.
        startUpPrompts.push_back(testsupport::ExpectMessage{
            QStringLiteral("\"a.txt\" could not be read: No such file or directory.")});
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
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    EXPECT_EQ(frontWindow()->windowTitle(), QStringLiteral("Untitled 2"));
}
