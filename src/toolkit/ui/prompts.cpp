#include "toolkit/ui/prompts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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
        return QFileDialog::getOpenFileName(parent, QString(), fileDialogFolder(), dialogFilter(fileType));
    }

    QString saveFile(QWidget *parent, const QString &fileType, const QString &proposedName) override
    {
        const QString start = QDir(fileDialogFolder()).filePath(proposedName);
        QFileDialog dialog(parent, QString(), start, dialogFilter(fileType));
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
