// Every way a file the user names reaches the program, against every kind of
// path that is no readable regular file: each is refused with its reason
// before anything waits on it, and nothing of the section changes.

#include "app/app.h"
#include "io/type_tables/preferences.h"
#include "io/type_tables/ui/isolated_config.h"
#include "io/type_tables/ui/preferences_notice.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "support/unreadable_files.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using testsupport::UnreadableFiles;

namespace {

using FileKindsTest = IsolatedAppFixture;

// Lets another user reach the preferences folder, from the home folder down.
void openThePreferencesFolder()
{
    ASSERT_TRUE(QDir().mkpath(typetables::preferencesFolder()));
    const QString home = QDir::homePath();
    for (QString folder = typetables::preferencesFolder(); folder.startsWith(home);
         folder = QFileInfo(folder).path()) {
        QFile::setPermissions(folder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                  | QFile::ExeOther);
        if (folder == home)
            break;
    }
}

} // namespace

TEST_F(FileKindsTest, EveryReaderRefusesWhatIsNoReadableRegularFile)
{
    openThePreferencesFolder();
    UnreadableFiles files;
    files.watchPipeAt(typetables::preferencesFilePath());
    Window1 *w = frontWindow();
    w->section.intervals.resize(1);
    w->section.intervals.change(0, [](auto &e) { e.thickness = 2; });
    w->FillIntervalsListBox();
    const QString title = w->windowTitle();
    const std::vector<model::Lithology> types = w->section.lithType;

    struct Opener {
        const char *what;
        // Runs the reader on the path; the message it is to show for the reason.
        std::function<void(const QString &path)> run;
        std::function<QString(const QString &path, const QString &why)> message;
        bool choosesTheFile = true;            // in the open dialog
        bool takesThePreferencesPlace = false; // the kind stands in for the preferences file
    };
    const auto chosen = [](const char *command) {
        return [command](const QString &) { EXPECT_FALSE(mainMenuBar().dispatch(QLatin1String(command))); };
    };
    const auto notRead = [](const QString &path, const QString &why) {
        return QStringLiteral("\"%1\" could not be read: %2.").arg(QFileInfo(path).fileName(), why);
    };
    const Opener openers[] = {
        {"File > Open", chosen("FileOpen"), notRead},
        {"a file handed to the program",
         [](const QString &path) {
             Window1 *opened = theApp()->Event_OpenDocument(path);
             EXPECT_TRUE(opened->isVisible());
             EXPECT_EQ(opened->nIntervals(), 0);
             opened->close();
         },
         notRead, false},
        {"Import Lith/FM Types", chosen("FileImportLithologytypes"),
         [notRead](const QString &path, const QString &why) {
             return notRead(path, why) + QStringLiteral(" Nothing was changed.");
         }},
        {"Parse Column", chosen("FileParseColumn"),
         [notRead](const QString &path, const QString &why) {
             return notRead(path, why) + QStringLiteral(" Nothing was imported.");
         }},
        {"the preferences file",
         [this](const QString &) {
             typetables::startTellingBrokenPreferences(); // each kind as at a start of its own
             mainMenuBar().dispatch(QStringLiteral("FileNew"));
             Window1 *opened = frontWindow();
             // The window opens all the same, with the built-in defaults.
             ASSERT_NE(opened, nullptr);
             EXPECT_TRUE(opened->isVisible());
             EXPECT_EQ(opened->nLithologyTypes(), 5);
             opened->close();
         },
         [](const QString &path, const QString &why) {
             if (!QFileInfo::exists(path))
                 return QString(); // no file: the defaults, and nothing to say
             return QStringLiteral("The preferences file \"%1\" could not be read (%2), so the built-in "
                                   "defaults are used.")
                 .arg(QDir::toNativeSeparators(typetables::preferencesFilePath()), why);
         },
         false, true},
    };
    const QByteArray prefs = QFile::encodeName(typetables::preferencesFilePath());

    for (const Opener &opener : openers) {
        for (const testsupport::UnreadableKind &kind : files.kinds()) {
            SCOPED_TRACE(std::string(opener.what) + ", " + kind.what);
            const qsizetype shown = prompts().messagesShown.size();
            const QString message = opener.message(kind.path, kind.why);
            if (opener.choosesTheFile)
                prompts().script.push_back(ExpectOpenFile{kind.path});
            if (!message.isEmpty())
                prompts().script.push_back(ExpectMessage{message});
            const QByteArray path = QFile::encodeName(kind.path);
            const bool moved = opener.takesThePreferencesPlace
                && std::rename(path.constData(), prefs.constData()) == 0;
            {
                const UnreadableFiles::Reading reading;
                opener.run(kind.path);
            }
            if (moved)
                std::rename(prefs.constData(), path.constData());
            processEvents();
            EXPECT_EQ(prompts().messagesShown.size(), shown + (message.isEmpty() ? 0 : 1));
            EXPECT_TRUE(prompts().script.empty());
            prompts().script.clear();
            EXPECT_FALSE(files.pipeWasOpened());

            ASSERT_EQ(frontWindow(), w);
            EXPECT_EQ(w->nIntervals(), 1);
            EXPECT_EQ(w->windowTitle(), title);
            EXPECT_EQ(w->section.lithType.size(), types.size());
        }
    }
}

// A pipe in the preferences file's place kept the program from ever showing
// its first window.
class StartUpWithAPipeForPreferencesTest : public AppFixture {
protected:
    void SetUp() override
    {
        config_.emplace();
        ASSERT_TRUE(QDir().mkpath(typetables::preferencesFolder()));
        files_.emplace();
        const QString prefs = typetables::preferencesFilePath();
        files_->watchPipeAt(prefs);
        for (const testsupport::UnreadableKind &kind : files_->kinds()) {
            if (QLatin1String(kind.what) == QLatin1String("a named pipe")) {
                ASSERT_TRUE(QFile::rename(kind.path, prefs));
            }
        }
        ASSERT_TRUE(QFileInfo(prefs).exists());
        startUpPrompts.push_back(
            ExpectMessage{QStringLiteral("The preferences file \"%1\" could not be read (Is a named pipe, "
                                         "not a regular file), so the built-in defaults are used.")
                              .arg(QDir::toNativeSeparators(prefs))});
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        files_.reset();
        config_.reset();
    }
    std::optional<IsolatedConfig> config_;
    std::optional<UnreadableFiles> files_;
};

TEST_F(StartUpWithAPipeForPreferencesTest, TheFirstWindowShowsWithTheDefaults)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled 0"));
    EXPECT_EQ(w->nLithologyTypes(), 5);
    EXPECT_FALSE(files_->pipeWasOpened());
}
