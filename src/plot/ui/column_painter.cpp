#include "plot/ui/column_painter.h"

#include "toolkit/ui/graphics.h"

#include <cmath>

namespace plot::ui {

namespace {

void applyStyle(const ShapeStyle &st, toolkit::Shape &shape)
{
    shape.FillColor = st.fill;
    shape.Fill = st.fillPercent;
    shape.Border = st.borderPercent;
    shape.BorderWidth = st.borderWidth;
    shape.BorderColor = st.border;
}

struct Painter {
    toolkit::Graphics &g;

    void operator()(const FillRectItem &r) const
    {
        g.ForeColor = r.colour;
        g.FillRect(r.x, r.y, r.w, r.h);
    }
    void operator()(const LineItem &l) const
    {
        g.ForeColor = l.colour;
        g.DrawLine(l.x1, l.y1, l.x2, l.y2);
    }
    void operator()(const TextItem &t) const
    {
        if (t.text.isEmpty())
            return;
        g.TextFont = QStringLiteral("System");
        g.TextSize = 12;
        g.Bold = t.bold;
        g.ForeColor = t.colour;
        double x = t.x;
        if (t.anchor == TextAnchor::RightOfGap)
            x -= std::trunc(g.StringWidth(t.text));
        g.DrawString(t.text, x, t.y);
        g.Bold = false;
    }
    void operator()(const FigureItem &f) const
    {
        toolkit::FigureShape shape;
        toFigureShape(f.figure, shape);
        applyStyle(f.style, shape);
        g.DrawObject(shape, f.x, f.y);
    }
    void operator()(const RectShapeItem &r) const
    {
        toolkit::RectShape shape;
        shape.Width = r.w;
        shape.Height = r.h;
        applyStyle(r.style, shape);
        g.DrawObject(shape, r.cx, r.cy);
    }
};

} // namespace

void toFigureShape(const Figure &figure, toolkit::FigureShape &shape)
{
    for (const Segment &s : figure.segments) {
        if (s.cubic)
            shape.AddCubic(s.x1, s.y1, s.x2, s.y2, s.c1x, s.c1y, s.c2x, s.c2y);
        else
            shape.AddLine(s.x1, s.y1, s.x2, s.y2);
    }
}

void drawItems(toolkit::Graphics &g, const std::vector<Item> &items)
{
    const Painter painter{g};
    for (const Item &item : items)
        std::visit(painter, item);
}

} // namespace plot::ui
