// Reading a section data table: time against merely splitting the same text
// into lines and TAB fields, time per row at 1,000 and at 100,000 intervals,
// and memory per interval.
//
// Before the Google Benchmark runs, a summary is printed with the figures the
// reader is held to: read / split at 100,000 intervals (at most 4), time per
// row at 100,000 / at 1,000 (at most 1.3), peak memory of a read and memory
// kept by the section, per interval (at most 2 KB). Times are given cold
// (fresh pages from the system for every read) and warm (memory the process
// holds), each with the baseline and both sizes under the same rule, and the
// machine's cost of touching the section's memory beside them.

#include "io/section_table/section_table_reader.h"
#include "model/vocabularies.h"
#include "toolkit/text.h"

#include <QStringList>
#include <QStringView>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A version-3 table of n intervals and n / 10 samples, as a field app writes
// it: a handful of lithologies and formations, dates over a month, notes,
// velocities.
QString makeTable(int n)
{
    static const char *liths[] = {"Sandstone", "Shale", "Siltstone", "limestone", "Conglomerate",
                                  "coal", "Mudstone", "dolostone", "Chert", "Tuff"};
    static const char *formations[] = {"Dakota", "Morrison", "Mancos", "Entrada", "_"};
    QString out = sectiontable::headerText(3, u"m") + u'\n';
    out.reserve(qsizetype(n) * 190);
    double top = 0;
    for (int i = 1; i <= n; ++i) {
        const double t = 0.25 + (i % 17) * 0.5;
        top += t;
        QStringList f;
        f << QString::number(i) << QString::fromLatin1(liths[i % 10]) << QString::number(t)
          << QString::number(top) << QString::number(i % 360) << QString::number(i % 90)
          << QStringLiteral("-105.%1").arg(i % 1000) << QStringLiteral("40.%1").arg(i % 1000)
          << QStringLiteral("-105.%1").arg((i + 1) % 1000)
          << QStringLiteral("40.%1").arg((i + 1) % 1000) << QStringLiteral("5.0")
          << QStringLiteral("1600.5") << QStringLiteral("10.0") << QStringLiteral("2016")
          << QStringLiteral("05") << QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
          << QStringLiteral("%1:%2:%3")
                 .arg(i % 24, 2, 10, QLatin1Char('0'))
                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                 .arg((i * 7) % 60, 2, 10, QLatin1Char('0'))
          << (i % 10 == 1 ? QStringLiteral("S%1").arg(i) : QStringLiteral("_"))
          << (i % 3 == 0 ? QStringLiteral("cross bedded|ripples on top") : QStringLiteral("_"))
          << QStringLiteral("Tape") << QStringLiteral("200150100") << QStringLiteral("60")
          << QStringLiteral("Sharp") << QStringLiteral("f") << QStringLiteral("m")
          << QString::fromLatin1(formations[(i / 100) % 5]) << QStringLiteral("010020030")
          << QStringLiteral("40") << QString::number(1500 + i % 3000);
        out += f.join(u'\t') + u'\n';
    }
    out += u'\n';
    out += sectiontable::sampleHeaderText() + u'\n';
    for (int j = 0; j < n / 10; ++j) {
        const int i = j * 10 + 1;
        out += QStringLiteral("S%1\t%1\t0.1\t%2\t-105.1\t40.2\t5\t1600\t10\t2016\t05\t03\t"
                              "09:10:00\t%3\tfine|grained\n")
                   .arg(i)
                   .arg(1.0 + i)
                   .arg(j % 4 == 0 ? QStringLiteral("Rock") : QStringLiteral("Fossil"));
    }
    return out;
}

// The baseline: every line split into its TAB fields, nothing converted.
qsizetype splitOnly(QStringView text)
{
    toolkit::LineReader lines(text);
    std::vector<QStringView> fields;
    fields.reserve(32);
    qsizetype total = 0;
    while (!lines.atEnd()) {
        const QStringView line = lines.next();
        fields.clear();
        for (QStringView f : line.tokenize(u'\t'))
            fields.push_back(f);
        total += qsizetype(fields.size());
    }
    return total;
}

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
        it = cache.emplace(n, makeTable(n)).first;
    return it->second;
}

template <typename F>
double bestSeconds(int reps, F &&f)
{
    double best = 1e300;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

long maxRssKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Lets every block the process frees go back to the system (cold: each read
// gets fresh pages, small and large alike) or keeps it (warm: reads reuse
// memory the process holds). Either way the baseline, the small read and the
// large read all run under the same rule.
void freshPagesForEveryRead(bool fresh)
{
    const int threshold = fresh ? 64 * 1024 : 1 << 30;
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
    malloc_trim(0);
}

void printSummary()
{
    constexpr int big = 100000;
    const model::Section start = emptySection();

    // Memory first, while the process is still small. The text comes in as
    // bytes, as from a file: decoding is part of the read.
    size_t sectionBytes = 0;
    {
        const QByteArray bytes = makeTable(big).toUtf8();
        malloc_trim(0);
        const long rss0 = maxRssKiB();
        const size_t heap0 = heapInUse();
        sectiontable::ReadOutcome out =
            sectiontable::readSectionTable(bytes, start, sectiontable::ReadMode::Replace);
        const long rss1 = maxRssKiB();
        const size_t heap1 = heapInUse();
        if (!out)
            std::printf("read failed: %s\n", qPrintable(out.failure.reason));
        sectionBytes = heap1 - heap0;
        std::printf("memory: peak added by a read %.0f B/interval, kept by the section "
                    "%.0f B/interval (target <= 2048)\n",
                    double(rss1 - rss0) * 1024.0 / big, double(sectionBytes) / big);
    }

    const QString &small = table(1000);
    const QString &large = table(big);
    const auto read = [&](const QString &t) {
        auto out = sectiontable::readSectionTable(QStringView(t), start,
                                                  sectiontable::ReadMode::Replace);
        benchmark::DoNotOptimize(out);
    };
    std::vector<double> largeReads; // cold, then warm
    // One untimed pass of each, so that no timed run pays for first use
    // (code, the built-in lithology list, the time zone).
    benchmark::DoNotOptimize(splitOnly(large));
    read(small);
    read(large);

    const auto report = [&](const char *regime) {
        const double split = bestSeconds(9, [&] { benchmark::DoNotOptimize(splitOnly(large)); });
        const double readLarge = bestSeconds(5, [&] { read(large); });
        largeReads.push_back(readLarge);
        const double readSmall = bestSeconds(50, [&] { read(small); });
        std::printf("%s: read 100000 intervals + 10000 samples %.1f ms, split only %.1f ms, "
                    "ratio %.2f (target <= 4)\n",
                    regime, readLarge * 1e3, split * 1e3, readLarge / split);
        std::printf("%s: time per row %.0f ns at 1000, %.0f ns at 100000, ratio %.2f "
                    "(target <= 1.3)\n",
                    regime, readSmall / 1100 * 1e9, readLarge / 110000 * 1e9,
                    (readLarge / 110000) / (readSmall / 1100));
    };

    // Cold, as the first File > Open of a session: the section's memory comes
    // fresh from the system. The split keeps nothing, so it never pays for
    // that; what the first touch of the section's memory costs on this
    // machine is printed beside it (on a virtual machine it can outweigh the
    // reading itself).
    freshPagesForEveryRead(true);
    const size_t touchBytes = std::max<size_t>(sectionBytes, 1);
    const double touch = bestSeconds(3, [&] {
        char *p = static_cast<char *>(std::malloc(touchBytes));
        std::memset(p, 1, touchBytes);
        benchmark::DoNotOptimize(p);
        std::free(p);
    });
    std::printf("this machine: first touch of the %.0f MB a 100000-interval section holds "
                "%.1f ms\n",
                double(touchBytes) / (1 << 20), touch * 1e3);
    report("cold");
    // Warm: the reads reuse memory the process holds, as the split does, so
    // the figures compare the reading itself with the splitting.
    freshPagesForEveryRead(false);
    report("warm");
    std::printf("cold read - warm read %.1f ms, against %.1f ms for the first touch of the "
                "section's memory alone\n",
                (largeReads[0] - largeReads[1]) * 1e3, touch * 1e3);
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

BENCHMARK(BM_SplitOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSectionTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // BV_BENCH_NO_SUMMARY=1 skips the summary (for profiling one benchmark).
    if (qEnvironmentVariableIsEmpty("BV_BENCH_NO_SUMMARY"))
        printSummary();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
