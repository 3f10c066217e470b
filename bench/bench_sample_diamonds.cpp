// The sample diamonds put on the canvas from kept images, against the same
// diamonds drawn through the surface one by one. A column of 1,000,000
// intervals with a sample in every one, fitted to a canvas of 444 x 620, draws
// a diamond on nearly every pixel row; the whole paint (built and drawn on an
// image the size of the canvas) is timed both ways, the two taking turns over
// 21 rounds, and the medians compared: with kept images the paint is to cost
// at most 0.7 of the paint without (SampleDiamonds/kept_over_drawn fails, and
// the program exits 1, when it does not). The paint of a column of 100
// intervals with a sample in each is printed beside them, for scale.
// The load average is printed before and after: other work on the machine
// moves the figures.

#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "plot/ui/figure_stamps.h"
#include "support.h"
#include "toolkit/ui/graphics.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kW = 444;
constexpr int kH = 620;
constexpr int kRounds = 21;
constexpr double kTarget = 0.7;

model::Section sampledColumn(int n)
{
    benchsupport::SectionOptions o;
    o.sampleEvery = 1;
    model::Section s = benchsupport::makeSection(n, o);
    s.raggedEdge = true;
    s.plotSchematic = true;
    return s;
}

// One whole fitted paint of the column, the diamonds from kept images or not.
std::function<void()> paintWork(const model::Section &s, bool kept)
{
    auto image = std::make_shared<QImage>(kW, kH, QImage::Format_ARGB32_Premultiplied);
    return [&s, kept, image] {
        plot::ui::stampSmallFigures = kept;
        plot::ColumnView view;
        view.W = kW;
        view.H = kH;
        const plot::ColumnPicture pic = plot::buildColumn(s, view, plot::defaultRandom());
        {
            QPainter painter(image.get());
            toolkit::Graphics g(&painter);
            plot::ui::drawItems(g, pic.items);
        }
        plot::ui::stampSmallFigures = true;
        benchmark::DoNotOptimize(image->constBits());
    };
}

void keptOverDrawn(benchmark::State &state)
{
    const model::Section large = sampledColumn(1000000);
    const model::Section small = sampledColumn(100);
    // One paint each first: the samples' order is made, the images kept.
    for (const model::Section *s : {&large, &small})
        for (bool kept : {true, false})
            paintWork(*s, kept)();
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(
            kRounds, {paintWork(large, true), paintWork(large, false), paintWork(small, true)});
        const double ratio = m[0] / m[1];
        std::printf(
            "fitted paint, 1,000,000 intervals and samples: kept images %.3f ms, drawn "
            "one by one %.3f ms: ratio %.2f (target <= %.1f) %s; 100 intervals and "
            "samples, kept images: %.3f ms\n",
            m[0] * 1e3, m[1] * 1e3, ratio, kTarget,
            benchsupport::verdict(ratio, kTarget, "fitted paint at 1M: kept images / drawn one by one"),
            m[2] * 1e3);
        state.counters["small_kept_ms"] = m[2] * 1e3;
        state.counters["kept_over_drawn"] = ratio;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("SampleDiamonds/kept_over_drawn", keptOverDrawn)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    return benchsupport::runBenchmarks(argc, argv);
}
