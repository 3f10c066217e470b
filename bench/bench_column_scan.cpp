// File > Parse Column on a field spreadsheet of 20,000 lines and 30
// comma-separated columns: the scan and the fill of the dialog's preview
// model, against merely splitting the same text into its lines and fields
// (views of the text, nothing kept) in the same run. Target: at most 3 times
// the split. The model keeps its cells as places in the text; the view makes
// texts only of the cells it shows.

#include "import/columns/column_scan.h"
#include "toolkit/text.h"
#include "import/columns/ui/preview_model.h"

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

void printSummary()
{
    const QString &text = fieldFile();
    columnsui::PreviewModel model;
    scanAndFill(text, model); // first use of the code and the allocator
    const double views = bestSeconds(9, [&] { benchmark::DoNotOptimize(splitToViews(text)); });
    const double fill = bestSeconds(7, [&] {
        columnsui::PreviewModel fresh;
        scanAndFill(text, fresh);
        benchmark::DoNotOptimize(fresh.rowCount());
    });
    std::printf("scan + preview model of %d lines x %d columns %.1f ms, split only %.1f ms, "
                "ratio %.2f (target <= 3)\n",
                kLines, kColumns, fill * 1e3, views * 1e3, fill / views);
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
}

BENCHMARK(BM_SplitToViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAndFillPreview)->Unit(benchmark::kMillisecond);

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
