// Writing the section data table, up to 1,000,000 intervals.
//
// BM_WriteDataTable/N: the whole table of an N-interval section, as Copy
// Section makes it.
// BM_SaveInChunks/N: the same table as Save Data writes it, in chunks as it
// is made (each handed on, here to nothing, and its room used again).
// BM_WriterScaling: Save Data's time per row at 1,000,000 intervals over its
// time per row at 1,000 (target: at most 1.3). In chunks the large save
// needs no more memory than the small one, so neither pays for fresh pages;
// the machine's cost of them (a run of the same rounds) is printed beside.
// BM_WriteVersusCopy: Save Data's writing of 1,000,000 intervals to a file
// over writing the same bytes, made beforehand, to it in the same chunks
// through the same file writes (target: at most 20). The writer makes every
// number's shortest decimal text and every field's text, the copy only moves
// bytes into the file: on an 8-core virtual machine at load 10-20 the writer
// took 14-16 times the copy (1.3 s against 0.09 s for 270 MB), so 20 leaves
// room for the machine and fails a writer that grows a third slower.
// BM_DecimalShortestFirst: the decimal text of the numbers of 1,000,000 rows
// (toolkit::decimalChars, which starts from the shortest digits that read
// back as the value) over the same text found by rounding to 15 digits for
// every number (target: at most 1, it must never cost; it saves about a tenth).
// Each ratio is of the medians (the scaling: the bests) of rounds that take
// turns in one run, each side timed by the CPU time of the thread that runs
// it (user and system, its page faults included), so that other work holding
// the machine's cores stays out of the figures; a miss fails the benchmark
// and the program exits 1.

#include "io/section_table/section_table_writer.h"
#include "model/vocabularies.h"
#include "support.h"
#include "toolkit/numbers.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;
constexpr int kRounds = 5;
constexpr int kScalingRounds = 9;
constexpr double kWriteOverCopyTarget = 20;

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

// Writing refreshes the intervals' colours first, as Save Data does: it takes the section to change.
model::Section &section(int n)
{
    static model::Section small = makeSection(kSmall);
    static model::Section large = makeSection(kLarge);
    return n == kSmall ? small : large;
}

void BM_WriteDataTable(benchmark::State &state)
{
    model::Section &s = section(int(state.range(0)));
    benchsupport::timeOutput(state, [&] { return sectiontable::writeDataTableUtf8(s).size(); });
}
BENCHMARK(BM_WriteDataTable)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Save Data's writing of the table, its chunks handed to nothing: the bytes written.
qint64 saveInChunks(model::Section &s)
{
    qint64 bytes = 0;
    sectiontable::writeDataTableChunks(s, [&](QByteArrayView chunk) {
        bytes += chunk.size();
        return true;
    });
    return bytes;
}

void BM_SaveInChunks(benchmark::State &state)
{
    model::Section &s = section(int(state.range(0)));
    benchsupport::timeOutput(state, [&] { return saveInChunks(s); });
}
BENCHMARK(BM_SaveInChunks)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_WriterScaling(benchmark::State &state)
{
    model::Section &small = section(kSmall);
    model::Section &large = section(kLarge);
    // The small table is written a thousand times a round, as once takes a couple of milliseconds.
    constexpr int smallRepeats = 1000;
    double ratio = 0;
    for (auto _ : state) {
        // The best of each: a round that other work on the machine slowed
        // says nothing of the save, and a busy machine slows the small saves
        // and the large one unevenly from round to round.
        const std::vector<double> m = benchsupport::interleavedBests(
            kScalingRounds,
            {[&] {
                 for (int k = 0; k < smallRepeats; ++k)
                     benchmark::DoNotOptimize(saveInChunks(small));
             },
             [&] { benchmark::DoNotOptimize(saveInChunks(large)); },
             [] { benchsupport::firstWrite(benchsupport::kPageCostBytes); }},
            {}, benchsupport::Clock::ThreadCpu);
        const double perRowSmall = m[0] / smallRepeats / kSmall;
        const double perRowLarge = m[1] / kLarge;
        state.counters["ns_per_row_1k"] = perRowSmall * 1e9;
        state.counters["ns_per_row_1M"] = perRowLarge * 1e9;
        // Beside the figures: what a fresh 4 KiB page costs here.
        state.counters["fresh_page_us"] = m[2] * 1e6 / (benchsupport::kPageCostBytes / 4096);
        ratio = perRowLarge / perRowSmall;
    }
    benchsupport::meetsTarget(state, "per_row_ratio_1M_over_1k", ratio, 1.3,
                              "time per row at 1,000,000 intervals exceeds 1.3x that at 1,000");
}
BENCHMARK(BM_WriterScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

// Writes chunks to a file as Save Data does (unbuffered, each chunk whole),
// here to a plain file that is emptied before every run.
class ChunkFile {
public:
    ChunkFile()
    {
        file_.open();
        file_.close();
        plain_.setFileName(file_.fileName());
    }
    bool start() { return plain_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered); }
    bool write(QByteArrayView chunk)
    {
        for (qsizetype done = 0; done < chunk.size();) {
            const qint64 n = plain_.write(chunk.data() + done, chunk.size() - done);
            if (n <= 0)
                return false;
            done += qsizetype(n);
        }
        return true;
    }
    qint64 finish()
    {
        const qint64 size = plain_.size();
        plain_.close();
        return size;
    }

private:
    QTemporaryFile file_;
    QFile plain_;
};

void BM_WriteVersusCopy(benchmark::State &state)
{
    model::Section &s = section(kLarge);
    // The same bytes, made beforehand: the baseline writes them in the
    // writer's chunk size through the same file writes, so the two differ
    // only in the making of the text.
    const QByteArray text = sectiontable::writeDataTableUtf8(s);
    ChunkFile file;
    double write = 0, copy = 0;
    qint64 written = -1, copied = -1;
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(
            kRounds,
            {[&] {
                 file.start();
                 sectiontable::writeDataTableChunks(s,
                                                    [&](QByteArrayView chunk) { return file.write(chunk); });
                 written = file.finish();
             },
             [&] {
                 file.start();
                 for (qsizetype at = 0; at < text.size(); at += sectiontable::kChunkBytes)
                     file.write(QByteArrayView(text).sliced(
                         at, std::min(sectiontable::kChunkBytes, text.size() - at)));
                 copied = file.finish();
             }},
            {}, benchsupport::Clock::ThreadCpu);
        write = m[0];
        copy = m[1];
    }
    if (written != text.size() || copied != text.size()) {
        state.SkipWithError("the file did not take every byte of the table");
        return;
    }
    state.counters["bytes"] = double(text.size());
    benchsupport::meetsTarget(state, "write", write, "copy", copy, kWriteOverCopyTarget,
                              "making the table's text takes more than its target over writing the "
                              "same bytes");
}
BENCHMARK(BM_WriteVersusCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DecimalShortestFirst(benchmark::State &state)
{
    // The numbers the rows of the large table write as decimal text.
    std::vector<double> values;
    for (const model::interval &iv : section(kLarge).intervals)
        values.insert(values.end(),
                      {iv.thickness, iv.strike, iv.dip, iv.Long_base, iv.Lat_base, iv.Long_top, iv.Lat_top,
                       iv.velocity});
    const auto textOfAll = [&](int (*chars)(double, char *)) {
        char buf[toolkit::kDecimalCharsMax];
        qint64 length = 0;
        for (double v : values)
            length += chars(v, buf);
        benchmark::DoNotOptimize(length);
    };
    double ratio = 0;
    for (auto _ : state) {
        const std::vector<double> m = benchsupport::interleavedMedians(
            kRounds,
            {[&] { textOfAll(toolkit::decimalChars); }, [&] { textOfAll(toolkit::decimalCharsByRounding); }},
            {}, benchsupport::Clock::ThreadCpu);
        state.counters["shortest_first_ms"] = m[0] * 1e3;
        state.counters["rounding_ms"] = m[1] * 1e3;
        ratio = m[0] / m[1];
    }
    benchsupport::meetsTarget(state, "shortest_first_over_rounding", ratio, 1.0,
                              "starting from the shortest digits costs more than the rounding alone");
}
BENCHMARK(BM_DecimalShortestFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsupport::runBenchmarks(argc, argv); }
