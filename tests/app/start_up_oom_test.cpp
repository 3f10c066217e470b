// What the program is handed at start or by the system, with memory running
// out: the built-in lithology list it reads before any window exists, and a
// document, named at start or by a file-open event while another window's
// sheet is open, whose reading runs out in its own preparation. The user is
// told what could not be done, and the program lives on or does not start;
// no other command is named.

#include "app/app.h"
#include "model/vocabularies.h"
#include "plot/ui/plot_scale_window.h"
#include "section_window/window1.h"
#include "support/child_process.h"
#include "support/failing_new.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/out_of_memory.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileOpenEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <functional>
#include <limits>
#include <memory>

using testsupport::FailingAllocation;

namespace {

const QString kDocument = QStringLiteral("noted.txt");
const QString kOpenNotFinished = QStringLiteral("\"Open\" could not be finished: Cannot allocate memory.");

// Messages are recorded, whatever they say; dialogs are answered as scripted.
class RecordingPrompts : public testsupport::ScriptedPrompts {
public:
    void message(QWidget *, const QString &text) override { messagesShown << text; }
};

// What came of handing the document over with one allocation failing.
struct Handover {
    bool lived = false;       // the handover returned: no failure left it
    bool reached = false;     // the failing allocation came
    bool changeEnded = false; // it came inside a change, where the program is to end
    quint64 count = 0;        // allocations made while armed
    QStringList told;         // the messages shown
    QString frontTitle;       // the front window's title afterwards, and its intervals
    qint64 frontIntervals = -1;
};

// Arms the failing allocation for as long as it lives, and notes what came
// of it in `run` however the scope is left.
class Armed {
public:
    Armed(std::size_t k, Handover &run)
        : failing_(k, &toolkit::changeBegun)
        , run_(run)
    {}
    ~Armed()
    {
        run_.reached = failing_.reached();
        run_.changeEnded = failing_.failedInsideChange();
        run_.count = failing_.count();
    }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;

private:
    FailingAllocation failing_;
    Handover &run_;
};

class HandedDocumentOomTest : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        auto recording = std::make_unique<RecordingPrompts>();
        prompts_ = recording.get();
        toolkit::setPrompts(std::move(recording));
        // A table whose reading has something to say (a grain size it does
        // not know): the reading's preparation words it.
        QFile fixture(testsupport::fixturePath(QStringLiteral("section_v3.txt")));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QByteArray table = fixture.readAll();
        ASSERT_TRUE(table.contains("\tSharp\tf\tm\t"));
        table.replace("\tSharp\tf\tm\t", "\tSharp\tf\tpea\t");
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(kDocument);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(table), table.size());
    }

    // Hands the document over, in a child process, with its k-th allocation
    // failing from where `handOver` arms an Armed; nothing when the child
    // ended (a failure that crashed inside Qt's code).
    std::optional<Handover> runFailing(std::size_t k,
                                       const std::function<void(std::size_t, Handover &)> &handOver)
    {
        const std::optional<QByteArray> said = testsupport::inChildProcess([&] {
            Handover run;
            prompts().messagesShown.clear();
            try {
                handOver(k, run);
                run.lived = true;
            } catch (...) {
                // Nothing above the handover catches it: the program ends.
            }
            if (run.lived) {
                processEvents();
                if (Window1 *front = frontWindow()) {
                    run.frontTitle = front->windowTitle();
                    run.frontIntervals = front->nIntervals();
                }
            }
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << run.lived << run.reached << run.changeEnded << run.count << prompts().messagesShown
                << run.frontTitle << run.frontIntervals;
            return bytes;
        });
        if (!said || said->isEmpty())
            return std::nullopt;
        Handover run;
        QDataStream in(*said);
        in >> run.lived >> run.reached >> run.changeEnded >> run.count >> run.told >> run.frontTitle
            >> run.frontIntervals;
        return run;
    }

    // Hands the document over with its allocations failing one at a time,
    // from the last one down, until the reading itself refuses the document
    // (past its preparation): a failure in the preparation is told as Open's,
    // over a new window that holds nothing and lives on; a failure after it
    // is inside the change or ends the program in Qt's code. No message
    // names `otherCommand`.
    void failingFromTheEnd(const std::function<void(std::size_t, Handover &)> &handOver,
                           const QString &otherCommand)
    {
        // The preparation's texts and lists are Qt's, which allocate through
        // malloc alone: where a sanitizer keeps malloc, nothing there fails.
        if (!testsupport::failingMalloc())
            GTEST_SKIP() << "malloc does not fail under a sanitizer";
        const std::optional<Handover> whole = runFailing(std::numeric_limits<std::size_t>::max(), handOver);
        ASSERT_TRUE(whole && whole->lived);
        ASSERT_EQ(whole->frontTitle, kDocument) << "read without a failure";
        std::size_t openTold = 0;
        for (std::size_t k = whole->count, runs = 0; k > 0 && runs < 5000; --k, ++runs) {
            SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << whole->count << " fails");
            const std::optional<Handover> run = runFailing(k, handOver);
            if (!run || !run->lived || run->changeEnded)
                continue; // the program ended there
            const QString told = run->told.join(u'\n');
            EXPECT_FALSE(!otherCommand.isEmpty() && told.contains(otherCommand)) << qPrintable(told);
            if (told.startsWith(QStringLiteral("\"%1\" could not be read").arg(kDocument)))
                break;
            if (run->told == QStringList{kOpenNotFinished}) {
                ++openTold;
                EXPECT_TRUE(run->frontTitle.startsWith(QStringLiteral("Untitled")))
                    << qPrintable(run->frontTitle);
                EXPECT_EQ(run->frontIntervals, 0);
            }
        }
        EXPECT_GT(openTold, 0u) << "no failure in the reading's preparation was told as Open's";
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(HandedDocumentOomTest, ADocumentNamedAtStart)
{
    failingFromTheEnd(
        [this](std::size_t k, Handover &run) {
            const Armed armed(k, run);
            theApp()->startUp(QStringList{path});
        },
        QString());
}

// Set Plot Scale's sheet is open over another window when the system hands
// the document over: Set Plot Scale is not what could not be finished.
TEST_F(HandedDocumentOomTest, AFileOpenEventWhileAnotherWindowsSheetIsOpen)
{
    failingFromTheEnd(
        [this](std::size_t k, Handover &run) {
            Window1 *other = frontWindow();
            prompts().script.push_back(testsupport::answerDialog<PlotScaleWindow>([&](PlotScaleWindow *d) {
                {
                    const Armed armed(k, run);
                    QFileOpenEvent event(path);
                    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
                }
                d->reject();
            }));
            other->handleMenuCommand(QStringLiteral("SectionSetPlotScale"));
        },
        QStringLiteral("Set Plot Scale"));
}

namespace {

// Reads the built-in lithology list as the program starts, with its k-th
// allocation failing, for k = 1, 2, ... until the reading needs fewer, each
// time in a child process of this one; tells on standard error what came of
// it and ends this process, with 0 when every run started with the list or
// said that the program cannot start, and some said so.
[[noreturn]] void startFailingAtEachAllocation()
{
    const QStringList cannotStart{QStringLiteral("The built-in lithology list could not be read: Cannot "
                                                 "allocate memory. Brevan Vadizar cannot start.")};
    std::size_t refused = 0;
    QByteArray wrong;
    std::size_t k = 1;
    for (; k < 100000; ++k) {
        const std::optional<QByteArray> said = testsupport::inChildProcess([&] {
            auto recording = std::make_unique<RecordingPrompts>();
            const RecordingPrompts *told = recording.get();
            toolkit::setPrompts(std::move(recording));
            bool started = false, reached = false;
            {
                FailingAllocation failing(k);
                started = App::readBuiltInLithologies();
                reached = failing.reached();
            }
            QString lithClass, group;
            model::Color colour = 0;
            if (started)
                model::findInMacroVovorDB(QStringLiteral("dolomite"), lithClass, group, colour);
            const bool right = started
                ? told->messagesShown.isEmpty() && lithClass == QStringLiteral("carbonate")
                : told->messagesShown == cannotStart;
            return QByteArray(reached ? "r" : "-") + (started ? "s" : "-") + (right ? "y" : "n");
        });
        if (!said)
            continue; // ended inside Qt's code, which does not check every allocation
        if (said->at(2) != 'y')
            wrong += " " + QByteArray::number(qulonglong(k));
        refused += said->at(1) != 's';
        if (said->at(0) != 'r')
            break;
    }
    std::fprintf(stderr, "%zu allocations, %zu runs said the program cannot start; wrong at:%s\n", k - 1,
                 refused, wrong.isEmpty() ? " none" : wrong.constData());
    std::exit(wrong.isEmpty() && refused > 0 ? 0 : 1);
}

} // namespace

TEST(StartUpOomTest, TheBuiltInLithologyListIsReadWholeOrTheProgramSaysItCannotStart)
{
    // A process of its own, where nothing has read the list yet; each run
    // forks from it, so that each begins with the list unread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startFailingAtEachAllocation(), testing::ExitedWithCode(0), "wrong at: none");
}
