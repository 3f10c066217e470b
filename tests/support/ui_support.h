#pragma once
// Widget-test helpers: prompts answered from a script, and a fixture that
// starts the real application with a clean window list.

#include "model/records.h"
#include "toolkit/ui/prompts.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <deque>
#include <functional>
#include <variant>

#include <gtest/gtest.h>

class Window1;

namespace testsupport {

// One expected prompt and its answer. A prompt that the script does not
// expect fails the test and is answered with Cancel, so nothing ever blocks.
struct ExpectMessage { QString text; };            // empty text: any message
struct ExpectConfirm { QString message; toolkit::ConfirmAnswer answer; };
struct ExpectOpenFile { QString path; };           // empty: cancelled
struct ExpectSaveFile { QString path; QString proposedName; };
struct ExpectColor { std::optional<model::Color> colour; };
// A modal dialog run through toolkit::runModal. The answer gets the shown
// dialog, fills it and accepts or rejects it (clicking its buttons, say);
// a dialog the answer leaves open fails the test and is rejected.
struct ExpectDialog { std::function<void(QDialog *)> answer; };
using Expectation = std::variant<ExpectMessage, ExpectConfirm, ExpectOpenFile, ExpectSaveFile,
                                 ExpectColor, ExpectDialog>;

// An ExpectDialog for a dialog of class D; another class fails the test.
template <typename D>
ExpectDialog answerDialog(std::function<void(D *)> answer)
{
    return ExpectDialog{[answer = std::move(answer)](QDialog *dialog) {
        D *typed = qobject_cast<D *>(dialog);
        if (!typed) {
            ADD_FAILURE() << "unexpected dialog: " << dialog->metaObject()->className();
            dialog->reject();
            return;
        }
        answer(typed);
    }};
}

class ScriptedPrompts : public toolkit::Prompts {
public:
    std::deque<Expectation> script;
    QStringList messagesShown;     // every message text shown
    QStringList confirmsShown;     // every confirmation message shown
    toolkit::ConfirmRequest lastConfirm;
    QString lastProposedName;

    void message(QWidget *parent, const QString &text) override;
    toolkit::ConfirmAnswer confirm(QWidget *parent, const toolkit::ConfirmRequest &request) override;
    QString openFile(QWidget *parent, const QString &fileType) override;
    QString saveFile(QWidget *parent, const QString &fileType, const QString &proposedName) override;
    std::optional<model::Color> pickColor(QWidget *parent, const QString &prompt,
                                          model::Color initial) override;
    int runModal(QDialog *dialog) override;
};

// Interval 1 shown on the interval page, or, `adding`, an interval begun on
// the page (lithology row 0, grain-size rows 5 and 6, thickness 1.5): the
// page's lithology and grain-size rows as they then stand.
struct PageEntry {
    int lithRow = -1;
    int gsTop = -1;
    int gsBase = -1;
};
PageEntry showFirstIntervalOnPage(Window1 *w, bool adding);

// What the shown window puts on the screen where its canvas lies, as the
// user sees it after the last paint.
QImage shownCanvas(Window1 *w);

// Starts the real application (file types, menu bar, default window) with the
// window counter at 0 and scripted prompts; closes every window afterwards.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The scripted prompts installed for this test.
    ScriptedPrompts &prompts() { return *prompts_; }
    Window1 *frontWindow() const;
    // Lets queued events (deferred deletes, queued calls) run.
    static void processEvents();

    ScriptedPrompts *prompts_ = nullptr;
    QStringList documents; // set before SetUp runs to start with documents
    std::deque<Expectation> startUpPrompts; // prompts expected while the program starts
};

} // namespace testsupport
