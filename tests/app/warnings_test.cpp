// Refused reads and writes leave one warning, in their subsystem's logging
// category, that names the file and the reason, including the reason the
// user's message leaves out.

#include "section_window/window1.h"
#include "support/ui_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using testsupport::AppFixture;
using testsupport::ExpectConfirm;
using testsupport::ExpectMessage;
using testsupport::ExpectOpenFile;
using testsupport::ExpectSaveFile;

namespace {

// Holds its own copies of the strings, because the context passed to a message handler is not to
// be relied on after the handler returns.
struct Logged {
    QString category;
    QtMsgType type;
    QString text;
};

// Qt takes a plain function as message handler, which can carry no state, so the target list is
// reached through this pointer. It is null except while warningsDuring() runs.
std::vector<Logged> *capture = nullptr;

// Keeps messages of every type and category and passes none on to the previous handler; the
// filtering comes afterwards.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (capture)
        capture->push_back({QString::fromLatin1(context.category), type, text});
}

// The warnings of the bv.* categories logged while `action` runs.
std::vector<Logged> warningsDuring(const std::function<void()> &action)
{
    std::vector<Logged> all;
    capture = &all;
    // The list is set before the handler goes in, and the handler is taken out before the pointer
    // is cleared, so no message meets a pointer to a list that has gone.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    action();
    qInstallMessageHandler(previous);
    capture = nullptr;
    std::vector<Logged> out;
    for (const Logged &l : all)
        if (l.type == QtWarningMsg && l.category.startsWith(QLatin1String("bv.")))
            out.push_back(l);
    return out;
}

class WarningsTest : public AppFixture {
protected:
    QTemporaryDir dir;
    Window1 *w = nullptr;

    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
        // Gives the section three intervals, the count that the end of the test compares with to
        // show that no refused read replaced them.
        for (int i = 0; i < 3; ++i) {
            model::interval iv;
            iv.thickness = 2;
            w->section.intervals.push_back(iv);
        }
    }

    // The file is closed as f goes out of scope, so its bytes are on disk before the caller uses
    // the returned path.
    QString fileWith(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(WarningsTest, EachRefusedReadOrWriteLogsOneWarningWithItsReason)
{
    // The folder is never created, so opening a file in it for writing fails.
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/out.txt"));
    struct Case {
        const char *what;
        std::function<void()> run;
        const char *category;
        QString mentions;
    };
    // Each case queues the prompts it meets, its refusal message last.
    auto refused = [this] { prompts().script.push_back(ExpectMessage{}); };
    const std::vector<Case> cases = {
        {"a file that is no table",
         [&] {
             refused(); // before any question
             w->ReadData(fileWith("notes.txt", "just some notes\n"));
         },
         "bv.io", QStringLiteral("notes.txt")},
        {"a missing file",
         [&] {
             refused();
             w->ReadData(dir.filePath(QStringLiteral("gone.txt")));
         },
         "bv.io", QStringLiteral("gone.txt")},
        {"a data table into a missing folder",
         [&] {
             // Prompts are queued in the order they are met: the save dialog answers with the bad
             // path, then comes the refusal.
             prompts().script.push_back(ExpectSaveFile{nowhere, {}});
             refused();
             w->FileSave_Action();
         },
         "bv.io", nowhere},
        {"an SVG into a missing folder (the message gives no reason)",
         [&] {
             prompts().script.push_back(ExpectSaveFile{nowhere, {}});
             refused();
             w->FileSaveSVGfile_Action();
         },
         "bv.export", nowhere},
        {"a types table that is none",
         [&] {
             // The file is written when the case runs, not when the table is built, and the dialog
             // is then answered with its path.
             prompts().script.push_back(ExpectOpenFile{fileWith("types.txt", "No.\tnonsense\n1\n")});
             refused();
             w->FileImportLithologytypes_Action();
         },
         "bv.io", QStringLiteral("types.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Logged> logged = warningsDuring(c.run);
        // A prompt still queued means the command stopped early or gave no refusal. The queue is
        // then cleared so that one failing case does not upset the next.
        EXPECT_TRUE(prompts().script.empty());
        prompts().script.clear();
        // Two warnings for one refusal fail as surely as none, and the checks below need the first
        // element to exist.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].category, QLatin1String(c.category));
        EXPECT_TRUE(logged[0].text.contains(c.mentions)) << logged[0].text.toStdString();
        // A reason follows the file: more than the path alone.
        EXPECT_GT(logged[0].text.size(), c.mentions.size() + 10) << logged[0].text.toStdString();
    }
    EXPECT_EQ(w->nIntervals(), 3) << "no refused read changed the section";
}
