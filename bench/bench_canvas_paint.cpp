// Paint of the column on an image the size of the canvas, through the same
// drawing surface as the screen. Reports in one run:
//   - 100,000 intervals at a scale where about 50 are visible, against 100
//     intervals at the same scale (target: at most 2x);
//   - 100,000 intervals fitted to the canvas, against 100,000 plain filled
//     rectangles on the same image (target: at most 1.5x).

#include "model/vocabularies.h"
#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "toolkit/ui/graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int kW = 444;
constexpr int kH = 620;
constexpr double kScale = 12; // about 50 one-unit intervals on 620 rows

model::Section makeSection(int n)
{
    model::Section s;
    model::StandardDataTypes(s);
    s.raggedEdge = true;
    s.plotSchematic = true;
    s.intervals.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        model::interval iv;
        iv.thickness = 0.5 + (i % 5) * 0.25; // mean 1
        iv.type = i % s.nLithologyTypes();
        iv.GS_base = i % 7;
        iv.GS_top = (i + 2) % 7;
        if (i % 10 == 0)
            iv.name = QStringLiteral("Formation %1").arg(i / 10);
        s.intervals.push_back(iv);
    }
    for (int i = 0; i < n; i += 1000) { // a hundred samples in the large section
        model::Sample smp;
        smp.Interval_num = i + 1;
        smp.DistAboveBase = i + 0.5;
        s.samples.push_back(smp);
    }
    return s;
}

void paintOnce(const model::Section &s, const plot::ColumnView &view, QImage &image)
{
    const plot::ColumnPicture pic = plot::buildColumn(s, view, plot::defaultRandom());
    QPainter painter(&image);
    toolkit::Graphics g(&painter);
    plot::ui::drawItems(g, pic.items);
}

plot::ColumnView scaledView()
{
    plot::ColumnView v;
    v.W = kW;
    v.H = kH;
    v.fitToScreen = false;
    v.scaleFactor = kScale;
    v.scrollValue = 100;
    return v;
}

void paintBench(benchmark::State &state, int n, bool fitted)
{
    const model::Section s = makeSection(n);
    plot::ColumnView view = scaledView();
    view.fitToScreen = fitted;
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintOnce(s, view, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_Paint100Scaled(benchmark::State &state) { paintBench(state, 100, false); }
void BM_Paint100kScaled(benchmark::State &state) { paintBench(state, 100000, false); }
void BM_Paint100kFitted(benchmark::State &state) { paintBench(state, 100000, true); }

// The baseline: one plain filled rectangle per interval, where the fitted
// column puts its boxes, in the types' colours.
void BM_FillRects100k(benchmark::State &state)
{
    const model::Section s = makeSection(100000);
    const std::vector<double> tops = plot::columnTops(s);
    const double scale = plot::fitScale(kH, tops.back());
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        toolkit::Graphics g(&painter);
        for (qint64 i = 1; i <= s.nIntervals(); ++i) {
            const auto &iv = s.intervalAt(i);
            const double y = plot::heightToY(tops[size_t(i)], kH, scale, 0);
            g.ForeColor = s.lithType[size_t(iv.type)].kolor;
            g.FillRect(81, y + 1, s.lithType[size_t(iv.type)].width * 1.42, iv.thickness * scale);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Paint100Scaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint100kScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint100kFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRects100k)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *a, const char *b, double target) {
        if (!reporter.seconds.count(a) || !reporter.seconds.count(b))
            return;
        const double r = reporter.seconds[a] / reporter.seconds[b];
        std::printf("%-20s / %-20s = %6.2f  (target <= %.1f) %s\n", a, b, r, target,
                    r <= target ? "ok" : "MISSED");
    };
    ratio("BM_Paint100kScaled", "BM_Paint100Scaled", 2.0);
    ratio("BM_Paint100kFitted", "BM_FillRects100k", 1.5);
    benchmark::Shutdown();
    return 0;
}
