// "Okay" of File > Parse Column on a file whose every row names a lithology
// of its own (unit codes, as a field log may hold in its Lithology column):
// each row's text is looked for among every type the import made before it,
// and none holds it, so each row adds a type. Target: a row of 50,000 rows
// takes at most 2 times a row of 5,000, that is, the search for a text does
// not grow with the types before it.
// The 5,000 rows are imported ten times in one timed run, so that both runs
// import 50,000 rows; the two runs are taken in turn, round after round, and
// each is timed by the CPU time of the thread that runs it (so that other
// work on the machine, which holds the cores between the rounds, stays out of
// the figure), the best round of each compared. A miss makes the program
// exit 1.

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "model/vocabularies.h"
#include "support.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kSmall = 5000;
constexpr int kLarge = 50000;
constexpr int kRepeats = kLarge / kSmall;
constexpr double kGrowthTarget = 2;
constexpr int kRounds = 7;

// A heading and n rows of a unit code, none a piece of another nor of any
// type the section starts with, and a thickness.
struct Grid {
    QString text;
    std::optional<columns::PreviewTable> table;
    std::vector<bool> checked;
};

Grid gridOf(int n)
{
    Grid g;
    g.text = QStringLiteral("Lithology,Thickness\n");
    for (int i = 0; i < n; ++i)
        g.text += QStringLiteral("Unit %1,1.5\n").arg(i, 6, 10, QLatin1Char('0'));
    g.table.emplace(g.text, columns::scanColumns(g.text));
    g.checked.assign(size_t(g.table->rowCount()), true);
    return g;
}

const Grid &grid(int n)
{
    static const Grid small = gridOf(kSmall);
    static const Grid large = gridOf(kLarge);
    return n == kSmall ? small : large;
}

// "Okay" into an empty section; the types it added (every row adds one).
qint64 importAll(const Grid &g)
{
    model::Section s;
    model::StandardDataTypes(s);
    columns::ImportSettings settings;
    settings.columns.lithology = 1;
    settings.columns.thickness = 2;
    settings.now = 1.5e9;
    const columns::ImportResult r = columns::importRows(s, *g.table, g.checked, settings);
    return r.typesAdded;
}

struct Figures {
    double smallSeconds = 0, largeSeconds = 0; // for 50,000 rows each
    bool everyRowAType = false;
    double growth() const { return largeSeconds / smallSeconds; }
};

const Figures &figures()
{
    static const Figures f = [] {
        Figures out;
        out.everyRowAType = importAll(grid(kSmall)) == kSmall && importAll(grid(kLarge)) == kLarge;
        const std::vector<double> best = benchsupport::interleavedBests(
            kRounds,
            {[] {
                 for (int k = 0; k < kRepeats; ++k)
                     benchmark::DoNotOptimize(importAll(grid(kSmall)));
             },
             [] { benchmark::DoNotOptimize(importAll(grid(kLarge))); }},
            {}, benchsupport::Clock::ThreadCpu);
        out.smallSeconds = best[0];
        out.largeSeconds = best[1];
        return out;
    }();
    return f;
}

void printSummary()
{
    const Figures &f = figures();
    std::printf("column import, a lithology of its own per row, CPU time of the best of %d rounds in turn: "
                "%d x %d rows %.3f s (%.2f us a row); %d rows %.3f s (%.2f us a row)\n",
                kRounds, kRepeats, kSmall, f.smallSeconds, f.smallSeconds * 1e6 / kLarge, kLarge,
                f.largeSeconds, f.largeSeconds * 1e6 / kLarge);
    benchsupport::atMost("a row of 50,000 / a row of 5,000, distinct lithologies", f.growth(), kGrowthTarget);
    if (!f.everyRowAType)
        benchsupport::fail("the import did not add a type for every row");
    std::fflush(stdout);
}

void BM_ImportDistinctLithologies(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        if (importAll(grid(n)) != n) {
            state.SkipWithError("the import did not add a type for every row");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ImportDistinctLithologies)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
