#include "plot/ui/plot_scale_window.h"

#include "app/doc_window_and_menu.h"
#include "model/column_tops.h"
#include "model/computations.h"
#include "plot/column_geometry.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "toolkit/numbers.h"
#include "toolkit/ui/anchored_layout.h"
#include "toolkit/ui/prompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <charconv>
#include <cmath>

namespace {

// The open sheets, at most one over each section window: a second window's
// command must not reach the sheet of the first, which is already running.
QList<QPointer<PlotScaleWindow>> &openSheets()
{
    static QList<QPointer<PlotScaleWindow>> open;
    return open;
}

// Sets a field's text only when it differs, so that its change handler runs
// only for a real change.
void setTextIfChanged(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
    field->setCursorPosition(0); // a text longer than the field shows its start
}

// A scale as the user reads and types it: six significant digits ("34.7305"
// for 34.730538922155688), which read back through the OK rule; what is shown
// is what OK stores.
QString scaleText(double scale)
{
    if (!std::isfinite(scale))
        return toolkit::decimalText(scale);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, scale, std::chars_format::general, 6);
    return QString::fromLatin1(buf, qsizetype(res.ptr - buf));
}

} // namespace

PlotScaleWindow *PlotScaleWindow::instance(Window1 *over)
{
    Window1 *target = over ? over : DocWindowAndMenu1::getFrontWindow();
    if (!target)
        return nullptr;
    for (const QPointer<PlotScaleWindow> &sheet : std::as_const(openSheets()))
        if (sheet && sheet->w == target)
            return sheet;
    auto *sheet = new PlotScaleWindow(target);
    openSheets().append(sheet);
    return sheet;
}

void PlotScaleWindow::done(int result)
{
    openSheets().removeIf([this](const QPointer<PlotScaleWindow> &sheet) { return !sheet || sheet == this; });
    QDialog::done(result);
}

PlotScaleWindow::PlotScaleWindow(Window1 *over)
    : QDialog(over)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Set Plot Scale"));
    setWindowModality(Qt::WindowModal);
    resize(433, 178);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    CreateControls();
    w = over;
    Event_Open();
}

void PlotScaleWindow::CreateControls()
{
    auto *layout = new toolkit::AnchoredLayout(this);
    using namespace toolkit;
    auto place = [&](QWidget *c, const char *name, int x, int y, int wd, int ht, unsigned anchors) {
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, wd, ht);
        layout->add(c, this, QRect(x, y, wd, ht), anchors);
    };
    pushButton1_ = new QPushButton(QStringLiteral("OK"), this);
    place(pushButton1_, "PushButton1", 333, 138, 80, 20, LockRight | LockBottom);
    pushButton1_->setDefault(true);
    pushButton1_->setAutoDefault(true);
    pushButton2_ = new QPushButton(QStringLiteral("Cancel"), this);
    place(pushButton2_, "PushButton2", 20, 138, 80, 20, LockLeft | LockBottom);
    label1_ = new QLabel(QStringLiteral("Enter the number of pixels per number of units (using the "
                                        "current units of the section). To fit to screen, check to box."),
                         this);
    label1_->setWordWrap(true);
    place(label1_, "Label1", 20, 20, 393, 38, LockLeft | LockTop | LockRight);
    textField1_ = new QLineEdit(this);
    place(textField1_, "TextField1", 20, 70, 80, 22, LockLeft | LockTop);
    label2_ = new QLabel(QStringLiteral("pixels on screen ="), this);
    place(label2_, "Label2", 112, 70, 112, 20, LockLeft | LockTop);
    textField2_ = new QLineEdit(this);
    place(textField2_, "TextField2", 236, 70, 80, 22, LockLeft | LockTop);
    label3_ = new QLabel(QStringLiteral("m in section"), this);
    place(label3_, "Label3", 328, 71, 85, 20, LockLeft | LockTop);
    checkBox1_ = new QCheckBox(QStringLiteral("fit to window"), this);
    place(checkBox1_, "CheckBox1", 165, 138, 103, 20, LockLeft | LockBottom);
    label4_ = new QLabel(QStringLiteral("[most computers treat screen resolution as 72 pixels/ in "
                                        "(Macs) or 96 pixels/in (Windows)]"),
                         this);
    label4_->setWordWrap(true);
    // Size 10 in pixels, as the program's other sizes are: 10 points run to
    // two lines taller than the label and cut off the second.
    QFont small = label4_->font();
    small.setPixelSize(10);
    label4_->setFont(small);
    place(label4_, "Label4", 20, 101, 393, 27, LockLeft | LockTop | LockRight);

    // Tab order follows the controls' order.
    QWidget::setTabOrder(pushButton1_, pushButton2_);
    QWidget::setTabOrder(pushButton2_, textField1_);
    QWidget::setTabOrder(textField1_, textField2_);
    QWidget::setTabOrder(textField2_, checkBox1_);

    connect(pushButton1_, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(pushButton2_, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(textField1_, &QLineEdit::textChanged, this, [this] { TextField1_TextChange(); });
    connect(textField2_, &QLineEdit::textChanged, this, [this] { TextField2_TextChange(); });
    connect(checkBox1_, &QCheckBox::toggled, this, [this] { CheckBox1_Action(); });
}

void PlotScaleWindow::Event_Open()
{
    if (!w)
        return;
    setTextIfChanged(textField1_, scaleText(w->scaleFactor));
    setTextIfChanged(textField2_, QStringLiteral("1"));
    // The plot is in milliseconds only while the section has velocities too.
    label3_->setText(model::drawsTwoWayTime(w->section)
                         ? QStringLiteral("ms in section")
                         : w->section.units + QStringLiteral(" in section"));
    checkBox1_->setChecked(w->fitToScreen);
}

void PlotScaleWindow::TextField1_TextChange() { checkBox1_->setChecked(false); }

void PlotScaleWindow::TextField2_TextChange() { checkBox1_->setChecked(false); }

void PlotScaleWindow::CheckBox1_Action()
{
    if (!checkBox1_->isChecked() || !w)
        return;
    const double total = model::keptTops(w->section)->total();
    if (total == 0)
        return;
    setTextIfChanged(textField1_, scaleText((w->Canvas1()->height() - 40) / total));
    setTextIfChanged(textField2_, QStringLiteral("1"));
    checkBox1_->setChecked(true);
}

void PlotScaleWindow::PushButton1_Action()
{
    if (!w) { // the section window closed under the sheet
        reject();
        return;
    }
    const double p = toolkit::val(textField1_->text());
    const double u = toolkit::val(textField2_->text());
    const double scale = p / u;
    if (!(p > 0) || !(u > 0) || !std::isfinite(scale)) {
        toolkit::prompts().message(this, QStringLiteral("Impossible values were entered. Nothing was changed"));
        reject();
        return;
    }
    w->scaleFactor = scale;
    w->fitToScreen = checkBox1_->isChecked();
    w->Canvas1()->update();
    if (w->fitToScreen) {
        w->scrollY = 0;
        w->ScrollBar1()->setValue(w->ScrollBar1()->maximum()); // the base
    }
    w->ScrollBar1()->setVisible(!w->fitToScreen);
    accept();
}

void PlotScaleWindow::PushButton2_Action() { reject(); }
