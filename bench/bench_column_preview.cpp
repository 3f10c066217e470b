// The preview grid of File > Parse Column drawing a file whose one line is a
// cell of 1,000,000 characters, against the same file with a cell of ten, in
// the same run: at most 3 times. The grid shows a cell cut to what a column
// can show, so a long line is shaped and drawn like a short one (drawn
// whole, a cell of 10 MB took 23 s). Each round paints the dialog's grid as
// the screen would; the two are taken in turn, the best of several rounds
// compared before the Google Benchmark runs, and a miss exits non-zero. The
// load average is printed before and after: other work on the machine moves
// the figures.

#include "import/columns/ui/parse_text_file_window.h"
#include "support.h"

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr qsizetype kLongCell = 1000000;
constexpr double kTarget = 3;

// A file of a heading and one line whose notes cell is `cellLength` long.
QString fileWithCell(qsizetype cellLength)
{
    return QStringLiteral("Lith\tThick\tNotes\nsand\t2\t") + QString(cellLength, u'x') + u'\n';
}

// The dialog as the command shows it, filled with the file.
std::unique_ptr<ParseTextFileWindow> dialogFor(const QString &text)
{
    auto d = std::make_unique<ParseTextFileWindow>(nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->ParseTextFile(text);
    d->show();
    QApplication::processEvents();
    return d;
}

// One paint of the grid, as the screen asks for it.
void paintGrid(ParseTextFileWindow &d)
{
    const QPixmap picture = d.Listbox1()->viewport()->grab();
    benchmark::DoNotOptimize(picture.cacheKey());
}

struct Figures {
    double shortMs = 0, longMs = 0;
    double ratio() const { return longMs / shortMs; }
};

const Figures &figures()
{
    static const Figures f = [] {
        const auto shortDialog = dialogFor(fileWithCell(10));
        const auto longDialog = dialogFor(fileWithCell(kLongCell));
        paintGrid(*shortDialog); // first use of the fonts and the style
        paintGrid(*longDialog);
        const std::vector<double> best = benchsupport::interleavedBests(
            9, {[&] { paintGrid(*shortDialog); }, [&] { paintGrid(*longDialog); }});
        return Figures{1e3 * best[0], 1e3 * best[1]};
    }();
    return f;
}

void printSummary()
{
    const Figures &f = figures();
    std::printf("preview grid paint: a cell of 10 characters %.2f ms, of %lld characters %.2f ms\n",
                f.shortMs, static_cast<long long>(kLongCell), f.longMs);
    benchsupport::atMost("grid paint with a 1,000,000-character cell / with a 10-character cell", f.ratio(),
                         kTarget);
    std::fflush(stdout);
}

void BM_PaintPreviewWithALongCell(benchmark::State &state)
{
    const auto d = dialogFor(fileWithCell(kLongCell));
    for (auto _ : state)
        paintGrid(*d);
    benchsupport::meetsTarget(state, "long_over_short", figures().ratio(), kTarget,
                              "a long cell makes the preview more than 3x slower to draw");
}

BENCHMARK(BM_PaintPreviewWithALongCell)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
