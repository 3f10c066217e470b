// File dialogs start in the folder of the last file read or written. A file
// only chosen, then refused, moves nothing: a save refused in /proc once sent
// every later dialog there (where, as root, the dialog blocked for ever).

#include "import/columns/ui/parse_text_file_window.h"
#include "model/vocabularies.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "toolkit/ui/prompts.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

using testsupport::answerDialog;
using testsupport::AppFixture;
using testsupport::ExpectDialog;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using testsupport::ExpectSaveFile;

namespace {

using RememberedFolderTest = AppFixture;

// Builds beds 1, 2 and 3 thick, of types 0, 1 and 2, named "Formation 0", "Formation 1" and
// "Formation 0" again. Only "Formation 0" gets an entry in FmType.
void fillSection(Window1 *w)
{
    model::StandardDataTypes(w->section);
    for (int i = 0; i < 3; ++i) {
        model::interval iv;
        iv.thickness = 1 + i;
        iv.type = i;
        iv.name = QStringLiteral("Formation %1").arg(i % 2);
        w->section.intervals.push_back(iv);
    }
    model::Lithology fm;
    fm.name = QStringLiteral("Formation 0");
    fm.width = 50;
    w->section.FmType.push_back(fm);
    // The intervals went straight into the section's vector, so the window's list is refilled from
    // it here.
    w->FillIntervalsListBox();
}

} // namespace

TEST_F(RememberedFolderTest, OnlyAFileReadOrWrittenMovesTheNextDialog)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    fillSection(w);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    // A folder in place of the file: every reader refuses it.
    ASSERT_TRUE(root.mkpath(QStringLiteral("refused/folder.txt")));
    const QString refusedRead = root.filePath(QStringLiteral("refused/folder.txt"));
    const QString start = root.filePath(QStringLiteral("start"));
    ASSERT_TRUE(root.mkpath(start));

    // Each command in turn: refused, then done in a folder of its own. The
    // readers read what the writers before them wrote.
    const struct {
        // Also names the folder the command's allowed file goes in. The reading rows find their
        // input under "FileSave" and "FileExportLithologyTypes", so those two rows must keep their
        // names and files and stay ahead of the readers.
        const char *command;
        const char *file;
        bool reads;
        // Queued for the allowed pass only: a refused file must bring its message and nothing
        // more.
        std::function<void()> afterChoice; // the prompts a done command brings
    } cases[] = {
        {"FileSave", "section.txt", false, {}},
        {"FileSaveSVGfile", "column.svg", false, {}},
        {"FileSavePDF", "column.pdf", false, {}},
        {"FileExportforSedLog", "log.csv", false, {}},
        {"FileExportFormationTypes", "fm.txt", false, {}},
        {"FileExportLithologyTypes", "lith.txt", false, {}},
        {"FileImportLithologytypes", "lith.txt", true, {}},
        {"FileParseColumn", "section.txt", true,
         [this] {
             // The import is cancelled, yet the folder is still expected to move: by the time this
             // window opens the file has been read.
             prompts().script.push_back(
                 answerDialog<ParseTextFileWindow>([](ParseTextFileWindow *d) { d->reject(); }));
         }},
        {"FileOpen", "section.txt", true,
         [this] {
             prompts().script.push_back(testsupport::ExpectConfirm{{}, toolkit::ConfirmAnswer::Alternate});
         }},
    };
    QString lastWritten;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const QString command = QString::fromLatin1(c.command);
        // Puts the remembered folder back to a known place, so that the folder left by the row
        // before cannot pass for this row's result. No any.txt is ever made; only its folder
        // matters.
        toolkit::rememberFileFolder(QDir(start).filePath(QStringLiteral("any.txt")));

        // A writer is sent to, for example, /proc/section.txt. No file can be created there even
        // by root, whom a folder without write permission would not stop.
        const QString refused = c.reads ? refusedRead
                                        : QStringLiteral("/proc/%1").arg(QString::fromLatin1(c.file));
        if (c.reads)
            prompts().script.push_back(ExpectOpenFile{refused});
        else
            prompts().script.push_back(ExpectSaveFile{refused, {}});
        prompts().script.push_back(ExpectMessage{});
        mainMenuBar().dispatch(command);
        EXPECT_TRUE(prompts().script.empty());
        // A failed EXPECT does not end the test, so prompts left over are dropped before they can
        // answer the next dispatch.
        prompts().script.clear();
        EXPECT_EQ(toolkit::fileDialogFolder(), start);

        const QString folder = root.filePath(QString::fromLatin1(c.command));
        ASSERT_TRUE(root.mkpath(folder));
        const QString path = QDir(folder).filePath(QString::fromLatin1(c.file));
        if (c.reads) {
            const QString written = root.filePath(
                QStringLiteral("FileSave/%1").arg(QString::fromLatin1(c.file)));
            // lith.txt comes from the lithology export and section.txt from FileSave.
            const QString from = QString::fromLatin1(c.file) == QStringLiteral("lith.txt")
                ? root.filePath(QStringLiteral("FileExportLithologyTypes/lith.txt"))
                : written;
            // The copy gives each reader a folder no earlier row has used, so a match below can
            // come only from this read. QFile::copy does not overwrite, so the target must not
            // exist yet.
            ASSERT_TRUE(QFile::copy(from, path));
            prompts().script.push_back(ExpectOpenFile{path});
        } else {
            prompts().script.push_back(ExpectSaveFile{path, {}});
        }
        if (c.afterChoice)
            c.afterChoice();
        // Drops the refusal's message, so that the last check sees only what the allowed pass
        // showed.
        prompts().messagesShown.clear();
        mainMenuBar().dispatch(command);
        EXPECT_TRUE(prompts().script.empty());
        prompts().script.clear();
        EXPECT_EQ(toolkit::fileDialogFolder(), folder);
        EXPECT_TRUE(prompts().messagesShown.isEmpty()) << prompts().messagesShown.join(u'\n').toStdString();
    }
}
