// File > "Export for SedLog" through the real window and its binding: the save
// prompt, the file it writes, and failures that keep the old file.

#include "export/sedlog/sedlog_export.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectSaveFile;

namespace {

const QString kProposedName = QStringLiteral("Sedlog Export.csv");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fill(Window1 &w)
{
    model::Lithology lith;
    lith.name = QString::fromUtf8("Gr\xC3\xA8s");
    lith.kolor = model::makeColor(200, 180, 40, 30);
    w.section.lithType = {lith};
    w.section.intervals.resize(2);
    w.section.intervals.change(0, [&](auto &e) { e.thickness = 1.5; });
    w.section.intervals.change(1, [&](auto &e) { e.thickness = 2; });
    w.section.intervals.change(
        1, [&](auto &e) { e.notes = QString::fromUtf8("Ripples\nand \xC3\xA9 accents"); });
}

} // namespace

using ExportSedLogTest = AppFixture;

TEST_F(ExportSedLogTest, WritesTheTextAndReplacesAnEarlierExport)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("log.csv");

    // An empty section has nothing to export: the item is disabled, and the
    // command asks for no file and writes none.
    EXPECT_FALSE(mainMenuBar().dispatch(QStringLiteral("FileExportforSedLog")));
    EXPECT_FALSE(w->FileExportforSedLog_Action());
    EXPECT_FALSE(QFile::exists(path));

    fill(*w);
    prompts().script.push_back(ExpectSaveFile{path, kProposedName});
    EXPECT_TRUE(w->handleMenuCommand("FileExportforSedLog"));
    EXPECT_TRUE(prompts().script.empty());
    EXPECT_TRUE(prompts().messagesShown.isEmpty());

    const QByteArray saved = readAll(path);
    EXPECT_EQ(saved, sedlog::formatSedLog(w->section));
    EXPECT_EQ(QString::fromUtf8(saved), w->writeSedLogFile());
    EXPECT_TRUE(saved.contains("Gr\xC3\xA8s,150,150,"));
    EXPECT_TRUE(saved.contains("Ripples|and \xC3\xA9 accents"));
    EXPECT_TRUE(saved.endsWith("\n\n"));
    EXPECT_EQ(saved.count('\n'), 4);
    EXPECT_EQ(w->section.intervals[0].kolor, model::makeColor(200, 180, 40, 30)); // refreshed
}

TEST_F(ExportSedLogTest, CancelWritesNothingAndSaysNothing)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    fill(*w);
    prompts().script.push_back(ExpectSaveFile{QString(), kProposedName});
    EXPECT_FALSE(w->FileExportforSedLog_Action());
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
    EXPECT_EQ(w->section.intervals[0].kolor, model::Color(0)); // the section untouched
}

// The text is built before the file is touched; a write that fails leaves the
// old file and says so.
TEST_F(ExportSedLogTest, FailedWriteShowsAMessageAndKeepsTheOldFile)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    fill(*w);
    QTemporaryDir dir;
    const QString longName = dir.filePath(QString(250, 'n'));
    {
        QFile f(longName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content\n");
    }
    for (const QString &path : {longName, dir.filePath("no folder/log.csv")}) {
        SCOPED_TRACE(path.toStdString());
        prompts().messagesShown.clear();
        prompts().script.push_back(ExpectSaveFile{path, kProposedName});
        prompts().script.push_back(ExpectMessage{});
        EXPECT_FALSE(w->FileExportforSedLog_Action());
        ASSERT_EQ(prompts().messagesShown.size(), 1);
        EXPECT_TRUE(prompts().messagesShown[0].startsWith("The SedLog export could not be saved"));
    }
    EXPECT_EQ(readAll(longName), "old content\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}
