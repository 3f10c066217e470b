#pragma once
// Every question the program asks the user goes through here, so that tests
// can answer them from a script and no test ever waits on a dialog.
//
// Modal dialogs of the program's own (sheets, the calculator, import
// dialogs) are run with runModal(dialog) instead of dialog->exec(). In the
// program that is exec(); a test's prompts hand the dialog to the answer the
// test queued, which fills it and accepts or rejects it, and a dialog that
// no answer was queued for is rejected at once and fails the test.

#include "toolkit/color.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace toolkit {

enum class ConfirmIcon { Note, Caution, Stop };

struct ConfirmRequest {
    ConfirmIcon icon = ConfirmIcon::Caution;
    QString message;
    QString explanation;
    QString actionButton;    // the default button, named after the action
    QString alternateButton; // empty: no alternate button
    QString cancelButton = QStringLiteral("Cancel");
};

enum class ConfirmAnswer { Action, Alternate, Cancel };

class Prompts {
public:
    virtual ~Prompts() = default;
    // A message box with an OK button.
    virtual void message(QWidget *parent, const QString &text) = 0;
    virtual ConfirmAnswer confirm(QWidget *parent, const ConfirmRequest &request) = 0;
    // Empty text when cancelled. fileType is a registered file-type name.
    virtual QString openFile(QWidget *parent, const QString &fileType) = 0;
    // As openFile; a name chosen without an extension gets that of the
    // proposed name ("col" becomes "col.svg" where "Brevan Vadizar.svg" was
    // proposed).
    virtual QString saveFile(QWidget *parent, const QString &fileType,
                             const QString &proposedName) = 0;
    virtual std::optional<Color> pickColor(QWidget *parent, const QString &prompt, Color initial) = 0;
    // Runs the dialog modally; returns QDialog::Accepted or QDialog::Rejected.
    // Like exec(), deletes a dialog that has Qt::WA_DeleteOnClose set.
    virtual int runModal(QDialog *dialog) = 0;
};

// The prompts in use: the real dialogs unless a test installed its own.
Prompts &prompts();
// Installs replacement prompts (nullptr restores the real dialogs).
void setPrompts(std::unique_ptr<Prompts> replacement);

// Runs a modal dialog through the prompts in use: prompts().runModal(dialog).
int runModal(QDialog *dialog);
// Asks before something is deleted, with Delete as the default button and
// Cancel; true when the user chose Delete.
bool confirmDeletion(QWidget *parent, const QString &message, const QString &explanation);

// The folder a file dialog starts in: that of the last file read or written
// in this run, else the home folder.
QString fileDialogFolder();
// Notes the folder of a file (an empty path: none). A command calls it once
// the file it was given has been read or written, never for a file chosen
// and then refused: a folder that refused a save (or a folder such as /proc,
// whose files a dialog may block on) would be where the next dialog opens.
void rememberFileFolder(const QString &filePath);

// Turns a registered file-type name into a file-dialog filter. The program's
// registry installs itself here at start-up; until then every file is offered.
void setFileDialogFilters(std::function<QString(const QString &fileType)> filterFor);

// Opens a file with the system's default application. When no application
// shows it, `failed` is called with why: at once, or later, once the system's
// launcher has ended in failure (it may run as long as the viewer it starts).
// Replaceable in tests (nullptr: the system's).
using OpenFailed = std::function<void(const QString &why)>;
using DocumentOpener = std::function<void(const QString &path, OpenFailed failed)>;
void openWithDefaultApplication(const QString &path, OpenFailed failed);
void setDocumentOpener(DocumentOpener opener);

} // namespace toolkit
