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

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>

namespace {

// A section whose rows carry what field work gives: positions, dates, notes
// of a few lines, sample IDs, contacts, grain sizes, formations, velocities.
model::Section makeSection(int nIntervals)
{
    model::Section s;
    s.units = "m";
    s.baseBoundaryTypes = {"", "Sharp", "Erosional", "Gradational"};
    s.GrainSzCarb = {"mud", "wacke", "pack", "grain", "rud & bound"};
    s.GrainSzClastics = {"clay", "silt", "vf", "f", "m", "c", "vc", "gran", "pebb", "cobb", "boul"};
    for (int k = 0; k < 12; ++k) {
        model::Lithology l;
        l.name = QStringLiteral("Lithology %1").arg(k);
        l.type = k % 3 == 0 ? QStringLiteral("carbonate") : QStringLiteral("siliciclastic");
        l.kolor = model::makeColor(20 * k, 255 - 20 * k, 7 * k);
        l.width = 30 + 5 * k;
        s.lithType.push_back(l);
    }
    for (int k = 0; k < 6; ++k) {
        model::Lithology f;
        f.name = QStringLiteral("Formation %1").arg(k);
        f.kolor = model::makeColor(40 * k, 10, 200);
        f.width = 50 + k;
        s.FmType.push_back(f);
    }
    s.intervals.resize(size_t(nIntervals));
    for (int i = 0; i < nIntervals; ++i) {
        model::interval &iv = s.intervals[size_t(i)];
        iv.type = i % 12;
        iv.thickness = 0.1 + (i % 97) * 0.037;
        iv.strike = (i * 7) % 360 + 0.5;
        iv.dip = (i % 45) * 1.25;
        iv.Long_base = -111.123456 + i * 1e-6;
        iv.Lat_base = 36.654321 + i * 1e-6;
        iv.Long_top = iv.Long_base + 1e-5;
        iv.Lat_top = iv.Lat_base + 1e-5;
        iv.HzAccuracy = 3.27 + (i % 5);
        iv.elevation = 1500.0 + i * 0.013;
        iv.VtAccuracy = 4.91;
        iv.seconds = 1.5e9 + i * 613.25;
        iv.Samples = {QStringLiteral("S-%1").arg(i)};
        iv.notes = QStringLiteral("Cross-bedded, fining upward.\nRipples at the top; burrows %1").arg(i);
        iv.method = QStringLiteral("Jacob Staff");
        iv.baseBoundary = i % 4;
        iv.GS_top = i % 5;
        iv.GS_base = (i + 2) % 5;
        iv.name = s.FmType[size_t(i % 6)].name;
        iv.FMType = i % 6;
        iv.velocity = 2500.0 + i % 300;
    }
    return s;
}

double secondsToWrite(model::Section &s, int repeats)
{
    double best = 1e300;
    for (int r = 0; r < 3; ++r) { // the best of three keeps other load out of the figure
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < repeats; ++k)
            benchmark::DoNotOptimize(sectiontable::writeDataTableUtf8(s));
        best = std::min(best, double(t.nsecsElapsed()) * 1e-9 / repeats);
    }
    return best;
}

void BM_WriteDataTable(benchmark::State &state)
{
    model::Section s = makeSection(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = sectiontable::writeDataTableUtf8(s);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = double(bytes);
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
    state.counters["per_row_ratio_100k_over_1k"] = ratio;
    if (ratio > 1.3)
        state.SkipWithError("time per row at 100,000 intervals exceeds 1.3x that at 1,000");
}
BENCHMARK(BM_WriterScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WriteVersusRead(benchmark::State &state)
{
    model::Section s = makeSection(100000);
    model::Section window;
    model::StandardDataTypes(window);
    const QByteArray text = sectiontable::writeDataTableUtf8(s);
    double ratio = 0;
    for (auto _ : state) {
        const double write = secondsToWrite(s, 1);
        double read = 1e300;
        for (int r = 0; r < 3; ++r) {
            QElapsedTimer t;
            t.start();
            auto outcome = sectiontable::readSectionTable(text, window, sectiontable::ReadMode::Replace);
            read = std::min(read, double(t.nsecsElapsed()) * 1e-9);
            if (!outcome) {
                state.SkipWithError("the reader rejected the written table");
                return;
            }
        }
        ratio = write / read;
        state.counters["write_ms"] = write * 1e3;
        state.counters["read_ms"] = read * 1e3;
    }
    state.counters["write_over_read"] = ratio;
    if (ratio > 1.5)
        state.SkipWithError("writing takes more than 1.5x the time of reading the same text");
}
BENCHMARK(BM_WriteVersusRead)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
