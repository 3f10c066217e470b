#include "toolkit/ui/graphics.h"

#include "toolkit/text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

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
    // Square corners, but a turn too sharp for its miter (a schematic bed
    // line running to the left edge and back) is cut flat: a clipped miter
    // would stick out of the box by twice the pen's width. PDF and SVG
    // viewers join the same way.
    pen.setJoinStyle(Qt::SvgMiterJoin);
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
        // What a kept text is known by: the font and the device's resolution.
        const QPaintDevice *device = painter_->device();
        fontKey_ = font_.key() + QChar(0x1F) + QString::number(device->logicalDpiX()) + QChar(0x1F)
            + QString::number(device->logicalDpiY()) + QChar(0x1F);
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

namespace {

// Texts as shaped for a font on a device, kept between paints: shaping a
// text costs far more than drawing its glyphs, and a canvas draws the same
// tick and formation labels paint after paint. Bounded; cleared when full.
constexpr qsizetype kMaxKeptTexts = 4096;

// Whether a text is one plain line: drawn as shaped glyphs it looks as
// drawText draws it. Control characters (tabs, line breaks) are left to
// drawText.
bool plainLine(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator;
    });
}

// The glyphs of a text with its baseline's left end at (0, 0).
QList<QGlyphRun> shapedLine(const QString &text, const QFont &font, QPaintDevice *device,
                            Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    const double baseline = line.y() + line.ascent();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &p : positions)
            p.ry() -= baseline;
        run.setPositions(positions);
    }
    return runs;
}

} // namespace

void Graphics::DrawLines(const QLineF *lines, int count)
{
    painter_->setPen(QPen(toQColor(ForeColor), 1));
    painter_->drawLines(lines, count);
}

namespace {

// A label this long draws only the glyphs that can show.
constexpr qsizetype kTrimmedFrom = 256;
// A label cut to what can show keeps at least this many characters.
constexpr qsizetype kFewestDrawn = 256;

} // namespace

std::optional<QRectF> Graphics::deviceArea() const
{
    const QPaintDevice *device = painter_->device();
    if (!device)
        return std::nullopt;
    const QRectF area = painter_->combinedTransform().inverted().mapRect(
        QRectF(0, 0, device->width(), device->height()));
    if (!std::isfinite(area.left()) || !std::isfinite(area.right()))
        return std::nullopt;
    return area;
}

QString Graphics::drawablePart(const QString &text, std::optional<double> x) const
{
    if (text.size() <= kShownCharacters)
        return text;
    // Shaping and keeping the whole of a name a megabyte long froze every
    // window for minutes; no more than the device's width of it can show.
    // The narrowest glyph, a hair space, is about a twenty-fourth of the
    // font's size, and the size is in the painter's own units.
    const std::optional<QRectF> area = deviceArea();
    if (!area)
        return shownPart(text);
    const double narrowest = std::max(1, currentFont().pixelSize()) / 24.0;
    const double room = (area->right() - x.value_or(area->left())) / narrowest;
    if (!std::isfinite(room))
        return shownPart(text);
    return shownPart(text, qsizetype(std::clamp(std::ceil(room), double(kFewestDrawn), double(text.size()))));
}

namespace {

// The glyphs of run that start between from and to (relative to the run's origin).
QGlyphRun glyphsBetween(const QGlyphRun &run, double from, double to)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> keptGlyphs;
    QList<QPointF> keptPositions;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        if (positions[i].x() >= from && positions[i].x() <= to) {
            keptGlyphs.push_back(glyphs[i]);
            keptPositions.push_back(positions[i]);
        }
    }
    QGlyphRun part = run;
    part.setGlyphIndexes(keptGlyphs);
    part.setPositions(keptPositions);
    return part;
}

} // namespace

void Graphics::DrawString(const QString &whole, double x, double y)
{
    const QString text = drawablePart(whole, x);
    const QFont &font = currentFont();
    painter_->setPen(toQColor(ForeColor));
    // On raster pixels the text is shaped once and its glyphs drawn where
    // drawText would put them; a page keeps its text as drawText writes it.
    const QPaintEngine *engine = painter_->paintEngine();
    if (text.isEmpty() || !engine || engine->type() != QPaintEngine::Raster || !plainLine(text)) {
        painter_->setFont(font);
        painter_->drawText(QPointF(x, y), text);
        return;
    }
    thread_local QHash<QString, QList<QGlyphRun>> shaped;
    const QString key = fontKey_ + QChar(u'0' + int(painter_->layoutDirection())) + text;
    auto it = shaped.constFind(key);
    if (it == shaped.constEnd()) {
        if (shaped.size() >= kMaxKeptTexts)
            shaped.clear();
        it = shaped.insert(key, shapedLine(text, font, painter_->device(), painter_->layoutDirection()));
    }
    // Of a long label, only the glyphs that reach the device are drawn: a
    // glyph that starts a few sizes left of it may still reach into it.
    const std::optional<QRectF> found = text.size() > kTrimmedFrom ? deviceArea() : std::nullopt;
    const QRectF area = found.value_or(QRectF());
    const double reach = 4.0 * std::max(1, font.pixelSize());
    for (const QGlyphRun &run : *it) {
        if (found)
            painter_->drawGlyphRun(QPointF(x, y),
                                   glyphsBetween(run, area.left() - x - reach, area.right() - x));
        else
            painter_->drawGlyphRun(QPointF(x, y), run);
    }
}

double Graphics::StringWidth(const QString &whole) const
{
    const QString text = drawablePart(whole);
    const QFont &font = currentFont();
    thread_local QHash<QString, double> widths;
    const QString key = fontKey_ + text;
    auto it = widths.constFind(key);
    if (it == widths.constEnd()) {
        if (widths.size() >= kMaxKeptTexts)
            widths.clear();
        it = widths.insert(key, QFontMetricsF(font, painter_->device()).horizontalAdvance(text));
    }
    return *it;
}

void Graphics::DrawObject(const Shape &shape, double x, double y)
{
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, true);
    shape.paint(*painter_, x, y);
    painter_->restore();
}

} // namespace toolkit
