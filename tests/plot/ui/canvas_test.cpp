// The column canvas through the real section window: clicks select intervals
// and samples, double clicks open their pages, the wheel and the scroll bar
// move the column, the readout repaints alone, the Plot menu switches, and
// the plot-scale sheet. Set BV_RENDER_DIR to keep the rendered columns as PNG.

#include "app/doc_window_and_menu.h"
#include "inspector/inspector_palette.h"
#include "model/column_tops.h"
#include "model/computations.h"
#include "model/vocabularies.h"
#include "plot/column_geometry.h"
#include "plot/column_picture.h"
#include "plot/ui/plot_scale_window.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/ui/graphics.h"
#include "toolkit/ui/listbox_model.h"
#include "toolkit/ui/tab_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QWheelEvent>

#include <functional>

using testsupport::AppFixture;
using testsupport::answerDialog;
using testsupport::ExpectMessage;

namespace {

// A surface that keeps the texts drawn on it, as a painter hands them over.
class TextRecorder : public QPaintDevice {
    struct Engine : QPaintEngine {
        QStringList *texts;
        explicit Engine(QStringList *t)
            : texts(t)
        {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts->append(item.text()); }
        Type type() const override { return QPaintEngine::User; }
    };

public:
    explicit TextRecorder(QSize size)
        : size_(size)
        , engine_(&texts)
    {}
    QStringList texts;
    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize size_;
    mutable Engine engine_;
};

class CanvasTest : public AppFixture {
protected:
    Window1 *w = nullptr;
    double now = 1000; // tick counter seen by the handlers

    void SetUp() override
    {
        AppFixture::SetUp();
        w = frontWindow();
        ASSERT_NE(w, nullptr);
        toolkit::setTickSource([this] { return now; });
        model::Section &s = w->section;
        s.lithType.clear();
        model::StandardDataTypes(s);
    }
    void TearDown() override
    {
        toolkit::setTickSource(nullptr);
        toolkit::setRandomSource(nullptr);
        AppFixture::TearDown();
    }

    // n intervals of the given thickness, shown in the interval list.
    void build(int n, double thickness)
    {
        model::Section &s = w->section;
        s.intervals.clear();
        for (int i = 0; i < n; ++i) {
            model::interval iv;
            iv.thickness = thickness;
            iv.type = 1 + i % 4;
            iv.GS_base = i % 6;
            iv.GS_top = (i + 3) % 6;
            iv.name = QStringLiteral("Unit %1").arg(i + 1);
            s.intervals.push_back(iv);
        }
        w->FillIntervalsListBox();
        w->FillSamplesListBox();
    }
    void addSample(qint64 n, double within, double above)
    {
        model::Sample smp;
        smp.Interval_num = n;
        smp.distWithinInverval = within;
        smp.DistAboveBase = above;
        w->section.samples.push_back(smp);
        w->FillSamplesListBox();
    }
    void unfitted(double scale, int scrollValue = 100)
    {
        w->fitToScreen = false;
        w->scaleFactor = scale;
        w->ScrollBar1()->setValue(scrollValue);
        paint();
    }
    QImage paint() { return w->Canvas1()->grab().toImage(); }
    int H() const { return w->Canvas1()->height(); }
    // Canvas row of a height with the window's stored scale and scroll.
    int rowOf(double v) const { return int(plot::heightToY(v, H(), w->scaleFactor, w->scrollY)); }

    void mouse(QEvent::Type type, int x, int y)
    {
        QMouseEvent e(type, QPointF(x, y), w->Canvas1()->mapToGlobal(QPointF(x, y)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w->Canvas1(), &e);
    }
    void click(int x, int y, double ticksLater = 100)
    {
        now += ticksLater;
        mouse(QEvent::MouseButtonPress, x, y);
        mouse(QEvent::MouseButtonRelease, x, y);
    }
    // Positive notches turn the wheel away from the user: up the column.
    void wheel(int notches)
    {
        const QPointF p(150, 100);
        QWheelEvent e(p, w->Canvas1()->mapToGlobal(p), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Canvas1(), &e);
    }
    std::vector<int> selected(QTableView *list) { return toolkit::selectedRows(list); }

    void save(const QImage &image, const char *name)
    {
        const QString dir = qEnvironmentVariable("BV_RENDER_DIR");
        if (!dir.isEmpty())
            image.save(QDir(dir).filePath(QString::fromLatin1(name)));
    }
};

constexpr int kIntervalX = 150; // inside the interval band
constexpr int kSampleX = 40;
constexpr int kRightX = 400;

} // namespace

TEST_F(CanvasTest, ClicksSelectIntervalsAndDoubleClicksOpenTheirPage)
{
    build(60, 2);
    unfitted(10);
    ASSERT_DOUBLE_EQ(w->scrollY, 0);

    // v = 2.5 lies in interval 2; the boundary v = 2.0 belongs to interval 1.
    click(kIntervalX, rowOf(2.5));
    EXPECT_EQ(w->intervalToDisplay, 2);
    EXPECT_EQ(selected(w->ListboxIntervals()), std::vector<int>{1});
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 2 details"));
    EXPECT_EQ(w->TextFieldName()->text(), QStringLiteral("Unit 2"));
    click(kIntervalX, rowOf(2.0));
    EXPECT_EQ(w->intervalToDisplay, 1);
    EXPECT_EQ(w->TabPanel1()->value(), 0);

    // Interval 40 further up: its row is scrolled to the top of the list.
    unfitted(10, 50);
    const int y40 = rowOf(79);
    ASSERT_GT(y40, 0);
    ASSERT_LT(y40, H());
    click(kIntervalX, y40);
    EXPECT_EQ(w->intervalToDisplay, 40);
    EXPECT_EQ(toolkit::scrollPosition(w->ListboxIntervals()), 39);

    // Two presses 30 ticks apart make a double click and show the interval page.
    click(kIntervalX, y40, 100);
    click(kIntervalX, y40, 30);
    EXPECT_EQ(w->TabPanel1()->value(), 1);
    EXPECT_FALSE(w->doubleTap);
}

TEST_F(CanvasTest, SlowOrStaleClicksAreNoDoubleClick)
{
    build(5, 2);
    unfitted(10);
    click(kIntervalX, rowOf(3), 100);
    click(kIntervalX, rowOf(3), 60); // a second press 60 ticks late
    EXPECT_EQ(w->TabPanel1()->value(), 0);

    // A double click on empty space, then later a single click on an interval.
    const int above = rowOf(11) - 20; // above the column's top
    click(kIntervalX, above, 100);
    click(kIntervalX, above, 10);
    // A miss leaves no row selected but the shown interval, and adds nothing.
    EXPECT_TRUE(selected(w->ListboxIntervals()).empty());
    EXPECT_EQ(w->intervalToDisplay, 2);
    EXPECT_FALSE(w->addingInterval);
    click(kIntervalX, rowOf(5), 500);
    EXPECT_EQ(w->intervalToDisplay, 3);
    EXPECT_EQ(w->TabPanel1()->value(), 0);

    // Three quick clicks: the pair opens the page, the third is a single click.
    w->TabPanel1()->setValue(0);
    click(kIntervalX, rowOf(7), 100);
    click(kIntervalX, rowOf(7), 10);
    EXPECT_EQ(w->TabPanel1()->value(), 1);
    w->TabPanel1()->setValue(0);
    click(kIntervalX, rowOf(7), 10);
    EXPECT_EQ(w->TabPanel1()->value(), 0);
}

TEST_F(CanvasTest, ClicksLeftOfTheColumnSelectSamplesAndTheRightPartClears)
{
    build(3, 2);
    addSample(2, 0.5, 2.5);
    addSample(3, 1.0, 2.6); // within 5 pixels of the first: the later one wins
    unfitted(10);
    click(kSampleX, rowOf(2.55));
    EXPECT_EQ(w->sampleToDisplay, 2);
    EXPECT_EQ(selected(w->ListboxSamples()), std::vector<int>{1});
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample 2 details"));
    // The sample's interval is shown with it.
    EXPECT_EQ(w->intervalToDisplay, 3);
    EXPECT_EQ(selected(w->ListboxIntervals()), std::vector<int>{2});
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 3 details"));

    // The right part clears both lists and starts a new interval on top.
    click(kRightX, 300);
    EXPECT_EQ(w->sampleToDisplay, 0);
    EXPECT_EQ(w->intervalToDisplay, 0);
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 3);
    EXPECT_EQ(w->ListboxSamples()->model()->rowCount(), 2);
    EXPECT_TRUE(selected(w->ListboxIntervals()).empty());
    EXPECT_TRUE(selected(w->ListboxSamples()).empty());
    EXPECT_TRUE(w->addingInterval);
    EXPECT_EQ(w->addWhere, QStringLiteral("T"));
    EXPECT_EQ(w->TabPanel1()->value(), 1);
    EXPECT_FALSE(w->PushButtonCancel()->isHidden());
}

TEST_F(CanvasTest, InTwoWayTimeSamplesAreDrawnAndHitAtTheirTime)
{
    build(3, 10);
    model::Section &s = w->section;
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.intervals.change(0, [&](auto &e) { e.thickMS = 40; });
    s.intervals.change(1, [&](auto &e) { e.thickMS = 10; });
    s.intervals.change(2, [&](auto &e) { e.thickMS = 10; });
    addSample(2, 5, 15); // half way up interval 2: 45 ms above the base
    unfitted(5);
    click(kSampleX, rowOf(15));
    EXPECT_EQ(w->sampleToDisplay, 0); // not at its height in section units
    click(kSampleX, rowOf(45));
    EXPECT_EQ(w->sampleToDisplay, 1);

    // The diamond is drawn there too: its fill colour at the diamond's centre.
    const QImage image = paint();
    const QColor centre = image.pixelColor(80 - 50, rowOf(45));
    const model::Color fill = s.lithType[size_t(s.intervals[1].type)].kolor;
    EXPECT_EQ(centre.red(), model::colorRed(fill));
    EXPECT_EQ(centre.green(), model::colorGreen(fill));
}

TEST_F(CanvasTest, WheelAndScrollBarMoveTheColumnOnlyWhenNotFitted)
{
    build(100, 1);
    unfitted(20, 100);
    QScrollBar *bar = w->ScrollBar1();
    // The bar counts the pixels between the base at the bottom and the top
    // at row 5; it starts at the base.
    EXPECT_EQ(bar->maximum(), 100 * 20 + 10 - H());
    EXPECT_EQ(bar->value(), bar->maximum());
    const double bottom = w->scrollY;
    wheel(1); // toward the top
    EXPECT_LT(bar->value(), bar->maximum());
    paint();
    EXPECT_GT(w->scrollY, bottom);

    bar->setValue(0);
    paint();
    EXPECT_NEAR(rowOf(100), 5, 1e-9); // the top of the column at row 5

    // A new scale keeps the share of the position: the top stays at the top.
    w->scaleFactor = 30;
    paint();
    EXPECT_EQ(bar->maximum(), 100 * 30 + 10 - H());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_NEAR(rowOf(100), 5, 1e-9);

    w->fitToScreen = true;
    bar->setValue(40);
    EXPECT_EQ(bar->value(), bar->maximum());
    wheel(2);
    EXPECT_EQ(bar->value(), bar->maximum());
    paint();
    EXPECT_DOUBLE_EQ(w->scrollY, 0);
    EXPECT_DOUBLE_EQ(w->scaleFactor, (H() - 40) / 100.0);
}

// The thumb shows where the view is: at the bottom of the bar while the base
// is shown, at the top with the top of the column, and it stands out from the
// track as the darker part.
TEST_F(CanvasTest, TheScrollBarsThumbShowsWhereTheViewIs)
{
    build(100, 1);
    unfitted(20, 100);
    QScrollBar *bar = w->ScrollBar1();
    bar->show();
    auto luminance = [](const QImage &image, const QRect &r) {
        double sum = 0;
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x, ++n)
                sum += qGray(image.pixel(x, y));
        return n ? sum / n : 0.0;
    };
    for (const bool base : {true, false}) {
        SCOPED_TRACE(base ? "base in view" : "top in view");
        bar->setValue(base ? bar->maximum() : 0);
        paint();
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.subControls = QStyle::SC_All;
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarSlider, bar);
        const QRect track = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarGroove, bar);
        ASSERT_FALSE(thumb.isEmpty());
        if (base)
            EXPECT_GE(thumb.bottom(), track.bottom() - 2);
        else
            EXPECT_LE(thumb.top(), track.top() + 2);
        // Inner pixels only: the edges belong to frames.
        const QImage image = bar->grab().toImage();
        const QRect inThumb = thumb.adjusted(4, 4, -4, -4);
        const QRect inTrack = base
            ? QRect(thumb.left(), track.top() + 4, thumb.width(), 20).adjusted(4, 0, -4, 0)
            : QRect(thumb.left(), track.bottom() - 24, thumb.width(), 20).adjusted(4, 0, -4, 0);
        EXPECT_LT(luminance(image, inThumb) + 40, luminance(image, inTrack));
    }
}

TEST_F(CanvasTest, EveryHeightOfATallColumnCanBeScrolledIntoView)
{
    // 300 intervals at 96 pixels a metre: a column of 72,000 pixels.
    build(300, 2.5);
    unfitted(96);
    QScrollBar *bar = w->ScrollBar1();
    const double total = 750;
    EXPECT_EQ(bar->pageStep(), H());
    EXPECT_LE(bar->singleStep(), H() / 10);

    // Page by page from the base to the top: each view starts where the one
    // before ended (within rounding), so no height is left out.
    auto shown = [this] { // the heights at the canvas's bottom and top rows
        return std::pair{plot::yToHeight(H(), H(), w->scaleFactor, w->scrollY),
                         plot::yToHeight(0, H(), w->scaleFactor, w->scrollY)};
    };
    ASSERT_EQ(bar->value(), bar->maximum());
    double reached = shown().second;
    EXPECT_LE(shown().first, 0);
    int pages = 0;
    while (bar->value() > 0 && pages < 1000) {
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        paint();
        const auto [low, high] = shown();
        ASSERT_LE(low, reached + 1e-9) << "a gap below " << low << " m at position " << bar->value();
        ASSERT_GT(high, reached);
        reached = high;
        ++pages;
    }
    EXPECT_GE(reached, total);
    EXPECT_GT(pages, 100);

    // An arrow click and a wheel notch move the column less than half the canvas.
    bar->setValue(bar->maximum() / 2);
    paint();
    double before = w->scrollY;
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    paint();
    EXPECT_GT(w->scrollY, before);
    EXPECT_LT(w->scrollY - before, H() / 2.0);
    before = w->scrollY;
    wheel(1);
    paint();
    EXPECT_GT(w->scrollY, before);
    EXPECT_LT(w->scrollY - before, H() / 2.0);
    before = w->scrollY;
    wheel(-1);
    paint();
    EXPECT_LT(w->scrollY, before);

    // The readout in the middle of the view names the height drawn there.
    const double middle = std::round((shown().first + shown().second) / 2);
    mouse(QEvent::MouseMove, 100, rowOf(middle));
    EXPECT_EQ(w->vertMousePos, QString::number(middle, 'f', 1) + QStringLiteral(" m"));
}

TEST_F(CanvasTest, TheFocusFrameLeavesTheColumnAsItIs)
{
    build(10, 2);
    w->section.raggedEdge = false; // the same column at every paint
    ColumnCanvas *canvas = w->Canvas1();
    w->activateWindow();
    canvas->clearFocus();
    ASSERT_FALSE(canvas->hasFocus());
    const QImage plain = paint();
    // Reached by Tab: the window marks a keyboard focus change, which is
    // when a style draws its focus ring.
    w->setAttribute(Qt::WA_KeyboardFocusChange);
    canvas->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(canvas->hasFocus());
    const QImage framed = paint();
    save(framed, "column-focused.png");

    const int edge = ColumnCanvas::kFocusFrameWidth;
    const QRect inside = plain.rect().adjusted(edge, edge, -edge, -edge);
    EXPECT_EQ(framed.copy(inside), plain.copy(inside));
    for (QPoint p : {QPoint(0, H() / 2), QPoint(plain.width() - 1, H() / 2), QPoint(200, 0),
                     QPoint(200, H() - 1)})
        EXPECT_NE(framed.pixel(p), plain.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(CanvasTest, MouseMovesRepaintOnlyTheReadout)
{
    build(10, 1);
    unfitted(20);
    w->Canvas1()->show();
    const auto column = w->lastColumn;
    ASSERT_TRUE(column);
    mouse(QEvent::MouseMove, 100, rowOf(2.5));
    EXPECT_EQ(w->vertMousePos, QStringLiteral("2.5 m"));
    w->Canvas1()->repaint(w->Canvas1()->width() / 2 - 20, H() - 30, w->Canvas1()->width() / 2, 30);
    EXPECT_EQ(w->lastColumn, column); // replayed, not rebuilt
    mouse(QEvent::MouseMove, 300, rowOf(2.5));
    EXPECT_TRUE(w->vertMousePos.isEmpty());
    paint();
    EXPECT_NE(w->lastColumn, column);
}

// A move of the selection in the lists draws again only where the highlight
// and the diamonds were and are, over the boxes as they were drawn; what the
// window then shows is what a whole new paint draws.
TEST_F(CanvasTest, SelectionMovesRedrawOnlyWhatTheyChange)
{
    build(2000, 1);                // fitted, several intervals share each pixel row
    w->section.raggedEdge = false; // the same boxes in every paint
    for (qint64 n : {5, 700, 701, 1500, 1990})
        addSample(n, 0.5, double(n) - 0.5);
    w->show();
    ColumnCanvas *canvas = w->Canvas1();
    canvas->repaint();
    const QRect whole = canvas->rect();
    const auto shown = [&] { return testsupport::shownCanvas(w); };
    struct Move {
        bool fitted;
        int sampleRow;
    } moves[] = {{true, 0}, {true, 3}, {true, 1}, {true, 2}, {false, 4}, {false, 3}};
    bool wasFitted = true;
    for (const Move &m : moves) {
        SCOPED_TRACE(m.sampleRow);
        if (m.fitted != wasFitted) {
            unfitted(4, 0);
            processEvents();
            wasFitted = m.fitted;
        }
        const auto drawn = w->lastColumn;
        w->ListboxSamples()->selectRow(m.sampleRow);
        processEvents();
        EXPECT_EQ(w->lastColumn, drawn); // not built again
        ASSERT_EQ(w->sampleToDisplay, m.sampleRow + 1);
        qint64 painted = 0;
        for (const QRect &r : canvas->paintRegion())
            painted += qint64(r.width()) * r.height();
        EXPECT_LT(painted * 4, qint64(whole.width()) * whole.height());
        const QImage partial = shown();
        EXPECT_EQ(partial, paint().convertToFormat(QImage::Format_RGB32));
    }
    // After a change of the section the column is built and painted whole.
    const auto drawn = w->lastColumn;
    w->section.changeInterval(3, [&](auto &e) { e.thickness = 2; });
    w->ListboxSamples()->selectRow(0);
    processEvents();
    EXPECT_NE(w->lastColumn, drawn);
    EXPECT_EQ(canvas->paintRegion().boundingRect(), whole);
}

// Looking at the column changes nothing in it: paints, clicks, the readout,
// list selections and scrolling all use the tops kept since the last change,
// so that none of them costs a sum over every interval. An edit sums anew.
TEST_F(CanvasTest, ViewingUsesTheKeptTopsAndAnEditRenewsThem)
{
    build(200, 1);
    addSample(3, 0.5, 2.5);
    unfitted(20, 50);
    const auto kept = model::keptTops(w->section);
    paint();
    qputenv("BV_TRACE_CHANGES", "1");
    click(kIntervalX, rowOf(100.5));
    EXPECT_EQ(w->intervalToDisplay, 101);
    mouse(QEvent::MouseMove, 100, rowOf(90.5));
    toolkit::setRowSelected(w->ListboxIntervals(), 120, true);
    w->ListboxIntervals_Change();
    wheel(2);
    paint();
    click(kSampleX, rowOf(2.5));
    EXPECT_EQ(w->sampleToDisplay, 1);
    w->ListboxSamples_Change();
    w->fitToScreen = true;
    paint();
    qunsetenv("BV_TRACE_CHANGES");
    EXPECT_EQ(model::keptTops(w->section), kept);

    w->section.changeInterval(7, [&](auto &e) { e.thickness = 3; });
    paint();
    EXPECT_NE(model::keptTops(w->section), kept);
    EXPECT_EQ(model::keptTops(w->section)->total(), 202);
}

// Wherever the column is clicked, in any view, in two-way time and after
// Update Interval, Delete Selected Interval and Add Interval, the interval
// selected is the one the plain rule names for the height under the mouse:
// the highest whose span (top - height, top] holds it, from a fresh sum.
TEST_F(CanvasTest, ClicksSelectTheIntervalUnderTheMouseInEveryViewAndAfterEdits)
{
    model::Section &s = w->section;
    s.intervals.clear();
    for (int i = 0; i < 2500; ++i) { // tops in several runs, some intervals of no thickness
        model::interval iv;
        iv.thickness = i % 400 == 3 ? 0.0 : 0.1 * (1 + i % 7);
        iv.thickMS = 2 * iv.thickness;
        iv.velocity = 1000;
        iv.type = 1 + i % 4;
        iv.day = 1;
        iv.month = 1;
        iv.year = 2024;
        s.intervals.push_back(iv);
    }
    w->FillIntervalsListBox();
    struct View {
        const char *what;
        bool fitted;
        double scale;
        int scroll;
    };
    const View views[] = {{"fitted", true, 1, 0},
                          {"at the base, scale 40", false, 40, 100},
                          {"half way up, scale 15", false, 15, 50},
                          {"at the top, scale 300", false, 300, 0}};
    const auto clickEverywhere = [&](const char *after) {
        for (bool twoWayTime : {true, false}) {
            s.hasVelocity = twoWayTime;
            s.myPlot.twoWayTime = twoWayTime;
            const std::vector<double> tops = model::cumulativeTops(s);
            for (const View &view : views) {
                SCOPED_TRACE(std::string(after) + ", " + view.what + (twoWayTime ? ", two-way time" : ""));
                if (view.fitted) {
                    w->fitToScreen = true;
                    paint();
                } else {
                    unfitted(view.scale, view.scroll);
                }
                for (int y = -2; y <= H() + 2; y += 5) {
                    const double v = plot::yToHeight(y, H(), w->scaleFactor, w->scrollY);
                    int rule = 0;
                    for (qint64 i = 1; i <= s.nIntervals(); ++i)
                        if (tops[size_t(i)] - model::heightInUse(s, s.intervalAt(i)) < v
                            && v <= tops[size_t(i)])
                            rule = int(i);
                    click(kIntervalX, y);
                    ASSERT_EQ(selected(w->ListboxIntervals()),
                              rule ? std::vector<int>{rule - 1} : std::vector<int>{})
                        << "row " << y << ", height " << v;
                }
            }
        }
    };
    // Selects the interval at the middle of the fitted column, out of the add mode a miss begins.
    const auto selectMiddle = [&] {
        if (w->addingInterval)
            w->PushButtonCancel_Action();
        w->fitToScreen = true;
        paint();
        click(kIntervalX, H() / 2);
        return w->intervalToDisplay;
    };

    clickEverywhere("as opened");

    const qint64 updated = selectMiddle();
    w->TextFieldThick()->setText(QStringLiteral("3.5"));
    w->PushButtonUpDateInt_Action();
    ASSERT_EQ(s.intervalAt(updated).thickness, 3.5);
    clickEverywhere("after Update Interval");

    selectMiddle();
    prompts().script.push_back(testsupport::ExpectConfirm{QString(), toolkit::ConfirmAnswer::Action});
    ASSERT_TRUE(w->ModifyDeleteSelectedInterval_Action());
    ASSERT_EQ(s.nIntervals(), 2499);
    clickEverywhere("after Delete Selected Interval");

    selectMiddle();
    w->AddInsetInterval(QStringLiteral("i"));
    w->PopupMenuLith()->setCurrentIndex(0);
    w->PopupMenuLith_Change();
    w->PopupMenuGSTop()->setCurrentIndex(5);
    w->PopupMenuGSbase()->setCurrentIndex(6);
    w->TextFieldThick()->setText(QStringLiteral("0.7"));
    w->PushButtonUpDateInt_Action();
    ASSERT_EQ(s.nIntervals(), 2500);
    clickEverywhere("after Add Interval");
}

TEST_F(CanvasTest, TheReadoutGoesWithTheMouseAndFollowsAnOpenedFile)
{
    ASSERT_TRUE(w->ReadData(testsupport::fixturePath(QStringLiteral("section_v3.txt"))));
    paint();
    const int y = rowOf(3.0);
    mouse(QEvent::MouseMove, 100, y);
    EXPECT_TRUE(w->vertMousePos.endsWith(QStringLiteral(" m"))) << w->vertMousePos.toStdString();

    // A file in feet replaces the section under the resting mouse.
    prompts().script.push_back(testsupport::ExpectConfirm{QString(), toolkit::ConfirmAnswer::Alternate});
    ASSERT_TRUE(w->ReadData(testsupport::fixturePath(QStringLiteral("section_v1.txt"))));
    ASSERT_EQ(w->section.units, QStringLiteral("ft"));
    // Dark pixels where the readout's text stands, right of the column's middle.
    auto readoutInk = [this](const QImage &image) {
        int dark = 0;
        for (int y = H() - 25; y < H() - 5; ++y)
            for (int x = image.width() / 2; x < image.width() / 2 + 60; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(readoutInk(paint()), 0);
    const double v = plot::yToHeight(y, H(), w->scaleFactor, w->scrollY);
    EXPECT_EQ(w->vertMousePos, QString::number(v, 'f', 1) + QStringLiteral(" ft"));

    // Leaving the canvas takes the readout away, also from later paints.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->Canvas1(), &leave);
    EXPECT_TRUE(w->vertMousePos.isEmpty());
    EXPECT_EQ(readoutInk(paint()), 0);
    EXPECT_TRUE(w->vertMousePos.isEmpty());
}

TEST_F(CanvasTest, PlotMenuSwitchesFlagsAndCheckMarksOncePerChoice)
{
    build(3, 1);
    w->Event_Activate(); // the marks show this window's flags
    struct Row {
        const char *item;
        bool model::Plot::*flag;
    } rows[] = {
        {"PlotSection", &model::Plot::section},
        {"PlotSamples", &model::Plot::samples},
        {"PlotLegend", &model::Plot::legend},
        {"PlotLabels", &model::Plot::labels},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.item);
        QAction *item = mainMenuBar().item(QString::fromLatin1(r.item));
        ASSERT_NE(item, nullptr);
        bool &flag = w->section.myPlot.*r.flag;
        ASSERT_TRUE(flag);
        ASSERT_TRUE(item->isChecked());
        // Chosen from the menu (Qt flips a checkable action on its own), by
        // name, and by the command itself: each choice flips mark and flag once.
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_FALSE(flag);
        EXPECT_TRUE(mainMenuBar().dispatch(QString::fromLatin1(r.item)));
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(flag);
    }
    // With the section off, no box is drawn but the axis still is.
    EXPECT_TRUE(w->PlotSection_Action());
    EXPECT_FALSE(w->section.myPlot.section);
    EXPECT_FALSE(mainMenuBar().item(QStringLiteral("PlotSection"))->isChecked());
    const QImage image = paint();
    EXPECT_EQ(image.pixelColor(100, H() - 20), QColor(0xFF, 0xFE, 0xFE));
    EXPECT_EQ(image.pixelColor(80, H() - 20), QColor(Qt::black));
}

TEST_F(CanvasTest, PlotScaleSheetAcceptsRefusesZeroAndFitsAgain)
{
    build(10, 2);
    paint();
    // Answers the sheet while it runs modally.
    auto answer = [this](std::function<void(PlotScaleWindow *)> act) {
        prompts().script.push_back(answerDialog<PlotScaleWindow>(std::move(act)));
        EXPECT_TRUE(w->SectionSetPlotScale_Action());
        EXPECT_TRUE(prompts().script.empty());
        processEvents();
    };

    answer([this](PlotScaleWindow *d) {
        // A fitting window opens with the fitted scale and the box on.
        EXPECT_EQ(d->TextField1()->text().toDouble(), (H() - 40) / 20.0);
        EXPECT_EQ(d->TextField2()->text(), QStringLiteral("1"));
        EXPECT_TRUE(d->CheckBox1()->isChecked());
        EXPECT_EQ(d->Label3()->text(), QStringLiteral("m in section"));
        d->TextField1()->setText(QStringLiteral("96"));
        EXPECT_FALSE(d->CheckBox1()->isChecked());
        d->PushButton1()->click();
    });
    EXPECT_DOUBLE_EQ(w->scaleFactor, 96);
    EXPECT_FALSE(w->fitToScreen);
    EXPECT_FALSE(w->ScrollBar1()->isHidden());

    answer([this](PlotScaleWindow *d) {
        prompts().script.push_back(ExpectMessage{QStringLiteral("Impossible values were entered. Nothing was changed")});
        d->TextField2()->setText(QStringLiteral("0"));
        d->PushButton1()->click();
    });
    EXPECT_DOUBLE_EQ(w->scaleFactor, 96);
    EXPECT_FALSE(w->fitToScreen);

    w->section.myPlot.twoWayTime = true; // without velocities the axis is still in metres
    answer([](PlotScaleWindow *d) {
        EXPECT_EQ(d->Label3()->text(), QStringLiteral("m in section"));
        d->CheckBox1()->setChecked(true);
        d->PushButton1()->click();
    });
    EXPECT_TRUE(w->fitToScreen);
    EXPECT_TRUE(w->ScrollBar1()->isHidden());
    EXPECT_EQ(w->ScrollBar1()->value(), w->ScrollBar1()->maximum());
    paint();
    EXPECT_DOUBLE_EQ(w->scaleFactor, (H() - 40) / 20.0);

    answer([](PlotScaleWindow *d) { d->PushButton2()->click(); });
    EXPECT_TRUE(w->fitToScreen);
}

// With the sheet open over one window, another window's "Set Plot Scale..."
// opens that window's own sheet (it used to reach the first one, already
// running, and show nothing); each sets the scale of its own window. The
// first window's command brings its open sheet forward, nothing more.
TEST_F(CanvasTest, EachWindowHasItsOwnPlotScaleSheet)
{
    build(10, 2);
    Window1 *other = DocWindowAndMenu1::MakeNewWindow(QString());
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, w);
    const double before = w->scaleFactor;
    prompts().script.push_back(answerDialog<PlotScaleWindow>([&](PlotScaleWindow *first) {
        EXPECT_EQ(first->w, w);
        first->TextField1()->setText(QStringLiteral("50"));

        prompts().script.push_back(answerDialog<PlotScaleWindow>([&](PlotScaleWindow *second) {
            EXPECT_NE(second, first);
            EXPECT_EQ(second->w, other);
            EXPECT_EQ(second->parentWidget(), other);
            second->TextField1()->setText(QStringLiteral("30"));
            second->PushButton1()->click();
        }));
        EXPECT_TRUE(other->SectionSetPlotScale_Action());
        EXPECT_TRUE(prompts().script.empty()) << "the second window's sheet was shown";
        EXPECT_DOUBLE_EQ(other->scaleFactor, 30);
        EXPECT_DOUBLE_EQ(w->scaleFactor, before) << "the first window is not touched";

        EXPECT_TRUE(w->SectionSetPlotScale_Action()); // no second run of the one shown
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->TextField1()->text(), QStringLiteral("50"));
        first->PushButton1()->click();
    }));
    EXPECT_TRUE(w->SectionSetPlotScale_Action());
    EXPECT_TRUE(prompts().script.empty());
    EXPECT_DOUBLE_EQ(w->scaleFactor, 50);
    EXPECT_DOUBLE_EQ(other->scaleFactor, 30);
}

TEST_F(CanvasTest, PlotScaleSheetShowsTheScaleShortAndFromItsStart)
{
    build(1, 16.7); // fitted: 580 / 16.7 = 34.730538922155688 pixels a metre
    paint();
    const double fitted = (H() - 40) / 16.7;
    double stored = 0;
    for (bool fit : {true, false}) {
        SCOPED_TRACE(fit);
        w->fitToScreen = fit;
        prompts().script.push_back(testsupport::answerDialog<PlotScaleWindow>([&](PlotScaleWindow *d) {
            QLineEdit *field = d->TextField1();
            EXPECT_EQ(field->text(), QStringLiteral("34.7305"));
            EXPECT_EQ(field->cursorPosition(), 0);
            EXPECT_NEAR(toolkit::val(field->text()), fitted, 1e-4);
            // The note under the fields shows both its lines whole, above the buttons.
            QLabel *note = d->Label4();
            EXPECT_LE(note->heightForWidth(note->width()), note->height());
            EXPECT_LE(note->geometry().bottom(), d->PushButton1()->geometry().top());
            d->CheckBox1()->setChecked(false);
            d->PushButton1()->click();
        }));
        EXPECT_TRUE(w->SectionSetPlotScale_Action());
        stored = w->scaleFactor;
        // OK stores the scale that was shown; the next opening shows it again.
        EXPECT_DOUBLE_EQ(stored, 34.7305);
    }

    // Very small and very large scales keep their digits too.
    for (auto [scale, text] : {std::pair{5.8e-10, "5.8e-10"}, {1234.5678901, "1234.57"}}) {
        w->scaleFactor = scale;
        prompts().script.push_back(testsupport::answerDialog<PlotScaleWindow>([&](PlotScaleWindow *d) {
            EXPECT_EQ(d->TextField1()->text(), QString::fromLatin1(text));
            d->PushButton2()->click();
        }));
        EXPECT_TRUE(w->SectionSetPlotScale_Action());
    }
}

TEST_F(CanvasTest, RendersRecognisableColumns)
{
    toolkit::setRandomSource(std::make_unique<toolkit::SeededRandom>(7));
    model::Section &s = w->section;
    build(24, 3);
    s.intervals.change(5, [&](auto &e) { e.thickness = 8; });
    s.intervals.change(11, [&](auto &e) { e.type = 0; }); // conglomerate, the widest type
    for (int i = 0; i < 24; i += 5)
        addSample(i + 1, 1, 3.0 * i + 1);
    w->ListboxIntervals()->selectRow(8);

    const QImage fitted = paint();
    save(fitted, "column-fitted.png");
    // A box's colour stands inside the column, white beyond the middle.
    EXPECT_EQ(fitted.pixelColor(300, 300).rgb() & 0xFFFFFF, 0xFFFEFEu);

    unfitted(25, 40);
    save(paint(), "column-scrolled.png");

    s.plotSchematic = true;
    s.roughness = 10;
    w->fitToScreen = true;
    save(paint(), "column-schematic.png");

    s.plotSchematic = false;
    s.raggedEdge = false;
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    for (size_t i = 0; i < s.intervals.size(); ++i)
        s.intervals.change(i, [&](auto &e) { e.thickMS = s.intervals[i].thickness * (i < 12 ? 2.0 : 0.8); });
    save(paint(), "column-two-way-time.png");
}

// The highlight is the box's own outline: the schematic beds run to the
// column's left edge and back, and no turn of the five-pixel pen may reach
// past that edge over the height axis and its ticks.
TEST_F(CanvasTest, TheHighlightOfSchematicBedsStaysOnTheColumn)
{
    toolkit::setRandomSource(std::make_unique<toolkit::SeededRandom>(11));
    model::Section &s = w->section;
    build(6, 3);
    s.raggedEdge = true;
    s.plotSchematic = true;
    s.roughness = 10;
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        w->ListboxIntervals()->selectRow(row);
        const QImage image = paint();
        // The left edge of a box lies on x = leftSide + 1; the pen's half
        // width reaches 2.5 pixels past it and no further.
        const int edge = int(s.leftSide) + 1;
        int stray = 0, onEdge = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Light blue: the highlight's colour, or a blend of it.
                const bool blue = c.blue() > c.red() + 40 && c.blue() > 150;
                if (blue && x < edge - 3)
                    ++stray;
                if (blue && x >= edge - 3 && x <= edge + 2)
                    ++onEdge;
            }
        }
        EXPECT_EQ(stray, 0);
        EXPECT_GT(onEdge, 0); // the highlight is drawn on the box's left edge
    }
}

TEST_F(CanvasTest, TabSwitchShowsTheSelectionAndScrollsItsRowIntoView)
{
    build(60, 1);
    w->intervalToDisplay = 40;
    w->TabPanel1()->setValue(1);
    EXPECT_EQ(w->GroupBox3()->title(), QStringLiteral("Interval 40 details"));
    EXPECT_TRUE(w->LabelVelocity()->isHidden());
    EXPECT_TRUE(w->TextFieldVelocity()->isHidden());
    w->TabPanel1()->setValue(0);
    EXPECT_EQ(toolkit::scrollPosition(w->ListboxIntervals()), 39);

    w->section.hasVelocity = true;
    w->TabPanel1()->setValue(1);
    EXPECT_FALSE(w->LabelVelocity()->isHidden());
    EXPECT_FALSE(w->TextFieldVelocity()->isHidden());
    w->intervalToDisplay = 0;
    w->TabPanel1()->setValue(0);
    EXPECT_EQ(toolkit::scrollPosition(w->ListboxIntervals()), 0);

    // The sample page shows the chosen sample with its interval, unless a new
    // sample is being entered: that entry stays as the user left it.
    addSample(12, 0.5, 11.5);
    w->sampleToDisplay = 1;
    w->TabPanel1()->setValue(2);
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample 1 details"));
    EXPECT_EQ(w->intervalToDisplay, 12);
    w->TabPanel1()->setValue(0);
    ASSERT_TRUE(w->ModifyAddSample_Action());
    w->TextFieldSampID()->setText(QStringLiteral("N1"));
    w->TabPanel1()->setValue(0);
    w->TabPanel1()->setValue(2);
    EXPECT_EQ(w->GroupBox4()->title(), QStringLiteral("Sample details"));
    EXPECT_EQ(w->TextFieldSampID()->text(), QStringLiteral("N1"));
    EXPECT_EQ(w->PopupMenuInterval()->currentIndex(), 12);

    // So does a new interval's, with its lithology and date rows.
    w->intervalToDisplay = 0;
    ASSERT_TRUE(w->ModifyAddInterval_Action());
    w->TextFieldThick()->setText(QStringLiteral("2"));
    w->TabPanel1()->setValue(0);
    w->TabPanel1()->setValue(1);
    EXPECT_EQ(w->TextFieldThick()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->PopupMenuLith()->count(), int(w->nLithologyTypes()));
    EXPECT_EQ(w->PopupMenuYear()->count(), 21);
}

TEST_F(CanvasTest, ShowsARealSectionOnEveryPageAndInTwoWayTime)
{
    ASSERT_TRUE(w->ReadData(testsupport::fixturePath(QStringLiteral("section_v3.txt"))));
    ASSERT_EQ(w->nIntervals(), 3);
    ASSERT_TRUE(w->section.hasVelocity);
    paint();
    // Sample S3, 5 m above the base in interval 3: both are shown and selected.
    click(kSampleX, rowOf(5.0));
    ASSERT_EQ(w->sampleToDisplay, 3);
    ASSERT_EQ(w->intervalToDisplay, 3);

    const char *files[] = {"window-data.png", "window-interval.png", "window-sample.png"};
    const QString captions[] = {QStringLiteral("Intervals (base to top)"), QStringLiteral("Interval 3 details"),
                                QStringLiteral("Sample 3 details")};
    QGroupBox *boxes[] = {w->GroupBox1(), w->GroupBox3(), w->GroupBox4()};
    for (int page = 0; page < 3; ++page) {
        w->TabPanel1()->setValue(page);
        processEvents();
        EXPECT_EQ(boxes[page]->title(), captions[page]);
        EXPECT_TRUE(boxes[page]->isVisible());
        save(w->grab().toImage(), files[page]);
    }
    EXPECT_EQ(w->ListboxIntervals()->model()->rowCount(), 3);
    EXPECT_EQ(w->ListboxSamples()->model()->rowCount(), 3);

    // In two-way time the fitted column spans the total time.
    w->section.myPlot.twoWayTime = true;
    w->TabPanel1()->setValue(0);
    const QImage twt = w->grab().toImage();
    save(twt, "window-two-way-time.png");
    EXPECT_DOUBLE_EQ(w->scaleFactor, (H() - 40) / w->CummThicknessToInt(3));
}

// Names a megabyte long stay whole in the section; the column's labels, the
// legend and the lists show their beginnings, cut to what a view can show,
// so that the window opens and paints as fast as with short names.
TEST_F(CanvasTest, LongNamesShowTheirBeginningCutToWhatAViewCanShow)
{
    QString longName = QStringLiteral("Sandstone ");
    while (longName.size() < 1'000'000)
        longName += QStringLiteral("%1 ").arg(longName.size());
    model::Section &s = w->section;
    build(2, 3);
    s.lithType[1].name = longName;
    s.intervals.change(0, [&](auto &e) {
        e.type = 1;
        e.name = longName;
    });
    addSample(1, 1, 1);
    s.samples.change(0, [&](auto &e) { e.ID = longName; });
    w->FillIntervalsListBox();
    w->FillSamplesListBox();

    // Through the real window: the raster canvas, and its paint on a surface
    // that keeps the texts.
    EXPECT_FALSE(paint().isNull());
    TextRecorder recorder(w->Canvas1()->size());
    {
        QPainter painter(&recorder);
        toolkit::Graphics g(&painter);
        w->Canvas1_Paint(g);
    }
    const QString start = longName.left(40);
    // (A painter hands a long text over in pieces.)
    qsizetype characters = 0, starting = 0;
    for (const QString &t : std::as_const(recorder.texts)) {
        characters += t.size();
        starting += t.startsWith(start) ? 1 : 0;
    }
    EXPECT_LT(characters, 100'000) << "no label is drawn whole";
    EXPECT_EQ(starting, 2) << "the formation label and the legend start as the name does";

    const auto shown = [](const QTableView *list, int column) {
        return list->model()->data(list->model()->index(0, column)).toString();
    };
    // The pop-ups that list the lithologies: on the interval page and in the palette.
    w->rebuildLithPopup();
    ASSERT_TRUE(mainMenuBar().dispatch(QStringLiteral("WindowsInspectorPalette")));
    ASSERT_NE(InspectorPalette::existing(), nullptr);
    for (const QString &cell :
         {shown(w->ListboxIntervals(), 3), shown(w->ListboxSamples(), 1), w->PopupMenuLith()->itemText(1),
          InspectorPalette::existing()->PopupMenu1()->itemText(1)}) {
        EXPECT_LT(cell.size(), 100'000);
        EXPECT_TRUE(cell.size() >= 40 && longName.startsWith(cell)) << cell.left(80).toStdString();
    }
    EXPECT_EQ(s.intervals[0].name, longName) << "the stored name stays whole";
    EXPECT_EQ(s.samples[0].ID, longName);
}
