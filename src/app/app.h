#pragma once
// The application object: version data, the commands that belong to the
// program rather than to a section window, and start-up.

#include <QApplication>
#include <QPointer>
#include <QStringList>

class Window1;

class App : public QApplication {
    Q_OBJECT

public:
    // Also decides where the sections' large arrays go (toolkit::hugePagesGain).
    App(int &argc, char **argv);

    static constexpr int MajorVersion = 2;
    static constexpr int MinorVersion = 6;
    static constexpr int BugVersion = 8;
    static constexpr int NonReleaseVersion = 69;
    static constexpr int StageCode = 3; // final release
    static QString ShortVersion() { return QStringLiteral("2.6.8"); }
    static QString LongVersion();
    static QString PackageInfo() { return QString(); }

    // Reads the built-in lithology list, before any window exists; false,
    // the user told, when it cannot be read, and the program does not start.
    static bool readBuiltInLithologies();
    // Registers the file types, binds the application's commands, opens the
    // default section window and one window per document.
    void startUp(const QStringList &documents);

    void Event_Open();
    Window1 *Event_OpenDocument(const QString &path);
    bool WindowsAboutBrevanVadizar_Action();
    bool HelpBrevanVadizarHelp_Action();
    bool FileNew_Action();

    // The program's resource folder: the help document and the About picture
    // stand next to the program.
    static QString resourceFolder();
    static void setResourceFolder(const QString &folder);

protected:
    bool event(QEvent *e) override;

private:
    // The window opened at start; it closes and deletes itself like any other.
    QPointer<Window1> defaultWindow_;
};

// The running application object.
App *theApp();
