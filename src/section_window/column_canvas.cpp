#include "section_window/column_canvas.h"

#include "section_window/window1.h"

#include <QPainter>

ColumnCanvas::ColumnCanvas(Window1 *owner, QWidget *parent)
    : QWidget(parent)
    , owner_(owner)
{
    setObjectName(QStringLiteral("Canvas1"));
    setFocusPolicy(Qt::StrongFocus);
}

void ColumnCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xFF, 0xFE, 0xFE));
}
