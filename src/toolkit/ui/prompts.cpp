#include "toolkit/ui/prompts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace toolkit {
namespace {

std::function<QString(const QString &)> &filterProvider()
{
    static std::function<QString(const QString &)> provider;
    return provider;
}

QString dialogFilter(const QString &fileType)
{
    return filterProvider() ? filterProvider()(fileType) : QStringLiteral("All files (*)");
}

QString &lastFileFolder()
{
    static QString folder;
    return folder;
}

// A file's icon and kind as a file dialog shows them, found from its name
// alone. Qt's own provider looks into a file whose name does not tell, so a
// dialog read every such file it listed, from the program's main thread: a
// file whose read never ends (/proc/kmsg, to root) froze the program for
// good as soon as its folder was typed into the name field.
class NameOnlyIcons final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir()) // a folder shows what it is without a read
            return QFileIconProvider::icon(info);
        const QIcon themed = QIcon::fromTheme(byName(info).iconName());
        return themed.isNull() ? QFileIconProvider::icon(File) : themed;
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        const QMimeType kind = byName(info);
        return kind.comment().isEmpty() ? kind.name() : kind.comment();
    }

private:
    static QMimeType byName(const QFileInfo &info)
    {
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
};

// The program's file dialog: a QFileDialog that shows files by their names
// alone. The icons are declared first, so that they outlive the dialog and
// the thread in which it looks at the files.
struct FileDialog {
    FileDialog(QWidget *parent, const QString &start, const QString &filter)
        : dialog(parent, QString(), start, filter)
    {
        dialog.setIconProvider(&icons);
    }
    NameOnlyIcons icons;
    QFileDialog dialog;
};

class DialogPrompts final : public Prompts {
public:
    void message(QWidget *parent, const QString &text) override
    {
        QMessageBox box(parent);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    ConfirmAnswer confirm(QWidget *parent, const ConfirmRequest &request) override
    {
        QMessageBox box(parent);
        switch (request.icon) {
        case ConfirmIcon::Note: box.setIcon(QMessageBox::Information); break;
        case ConfirmIcon::Caution: box.setIcon(QMessageBox::Warning); break;
        case ConfirmIcon::Stop: box.setIcon(QMessageBox::Critical); break;
        }
        box.setText(request.message);
        box.setInformativeText(request.explanation);
        QPushButton *action = box.addButton(request.actionButton, QMessageBox::AcceptRole);
        QPushButton *alternate = nullptr;
        if (!request.alternateButton.isEmpty())
            alternate = box.addButton(request.alternateButton, QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(request.cancelButton, QMessageBox::RejectRole);
        box.setDefaultButton(action);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == action)
            return ConfirmAnswer::Action;
        if (alternate && box.clickedButton() == alternate)
            return ConfirmAnswer::Alternate;
        return ConfirmAnswer::Cancel;
    }

    QString openFile(QWidget *parent, const QString &fileType) override
    {
        FileDialog open(parent, fileDialogFolder(), dialogFilter(fileType));
        open.dialog.setFileMode(QFileDialog::ExistingFile);
        return open.dialog.exec() == QDialog::Accepted ? open.dialog.selectedFiles().value(0) : QString();
    }

    QString saveFile(QWidget *parent, const QString &fileType, const QString &proposedName) override
    {
        const QString start = QDir(fileDialogFolder()).filePath(proposedName);
        FileDialog save(parent, start, dialogFilter(fileType));
        QFileDialog &dialog = save.dialog;
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets the proposed name's, and the
        // dialog asks before it replaces a file of that fuller name.
        dialog.setDefaultSuffix(QFileInfo(proposedName).suffix());
        QString path;
        if (dialog.exec() == QDialog::Accepted)
            path = dialog.selectedFiles().value(0);
        return path;
    }

    std::optional<Color> pickColor(QWidget *parent, const QString &prompt, Color initial) override
    {
        const QColor start(colorRed(initial), colorGreen(initial), colorBlue(initial));
        const QColor chosen = QColorDialog::getColor(start, parent, prompt);
        if (!chosen.isValid())
            return std::nullopt;
        return makeColor(chosen.red(), chosen.green(), chosen.blue(), colorTransparency(initial));
    }

    int runModal(QDialog *dialog) override { return dialog->exec(); }
};

std::unique_ptr<Prompts> &current()
{
    static std::unique_ptr<Prompts> instance = std::make_unique<DialogPrompts>();
    return instance;
}

void openWithSystem(const QString &path, OpenFailed failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt starts xdg-open and counts that as success, though xdg-open may then
    // find no program for the file and end in failure: it is watched here.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty()) {
        auto *process = new QProcess(QCoreApplication::instance());
        process->setProgram(launcher);
        process->setArguments({path});
        // No pipes: the viewer may outlive the program and must not write
        // into a closed one.
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process,
                         [process, failed](int code, QProcess::ExitStatus status) {
                             if (status != QProcess::NormalExit)
                                 failed(QStringLiteral("xdg-open ended abnormally"));
                             else if (code != 0)
                                 failed(QStringLiteral("xdg-open ended with exit code %1").arg(code));
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, failed](QProcess::ProcessError e) {
                             if (e != QProcess::FailedToStart)
                                 return;
                             failed(process->errorString());
                             process->deleteLater();
                         });
        process->start();
        return;
    }
#endif
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        failed(QStringLiteral("no program to open it could be started"));
}

DocumentOpener &opener()
{
    static DocumentOpener open = openWithSystem;
    return open;
}

} // namespace

Prompts &prompts() { return *current(); }

void setPrompts(std::unique_ptr<Prompts> replacement)
{
    current() = replacement ? std::move(replacement) : std::make_unique<DialogPrompts>();
}

int runModal(QDialog *dialog) { return prompts().runModal(dialog); }

bool confirmDeletion(QWidget *parent, const QString &message, const QString &explanation)
{
    ConfirmRequest request;
    request.icon = ConfirmIcon::Caution;
    request.message = message;
    request.explanation = explanation;
    request.actionButton = QStringLiteral("Delete");
    request.cancelButton = QStringLiteral("Cancel");
    return prompts().confirm(parent, request) == ConfirmAnswer::Action;
}

QString fileDialogFolder()
{
    const QString &last = lastFileFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void rememberFileFolder(const QString &filePath)
{
    if (!filePath.isEmpty())
        lastFileFolder() = QFileInfo(filePath).absolutePath();
}

void setFileDialogFilters(std::function<QString(const QString &)> filterFor)
{
    filterProvider() = std::move(filterFor);
}

void openWithDefaultApplication(const QString &path, OpenFailed failed) { opener()(path, std::move(failed)); }

void setDocumentOpener(DocumentOpener open)
{
    opener() = open ? std::move(open) : DocumentOpener(openWithSystem);
}

} // namespace toolkit
