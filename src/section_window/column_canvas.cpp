/*
 * Translates Qt events on the column's widget into calls on the owning window, which draws the
 * column and decides whether a press or wheel turn is taken. Two values carry over between input
 * events: whether the last press was taken, which gates the release, and the wheel turn still
 * short of a notch. The paint area and region are stored before the window draws, so they already
 * describe the paint in progress.
 */
#include "section_window/column_canvas.h"

#include "section_window/window1.h"
#include "toolkit/ui/graphics.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

ColumnCanvas::ColumnCanvas(Window1 *owner, QWidget *parent)
    : QWidget(parent)
    , owner_(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
}

void ColumnCanvas::paintEvent(QPaintEvent *event)
{
    // The paint handler blanks the canvas itself, then draws the column.
    paintArea_ = event->rect();
    paintRegion_ = event->region();
    QPainter painter(this);
    painter.save();
    {
        toolkit::Graphics g(&painter);
        owner_->Canvas1_Paint(g);
    }
    // Drops any clip, transform or pen the handler left, so the focus frame is drawn in plain
    // widget coordinates.
    painter.restore();
    if (hasFocus()) {
        // A thin frame along the edge, nothing over the column: the style's
        // focus rectangle washes the whole canvas and alters every colour.
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kFocusFrameWidth,
                            Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path: at width 2 the rectangle moves in by 1, and the frame
        // fills the outer two pixels instead of losing half beyond the edge.
        const qreal half = kFocusFrameWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}

void ColumnCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    pressTaken_ = owner_->Canvas1_MouseDown(p.x(), p.y());
    event->setAccepted(pressTaken_);
}

void ColumnCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressTaken_) {
        event->ignore();
        return;
    }
    pressTaken_ = false;
    const QPoint p = event->position().toPoint();
    owner_->Canvas1_MouseUp(p.x(), p.y());
}

void ColumnCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    owner_->Canvas1_MouseMove(p.x(), p.y());
}

void ColumnCanvas::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    owner_->Canvas1_MouseExit();
}

void ColumnCanvas::wheelEvent(QWheelEvent *event)
{
    // Whole notches only (120 eighths of a degree), as lines; a turn toward
    // the user scrolls down and counts positive.
    wheelRest_ += event->angleDelta();
    // Division truncates toward zero, so either direction keeps its remainder: -180 gives -1 notch
    // and leaves -60, and another -60 completes the next.
    const QPoint notches(wheelRest_.x() / 120, wheelRest_.y() / 120);
    wheelRest_ -= notches * 120;
    if (notches.isNull()) {
        event->accept();
        return;
    }
    const int lines = QApplication::wheelScrollLines();
    const QPoint p = event->position().toPoint();
    const bool handled =
        owner_->Canvas1_MouseWheel(p.x(), p.y(), -notches.x() * lines, -notches.y() * lines);
    event->setAccepted(handled);
}

void ColumnCanvas::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    owner_->Canvas1_GotFocus();
}

void ColumnCanvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    owner_->Canvas1_LostFocus();
}
