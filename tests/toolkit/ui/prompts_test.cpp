// Modal dialogs in tests: answered from the script, never waited on. The real
// file dialogs: the folder they start in and the files they offer.

#include "shell/file_types1.h"
#include "support/ui_support.h"
#include "toolkit/ui/prompts.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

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

// What a real file dialog showed when it opened.
struct SeenDialog {
    QString folder;
    QStringList filters;
    QString proposed;
};

// Answers the next file dialog from the event loop that it runs: notes what
// it shows, then chooses the path (or cancels for an empty one).
void answerFileDialog(SeenDialog &seen, const QString &choose)
{
    QTimer::singleShot(0, [&seen, choose] {
        QFileDialog *dialog = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(top); d && d->isVisible())
                dialog = d;
        if (!dialog) {
            ADD_FAILURE() << "no file dialog is open";
            return;
        }
        seen.folder = dialog->directory().absolutePath();
        seen.filters = dialog->nameFilters();
        seen.proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        if (choose.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(choose);
            QMetaObject::invokeMethod(dialog, &QDialog::accept); // as the Open or Save button
        }
    });
}

TEST(FileDialogTest, StartInTheLastFilesFolderElseHomeAndOfferDataFiles)
{
    toolkit::setPrompts(nullptr); // the real dialogs
    FileTypes1::Initialize();
    toolkit::setFileDialogFilters(&FileTypes1::dialogFilter);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString data = QDir(work.path()).filePath(QStringLiteral("cliff.txt"));
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // A folder that is gone (or none yet in this run): the home folder.
    toolkit::rememberFileFolder(QDir(work.path()).filePath(QStringLiteral("gone/old.txt")));
    EXPECT_EQ(toolkit::fileDialogFolder(), QDir::homePath());

    SeenDialog seen;
    answerFileDialog(seen, data);
    EXPECT_EQ(toolkit::prompts().openFile(nullptr, QStringLiteral("text/plain")), data);
    EXPECT_EQ(seen.folder, QDir(QDir::homePath()).absolutePath());
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("Text files (*.txt *.csv)"),
                                         QStringLiteral("All files (*)")}));
    // Choosing a file is not yet reading it: the command that reads it notes
    // its folder once the read succeeded.
    EXPECT_EQ(toolkit::fileDialogFolder(), QDir::homePath());
    toolkit::rememberFileFolder(data);

    // The next dialog, a save, starts where that file was, with its proposed name.
    const QString saved = QDir(work.path()).filePath(QStringLiteral("Export to Brevan Mobile.txt"));
    answerFileDialog(seen, saved);
    EXPECT_EQ(toolkit::prompts().saveFile(nullptr, QStringLiteral("text/plain"),
                                          QStringLiteral("Export to Brevan Mobile.txt")),
              saved);
    EXPECT_EQ(seen.folder, QDir(work.path()).absolutePath());
    EXPECT_EQ(seen.proposed, QStringLiteral("Export to Brevan Mobile.txt"));
    // Nor is a name chosen to save to a file written: a refused save would
    // send the next dialog to the folder that refused it.
    toolkit::rememberFileFolder(QDir::home().filePath(QStringLiteral("elsewhere.txt")));
    answerFileDialog(seen, saved);
    toolkit::prompts().saveFile(nullptr, QStringLiteral("text/plain"), QStringLiteral("x.txt"));
    EXPECT_EQ(toolkit::fileDialogFolder(), QDir::homePath());
    toolkit::rememberFileFolder(saved);

    // A cancelled dialog leaves the folder as it was.
    answerFileDialog(seen, QString());
    EXPECT_TRUE(toolkit::prompts().openFile(nullptr, QStringLiteral("text/plain")).isEmpty());
    EXPECT_EQ(toolkit::fileDialogFolder(), QDir(work.path()).absolutePath());
}

// Types a name into the next file dialog's name field, as the user does,
// and presses Save.
void typeIntoFileDialog(const QString &name)
{
    QTimer::singleShot(0, [name] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!field) {
                ADD_FAILURE() << "the file dialog has no name field";
                dialog->reject();
                return;
            }
            field->setText(name);
            QMetaObject::invokeMethod(dialog, &QDialog::accept);
            return;
        }
        ADD_FAILURE() << "no file dialog is open";
    });
}

// The exports' save dialogs: a name typed without an extension gets the
// format's, the one of the proposed name; a name with one keeps it.
TEST(FileDialogTest, ANameTypedWithoutAnExtensionGetsTheFormatsOne)
{
    toolkit::setPrompts(nullptr); // the real dialogs
    FileTypes1::Initialize();
    toolkit::setFileDialogFilters(&FileTypes1::dialogFilter);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    toolkit::rememberFileFolder(QDir(work.path()).filePath(QStringLiteral("any.txt")));
    const struct {
        const char *fileType, *proposed, *typed, *saved;
    } cases[] = {
        {"image/svg", "Brevan Vadizar.svg", "col", "col.svg"},
        {"application/pdf", "My Brevan Section.pdf", "col", "col.pdf"},
        {"text/plain", "Sedlog Export.csv", "col", "col.csv"},
        {"text/plain", "Sedlog Export.csv", "col.txt", "col.txt"},
        {"image/svg", "Brevan Vadizar.svg", "col.v2.svg", "col.v2.svg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeIntoFileDialog(QString::fromLatin1(c.typed));
        EXPECT_EQ(toolkit::prompts()
                      .saveFile(nullptr, QString::fromLatin1(c.fileType), QString::fromLatin1(c.proposed))
                      .toStdString(),
                  QDir(work.path()).filePath(QString::fromLatin1(c.saved)).toStdString());
    }
}

// The file dialogs show a file's icon and kind from its name alone: to find
// them from the content, the dialog would read every file it lists, and a
// file such as /proc/kmsg blocks the program for good on the first read.
TEST(FileDialogTest, ShowFilesWithoutOpeningThem)
{
    toolkit::setPrompts(nullptr); // the real dialogs
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Its content says PDF; its name says nothing.
    const QString probe = QDir(work.path()).filePath(QStringLiteral("kmsg"));
    QFile file(probe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n");
    file.close();
    QTemporaryDir elsewhere; // where the dialogs start, so that they list another folder
    toolkit::rememberFileFolder(QDir(elsewhere.path()).filePath(QStringLiteral("any.txt")));

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(probe).constData(), IN_OPEN | IN_ACCESS), 0);
    const auto touched = [watch] {
        alignas(inotify_event) char events[4096];
        bool any = false;
        while (::read(watch, events, sizeof events) > 0)
            any = true;
        return any;
    };

    const std::function<QString()> dialogs[] = {
        [] { return toolkit::prompts().openFile(nullptr, QStringLiteral("text/plain")); },
        [] {
            return toolkit::prompts().saveFile(nullptr, QStringLiteral("text/plain"),
                                               QStringLiteral("x.txt"));
        },
    };
    for (const auto &run : dialogs) {
        QString kind;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                const QAbstractFileIconProvider *icons = dialog->iconProvider();
                if (icons) {
                    shown = true;
                    icons->icon(QFileInfo(probe));
                    kind = icons->type(QFileInfo(probe));
                }
                dialog->reject();
                return;
            }
            ADD_FAILURE() << "no file dialog is open";
        });
        touched();
        EXPECT_TRUE(run().isEmpty());
        ASSERT_TRUE(shown);
        EXPECT_FALSE(touched()) << "the dialog opened the file to show it";
        EXPECT_FALSE(kind.contains(QStringLiteral("PDF"))) << kind.toStdString();
    }
    ::close(watch);
}

} // namespace
