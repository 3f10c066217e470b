// Building the SVG document of a section's column.
//
// BM_BuildSvg/N: the document of an N-interval section fitted to the canvas.
// BM_SvgVersusDataTable: the document of 100,000 intervals fitted to the
// canvas over writing the section data table of the same section, measured
// in the same run (target: at most 2).

#include "export/svg/svg_document.h"
#include "io/section_table/section_table_writer.h"
#include "support.h"

#include <benchmark/benchmark.h>

namespace {

// A field section: standard types plus formations, every interval named,
// with grain sizes, notes and positions, and a sample in every tenth interval.
model::Section makeSection(int n)
{
    benchsupport::SectionOptions o;
    o.rows = benchsupport::SectionOptions::Rows::Field;
    o.formations = 6;
    o.sampleEvery = 10;
    o.sampleId = QStringLiteral("S-%1");
    o.sampleWithin = 0;
    o.sampleRoughStep = 0.2;
    return benchsupport::makeSection(n, o);
}

plot::ColumnView canvas()
{
    plot::ColumnView v;
    v.W = 444;
    v.H = 620;
    v.fitToScreen = true;
    return v;
}

void BM_BuildSvg(benchmark::State &state)
{
    const model::Section s = makeSection(int(state.range(0)));
    const plot::RandomInt random = plot::defaultRandom();
    benchsupport::timeOutput(state, [&]() -> qint64 {
        const auto doc = svg_Module::buildSVG(s, canvas(), random);
        return doc ? doc->size() : 0;
    });
}
BENCHMARK(BM_BuildSvg)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SvgVersusDataTable(benchmark::State &state)
{
    model::Section s = makeSection(100000);
    const plot::RandomInt random = plot::defaultRandom();
    double svg = 0, table = 0;
    for (auto _ : state) {
        svg = benchsupport::bestSeconds(
            3, [&] { benchmark::DoNotOptimize(svg_Module::buildSVG(s, canvas(), random)); });
        table = benchsupport::bestSeconds(
            3, [&] { benchmark::DoNotOptimize(sectiontable::writeDataTableUtf8(s)); });
    }
    benchsupport::meetsTarget(state, "svg", svg, "table", table, 2,
                              "the SVG document takes more than 2x the time of the data table");
}
BENCHMARK(BM_SvgVersusDataTable)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsupport::runBenchmarks(argc, argv); }
