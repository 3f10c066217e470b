// Building the SVG document of a section's column, up to 1,000,000 intervals.
//
// BM_BuildSvg/N: the document of an N-interval section fitted to the canvas.
// BM_SvgVersusDataTable: the document of 1,000,000 intervals fitted to the
// canvas over writing the section data table of the same section (target: at
// most 2), the medians of rounds of both taken in turn in one run. A miss
// fails the benchmark and the program exits 1.

#include "export/svg/svg_document.h"
#include "io/section_table/section_table_writer.h"
#include "support.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

namespace {

constexpr int kLarge = 1000000;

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

// Writing the table refreshes the intervals' colours first, as Save Data
// does: it takes the section to change.
model::Section &section(int n)
{
    static model::Section small = makeSection(1000);
    static model::Section large = makeSection(kLarge);
    return n == kLarge ? large : small;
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
    const model::Section &s = section(int(state.range(0)));
    const plot::RandomInt random = plot::defaultRandom();
    benchsupport::timeOutput(state, [&]() -> qint64 {
        const auto doc = svg_Module::buildSVG(s, canvas(), random);
        return doc ? doc->size() : 0;
    });
}
BENCHMARK(BM_BuildSvg)->Arg(1000)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_SvgVersusDataTable(benchmark::State &state)
{
    model::Section &s = section(kLarge);
    const plot::RandomInt random = plot::defaultRandom();
    double svg = 0, table = 0;
    for (auto _ : state) {
        // Each document is freed after its timing.
        std::optional<QByteArray> svgDocument, tableText;
        bool made = true;
        const std::vector<double> m = benchsupport::interleavedMedians(
            5,
            {[&] {
                 auto doc = svg_Module::buildSVG(s, canvas(), random);
                 made = made && doc.has_value();
                 svgDocument = doc ? std::move(*doc) : QByteArray();
             },
             [&] { tableText = sectiontable::writeDataTableUtf8(s); }},
            [&] {
                svgDocument.reset();
                tableText.reset();
            });
        if (!made) {
            state.SkipWithError("no SVG document was made");
            return;
        }
        svg = m[0];
        table = m[1];
    }
    benchsupport::meetsTarget(state, "svg", svg, "table", table, 2,
                              "the SVG document takes more than 2x the time of the data table");
}
BENCHMARK(BM_SvgVersusDataTable)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsupport::runBenchmarks(argc, argv); }
