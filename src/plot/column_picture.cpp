#include "plot/column_picture.h"

#include "model/computations.h"
#include "plot/sample_order.h"
#include "toolkit/numbers.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace plot {

QString tickLabel(double v)
{
    return toolkit::Format(v, QStringLiteral("-##########"));
}

namespace {

// Rows this far outside the canvas still get drawn (strokes, text).
constexpr double kMargin = 20;

bool spanVisible(double a, double b, double H)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    return hi >= -kMargin && lo <= H + kMargin;
}

// The k range of ticks at y = y0 + k * dy that fall on the canvas, within 0..n.
bool visibleTicks(double y0, double dy, double H, double n, double &kLo, double &kHi)
{
    if (!(n >= 0))
        return false;
    if (dy == 0 || !std::isfinite(dy)) {
        if (!(y0 >= -kMargin && y0 <= H + kMargin))
            return false;
        kLo = 0;
        kHi = n;
        return true;
    }
    double a = (-kMargin - y0) / dy;
    double b = (H + kMargin - y0) / dy;
    if (a > b)
        std::swap(a, b);
    kLo = std::max(0.0, std::ceil(a));
    kHi = std::min(n, std::floor(b));
    return kLo <= kHi;
}

// The first index in [from, end) at which `inRow` fails for the tops, which
// rise, so that it holds up to a point (end when it always holds). Searched
// outward from from + guess - 1: the rows of a fitted column hold about as
// many intervals each, so with the run before as the guess a few reads near
// it find the end, where a binary search over the rest of the column would
// read a score of tops far apart, each from memory.
template <typename Heights, typename InRow>
qint64 runEnd(const Heights &t, qint64 from, qint64 end, qint64 guess, const InRow &inRow)
{
    if (from >= end)
        return end;
    qint64 lo = from; // every top before lo is in the row
    qint64 hi = end;  // none from hi on is
    const qint64 p = std::clamp(from + guess - 1, from, end - 1);
    if (inRow(t[size_t(p)])) {
        lo = p + 1;
        for (qint64 step = 1; lo < hi; step *= 2) {
            const qint64 q = std::min(lo + step - 1, hi - 1);
            if (!inRow(t[size_t(q)])) {
                hi = q;
                break;
            }
            lo = q + 1;
        }
    } else {
        hi = p;
        for (qint64 step = 1; lo < hi; step *= 2) {
            const qint64 q = std::max(hi - step, lo);
            if (inRow(t[size_t(q)])) {
                lo = q + 1;
                break;
            }
            hi = q;
        }
    }
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (inRow(t[size_t(mid)]))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

struct Builder {
    const model::Section &s;
    const ColumnView &view;
    const RandomInt &random;
    // The section's kept tops this paint draws from (model::keptTops): held
    // while it builds, not copied, so a paint costs nothing per interval off
    // the canvas. The picture does not keep them: an edit after the paint
    // brings the kept tops up to date in place only while nothing else
    // holds them.
    std::shared_ptr<const model::KeptTops> kept;
    ColumnPicture pic;
    FillBorder fb;
    std::optional<double> lastLabelY; // of the formation label drawn last
    std::optional<FigureItem> highlight; // the selected interval's outline
    std::vector<double> typeWidths;      // box widths by type index, once per paint

    bool page() const { return view.pageHeight.has_value(); }
    const model::Tops &tops() const { return kept->tops; }
    double surfaceHeight() const { return view.pageHeight.value_or(double(view.H)); }
    bool onView(double a, double b) const { return page() || spanVisible(a, b, surfaceHeight()); }

    const std::vector<model::Lithology> &table() const { return model::colouringTypes(s); }
    qint64 typeIndex(const model::interval &iv) const { return model::colouringTypeIndex(s, iv); }

    // The box width of an interval.
    double widthOf(const model::interval &iv)
    {
        const double half = view.W * 0.5 - s.leftSide;
        if (typeWidths.empty()) {
            const auto &types = table();
            typeWidths.reserve(types.size() + 1);
            for (const model::Lithology &t : types)
                typeWidths.push_back(t.width * half / 100);
            typeWidths.push_back(fallbackType().width * half / 100);
        }
        const qint64 k = typeIndex(iv);
        return (k >= 0 && k < qint64(typeWidths.size()) - 1) ? typeWidths[size_t(k)] : typeWidths.back();
    }

    // The outline of thin interval k, its top at row y, drawn over
    // everything as its highlight.
    FigureItem ownOutline(qint64 k, double y)
    {
        const model::interval &iv = s.intervalAt(k);
        BoxParams p = boxParams(s, k, widthOf(iv), model::heightInUse(s, iv) * pic.scaleFactor);
        return FigureItem{boxOutline(p, random), s.leftSide + 1, y + 1, {}};
    }

    ShapeStyle boxStyle(model::Color fill) const
    {
        ShapeStyle st;
        st.fill = fill;
        st.borderPercent = fb.borderPercent;
        st.fillPercent = fb.fillPercent;
        st.borderWidth = 0.5;
        st.border = kBlack;
        return st;
    }

    // Draws one box (and its label) standing for intervals first..last: the
    // last one's type, width and name, spanning from the base of the first to
    // the top of the last. Returns the box's item.
    size_t drawBoxes(qint64 first, qint64 last, double width)
    {
        const double scale = pic.scaleFactor;
        const double H = surfaceHeight();
        const double yTop = heightToY(tops()[size_t(last)], H, scale, pic.scrollY);
        const double yBase = heightToY(tops()[size_t(first - 1)], H, scale, pic.scrollY);
        const double height = (first == last)
            ? model::heightInUse(s, s.intervalAt(last)) * scale
            : yBase - yTop;
        const model::interval &iv = s.intervalAt(last);
        const model::Lithology &t = typeOrFallback(table(), typeIndex(iv));

        BoxParams p = boxParams(s, last, width, height);
        if (!page()) {
            p.visibleTop = -kMargin - (yTop + 1);
            p.visibleBottom = H + kMargin - (yTop + 1);
        }
        const size_t box = pic.items.size();
        if (!page())
            pic.boxes.push_back(DrawnBox{first, last, box});
        pic.items.emplace_back(
            FigureItem{boxOutline(p, random), s.leftSide + 1, yTop + 1, boxStyle(t.kolor)});
        const double labelY = height * 0.5 + yTop + 6;
        // An empty label shows nothing. On the canvas, a label nearer than a
        // line of text to the one drawn before it is left out, as the tick
        // labels are: labels on top of each other read as no name at all.
        const bool crowded = !page() && lastLabelY && std::abs(labelY - *lastLabelY) < kTickLabelHeight;
        if (s.myPlot.labels && !iv.name.isEmpty() && !crowded) {
            TextItem label;
            label.x = width + s.leftSide + 15;
            label.y = labelY;
            label.text = iv.name;
            pic.items.push_back(std::move(label));
            lastLabelY = labelY;
        }
        return box;
    }

    // Narrows first..last to the intervals that can reach the canvas. Tops
    // that never go down (no negative heights) allow a binary search;
    // otherwise every interval is tested.
    void visibleRange(qint64 &first, qint64 &last) const
    {
        const model::Tops &tops = this->tops();
        const double scale = pic.scaleFactor;
        if (page() || !(scale > 0) || !kept->ascending)
            return;
        // Heights whose rows lie within the canvas and its margin.
        const double vLo = yToHeight(view.H + kMargin, view.H, scale, pic.scrollY) - 1 / scale;
        const double vHi = yToHeight(-kMargin, view.H, scale, pic.scrollY) + 1 / scale;
        // First interval whose top reaches vLo; last one whose base is below vHi.
        const auto lo = std::lower_bound(tops.begin() + 1, tops.end(), vLo);
        const auto hi = std::upper_bound(tops.begin(), tops.end() - 1, vHi);
        first = std::max<qint64>(first, lo - tops.begin());
        last = std::min<qint64>(last, hi - tops.begin());
    }

    void intervals()
    {
        const qint64 n = s.nIntervals();
        const double scale = pic.scaleFactor;
        const double H = surfaceHeight();
        // A run of consecutive boxes thinner than a pixel whose tops share a row.
        qint64 runFirst = 0, runLast = 0;
        double runRow = 0;
        qint64 lastRunLength = 1; // intervals the last search added to a run
        // Boxes found and not yet built. The interval on top of each is asked
        // for from memory when it is found and read a few boxes later: a
        // fitted column of a million intervals reads one interval a pixel
        // row, each far from the one before.
        struct Pending {
            qint64 first, last;
        };
        std::vector<Pending> pending;
        size_t built = 0;
        constexpr size_t kAhead = 4;
        const auto build = [&](const Pending &p) {
            const size_t box = drawBoxes(p.first, p.last, widthOf(s.intervalAt(p.last)));
            if (p.first == p.last && p.last == view.selectedInterval)
                highlight = std::get<FigureItem>(pic.items[box]);
        };
        auto flush = [&] {
            if (runFirst == 0)
                return;
            const model::interval &top = s.intervalAt(runLast);
            for (const void *field :
                 {static_cast<const void *>(&top.type), static_cast<const void *>(&top.name),
                  static_cast<const void *>(&top.thickness), static_cast<const void *>(&top.GS_top)})
                __builtin_prefetch(field);
            pending.push_back({runFirst, runLast});
            if (pending.size() - built > kAhead)
                build(pending[built++]);
            runFirst = 0;
        };

        qint64 first = 1, last = n;
        visibleRange(first, last);
        double yTop = heightToY(tops()[size_t(first - 1)], H, scale, pic.scrollY);
        for (qint64 i = first; i <= last; ++i) {
            // Culled from the prefix sum alone: an interval off the canvas is
            // never read.
            const double yBase = yTop;
            yTop = heightToY(tops()[size_t(i)], H, scale, pic.scrollY);
            if (!onView(yTop + 1, yBase + 1)) {
                if (runFirst != 0)
                    flush();
                continue;
            }
            if (!page() && std::abs(yBase - yTop) < 1) {
                // Thinner than a pixel: joins the run of its pixel row, and
                // is read only if it ends up on top of the run.
                const double row = std::floor(yTop);
                if (runFirst != 0 && row != runRow)
                    flush();
                if (runFirst == 0) {
                    runFirst = i;
                    runRow = row;
                }
                runLast = i;
                if (i == view.selectedInterval)
                    highlight = ownOutline(i, yTop);
                // The intervals above it whose tops fall in the same pixel
                // row join the run as well: found by a search over the tops,
                // not one by one, so that a fitted column of a million
                // intervals costs a search per pixel row. Only for a row well
                // inside the canvas, where each of them would be on view.
                if (searchThinRuns && kept->ascending && scale > 0 && row + 1 >= -kMargin
                    && row + 2 <= H + kMargin) {
                    const model::Tops &t = tops();
                    const auto inRow = [&](double top) {
                        return heightToY(top, H, scale, pic.scrollY) >= row;
                    };
                    const qint64 j = runEnd(t, i + 1, last + 1, lastRunLength, inRow) - 1;
                    lastRunLength = std::max<qint64>(1, j - i);
                    // The next row's run most likely ends as far on: its tops
                    // there are asked for from memory now.
                    t.prefetch(size_t(std::min(last, std::max(i, j) + lastRunLength)));
                    if (j > i) {
                        if (view.selectedInterval > i && view.selectedInterval <= j)
                            highlight = ownOutline(
                                view.selectedInterval,
                                heightToY(t[size_t(view.selectedInterval)], H, scale, pic.scrollY));
                        runLast = j;
                        yTop = heightToY(t[size_t(j)], H, scale, pic.scrollY);
                        i = j;
                    }
                }
                continue;
            }
            if (runFirst != 0)
                flush();
            runFirst = runLast = i;
            flush();
        }
        flush();
        while (built < pending.size())
            build(pending[built++]);
    }

    // The selected interval's highlight, then the diamonds: what a change of
    // selection alone changes.
    void selection()
    {
        pic.selectionBegin = pic.items.size();
        if (highlight)
            pic.items.push_back(highlighted(*highlight));
        pic.diamondsBegin = pic.items.size();
        samples();
        pic.selectionEnd = pic.items.size();
    }

    static FigureItem highlighted(FigureItem outline)
    {
        outline.style.borderPercent = 100;
        outline.style.fillPercent = 0;
        outline.style.borderWidth = 5;
        outline.style.border = kIntervalHighlight;
        return outline;
    }

    // The highlight of the selected interval in a picture already drawn:
    // the box standing for it alone, or its own outline in a box that
    // stands for several (as intervals() finds it).
    void highlightIn(const ColumnPicture &drawn)
    {
        const qint64 k = view.selectedInterval;
        if (!s.myPlot.section || !s.hasInterval(k))
            return;
        const auto box = std::lower_bound(drawn.boxes.begin(), drawn.boxes.end(), k,
                                          [](const DrawnBox &b, qint64 n) { return b.last < n; });
        if (box == drawn.boxes.end() || box->first > k || box->item >= drawn.items.size())
            return;
        if (box->first == box->last) {
            if (const auto *f = std::get_if<FigureItem>(&drawn.items[box->item]))
                highlight = *f;
        } else if (size_t(k) < tops().size()) {
            highlight = ownOutline(
                k, heightToY(tops()[size_t(k)], surfaceHeight(), pic.scaleFactor, pic.scrollY));
        }
    }

    // The diamond of sample j (which has an interval) centred at height y.
    FigureItem diamond(qint64 j, double y) const
    {
        const double x = s.leftSide - kSampleBandOffset;
        const model::interval &iv = s.intervalAt(s.sampleInterval(j));
        FigureItem d;
        d.figure = diamondFigure(x, y);
        d.style.fill = typeOrFallback(s.lithType, iv.type).kolor;
        d.style.fillPercent = fb.fillPercent;
        d.style.borderPercent = fb.borderPercent;
        if (j == view.selectedSample) {
            d.style.borderPercent = 100;
            d.style.borderWidth = 4;
            d.style.border = kSampleHighlight;
        }
        return d;
    }

    // Whether the diamonds are those on top of their pixel rows and the
    // selected one (else every sample is walked, see everySample).
    bool diamondsByRow() const
    {
        return s.myPlot.samples && s.nSamples() >= 1 && !page() && pic.scaleFactor > 0
            && std::isfinite(pic.scaleFactor);
    }

    void samples()
    {
        if (!s.myPlot.samples || s.nSamples() < 1)
            return;
        if (!diamondsByRow()) {
            everySample();
            return;
        }
        pic.rowSamples = samplesOnTop();
        for (qint64 j : diamondOrder(pic.rowSamples))
            if (std::optional<FigureItem> d = canvasDiamond(j)) {
                pic.items.push_back(std::move(*d));
                pic.drawnSamples.push_back(j);
            }
    }

    // The samples on top of their rows and the selected one, in the
    // samples' order: a later one covers an earlier one.
    std::vector<qint64> diamondOrder(std::vector<qint64> drawn) const
    {
        const qint64 selected = view.selectedSample;
        if (s.hasSample(selected) && s.hasInterval(s.sampleInterval(selected)))
            drawn.push_back(selected);
        std::sort(drawn.begin(), drawn.end());
        drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
        return drawn;
    }

    // The diamond of sample j on the canvas, when it is on view.
    std::optional<FigureItem> canvasDiamond(qint64 j) const
    {
        const std::optional<double> v = sampleHeightInUse(s, tops(), j);
        if (!v)
            return std::nullopt;
        const double y = heightToY(*v, view.H, pic.scaleFactor, pic.scrollY);
        if (!onView(y - kDiamondHalf, y + kDiamondHalf))
            return std::nullopt;
        return diamond(j, y);
    }

    // The samples a canvas draws whatever is selected, in the order of
    // their heights.
    std::vector<qint64> samplesOnTop()
    {
        const double scale = pic.scaleFactor;
        // The samples sorted by height give those in view by a search, and
        // each pixel row's run of them at once: the samples whose centres
        // fall in one pixel row (the same whole part of y) draw one diamond,
        // the highest numbered, which samples' order draws last, and the
        // selected one, which stands out with its border. The others are
        // left out although they are not wholly under it: a centre may lie
        // up to a pixel above or below the drawn one, so up to a pixel of
        // its outline would show beyond the drawn diamond's. That sliver is
        // given up for one diamond a row. Every other row draws its diamond,
        // however close to the next: a diamond that peeps out from under its
        // neighbours by a row or more is a sample the page exports show, and
        // the canvas must not hide it.
        const double H = view.H;
        const std::shared_ptr<const model::SampleOrder> order = keptSampleOrder(s, tops());
        const auto yOf = [&](double v) { return heightToY(v, H, scale, pic.scrollY); };
        const auto rowOf = [&](double v) { return std::floor(yOf(v)); };
        // The first entry of `h` from `from` on for which `past` holds (it
        // holds for every one after it too).
        const auto firstWhere = [](const OrderedRun &h, size_t from, const auto &past) {
            size_t lo = from, hi = h.size();
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (past(h[mid]))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo;
        };
        // Each row's highest sample, from the lowest row up (the rows'
        // numbers falling), of one run of the order.
        const auto rowsOf = [&](const OrderedRun &h) {
            // Rows rise with the heights: those in view lie between the ones
            // below the canvas and the ones above it.
            const size_t first = firstWhere(h, 0, [&](double v) {
                return onView(yOf(v) - kDiamondHalf, yOf(v) + kDiamondHalf) || yOf(v) <= 0;
            });
            const size_t last = firstWhere(
                h, first, [&](double v) { return !onView(yOf(v) - kDiamondHalf, yOf(v) + kDiamondHalf); });
            std::vector<std::pair<double, qint64>> rows;
            qint64 lastRunLength = 1;
            for (size_t at = first; at != last;) {
                const double row = rowOf(h[at]);
                // Rows fall as heights rise, so the run ends where the row
                // changes; looked for near where the run before ended.
                const size_t end = size_t(runEnd(h, qint64(at) + 1, qint64(last), lastRunLength,
                                                 [&](double v) { return rowOf(v) >= row; }));
                lastRunLength = std::max<qint64>(1, qint64(end - at));
                rows.emplace_back(row, h.highestIn(at, end));
                at = end;
            }
            return rows;
        };
        // The runs' rows merged: a row two of them share draws the higher
        // numbered sample.
        std::vector<std::pair<double, qint64>> rows;
        for (const OrderedRun &run : orderedRuns(s, *order)) {
            const std::vector<std::pair<double, qint64>> more = rowsOf(run);
            std::vector<std::pair<double, qint64>> both;
            both.reserve(rows.size() + more.size());
            size_t a = 0, b = 0;
            while (a < rows.size() || b < more.size()) {
                if (b == more.size() || (a < rows.size() && rows[a].first > more[b].first))
                    both.push_back(rows[a++]);
                else if (a == rows.size() || more[b].first > rows[a].first)
                    both.push_back(more[b++]);
                else {
                    both.emplace_back(rows[a].first, std::max(rows[a].second, more[b].second));
                    ++a;
                    ++b;
                }
            }
            rows = std::move(both);
        }
        std::vector<qint64> drawn;
        drawn.reserve(rows.size());
        for (const auto &row : rows)
            drawn.push_back(row.second);
        return drawn;
    }

    // Every sample in turn: a page draws them all; a canvas whose scale gives
    // no order of rows draws one diamond a pixel row, as samplesOnTop does:
    // of the samples whose centres fall in the row, the highest numbered (and
    // the selected one); the others, up to a pixel from it, are left out.
    void everySample()
    {
        // A page (printed, or a file) stands where the samples are, not
        // where an edit has lifted them for the screen to within a rounding.
        if (page())
            s.samples.settle();
        const double H = surfaceHeight();
        std::vector<FigureItem> drawn;
        QSet<qint64> covered;
        for (qint64 j = s.nSamples(); j >= 1; --j) {
            if (!s.hasInterval(s.sampleInterval(j)))
                continue;
            const std::optional<double> v = sampleHeightInUse(s, tops(), j);
            if (!v)
                continue;
            const double y = heightToY(*v, H, pic.scaleFactor, pic.scrollY);
            if (!onView(y - kDiamondHalf, y + kDiamondHalf))
                continue;
            if (!page() && j != view.selectedSample) {
                const qint64 row = std::isfinite(y) ? qint64(std::floor(y)) : 0;
                if (covered.contains(row))
                    continue;
                covered.insert(row);
            }
            drawn.push_back(diamond(j, y));
        }
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            pic.items.push_back(std::move(*it));
    }

    void axis()
    {
        const double H = surfaceHeight();
        const double T = pic.total;
        const double scale = pic.scaleFactor;
        const double left = s.leftSide;
        if (T > 0) {
            // Cut to the canvas: the surface need not walk a line of a million rows.
            const double top = std::clamp(pic.columnTopY, -kMargin, H + kMargin);
            pic.items.push_back(LineItem{left, double(H - 5), left, top, kBlack});
        }
        const double step = tickStep(scale);
        const double n = std::trunc(T / step);
        const bool twt = model::drawsTwoWayTime(s);
        double y0, dy;
        if (!twt) {
            y0 = heightToY(0, H, scale, pic.scrollY);
            dy = -scale * step;
        } else {
            y0 = (view.fitToScreen || page()) ? 35.0
                                              : 5 - view.scrollValue * (T * scale + 10 - H) / 100;
            dy = scale * step;
        }
        double kLo = 0, kHi = -1;
        if (page() && n >= 0)
            kHi = n;
        else if (!visibleTicks(y0, dy, H, n, kLo, kHi))
            return;
        int count = 0;
        std::optional<double> lastLabelY;
        for (double k = kLo; k <= kHi && count < kMaxTicks; k += 1, ++count) {
            const double v = k * step;
            const double y = y0 + (twt ? scale * v : -scale * v);
            pic.items.push_back(LineItem{left - 5, y, left, y, kBlack});
            // Ticks closer than a line of text keep their marks but only the
            // first of them its label: labels on top of each other make a
            // black block that reads as no number.
            if (!lastLabelY || std::abs(y - *lastLabelY) >= kTickLabelHeight) {
                lastLabelY = y;
                TextItem label;
                label.x = left - 5 - 5;
                label.y = y + 2;
                label.text = tickLabel(v);
                label.anchor = TextAnchor::RightOfGap;
                pic.items.push_back(label);
            }
            if (k == 0) {
                TextItem unit;
                unit.x = left - 55;
                unit.y = y + 2;
                unit.text = twt ? QStringLiteral("t(ms)") : s.units;
                unit.bold = true;
                pic.items.push_back(unit);
            }
        }
    }

    void legend()
    {
        if (s.nIntervals() < 1 || !s.myPlot.legend)
            return;
        const double x0 = view.W * 0.5 + 60;
        const auto &tab = table();
        for (size_t i = 0; i < tab.size(); ++i) {
            const double y = 40 + 40 * double(i);
            if (!page() && y > view.H + kMargin)
                break; // rows run on below the canvas unseen
            RectShapeItem sw{x0 + 20, y + 12.5, 40, 25, boxStyle(tab[i].kolor)};
            pic.items.push_back(sw);
            TextItem name;
            name.x = x0 + 50;
            name.y = y + 15;
            name.text = tab[i].name;
            pic.items.push_back(name);
        }
    }
};

} // namespace

Figure diamondFigure(double x, double y)
{
    Figure f;
    const double a = kDiamondHalf;
    f.line(x - a, y, x, y - a);
    f.line(x, y - a, x + a, y);
    f.line(x + a, y, x, y + a);
    f.line(x, y + a, x - a, y);
    return f;
}

ColumnPicture buildColumn(const model::Section &s, const ColumnView &view, const RandomInt &random)
{
    const FillBorder fb = fillAndBorder(s.outlineOnly, s.blackBorder);
    Builder b{s, view, random, model::keptTops(s), {}, fb, std::nullopt, std::nullopt, {}};
    ColumnPicture &pic = b.pic;
    pic.canvasW = view.W;
    pic.canvasH = view.H;
    pic.view = view;
    pic.intervalsRevision = s.intervals.revision();
    pic.samplesRevision = s.samples.revision();
    if (!b.page()) {
        // About a box, a tick and a diamond a row, as a fitted column of
        // many intervals draws: the items are not moved as they come.
        pic.items.reserve(size_t(std::clamp(view.H, 0, 100000)) * 2 + 64);
        pic.items.push_back(FillRectItem{0, 0, double(view.W), double(view.H), kBackground});
    }
    pic.total = b.kept->total();
    pic.scaleFactor = view.scaleFactor;
    if (pic.total == 0 || !std::isfinite(pic.total))
        return std::move(b.pic);
    pic.drawn = true;

    if (b.page()) {
        pic.scrollY = 0;
    } else if (view.fitToScreen) {
        pic.scaleFactor = fitScale(view.H, pic.total);
        pic.scrollY = 0;
    } else {
        pic.scrollY = scrollOffset(view.scrollValue, pic.total, pic.scaleFactor, view.H);
    }
    pic.columnTopY = 0;
    if (s.myPlot.section) {
        b.intervals();
        pic.columnTopY = heightToY(pic.total, b.surfaceHeight(), pic.scaleFactor, pic.scrollY);
    }
    b.selection();
    b.axis();
    b.legend();
    return std::move(b.pic);
}

bool canReselect(const ColumnPicture &pic, const model::Section &s, const ColumnView &view)
{
    const ColumnView &was = pic.view;
    return pic.drawn && !view.pageHeight && !was.pageHeight && was.W == view.W && was.H == view.H
        && was.fitToScreen == view.fitToScreen
        && (view.fitToScreen || (was.scaleFactor == view.scaleFactor && was.scrollValue == view.scrollValue))
        && pic.intervalsRevision == s.intervals.revision() && pic.samplesRevision == s.samples.revision()
        && pic.selectionBegin <= pic.diamondsBegin && pic.diamondsBegin <= pic.selectionEnd
        && pic.diamondsBegin - pic.selectionBegin <= 1 && pic.selectionEnd <= pic.items.size();
}

std::vector<Item> reselect(ColumnPicture &pic, const model::Section &s, const ColumnView &view,
                           const RandomInt &random)
{
    if (!canReselect(pic, s, view))
        return {};
    const FillBorder fb = fillAndBorder(s.outlineOnly, s.blackBorder);
    Builder b{s, view, random, model::keptTops(s), {}, fb, std::nullopt, std::nullopt, {}};
    b.pic.total = pic.total;
    b.pic.scaleFactor = pic.scaleFactor;
    b.pic.scrollY = pic.scrollY;
    b.highlightIn(pic);

    // The items of the selection as drawn, taken out of the picture.
    const auto first = pic.items.begin() + std::ptrdiff_t(pic.selectionBegin);
    const auto last = pic.items.begin() + std::ptrdiff_t(pic.selectionEnd);
    std::vector<Item> was(std::make_move_iterator(first), std::make_move_iterator(last));
    pic.items.erase(first, last);
    const size_t head = pic.diamondsBegin - pic.selectionBegin; // the highlight, if any

    std::vector<Item> changed;
    std::vector<Item> now;
    if (b.highlight)
        now.push_back(Builder::highlighted(*b.highlight));
    const bool sameHead = now.size() == head && std::equal(now.begin(), now.end(), was.begin());
    if (!sameHead) {
        changed.insert(changed.end(), was.begin(), was.begin() + std::ptrdiff_t(head));
        changed.insert(changed.end(), now.begin(), now.end());
    }

    std::vector<qint64> drawnSamples;
    const std::vector<qint64> &had = pic.drawnSamples;
    if (b.diamondsByRow() && had.size() == was.size() - head) {
        // The diamonds on top of their rows stay as drawn; only those of the
        // samples selected before and now are built again.
        const qint64 before = pic.view.selectedSample, after = view.selectedSample;
        size_t i = 0;
        const auto old = [&](size_t k) -> Item & { return was[head + k]; };
        for (qint64 j : b.diamondOrder(pic.rowSamples)) {
            for (; i < had.size() && had[i] < j; ++i)
                changed.push_back(std::move(old(i)));
            const bool drawn = i < had.size() && had[i] == j;
            if (drawn && j != before && j != after) {
                now.push_back(std::move(old(i++)));
                drawnSamples.push_back(j);
                continue;
            }
            std::optional<FigureItem> d = b.canvasDiamond(j);
            if (drawn) {
                if (!d || !(Item(*d) == old(i))) {
                    changed.push_back(std::move(old(i)));
                    if (d)
                        changed.emplace_back(*d);
                }
                ++i;
            } else if (d) {
                changed.emplace_back(*d);
            }
            if (d) {
                now.emplace_back(std::move(*d));
                drawnSamples.push_back(j);
            }
        }
        for (; i < had.size(); ++i)
            changed.push_back(std::move(old(i)));
    } else {
        // Every sample walked again: everything of it is drawn again.
        b.samples();
        if (b.diamondsByRow())
            pic.rowSamples = std::move(b.pic.rowSamples);
        changed.insert(changed.end(), std::make_move_iterator(was.begin() + std::ptrdiff_t(head)),
                       std::make_move_iterator(was.end()));
        changed.insert(changed.end(), b.pic.items.begin(), b.pic.items.end());
        now.insert(now.end(), std::make_move_iterator(b.pic.items.begin()),
                   std::make_move_iterator(b.pic.items.end()));
        drawnSamples = std::move(b.pic.drawnSamples);
    }

    pic.items.insert(pic.items.begin() + std::ptrdiff_t(pic.selectionBegin),
                     std::make_move_iterator(now.begin()), std::make_move_iterator(now.end()));
    pic.diamondsBegin = pic.selectionBegin + (b.highlight ? 1 : 0);
    pic.selectionEnd = pic.selectionBegin + now.size();
    pic.drawnSamples = std::move(drawnSamples);
    pic.view.selectedInterval = view.selectedInterval;
    pic.view.selectedSample = view.selectedSample;
    return changed;
}

std::vector<Item> readoutItems(int W, int H, const QString &text)
{
    if (text.isEmpty())
        return {};
    return {FillRectItem{W * 0.5 - 20, double(H - 30), 90, 30, kReadoutBox},
            TextItem{W * 0.5, double(H - 10), text, false, TextAnchor::Left, kBlack}};
}

namespace {

// The extent within which an item paints, in drawing units; false for none.
bool extent(const Item &item, double &x0, double &y0, double &x1, double &y1)
{
    constexpr double pad = 5;
    if (const auto *f = std::get_if<FillRectItem>(&item)) {
        x0 = f->x, y0 = f->y, x1 = f->x + f->w, y1 = f->y + f->h;
    } else if (const auto *l = std::get_if<LineItem>(&item)) {
        x0 = std::min(l->x1, l->x2) - pad, x1 = std::max(l->x1, l->x2) + pad;
        y0 = std::min(l->y1, l->y2) - pad, y1 = std::max(l->y1, l->y2) + pad;
    } else if (const auto *t = std::get_if<TextItem>(&item)) {
        x0 = t->x - 1000, x1 = t->x + 1000, y0 = t->y - 20, y1 = t->y + 20;
    } else if (const auto *rs = std::get_if<RectShapeItem>(&item)) {
        const double bw = rs->style.borderWidth + pad;
        x0 = rs->cx - rs->w / 2 - bw, x1 = rs->cx + rs->w / 2 + bw;
        y0 = rs->cy - rs->h / 2 - bw, y1 = rs->cy + rs->h / 2 + bw;
    } else {
        const auto &fig = std::get<FigureItem>(item);
        if (fig.figure.segments.empty())
            return false;
        double fx0 = 1e300, fx1 = -1e300, fy0 = 1e300, fy1 = -1e300;
        for (const Segment &sg : fig.figure.segments) {
            for (double x : {sg.x1, sg.x2})
                fx0 = std::min(fx0, x), fx1 = std::max(fx1, x);
            for (double y : {sg.y1, sg.y2})
                fy0 = std::min(fy0, y), fy1 = std::max(fy1, y);
            if (sg.cubic) {
                for (double x : {sg.c1x, sg.c2x})
                    fx0 = std::min(fx0, x), fx1 = std::max(fx1, x);
                for (double y : {sg.c1y, sg.c2y})
                    fy0 = std::min(fy0, y), fy1 = std::max(fy1, y);
            }
        }
        const double bw = fig.style.borderWidth + pad;
        x0 = fig.x + fx0 - bw, x1 = fig.x + fx1 + bw, y0 = fig.y + fy0 - bw, y1 = fig.y + fy1 + bw;
    }
    return true;
}

} // namespace

bool mayTouch(const Item &item, const PixelRect &r)
{
    double x0, y0, x1, y1;
    if (!extent(item, x0, y0, x1, y1))
        return false;
    return x1 >= r.x && x0 <= r.x + r.w && y1 >= r.y && y0 <= r.y + r.h;
}

PixelRect paintBounds(const Item &item)
{
    double x0, y0, x1, y1;
    // Far beyond any canvas is as good as the edge of one.
    constexpr double far = 1e6;
    if (!extent(item, x0, y0, x1, y1) || !(x1 >= -far && x0 <= far && y1 >= -far && y0 <= far))
        return {};
    const int left = int(std::floor(std::max(x0, -far)));
    const int top = int(std::floor(std::max(y0, -far)));
    const int right = int(std::ceil(std::min(x1, far)));
    const int bottom = int(std::ceil(std::min(y1, far)));
    return {left, top, right - left + 1, bottom - top + 1};
}

PixelRect readoutRect(int W, int H)
{
    return {int(W / 2.0 - 20), H - 30, int(W / 2.0), 30};
}

} // namespace plot
