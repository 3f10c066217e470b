// Commands run out of memory at each of their allocations in turn, through
// the real window: after each, the section is as it was before the command
// (and the user was told), or the program ended; there is no third outcome.

#include "import/columns/ui/parse_text_file_window.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/failing_new.h"
#include "support/section_snapshot.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <new>

using testsupport::FailingAllocation;
using testsupport::sectionSnapshot;

namespace {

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

// The program's end, as the tests see it.
struct RunEnded {};

class OutOfMemoryTest : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        auto answering = std::make_unique<AnsweringPrompts>();
        answers = answering.get();
        prompts_ = answering.get();
        toolkit::setPrompts(std::move(answering));
        toolkit::setOutOfMemoryEnd([] { throw RunEnded{}; });
        w = frontWindow();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        toolkit::setOutOfMemoryEnd(nullptr);
        AppFixture::TearDown();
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

    // What came of a run with an allocation failing.
    struct Armed {
        bool reached = false; // the failing allocation came
        bool ended = false;   // the run ended there
    };
    // Runs `command` with allocation k failing (FailingAllocation): whether
    // it did its work.
    bool runFailing(std::size_t k, Armed &armed, const std::function<bool()> &command)
    {
        FailingAllocation failing(k, &w->sectionChangeBegun);
        bool did = false;
        try {
            did = command();
        } catch (const RunEnded &) {
            armed.ended = true;
        }
        armed.reached = failing.reached();
        armed.ended = armed.ended || failing.endedRun();
        return did;
    }

    // Runs a command (through `run`, which arms runFailing) with its k-th
    // allocation failing, for k = 1, 2, ... until a run needs fewer, each
    // time from the same section. A failure before the section began to
    // change is told and leaves the section as it was; one after ends the
    // run. A run that completes is checked by `done`.
    void everyFailure(const std::function<bool(std::size_t, Armed &)> &run, const std::function<void()> &done)
    {
        const model::Section start = testsupport::sectionWithSamples();
        std::size_t told = 0, ended = 0;
        for (std::size_t k = 1;; ++k) {
            SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
            show(start);
            const QString before = sectionSnapshot(w->section);
            answers->messagesShown.clear();
            Armed armed;
            const bool did = run(k, armed);
            answers->script.clear();
            processEvents();
            if (!armed.reached) {
                done();
                break;
            }
            if (armed.ended) {
                ++ended;
                continue;
            }
            ASSERT_LT(k, 100000u);
            // A failure some code took in its stride (a nothrow request with
            // a way around it) is no failure of the command.
            if (did) {
                done();
                continue;
            }
            ++told;
            const QString after = sectionSnapshot(w->section);
            EXPECT_TRUE(after == before) << qPrintable(answers->messagesShown.join(QLatin1Char('\n')));
            EXPECT_EQ(answers->messagesShown.size(), 1);
        }
        // Both outcomes came: the command can fail before it changes anything.
        EXPECT_GT(told, 0u);
        EXPECT_GT(ended, 0u);
    }
    void everyFailure(const char *item, const std::function<void()> &done)
    {
        const QString name = QString::fromLatin1(item);
        everyFailure(
            [&](std::size_t k, Armed &armed) {
                return runFailing(k, armed, [&] { return mainMenuBar().dispatch(name); });
            },
            done);
    }

    AnsweringPrompts *answers = nullptr;
    Window1 *w = nullptr;
};

} // namespace

TEST_F(OutOfMemoryTest, DeleteSelectedIntervalWithSamples)
{
    everyFailure("ModifyDeleteSelectedInterval", [this] {
        EXPECT_EQ(w->nIntervals(), 4);
        EXPECT_EQ(w->nSamples(), 4);
        EXPECT_EQ(w->ListboxSamples()->model()->rowCount(), 4);
    });
}

TEST_F(OutOfMemoryTest, FileOpen)
{
    answers->path = testsupport::fixturePath(QStringLiteral("section_v3.txt"));
    everyFailure("FileOpen", [this] { EXPECT_GT(w->nIntervals(), 5); });
}

// The catch reports only what left the section as it was: a failure after a
// change began ends the program.
TEST_F(OutOfMemoryTest, AFailureAfterTheChangeBeganEndsTheRun)
{
    show(testsupport::sectionWithSamples());
    w->menuHandlers.insert(QStringLiteral("EditFindAgain"), [this]() -> bool {
        const sectionlists::SectionChange change(*w);
        throw std::bad_alloc();
    });
    EXPECT_THROW(w->handleMenuCommand(QStringLiteral("EditFindAgain")), RunEnded);
    w->menuHandlers.insert(QStringLiteral("EditFindAgain"), []() -> bool { throw std::bad_alloc(); });
    EXPECT_FALSE(w->handleMenuCommand(QStringLiteral("EditFindAgain")));
    EXPECT_EQ(answers->messagesShown.size(), 1);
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
    everyFailure(
        [&](std::size_t k, Armed &armed) {
            bool did = false;
            answers->script.push_back(
                testsupport::answerDialog<ParseTextFileWindow>([&](ParseTextFileWindow *d) {
                    d->PopupMenu2()->setCurrentIndex(2);
                    d->PopupMenu3()->setCurrentIndex(3);
                    d->PopupMenu14()->setCurrentIndex(4);
                    did = runFailing(k, armed, [d] {
                        d->PushButton1()->click();
                        return !d->isVisible();
                    });
                    if (d->isVisible())
                        d->reject();
                }));
            EXPECT_TRUE(w->FileParseColumn_Action());
            return did;
        },
        [this] {
            EXPECT_EQ(w->nIntervals(), 8);
            EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 8);
            EXPECT_EQ(w->section.sampleInterval(1), 4); // under the old intervals
        });
}
