#pragma once
// The drawing surface of the column canvas and of a PDF page: one thin layer
// over QPainter, so the screen and the page draw the same picture.
//
// Coordinates are drawing units (canvas pixels, PDF points), origin top left,
// y growing downward. Colours are toolkit::Color, &hTTRRGGBB with a
// transparency byte (0 opaque, 255 invisible). Everything is painted in call
// order.

#include "toolkit/color.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace toolkit {

// Style shared by every shape. Fill and Border are opacities in percent
// (0 to 100) applied on top of the colours' own transparency.
class Shape {
public:
    virtual ~Shape() = default;

    Color FillColor = 0; // opaque black
    double Fill = 100;
    Color BorderColor = 0; // opaque black
    double Border = 100;
    double BorderWidth = 1;

protected:
    friend class Graphics;
    virtual void paint(QPainter &painter, double x, double y) const = 0;
};

// An outline of straight, quadratic and cubic segments with its origin at
// (0, 0). Each segment starts where it says; one that starts away from the
// previous end is joined to it by a straight line, so the figure is always a
// single outline. The border follows the segments as given; the fill covers
// the area the outline encloses, closed or not.
class FigureShape final : public Shape {
public:
    void AddLine(float x1, float y1, float x2, float y2);
    void AddQuad(float x1, float y1, float x2, float y2, float cx, float cy);
    void AddCubic(float x1, float y1, float x2, float y2, float c1x, float c1y, float c2x, float c2y);

    // The outline as built so far, relative to the origin.
    const QPainterPath &path() const { return path_; }

protected:
    void paint(QPainter &painter, double x, double y) const override;

private:
    void moveTo(float x, float y);
    QPainterPath path_;
};

// A rectangle drawn centred on the point at which it is drawn.
class RectShape final : public Shape {
public:
    double Width = 0;
    double Height = 0;

protected:
    void paint(QPainter &painter, double x, double y) const override;
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// A line of text whose baseline starts (Left), is centred (Center) or ends
// (Right) at (X, Y) plus the drawing offset. The text is painted in FillColor
// at the Fill opacity; Border has no effect on text.
class StringShape final : public Shape {
public:
    QString Text;
    TextAlignment HorizontalAlignment = TextAlignment::Left;
    double X = 0;
    double Y = 0;
    QString TextFont = QStringLiteral("System");
    double TextSize = 12;
    bool Bold = false;

protected:
    void paint(QPainter &painter, double x, double y) const override;
};

class Graphics {
public:
    // Draws through painter, which must stay active while this surface is
    // used. The painter's pen is set to the default (black, 1 unit).
    explicit Graphics(QPainter *painter);

    // Colour of FillRect, DrawLine and DrawString.
    Color ForeColor = 0;
    // Font of DrawString and StringWidth; "System" is the system's general
    // font. TextSize is in drawing units.
    QString TextFont = QStringLiteral("System");
    double TextSize = 12;
    bool Bold = false;

    void FillRect(double x, double y, double width, double height);
    void DrawLine(double x1, double y1, double x2, double y2);
    // Lines one after the other, as DrawLine draws each.
    void DrawLines(const QLineF *lines, int count);
    // Text with the left end of its baseline at (x, y), no wrapping. Of a
    // text longer than the device can show from x, only what can show is
    // drawn (drawablePart).
    void DrawString(const QString &text, double x, double y);
    // Width of text in the current font; of a text wider than the device,
    // the width of the part that spans it.
    double StringWidth(const QString &text) const;
    // Draws a figure with its origin, or a rectangle with its centre, at
    // (x, y); a text shape at its own X, Y moved by (x, y).
    void DrawObject(const Shape &shape, double x, double y);

    QPainter *painter() const { return painter_; }

private:
    const QFont &currentFont() const;
    // The beginning of text that can show when it starts at x (the device's
    // left edge when none): a text of up to kShownCharacters whole; of a
    // longer one, as many as fit between x and the device's right edge at
    // the narrowest glyph, but no fewer than kFewestDrawn.
    QString drawablePart(const QString &text, std::optional<double> x = std::nullopt) const;
    // The device's area in the painter's units; none without a device.
    std::optional<QRectF> deviceArea() const;

    QPainter *painter_;
    // The font of the last TextFont, TextSize and Bold seen.
    mutable QFont font_;
    mutable QString fontKey_;
    mutable QString fontName_;
    mutable double fontSize_ = -1;
    mutable bool fontBold_ = false;
};

// The Qt colour of a program colour: alpha = 255 - transparency, scaled by an
// opacity in percent (clamped to 0..100).
QColor toQColor(Color color, double percent = 100);
// The font for a font name ("System" = the system's general font), a size in
// drawing units and a weight.
QFont makeFont(const QString &name, double size, bool bold);

} // namespace toolkit
