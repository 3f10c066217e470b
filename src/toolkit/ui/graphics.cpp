#include "toolkit/ui/graphics.h"

#include "toolkit/text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace toolkit {

QColor toQColor(Color color, double percent)
{
    if (!std::isfinite(percent))
        percent = 0;
    percent = std::clamp(percent, 0.0, 100.0);
    const double alpha = (255 - colorTransparency(color)) * percent / 100.0;
    return QColor(colorRed(color), colorGreen(color), colorBlue(color), int(std::lround(alpha)));
}

QFont makeFont(const QString &name, double size, bool bold)
{
    QFont font = sameText(name, u"System")
        ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
        : QFont(name);
    // Sizes are drawing units, the same on a canvas and on a PDF page.
    const int pixels = std::isfinite(size) ? int(std::lround(std::clamp(size, 1.0, 1000.0))) : 12;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

namespace {

// The pen of a shape's border, or no pen when it would not show.
QPen borderPen(const Shape &s)
{
    const QColor c = toQColor(s.BorderColor, s.Border);
    if (c.alpha() == 0 || !(s.BorderWidth > 0))
        return Qt::NoPen;
    QPen pen(c, s.BorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QBrush fillBrush(const Shape &s)
{
    const QColor c = toQColor(s.FillColor, s.Fill);
    return c.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(c);
}

} // namespace

// ---- shapes ----------------------------------------------------------------

void FigureShape::moveTo(float x, float y)
{
    if (path_.elementCount() == 0)
        path_.moveTo(x, y);
    else if (path_.currentPosition() != QPointF(x, y))
        path_.lineTo(x, y);
}

void FigureShape::AddLine(float x1, float y1, float x2, float y2)
{
    moveTo(x1, y1);
    path_.lineTo(x2, y2);
}

void FigureShape::AddQuad(float x1, float y1, float x2, float y2, float cx, float cy)
{
    moveTo(x1, y1);
    path_.quadTo(cx, cy, x2, y2);
}

void FigureShape::AddCubic(float x1, float y1, float x2, float y2, float c1x, float c1y, float c2x,
                           float c2y)
{
    moveTo(x1, y1);
    path_.cubicTo(c1x, c1y, c2x, c2y, x2, y2);
}

void FigureShape::paint(QPainter &painter, double x, double y) const
{
    if (path_.isEmpty())
        return;
    QPainterPath outline = path_;
    // An outline that comes back to its start gets a proper corner there.
    if (outline.elementCount() > 1 && outline.currentPosition() == outline.elementAt(0))
        outline.closeSubpath();
    outline.translate(x, y);
    painter.fillPath(outline, fillBrush(*this));
    const QPen pen = borderPen(*this);
    if (pen.style() != Qt::NoPen)
        painter.strokePath(outline, pen);
}

void RectShape::paint(QPainter &painter, double x, double y) const
{
    const QRectF r(x - Width / 2, y - Height / 2, Width, Height);
    painter.setPen(borderPen(*this));
    painter.setBrush(fillBrush(*this));
    painter.drawRect(r);
}

void StringShape::paint(QPainter &painter, double x, double y) const
{
    if (Text.isEmpty())
        return;
    const QColor c = toQColor(FillColor, Fill);
    if (c.alpha() == 0)
        return;
    const QFont font = makeFont(TextFont, TextSize, Bold);
    double left = X + x;
    if (HorizontalAlignment != TextAlignment::Left) {
        const double w = QFontMetricsF(font, painter.device()).horizontalAdvance(Text);
        left -= HorizontalAlignment == TextAlignment::Center ? w / 2 : w;
    }
    painter.setFont(font);
    painter.setPen(c);
    painter.drawText(QPointF(left, Y + y), Text);
}

// ---- surface -----------------------------------------------------------------

Graphics::Graphics(QPainter *painter)
    : painter_(painter)
{
    // A paint engine hears of a pen only when the painter's pen changes, and
    // the PDF engine does not start from the painter's default pen: a black
    // 1-unit line, the very pen of the axis and its ticks, drawn before any
    // other pen was set came out as a filled 0.1-unit sliver. Setting another
    // pen and then the default makes every engine start from the pen the
    // painter holds, whatever was or was not drawn before.
    painter_->setPen(Qt::NoPen);
    painter_->setPen(QPen());
}

const QFont &Graphics::currentFont() const
{
    if (fontSize_ != TextSize || fontBold_ != Bold || fontName_ != TextFont) {
        font_ = makeFont(TextFont, TextSize, Bold);
        fontName_ = TextFont;
        fontSize_ = TextSize;
        fontBold_ = Bold;
    }
    return font_;
}

void Graphics::FillRect(double x, double y, double width, double height)
{
    painter_->fillRect(QRectF(x, y, width, height), toQColor(ForeColor));
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2)
{
    painter_->setPen(QPen(toQColor(ForeColor), 1));
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Graphics::DrawString(const QString &text, double x, double y)
{
    painter_->setFont(currentFont());
    painter_->setPen(toQColor(ForeColor));
    painter_->drawText(QPointF(x, y), text);
}

double Graphics::StringWidth(const QString &text) const
{
    return QFontMetricsF(currentFont(), painter_->device()).horizontalAdvance(text);
}

void Graphics::DrawObject(const Shape &shape, double x, double y)
{
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, true);
    shape.paint(*painter_, x, y);
    painter_->restore();
}

} // namespace toolkit
