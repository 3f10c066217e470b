// Commands run out of memory at each of their allocations in turn, through
// the real window: after each, the section is as it was before the command
// (and the user was told), or the program ended; there is no third outcome.
// A failure once the section began to change must end the program by the
// guard's own abort, never carry on, and a crash in the program's own code
// is a fault. An allocation fails through operator new and through malloc
// alike (Qt's text and lists), see failing_new.h.

#include "import/columns/ui/parse_text_file_window.h"
#include "import/well_data/ui/borehole_window.h"
#include "inspector/inspector_palette.h"
#include "io/type_tables/type_tables.h"
#include "plot/ui/plot_scale_window.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/crash_report.h"
#include "support/failing_new.h"
#include "support/section_snapshot.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/dates.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/random.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::FailingAllocation;
using testsupport::sectionSnapshot;

namespace {

model::Lithology type(const char *name, int width)
{
    model::Lithology t;
    t.name = QString::fromLatin1(name);
    t.width = width;
    t.kolor = model::makeColor(width, 2 * width, 3 * width, 0);
    return t;
}

// The section with samples, its beds of three lithologies (a fourth type
// unused) and of three formations, one bed of none.
model::Section typedSection()
{
    model::Section s = testsupport::sectionWithSamples();
    s.lithType = {type("Sandstone", 10), type("Shale", 20), type("Limestone", 30), type("Marl", 40)};
    s.filterIntervals = {true, false, true, false};
    s.FmType = {type("Alpha", 50), type("Beta", 60), type("Gamma", 70)};
    const int lithology[] = {0, 1, 2, 0, 1};
    const char *formation[] = {"Alpha", "Beta", "Alpha", "", "Gamma"};
    const int formationType[] = {0, 1, 0, 0, 2};
    for (int i = 0; i < 5; ++i)
        s.changeInterval(i + 1, [&](model::interval &iv) {
            iv.type = lithology[i];
            iv.name = QString::fromLatin1(formation[i]);
            iv.FMType = formationType[i];
        });
    return s;
}

// Answers every question, takes the file given and records the messages, so
// that a failure anywhere in a command, a prompt included, is answered.
class AnsweringPrompts : public testsupport::ScriptedPrompts {
public:
    QString path;
    void message(QWidget *, const QString &text) override { messagesShown << text; }
    toolkit::ConfirmAnswer confirm(QWidget *, const toolkit::ConfirmRequest &) override
    {
        return toolkit::ConfirmAnswer::Action;
    }
    QString openFile(QWidget *, const QString &) override { return path; }
};

class OutOfMemoryTest : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        auto answering = std::make_unique<AnsweringPrompts>();
        answers = answering.get();
        prompts_ = answering.get();
        toolkit::setPrompts(std::move(answering));
        w = frontWindow();
        ASSERT_NE(w, nullptr);
    }

    // The window shows `s`, interval 3 selected.
    void show(const model::Section &s)
    {
        w->section = s;
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
        w->TabPanel1()->setValue(0);
        toolkit::deselectAllRows(w->ListboxIntervals());
        toolkit::setRowSelected(w->ListboxIntervals(), 2, true);
    }

    // What came of a command run with an allocation failing.
    enum class Outcome : char {
        Completed = 'c',   // the failing allocation never came, or was taken in its stride; `done` held
        Told = 't',        // the user was told and the section and its lists are as they were
        Ended = 'e',       // the failure left the command, where no code above it catches it
        Guarded = 'g',     // it came inside a change, and the guard ended the program: its words, an abort
        CrashedInQt = 'q', // the program crashed in Qt's code (or a library's that Qt calls)
        WentOnInQt = 'k',  // it came inside a change, and Qt's code went on over the nullptr in silence
        Wrong = 'w', // anything else: a half-changed section carried on, a crash in the program's code, a
                     // wrong result
    };
    static bool ended(Outcome o)
    {
        return o == Outcome::Ended || o == Outcome::Guarded || o == Outcome::CrashedInQt;
    }
    struct Run {
        Outcome outcome = Outcome::Wrong;
        bool reached = false;      // the failing allocation came
        bool insideChange = false; // it came while a change had begun, which ends the program there
        QString told;              // the messages shown; for a crash, where it crashed
    };

    // Runs `command` with its k-th allocation failing (FailingAllocation,
    // operator new and malloc alike). A failure inside a change ends the
    // program there (toolkit::ChangeBegun; see
    // AFailureAfterTheChangeBeganEndsTheRun), so a run that comes back from
    // one carried on over a half change. A failure that leaves the command
    // ends the program too, as no code above a command catches it. A command
    // that completes is checked by `done`, once no allocation fails: a
    // command that cannot tell whether it did its work gives false, and
    // `done` finds it whole or not.
    Run runFailing(std::size_t k, const std::function<bool()> &command, const std::function<bool()> &done)
    {
        const QString before = sectionSnapshot(w->section);
        answers->messagesShown.clear();
        bool did = false, left = false, thrown = false;
        Run run;
        {
            FailingAllocation failing(k, &toolkit::changeBegun);
            try {
                did = command();
            } catch (const std::bad_alloc &) {
                left = true;
            }
            run.reached = failing.reached();
            run.insideChange = failing.failedInsideChange();
            thrown = failing.thrownSinceFailure();
        }
        const testsupport::Owner asker = run.insideChange ? testsupport::failedAllocationAsker()
                                                          : testsupport::Owner{};
        if (run.insideChange) {
            if (thrown)
                run.outcome = Outcome::Wrong; // caught inside the change
            else if (!asker.program)
                run.outcome = Outcome::WentOnInQt;
            else // the program's own request given a nullptr, taken in its stride (a stable sort's buffer)
                run.outcome = done() ? Outcome::Completed : Outcome::Wrong;
        } else if (left)
            run.outcome = Outcome::Ended;
        else if (did || !run.reached || done())
            run.outcome = done() ? Outcome::Completed : Outcome::Wrong;
        else if (sectionSnapshot(w->section) == before && answers->messagesShown.size() == 1
                 && w->ListboxIntervals()->model()->rowCount() == w->nIntervals()
                 && w->ListboxSamples()->model()->rowCount() == w->nSamples())
            run.outcome = Outcome::Told;
        run.told = answers->messagesShown.join(u'\n');
        if (run.outcome == Outcome::WentOnInQt)
            run.told = QStringLiteral("asked for in %1").arg(asker.where);
        else if (run.insideChange && run.outcome == Outcome::Wrong)
            run.told += thrown
                ? QStringLiteral(
                    "\n(the failure inside a change was thrown, caught, and the program went on)")
                : QStringLiteral("\n(the program's own request failed inside a change, and it went on)");
        else if (run.outcome == Outcome::Wrong)
            run.told += QStringLiteral("\n(the command %1)")
                            .arg(did ? QStringLiteral("did its work") : QStringLiteral("did nothing"));
        if (run.outcome == Outcome::Wrong && run.reached)
            run.told += QStringLiteral("\nthe failing allocation was asked for at\n")
                + testsupport::failedAllocationText();
        return run;
    }

    // How a child that died in its run ended (its wait status, its standard
    // error): by the guard, with the guard's own words as the last the
    // program wrote and an abort; by a crash in Qt's code; or otherwise, a
    // fault: a crash in the program's code, an abort not the guard's, an
    // exit in the middle of the run.
    static Run endOf(int status, const QByteArray &log)
    {
        Run r;
        r.reached = true;
        const std::optional<testsupport::CrashReport> crash = testsupport::readCrashReport(log);
        const bool signalled = WIFSIGNALED(status);
        QString words = QString::fromLocal8Bit(log);
        if (crash && signalled && WTERMSIG(status) == crash->signal) {
            words = crash->before;
            QStringView last = QStringView(words).trimmed();
            last = last.mid(last.lastIndexOf(u'\n') + 1);
            if (crash->signal == SIGABRT
                && last
                    == QLatin1String("Out of memory while a section was being changed: the program ends.")) {
                r.outcome = Outcome::Guarded;
                return r;
            }
            if (!crash->crashed.program) {
                r.outcome = Outcome::CrashedInQt;
                r.told = crash->where();
                return r;
            }
            r.told =
                QStringLiteral("crashed in the program's code, %1:\n%2").arg(crash->where(), crash->stack);
            if (crash->failed)
                r.told += QStringLiteral("\nafter the failing allocation, %1, was asked for in %2:\n%3")
                              .arg(crash->thrown ? QStringLiteral("thrown on")
                                                 : QStringLiteral("given as a nullptr"),
                                   crash->asked.where, crash->failedAt);
        } else if (signalled) {
            r.told =
                QStringLiteral("the child died of signal %1 and reported no crash").arg(WTERMSIG(status));
        } else {
            r.told =
                QStringLiteral("the child exited (%1) in the middle of the run").arg(WEXITSTATUS(status));
        }
        if (const QStringList lines = words.trimmed().split(u'\n', Qt::SkipEmptyParts); !lines.isEmpty())
            r.told += QStringLiteral("\nits last words on standard error:\n")
                + lines.mid(std::max<qsizetype>(0, lines.size() - 5)).join(u'\n');
        return r;
    }

    // Runs a command (through `run`, which calls runFailing) with its k-th
    // allocation failing, for k = 1, 2, ... until a run needs fewer, each
    // time from the same section (`start`, shown by show()), and hands each
    // run to `seen`. Then prints how many runs the guard ended, and names
    // those that Qt's code crashed or went on in.
    //
    // The runs are made in a child process of the test, one after the other
    // while they leave the program as it could go on (told or completed). A
    // run that ends the program ends the child, and the next run starts in a
    // new one: a failure that left the command; a failure inside a change,
    // which the guard ends; a crash, whose stacks the child writes
    // (testsupport::reportCrashes). A crash in the program's own code is a
    // fault. One in Qt's code (its libraries, or its header templates; see
    // crash_report.h), which does not check every malloc, is an end the
    // program cannot keep Qt from, and so is Qt's code going on in silence
    // over a nullptr it was given inside a change: neither is the program's
    // fault, nor is it hidden; each is counted and named, and the runs go on
    // past it.
    void sweep(const QString &what, const std::function<Run(std::size_t)> &run, const model::Section &start,
               const std::function<bool(std::size_t, const Run &)> &seen)
    {
        // The child's standard error: the guard's words, a crash's stack.
        std::FILE *log = std::tmpfile();
        ASSERT_NE(log, nullptr);
        const int logFd = fileno(log);
        std::size_t k = 1, guarded = 0;
        std::map<QString, QList<std::size_t>> qts; // what Qt's code did, and where: which allocations failing
        const auto tally = [&](const Run &r) {
            guarded += r.outcome == Outcome::Guarded;
            if (r.outcome == Outcome::CrashedInQt)
                qts[QStringLiteral("crashed, ") + r.told].push_back(k);
            if (r.outcome == Outcome::WentOnInQt)
                qts[QStringLiteral("went on in silence, ") + r.told].push_back(k);
        };
        for (bool more = true; more;) {
            // The child has no thread but its own: Qt's pool (a paint
            // shares its fills with it) starts anew there.
            QThreadPool::globalInstance()->waitForDone();
            std::fflush(nullptr);
            int pipeEnds[2];
            ASSERT_EQ(pipe(pipeEnds), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(pipeEnds[0]);
                // The test's own words on what the child meets go nowhere:
                // what counts comes through the pipe, and how the child
                // ended through its standard error, each run's alone.
                const int quiet = open("/dev/null", O_WRONLY);
                dup2(quiet, STDOUT_FILENO);
                dup2(logFd, STDERR_FILENO);
                fcntl(STDERR_FILENO, F_SETFL, O_APPEND);
                testsupport::reportCrashes();
                for (std::size_t j = k;; ++j) {
                    if (ftruncate(STDERR_FILENO, 0) != 0)
                        _exit(1);
                    show(start);
                    const Run r = run(j);
                    answers->script.clear();
                    processEvents();
                    const QByteArray told = r.told.toUtf8();
                    const quint32 size = quint32(told.size());
                    const char head[3] = {char(r.outcome), r.reached ? 'r' : '-', r.insideChange ? 'c' : '-'};
                    if (write(pipeEnds[1], head, 3) != 3 || write(pipeEnds[1], &size, 4) != 4
                        || write(pipeEnds[1], told.constData(), size) != ssize_t(size))
                        _exit(1);
                    if (!r.reached || r.outcome == Outcome::Ended || r.outcome == Outcome::Wrong)
                        _exit(0);
                }
            }
            close(pipeEnds[1]);
            const auto readAll = [fd = pipeEnds[0]](void *to, std::size_t n) {
                auto *p = static_cast<char *>(to);
                while (n > 0) {
                    const ssize_t got = read(fd, p, n);
                    if (got <= 0)
                        return false;
                    p += got, n -= std::size_t(got);
                }
                return true;
            };
            bool died = false; // in run k
            for (;; ++k) {
                char head[3];
                quint32 size = 0;
                if (!readAll(head, 3) || !readAll(&size, 4)) {
                    died = true;
                    break;
                }
                QByteArray told(qsizetype(size), Qt::Uninitialized);
                if (size > 0 && !readAll(told.data(), size))
                    told.clear();
                Run r;
                r.outcome = Outcome(head[0]);
                r.reached = head[1] == 'r';
                r.insideChange = head[2] == 'c';
                r.told = QString::fromUtf8(told);
                tally(r);
                more = seen(k, r) && r.reached && k < 100000u;
                if (!more || r.outcome == Outcome::Ended || r.outcome == Outcome::Wrong) {
                    ++k;
                    break;
                }
            }
            close(pipeEnds[0]);
            if (!died && !more)
                kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            if (died) {
                QByteArray words;
                char chunk[4096];
                ssize_t got = 0;
                while ((got = pread(logFd, chunk, sizeof chunk, off_t(words.size()))) > 0)
                    words.append(chunk, got);
                const Run r = endOf(status, words);
                tally(r);
                more = seen(k, r) && k < 100000u;
                ++k;
            }
        }
        std::fclose(log);
        std::size_t inQt = 0;
        for (const auto &[doing, at] : qts)
            inQt += std::size_t(at.size());
        std::printf("%s: %zu allocations failed in turn; %zu ended by the guard; Qt's doing: %zu\n",
                    qPrintable(what), k - 1, guarded, inQt);
        for (const auto &[doing, at] : qts) {
            QStringList numbers;
            for (std::size_t n : at.first(std::min<qsizetype>(at.size(), 12)))
                numbers << QString::number(n);
            if (at.size() > 12)
                numbers << QStringLiteral("%1 more").arg(at.size() - 12);
            std::printf("  Qt's code %s (allocation %s failing)\n", qPrintable(doing),
                        qPrintable(numbers.join(QStringLiteral(", "))));
        }
        std::fflush(stdout);
    }

    // sweep, where a failure before the section began to change is told
    // and leaves the section and its lists as they were, and one after
    // ends the program. Both outcomes must come: the command can fail
    // before it changes anything.
    void everyFailure(const QString &what, const std::function<Run(std::size_t)> &run,
                      const model::Section &start = testsupport::sectionWithSamples())
    {
        std::size_t told = 0, ends = 0;
        const bool failedBefore = HasFailure(); // each command swept whole
        sweep(what, run, start, [&](std::size_t k, const Run &r) {
            SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
            EXPECT_NE(r.outcome, Outcome::Wrong) << qPrintable(r.told);
            told += r.reached && r.outcome == Outcome::Told;
            ends += ended(r.outcome);
            return HasFailure() == failedBefore;
        });
        // Under a sanitizer only operator new fails, and a command may take
        // none of it before it changes the section (an interval or sample
        // edit, whose column is brought up to date in place): then nothing
        // can be told.
        if (testsupport::failingMalloc()) {
            EXPECT_GT(told, 0u);
        }
        EXPECT_GT(ends, 0u);
    }
    void everyFailure(const char *item, const std::function<bool()> &done,
                      const model::Section &start = testsupport::sectionWithSamples())
    {
        const QString name = QString::fromLatin1(item);
        everyFailure(
            name,
            [&](std::size_t k) {
                return runFailing(
                    k, [&] { return mainMenuBar().dispatch(name); }, done);
            },
            start);
    }

    AnsweringPrompts *answers = nullptr;
    Window1 *w = nullptr;
};

} // namespace

TEST_F(OutOfMemoryTest, DeleteSelectedIntervalWithSamples)
{
    everyFailure("ModifyDeleteSelectedInterval", [this] {
        return w->nIntervals() == 4 && w->nSamples() == 4 && w->ListboxSamples()->model()->rowCount() == 4;
    });
}

TEST_F(OutOfMemoryTest, FileOpen)
{
    answers->path = testsupport::fixturePath(QStringLiteral("section_v3.txt"));
    everyFailure("FileOpen", [this] { return w->nIntervals() > 5; });
}

// A change left by an exception ends the program there, whichever catch
// would have carried on after it.
TEST_F(OutOfMemoryTest, AFailureAfterTheChangeBeganEndsTheRun)
{
    show(testsupport::sectionWithSamples());
    w->menuHandlers.insert(QStringLiteral("EditFindAgain"), [this]() -> bool {
        const sectionlists::SectionChange change(*w);
        throw std::bad_alloc();
    });
    EXPECT_DEATH(w->handleMenuCommand(QStringLiteral("EditFindAgain")),
                 "Out of memory while a section was being changed: the program ends");
    EXPECT_FALSE(toolkit::changeBegun());
    // The command's own preparation failing is told, and a change that has
    // ended is no longer marked as begun.
    w->menuHandlers.insert(QStringLiteral("EditFindAgain"), []() -> bool {
        {
            const toolkit::ChangeBegun ended;
        }
        return toolkit::prepare([]() -> bool { throw std::bad_alloc(); });
    });
    EXPECT_FALSE(w->handleMenuCommand(QStringLiteral("EditFindAgain")));
    EXPECT_EQ(answers->messagesShown.size(), 1);
    EXPECT_FALSE(toolkit::changeBegun());
}

// The import's OK, failing at each allocation: the dialog stays over a
// section as it was, or the run ended.
TEST_F(OutOfMemoryTest, ColumnImport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    answers->path = dir.filePath(QStringLiteral("units.txt"));
    QFile file(answers->path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Unit\tLithology\tThick\tContact\n"
               "A\tMarl\t2\tWavy\n"
               "B\tSandstone\t1.5\tSharp\n"
               "C\tTuffite\t0.5\t\n");
    file.close();
    everyFailure(QStringLiteral("Parse Column's OK"), [&](std::size_t k) {
        Run run;
        answers->script.push_back(testsupport::answerDialog<ParseTextFileWindow>([&](ParseTextFileWindow *d) {
            d->PopupMenu2()->setCurrentIndex(2);
            d->PopupMenu3()->setCurrentIndex(3);
            d->PopupMenu14()->setCurrentIndex(4);
            run = runFailing(
                k,
                [d] {
                    d->PushButton1()->click();
                    return !d->isVisible();
                },
                [this] {
                    return w->nIntervals() == 8 && w->ListboxIntervals()->model()->rowCount() == 8
                        && w->section.sampleInterval(1) == 4; // under the old intervals
                });
            d->reject();
        }));
        EXPECT_TRUE(w->FileParseColumn_Action());
        return run;
    });
}

// Import Lithology Types, a lithology table in another order (the beds are
// renamed, the user agrees) and a formation table that lacks a formation of
// the section (it is made with a random colour), and Paste Lithologies,
// which drops the unused type, updates one and adds one: failing at each
// allocation, the section is as it was or whole, never half changed.
TEST_F(OutOfMemoryTest, TypeTables)
{
    const model::Section start = typedSection();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto tableFile = [&](const QString &name, const QString &text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    };
    const std::vector<model::Lithology> lithologies = {type("Limestone", 31), type("Sandstone", 11),
                                                       type("Shale", 21)};
    const std::vector<model::Lithology> formations = {type("Gamma", 71), type("Alpha", 51)};
    const QString lithologyPath = tableFile(
        QStringLiteral("lithologies.txt"),
        typetables::writeTypeTable(lithologies, typetables::TableKind::Lithology));
    const QString formationPath = tableFile(
        QStringLiteral("formations.txt"),
        typetables::writeTypeTable(formations, typetables::TableKind::Formation));

    // The intervals as the data table writes them, their formation types,
    // the type tables' names and the lithologies' filter flags; the list's rows.
    // Formations the table lacks are given random colours, which only the
    // expected section's are taken for.
    const auto sameSection = [this](const model::Section &expected) {
        model::Section s = w->section;
        for (size_t i = 0; i < s.FmType.size() && i < expected.FmType.size(); ++i)
            s.FmType[i].kolor = expected.FmType[i].kolor;
        const auto names = [](const std::vector<model::Lithology> &types) {
            QStringList n;
            for (const model::Lithology &t : types)
                n << t.name;
            return n;
        };
        bool same = sectiontable::formatDataTable(s) == sectiontable::formatDataTable(expected)
            && s.filterIntervals == expected.filterIntervals && names(s.lithType) == names(expected.lithType)
            && names(s.FmType) == names(expected.FmType)
            && w->ListboxIntervals()->model()->rowCount() == w->nIntervals();
        for (qint64 n = 1; same && n <= s.nIntervals(); ++n)
            same = s.intervalAt(n).FMType == expected.intervalAt(n).FMType;
        return same;
    };

    {
        SCOPED_TRACE("lithology table");
        model::Section expected = start;
        typetables::TypeTable table{typetables::TableKind::Lithology, lithologies};
        ASSERT_TRUE(typetables::applyTypeTable(expected, table));
        answers->path = lithologyPath;
        everyFailure(
            "FileImportLithologytypes", [&] { return sameSection(expected); }, start);
    }
    {
        SCOPED_TRACE("formation table");
        model::Section expected = start;
        typetables::TypeTable table{typetables::TableKind::Formation, formations};
        ASSERT_TRUE(typetables::applyTypeTable(expected, table));
        ASSERT_EQ(expected.FmType.size(), 3u); // Beta made
        answers->path = formationPath;
        everyFailure(
            "FileImportLithologytypes", [&] { return sameSection(expected); }, start);
    }
    {
        SCOPED_TRACE("pasted lithologies");
        const QString pasted = typetables::writeTypeTable({type("Shale", 22), type("Chert", 5)},
                                                          typetables::TableKind::Lithology);
        model::Section expected = start;
        const auto read = typetables::readPastedLithologies(pasted);
        ASSERT_TRUE(read);
        typetables::mergePastedLithologies(expected, *read);
        ASSERT_EQ(expected.lithType.size(), 4u); // Marl gone, Chert added
        toolkit::setClipboardText(pasted);
        everyFailure(
            "EditPasteLithologies", [&] { return sameSection(expected); }, start);
    }
}

// A failure in one window's change while another window's command waits
// for its sheet (Set Plot Scale in window a, Update Interval clicked in
// window b): the waiting command never reports it as its own and carries
// on; a failure inside b's change ends the program there.
TEST_F(OutOfMemoryTest, AnotherWindowsChangeUnderASheet)
{
    Window1 *b = w;
    mainMenuBar().dispatch(QStringLiteral("FileNew"));
    processEvents();
    Window1 *a = frontWindow();
    ASSERT_NE(b, a);
    // Beds measured on a day the page's pop-ups offer.
    model::Section start = testsupport::sectionWithSamples();
    for (qint64 n = 1; n <= start.nIntervals(); ++n)
        start.changeInterval(n, [](model::interval &iv) { iv.day = 15, iv.month = 6, iv.year = 2020; });

    // Set Plot Scale in a; its sheet clicks Update Interval in b.
    const auto setPlotScale = [&] {
        b->intervalToDisplay = 3;
        b->FillIntervalDetails();
        b->TextFieldThick()->setText(QStringLiteral("2"));
        answers->messagesShown.clear();
        answers->script.push_back(testsupport::answerDialog<PlotScaleWindow>([&](PlotScaleWindow *d) {
            b->PushButtonUpDateInt()->click();
            d->reject();
        }));
    };
    std::size_t guarded = 0, toldByB = 0;
    sweep(
        QStringLiteral("Update Interval under Set Plot Scale"),
        [&](std::size_t k) {
            setPlotScale();
            return runFailing(
                k,
                [&] {
                    return a->handleMenuCommand(QStringLiteral("SectionSetPlotScale"))
                        && std::as_const(b->section).intervalAt(3).thickness == 2.0;
                },
                [&] { return std::as_const(b->section).intervalAt(3).thickness == 2.0; });
        },
        start,
        [&](std::size_t k, const Run &r) {
            SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
            // b may refuse its change, telling why (a page field read as
            // empty when Qt could not copy its text, or its own preparation
            // out of memory); a never reports the failure as its own.
            EXPECT_NE(r.outcome, Outcome::Wrong) << qPrintable(r.told);
            EXPECT_FALSE(r.told.contains(QStringLiteral("Set Plot Scale"))) << qPrintable(r.told);
            toldByB += r.told.startsWith(QStringLiteral("\"Update Interval\" could not be finished"));
            guarded += r.outcome == Outcome::Guarded;
            return !HasFailure();
        });
    EXPECT_GT(guarded, 0u);
    // Under a sanitizer b's edit may take no operator new before it changes
    // its section (everyFailure says why).
    if (testsupport::failingMalloc()) {
        EXPECT_GT(toldByB, 0u);
    }
}

// The well sheet's OK, failing at each allocation: the section and its lists
// are as they were and the user was told, or the well is added whole, as a
// run without a failure adds it (new lithology and formation types, samples
// lifted, the unit kept), or the run ended.
TEST_F(OutOfMemoryTest, AddWellData)
{
    toolkit::setClock([] { return *toolkit::secondsFromLocalParts({2024, 3, 9, 14, 30, 0}); });
    const model::Section start = typedSection();
    // A sheet over the window, its grid pasted and its columns assigned;
    // the colours of new types drawn alike in every run.
    const auto openSheet = [this] {
        toolkit::setRandomSource(std::make_unique<toolkit::SeededRandom>(11));
        BoreholeWindow *sheet = BoreholeWindow::instance(w);
        sheet->show();
        toolkit::setClipboardText(QStringLiteral("Formation\tTop\tLithology\tVelocity\n"
                                                 "Dakota\t0\tsandstone\t\n"
                                                 "Mowry\t120\tdolomite\t3000\n"
                                                 "Alpha\t300\t\t2500\n"));
        EXPECT_TRUE(sheet->EditPaste_Action());
        QComboBox *popups[] = {sheet->PopupMenu1(), sheet->PopupMenu2(), sheet->PopupMenu3(),
                               sheet->PopupMenu6()};
        for (int column = 0; column < 4; ++column)
            popups[column]->setCurrentIndex(column);
        sheet->TextFieldNheader()->setText(QStringLiteral("1"));
        sheet->TextFieldTotalDepth()->setText(QStringLiteral("450"));
        sheet->PopupMenuUnits2()->setCurrentIndex(2); // ft, into a section in m
        return sheet;
    };
    show(start);
    openSheet()->PushButton1()->click();
    processEvents();
    ASSERT_EQ(BoreholeWindow::existing(w), nullptr);
    ASSERT_EQ(w->nIntervals(), 8);
    const QString whole = sectionSnapshot(w->section);

    everyFailure(
        QStringLiteral("Add Well Data's OK"),
        [&](std::size_t k) {
            BoreholeWindow *sheet = openSheet();
            const Run run = runFailing(
                k,
                [&] {
                    sheet->PushButton1()->click();
                    return BoreholeWindow::existing(w) == nullptr;
                },
                [&] {
                    return sectionSnapshot(w->section) == whole
                        && w->ListboxIntervals()->model()->rowCount() == 8;
                });
            if (BoreholeWindow *open = BoreholeWindow::existing(w))
                open->reject();
            return run;
        },
        start);
    toolkit::setClock(nullptr);
    toolkit::setRandomSource(nullptr);
}

// The page buttons (Add and Update Interval, Add and Update Sample) and
// Paste Section, failing at each allocation: memory running out before the
// section begins to change is told, naming the command, with the section
// and its lists as they were; the command is otherwise whole or the run
// ended.
TEST_F(OutOfMemoryTest, PageButtonsAndPasteSection)
{
    toolkit::setClock([] { return *toolkit::secondsFromLocalParts({2024, 3, 9, 14, 30, 0}); });
    // Beds and samples dated on a day the pages' pop-ups offer.
    model::Section start = testsupport::sectionWithSamples();
    for (qint64 n = 1; n <= start.nIntervals(); ++n)
        start.changeInterval(n, [](model::interval &iv) { iv.day = 15, iv.month = 6, iv.year = 2020; });
    for (qint64 n = 1; n <= start.nSamples(); ++n)
        start.changeSample(n, [](model::Sample &s) { s.day = 15, s.month = 6, s.year = 2020; });
    const auto intervalPage = [this] {
        w->intervalToDisplay = 2;
        w->FillIntervalDetails();
    };
    const auto samplePage = [this] {
        w->TabPanel1()->setValue(0);
        toolkit::deselectAllRows(w->ListboxSamples());
        toolkit::setRowSelected(w->ListboxSamples(), 2, true); // sample 3, in interval 2
        w->TabPanel1()->setValue(2);
    };
    const struct {
        const char *name;
        std::function<void()> begin; // fills the page
        QPushButton *button;
        std::function<bool()> done;
    } commands[] = {
        {"Add Interval",
         [&] {
             w->AddInsetInterval(QStringLiteral("T"));
             w->TextFieldThick()->setText(QStringLiteral("2"));
             w->TextFieldName()->setText(QStringLiteral("Navajo"));             // a formation type made
             w->ComboBoxBasalContact()->setEditText(QStringLiteral("Scoured")); // a contact added
         },
         w->PushButtonUpDateInt(),
         [this] {
             return w->nIntervals() == 6 && std::as_const(w->section).intervalAt(6).name == "Navajo"
                 && w->section.baseBoundaryTypes.contains(QStringLiteral("Scoured"))
                 && w->ListboxIntervals()->model()->rowCount() == 6;
         }},
        {"Update Interval",
         [&] {
             intervalPage();
             w->TextFieldThick()->setText(QStringLiteral("2"));
         },
         w->PushButtonUpDateInt(),
         [this] {
             // Sample 2 lies in interval 3, above the one grown.
             return std::as_const(w->section).intervalAt(2).thickness == 2.0
                 && w->section.sampleHeight(2) == 3.35;
         }},
        {"Add Sample",
         [&] {
             ASSERT_TRUE(w->ModifyAddSample_Action());
             w->TextFieldSampID()->setText(QStringLiteral("S9"));
         },
         w->PushButtonUpDateSample(),
         [this] {
             return w->nSamples() == 7 && w->ListboxSamples()->model()->rowCount() == 7
                 && std::as_const(w->section).intervalAt(3).Samples.contains(QStringLiteral("S9"));
         }},
        {"Update Sample",
         [&] {
             samplePage();
             w->TextFieldSampID()->setText(QStringLiteral("S3b"));
         },
         w->PushButtonUpDateSample(),
         [this] {
             return w->section.sampleAt(3).ID == "S3b"
                 && std::as_const(w->section).intervalAt(2).Samples == QStringList{QStringLiteral("S3b")};
         }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        // Without a failure, the command does its work.
        show(start);
        c.begin();
        c.button->click();
        ASSERT_TRUE(c.done()) << qPrintable(answers->messagesShown.join(u'\n'));
        answers->messagesShown.clear();
        everyFailure(
            QString::fromLatin1(c.name),
            [&](std::size_t k) {
                c.begin();
                Run run = runFailing(
                    k,
                    [&] {
                        c.button->click();
                        return false;
                    },
                    c.done);
                if (run.outcome == Outcome::Told && run.told.contains(QStringLiteral("could not be finished"))
                    && !run.told.startsWith(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.name))))
                    run.outcome = Outcome::Wrong; // told as another command's
                return run;
            },
            start);
    }
    {
        SCOPED_TRACE("Paste Section");
        model::Section pasted = testsupport::sectionWithSamples();
        pasted.projectTitle = QStringLiteral("Pasted");
        show(pasted);
        ASSERT_TRUE(w->EditCopySection_Action());
        everyFailure(
            "EditPasteSection",
            [this] {
                return w->nIntervals() == 10 && w->nSamples() == 12
                    && w->ListboxIntervals()->model()->rowCount() == 10;
            },
            start);
    }
    toolkit::setClock(nullptr);
}

// The inspector palette's Delete of a type and its unit change, failing at
// each allocation through the real palette: the palette reports nothing
// itself, so every run leaves the section as it was with a message, is
// whole, or ended (a failure inside the change ends the program there).
TEST_F(OutOfMemoryTest, PaletteDeleteAndUnitChange)
{
    const model::Section start = typedSection(); // Marl (type 4) unused
    show(start);
    w->show();
    w->activateWindow();
    processEvents();
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("WindowsInspectorPalette")));
    processEvents();
    InspectorPalette *p = InspectorPalette::existing();
    ASSERT_NE(p, nullptr);
    const struct {
        const char *name;
        std::function<void()> run;
        std::function<bool()> done;
    } commands[] = {
        {"Delete",
         [&] {
             p->PopupMenu1()->setCurrentIndex(3);
             p->BevelButtonDelete()->click();
         },
         [this] { return w->section.lithType.size() == 3 && w->section.filterIntervals.size() == 3; }},
        {"unit change",
         [&] {
             p->PopupMenuUnits()->setCurrentIndex(2); // ft
             Q_EMIT p->PopupMenuUnits()->activated(2);
         },
         [this] {
             return w->section.units == QStringLiteral("ft")
                 && std::as_const(w->section).intervalAt(1).thickness > 3.2;
         }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        std::size_t guarded = 0;
        const bool failedBefore = HasFailure(); // each command swept whole
        sweep(
            QStringLiteral("the palette's %1").arg(QString::fromLatin1(c.name)),
            [&](std::size_t k) {
                p->RefreshMe();
                return runFailing(
                    k,
                    [&] {
                        c.run();
                        return false;
                    },
                    c.done);
            },
            start,
            [&](std::size_t k, const Run &r) {
                SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
                EXPECT_NE(r.outcome, Outcome::Wrong) << qPrintable(r.told);
                guarded += r.outcome == Outcome::Guarded;
                return HasFailure() == failedBefore;
            });
        EXPECT_GT(guarded, 0u);
    }
}
