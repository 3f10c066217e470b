// Modal dialogs in tests: answered from the script, never waited on.

#include "support/ui_support.h"
#include "toolkit/ui/prompts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class ScriptedModalTest : public ::testing::Test {
protected:
    ScriptedPrompts *scripted = nullptr;
    void SetUp() override
    {
        auto p = std::make_unique<ScriptedPrompts>();
        scripted = p.get();
        toolkit::setPrompts(std::move(p));
    }
    void TearDown() override { toolkit::setPrompts(nullptr); }
};

TEST_F(ScriptedModalTest, AnswerFillsTheShownDialogAndItsResultIsReturned)
{
    QPointer<QDialog> dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *field = new QLineEdit(dialog);
    scripted->script.push_back(answerDialog<QDialog>([field](QDialog *d) {
        EXPECT_TRUE(d->isVisible());
        field->setText(QStringLiteral("typed"));
        d->accept();
    }));
    scripted->script.push_back(ExpectDialog{[](QDialog *d) { d->reject(); }});

    QDialog kept;
    EXPECT_EQ(toolkit::runModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.isNull()) << "deleted after the run, as exec() does";
    EXPECT_EQ(toolkit::runModal(&kept), QDialog::Rejected);
    EXPECT_FALSE(kept.isVisible());
    EXPECT_TRUE(scripted->script.empty());
}

TEST_F(ScriptedModalTest, UnexpectedOrUnansweredDialogsFailAtOnceAndAreRejected)
{
    QDialog dialog;
    // Nothing queued.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(toolkit::runModal(&dialog), QDialog::Rejected),
                            "unexpected prompt: dialog QDialog");
    // Another prompt is expected first.
    scripted->script.push_back(ExpectMessage{});
    EXPECT_NONFATAL_FAILURE(toolkit::runModal(&dialog), "unexpected prompt");
    scripted->script.clear();
    // The answer forgot to close it.
    scripted->script.push_back(ExpectDialog{[](QDialog *) {}});
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(toolkit::runModal(&dialog), QDialog::Rejected),
                            "left the dialog open");
    // An answer for another class of dialog.
    scripted->script.push_back(answerDialog<QLineEdit>([](QLineEdit *) {}));
    EXPECT_NONFATAL_FAILURE(toolkit::runModal(&dialog), "unexpected dialog: QDialog");
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
