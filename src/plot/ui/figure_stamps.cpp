#include "plot/ui/figure_stamps.h"

#include "plot/ui/column_painter.h"
#include "plot/ui/thin_figures.h"
#include "toolkit/ui/graphics.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plot::ui {

namespace {

// Places within a pixel a figure is drawn at. Qt's rasteriser puts the
// corners of what it fills on a grid of 64ths of a pixel, down to the one at
// or before them: a corner put there first changes nothing in the fill and
// little in the border, which is worked out from the corners before it is
// filled.
constexpr int kSteps = 64;
// Kept images, of every style and place, before they are all let go.
constexpr qsizetype kMaxKept = 1024;

template <typename T>
void appendRaw(QByteArray &key, const T &v)
{
    key.append(reinterpret_cast<const char *>(&v), sizeof v);
}

} // namespace

bool drawStamped(QPainter &painter, const FigureItem &f)
{
    if (!stampSmallFigures || f.figure.segments.empty() || !thinFiguresDrawable(painter))
        return false;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Segment &s : f.figure.segments) {
        if (s.cubic)
            return false;
        for (double x : {f.x + s.x1, f.x + s.x2})
            x0 = std::min(x0, x), x1 = std::max(x1, x);
        for (double y : {f.y + s.y1, f.y + s.y2})
            y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Far off the canvas, or too large to keep: drawn through the surface.
    constexpr double far = 1e6;
    if (!(x1 - x0 <= kStampSpan) || !(y1 - y0 <= kStampSpan) || !(std::abs(x0) < far)
        || !(std::abs(y0) < far))
        return false;
    // Room for the border's mitred corners (at most twice its width out, at
    // Qt's miter limit) and the edges' antialiasing.
    const bool bordered = f.style.borderPercent > 0 && f.style.borderWidth > 0;
    const int pad = int(std::ceil(bordered ? 2 * f.style.borderWidth : 0)) + 2;
    if (pad > 2 * kStampSpan)
        return false;
    const int left = int(std::floor(x0)) - pad;
    const int top = int(std::floor(y0)) - pad;

    // Known by its style and its corners' places from the image's corner.
    QByteArray key;
    key.reserve(64);
    appendRaw(key, f.style.fill);
    appendRaw(key, f.style.fillPercent);
    appendRaw(key, f.style.borderPercent);
    appendRaw(key, f.style.borderWidth);
    appendRaw(key, f.style.border);
    Figure placed;
    placed.segments.reserve(f.figure.segments.size());
    const auto at = [](double v, int origin) { return qint32(std::floor((v - origin) * kSteps)); };
    for (const Segment &s : f.figure.segments) {
        const qint32 c[4] = {at(f.x + s.x1, left), at(f.y + s.y1, top), at(f.x + s.x2, left),
                             at(f.y + s.y2, top)};
        key.append(reinterpret_cast<const char *>(c), sizeof c);
        placed.line(double(c[0]) / kSteps, double(c[1]) / kSteps, double(c[2]) / kSteps,
                    double(c[3]) / kSteps);
    }

    thread_local QHash<QByteArray, QImage> kept;
    auto it = kept.constFind(key);
    if (it == kept.constEnd()) {
        if (kept.size() >= kMaxKept)
            kept.clear();
        const int w = int(std::ceil(x1 - x0)) + 2 * pad + 2;
        const int h = int(std::ceil(y1 - y0)) + 2 * pad + 2;
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            toolkit::Graphics g(&p);
            toolkit::FigureShape shape;
            toFigureShape(placed, shape);
            shape.FillColor = f.style.fill;
            shape.Fill = f.style.fillPercent;
            shape.Border = f.style.borderPercent;
            shape.BorderWidth = f.style.borderWidth;
            shape.BorderColor = f.style.border;
            g.DrawObject(shape, 0, 0);
        }
        it = kept.insert(key, std::move(image));
    }
    painter.drawImage(QPoint(left, top), *it);
    return true;
}

} // namespace plot::ui
