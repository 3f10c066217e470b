// File > Parse Column on a field spreadsheet of 20,000 lines and 30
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
// Each fails visibly (SkipWithError) when it misses its target.

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "import/columns/ui/preview_model.h"
#include "model/vocabularies.h"
#include "toolkit/text.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 20000;
constexpr int kColumns = 30;
constexpr double kFillTarget = 3;
constexpr double kImportTarget = 6;

// A heading and rows as a spreadsheet exports them: numbers, words, a date
// and time, empty cells.
const QString &fieldFile()
{
    static const QString text = [] {
        static const char *liths[] = {"Sandstone", "Shale", "Siltstone", "limestone", "coal"};
        QStringList heading;
        for (int c = 1; c <= kColumns; ++c)
            heading << (c == 4 ? QStringLiteral("Date & time") : QStringLiteral("Column %1").arg(c));
        QString out = heading.join(u',') + QStringLiteral("\r\n");
        out.reserve(kLines * 200);
        for (int i = 1; i < kLines; ++i) {
            QStringList f;
            f << QStringLiteral("U%1").arg(i) << QString::fromLatin1(liths[i % 5])
              << QString::number(0.25 + (i % 17) * 0.5)
              << QStringLiteral("2016-05-%1 09:%2:00").arg(1 + i % 28).arg(i % 60, 2, 10, QLatin1Char('0'))
              << QStringLiteral("-105.%1").arg(i % 1000) << QStringLiteral("40.%1").arg(i % 1000);
            for (int c = int(f.size()); c < kColumns; ++c)
                f << (c % 7 == 0 ? QString() : QString::number((i * c) % 997));
            out += f.join(u',') + QStringLiteral("\r\n");
        }
        return out;
    }();
    return text;
}

qsizetype splitToViews(QStringView text)
{
    toolkit::LineReader lines(text);
    std::vector<QStringView> fields;
    fields.reserve(kColumns + 2);
    qsizetype total = 0;
    while (!lines.atEnd()) {
        const QStringView line = lines.next();
        fields.clear();
        for (QStringView f : line.tokenize(u','))
            fields.push_back(f);
        total += qsizetype(fields.size());
    }
    return total;
}

// What File > Parse Column does with the text before the dialog shows.
void scanAndFill(const QString &text, columnsui::PreviewModel &model)
{
    const columns::ColumnScan scan = columns::scanColumns(text);
    model.setTable(columns::PreviewTable(text, scan));
}

// What "Okay" does with the filled dialog: every row after the heading into
// an empty section.
qint64 importAll(const columnsui::PreviewModel &model)
{
    model::Section s;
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

template <typename F>
double bestSeconds(int reps, F &&f)
{
    double best = 1e300;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The ratios both benchmarks report, measured once in one run: the best of
// many rounds of each, the three taken in turn within every round, so that
// a busy machine slows them alike.
struct Ratios {
    double splitMs = 1e300, fillMs = 1e300, importMs = 1e300;
    double fill() const { return fillMs / splitMs; }
    double import() const { return importMs / splitMs; }
};

const Ratios &ratios()
{
    static const Ratios r = [] {
        const QString &text = fieldFile();
        columnsui::PreviewModel model;
        scanAndFill(text, model); // first use of the code and the allocator
        importAll(model);
        Ratios out;
        const auto split = [&] { benchmark::DoNotOptimize(splitToViews(text)); };
        const auto fill = [&] {
            columnsui::PreviewModel fresh;
            scanAndFill(text, fresh);
            benchmark::DoNotOptimize(fresh.rowCount());
        };
        const auto import = [&] { benchmark::DoNotOptimize(importAll(model)); };
        for (int round = 0; round < 15; ++round) {
            out.splitMs = std::min(out.splitMs, 1e3 * bestSeconds(1, split));
            out.fillMs = std::min(out.fillMs, 1e3 * bestSeconds(1, fill));
            out.importMs = std::min(out.importMs, 1e3 * bestSeconds(1, import));
        }
        return out;
    }();
    return r;
}

void printSummary()
{
    const Ratios &r = ratios();
    std::printf("%d lines x %d columns: split only %.1f ms; scan + preview model %.1f ms, ratio %.2f "
                "(target <= %.0f); import %.1f ms, ratio %.2f (target <= %.0f)\n",
                kLines, kColumns, r.splitMs, r.fillMs, r.fill(), kFillTarget, r.importMs, r.import(),
                kImportTarget);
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
    state.counters["fill_over_split"] = ratios().fill();
    if (ratios().fill() > kFillTarget)
        state.SkipWithError("the scan and the preview take more than 3x the time of splitting the text");
}

void BM_Import(benchmark::State &state)
{
    columnsui::PreviewModel model;
    scanAndFill(fieldFile(), model);
    for (auto _ : state) {
        if (importAll(model) != kLines - 1) {
            state.SkipWithError("the import did not take every data row");
            return;
        }
    }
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
    if (qEnvironmentVariableIsEmpty("BV_BENCH_NO_SUMMARY"))
        printSummary();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
