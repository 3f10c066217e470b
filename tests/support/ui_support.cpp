#include "support/ui_support.h"

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace testsupport {

namespace {
template <typename T>
T *takeFront(std::deque<Expectation> &script, const char *what)
{
    // A prompt is answered with the ordinary cursor, never under the wait
    // cursor of a read or a save that is still under way.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "wait cursor over " << what;
    if (script.empty() || !std::holds_alternative<T>(script.front())) {
        ADD_FAILURE() << "unexpected prompt: " << what;
        return nullptr;
    }
    return &std::get<T>(script.front());
}
} // namespace

void ScriptedPrompts::message(QWidget *, const QString &text)
{
    messagesShown << text;
    auto *e = takeFront<ExpectMessage>(script, qPrintable(QStringLiteral("message \"%1\"").arg(text)));
    if (!e)
        return;
    if (!e->text.isEmpty()) {
        EXPECT_EQ(e->text.toStdString(), text.toStdString());
    }
    script.pop_front();
}

toolkit::ConfirmAnswer ScriptedPrompts::confirm(QWidget *, const toolkit::ConfirmRequest &request)
{
    confirmsShown << request.message;
    lastConfirm = request;
    auto *e = takeFront<ExpectConfirm>(script, qPrintable(QStringLiteral("confirm \"%1\"").arg(request.message)));
    if (!e)
        return toolkit::ConfirmAnswer::Cancel;
    if (!e->message.isEmpty()) {
        EXPECT_EQ(e->message.toStdString(), request.message.toStdString());
    }
    const auto answer = e->answer;
    script.pop_front();
    return answer;
}

QString ScriptedPrompts::openFile(QWidget *, const QString &)
{
    auto *e = takeFront<ExpectOpenFile>(script, "open file dialog");
    if (!e)
        return QString();
    const QString path = e->path;
    script.pop_front();
    return path;
}

QString ScriptedPrompts::saveFile(QWidget *, const QString &, const QString &proposedName)
{
    lastProposedName = proposedName;
    auto *e = takeFront<ExpectSaveFile>(script, "save file dialog");
    if (!e)
        return QString();
    if (!e->proposedName.isEmpty()) {
        EXPECT_EQ(e->proposedName.toStdString(), proposedName.toStdString());
    }
    const QString path = e->path;
    script.pop_front();
    return path;
}

std::optional<model::Color> ScriptedPrompts::pickColor(QWidget *, const QString &, model::Color)
{
    auto *e = takeFront<ExpectColor>(script, "colour picker");
    if (!e)
        return std::nullopt;
    const auto colour = e->colour;
    script.pop_front();
    return colour;
}

int ScriptedPrompts::runModal(QDialog *dialog)
{
    // Mirrors QDialog::exec(): shown, answered, then deleted if it asks to be.
    QPointer<QDialog> guard(dialog);
    const bool deleteOnClose = dialog->testAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    auto *e = takeFront<ExpectDialog>(
        script, qPrintable(QStringLiteral("dialog %1 \"%2\"")
                               .arg(QString::fromLatin1(dialog->metaObject()->className()),
                                    dialog->windowTitle())));
    if (e) {
        const auto answer = std::move(e->answer);
        script.pop_front();
        answer(dialog);
    }
    if (!guard)
        return QDialog::Rejected;
    if (dialog->isVisible()) {
        if (e)
            ADD_FAILURE() << "the answer left the dialog open: " << dialog->metaObject()->className();
        dialog->reject();
    }
    const int result = dialog->result();
    if (deleteOnClose)
        delete dialog;
    return result;
}

void AppFixture::SetUp()
{
    auto scripted = std::make_unique<ScriptedPrompts>();
    scripted->script = startUpPrompts;
    prompts_ = scripted.get();
    toolkit::setPrompts(std::move(scripted));
    DocWindowAndMenu1::mWndID = 0;
    theApp()->startUp(documents);
    processEvents();
}

void AppFixture::TearDown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompts_->script.empty()) << prompts_->script.size() << " expected prompt(s) never came";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a wait cursor was left on";
    toolkit::setPrompts(nullptr);
    toolkit::setDocumentOpener(nullptr);
    prompts_ = nullptr;
}

Window1 *AppFixture::frontWindow() const { return DocWindowAndMenu1::getFrontWindow(); }

void AppFixture::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage shownCanvas(Window1 *w)
{
    const QWidget *canvas = w->Canvas1();
    const QPoint at = canvas->mapTo(w, QPoint(0, 0));
    return w->screen()
        ->grabWindow(w->winId(), at.x(), at.y(), canvas->width(), canvas->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

PageEntry showFirstIntervalOnPage(Window1 *w, bool adding)
{
    w->intervalToDisplay = 1;
    w->FillIntervalsListBox();
    w->FillIntervalDetails();
    if (adding) {
        w->ModifyAddInterval_Action();
        w->PopupMenuLith()->setCurrentIndex(0);
        w->PopupMenuLith_Change();
        w->PopupMenuGSTop()->setCurrentIndex(5);
        w->PopupMenuGSbase()->setCurrentIndex(6);
        w->TextFieldThick()->setText(QStringLiteral("1.5"));
    }
    return {w->PopupMenuLith()->currentIndex(), w->PopupMenuGSTop()->currentIndex(),
            w->PopupMenuGSbase()->currentIndex()};
}

} // namespace testsupport
