// Writing the section data table.
//
// BM_WriteDataTable/N: the whole table of an N-interval section.
// BM_WriterScaling: time per row at 100,000 intervals over time per row at
// 1,000, measured in the same run (target: at most 1.3).
// BM_WriteVersusRead: writing 100,000 intervals over reading the same text
// back, measured in the same run (target: at most 1.5).

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/vocabularies.h"
#include "support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// A section whose rows carry what field work gives: positions, dates, notes
// of a few lines, sample IDs, contacts, grain sizes, formations, velocities.
model::Section makeSection(int nIntervals)
{
    benchsupport::SectionOptions o;
    o.rows = benchsupport::SectionOptions::Rows::Field;
    o.types = benchsupport::SectionOptions::Types::Own;
    o.formations = 6;
    o.everyField = true;
    return benchsupport::makeSection(nIntervals, o);
}

double secondsToWrite(model::Section &s, int repeats)
{
    return benchsupport::bestSeconds(3,
                                     [&] {
                                         for (int k = 0; k < repeats; ++k)
                                             benchmark::DoNotOptimize(sectiontable::writeDataTableUtf8(s));
                                     })
        / repeats;
}

void BM_WriteDataTable(benchmark::State &state)
{
    model::Section s = makeSection(int(state.range(0)));
    benchsupport::timeOutput(state, [&] { return sectiontable::writeDataTableUtf8(s).size(); });
}
BENCHMARK(BM_WriteDataTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriterScaling(benchmark::State &state)
{
    model::Section small = makeSection(1000);
    model::Section large = makeSection(100000);
    double ratio = 0;
    for (auto _ : state) {
        const double perRowSmall = secondsToWrite(small, 100) / 1000;
        const double perRowLarge = secondsToWrite(large, 1) / 100000;
        ratio = perRowLarge / perRowSmall;
    }
    benchsupport::meetsTarget(state, "per_row_ratio_100k_over_1k", ratio, 1.3,
                              "time per row at 100,000 intervals exceeds 1.3x that at 1,000");
}
BENCHMARK(BM_WriterScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WriteVersusRead(benchmark::State &state)
{
    model::Section s = makeSection(100000);
    model::Section window;
    model::StandardDataTypes(window);
    const QByteArray text = sectiontable::writeDataTableUtf8(s);
    double write = 0, read = 0;
    for (auto _ : state) {
        write = secondsToWrite(s, 1);
        // The sections read are kept until the rounds are over: freeing them is not reading.
        std::vector<sectiontable::ReadOutcome> outcomes;
        outcomes.reserve(3);
        read = benchsupport::bestSeconds(3, [&] {
            outcomes.push_back(sectiontable::readSectionTable(text, window, sectiontable::ReadMode::Replace));
        });
        if (std::any_of(outcomes.begin(), outcomes.end(), [](const auto &o) { return !o; })) {
            state.SkipWithError("the reader rejected the written table");
            return;
        }
    }
    benchsupport::meetsTarget(state, "write", write, "read", read, 1.5,
                              "writing takes more than 1.5x the time of reading the same text");
}
BENCHMARK(BM_WriteVersusRead)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsupport::runBenchmarks(argc, argv); }
