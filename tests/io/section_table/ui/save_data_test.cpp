// File > "Save Data" through the real window: the save prompt, the file that
// it writes, and a failed write that must leave the old file as it was.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "section_window/window1.h"
#include "support/ui_support.h"
#include "toolkit/ui/busy_cursor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <vector>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectSaveFile;

namespace {

const QString kProposedName = QStringLiteral("Export to Brevan Mobile.txt");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void fillSection(Window1 &w)
{
    model::Lithology sand;
    sand.name = "Sandstone";
    sand.kolor = model::makeColor(200, 180, 40);
    sand.width = 60;
    w.section.lithType = {sand};
    w.section.units = "cm";
    w.section.intervals.resize(2);
    w.section.intervals.change(0, [&](auto &e) { e.thickness = 1.5; });
    w.section.intervals.change(1, [&](auto &e) { e.thickness = 2.25; });
    w.section.intervals.change(1, [&](auto &e) { e.notes = QStringLiteral("Ripples\nand \u00E9 accents"); });
    w.section.samples.resize(1);
    w.section.samples.change(0, [&](auto &e) { e.ID = "S1"; });
    w.section.samples.change(0, [&](auto &e) { e.Interval_num = 2; });
}

} // namespace

using SaveDataTest = AppFixture;

TEST_F(SaveDataTest, WritesTheTableOverAnExistingFile)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    fillSection(*w);
    QTemporaryDir dir;
    const QString path = dir.filePath("section.txt");
    writeFile(path, QByteArray(100000, 'x')); // longer than the table: nothing of it may remain
    const QString title = w->windowTitle();

    prompts().script.push_back(ExpectSaveFile{path, kProposedName});
    const int busyBefore = toolkit::BusyCursor::shownCount();
    EXPECT_TRUE(w->handleMenuCommand("FileSave"));
    EXPECT_EQ(toolkit::BusyCursor::shownCount(), busyBefore + 1); // the wait cursor while it wrote
    EXPECT_TRUE(prompts().script.empty());
    EXPECT_TRUE(prompts().messagesShown.isEmpty());

    const QByteArray saved = readAll(path);
    EXPECT_EQ(saved, sectiontable::formatDataTable(w->section).toUtf8());
    // File > Open takes it back as a version-3 table in the section's unit.
    const auto back = sectiontable::readSectionTable(saved, model::Section(), sectiontable::ReadMode::Replace);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.result->version, 3);
    EXPECT_EQ(back.result->section.units, QStringLiteral("cm"));
    EXPECT_EQ(back.result->section.nIntervals(), 2);
    EXPECT_EQ(back.result->section.nSamples(), 1);
    EXPECT_TRUE(saved.contains(QStringLiteral("Ripples|and \u00E9 accents").toUtf8()));
    EXPECT_EQ(w->section.intervals[0].kolor, model::makeColor(200, 180, 40)); // refreshed
    EXPECT_EQ(w->windowTitle(), title);
}

TEST_F(SaveDataTest, CancelWritesNothing)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    fillSection(*w);
    QTemporaryDir dir;
    prompts().script.push_back(ExpectSaveFile{QString(), kProposedName});
    EXPECT_FALSE(w->handleMenuCommand("FileSave"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(prompts().messagesShown.isEmpty());
}

// Failures that hold even when the tests run as root, where permissions stop
// nothing: a path below a regular file, and a name so long that no temporary
// file can be made beside it (the old file must then survive untouched); and,
// when not root, a folder without write permission.
TEST_F(SaveDataTest, FailedWriteShowsAMessageAndKeepsTheOldFile)
{
    Window1 *w = frontWindow();
    ASSERT_NE(w, nullptr);
    fillSection(*w);
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "not a folder");
    const QString longName = dir.filePath(QString(250, 'n'));
    const QByteArray oldContent = "old content\n";
    writeFile(longName, oldContent);
    ASSERT_EQ(readAll(longName), oldContent);

    struct Case { const char *what; QString path; bool hadOldFile; };
    std::vector<Case> cases = {
        {"parent is a file", dir.filePath("plain/section.txt"), false},
        {"no room for a temporary file", longName, true},
    };
    // A folder without write permission stops everyone but root.
    QTemporaryDir locked;
    const QString inLocked = QDir(locked.path()).filePath("section.txt");
    if (::geteuid() != 0) {
        writeFile(inLocked, oldContent);
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
        cases.push_back({"folder without permission", inLocked, true});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts().messagesShown.clear();
        prompts().script.push_back(ExpectSaveFile{c.path, kProposedName});
        prompts().script.push_back(ExpectMessage{});
        EXPECT_FALSE(w->handleMenuCommand("FileSave"));
        EXPECT_TRUE(prompts().script.empty());
        ASSERT_EQ(prompts().messagesShown.size(), 1);
        EXPECT_TRUE(prompts().messagesShown[0].contains("could not be saved"));
        if (c.hadOldFile)
            EXPECT_EQ(readAll(c.path), oldContent);
        else
            EXPECT_FALSE(QFile::exists(c.path));
    }
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Nothing but the two files the test made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
