#include "plot/ui/thin_figures.h"

#include "toolkit/ui/graphics.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace plot::ui {

namespace {

// A premultiplied colour scaled by a/255, rounded as Qt's blending rounds.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return quint32(t) | quint32(t >> 24);
}

inline void sourceOver(quint32 &dst, quint32 src) { dst = src + byteMul(dst, 255 - (src >> 24)); }

// A premultiplied colour over each of n pixels.
void blendRuns(quint32 *pixel, int n, quint32 src)
{
    const quint32 keep = 255 - (src >> 24);
    if (keep == 0) {
        std::fill(pixel, pixel + n, src);
        return;
    }
    // Spans mostly lie over runs of one colour: each run is worked out once
    // and filled.
    for (int k = 0; k < n;) {
        const quint32 in = pixel[k];
        int end = k + 1;
        while (end < n && pixel[end] == in)
            ++end;
        std::fill(pixel + k, pixel + end, src + byteMul(in, keep));
        k = end;
    }
}

// Most spans at a ragged edge are a pixel wide.
inline void blendSpan(quint32 *pixel, int n, quint32 src)
{
    if (n == 1)
        sourceOver(*pixel, src);
    else
        blendRuns(pixel, n, src);
}

// The premultiplied pixel of a colour.
quint32 premultiplied(const QColor &c) { return qPremultiply(c.rgba()); }

struct Point {
    double x, y;
    bool operator==(const Point &) const = default;
};

// One element of a figure's outline in device units: a line to `to`, or a
// cubic through c1 and c2 to `to`, from the end of the element before.
struct Element {
    bool cubic;
    Point c1, c2, to;
};

// Splits the cubic p[3] (start) .. p[0] (end) in two at its middle: p[6]..p[3]
// is the first half, p[3]..p[0] the second.
void splitCubic(Point *p)
{
    const auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    p[6] = p[3];
    const Point c = mid(p[1], p[2]);
    p[5] = mid(p[2], p[3]);
    p[1] = mid(p[0], p[1]);
    p[4] = mid(p[5], c);
    p[2] = mid(c, p[1]);
    p[3] = mid(p[4], p[2]);
}

// The lines Qt's thin pen draws a cubic with: halved while a control point
// lies further from the chord than a quarter of its length (measured along
// the axes), at most five times. `line` gets each piece from start to end.
template <typename Line>
void flattenCubic(Point *p, int level, const Line &line)
{
    if (level > 0) {
        const double dx = p[3].x - p[0].x;
        const double dy = p[3].y - p[0].y;
        const double len = 0.25 * (std::abs(dx) + std::abs(dy));
        if (std::abs(dx * (p[0].y - p[2].y) - dy * (p[0].x - p[2].x)) >= len
            || std::abs(dx * (p[0].y - p[1].y) - dy * (p[0].x - p[1].x)) >= len) {
            splitCubic(p);
            flattenCubic(p + 3, level - 1, line);
            flattenCubic(p, level - 1, line);
            return;
        }
    }
    line(p[3], p[0]);
}

// The lines Qt's fill puts in place of a cubic: halved (at most nine
// times) until both control points lie within `threshold` of the chord,
// summed and measured against its length along the axes.
template <typename Line>
void fillCubicLines(Point from, const Element &e, const Line &line)
{
    constexpr double threshold = 0.25;
    struct Bezier {
        Point p1, p2, p3, p4;
    };
    Bezier stack[10];
    int levels[10];
    stack[0] = {from, e.c1, e.c2, e.to};
    levels[0] = 9;
    int top = 0;
    Point at = from;
    while (top >= 0) {
        Bezier &b = stack[top];
        const double dy = b.p4.y - b.p1.y, dx = b.p4.x - b.p1.x;
        double l = std::abs(dx) + std::abs(dy);
        double d;
        if (l > 1) {
            d = std::abs(dx * (b.p1.y - b.p2.y) - dy * (b.p1.x - b.p2.x))
                + std::abs(dx * (b.p1.y - b.p3.y) - dy * (b.p1.x - b.p3.x));
        } else {
            d = std::abs(b.p1.x - b.p2.x) + std::abs(b.p1.y - b.p2.y) + std::abs(b.p1.x - b.p3.x)
                + std::abs(b.p1.y - b.p3.y);
            l = 1;
        }
        if (d < threshold * l || levels[top] == 0) {
            line(at, b.p4);
            at = b.p4;
            --top;
        } else {
            // The first half goes on top of the second.
            const auto mid = [](Point a, Point c) { return Point{(a.x + c.x) / 2, (a.y + c.y) / 2}; };
            const Point c = mid(b.p2, b.p3);
            const Point a2 = mid(b.p1, b.p2), b3 = mid(b.p3, b.p4);
            const Point a3 = mid(a2, c), b2 = mid(c, b3);
            const Point m = mid(a3, b2);
            const Bezier second{m, b2, b3, b.p4};
            const Bezier first{b.p1, a2, a3, m};
            stack[top] = second;
            stack[top + 1] = first;
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

template <typename Line>
void cubicLines(Point from, const Element &e, const Line &line)
{
    Point p[3 * 5 + 4];
    p[3] = from;
    p[2] = e.c1;
    p[1] = e.c2;
    p[0] = e.to;
    flattenCubic(p, 5, line);
}

// Qt's fixed-point division (16.16 result).
inline int fixedDiv(int x, int y)
{
    if (std::abs(x) > 0x7fff)
        return int(qint64(x) * (1 << 16) / y);
    return x * (1 << 16) / y;
}

// A border's rectangle a pixel across (layer units) in its colour.
struct Strip {
    double y0, y1;
    quint32 colour;
    int c0, c1, r0, r1; // the columns and rows it reaches
    double first, last; // the share of its first and last column it covers
};

// A run of thin figures drawn into premultiplied pixels of a device
// rectangle, then put on the painter as one image.
class Layer {
public:
    // Starts a layer over a device rectangle, transparent. The buffers are
    // kept from one layer to the next; the cells are left zero by each
    // figure's rows.
    void reset(int left, int top, int width, int height)
    {
        left_ = left, top_ = top, w_ = width, h_ = height;
        const size_t n = size_t(width) * size_t(height);
        if (pixels_.size() < n)
            pixels_.resize(n);
        std::fill_n(pixels_.begin(), n, 0);
        const size_t m = size_t(width + 2) * size_t(height);
        if (cells_.size() < m)
            cells_.resize(m, 0.0F);
    }

    // The figure's fill, then its border, as DrawObject paints them.
    void draw(const FigureItem &f)
    {
        outline(f);
        if (elements_.empty())
            return;
        touched_.clear();
        strips_.clear();
        rest_.clear();
        const Paints &paints = paintsOf(f.style);
        if (paints.fill != 0)
            fillEdges();
        if (paints.stroked)
            splitBorder(paints.strip);
        paintRows(paints.fill);
        if (paints.stroked)
            strokeRest(paints.pen, paints.opacity);
    }

    void putOn(QPainter &painter) const
    {
        const QImage image(reinterpret_cast<const uchar *>(pixels_.data()), w_, h_, w_ * 4,
                           QImage::Format_ARGB32_Premultiplied);
        painter.drawImage(QPoint(left_, top_), image);
    }

private:
    // The outline as the surface's figure joins it: a segment that starts
    // away from the end of the one before is joined to it by a line; the
    // fill closes it.
    void outline(const FigureItem &f)
    {
        elements_.clear();
        const auto at = [&](float x, float y) { return Point{double(x) + f.x, double(y) + f.y}; };
        bool first = true;
        Point current{};
        for (const Segment &s : f.figure.segments) {
            const Point from = at(s.x1, s.y1);
            if (first) {
                start_ = current = from;
                first = false;
            } else {
                lineTo(current, from);
            }
            const Point to = at(s.x2, s.y2);
            if (!s.cubic) {
                lineTo(current, to);
                continue;
            }
            const Point c1 = at(s.c1x, s.c1y), c2 = at(s.c2x, s.c2y);
            // A cubic of one point draws nothing.
            if (!(current == c1 && c1 == c2 && c2 == to)) {
                elements_.push_back({true, c1, c2, to});
                current = to;
            }
        }
    }

    // A line to where the outline already is draws nothing.
    void lineTo(Point &current, Point to)
    {
        if (current == to)
            return;
        elements_.push_back({false, {}, {}, to});
        current = to;
    }

    // ---- fill: the exact share of each pixel that the outline covers,
    // even-odd, as Qt's antialiased fill finds it.

    void fillEdges()
    {
        const auto edge = [&](Point a, Point b) {
            accumulate(a.x - left_, a.y - top_, b.x - left_, b.y - top_);
        };
        Point from = start_;
        for (const Element &e : elements_) {
            if (e.cubic)
                fillCubicLines(from, e, edge);
            else
                edge(from, e.to);
            from = e.to;
        }
        edge(from, start_);
        std::sort(touched_.begin(), touched_.end());
    }

    // Adds the signed area right of the edge a -> b (layer units) to the
    // cells of the rows it crosses; a row's running sum is then the winding
    // share of each pixel.
    void accumulate(double ax, double ay, double bx, double by)
    {
        if (ay == by || !std::isfinite(ax + ay + bx + by))
            return;
        double dir = 1;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            dir = -1;
        }
        if (by <= 0 || ay >= h_)
            return;
        const double dxdy = (bx - ax) / (by - ay);
        double x = ax;
        if (ay < 0) {
            x -= ay * dxdy;
            ay = 0;
        }
        const int rowEnd = std::min(h_, int(std::ceil(by)));
        for (int row = int(std::floor(ay)); row < rowEnd; ++row) {
            const double dy = std::min(row + 1.0, by) - std::max(double(row), ay);
            const double xnext = x + dxdy * dy;
            cover(row, x, xnext, dy * dir);
            x = xnext;
        }
    }

    // Adds the piece of an edge within one row, from x0 across to x1, that
    // adds d to the row's winding share. A piece that crosses the layer's
    // left or right side is split there: a part beyond a side is then put
    // along that side, which leaves the share of every pixel within exact.
    void cover(int row, double x0, double x1, double d)
    {
        for (const double side : {0.0, double(w_)}) {
            if ((x0 < side && side < x1) || (x1 < side && side < x0)) {
                const double t = (side - x0) / (x1 - x0);
                cover(row, x0, side, d * t);
                cover(row, side, x1, d * (1 - t));
                return;
            }
        }
        const double xa = std::clamp(std::min(x0, x1), 0.0, double(w_));
        const double xb = std::clamp(std::max(x0, x1), 0.0, double(w_));
        float *line = &cells_[size_t(row) * size_t(w_ + 2)];
        const double xaFloor = std::floor(xa);
        const int xai = int(xaFloor);
        const double xbCeil = std::ceil(xb);
        const int xbi = int(xbCeil);
        touched_.push_back({row, xai, std::max(xbi, xai + 1)});
        if (xbi <= xai + 1) {
            const double xmf = 0.5 * (xa + xb) - xaFloor;
            line[xai] += float(d - d * xmf);
            line[xai + 1] += float(d * xmf);
        } else {
            const double s = 1 / (xb - xa);
            const double x0f = xa - xaFloor;
            const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
            const double x1f = xb - xbCeil + 1;
            const double am = 0.5 * s * x1f * x1f;
            line[xai] += float(d * a0);
            if (xbi == xai + 2) {
                line[xai + 1] += float(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - x0f);
                line[xai + 1] += float(d * (a1 - a0));
                for (int xi = xai + 2; xi < xbi - 1; ++xi)
                    line[xi] += float(d * s);
                const double a2 = a1 + (xbi - xai - 3) * s;
                line[xbi - 1] += float(d * (1 - a2 - am));
            }
            line[xbi] += float(d * am);
        }
    }

    // ---- border: what the surface draws with a pen no wider than a pixel.
    // Level and upright lines are filled rectangles a pixel across in the
    // pen's colour scaled by its width, drawn as met; the rest is stroked
    // afterwards as Qt's thin pen strokes it.

    void splitBorder(quint32 stripColour)
    {
        Point at = start_;
        Point restAt{};
        for (const Element &e : elements_) {
            if (!e.cubic && (e.to.y == at.y) != (e.to.x == at.x)) {
                straightLine(at, e.to, stripColour);
            } else {
                if (rest_.empty() || !(restAt == at))
                    rest_.push_back({true, {false, {}, {}, at}});
                rest_.push_back({false, e});
                restAt = e.to;
            }
            at = e.to;
        }
    }

    void strokeRest(quint32 penColour, int opacity)
    {
        Point from{};
        const auto line = [&](Point a, Point b) { thinLine(a, b, penColour, opacity); };
        for (const Piece &p : rest_) {
            if (!p.move) {
                if (p.e.cubic)
                    cubicLines(from, p.e, line);
                else
                    line(from, p.e.to);
            }
            from = p.e.to;
        }
    }

    // ---- the fill and the border's rectangles, row by row. Left to right
    // the fill's coverage changes only in the cells its edges touched; a
    // figure's rows are mostly one long stretch between them that the fill
    // and every rectangle reaching it cover evenly: it is blended once, with
    // their colours one over the other, after the pixels around it got each
    // in turn.

    void paintRows(quint32 fill)
    {
        if (touched_.empty() && strips_.empty())
            return;
        int rowFirst = h_, rowEnd = 0;
        if (!touched_.empty()) {
            rowFirst = touched_.front().row;
            rowEnd = touched_.back().row + 1;
        }
        for (const Strip &st : strips_) {
            rowFirst = std::min(rowFirst, st.r0);
            rowEnd = std::max(rowEnd, st.r1);
        }
        size_t k = 0;
        for (int r = rowFirst; r < rowEnd; ++r) {
            quint32 *pixel = &pixels_[size_t(r) * size_t(w_)];
            float *cell = &cells_[size_t(r) * size_t(w_ + 2)];
            const size_t first = k;
            while (k < touched_.size() && touched_[k].row == r)
                ++k;
            // The stretch: the widest gap between touched cells (the whole
            // row when the fill does not reach it), narrowed for the
            // rectangles.
            int a = 0, b = w_;
            bool filled = false; // the stretch lies in a gap of the fill
            if (first < k) {
                a = b = 0;
                int end = touched_[first].end + 1;
                for (size_t j = first + 1; j < k; ++j) {
                    if (touched_[j].begin - end > b - a)
                        a = end, b = touched_[j].begin, filled = true;
                    end = std::max(end, touched_[j].end + 1);
                }
                b = std::min(b, w_);
            }
            quint32 over = 0; // the rectangles' colours over the stretch
            for (const Strip &st : strips_) {
                if (a >= b)
                    break;
                if (r < st.r0 || r >= st.r1)
                    continue;
                const int c0 = st.c0, c1 = st.c1;
                if (c1 <= a || c0 >= b)
                    continue;
                const double dy = share(r, st.y0, st.y1);
                // Keep the longest of: the part it covers across, the part
                // left of it, the part right of it.
                const int across = std::min(b, c1 - 1) - std::max(a, c0 + 1);
                const int leftOf = std::min(b, c0) - a;
                const int rightOf = b - std::max(a, c1);
                if (across >= leftOf && across >= rightOf) {
                    a = std::max(a, c0 + 1), b = std::min(b, c1 - 1);
                    const quint32 src = stripSource(st, 1, dy);
                    over = src + byteMul(over, 255 - qAlpha(src));
                } else if (leftOf >= rightOf) {
                    b = std::min(b, c0);
                } else {
                    a = std::max(a, c1);
                }
            }
            if (a >= b)
                a = b = 0;
            const auto outside = [&](int begin, int end, quint32 src) {
                if (src == 0)
                    return;
                if (begin < std::min(end, a))
                    blendSpan(pixel + begin, std::min(end, a) - begin, src);
                if (std::max(begin, b) < end)
                    blendSpan(pixel + std::max(begin, b), end - std::max(begin, b), src);
            };
            // The fill: the running sum of the cells is the even-odd share
            // of each pixel.
            quint32 inside = 0;
            double sum = 0;
            const auto source = [&] {
                int covered = int(std::abs(sum) * 256);
                covered &= 511;
                if (covered > 256)
                    covered = 512 - covered;
                return covered > 0 ? byteMul(fill, quint32(std::min(covered, 255))) : 0;
            };
            int c = first < k ? touched_[first].begin : 0;
            for (size_t j = first; j < k; ++j) {
                const int begin = std::max(c, touched_[j].begin);
                if (c < begin) {
                    const quint32 src = source();
                    if (filled && c <= a && b <= begin)
                        inside = src;
                    outside(c, std::min(begin, w_), src);
                }
                for (c = begin; c <= touched_[j].end; ++c) {
                    sum += cell[c];
                    cell[c] = 0;
                    if (c < w_)
                        if (const quint32 src = source())
                            sourceOver(pixel[c], src);
                }
            }
            for (const Strip &st : strips_) {
                if (r < st.r0 || r >= st.r1)
                    continue;
                const double dy = share(r, st.y0, st.y1);
                const int c0 = st.c0, c1 = st.c1;
                outside(c0, c0 + 1, stripSource(st, st.first, dy));
                if (c1 - c0 == 1)
                    continue;
                // The columns between are covered across: they lie in the
                // stretch unless the stretch is elsewhere.
                if (!(a <= c0 + 1 && c1 - 1 <= b))
                    outside(c0 + 1, c1 - 1, stripSource(st, 1, dy));
                outside(c1 - 1, c1, stripSource(st, st.last, dy));
            }
            if (a < b) {
                const quint32 src = over + byteMul(inside, 255 - qAlpha(over));
                if (src != 0)
                    blendSpan(pixel + a, b - a, src);
            }
        }
    }

    static double share(int c, double a, double b) { return std::min(c + 1.0, b) - std::max(double(c), a); }

    // The colour a rectangle gives a pixel it covers dx across and dy down.
    static quint32 stripSource(const Strip &st, double dx, double dy)
    {
        const int coverage = int(dx * dy * 255 + 0.5);
        return coverage > 0 ? byteMul(st.colour, quint32(std::min(coverage, 255))) : 0;
    }

    // The filled rectangle a pixel across centred on a level or upright
    // line, each pixel getting the share of it the rectangle covers.
    void straightLine(Point a, Point b, quint32 colour)
    {
        double x0, x1, y0, y1;
        if (a.x == b.x) {
            x0 = a.x - 0.5, x1 = a.x + 0.5;
            y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        } else {
            x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
            y0 = a.y - 0.5, y1 = a.y + 0.5;
        }
        x0 = std::max(x0 - left_, 0.0), x1 = std::min(x1 - left_, double(w_));
        y0 = std::max(y0 - top_, 0.0), y1 = std::min(y1 - top_, double(h_));
        if (!(x0 < x1 && y0 < y1))
            return;
        const int c0 = int(std::floor(x0)), c1 = int(std::ceil(x1));
        const double first = c1 - c0 == 1 ? x1 - x0 : share(c0, x0, x1);
        strips_.push_back(
            {y0, y1, colour, c0, c1, int(std::floor(y0)), int(std::ceil(y1)), first, share(c1 - 1, x0, x1)});
    }

    void plot(int x, int y, quint32 colour, int coverage)
    {
        x -= left_;
        y -= top_;
        if (coverage <= 0 || x < 0 || y < 0 || x >= w_ || y >= h_)
            return;
        sourceOver(pixels_[size_t(y) * size_t(w_) + size_t(x)],
                   byteMul(colour, quint32(std::min(coverage, 255))));
    }

    // Cuts the line to the layer and a little beyond it; false when nothing
    // of it is left there.
    bool clip(Point &a, Point &b) const
    {
        const double x0 = left_ - 2.0, x1 = left_ + w_ + 2.0, y0 = top_ - 2.0, y1 = top_ + h_ + 2.0;
        double t0 = 0, t1 = 1;
        const double dx = b.x - a.x, dy = b.y - a.y;
        // Liang-Barsky: each side of the rectangle narrows the line's range.
        const auto side = [&](double p, double q) {
            if (p == 0)
                return q >= 0;
            const double t = q / p;
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 <= t1;
        };
        if (!side(-dx, a.x - x0) || !side(dx, x1 - a.x) || !side(-dy, a.y - y0) || !side(dy, y1 - a.y))
            return false;
        if (t1 < 1)
            b = {a.x + t1 * dx, a.y + t1 * dy};
        if (t0 > 0)
            a = {a.x + t0 * dx, a.y + t0 * dy};
        return true;
    }

    // An antialiased line a pixel wide as Qt's thin pen draws it: along its
    // longer axis, each pixel row or column shares the pen between the two
    // pixels nearest the line, in 26.6 fixed point; the end pixels get the
    // part of them the line reaches. No caps.
    void thinLine(Point a, Point b, quint32 colour, int opacity)
    {
        if (!clip(a, b))
            return;
        int x1 = int(a.x * 64.), y1 = int(a.y * 64.), x2 = int(b.x * 64.), y2 = int(b.y * 64.);
        // Walked along its longer extent ("along"), one pixel at a time,
        // covering the two pixels across it that its centre falls between.
        const bool upright = std::abs(x2 - x1) < std::abs(y2 - y1);
        if (upright) {
            std::swap(x1, y1);
            std::swap(x2, y2);
        }
        const auto draw = [&](int along, int across, int coverage) {
            if (upright)
                plot(across, along, colour, coverage * opacity >> 8);
            else
                plot(along, across, colour, coverage * opacity >> 8);
        };
        if (x2 == x1)
            return;
        const int inc = fixedDiv(y2 - y1, x2 - x1);
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        int across = (y1 - 32) * (1 << 10);
        across -= (((x1 & 63) - 32) * inc) >> 6;
        int along = x1 >> 6;
        const int last = x2 >> 6;
        int coverStart, coverEnd;
        if (along == last) {
            coverStart = x2 - x1;
            coverEnd = 0;
        } else {
            coverStart = 64 - (x1 & 63);
            coverEnd = x2 & 63;
        }
        const auto pair = [&](int share) {
            const int alpha = quint8(across >> 8);
            draw(along, across >> 16, (255 - alpha) * share >> 6);
            draw(along, (across >> 16) + 1, alpha * share >> 6);
        };
        pair(coverStart);
        across += inc;
        for (++along; along < last; ++along, across += inc)
            pair(64);
        if (coverEnd)
            pair(coverEnd);
    }

    // The colours of a style: the fill's; the border's level and upright
    // lines' (its colour scaled by its width) and the rest's, with the
    // opacity, of 256, that Qt's thin pen draws with.
    struct Paints {
        explicit Paints(const ShapeStyle &st)
            : style(st)
        {
            fill = premultiplied(toolkit::toQColor(st.fill, st.fillPercent));
            const QColor border = toolkit::toQColor(st.border, st.borderPercent);
            stroked = border.alpha() > 0 && st.borderWidth > 0;
            if (!stroked)
                return;
            QColor thin = border;
            thin.setAlphaF(thin.alphaF() * st.borderWidth);
            strip = premultiplied(thin);
            pen = premultiplied(border);
            opacity = std::clamp(int(256 * st.borderWidth), 0, 256);
        }
        ShapeStyle style;
        quint32 fill = 0, strip = 0, pen = 0;
        int opacity = 0;
        bool stroked = false;
    };
    // A column's boxes take turns among a few styles, one per lithology:
    // their colours are worked out once each.
    const Paints &paintsOf(const ShapeStyle &style)
    {
        for (const Paints &p : paints_)
            if (p.style == style)
                return p;
        constexpr size_t kKept = 32;
        if (paints_.size() == kKept)
            paints_.erase(paints_.begin());
        return paints_.emplace_back(style);
    }
    std::vector<Paints> paints_;
    int left_ = 0, top_ = 0, w_ = 0, h_ = 0;
    std::vector<quint32> pixels_;
    std::vector<float> cells_;
    // The cells an edge added to: row, first and last.
    struct Touched {
        int row, begin, end;
        bool operator<(const Touched &o) const { return row != o.row ? row < o.row : begin < o.begin; }
    };
    std::vector<Touched> touched_;
    std::vector<Strip> strips_;
    std::vector<Element> elements_;
    Point start_{};
    // What is stroked after the level and upright lines: moves and the
    // elements that follow them.
    struct Piece {
        bool move;
        Element e;
    };
    std::vector<Piece> rest_;
};

} // namespace

bool thinFiguresDrawable(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.device()->devicePixelRatio() == 1
        && painter.transform().type() == QTransform::TxNone && painter.opacity() == 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

std::optional<QRect> thinFigureBounds(const FigureItem &f)
{
    // Further out than this a figure is left to Qt, which clips it.
    constexpr double far = 1e7;
    if (f.figure.segments.empty() || !(std::abs(f.x) < far) || !(std::abs(f.y) < far))
        return std::nullopt;
    if (f.style.borderWidth > 1 && toolkit::toQColor(f.style.border, f.style.borderPercent).alpha() > 0)
        return std::nullopt;
    float x0 = f.figure.segments.front().x1, x1 = x0;
    float y0 = f.figure.segments.front().y1, y1 = y0;
    const auto take = [&](float x, float y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    for (const Segment &s : f.figure.segments) {
        take(s.x1, s.y1);
        take(s.x2, s.y2);
        if (s.cubic) {
            take(s.c1x, s.c1y);
            take(s.c2x, s.c2y);
        }
    }
    if (!(std::abs(x0) < far && std::abs(x1) < far && std::abs(y0) < far && std::abs(y1) < far)
        || y1 - y0 > kThinFigureRows)
        return std::nullopt;
    // Its border reaches half a pixel beyond the outline; a pixel more is
    // left for the antialiased edges.
    const int left = int(std::floor(f.x + x0)) - 2;
    const int top = int(std::floor(f.y + y0)) - 2;
    return QRect(left, top, int(std::ceil(f.x + x1)) + 3 - left, int(std::ceil(f.y + y1)) + 3 - top);
}

void drawThinFigures(QPainter &painter, const ThinFigure *figures, std::size_t count)
{
    // Rows of one layer: a fitted column's boxes follow each other up the
    // canvas, so a layer stays a small strip.
    constexpr int kLayerRows = 64;
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    thread_local Layer layer;
    const auto put = [&](std::size_t begin, std::size_t end, const QRect &bounds) {
        if (bounds.isEmpty())
            return;
        layer.reset(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        for (std::size_t k = begin; k < end; ++k)
            layer.draw(*figures[k].figure);
        layer.putOn(painter);
    };
    std::size_t begin = 0;
    QRect bounds;
    for (std::size_t k = 0; k < count; ++k) {
        const QRect own = figures[k].bounds & device;
        QRect both = bounds | own;
        if (k > begin && both.height() > kLayerRows) {
            put(begin, k, bounds);
            begin = k;
            both = own;
        }
        bounds = both;
    }
    put(begin, count, bounds);
}

} // namespace plot::ui
