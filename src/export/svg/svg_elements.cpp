/*
 * Turns shapes and texts into SVG markup at the end of a byte array the caller owns. Each writer
 * alternates fixed fragments, which hold the quotes and line breaks, with numbers, colours and
 * escaped text, so the order of calls within a writer is the markup itself. No state is kept
 * between calls. The ragged box is the one writer that computes an outline of its own, partly from
 * random numbers.
 */
#include "export/svg/svg_elements.h"

#include "toolkit/table_cells.h"

#include <cmath>

namespace svg_Module {

namespace {

// For string literals: the length comes from the array type, and N - 1 drops the terminating zero,
// which must not reach the document.
template <qsizetype N>
void lit(QByteArray &t, const char (&s)[N])
{
    t.append(s, N - 1);
}

// SVG's number syntax has no infinity or NaN; such a value, which only an
// overflow can make, is written as 0 so that the document stays readable.
void num(QByteArray &t, double v) { toolkit::appendExportDecimal(t, v); }

// Each channel gives two hex digits, high half first: 200 is 12 * 16 + 8, written "C8".
void colour(QByteArray &t, model::Color c)
{
    static const char digits[] = "0123456789ABCDEF";
    const int parts[3] = {model::colorRed(c), model::colorGreen(c), model::colorBlue(c)};
    t.append('#');
    for (int p : parts) {
        t.append(digits[(p >> 4) & 0xF]);
        t.append(digits[p & 0xF]);
    }
}

void point(QByteArray &t, double x, double y)
{
    num(t, x);
    t.append(',');
    num(t, y);
}

// " L" x "," y, one command of the path data.
void lineTo(QByteArray &t, double x, double y)
{
    lit(t, " L");
    point(t, x, y);
}

bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

const char *entityFor(char16_t c)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'"': return "&quot;";
    case u'\'': return "&apos;";
    default: return nullptr;
    }
}

} // namespace

void appendEscaped(QByteArray &t, QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        // A valid surrogate pair becomes one code point, and ++i consumes its second half. A lone
        // surrogate keeps its own value and is dropped by allowedInXml below.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (c < 0x80) {
            if (const char *entity = entityFor(char16_t(c)))
                t.append(entity);
            else if (allowedInXml(c))
                t.append(char(c));
        } else if (allowedInXml(c)) { // lone surrogates and U+FFFE/U+FFFF are not
            // The lead byte tells the length, and the last six bits are written once for all
            // lengths after these branches. U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
            if (c < 0x800) {
                t.append(char(0xC0 | (c >> 6)));
            } else if (c < 0x10000) {
                t.append(char(0xE0 | (c >> 12)));
                t.append(char(0x80 | ((c >> 6) & 0x3F)));
            } else {
                t.append(char(0xF0 | (c >> 18)));
                t.append(char(0x80 | ((c >> 12) & 0x3F)));
                t.append(char(0x80 | ((c >> 6) & 0x3F)));
            }
            t.append(char(0x80 | (c & 0x3F)));
        }
    }
}

// Leaves both the root element and a group open; the caller must close them, group first.
void writeSVGHeader(QByteArray &t, double width, double height)
{
    lit(t, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    lit(t, "<!-- Created with Brevan Vadizar (https://brevan-vadizar.example.org/) -->\n");
    lit(t, "<svg\n");
    lit(t, "version=\"1.1\"\n");
    lit(t, "xmlns=\"http://www.w3.org/2000/svg\"\n");
    lit(t, "width=\"");
    num(t, width);
    lit(t, "\"\nheight=\"");
    num(t, height);
    lit(t, "\"\n>\n<g>\n");
}

void writeSVGLine(QByteArray &t, double x1, double y1, double x2, double y2, model::Color c,
                  double opacity, double width)
{
    lit(t, "<line\nstyle=\"fill:none;stroke:");
    colour(t, c);
    lit(t, ";stroke-opacity:");
    num(t, opacity / 100);
    lit(t, ";stroke-width:");
    num(t, width);
    lit(t, "\"\nx1=\"");
    num(t, x1);
    lit(t, "\"\ny1=\"");
    num(t, y1);
    lit(t, "\"\nx2=\"");
    num(t, x2);
    lit(t, "\"\ny2=\"");
    num(t, y2);
    lit(t, "\"/>\n");
}

void writeSVGPolygon(QByteArray &t, std::span<const double> points, model::Color fill,
                     double fillOpacity, model::Color stroke, double strokeOpacity,
                     double strokeWidth)
{
    if (points.empty())
        return;
    const double fillFraction = fillOpacity / 100;
    lit(t, "<polygon\nstyle=\"");
    if (fillFraction == 0) {
        lit(t, "fill:none");
    } else {
        lit(t, "fill:");
        colour(t, fill);
    }
    lit(t, ";fill-opacity:");
    num(t, fillFraction);
    lit(t, ";stroke:");
    colour(t, stroke);
    lit(t, ";stroke-opacity:");
    num(t, strokeOpacity / 100);
    lit(t, ";stroke-width:");
    num(t, strokeWidth);
    lit(t, "\"\npoints=\"");
    // Steps by whole pairs: five values give two points. A single value gives an element with an
    // empty point list.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        if (i > 0)
            t.append(' ');
        point(t, points[i], points[i + 1]);
    }
    lit(t, "\"/>\n");
}

void writeSVGText(QByteArray &t, const QString &text, double x, double y, const QString &fontFamily,
                  double fontSize, model::Color c)
{
    lit(t, "<text x=\"");
    num(t, x);
    lit(t, "\" y=\"");
    num(t, y);
    lit(t, "\"\nfont-family=\"");
    appendEscaped(t, fontFamily);
    lit(t, "\" font-size=\"");
    num(t, fontSize);
    lit(t, "\" fill=\"");
    colour(t, c);
    lit(t, "\">\n");
    appendEscaped(t, text);
    lit(t, "\n</text>\n");
}

void writeSVGRect(QByteArray &t, double cx, double cy, double width, double height,
                  model::Color fill, double fillOpacity, model::Color stroke, double strokeOpacity,
                  double strokeWidth)
{
    lit(t, "<rect\nstyle=\"fill:");
    colour(t, fill);
    lit(t, ";fill-opacity:");
    num(t, fillOpacity / 100);
    lit(t, ";stroke:");
    colour(t, stroke);
    lit(t, ";stroke-opacity:");
    num(t, strokeOpacity / 100);
    lit(t, ";stroke-width:");
    num(t, strokeWidth);
    lit(t, "\"\nx=\"");
    // SVG places a rectangle by its top left corner: centre 460 and width 40 give x = 440.
    num(t, cx + -0.5 * width);
    lit(t, "\"\ny=\"");
    num(t, cy + -0.5 * height);
    lit(t, "\"\nwidth=\"");
    num(t, width);
    lit(t, "\"\nheight=\"");
    num(t, height);
    lit(t, "\"/>\n");
}

// The path starts at the lower left, goes up the left side, across the top, down the right edge
// and back along the base.
void writeSVGRaggedBox(QByteArray &t, const model::Section &s, qint64 i, double x, double y,
                       double width, double height, model::Color fill,
                       const plot::RandomInt &random)
{
    const plot::BoxParams p = plot::boxParams(s, i, width, height);
    const double bottom = y + height;
    const double d = plot::grainSizeOffset(p.gsTop, p.gsBase, p.carbonate);
    // No minimum width here: a zero or negative width is drawn as it comes.
    const double TW = width + d;
    // The offset acts in opposite directions at the two ends: width 100 and d 8 give 108 at the
    // top and 92 at the base.
    const double BW = width - d;

    lit(t, "<path\nstyle=\"fill:");
    colour(t, fill);
    // The percentage itself: SVG reads any fill opacity above 1 as 1.
    t.append(s.outlineOnly ? ";fill-opacity:0" : ";fill-opacity:100");
    lit(t, ";stroke:#000000;stroke-width:");
    // An outline-only box keeps its border even without the black-border option.
    t.append((s.blackBorder || s.outlineOnly) ? "0.5" : "0");
    lit(t, "\"\nd=\"M");
    point(t, x, bottom);
    lineTo(t, x, y);
    lineTo(t, x + TW, y);

    if (p.raggedEdge) {
        // The sign and ratio of the two widths decide how the straight right
        // edge narrows or widens from the top to the base.
        int S = 0;
        double Q = 0;
        if (TW >= BW) {
            S = 1;
            Q = BW / TW;
        } else if (BW > TW) {
            S = -1;
            Q = TW / BW;
        }
        // Either factor makes the width run linearly from TW to BW. With 108 and 92, Fplus is
        // about 0.148, so halfway down the width is (1 - 0.074) * 108, or 100.
        const double Fplus = 1 - Q;
        const double Fminus = 1 / Q - 1;
        // The longest step; a unit that cannot advance the edge would never
        // reach the base.
        double U = p.thVar * p.typeWidth / 100;
        // The negated comparison also catches NaN.
        if (!(U > 0) || !std::isfinite(U))
            U = 1;
        const double roughness = p.roughness;
        const double H = height;

        double px = x + TW, py = y;
        // The step limit is needed because a draw of 0 does not advance py. A height of zero or
        // less never enters the loop, so the division by H is never by zero.
        for (int steps = 0; bottom > py && steps < plot::kMaxRaggedSteps; ++steps) {
            // One draw sets both the step's depth and its sideways shift: r = -0.4 with U 10 and
            // roughness 5 goes down 4 and shifts the edge 2 to the left.
            const double r = double(random(-100, 100)) / 100;
            const double ar = std::abs(r);
            const double ey = ar * U + py;
            if (ey >= bottom)
                break;
            double w;
            // The ratios above are infinite or NaN for a zero top width, so the width is
            // interpolated from BW alone.
            if (TW == 0) {
                w = (ey - y) / H * BW;
            } else {
                const double tt = (ey - y) / H * S;
                w = S < 0 ? (1 - tt * Fminus) * TW : (1 - tt * Fplus) * TW;
            }
            const double ex = x + w + roughness * r;
            const double qx = roughness * r + (px + ex) * 0.5;
            const double qy = (ey - py) * ar + py;
            lit(t, " Q");
            point(t, qx, qy);
            t.append(' ');
            point(t, ex, ey);
            if (p.plotSchematic) {
                // Across the box and back: a bedding stroke that encloses nothing.
                lineTo(t, ex, ey);
                lineTo(t, x, ey);
                lineTo(t, x, ey);
                lineTo(t, ex, ey);
            }
            // The pen is at this point with or without the bedding stroke, so the next curve joins
            // on.
            px = ex;
            py = ey;
        }
    }

    // Draws the whole right edge of a plain box, or what the ragged steps left above the base.
    lineTo(t, x + BW, bottom);
    lineTo(t, x, bottom);
    lit(t, "\"/>\n");
}

} // namespace svg_Module
