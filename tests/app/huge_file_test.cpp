// A file too large for memory, picked by mistake, ended the program with every
// unsaved window. Each reader refuses a file above its size before reading a
// byte, and a file of an allowed size that still does not fit in the memory
// left is refused with a message. The files are sparse: they cost nothing.

#include "app/app.h"
#include "io/section_table/section_table_reader.h"
#include "io/section_table/table_format.h"
#include "io/type_tables/preferences.h"
#include "io/type_tables/ui/isolated_config.h"
#include "io/type_tables/ui/preferences_notice.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/ui_support.h"
#include "support/unreadable_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

using testsupport::AppFixture;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

// A file of `size` bytes that begins with a section table, so that every
// reader would go on to read all of it; the rest is a hole.
void makeSparseFile(const QString &path, qint64 size, const QString &table)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(table.toUtf8());
    ASSERT_TRUE(f.resize(size));
}

class HugeFileTest : public IsolatedAppFixture {
protected:
    // The front window, given an interval of 2 so that a refusal that
    // changed the section would show; nullptr when there is none.
    Window1 *frontWindowOfOneInterval()
    {
        Window1 *w = frontWindow();
        if (w) {
            model::interval iv;
            iv.thickness = 2;
            w->section.intervals.push_back(iv);
        }
        return w;
    }
    struct Reader {
        const char *what;
        std::function<void(const QString &path)> run;
        bool chooses = true; // the file comes through an open dialog
    };
    // Every way a file the user names is read, and the window it must leave alone.
    std::vector<Reader> readers()
    {
        const auto command = [this](const char *name) {
            return [this, name](const QString &) { mainMenuBar().dispatch(QString::fromLatin1(name)); };
        };
        return {
            {"File > Open", command("FileOpen")},
            {"a document at start",
             [](const QString &path) {
                 Window1 *opened = theApp()->Event_OpenDocument(path);
                 EXPECT_EQ(opened->nIntervals(), 0);
                 opened->close();
             },
             false},
            {"Import Lith/FM Types", command("FileImportLithologytypes")},
            {"Parse Column", command("FileParseColumn")},
            {"the preferences file",
             [this](const QString &path) {
                 QDir().mkpath(typetables::preferencesFolder());
                 QFile::remove(typetables::preferencesFilePath());
                 ASSERT_TRUE(QFile::rename(path, typetables::preferencesFilePath()));
                 typetables::startTellingBrokenPreferences();
                 mainMenuBar().dispatch(QStringLiteral("FileNew"));
                 EXPECT_EQ(frontWindow()->nLithologyTypes(), 5);
                 frontWindow()->close();
                 processEvents();
                 QFile::remove(typetables::preferencesFilePath());
             },
             false},
        };
    }

    // Runs each reader on a sparse file of its size under the memory cap,
    // expecting its message; the first window is left as it was.
    void expectRefusals(const std::vector<std::pair<qint64, QString>> &sizeAndMessage, qint64 cap)
    {
        Window1 *w = frontWindowOfOneInterval();
        ASSERT_NE(w, nullptr);
        const QString title = w->windowTitle();
        const std::vector<Reader> all = readers();
        ASSERT_EQ(all.size(), sizeAndMessage.size());
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i].what);
            const QString path = dir_.filePath(QStringLiteral("big.txt"));
            makeSparseFile(path, sizeAndMessage[i].first, w->writeDataTable());
            if (all[i].chooses)
                prompts().script.push_back(ExpectOpenFile{path});
            prompts().script.push_back(ExpectMessage{sizeAndMessage[i].second});
            {
                // A reader that tried to hold gigabytes fails at once.
                const testsupport::AddressSpaceCap capped(cap);
                all[i].run(path);
            }
            processEvents();
            EXPECT_TRUE(prompts().script.empty());
            prompts().script.clear();
            ASSERT_EQ(frontWindow(), w);
            EXPECT_EQ(w->nIntervals(), 1);
            EXPECT_EQ(w->windowTitle(), title);
        }
    }

private:
    QTemporaryDir dir_;
};

QString preferencesMessage(const QString &why)
{
    return QStringLiteral(
               "The preferences file \"%1\" could not be read (%2), so the built-in defaults are used.")
        .arg(QDir::toNativeSeparators(typetables::preferencesFilePath()), why);
}

} // namespace

TEST_F(HugeFileTest, EveryReaderRefusesAFileAboveItsSizeBeforeReadingIt)
{
    const qint64 huge = qint64(3) << 30;
    const QString tooLarge = QStringLiteral("File too large: 3.0 GB, at most %1 can be read");
    expectRefusals(
        {
            {huge, QStringLiteral("\"big.txt\" could not be read: %1.").arg(tooLarge.arg("640 MB"))},
            {huge, QStringLiteral("\"big.txt\" could not be read: %1.").arg(tooLarge.arg("640 MB"))},
            {huge,
             QStringLiteral("\"big.txt\" could not be read: %1. Nothing was changed.")
                 .arg(tooLarge.arg("256 MB"))},
            {huge,
             QStringLiteral("\"big.txt\" could not be read: %1. Nothing was imported.")
                 .arg(tooLarge.arg("1 GB"))},
            {huge, preferencesMessage(tooLarge.arg("64 MB"))},
        },
        256 * kMiB);
}

TEST_F(HugeFileTest, AFileOfAnAllowedSizeThatDoesNotFitInMemoryIsRefused)
{
    const QString noMemory = QStringLiteral("Cannot allocate memory");
    expectRefusals(
        {
            {250 * kMiB, QStringLiteral("\"big.txt\" could not be read: %1.").arg(noMemory)},
            {250 * kMiB, QStringLiteral("\"big.txt\" could not be read: %1.").arg(noMemory)},
            {250 * kMiB,
             QStringLiteral("\"big.txt\" could not be read: %1. Nothing was changed.").arg(noMemory)},
            {1000 * kMiB, QStringLiteral("\"Parse Column\" could not be finished: %1.").arg(noMemory)},
            {60 * kMiB, preferencesMessage(noMemory)},
        },
        100 * kMiB);
}

// A table of more rows than the memory a reading may take holds is refused
// before a row is built, naming the reason, and the window stays as it was.
TEST_F(HugeFileTest, ATableOfMoreRowsThanAReadingMayHoldIsRefused)
{
    Window1 *w = frontWindowOfOneInterval();
    ASSERT_NE(w, nullptr);
    const QString title = w->windowTitle();
    QString text = sectiontable::headerText(3, u"m") + QStringLiteral("\n\n")
        + sectiontable::sampleHeaderText() + u'\n';
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("S\t0\t0\t0\t_\t_\t0\t0\t0\t1\t1\t1\t_\t_\n");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    sectiontable::setReadMemory(512 * 1024);
    prompts().script.push_back(ExpectOpenFile{path});
    prompts().script.push_back(ExpectMessage{QStringLiteral(
        "\"rows.txt\" could not be read: too many rows for the memory a reading may take: 2004 lines and "
        "2000 sample IDs in 55.1 kB of text would take up to 1.4 MB, at most 512 kB.")});
    mainMenuBar().dispatch(QStringLiteral("FileOpen"));
    sectiontable::setReadMemory(0);
    processEvents();
    EXPECT_TRUE(prompts().script.empty());
    ASSERT_EQ(frontWindow(), w);
    EXPECT_EQ(w->nIntervals(), 1);
    EXPECT_EQ(w->nSamples(), 0);
    EXPECT_EQ(w->windowTitle(), title);
}
