#include "shell/about_window.h"

#include "app/app.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "toolkit/logging.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPointer>

namespace x_BrevanVadizar256 {

QImage BrevanVadizar256()
{
    static QImage picture;
    if (picture.isNull()) {
        const QString path = QDir(App::resourceFolder()).filePath(QStringLiteral("BrevanVadizar256.png"));
        // The About window then shows no picture; nothing else tells of it.
        if (!picture.load(path))
            qCWarning(lcApp).noquote() << "The About picture" << path << "could not be loaded";
    }
    return picture;
}

} // namespace x_BrevanVadizar256

namespace {
QPointer<AboutWindow> &shared()
{
    static QPointer<AboutWindow> window;
    return window;
}
} // namespace

AboutWindow *AboutWindow::existing() { return shared(); }

AboutWindow *AboutWindow::instance()
{
    if (!shared())
        shared() = new AboutWindow;
    return shared();
}

AboutWindow::AboutWindow()
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
}

void AboutWindow::Layout()
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("About Brevan Vadizar"));
    // The sizes are those of the content area; the menu bar stands above it.
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("ContentArea"));
    content_->setFixedSize(514, 380);
    setCentralWidget(content_);
    MainMenuBar &bar = mainMenuBar();
    bar.installOn(this);
    // The section windows' commands do not reach past this window: only the
    // program's own (New, About, Help, Exit) are offered while it is in front.
    bar.bindWindowEnabling(this, [] { mainMenuBar().disableItemsExcept({}); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Centred on the window in front when it opens.
    if (QWidget *front = QApplication::activeWindow()) {
        const QSize size = sizeHint();
        const QPoint centre = front->frameGeometry().center();
        move(centre - QPoint(size.width() / 2, size.height() / 2));
    }
}

void AboutWindow::CreateControls() { CreateControls0(); }

namespace {
// size is in pixels, as the program's drawing sizes are; 0 keeps the system size.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry,
                  int size, bool bold, Qt::Alignment alignment, bool wrap)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font = label->font();
    if (size > 0)
        font.setPixelSize(size);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(wrap);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// A one-line label shows its whole text: where the system's fonts run wider
// than the column, its font shrinks until the text fits.
void shrinkToFit(QLabel *label)
{
    QFont font = label->font();
    const int room = label->contentsRect().width();
    auto width = [&] { return QFontMetrics(font).horizontalAdvance(label->text()); };
    if (font.pixelSize() <= 0) // a point size: work in pixels from here
        font.setPixelSize(QFontMetrics(font).height());
    while (width() > room && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}
} // namespace

void AboutWindow::CreateControls0()
{
    imageWell1_ = new QLabel(content_);
    imageWell1_->setObjectName(QStringLiteral("ImageWell1"));
    const QImage picture = x_BrevanVadizar256::BrevanVadizar256();
    if (!picture.isNull())
        imageWell1_->setPixmap(QPixmap::fromImage(picture));
    imageWell1_->setGeometry(20, 20, 256, 256);
    imageWell1_->setAlignment(Qt::AlignCenter);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    label1_ = makeLabel(content_, "Label1", QStringLiteral("Brevan Vadizar"), QRect(288, 91, 206, 40), 24,
                        true, centred, false);
    shrinkToFit(label1_);
    label2_ = makeLabel(content_, "Label2", QString(), QRect(288, 143, 206, 20), 0, true, centred, false);
    label3_ = makeLabel(content_, "Label3", QStringLiteral("by the Brevan Vadizar developers"),
                        QRect(288, 175, 206, 39), 0, true, centred, true);
    label4_ = makeLabel(content_, "Label4",
                        QStringLiteral("A program for viewing, editing, and exporting graphics from data "
                                       "files created by Brevan Mobile for iOS.\n\nThis program can also "
                                       "be used to build stratigraphic columns from scratch."),
                        QRect(20, 288, 474, 86), 0, false, Qt::AlignLeft | Qt::AlignTop, true);
}

void AboutWindow::Event_Open()
{
    label2_->setText(QStringLiteral("v. ") + App::ShortVersion() + QStringLiteral("  (64-bit)"));
}
