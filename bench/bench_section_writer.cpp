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
// BM_WriteVersusCostModel: Save Data's writing of 1,000,000 intervals to a
// file over what a cost model says a sound writer takes for the same table
// (target: at most 0.94). The model (ModelRows) makes every row with
// standard parts: each of its 14 numbers by std::to_chars at 15 significant
// digits, its whole numbers by std::to_chars, its texts by Qt's UTF-8
// encoder, its date by localtime_r; and it writes the writer's own bytes,
// made beforehand, to a file in the same chunks through the same file writes.
// The two take turns a chunk at a time (saveInTurns). On a 15-core virtual
// machine at load 2-19 the model took 1.0-1.7 s for 270 MB (the writing of
// the bytes 0.06-0.09 s of it) and Save Data 0.84-0.90 of that. The figure
// moves from one half hour to the next by up to 5 %, with the machine, and
// holds within 1 % in a run; a writer a sixth slower gives 7/6 of it, at
// least 0.98. So 0.94 leaves room for the machine and fails such a writer.
// Printed beside: Save Data over the writing of its bytes alone
// (write_over_copy, 14-17 in these turns).
// BM_DecimalShortestFirst: the decimal text of the numbers of 1,000,000 rows
// (toolkit::decimalChars, which starts from the shortest digits that read
// back as the value) over the same text found by rounding to 15 digits for
// every number (target: at most 1, it must never cost; it saves about a tenth).
// Each ratio is of the medians (the scaling: the bests; the cost model: the
// median of each round's ratio) of rounds that take turns in one run, each
// side timed by the CPU time of the thread that runs it (user and system,
// its page faults included), so that other work holding the machine's cores
// stays out of the figures; a miss fails the benchmark and the program exits 1.

#include "io/section_table/section_table_writer.h"
#include "model/vocabularies.h"
#include "support.h"
#include "toolkit/numbers.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;
constexpr int kRounds = 5;
constexpr int kModelRounds = 5;
constexpr int kScalingRounds = 9;
constexpr double kWriteOverModelTarget = 0.94;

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

// What a sound writer costs to make the rows of the table, done with
// standard parts only: every number as std::to_chars writes it at 15
// significant digits, every whole number (the row's number, the parts of its
// date, a colour) by std::to_chars, every text encoded as UTF-8 by Qt's
// encoder, every date turned into local time by the C library, each cell
// ended by a TAB and gathered into a chunk of the writer's size. The chunk
// is dropped: writing bytes to the file is the copy's part. Nothing of it
// calls the program's writer or its cells, so that it never moves with them.
class ModelRows {
public:
    explicit ModelRows(const model::Section &s)
        : s_(s)
    {
        // The grain sizes of each lithology type, its class looked up once.
        for (qint64 k = 0; k < s.nLithologyTypes(); ++k)
            grainSizes_.push_back(&model::grainSizeVocabulary(s, k));
    }

    // The rows are made from interval `first` on, the last followed by the first.
    void start(qint64 first)
    {
        next_ = first;
        made_ = 0;
        at_ = chunk_.data();
    }
    // Makes the next `count` rows.
    void make(qint64 count)
    {
        for (; count > 0; --count) {
            row(next_, s_.intervalAt(next_));
            next_ = next_ < s_.nIntervals() ? next_ + 1 : 1;
        }
    }
    // The bytes made since the start.
    qint64 made() const { return made_ + (at_ - chunk_.data()); }

private:
    void row(qint64 n, const model::interval &iv)
    {
        const bool hasType = iv.type >= 0 && iv.type < s_.nLithologyTypes();
        const model::Lithology *lith = hasType ? &s_.lithType[size_t(iv.type)] : nullptr;
        const qint64 fm = model::formationIndex(s_, iv);
        const model::Lithology *formation = fm >= 0 ? &s_.FmType[size_t(fm)] : nullptr;
        top_ += iv.thickness;

        integer(n);
        text(lith ? QStringView(lith->name) : QStringView());
        for (double v : {iv.thickness, top_, iv.strike, iv.dip, iv.Long_base, iv.Lat_base, iv.Long_top,
                         iv.Lat_top, iv.HzAccuracy, iv.elevation, iv.VtAccuracy})
            number(v);
        const std::time_t t = std::isfinite(iv.seconds) ? std::time_t(std::floor(iv.seconds)) : 0;
        std::tm parts{};
        localtime_r(&t, &parts);
        for (int v : {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                      parts.tm_sec})
            integer(v);
        for (const QString &id : iv.Samples)
            text(id);
        text(iv.notes);
        text(iv.method);
        integer(lith ? lith->kolor : iv.kolor);
        number(lith ? lith->width : model::kFallbackTypeWidth);
        text(iv.baseBoundary >= 0 && iv.baseBoundary < s_.baseBoundaryTypes.size()
                 ? QStringView(s_.baseBoundaryTypes.at(iv.baseBoundary))
                 : QStringView());
        const QStringList &grains = hasType ? *grainSizes_[size_t(iv.type)] : s_.GrainSzClastics;
        for (qint64 g : {iv.GS_top, iv.GS_base})
            text(g >= 0 && g < grains.size() ? QStringView(grains.at(g)) : QStringView());
        text(iv.name);
        integer(formation ? formation->kolor : 0);
        number(formation ? formation->width : model::kFallbackTypeWidth);
        number(iv.velocity);
        at_[-1] = '\n';
    }

    void number(double v)
    {
        char *o = room(32);
        at_ = std::to_chars(o, o + 32, v, std::chars_format::general, 15).ptr;
        *at_++ = '\t';
    }
    void integer(qint64 v)
    {
        char *o = room(24);
        at_ = std::to_chars(o, o + 24, v).ptr;
        *at_++ = '\t';
    }
    void text(QStringView t)
    {
        char *o = room(utf8_.requiredSpace(t.size()) + 1);
        at_ = utf8_.appendToBuffer(o, t);
        *at_++ = '\t';
    }
    // Room for n bytes: a chunk that has reached the writer's size is dropped.
    char *room(qsizetype n)
    {
        const qsizetype used = at_ - chunk_.data();
        if (used >= sectiontable::kChunkBytes || qsizetype(chunk_.size()) - used < n) {
            made_ += used;
            if (qsizetype(chunk_.size()) < n)
                chunk_.resize(size_t(n));
            at_ = chunk_.data();
        }
        return at_;
    }

    const model::Section &s_;
    std::vector<const QStringList *> grainSizes_;
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<char> chunk_ = std::vector<char>(size_t(sectiontable::kChunkBytes + 64 * 1024));
    char *at_ = chunk_.data();
    qint64 made_ = 0;
    qint64 next_ = 1;
    double top_ = 0;
};

// One Save Data of the large section to a file, the model's making and its
// copy taking turns with it a chunk at a time: when the writer hands on a
// chunk, the model makes as many rows (of the other half of the section, as
// far from what the writer reads as the writer's rows are from what it read
// before) and the copy writes the same bytes to a file of its own. Each side
// is timed by the thread's CPU time in its turns, so that the load of the
// machine, which moves within a second by half at times, falls on both alike.
struct Turns {
    double write = 0, making = 0, copy = 0;
    qint64 written = -1, copied = -1, modelled = -1;
};

Turns saveInTurns(model::Section &s, const QByteArray &text, ChunkFile &file, ChunkFile &copyFile,
                  ModelRows &model)
{
    Turns t;
    file.start();
    copyFile.start();
    model.start(s.nIntervals() / 2 + 1);
    qsizetype copied = 0;
    double mark = benchsupport::threadCpuSeconds();
    const bool taken = sectiontable::writeDataTableChunks(s, [&](QByteArrayView chunk) {
        const bool ok = file.write(chunk);
        const double made = benchsupport::threadCpuSeconds();
        t.write += made - mark;
        const qint64 rows = std::count(chunk.begin(), chunk.end(), '\n');
        const double modelFrom = benchsupport::threadCpuSeconds();
        model.make(rows);
        const double copyFrom = benchsupport::threadCpuSeconds();
        const qsizetype n = std::min(chunk.size(), text.size() - copied);
        copyFile.write(QByteArrayView(text).sliced(copied, n));
        copied += n;
        mark = benchsupport::threadCpuSeconds();
        t.making += copyFrom - modelFrom;
        t.copy += mark - copyFrom;
        return ok;
    });
    t.write += benchsupport::threadCpuSeconds() - mark;
    t.written = taken ? file.finish() : -1;
    t.copied = copyFile.finish();
    t.modelled = model.made();
    return t;
}

void BM_WriteVersusCostModel(benchmark::State &state)
{
    model::Section &s = section(kLarge);
    if (s.nSamples() > 0) {
        state.SkipWithError("the cost model makes interval rows only");
        return;
    }
    // The same bytes, made beforehand: the copy writes them in the writer's
    // chunks through the same file writes, so that it and the writer differ
    // only in the making of the text.
    const QByteArray text = sectiontable::writeDataTableUtf8(s);
    ChunkFile file, copyFile;
    ModelRows model(s);
    std::vector<Turns> rounds;
    for (auto _ : state) {
        for (int r = 0; r < kModelRounds; ++r)
            rounds.push_back(saveInTurns(s, text, file, copyFile, model));
    }
    std::vector<double> write, making, copy, ratios;
    for (const Turns &t : rounds) {
        if (t.written != text.size() || t.copied != text.size()) {
            state.SkipWithError("the file did not take every byte of the table");
            return;
        }
        write.push_back(t.write);
        making.push_back(t.making);
        copy.push_back(t.copy);
        ratios.push_back(t.write / (t.making + t.copy));
    }
    const double ratio = benchsupport::median(ratios);
    state.counters["bytes"] = double(text.size());
    state.counters["model_bytes"] = double(rounds.back().modelled);
    state.counters["write_ms"] = benchsupport::median(write) * 1e3;
    state.counters["making_ms"] = benchsupport::median(making) * 1e3;
    state.counters["copy_ms"] = benchsupport::median(copy) * 1e3;
    state.counters["write_over_copy"] = benchsupport::median(write) / benchsupport::median(copy);
    // Also on a miss, which shows no counter.
    std::string perRound;
    for (double r : ratios)
        perRound += ' ' + std::to_string(r).substr(0, 5);
    std::printf(
        "Save Data of %lld bytes: %.0f ms; the model: making %.0f ms, the copy %.1f ms; write / model "
        "by round:%s\n",
        static_cast<long long>(text.size()), benchsupport::median(write) * 1e3,
        benchsupport::median(making) * 1e3, benchsupport::median(copy) * 1e3, perRound.c_str());
    benchsupport::meetsTarget(state, "write_over_model", ratio, kWriteOverModelTarget,
                              "Save Data costs more than its target over what the model says a sound "
                              "writer's making and writing of the same table cost");
}
BENCHMARK(BM_WriteVersusCostModel)->Iterations(1)->Unit(benchmark::kMillisecond);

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
