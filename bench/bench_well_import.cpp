// OK of the "Add Well Data" sheet on a table of formation tops whose every
// row names a formation and a lithology of its own, into a new window's
// section: each row looks its names up among the types made so far, so a
// lookup that grows with the types makes the import grow with the square of
// the rows. Targets:
// - 50,000 rows in under a second of CPU time;
// - 100,000 rows in at most 2.6 times the time of 50,000: the import grows
//   with its rows, not their square.
// The two sizes are timed in turn, round after round, each by the CPU time
// of the thread that imports (user and system, its page faults included), so
// that other work holding the machine's cores stays out of the figure; the
// best round of each is compared. A miss fails the benchmark and the program
// exits 1.

#include "import/well_data/well_import.h"
#include "model/vocabularies.h"
#include "support.h"
#include "toolkit/random.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSmall = 50000;
constexpr int kLarge = 100000;
constexpr double kSmallTargetSeconds = 1.0;
constexpr double kGrowthTarget = 2.6;
constexpr int kRounds = 7;

// A well of n formations under a heading, tops as depths 2 m apart, each
// row with a formation and a lithology no other row names.
welldata::WellSheet wellSheet(int n)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(n) + 1);
    rows.push_back({QStringLiteral("Formation"), QStringLiteral("Top"), QStringLiteral("Lithology")});
    for (int i = 0; i < n; ++i)
        rows.push_back({QStringLiteral("Formation %1").arg(i), QString::number(2.0 * i),
                        QStringLiteral("Rock %1").arg(i)});
    welldata::WellSheet sheet;
    sheet.grid = welldata::WellGrid(rows);
    sheet.headerLines = QStringLiteral("1");
    sheet.totalDepth = QString::number(2.0 * n + 10);
    sheet.columns.formation = 0;
    sheet.columns.top = 1;
    sheet.columns.lithology = 2;
    return sheet;
}

const welldata::WellSheet &sheetOf(int n)
{
    static const welldata::WellSheet small = wellSheet(kSmall);
    static const welldata::WellSheet large = wellSheet(kLarge);
    return n == kSmall ? small : large;
}

// OK into a new window's section; the intervals it added.
qint64 importInto(const welldata::WellSheet &sheet)
{
    model::Section s;
    model::StandardDataTypes(s);
    toolkit::SeededRandom random(7);
    const welldata::WellImport result = welldata::importWell(s, sheet, 1.5e9, random);
    return result.added.value_or(-1);
}

struct Figures {
    double smallSeconds = 0, largeSeconds = 0;
    double growth() const { return largeSeconds / smallSeconds; }
};

const Figures &figures()
{
    static const Figures f = [] {
        importInto(sheetOf(kSmall)); // first use of the code and the allocator
        const std::vector<double> best = benchsupport::interleavedBests(
            kRounds,
            {[] { benchmark::DoNotOptimize(importInto(sheetOf(kSmall))); },
             [] { benchmark::DoNotOptimize(importInto(sheetOf(kLarge))); }},
            {}, benchsupport::Clock::ThreadCpu);
        return Figures{best[0], best[1]};
    }();
    return f;
}

void printSummary()
{
    const Figures &f = figures();
    std::printf(
        "well import, a formation and a lithology of its own per row, CPU time, best of %d "
        "rounds in turn: %d rows %.3f s (target < %.1f s: %s); %d rows %.3f s, ratio %.2f (target <= %.1f: "
        "%s)\n",
        kRounds, kSmall, f.smallSeconds, kSmallTargetSeconds,
        benchsupport::verdict(f.smallSeconds, kSmallTargetSeconds, "50,000 rows, seconds"), kLarge,
        f.largeSeconds, f.growth(), kGrowthTarget,
        benchsupport::verdict(f.growth(), kGrowthTarget, "100,000 rows / 50,000 rows"));
    std::fflush(stdout);
}

void BM_WellImport(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        if (importInto(sheetOf(n)) != n) {
            state.SkipWithError("the import did not take every well row");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    const Figures &f = figures();
    state.counters[n == kSmall ? "seconds" : "large_over_small"] = n == kSmall ? f.smallSeconds : f.growth();
}

BENCHMARK(BM_WellImport)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
