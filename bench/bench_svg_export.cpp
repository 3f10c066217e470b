// Building the SVG document of a section's column.
//
// BM_BuildSvg/N: the document of an N-interval section fitted to the canvas.
// BM_SvgVersusDataTable: the document of 100,000 intervals fitted to the
// canvas over writing the section data table of the same section, measured
// in the same run (target: at most 2).

#include "export/svg/svg_document.h"
#include "io/section_table/section_table_writer.h"
#include "model/vocabularies.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace {

// A field section: standard types plus formations, every interval named,
// with grain sizes, notes and positions, and a sample in every tenth interval.
model::Section makeSection(int n)
{
    model::Section s;
    model::StandardDataTypes(s);
    for (int k = 0; k < 6; ++k) {
        model::Lithology f;
        f.name = QStringLiteral("Formation %1").arg(k);
        f.kolor = model::makeColor(40 * k, 10, 200);
        f.width = 50 + k;
        s.FmType.push_back(f);
    }
    s.intervals.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        model::interval &iv = s.intervals[size_t(i)];
        iv.type = i % s.nLithologyTypes();
        iv.thickness = 0.1 + (i % 97) * 0.037;
        iv.GS_top = i % 5;
        iv.GS_base = (i + 2) % 5;
        iv.FMType = i % 6;
        iv.name = s.FmType[size_t(i % 6)].name;
        iv.strike = (i * 7) % 360 + 0.5;
        iv.dip = (i % 45) * 1.25;
        iv.Long_base = -111.123456 + i * 1e-6;
        iv.Lat_base = 36.654321 + i * 1e-6;
        iv.elevation = 1500.0 + i * 0.013;
        iv.seconds = 1.5e9 + i * 613.25;
        iv.notes = QStringLiteral("Cross-bedded, fining upward; burrows %1").arg(i);
        iv.method = QStringLiteral("Jacob Staff");
    }
    for (int i = 0; i < n; i += 10) {
        model::Sample smp;
        smp.ID = QStringLiteral("S-%1").arg(i);
        smp.Interval_num = i + 1;
        smp.DistAboveBase = i * 0.2;
        s.samples.push_back(smp);
    }
    return s;
}

plot::ColumnView canvas()
{
    plot::ColumnView v;
    v.W = 444;
    v.H = 620;
    v.fitToScreen = true;
    return v;
}

double bestSeconds(const std::function<void()> &work)
{
    double best = 1e300;
    for (int r = 0; r < 3; ++r) { // the best of three keeps other load out of the figure
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) * 1e-9);
    }
    return best;
}

void BM_BuildSvg(benchmark::State &state)
{
    const model::Section s = makeSection(int(state.range(0)));
    const plot::RandomInt random = plot::defaultRandom();
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto doc = svg_Module::buildSVG(s, canvas(), random);
        bytes = doc ? doc->size() : 0;
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_BuildSvg)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SvgVersusDataTable(benchmark::State &state)
{
    model::Section s = makeSection(100000);
    const plot::RandomInt random = plot::defaultRandom();
    double ratio = 0;
    for (auto _ : state) {
        const double svg = bestSeconds([&] {
            benchmark::DoNotOptimize(svg_Module::buildSVG(s, canvas(), random));
        });
        const double table = bestSeconds([&] {
            benchmark::DoNotOptimize(sectiontable::writeDataTableUtf8(s));
        });
        ratio = svg / table;
        state.counters["svg_ms"] = svg * 1e3;
        state.counters["table_ms"] = table * 1e3;
    }
    state.counters["svg_over_table"] = ratio;
    if (ratio > 2)
        state.SkipWithError("the SVG document takes more than 2x the time of the data table");
}
BENCHMARK(BM_SvgVersusDataTable)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
