// The Windows menu: one entry per section window, marked for the active
// window, removed with its window; window events on open and activation.

#include "shell_support.h"
#include "support/ui_support.h"

#include "app/app.h"
#include "shell/about_window.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>

using testsupport::AppFixture;
using namespace shelltest;

using WindowsMenuTest = AppFixture;

TEST_F(WindowsMenuTest, EntriesFollowNewCloseAndActivation)
{
    Window1 *first = frontWindow();
    EXPECT_EQ(windowEntries(), QStringList{QStringLiteral("*Untitled 0")});

    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *second = frontWindow();
    activate(second);
    EXPECT_EQ(windowEntries(), (QStringList{QStringLiteral("Untitled 0"), QStringLiteral("*Untitled 1")}));
    // (The test screen is narrower than a window: only the step down shows.)
    EXPECT_EQ(second->pos().y(), first->pos().y() + 22) << "staggered placement";

    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    activate(first);
    EXPECT_EQ(windowEntries(), (QStringList{QStringLiteral("*Untitled 0"), QStringLiteral("Untitled 1"),
                                            QStringLiteral("Untitled 2")}));

    // Choosing an entry brings its window to the front and moves the mark.
    QAction *entry = DocWindowAndMenu1::entryOf(second);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    (void)QTest::qWaitForWindowActive(second, 2000);
    EXPECT_EQ(frontWindow(), second);
    EXPECT_EQ(windowEntries(), (QStringList{QStringLiteral("Untitled 0"), QStringLiteral("*Untitled 1"),
                                            QStringLiteral("Untitled 2")}));

    second->close();
    processEvents();
    EXPECT_EQ(windowEntries().size(), 2);
    EXPECT_TRUE(windowEntries().at(0).endsWith(QStringLiteral("Untitled 0")));
    EXPECT_TRUE(windowEntries().at(1).endsWith(QStringLiteral("Untitled 2")));
}

TEST_F(WindowsMenuTest, ANewWindowOpensWithPlotOptionsTypesAndContacts)
{
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *w = frontWindow();
    const model::Plot &plot = w->section.myPlot;
    EXPECT_TRUE(plot.section && plot.samples && plot.legend && plot.labels);
    EXPECT_FALSE(plot.twoWayTime);
    EXPECT_EQ(plot.scale, 1.0);
    // The types come from the preferences or the built-in lists, and the
    // contact box is filled from the contacts just loaded, with none chosen.
    EXPECT_GT(w->nLithologyTypes(), 0);
    ASSERT_FALSE(w->section.baseBoundaryTypes.isEmpty());
    QComboBox *contacts = w->ComboBoxBasalContact();
    QStringList rows;
    for (int i = 0; i < contacts->count(); ++i)
        rows << contacts->itemText(i);
    EXPECT_EQ(rows, w->section.baseBoundaryTypes);
    EXPECT_EQ(contacts->currentIndex(), -1);
}

TEST_F(WindowsMenuTest, ActivationMarksByCaptionEnablingByWindow)
{
    Window1 *a = frontWindow();
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    Window1 *b = frontWindow();
    for (Window1 *w : {a, b}) {
        w->setWindowTitle(QStringLiteral("Well 7.txt"));
        DocWindowAndMenu1::entryOf(w)->setText(w == a ? QStringLiteral("Well 7.txt")
                                                      : QStringLiteral("WELL 7.TXT"));
    }
    activate(a);
    // The activation event compares captions without regard to case: both
    // are marked (the enabling that also runs on activation then narrows it).
    a->Event_Activate();
    EXPECT_TRUE(DocWindowAndMenu1::entryOf(a)->isChecked());
    EXPECT_TRUE(DocWindowAndMenu1::entryOf(b)->isChecked());
    // The enabling before a menu opens marks the active window's own entry.
    mainMenuBar().menu(QStringLiteral("WindowsMenu"))->popup(QPoint(5, 5));
    QCoreApplication::processEvents();
    mainMenuBar().menu(QStringLiteral("WindowsMenu"))->hide();
    EXPECT_TRUE(DocWindowAndMenu1::entryOf(a)->isChecked());
    EXPECT_FALSE(DocWindowAndMenu1::entryOf(b)->isChecked());
    // The fixed entries never take a mark.
    const QList<QAction *> fixed = mainMenuBar().menu(QStringLiteral("WindowsMenu"))->actions();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(fixed.at(i)->isChecked());
}

TEST_F(WindowsMenuTest, AboutTwiceGivesOneFixedSizeWindow)
{
    App::setResourceFolder(QStringLiteral(BV_BINARY_DIR));
    Window1 *w = frontWindow();
    activate(w);
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("WindowsAboutBrevanVadizar")));
    AboutWindow *about = AboutWindow::existing();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(mainMenuBar().dispatch(QStringLiteral("WindowsAboutBrevanVadizar")));
    processEvents();
    EXPECT_EQ(AboutWindow::existing(), about);
    int shown = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        shown += qobject_cast<AboutWindow *>(top) && top->isVisible();
    EXPECT_EQ(shown, 1);

    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Brevan Vadizar"));
    // The program's menu bar above a fixed content area of 514 x 380.
    QMenuBar *bar = about->menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    QStringList menus;
    for (QAction *menu : bar->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "Section", "Plot", "Windows", "Help"}));
    QWidget *content = about->centralWidget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->size(), QSize(514, 380));
    EXPECT_EQ(about->size(), QSize(514, 380 + bar->height()));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->Label4()->parentWidget(), content);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(about->Label2()->text(), QStringLiteral("v. 2.6.8  (64-bit)"));
    // The name and the version stand whole on their one line.
    for (QLabel *line : {about->Label1(), about->Label2()}) {
        EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->contentsRect().width())
            << line->objectName().toStdString();
    }
    EXPECT_TRUE(about->Label1()->font().bold());
    EXPECT_GE(about->Label1()->font().pixelSize(), 18); // still the large title
    EXPECT_FALSE(about->ImageWell1()->pixmap().isNull());
    EXPECT_EQ(about->ImageWell1()->pixmap().size(), QSize(256, 256));

    // The About window is no section window: the section behind it stays the
    // front section window, and section commands do not run while it is active.
    activate(about);
    EXPECT_EQ(DocWindowAndMenu1::getFrontWindow(), w);
    bool ran = false;
    w->menuHandlers.insert(QStringLiteral("EditFindAgain"), [&] { ran = true; return true; });
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("EditFindAgain")));
    EXPECT_FALSE(ran);
    // Its bar offers only what can act there: the program's own commands.
    mainMenuBar().refreshEnabling();
    for (const char *name : {"EditFindAgain", "FileOpen", "FileSave", "EditPasteSection", "PlotLegend"})
        EXPECT_FALSE(mainMenuBar().item(QLatin1String(name))->isEnabled()) << name;
    for (const char *name : {"FileNew", "WindowsAboutBrevanVadizar", "HelpBrevanVadizarHelp", "FileQuit"})
        EXPECT_TRUE(mainMenuBar().item(QLatin1String(name))->isEnabled()) << name;

    about->close();
    processEvents();
    EXPECT_EQ(AboutWindow::existing(), nullptr);
    mainMenuBar().dispatch(QStringLiteral("WindowsAboutBrevanVadizar"));
    ASSERT_NE(AboutWindow::existing(), nullptr);
    EXPECT_EQ(AboutWindow::existing()->Label2()->text(), QStringLiteral("v. 2.6.8  (64-bit)"));
    App::setResourceFolder(QString());
}

// A new window comes a step below and right of the one in front, and lies
// wholly on the screen's available area: where the step would take it off,
// the cascade starts again at the area's top left.
TEST(StaggeredPlace, ANewWindowLiesWhollyOnTheAvailableArea)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize frame(880, 720);
    const struct {
        const char *what;
        QRect available, front;
        QPoint expected;
    } cases[] = {
        {"a step down and right", screen, {{0, 0}, frame}, {22, 22}},
        {"the bottom edge just on the area", screen, {{100, 258}, frame}, {122, 280}},
        {"one pixel below the area", screen, {{100, 259}, frame}, {0, 0}},
        {"one pixel right of the area", screen, {{699, 100}, frame}, {0, 0}},
        {"the window in front partly off the left", screen, {{-30, 100}, frame}, {0, 0}},
        {"a second screen under a panel", {1600, 30, 1280, 994}, {{1700, 40}, frame}, {1722, 62}},
        {"the second screen's bottom", {1600, 30, 1280, 994}, {{1700, 290}, frame}, {1600, 30}},
        {"a window larger than the area", {0, 0, 800, 600}, {{0, 0}, frame}, {0, 0}},
        {"a window wider than the area", {0, 0, 800, 800}, {{0, 0}, frame}, {0, 22}},
        {"... and its bottom edge below", {0, 0, 800, 800}, {{0, 60}, frame}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocWindowAndMenu1::staggeredPlace(c.available, c.front, frame), c.expected) << c.what;

    // File > New again and again on a 1600 x 1000 screen: every window whole
    // on it; the fourteenth would reach below and starts the cascade again.
    QRect front({0, 0}, frame);
    for (int n = 2; n <= 14; ++n) {
        front.moveTopLeft(DocWindowAndMenu1::staggeredPlace(screen, front, frame));
        EXPECT_TRUE(screen.contains(front)) << "window " << n << " at " << front.y();
        EXPECT_EQ(front.topLeft(), n < 14 ? QPoint(22, 22) * (n - 1) : QPoint(0, 0)) << "window " << n;
    }
}

// Through the real windows: File > New again and again puts each window on
// the screen, a step below the one in front, until the cascade starts again
// at the top. (The test screen is narrower than a window: that one stands at
// the left edge.)
TEST_F(WindowsMenuTest, FileNewPlacesEveryWindowOnTheScreen)
{
    const QRect available = frontWindow()->screen()->availableGeometry();
    bool startedAgain = false;
    for (int n = 2; n <= 14; ++n) {
        SCOPED_TRACE(n);
        const QRect before = frontWindow()->frameGeometry();
        ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("FileNew")));
        processEvents();
        const QRect frame = frontWindow()->frameGeometry();
        if (frame.width() <= available.width())
            EXPECT_TRUE(frame.left() >= available.left() && frame.right() <= available.right()) << frame.x();
        else
            EXPECT_EQ(frame.left(), available.left());
        ASSERT_LE(frame.height(), available.height());
        EXPECT_TRUE(frame.top() >= available.top() && frame.bottom() <= available.bottom()) << frame.y();
        if (frame.topLeft() == available.topLeft())
            startedAgain = true;
        else
            EXPECT_EQ(frame.y(), before.y() + 22);
    }
    EXPECT_TRUE(startedAgain);
}
