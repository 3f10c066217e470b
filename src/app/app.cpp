#include "app/app.h"

#include "app/doc_window_and_menu.h"
#include "io/type_tables/ui/preferences_notice.h"
#include "model/vocabularies.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/about_window.h"
#include "shell/file_types1.h"
#include "shell/main_menu_bar.h"
#include "toolkit/huge_pages.h"
#include "toolkit/logging.h"
#include "toolkit/open_file.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/ui/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>

#include <cerrno>
#include <csignal>
#include <new>

namespace {
QString &resourceFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Brevan Vadizar"));
    setApplicationVersion(ShortVersion());
    setOrganizationName(QStringLiteral("Brevan Vadizar"));
#ifdef SIGXFSZ
    // A write past the file-size limit (ulimit -f) is refused and reported
    // like a full disk: by default the system would end the program, and
    // every unsaved window with it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Where a section's large arrays go is decided before anything is read,
    // so that no command, and no document named on the command line, pays
    // for measuring the machine's fresh pages.
    (void)toolkit::hugePagesGain();
}

App *theApp() { return qobject_cast<App *>(QCoreApplication::instance()); }

QString App::LongVersion()
{
    return QStringLiteral("v. 2.6.8, a program for measured stratigraphic sections");
}

QString App::resourceFolder()
{
    if (!resourceFolderOverride().isEmpty())
        return resourceFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void App::setResourceFolder(const QString &folder) { resourceFolderOverride() = folder; }

bool App::readBuiltInLithologies()
{
    // Every lithology type the program makes takes its class, group and
    // colour from the list: a program that started without it would make
    // types with none, in silence. Read here, it is kept for the session.
    try {
        (void)model::builtInLithologies();
        return true;
    } catch (const std::bad_alloc &) {
        const QString text = QStringLiteral("The built-in lithology list could not be read: %1. Brevan "
                                            "Vadizar cannot start.")
                                 .arg(toolkit::systemErrorText(ENOMEM));
        qCCritical(lcApp).noquote() << text;
        toolkit::prompts().message(nullptr, text);
        return false;
    }
}

void App::startUp(const QStringList &documents)
{
    FileTypes1::Initialize();
    toolkit::setFileDialogFilters(&FileTypes1::dialogFilter);
    typetables::startTellingBrokenPreferences();
    MainMenuBar &bar = mainMenuBar();
    bar.bindApplicationCommand(QStringLiteral("WindowsAboutBrevanVadizar"),
                               [this] { return WindowsAboutBrevanVadizar_Action(); });
    bar.bindApplicationCommand(QStringLiteral("HelpBrevanVadizarHelp"),
                               [this] { return HelpBrevanVadizarHelp_Action(); });
    bar.bindApplicationCommand(QStringLiteral("FileNew"), [this] { return FileNew_Action(); });

    defaultWindow_ = new Window1;
    Event_Open();
    for (const QString &path : documents)
        Event_OpenDocument(path);
}

void App::Event_Open()
{
    Window1 *w = defaultWindow_;
    if (!w)
        return;
    w->setWindowTitle(QStringLiteral("Untitled %1").arg(DocWindowAndMenu1::mWndID));
    ++DocWindowAndMenu1::mWndID;
    DocWindowAndMenu1::addWindowMenuEntry(w, w->windowTitle(), true);
    w->show();
    w->activateWindow();
    DocWindowAndMenu1::noteActivated(w);
}

Window1 *App::Event_OpenDocument(const QString &path)
{
    auto *w = new Window1;
    // The window is named like any new one until its document has been read:
    // the read names it after the file, and a read that fails leaves no
    // window that looks like an empty copy of the document.
    w->setWindowTitle(QStringLiteral("Untitled %1").arg(DocWindowAndMenu1::mWndID));
    ++DocWindowAndMenu1::mWndID;
    DocWindowAndMenu1::addWindowMenuEntry(w, w->windowTitle(), false);
    w->show();
    w->raise();
    w->activateWindow();
    DocWindowAndMenu1::noteActivated(w);
    // A document handed to the program is read into the window opened for it;
    // one that cannot be read says why. Memory running out in the read's own
    // preparation is told as File > Open tells it: no command's catch
    // surrounds a document handed over at start, and one handed over while
    // another window's command waits for its sheet is not that command's.
    try {
        w->ReadData(path);
    } catch (const toolkit::NotFinished &) {
        w->tellNotFinished(MainMenuBar::caption(mainMenuBar().item(QStringLiteral("FileOpen"))));
    }
    w->Canvas1()->update();
    return w;
}

bool App::WindowsAboutBrevanVadizar_Action()
{
    AboutWindow *about = AboutWindow::instance();
    about->show();
    about->raise();
    about->activateWindow();
    return true;
}

bool App::HelpBrevanVadizarHelp_Action()
{
    const QString help = QDir(resourceFolder()).filePath(QStringLiteral("Brevan Vadizar Help.pdf"));
    if (!QFileInfo::exists(help)) {
        qCWarning(lcApp).noquote() << "The help document" << help << "is missing";
        toolkit::prompts().message(
            DocWindowAndMenu1::getFrontWindow(),
            QStringLiteral("The \"Brevan Vadizar Help\" pdf file needs to be in the same directory "
                           "as this program to use Help from this menu!"));
    } else {
        toolkit::openWithDefaultApplication(help, [help](const QString &why) {
            // The file is there: saying it is missing would send the user
            // looking for the wrong fault. Where it is lets them open it.
            qCWarning(lcApp).noquote() << "The help document" << help << "was not shown:" << why;
            toolkit::prompts().message(DocWindowAndMenu1::getFrontWindow(),
                                       QStringLiteral("The help could not be shown: no program to show PDF "
                                                      "files could be started. The help is the file \"%1\".")
                                           .arg(QDir::toNativeSeparators(help)));
        });
    }
    return true;
}

bool App::FileNew_Action()
{
    DocWindowAndMenu1::MakeNewWindow(QString());
    return true;
}

bool App::event(QEvent *e)
{
    // Documents the system hands to a running program (file-open events).
    if (e->type() == QEvent::FileOpen) {
        Event_OpenDocument(static_cast<QFileOpenEvent *>(e)->file());
        return true;
    }
    return QApplication::event(e);
}
