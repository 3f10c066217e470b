// Paint of the column on an image the size of the canvas, through the same
// drawing surface as the screen, at 100, 100,000 and 1,000,000 intervals,
// scrolled (a scale at which about 50 intervals are visible, half way up the
// column) and fitted to the canvas. Ratios printed after the runs, each of
// the medians of 15 rounds of both paints taken in turn after an untimed
// one, in CPU time (for the paints the run's filter chose; every round's
// figures are printed). A paint takes a millisecond or two of CPU: timed by
// the wall clock at load 26-30 on 8 cores, a round either ran through or
// waited several milliseconds for a core (fitted at 100 intervals 3.99 ms
// wall for 1.19 CPU, at 1,000,000 10.8 for 2.78), and two runs in five read
// 7.5-7.9 for ratios that are 1.5-1.9 in CPU time:
//   - scrolled paint at 1,000,000 against scrolled paint at 100 (target: at
//     most 1.5): a paint must not grow with the section;
//   - fitted paint at 1,000,000 against fitted paint at 100 (at most 3): an
//     edit repaints the whole fitted column, and its boxes a row or two high
//     (a ragged edge each, a box for nearly every pixel row) must not cost
//     much more than the hundred boxes of a small section. It measures about
//     2: the small section's paint is cheap (its diamonds are stamped from
//     kept images), so the ratio rises as the small paint gets faster;
//   - fitted paint at 1,000,000 against fitted paint at 100,000 (at most 2);
//   - fitted paint at 100,000 against 100,000 plain filled rectangles on the
//     same image (at most 0.6). A fitted column draws about one box a pixel
//     row, the boxes a row or two high drawn at once (plot/ui/thin_figures.h),
//     and measured 0.2-0.35 of the rectangles. A paint that drew every
//     interval, even as a bare rectangle, would cost 1 or more; one that drew
//     its thin boxes through Qt's paths one by one measured 1.2. Both miss.
// Selection moves with many samples: 40 moves through the sample list of a
// shown section window, each choosing the next of 40 samples spread over the
// list, the whole move timed (the list, the sample page, the repaint of the
// column), at 1,000,000 intervals with one sample in every interval and one
// in every ten, fitted to the canvas and scrolled, against the same moves in
// a small section of 100 samples in the same layout (100 intervals, or 1,000
// with one sample in ten). Each of these four ratios, CPU time of the moves
// at 1,000,000 over the same moves in the small section, is to be at most 3;
// SampleMoves/ratios measures them in one run (the medians of 15 rounds at
// each size after an untimed one, the sizes taking turns), prints them
// and fails (SkipWithError) when one is missed.
// Names a megabyte long: the fitted paint at 100 intervals whose formation
// and lithology names are each a megabyte long, against the same paint with
// the short names (target: at most 2). The surface shapes only what can show
// of a label and draws only the glyphs that reach the image; the long labels
// run to the image's edge, about three times the glyphs of the short ones,
// and measured 1.5-1.8. Drawing every glyph of the part shaped measured 6.6;
// shaping whole names took seconds a paint.
// The paint after a save: PaintAfterSave/ratios times the fitted paint of
// 1,000,000 intervals after Save Data's colour refresh against the same
// paint after nothing (at most 2) and prints the paint after every
// interval reported changed, as a save did before (see paintAfterSave).
// Every ratio is compared with its target; a miss makes the program exit
// 1. The load average is printed before and after: other work on the
// machine moves the figures.

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "io/section_table/section_table_writer.h"
#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "support.h"
#include "toolkit/ui/graphics.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 444;
constexpr int kH = 620;
constexpr double kScale = 12; // about 50 one-unit intervals on 620 rows

// The column drawn: n intervals with a ragged edge, schematic, with the samples `o` asks for.
model::Section makeColumn(int n, const benchsupport::SectionOptions &o)
{
    model::Section s = benchsupport::makeSection(n, o);
    s.raggedEdge = true;
    s.plotSchematic = true;
    return s;
}

// A column of n intervals with a hundred samples, placed roughly (intervals are 1 thick on average).
model::Section makeSection(int n)
{
    benchsupport::SectionOptions o;
    o.sampleEvery = std::max(1, n / 100);
    o.sampleWithin = 0.5;
    o.sampleRoughStep = 1;
    return makeColumn(n, o);
}

const model::Section &section(int n)
{
    static std::map<int, model::Section> made;
    auto it = made.find(n);
    if (it == made.end())
        it = made.emplace(n, makeSection(n)).first;
    return it->second;
}

void paintOnce(const model::Section &s, const plot::ColumnView &view, QImage &image)
{
    const plot::ColumnPicture pic = plot::buildColumn(s, view, plot::defaultRandom());
    QPainter painter(&image);
    toolkit::Graphics g(&painter);
    plot::ui::drawItems(g, pic.items);
}

// One paint of the column of n intervals, scrolled or fitted.
std::function<void()> paintWork(int n, bool fitted)
{
    plot::ColumnView view;
    view.W = kW;
    view.H = kH;
    view.fitToScreen = fitted;
    view.scaleFactor = kScale;
    view.scrollValue = 50;
    auto image = std::make_shared<QImage>(kW, kH, QImage::Format_ARGB32_Premultiplied);
    return [&s = section(n), view, image] {
        paintOnce(s, view, *image);
        benchmark::DoNotOptimize(image->constBits());
    };
}

// The baseline: one plain filled rectangle per interval, where the fitted
// column puts its boxes, in the types' colours.
std::function<void()> fillRectsWork(int n)
{
    const model::Section &s = section(n);
    auto tops = std::make_shared<const model::Tops>(plot::columnTops(s));
    auto image = std::make_shared<QImage>(kW, kH, QImage::Format_ARGB32_Premultiplied);
    return [&s, tops, image] {
        const double scale = plot::fitScale(kH, tops->back());
        QPainter painter(image.get());
        toolkit::Graphics g(&painter);
        for (qint64 i = 1; i <= s.nIntervals(); ++i) {
            const auto &iv = s.intervalAt(i);
            const double y = plot::heightToY((*tops)[size_t(i)], kH, scale, 0);
            g.ForeColor = s.lithType[size_t(iv.type)].kolor;
            g.FillRect(81, y + 1, s.lithType[size_t(iv.type)].width * 1.42, iv.thickness * scale);
        }
        benchmark::DoNotOptimize(image->constBits());
    };
}

void timeWork(benchmark::State &state, const std::function<void()> &work)
{
    for (auto _ : state)
        work();
}

// section(n) with every formation and lithology name a megabyte long, each
// its own, starting as the short one does.
const model::Section &longNamedSection(int n)
{
    static std::map<int, model::Section> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    model::Section s = section(n);
    const QString filler(1'000'000, u'x');
    const auto lengthened = [&](const QString &name) { return name + u' ' + filler; };
    for (model::Lithology &type : s.lithType)
        type.name = lengthened(type.name);
    s.intervals.changeEach([&](model::interval &iv) { return iv.name = lengthened(iv.name), true; });
    return made.emplace(n, std::move(s)).first->second;
}

// One fitted paint of the long-named column of n intervals.
std::function<void()> longNamesWork(int n)
{
    plot::ColumnView view;
    view.W = kW;
    view.H = kH;
    view.fitToScreen = true;
    auto image = std::make_shared<QImage>(kW, kH, QImage::Format_ARGB32_Premultiplied);
    return [&s = longNamedSection(n), view, image] {
        paintOnce(s, view, *image);
        benchmark::DoNotOptimize(image->constBits());
    };
}
const std::string kLongNames = "Paint/long_names/100";

std::string paintName(bool fitted, int n)
{
    return std::string(fitted ? "Paint/fitted/" : "Paint/scrolled/") + std::to_string(n);
}
const std::string kFillRects = "FillRects/100000";

// ---- selection moves with many samples -------------------------------------------------

// makeSection's intervals with one sample in every `every` intervals, each
// half way up its interval.
model::Section makeSampledSection(int n, int every)
{
    benchsupport::SectionOptions o;
    o.sampleEvery = every;
    o.sampleId = QStringLiteral("S%1");
    return makeColumn(n, o);
}

// A shown section window holding the section.
Window1 *windowWith(model::Section s)
{
    return benchsupport::shownWindow(QStringLiteral("%1 intervals").arg(s.nIntervals()),
                                     [&s](model::Section &shown) { shown = std::move(s); });
}

// CPU time of 40 selection moves in the window's sample list, each the
// whole move (the list, the pages, the repaint).
double secondsFor40Moves(Window1 *w)
{
    QTableView *list = w->ListboxSamples();
    const int step = int(std::max<qint64>(1, w->nSamples() / 40));
    const double start = benchsupport::cpuSeconds();
    for (int k = 1; k <= 40; ++k) {
        list->selectRow(int((k * step) % w->nSamples()));
        benchsupport::settle();
    }
    return benchsupport::cpuSeconds() - start;
}

void showFitted(Window1 *w, bool fitted)
{
    w->fitToScreen = fitted;
    w->scaleFactor = kScale;
    w->Canvas1()->update();
    w->ListboxSamples()->selectRow(0); // the first choice fills the sample page's pop-ups
    benchsupport::settle();
}

void sampleMoves(benchmark::State &state)
{
    struct Layout {
        int every;
        int small; // intervals of the small section: 100 samples in both layouts
        const char *name;
    };
    const Layout layouts[] = {{1, 100, "every_interval"}, {10, 1000, "every_tenth"}};
    // The small section of the every-tenth layout has 1,000 intervals: with
    // 100 it held 10 samples, and its moves cost half of those among 100
    // samples (48-57 against 92-120 ms for 40), where the moves at
    // 1,000,000 cost the same in both layouts (113-190 ms), so
    // that the ratio, 2.2-3.9 from run to run, measured how little the
    // baseline did more than how the moves grow with the section. Rounds at
    // the two sizes take turns, so that a change in the machine's load falls
    // on both alike, and the one that goes first alternates; a first round
    // of each, untimed, meets what the first visit of the 40 samples makes.
    constexpr int kRounds = 15;
    double worst = 0;
    std::string which;
    for (auto _ : state) {
        for (const Layout &layout : layouts) {
            Window1 *small = windowWith(makeSampledSection(layout.small, layout.every));
            Window1 *large = windowWith(makeSampledSection(1000000, layout.every));
            for (bool fitted : {true, false}) {
                showFitted(small, fitted);
                showFitted(large, fitted);
                secondsFor40Moves(small);
                secondsFor40Moves(large);
                std::vector<double> smallRounds, largeRounds;
                for (int r = 0; r < kRounds; ++r) {
                    if (r % 2 == 0) {
                        smallRounds.push_back(secondsFor40Moves(small));
                        largeRounds.push_back(secondsFor40Moves(large));
                    } else {
                        largeRounds.push_back(secondsFor40Moves(large));
                        smallRounds.push_back(secondsFor40Moves(small));
                    }
                }
                const double tSmall = benchsupport::median(smallRounds);
                const double tLarge = benchsupport::median(largeRounds);
                const double ratio = tLarge / tSmall;
                worst = std::max(worst, ratio);
                const std::string key = std::string(layout.name) + (fitted ? "_fitted" : "_scrolled");
                state.counters[key + "_small_ms"] = tSmall * 1e3;
                state.counters[key + "_1M_ms"] = tLarge * 1e3;
                state.counters[key + "_ratio"] = ratio;
                std::printf("40 moves, samples %-20s at 1,000,000 intervals %8.2f ms CPU, at %d "
                            "%8.2f ms: ratio %5.2f (target <= 3) %s\n",
                            key.c_str(), tLarge * 1e3, layout.small, tSmall * 1e3, ratio,
                            benchsupport::verdict(ratio, 3, "40 selection moves " + key + ", 1M / small"));
                if (ratio > 3)
                    which += " " + key;
            }
            for (Window1 *w : {small, large}) {
                w->close();
                benchsupport::settle();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    benchsupport::meetsTarget(state, "worst_ratio", worst, 3,
                              "40 selection moves at 1,000,000 intervals cost more than 3x the same "
                              "moves among 100 samples:"
                                  + which);
}

// ---- the paint after a save ----------------------------------------------------------------

// Save Data and Copy Section first give each interval its type's colour. A
// save that reported every interval as changed made the next paint of a
// million intervals sum every top again (and find the samples' order anew);
// one that reports only a colour that changed leaves them kept. Rounds of
// three kinds take turns at 1,000,000 intervals, fitted to the canvas, the
// paint alone timed: after the colours refreshed as the writer does it,
// after every interval with a type reported changed (as it was before), and
// after nothing at all. Target: a paint after a save costs at most 2x a
// paint after nothing (it measures 1.1-1.3: the save's walk over the
// intervals leaves less of the paint's data in the caches; a paint that sums
// every top again costs 20-30x); the old way's figure is printed beside it.
void paintAfterSave(benchmark::State &state)
{
    model::Section s = makeSection(1000000);
    plot::ColumnView view;
    view.W = kW;
    view.H = kH;
    view.fitToScreen = true;
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    const auto reportEveryTyped = [&s] {
        s.intervals.changeEach([&s](model::interval &iv) {
            if (iv.type < 0 || iv.type >= s.nLithologyTypes())
                return false;
            iv.kolor = s.lithType[size_t(iv.type)].kolor;
            return true;
        });
    };
    const std::function<void()> before[] = {[&s] { sectiontable::refreshIntervalColours(s); },
                                            reportEveryTyped, [] {}};
    constexpr int kRounds = 15;
    std::vector<double> rounds[3];
    bool kept = true;
    sectiontable::refreshIntervalColours(s); // the first save takes the types' colours
    paintOnce(s, view, image);
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            for (int k = 0; k < 3; ++k) {
                const quint64 revision = s.intervals.revision();
                before[k]();
                if (k == 0)
                    kept = kept && s.intervals.revision() == revision;
                const double t0 = benchsupport::cpuSeconds();
                paintOnce(s, view, image);
                rounds[k].push_back(benchsupport::cpuSeconds() - t0);
            }
        }
    }
    const double saved = benchsupport::median(rounds[0]);
    const double reported = benchsupport::median(rounds[1]);
    const double plain = benchsupport::median(rounds[2]);
    state.counters["after_save_ms"] = saved * 1e3;
    state.counters["after_every_reported_ms"] = reported * 1e3;
    state.counters["after_nothing_ms"] = plain * 1e3;
    std::printf("paint at 1,000,000 intervals, fitted: after a save %8.2f ms CPU, after every typed interval "
                "reported changed %8.2f ms, after nothing %8.2f ms\n",
                saved * 1e3, reported * 1e3, plain * 1e3);
    if (!kept)
        return state.SkipWithError("a save of unchanged colours gave the intervals a new revision");
    benchsupport::meetsTarget(state, "after_save_ratio", saved / plain, 2.0,
                              "a paint after a save costs more than 2x a paint after nothing",
                              "paint after a save / paint after nothing");
}

// Every paint the benchmarks time, by name: each makes the work of one paint.
std::map<std::string, std::function<std::function<void()>()>> paints()
{
    std::map<std::string, std::function<std::function<void()>()>> made;
    for (bool fitted : {false, true})
        for (int n : {100, 100000, 1000000})
            made[paintName(fitted, n)] = [=] { return paintWork(n, fitted); };
    made[kFillRects] = [] { return fillRectsWork(100000); };
    made[kLongNames] = [] { return longNamesWork(100); };
    return made;
}

void registerAll()
{
    for (const auto &[name, make] : paints())
        benchmark::RegisterBenchmark(name.c_str(), [make = make](benchmark::State &st) {
            timeWork(st, make());
        })->Unit(benchmark::kMillisecond);
    // Each measures its ratios within one run: no repetitions.
    benchmark::RegisterBenchmark("PaintAfterSave/ratios", paintAfterSave)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SampleMoves/ratios", sampleMoves)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    app.startUp({});

    // Five repetitions unless the command line asks for another number.
    std::vector<char *> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    if (std::none_of(args.begin(), args.end(), [](const char *a) {
            return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
        }))
        args.push_back(repetitions);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    registerAll();

    // One untimed paint, so that no timed run pays for first use (fonts).
    {
        QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
        plot::ColumnView view;
        paintOnce(section(100), view, image);
    }
    benchsupport::printLoadAverage("start");
    benchsupport::runSelected();
    // The ratios from rounds of every paint they compare, taking turns, so
    // that a change in the machine's load falls on both sides alike; for the
    // paints that ran above.
    struct Ratio {
        std::string over, under;
        double target;
    };
    const std::vector<Ratio> ratios = {
        {paintName(false, 1000000), paintName(false, 100), 1.5},
        {paintName(true, 1000000), paintName(true, 100), 3.0},
        {paintName(true, 1000000), paintName(true, 100000), 2.0},
        {paintName(true, 100000), kFillRects, 0.6},
        {kLongNames, paintName(true, 100), 2.0},
    };
    std::vector<std::string> names;
    for (const Ratio &r : ratios)
        for (const std::string &name : {r.over, r.under})
            if (benchsupport::ranWithoutError(name)
                && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
    const auto made = paints();
    std::vector<std::function<void()>> works;
    for (const std::string &name : names)
        works.push_back(made.at(name)());
    constexpr int kRatioRounds = 15;
    // The first paint of each work fills its new image and the caches: untimed.
    benchsupport::interleavedRounds(1, works);
    const std::vector<std::vector<double>> rounds = benchsupport::interleavedRounds(kRatioRounds, works, {},
                                                                                    benchsupport::Clock::Cpu);
    std::vector<double> medians;
    for (size_t k = 0; k < names.size(); ++k) {
        std::printf("%-22s ms CPU per round:", names[k].c_str());
        for (double t : rounds[k])
            std::printf(" %.2f", t * 1e3);
        std::printf("\n");
        medians.push_back(benchsupport::median(rounds[k]));
    }
    const auto medianOf = [&](const std::string &name) {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1.0 : medians[size_t(it - names.begin())];
    };
    for (const Ratio &r : ratios) {
        const double ta = medianOf(r.over), tb = medianOf(r.under);
        if (ta < 0 || tb <= 0)
            continue;
        const double q = ta / tb;
        std::printf("median %-22s / median %-22s = %6.2f  (target <= %.1f) %s\n", r.over.c_str(),
                    r.under.c_str(), q, r.target,
                    benchsupport::verdict(q, r.target, "median " + r.over + " / median " + r.under));
    }
    benchsupport::printLoadAverage("end");
    benchmark::Shutdown();
    return benchsupport::finish();
}
