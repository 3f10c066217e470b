// Under a limit on the size of the files the program may write (ulimit -f),
// every save and export that goes past it fails like any other write: the
// program lives on, says why and keeps the old file. By default the system
// ends a process that writes past the limit, with every unsaved window.

#include "io/section_table/section_table_writer.h"
#include "model/vocabularies.h"
#include "section_window/window1.h"
#include "support/ui_support.h"
#include "toolkit/open_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectSaveFile;

namespace {

// Lowers the limit for the life of the object. Unlike the toolkit's own test,
// it leaves the signal alone: ignoring it is the program's work.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using FileSizeLimitTest = AppFixture;

} // namespace

TEST_F(FileSizeLimitTest, EveryWritePastTheLimitIsReportedAndKeepsTheOldFile)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    model::StandardDataTypes(w->section);
    for (int i = 0; i < 40; ++i) {
        model::interval iv;
        iv.thickness = 1 + i % 3;
        iv.type = i % 3;
        iv.name = QStringLiteral("Bed %1").arg(i + 1);
        iv.notes = QStringLiteral("Cross-bedded, fining upward");
        w->section.intervals.push_back(iv);
    }
    w->FillIntervalsListBox();

    const struct {
        const char *command;
        const char *file;
    } cases[] = {{"FileSaveSVGfile", "column.svg"},
                 {"FileSavePDF", "column.pdf"},
                 {"FileExportforSedLog", "log.csv"},
                 {"FileSave", "section.txt"}};
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old content\n");
        }
        prompts().messagesShown.clear();
        prompts().script.push_back(ExpectSaveFile{path, {}});
        prompts().script.push_back(ExpectMessage{});
        {
            FileSizeLimit limit(1000);
            w->handleMenuCommand(QString::fromLatin1(c.command));
        }
        EXPECT_TRUE(prompts().script.empty());
        ASSERT_EQ(prompts().messagesShown.size(), 1);
        EXPECT_TRUE(prompts().messagesShown[0].contains(toolkit::systemErrorText(EFBIG)))
            << prompts().messagesShown[0].toStdString();
        EXPECT_EQ(readAll(path), "old content\n");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), int(std::size(cases)));
}

// Save Data writes a large table in chunks as it makes it: a limit met after
// the first chunks are on disk still leaves the old file whole and nothing
// beside it; without the limit the file is the whole table.
TEST_F(FileSizeLimitTest, SaveDataPastTheLimitInItsLaterChunksKeepsTheOldFile)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    model::StandardDataTypes(w->section);
    for (int i = 0; i < 6000; ++i) {
        model::interval iv;
        iv.thickness = 1 + i % 3;
        iv.type = i % 3;
        iv.notes = QStringLiteral("Cross-bedded, fining upward; burrows %1").arg(i);
        w->section.intervals.push_back(iv);
    }
    const QByteArray table = sectiontable::formatDataTableUtf8(w->section);
    ASSERT_GT(table.size(), 3 * sectiontable::kChunkBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("section.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\n");
    }
    prompts().script.push_back(ExpectSaveFile{path, {}});
    prompts().script.push_back(ExpectMessage{});
    {
        FileSizeLimit limit(rlim_t(2 * sectiontable::kChunkBytes));
        EXPECT_FALSE(w->handleMenuCommand(QStringLiteral("FileSave")));
    }
    ASSERT_EQ(prompts().messagesShown.size(), 1);
    EXPECT_TRUE(prompts().messagesShown[0].contains(toolkit::systemErrorText(EFBIG)));
    EXPECT_EQ(readAll(path), "old content\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    prompts().script.push_back(ExpectSaveFile{path, {}});
    EXPECT_TRUE(w->handleMenuCommand(QStringLiteral("FileSave")));
    EXPECT_EQ(readAll(path), table);
}
