// Finding the interval that holds a sample height (the work done when the
// height above the section base loses the focus). Reports in one run, for
// 100,000 intervals: the search against merely summing the thicknesses once
// (target: at most 1.5x, so the search adds nothing beyond its one prefix
// sum), and the interval-by-interval search with a sum per interval on 2,000
// intervals for scale.

#include "model/computations.h"
#include "model/sample_editing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

model::Section makeSection(int n)
{
    model::Section s;
    s.intervals.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        model::interval iv;
        iv.thickness = 0.5 + (i % 5) * 0.25; // mean 1
        s.intervals.push_back(iv);
    }
    return s;
}

std::map<std::string, double> g_seconds;

void BM_Locate(benchmark::State &state)
{
    const model::Section s = makeSection(int(state.range(0)));
    const double d = double(state.range(0)) * 0.6;
    for (auto _ : state)
        benchmark::DoNotOptimize(model::locateHeight(s, d));
}

void BM_PrefixSumOnly(benchmark::State &state)
{
    const model::Section s = makeSection(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(model::cumulativeThicknessTops(s));
}

void BM_SumPerInterval(benchmark::State &state)
{
    const model::Section s = makeSection(int(state.range(0)));
    const double d = double(state.range(0)) * 0.6;
    for (auto _ : state) {
        qint64 found = 0;
        for (qint64 i = 1; i <= s.nIntervals() && !found; ++i) {
            const double top = model::thicknessToTop(s, i);
            if (d <= top && d >= top - s.intervalAt(i).thickness)
                found = i;
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_Locate)->Arg(100000);
BENCHMARK(BM_PrefixSumOnly)->Arg(100000);
BENCHMARK(BM_SumPerInterval)->Arg(2000);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            g_seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double locate = g_seconds["BM_Locate/100000"];
    const double prefix = g_seconds["BM_PrefixSumOnly/100000"];
    if (locate > 0 && prefix > 0)
        std::printf("search / prefix sum, 100000 intervals: %.2fx (target <= 1.5x)\n", locate / prefix);
    benchmark::Shutdown();
    return 0;
}
