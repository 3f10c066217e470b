// Reading a section data table: time against merely splitting the same text
// into lines and TAB fields, time per row at 1,000 and at 1,000,000
// intervals, and memory per interval.
//
// Before the Google Benchmark runs, a summary is printed with the figures the
// reader is held to, each compared with its target (a miss makes the program
// exit 1): read / split at 1,000,000 intervals (at most 4), time per row at
// 1,000,000 / at 1,000 (at most 1.3), peak memory of a read of the file in a
// fresh process and memory kept by the section, per interval (each at most 2
// KB). Times are CPU times of the thread that reads (user and system, its
// page faults included), so that other work holding the machine's cores
// stays out of them: medians of rounds that take turns, given cold (fresh pages
// from the system for every read) and warm (memory the process holds), each
// with the baseline and both sizes under the same rule (what a read made is
// freed after its timing, and the page faults of each read are printed).
// The baseline is the split alone in both: the cold read pays for its fresh
// pages, which the memory targets bound, and the machine's cost of them (the
// first write of fresh memory, a run of the same rounds) is printed beside.
// The load average is printed before and after, as other work on the machine
// moves the figures.
//
// Beside them, the clearing of the wide vector state that the UTM conversion
// makes on entry (LatLon_UTM::ll2utm, toolkit::clearUpperVectorState) is
// timed alone: the projection of 1,000,000 positions, each after a name
// lookup in a QHash as a row makes, through ll2utm and through the same
// projection without the clearing, in turns, by the thread's CPU time; the
// clearing must never cost (with / without at most 1.1).

#include "io/section_table/section_table_reader.h"
#include "model/latlon_utm.h"
#include "model/vocabularies.h"
#include "support.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringView>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The baseline: every line split into its TAB fields, nothing converted.
qsizetype splitOnly(QStringView text) { return benchsupport::splitFields(text, u'\t'); }

model::Section emptySection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

const QString &table(int n)
{
    static std::map<int, QString> cache;
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, benchsupport::sectionTableText(n)).first;
    return it->second;
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

constexpr const char *kPeakChild = "--peak-of-read";

// The child's side of the memory figures: in a process that has done nothing
// but start and load the built-in lithology list (which the program holds
// from its start), File > Open's reading of the file, through the same
// function. Prints the peak of resident memory the read added and the heap
// the section kept, in bytes.
int peakOfReadChild(const char *path)
{
    const model::Section start = emptySection();
    QString lithClass, group;
    model::Color colour = 0;
    model::findInMacroVovorDB(QStringLiteral("Sandstone"), lithClass, group, colour);
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    // From here on the peak counts this read only.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    const long rss0 = benchsupport::statusKiB("VmRSS");
    const size_t heap0 = heapInUse();
    const sectiontable::ReadOutcome out =
        sectiontable::readSectionTable(file, start, sectiontable::ReadMode::Replace);
    if (!out)
        return 3;
    std::printf("%ld %zu\n", (benchsupport::statusKiB("VmHWM") - rss0) * 1024, heapInUse() - heap0);
    return 0;
}

// Lets every block the process frees go back to the system (cold: each read
// gets fresh pages, small and large alike) or keeps it (warm: reads reuse
// memory the process holds). Either way the baseline, the small read and the
// large read all run under the same rule.
//
// Cold takes two documented means of glibc: blocks of 64 KiB and more are
// mapped for themselves and unmapped when freed, and the free memory of the
// heap goes back to the system between reads (malloc_trim, untimed). A
// return of the heap's top alone (M_TRIM_THRESHOLD) is not enough: the small
// read's blocks come from free chunks below memory the heap still holds, so
// it would touch no fresh page while the large read pays for thousands.
void freshPagesForEveryRead(bool fresh)
{
    const int threshold = fresh ? 64 * 1024 : 1 << 30;
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
    malloc_trim(0);
}

// Page faults (minor: pages the system hands the process) since the start.
long pageFaults()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The projection of every row's base position, each after a lookup of the
// row's lithology name in a hash, with or without the clearing on the
// conversion's entry.
void projectAfterLookups(const QHash<QString, qint64> &names, bool clear)
{
    static const QString kNames[] = {QStringLiteral("Sandstone"), QStringLiteral("Shale"),
                                     QStringLiteral("Siltstone"), QStringLiteral("limestone")};
    double sum = 0;
    for (int i = 1; i <= 1000000; ++i) {
        sum += double(names.value(kNames[i % 4], -1));
        qint64 zone[3] = {0, 0, 0};
        double easting = 0, northing = 0;
        const double longitude = -105.0 - (i % 1000) * 1e-3, latitude = 40.0 + ((i + 1) % 1000) * 1e-3;
        if (clear)
            LatLon_UTM::ll2utm(longitude, latitude, easting, northing, zone, false);
        else
            LatLon_UTM::ll2utmWithoutClearing(longitude, latitude, easting, northing, zone, false);
        sum += easting + northing;
    }
    benchmark::DoNotOptimize(sum);
}

void printVectorStateSummary()
{
    QHash<QString, qint64> names;
    names.insert(QStringLiteral("Sandstone"), 0);
    names.insert(QStringLiteral("Shale"), 1);
    const std::vector<double> m = benchsupport::interleavedMedians(
        15, {[&] { projectAfterLookups(names, true); }, [&] { projectAfterLookups(names, false); }}, {},
        benchsupport::Clock::ThreadCpu);
    std::printf("projection of 1000000 positions after name lookups: with the vector state cleared "
                "%.1f ms, without %.1f ms, ratio %.2f (target <= 1.1) %s\n",
                m[0] * 1e3, m[1] * 1e3, m[0] / m[1],
                benchsupport::verdict(m[0] / m[1], 1.1, "projection, cleared / not cleared"));
}

void printSummary()
{
    printVectorStateSummary();
    constexpr int big = 1000000;
    constexpr int rows = big + big / 10; // intervals and samples
    constexpr int reps = 7;
    const model::Section start = emptySection();

    // Memory, measured in a fresh process that reads the file as File > Open
    // does: what this process already did cannot hide any of it.
    {
        QTemporaryFile file;
        if (file.open()) {
            file.write(benchsupport::sectionTableText(big).toUtf8());
            file.close();
            QProcess child;
            child.start(QStringLiteral("/proc/self/exe"),
                        {QString::fromLatin1(kPeakChild), file.fileName()});
            child.waitForFinished(-1);
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            if (child.exitCode() == 0 && figures.size() == 2) {
                const double peak = figures[0].toDouble() / big, kept = figures[1].toDouble() / big;
                std::printf("memory of a read of %d intervals in a fresh process: peak %.0f B/interval, "
                            "kept by the section %.0f B/interval\n",
                            big, peak, kept);
                benchsupport::atMost("peak memory of the read, bytes per interval", peak, 2048);
                benchsupport::atMost("memory kept by the section, bytes per interval", kept, 2048);
            } else {
                std::printf("memory of a read in a fresh process: the child failed (%d)\n",
                            child.exitCode());
                benchsupport::fail("the memory of a read: the child process gave no figures");
            }
        } else {
            benchsupport::fail("the memory of a read: no temporary file for the table");
        }
    }
    const QString &small = table(1000);
    const QString &large = table(big);
    const auto read = [&](const QString &t) {
        auto out = sectiontable::readSectionTable(QStringView(t), start,
                                                  sectiontable::ReadMode::Replace);
        benchmark::DoNotOptimize(out);
    };
    // One untimed pass of each, so that no timed run pays for first use
    // (code, the built-in lithology list, the time zone).
    benchmark::DoNotOptimize(splitOnly(large));
    read(small);
    read(large);

    // Medians. The small read, about a millisecond, is timed 20 times a
    // round, each a run of its own, so that the rule of the regime (cold:
    // the heap's free memory returned before every read) holds for every one
    // of them as for the large read.
    constexpr int smallRuns = 20;
    std::vector<double> largeReads; // cold, then warm
    // What a timed read made is freed after its timing, as freeing is not
    // reading: else the large read would also pay, timed, for handing its
    // pages back, which the small reads' returns do untimed.
    std::optional<sectiontable::ReadOutcome> made;
    const auto keep = [&](const QString &t) {
        made = sectiontable::readSectionTable(QStringView(t), start, sectiontable::ReadMode::Replace);
    };
    const auto report = [&](const char *regime, bool fresh) {
        std::vector<std::function<void()>> runs = {
            [&] { benchmark::DoNotOptimize(splitOnly(large)); }, [&] { keep(large); },
            [] { benchsupport::firstWrite(benchsupport::kPageCostBytes); }};
        for (int k = 0; k < smallRuns; ++k)
            runs.push_back([&] { keep(small); });
        const auto between = [&] {
            made.reset();
            if (fresh)
                malloc_trim(0);
        };
        between();
        const std::vector<double> m = benchsupport::interleavedMedians(reps, runs, between,
                                                                       benchsupport::Clock::ThreadCpu);
        const double split = m[0], readLarge = m[1];
        double readSmall = 0;
        for (int k = 0; k < smallRuns; ++k)
            readSmall += m[size_t(3 + k)] / smallRuns;
        largeReads.push_back(readLarge);
        // The pages each read is handed, once more and untimed, as the regime gives them.
        const auto faultsOf = [&](const QString &t) {
            between();
            const long before = pageFaults();
            keep(t);
            const long faults = pageFaults() - before;
            between();
            return faults;
        };
        const long faultsSmall = faultsOf(small), faultsLarge = faultsOf(large);
        if (fresh)
            benchsupport::printPageCost(m[2]);
        std::printf("%s: read %d intervals + %d samples %.1f ms, split only %.1f ms, "
                    "ratio %.2f (target <= 4) %s\n",
                    regime, big, big / 10, readLarge * 1e3, split * 1e3, readLarge / split,
                    benchsupport::verdict(readLarge / split, 4, std::string(regime) + ": read / split"));
        const double perRow = (readLarge / rows) / (readSmall / 1100);
        std::printf(
            "%s: time per row %.0f ns at 1000, %.0f ns at %d, ratio %.2f "
            "(target <= 1.3) %s\n",
            regime, readSmall / 1100 * 1e9, readLarge / rows * 1e9, big, perRow,
            benchsupport::verdict(perRow, 1.3, std::string(regime) + ": time per row, large / small"));
        std::printf("%s: page faults per 1000 rows: %.1f at 1000, %.1f at %d\n", regime,
                    double(faultsSmall) * 1000 / 1100, double(faultsLarge) * 1000 / rows, big);
    };

    // Cold, as the first File > Open of a session: the section's memory comes
    // fresh from the system. The split keeps nothing, so it never pays for
    // that, and on a virtual machine whose host maps every fresh page (a
    // first write of 11-15 us per 4 KiB page) it weighs on the read: the
    // section's large arrays lie on huge pages (toolkit/huge_pages.h), one
    // fresh page per 2 MiB.
    freshPagesForEveryRead(true);
    report("cold", true);
    // Warm: the reads reuse memory the process holds, as the split does, so
    // the figures compare the reading itself with the splitting.
    freshPagesForEveryRead(false);
    report("warm", false);
    std::printf("cold read - warm read %.1f ms\n", (largeReads[0] - largeReads[1]) * 1e3);
    std::fflush(stdout);
}

void BM_SplitOnly(benchmark::State &state)
{
    const QString &text = table(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(splitOnly(text));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 11 / 10);
}

void BM_ReadSectionTable(benchmark::State &state)
{
    const QString &text = table(int(state.range(0)));
    const model::Section start = emptySection();
    for (auto _ : state) {
        auto out = sectiontable::readSectionTable(QStringView(text), start,
                                                  sectiontable::ReadMode::Replace);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 11 / 10);
}

BENCHMARK(BM_SplitOnly)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSectionTable)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kPeakChild) == 0)
        return peakOfReadChild(argv[2]);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
