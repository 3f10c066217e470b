#include "toolkit/ui/graphics.h"

#include "toolkit/text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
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

namespace {

// Whether a border may be drawn by strokeThin: a pen no wider than a pixel,
// antialiased, in a plain colour, straight onto a raster image or window
// whose units are its pixels.
bool thinRasterStroke(const QPainter &painter, const QPen &pen)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.device()->devicePixelRatio() == 1
        && painter.testRenderHint(QPainter::Antialiasing) && painter.transform().type() == QTransform::TxNone
        && painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern && pen.widthF() > 0
        && pen.widthF() <= 1;
}

// A level or upright line from (x1, y1) to (x2, y2) as Qt's antialiased thin
// pen draws it: the antialiased fill of the rectangle a pixel across centred
// on the line, from one end to the other, in the pen's colour scaled by its
// width. Each pixel gets the share of it that the rectangle covers.
void straightLine(QPainter &painter, const QRectF &bounds, double x1, double y1, double x2, double y2,
                  QColor colour, double width)
{
    QRectF r = x1 == x2 ? QRectF(x1 - 0.5, std::min(y1, y2), 1, std::abs(y2 - y1))
                        : QRectF(std::min(x1, x2), y1 - 0.5, std::abs(x2 - x1), 1);
    // Far ends are cut at the device; what is cut never showed.
    r = r.intersected(bounds);
    if (r.isEmpty())
        return;
    colour.setAlphaF(colour.alphaF() * width);
    painter.fillRect(r, colour);
}

// The border of an outline drawn with a pen no wider than a pixel. Qt draws
// such a pen's antialiased lines a pixel at a time, and a level line hands
// on its work at every pixel: a fitted column of a few hundred boxes, each a
// row or two high, spent most of its paint there. Level and upright
// segments are drawn here as the filled rectangles that give the same
// pixels; the others are stroked by Qt as before.
void strokeThin(QPainter &painter, const QPainterPath &outline, const QPen &pen)
{
    const QColor colour = pen.color();
    const double width = pen.widthF();
    const QRectF bounds(-2, -2, painter.device()->width() + 4.0, painter.device()->height() + 4.0);
    QPainterPath rest;
    QPointF at;
    for (int k = 0; k < outline.elementCount(); ++k) {
        const QPainterPath::Element e = outline.elementAt(k);
        const QPointF to(e.x, e.y);
        if (e.isMoveTo()) {
            at = to;
            continue;
        }
        if (e.isLineTo() && (to.y() == at.y()) != (to.x() == at.x())) {
            straightLine(painter, bounds, at.x(), at.y(), to.x(), to.y(), colour, width);
            at = to;
            continue;
        }
        // Any other segment joins the path that Qt strokes.
        if (rest.elementCount() == 0 || rest.currentPosition() != at)
            rest.moveTo(at);
        if (e.isCurveTo()) {
            const QPainterPath::Element c2 = outline.elementAt(k + 1);
            const QPainterPath::Element end = outline.elementAt(k + 2);
            rest.cubicTo(to, QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            at = QPointF(end.x, end.y);
            k += 2;
        } else {
            rest.lineTo(to);
            at = to;
        }
    }
    if (rest.elementCount() > 0) {
        // The outline is closed: its pieces get no caps.
        QPen flat = pen;
        flat.setCapStyle(Qt::FlatCap);
        painter.strokePath(rest, flat);
    }
}

} // namespace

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
    if (pen.style() == Qt::NoPen)
        return;
    if (thinRasterStroke(painter, pen))
        strokeThin(painter, outline, pen);
    else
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
