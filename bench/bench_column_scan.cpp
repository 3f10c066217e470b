// File > Parse Column on a field spreadsheet of 1,000,000 lines and 30
// comma-separated columns, against merely splitting the same text into its
// lines and fields (views of the text, nothing kept) in the same run:
// - the scan and the fill of the dialog's preview model: at most 3 times the
//   split. The model keeps its cells as places in the text; the view makes
//   texts only of the cells it shows;
// - "Okay": the import of every row into an empty section (lithology,
//   thickness, grain size, date and two notes columns): at most 6 times the
//   split. Each row makes one interval of a few cells; the lithology texts
//   and the dates, which repeat from row to row, are each looked up or
//   reckoned once.
// The baseline is the split alone, whatever the work keeps: what a round
// made is freed, so every round of the work takes its memory fresh, which
// the split, keeping nothing, never does. The machine's cost of that (the
// first write of fresh memory, timed in the same rounds) is printed beside
// the ratios, with the memory each piece of work takes per line.
// Both ratios are compared before the Google Benchmark runs, from the best of
// rounds of the three taken in turn in one run, each timed by the CPU time of
// the thread that runs it (user and system, its page faults included), so
// that other work holding the machine's cores stays out of the figures; a miss also fails the
// benchmark that times the work (SkipWithError), and the program exits
// 1. The load average is printed before and after: other work on the
// machine moves the figures.

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "import/columns/ui/preview_model.h"
#include "model/vocabularies.h"
#include "support.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kLines = 1000000;
constexpr int kColumns = 30;
constexpr double kFillTarget = 3;
constexpr double kImportTarget = 6;

const QString &fieldFile()
{
    static const QString text = benchsupport::spreadsheetText(kLines, kColumns);
    return text;
}

qsizetype splitToViews(QStringView text) { return benchsupport::splitFields(text, u','); }

// What File > Parse Column does with the text before the dialog shows.
void scanAndFill(const QString &text, columnsui::PreviewModel &model)
{
    const columns::ColumnScan scan = columns::scanColumns(text);
    model.setTable(columns::PreviewTable(text, scan));
}

// What "Okay" does with the filled dialog: every row after the heading into
// the empty section s.
qint64 importAll(const columnsui::PreviewModel &model, model::Section &s)
{
    s = model::Section();
    model::StandardDataTypes(s);
    columns::ImportSettings settings;
    settings.columns.lithology = 2;
    settings.columns.thickness = 3;
    settings.columns.grainSizeTop = 2;
    settings.columns.day = 33; // the date parts after the 30 fields
    settings.columns.month = 32;
    settings.columns.year = 31;
    settings.notesText = QStringLiteral("1,7");
    settings.now = 1.5e9;
    const columns::ImportResult r = columns::importRows(s, model.table(), model.checks(), settings);
    return r.imported;
}

// The ratios both benchmarks report, measured once in one run: the best of
// several rounds of each, the steps taken in turn within every round, so
// that a busy machine slows them alike. What a round made (the model, the
// section) is freed after its timing: freeing is not the work.
struct Ratios {
    double splitMs = 0, fillMs = 0, importMs = 0;
    double pageCostSeconds = 0;            // the first write of kPageCostBytes of fresh memory
    size_t fillBytes = 0, importBytes = 0; // the memory each takes at its peak
    qint64 imported = 0;
    double fill() const { return fillMs / splitMs; }
    double import() const { return importMs / splitMs; }
};

const Ratios &ratios()
{
    static const Ratios r = [] {
        const QString &text = fieldFile();
        columnsui::PreviewModel model;
        scanAndFill(text, model); // first use of the code and the allocator
        Ratios out;
        std::optional<columnsui::PreviewModel> fresh;
        std::optional<model::Section> imported;
        const auto split = [&] { benchmark::DoNotOptimize(splitToViews(text)); };
        const auto fill = [&] {
            fresh.emplace();
            scanAndFill(text, *fresh);
            benchmark::DoNotOptimize(fresh->rowCount());
        };
        const auto import = [&] {
            imported.emplace();
            out.imported = importAll(model, *imported);
        };
        const auto release = [&] {
            fresh.reset();
            imported.reset();
        };
        out.fillBytes = benchsupport::freshBytesOf(fill);
        release();
        out.importBytes = benchsupport::freshBytesOf(import);
        release();
        const std::vector<double> best = benchsupport::interleavedBests(
            7, {split, fill, import, [] { benchsupport::firstWrite(benchsupport::kPageCostBytes); }}, release,
            benchsupport::Clock::ThreadCpu);
        out.splitMs = 1e3 * best[0];
        out.fillMs = 1e3 * best[1];
        out.importMs = 1e3 * best[2];
        out.pageCostSeconds = best[3];
        return out;
    }();
    return r;
}

void printSummary()
{
    const Ratios &r = ratios();
    std::printf("%d lines x %d columns: split only %.1f ms; scan + preview model %.1f ms; import %.1f ms\n",
                kLines, kColumns, r.splitMs, r.fillMs, r.importMs);
    std::printf("fresh memory per line: scan + preview model %.0f B, import %.0f B\n",
                double(r.fillBytes) / kLines, double(r.importBytes) / kLines);
    benchsupport::printPageCost(r.pageCostSeconds);
    benchsupport::atMost("scan + preview model / split", r.fill(), kFillTarget);
    benchsupport::atMost("import / split", r.import(), kImportTarget);
    if (r.imported != kLines - 1)
        benchsupport::fail("the import did not take every data row");
    std::fflush(stdout);
}

void BM_SplitToViews(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(splitToViews(fieldFile()));
}

void BM_ScanAndFillPreview(benchmark::State &state)
{
    for (auto _ : state) {
        columnsui::PreviewModel model;
        scanAndFill(fieldFile(), model);
        benchmark::DoNotOptimize(model.rowCount());
    }
    if (benchsupport::profiling())
        return; // the profiler sees the work alone
    // Compared in the summary; here the figure goes with the run's times.
    state.counters["fill_over_split"] = ratios().fill();
    if (ratios().fill() > kFillTarget)
        state.SkipWithError("the scan and the preview take more than 3x the time of splitting the text");
}

void BM_Import(benchmark::State &state)
{
    columnsui::PreviewModel model;
    scanAndFill(fieldFile(), model);
    for (auto _ : state) {
        model::Section s;
        if (importAll(model, s) != kLines - 1) {
            state.SkipWithError("the import did not take every data row");
            return;
        }
    }
    if (benchsupport::profiling())
        return;
    state.counters["import_over_split"] = ratios().import();
    if (ratios().import() > kImportTarget)
        state.SkipWithError("the import takes more than 6x the time of splitting the text");
}

BENCHMARK(BM_SplitToViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAndFillPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
