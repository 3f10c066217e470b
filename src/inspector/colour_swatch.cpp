/*
 * Paints from two fields, the fill colour and the pressed flag. The setter and the mouse handlers
 * change them and call update(), which leaves the drawing to a later paintEvent.
 */
#include "inspector/colour_swatch.h"

#include "toolkit/ui/graphics.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBorder = 2;
}

ColourSwatch::ColourSwatch(QWidget *parent)
    : QWidget(parent)
{
    // Qt clears the background before each paintEvent, so the painting need not cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ColourSwatch::setFillColour(model::Color colour)
{
    fill_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r.adjusted(kBorder, kBorder, -kBorder, -kBorder), toolkit::toQColor(fill_));
    // Raised: light top and left, dark bottom and right; pressed the other way round.
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor topLeft = pressed_ ? dark : light;
    const QColor bottomRight = pressed_ ? light : dark;
    for (int i = 0; i < kBorder; ++i) {
        const QRect edge = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(topLeft);
        p.drawLine(edge.topLeft(), edge.topRight());
        p.drawLine(edge.topLeft(), edge.bottomLeft());
        // Drawn second, so the shared top-right and bottom-left corners take this colour.
        p.setPen(bottomRight);
        p.drawLine(edge.bottomLeft(), edge.bottomRight());
        p.drawLine(edge.topRight(), edge.bottomRight());
    }
}

void ColourSwatch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
    event->accept();
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt grabs the mouse from press to release, so the release arrives here even with the pointer
    // outside.
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    event->accept();
    // Emitted last: the palette's slot opens a colour dialog, and by then the swatch must already
    // count as raised.
    Q_EMIT released();
}
