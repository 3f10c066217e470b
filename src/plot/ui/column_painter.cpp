#include "plot/ui/column_painter.h"

#include "plot/ui/figure_stamps.h"
#include "plot/ui/thin_figures.h"
#include "toolkit/ui/graphics.h"

#include <QPainter>

#include <cmath>
#include <limits>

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
        if (g.painter() && drawStamped(*g.painter(), f))
            return;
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
    const bool thin = g.painter() && thinFiguresDrawable(*g.painter());
    std::vector<ThinFigure> run;
    std::vector<QLineF> lines;
    for (size_t k = 0; k < items.size();) {
        // On raster pixels, lines of one colour that follow each other (the
        // ticks of a long axis) are drawn with one pen.
        if (const auto *l = std::get_if<LineItem>(&items[k]);
            l && thin && k + 1 < items.size() && std::holds_alternative<LineItem>(items[k + 1])) {
            lines.clear();
            const model::Color colour = l->colour;
            for (; k < items.size(); ++k) {
                const auto *m = std::get_if<LineItem>(&items[k]);
                if (!m || m->colour != colour)
                    break;
                lines.emplace_back(m->x1, m->y1, m->x2, m->y2);
            }
            g.ForeColor = colour;
            g.DrawLines(lines.data(), int(lines.size()));
            continue;
        }
        // Figures a row or two high that follow each other are drawn at once.
        // A label between them that stands right of all gathered so far is
        // drawn at once, under them: none of those reaches it, and those
        // after it are drawn over it as they would be anyway.
        run.clear();
        int right = std::numeric_limits<int>::min();
        for (; thin && k < items.size(); ++k) {
            if (const auto *f = std::get_if<FigureItem>(&items[k])) {
                const std::optional<QRect> bounds = thinFigureBounds(*f);
                if (!bounds)
                    break;
                run.push_back({f, *bounds});
                right = std::max(right, bounds->right());
                continue;
            }
            const auto *t = std::get_if<TextItem>(&items[k]);
            if (run.empty() || !t || t->anchor != TextAnchor::Left || !(t->x > right + 1))
                break;
            painter(*t);
        }
        if (!run.empty()) {
            drawThinFigures(*g.painter(), run.data(), run.size());
            continue;
        }
        std::visit(painter, items[k]);
        ++k;
    }
}

} // namespace plot::ui
