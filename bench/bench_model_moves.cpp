// What an interval edit in the middle of a million intervals costs the model,
// measured alone, with and without the structures that keep it small:
//
// - The column's tops summed in runs (model::Tops) against a plain running sum
//   of the same heights: a change of one height in the middle sums one run
//   and the runs' starts again, where the plain sum redoes half a million
//   tops. Target: the runs cost at most 0.1 of the plain sum.
// - The samples' places kept beside their records (model::SampleList)
//   against the places kept in the records themselves: the 50,000 samples
//   above the edit (one sample in ten intervals) are lifted by the change of
//   thickness. What the arrays save is memory traffic: a place moved in them
//   reads and writes sixteen bytes that lie side by side, a place moved in
//   its record a line of memory of its own. That shows only when the memory
//   is not already in the processor's caches, as after the user's last edit
//   (a paint, the lists and other programs ran since): every timed edit here
//   starts after a walk of memory larger than the last-level cache,
//   untimed, so that both ways read their data from memory. The arrays are
//   lifted as an interval edit lifts them (the first sample above found by a
//   search, those from it on moved in one pass); the records are walked.
//   Measured 0.21-0.25 on an AMD EPYC (family 26) at a load of 13-16 when
//   the arrays were walked too. Target: the places beside the records cost
//   at most 0.5 of the places in them.
// - The samples' order on the column after an interval holding a sample is
//   deleted (a million intervals, one sample in ten): taken over from the
//   order before, the samples above only renumbered, as the list's journal of
//   insertions and removals allows (plot::keptSampleOrder), against the order
//   sorted anew, as it is when the list cannot tell where the samples went.
//   The deletion and the tops are untimed. The order kept is changed in
//   place, where a sort makes a new one: what that saves is the first write
//   to memory fresh from the system, which costs more than the sort on a
//   virtual machine whose host maps each page. Both are measured in one run,
//   every block of 64 KiB and more mapped afresh (as in a session that has
//   given its memory back) and every block reused from the heap; measured
//   0.07-0.14 and 0.6-1.05 on an AMD EPYC under a hypervisor. Targets: at
//   most 0.5 with fresh memory, at most 1.2 with reused memory (the journal
//   must not cost where there is nothing to save).
// - The same after a sample is added in the middle of a million intervals
//   each holding one: the new sample put in its place in the kept order by a
//   search, the entries above it moved up, against the order sorted anew.
//   The same targets. In both the highest sample is listed first, so that
//   the order is kept in arrays (samples listed by height are their own
//   order, below, and so are those with a few out of place).
// - The samples' order after Update Interval lifts half a million samples of
//   a million intervals each holding one: listed from the base up, the
//   samples are their own order by height, and only those the edit reached
//   are looked at; against the same samples with the highest listed first,
//   whose order is kept in arrays and changed in place.
//   Measured 0.35 at a load of 2. Target: at most 0.6.
// - The heights of half a million samples that an edit below them moves,
//   each worked out from its new base (model::SampleMover, which finds the
//   decimal place they are rounded at once for each decade it meets),
//   against movedSampleHeight sample by sample, which finds the place anew
//   for each. Target: at most 0.8.
// - The same half a million samples (a million intervals each holding one)
//   moved by an Update Interval below them (SampleList::moveSamplesAbove):
//   standing on their bases, so that only their drawn heights are lifted
//   and the column gives their heights when read, against the same samples
//   in a list on no column, each placed over its new base at the edit
//   (heightAfterMove), after a walk of memory larger than the last-level
//   cache, as an edit meets them. In the thread's CPU time. Target: at most
//   0.3.
//
// Both ways of each take turns over the rounds, and the medians are compared;
// a miss makes the program exit 1.

#include "model/column_tops.h"
#include "model/interval_editing.h"
#include "model/records.h"
#include "model/revisioned_list.h"
#include "model/sample_editing.h"
#include "model/sample_list.h"
#include "model/tops.h"
#include "plot/sample_order.h"
#include "support.h"
#include "toolkit/random.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t kIntervals = 1000000;
constexpr size_t kEdited = kIntervals / 2; // the height changed, from 0
constexpr int kRounds = 41;
constexpr double kKeptFresh = 0.5;
constexpr double kKeptReused = 1.2;
constexpr double kOwnOrder = 0.6;

std::vector<double> randomHeights()
{
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> height(0.05, 3.0);
    std::vector<double> h(kIntervals);
    for (double &v : h)
        v = height(gen);
    return h;
}

void topsInRuns(benchmark::State &state)
{
    std::vector<double> runHeights = randomHeights(), plainHeights = runHeights;
    model::Tops runs(runHeights);
    std::vector<double> plain(kIntervals + 1, 0.0);
    for (size_t k = 1; k <= kIntervals; ++k)
        plain[k] = plain[k - 1] + plainHeights[k - 1];
    bool flip = false, plainFlip = false;
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(
            kRounds,
            {[&] {
                 runHeights[kEdited] += (flip = !flip) ? 1.0 : -1.0;
                 runs.resum(runHeights, kEdited, kEdited + 1);
                 benchmark::DoNotOptimize(runs.back());
             },
             [&] {
                 plainHeights[kEdited] += (plainFlip = !plainFlip) ? 1.0 : -1.0;
                 for (size_t k = kEdited + 1; k <= kIntervals; ++k)
                     plain[k] = plain[k - 1] + plainHeights[k - 1];
                 benchmark::DoNotOptimize(plain.back());
             }});
        benchsupport::meetsTarget(state, "runs", m[0], "running_sum", m[1], 0.1,
                                  "tops summed in runs cost more than 0.1 of a plain running sum");
    }
}

// Memory to walk between timed edits: the last-level cache (as the C
// library reports it, at least 64 MB) and 64 MB more.
std::vector<char> &cacheSweep()
{
    static std::vector<char> sweep = [] {
        const long lastLevel = std::max({sysconf(_SC_LEVEL3_CACHE_SIZE), sysconf(_SC_LEVEL2_CACHE_SIZE), 0L});
        return std::vector<char>(std::max<size_t>(size_t(lastLevel), size_t(64) << 20) + (size_t(64) << 20),
                                 1);
    }();
    return sweep;
}

// Writes a byte of every line of the sweep, so that what the last edit read
// and wrote is out of the caches.
void evictCaches()
{
    std::vector<char> &sweep = cacheSweep();
    for (size_t k = 0; k < sweep.size(); k += 64)
        ++sweep[k];
    benchmark::DoNotOptimize(sweep.data());
}

model::Sample sampleIn(size_t interval)
{
    model::Sample s;
    s.ID = QStringLiteral("S%1").arg(interval);
    s.description = QStringLiteral("sampled");
    s.Type = QStringLiteral("Rock");
    s.Interval_num = qint64(interval);
    s.DistAboveBase = double(interval) * 1.5;
    return s;
}

void samplePlaces(benchmark::State &state)
{
    // One sample in ten intervals, in the order of their intervals.
    model::SampleList beside;
    model::RevisionedList<model::Sample> inRecords;
    std::vector<qint64> recordIntervals; // which samples an edit picks, as the records held them
    for (size_t i = 5; i <= kIntervals; i += 10) {
        beside.push_back(sampleIn(i));
        inRecords.push_back(sampleIn(i));
        recordIntervals.push_back(qint64(i));
    }
    const qint64 above = qint64(kEdited) + 1;
    const std::vector<qint64> &intervals = beside.intervals();
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(
            kRounds,
            {[&] {
                 // As an interval edit lifts them: the first above found by a
                 // search among the ascending ones, those from it on lifted.
                 const auto ascending = intervals.begin() + std::ptrdiff_t(beside.ascendingCount());
                 const auto first = std::upper_bound(intervals.begin(), ascending, above);
                 beside.liftAscending(size_t(first - intervals.begin()), beside.size(), 0.25, 0);
             },
             [&] {
                 inRecords.changeSome([&](size_t at) { return recordIntervals[at] > above; },
                                      [](model::Sample &sample, size_t) {
                                          sample.DistAboveBase += 0.25;
                                          return true;
                                      });
             }},
            evictCaches);
        benchsupport::meetsTarget(state, "beside", m[0], "in_records", m[1], 0.5,
                                  "samples' places beside their records cost more than 0.5 of "
                                  "places in the records");
    }
}

// The highest sample listed first: every other one lies below it, so that
// the samples' own order is far from their order by height, which is then
// kept in arrays.
void listHighestFirst(model::Section &s)
{
    const model::Sample highest = s.sampleAt(s.nSamples());
    s.samples.erase(s.samples.cend() - 1);
    s.samples.insert(s.samples.cbegin(), highest);
}

// The samples' order after an edit: kept through the list's journal of
// moves, or sorted anew (the cache emptied first, untimed). `edit` makes the
// edit in the section; `sampleEvery`: a sample in every so many intervals;
// `what` names the edit in the targets' lines.
void orderAfter(benchmark::State &state, const std::string &what, int sampleEvery,
                const std::function<void(model::Section &)> &edit)
{
    benchsupport::SectionOptions options;
    options.sampleEvery = sampleEvery;
    options.sampleFirst = sampleEvery / 2;
    model::Section s = benchsupport::makeSection(int(kIntervals), options);
    listHighestFirst(s);
    const auto order = [&s] {
        benchmark::DoNotOptimize(plot::keptSampleOrder(s, *model::keptThicknessTops(s)).get());
    };
    order();
    if (plot::keptSampleOrder(s, *model::keptThicknessTops(s))->samplesOwnOrder)
        benchsupport::fail("the samples' order is not kept in arrays");
    // After each timed order, untimed: the edit is made, the tops are summed
    // again, and before a sort the kept order is dropped. The two ways take
    // turns, the kept one first.
    int next = 0;
    bool fresh = true;
    const auto editNext = [&] {
        edit(s);
        (void)model::keptThicknessTops(s);
        next = 1 - next;
        if (next == 1)
            s.sampleOrderCache = {};
        if (fresh)
            malloc_trim(0);
    };
    for (auto _ : state) {
        for (const bool f : {true, false}) {
            fresh = f;
            // Documented means of glibc: with a low threshold every block of
            // 64 KiB and more is mapped for itself and given back when freed;
            // with a high one every block comes from the heap and goes back to
            // it.
            const int threshold = fresh ? 64 * 1024 : 1 << 30;
            mallopt(M_MMAP_THRESHOLD, threshold);
            mallopt(M_TRIM_THRESHOLD, threshold);
            const std::vector<double> m = benchsupport::interleavedMedians(kRounds, {order, order}, editNext);
            const std::string name = fresh ? "fresh" : "reused";
            state.counters[name + "_kept_ms"] = m[0] * 1e3;
            state.counters[name + "_sorted_ms"] = m[1] * 1e3;
            benchsupport::atMost("samples' order kept / sorted anew" + what + ", memory " + name, m[0] / m[1],
                                 fresh ? kKeptFresh : kKeptReused);
        }
    }
}

// The interval of the middle sample deleted (one sample in ten intervals).
void orderAfterDeletion(benchmark::State &state)
{
    orderAfter(state, "", 10, [](model::Section &s) {
        const qint64 k = s.sampleInterval(s.nSamples() / 2);
        if (!model::deleteInterval(s, k))
            benchsupport::fail("no interval of a sample to delete");
    });
}

// A sample added in the middle interval, a million samples, one in each
// interval: it is put in its place in the kept order by a search.
void orderAfterAddition(benchmark::State &state)
{
    orderAfter(state, " after a sample added", 1, [](model::Section &s) {
        const qint64 k = s.nIntervals() / 2;
        const qint64 at = s.nSamples() / 2;
        model::Sample smp;
        smp.Interval_num = k;
        smp.distWithinInverval = 0.1;
        smp.DistAboveBase = (*model::keptThicknessTops(s))[size_t(k - 1)] + 0.1;
        s.samples.insert(s.samples.cbegin() + at, smp);
    });
}
// The samples' order after Update Interval lifts the half million samples
// above the middle interval (a million intervals, each holding one), samples
// listed from the base up, which are their own order by height and are only
// looked at where the edit reached them, against the same samples with the
// highest listed first, whose order is kept in arrays and
// changed in place (the two ways take turns, each section edited after its
// own order, untimed).
void ownOrderAfterLift(benchmark::State &state)
{
    benchsupport::SectionOptions options;
    options.sampleEvery = 1;
    model::Section own = benchsupport::makeSection(int(kIntervals), options), arrays = own;
    listHighestFirst(arrays);
    model::Section *last = &own;
    const auto order = [&last](model::Section &s) {
        return [&last, &s] {
            benchmark::DoNotOptimize(plot::keptSampleOrder(s, *model::keptThicknessTops(s)).get());
            last = &s;
        };
    };
    const auto lift = [&last] {
        model::Section &s = *last;
        const qint64 k = s.nIntervals() / 2;
        model::IntervalValues v;
        v.thickness = s.intervalAt(k).thickness == 1.5 ? 0.75 : 1.5;
        v.type = 0;
        toolkit::SeededRandom random(1);
        if (!model::updateInterval(s, k, v, random))
            benchsupport::fail("Update Interval changed nothing");
        (void)model::keptThicknessTops(s);
    };
    order(own)();
    order(arrays)();
    if (!plot::keptSampleOrder(own, *model::keptThicknessTops(own))->samplesOwnOrder
        || plot::keptSampleOrder(arrays, *model::keptThicknessTops(arrays))->samplesOwnOrder)
        benchsupport::fail("the samples' own order is not where it was meant to be");
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(kRounds, {order(own), order(arrays)},
                                                                       lift);
        state.counters["own_ms"] = m[0] * 1e3;
        state.counters["arrays_ms"] = m[1] * 1e3;
        benchsupport::atMost("samples' own order / order in arrays, after a lift of half a million",
                             m[0] / m[1], kOwnOrder);
    }
}

// Half a million samples, one 0.2 into each of the upper half of a million
// beds of 0.37, moved by a bed of 1.07 added below them.
void movedHeights(benchmark::State &state)
{
    constexpr size_t n = 500000;
    std::vector<double> bases(n), above(n), within(n, 0.2), out(n);
    for (size_t i = 0; i < n; ++i) {
        bases[i] = 0.37 * double(n + i);
        above[i] = model::heightAboveSectionBase(bases[i], within[i]);
    }
    const double column = 0.37 * 2 * n, change = 1.07;
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(
            kRounds,
            {[&] {
                 model::SampleMover mover(column);
                 for (size_t i = 0; i < n; ++i)
                     out[i] = mover(above[i], within[i], bases[i], bases[i] + change);
                 benchmark::DoNotOptimize(out.data());
             },
             [&] {
                 for (size_t i = 0; i < n; ++i)
                     out[i] = model::movedSampleHeight(above[i], within[i], bases[i], bases[i] + change,
                                                       column);
                 benchmark::DoNotOptimize(out.data());
             }});
        benchsupport::meetsTarget(state, "mover", m[0], "one_by_one", m[1], 0.8,
                                  "the moved heights cost more than 0.8 of their working out one by one");
    }
}

// The column the samples stand on, as it stands.
struct FixedColumn : model::SampleColumn {
    std::shared_ptr<const model::Tops> tops;
    std::shared_ptr<const model::Tops> thicknessTops() const override { return tops; }
};

void samplesOnBases(benchmark::State &state)
{
    constexpr size_t n = 1000000;
    std::vector<double> thicknesses(n, 0.37);
    FixedColumn column;
    column.tops = std::make_shared<const model::Tops>(thicknesses);
    const model::Tops &tops = *column.tops;
    model::SampleList onBases;
    onBases.reserve(n);
    for (size_t k = 1; k <= n; ++k) {
        model::Sample s;
        s.Interval_num = qint64(k);
        s.distWithinInverval = 0.05;
        s.DistAboveBase = model::heightAboveSectionBase(tops[k - 1], 0.05);
        onBases.push_back(s);
    }
    model::SampleList placed = onBases; // on no column
    onBases.standOn(&column);
    for (size_t i = 0; i < n; ++i)
        onBases.standOnBase(i);
    const qint64 lowest = qint64(n / 2);
    const double size = tops.back();
    int round = 0;
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(
            kRounds,
            {[&] {
                 model::CompensatedSum change;
                 change.add(round++ % 2 ? 0.13 : -0.13);
                 onBases.moveSamplesAbove(lowest, 0, tops, change, size);
             },
             [&] {
                 model::CompensatedSum change;
                 change.add(round % 2 ? 0.13 : -0.13);
                 placed.moveSamplesAbove(lowest, 0, tops, change, size);
             }},
            [&] { evictCaches(); }, benchsupport::Clock::ThreadCpu);
        benchsupport::meetsTarget(state, "on_bases", m[0], "placed", m[1], 0.3,
                                  "moving samples that stand on their bases costs more than 0.3 of "
                                  "placing each over its new base at the edit");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::pair<const char *, void (*)(benchmark::State &)> measures[] = {
        {"Tops/runs_over_running_sum", topsInRuns},
        {"SamplePlaces/beside_over_in_records", samplePlaces},
        {"SampleOrder/kept_over_sorted", orderAfterDeletion},
        {"SampleOrderAdded/kept_over_sorted", orderAfterAddition},
        {"SampleOrderOwn/own_over_arrays", ownOrderAfterLift},
        {"MovedHeights/mover_over_one_by_one", movedHeights},
        {"SamplesOnBases/on_bases_over_placed", samplesOnBases},
    };
    for (const auto &[name, measure] : measures)
        benchmark::RegisterBenchmark(name, measure)->Iterations(1)->Unit(benchmark::kMillisecond);
    return benchsupport::runBenchmarks(argc, argv);
}
