// Paint of the column on an image the size of the canvas, through the same
// drawing surface as the screen, at 100, 100,000 and 1,000,000 intervals,
// scrolled (a scale at which about 50 intervals are visible, half way up the
// column) and fitted to the canvas. Ratios printed after the runs, each from
// the medians of the repetitions (5 unless --benchmark_repetitions says
// otherwise; also when only the aggregates are reported):
//   - scrolled paint at 1,000,000 against scrolled paint at 100 (target: at
//     most 1.5): a paint must not grow with the section;
//   - fitted paint at 1,000,000 against fitted paint at 100,000 (at most 2);
//   - fitted paint at 100,000 against 100,000 plain filled rectangles on the
//     same image (at most 1.5).
// The load average is printed before and after: other work on the machine
// moves the figures.

#include "model/vocabularies.h"
#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "toolkit/ui/graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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
    for (int i = 0; i < n; i += std::max(1, n / 100)) { // a hundred samples
        model::Sample smp;
        smp.Interval_num = i + 1;
        smp.DistAboveBase = i + 0.5;
        s.samples.push_back(smp);
    }
    return s;
}

const model::Section &section(int n)
{
    static std::map<int, model::Section> made;
    auto it = made.find(n);
    if (it == made.end())
        it = made.emplace(n, makeSection(n)).first;
    return it->second;
}

void paintOnce(const model::Section &s, const plot::ColumnView &view, QImage &image)
{
    const plot::ColumnPicture pic = plot::buildColumn(s, view, plot::defaultRandom());
    QPainter painter(&image);
    toolkit::Graphics g(&painter);
    plot::ui::drawItems(g, pic.items);
}

void paint(benchmark::State &state, int n, bool fitted)
{
    const model::Section &s = section(n);
    plot::ColumnView view;
    view.W = kW;
    view.H = kH;
    view.fitToScreen = fitted;
    view.scaleFactor = kScale;
    view.scrollValue = 50;
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintOnce(s, view, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The baseline: one plain filled rectangle per interval, where the fitted
// column puts its boxes, in the types' colours.
void fillRects(benchmark::State &state, int n)
{
    const model::Section &s = section(n);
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

std::string paintName(bool fitted, int n)
{
    return std::string(fitted ? "Paint/fitted/" : "Paint/scrolled/") + std::to_string(n);
}
const std::string kFillRects = "FillRects/100000";

void registerAll()
{
    for (bool fitted : {false, true})
        for (int n : {100, 100000, 1000000})
            benchmark::RegisterBenchmark(paintName(fitted, n).c_str(),
                                         [=](benchmark::State &st) { paint(st, n, fitted); })
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kFillRects.c_str(), [](benchmark::State &st) { fillRects(st, 100000); })
        ->Unit(benchmark::kMillisecond);
}

// Keeps, per benchmark, the time of every repetition, or the median when
// only the aggregates are reported.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration)
                times_[name].push_back(r.GetAdjustedRealTime());
            else if (r.aggregate_name == "median")
                medians_[name] = r.GetAdjustedRealTime();
        }
    }
    // The median time of a benchmark, negative when it did not run.
    double median(const std::string &name) const
    {
        if (const auto it = medians_.find(name); it != medians_.end())
            return it->second;
        const auto it = times_.find(name);
        if (it == times_.end() || it->second.empty())
            return -1;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

double loadAverage()
{
    double load[1] = {-1};
    getloadavg(load, 1);
    return load[0];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Five repetitions unless the command line asks for another number.
    std::vector<char *> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    if (std::none_of(args.begin(), args.end(), [](const char *a) {
            return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
        }))
        args.push_back(repetitions);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    registerAll();

    // One untimed paint, so that no timed run pays for first use (fonts).
    {
        QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
        plot::ColumnView view;
        paintOnce(section(100), view, image);
    }
    std::printf("load average %.2f at the start\n", loadAverage());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const std::string &a, const std::string &b, double target) {
        const double ta = reporter.median(a), tb = reporter.median(b);
        if (ta < 0 || tb <= 0)
            return;
        const double r = ta / tb;
        std::printf("median %-22s / median %-22s = %6.2f  (target <= %.1f) %s\n", a.c_str(),
                    b.c_str(), r, target, r <= target ? "ok" : "MISSED");
    };
    ratio(paintName(false, 1000000), paintName(false, 100), 1.5);
    ratio(paintName(true, 1000000), paintName(true, 100000), 2.0);
    ratio(paintName(true, 100000), kFillRects, 1.5);
    std::printf("load average %.2f at the end\n", loadAverage());
    benchmark::Shutdown();
    return 0;
}
