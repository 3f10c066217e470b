// The interval and sample commands of a section window, run as the user runs
// them (the menu item through the menu bar, the page's button clicked) in a
// shown window, at 100, 100,000 and 1,000,000 intervals with one sample in
// ten intervals, and at 1,000,000 intervals each holding a sample. Each round is timed in CPU time of the
// whole process from the command until the window has repainted and laid out what changed; the median of a
// fixed number of rounds is reported. A command's rounds at the three sizes take turns, so that a change in
// the machine's load while they run falls on every size alike instead of on the ratio. It also means that a
// command meets its window's data as a user meets it after working elsewhere:
// the rounds of the other windows have pushed it out of the processor's
// caches, and at a million intervals whatever an edit reads beyond what it
// changes is read from memory. Each command is chosen with the details page
// of its interval or sample in front, as after a choice on the column or in
// a list, so the lists on the Data page are behind it (a list removing a row
// while it is shown pays Qt's walk of every row, which bench_list_rows
// measures).
//
// The rounds of Add Sample above follow one another, so that all but the
// first meet a samples' order the one before left. FirstAddSample,
// FirstUpdateInterval, FirstAddIntervalToBase and FirstDeleteInterval time
// the first such command in a section just opened, at 1,000,000 intervals
// each holding a sample against 100 with 10 samples: each round opens its
// section afresh, untimed, then times the command and its paint. The
// rounds of an edit above meet the same interval each time; DistinctPlaces
// times sixteen Update Intervals at as many places of a section just opened,
// nothing reading the samples' heights between them, and also holds the
// resident memory after the sixteenth to at most 1.05 of that after the
// first.
//
// Target: every command costs at most 3x at 100,000 and at 1,000,000
// intervals (with a sample in every tenth, and in every one) what it costs at
// 100 with 10 samples. An edit must cost what it changes, not what
// the section holds. Every ratio is compared; a miss makes the program exit
// non-zero.

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "io/section_table/section_table_reader.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kTarget = 3.0;

// A section the commands run in: its intervals, and a sample in every
// `sampleEvery`-th of them.
struct Shape {
    int intervals;
    int sampleEvery;
    std::string name; // in the counters and the table
};
const std::vector<Shape> kShapes = {
    {100, 10, "100"},
    {100000, 10, "100000"},
    {1000000, 10, "1000000"},
    {1000000, 1, "1000000_each"},
};
constexpr int kRounds = 25; // at each size

// Every confirmation is answered with its action; nothing else may come.
class Answering : public toolkit::Prompts {
public:
    int unexpected = 0;
    void message(QWidget *, const QString &text) override
    {
        ++unexpected;
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
    toolkit::ConfirmAnswer confirm(QWidget *, const toolkit::ConfirmRequest &) override
    {
        return toolkit::ConfirmAnswer::Action;
    }
    QString openFile(QWidget *, const QString &) override { return ++unexpected, QString(); }
    QString saveFile(QWidget *, const QString &, const QString &) override { return ++unexpected, QString(); }
    std::optional<model::Color> pickColor(QWidget *, const QString &, model::Color) override
    {
        return ++unexpected, std::nullopt;
    }
    int runModal(QDialog *) override { return ++unexpected, 0; }
};
Answering *g_prompts = nullptr;

// Counts the paints of a window's column.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};
std::map<const Window1 *, PaintCount *> g_paints;
int paintsOf(const Window1 *w) { return g_paints.at(w)->paints; }

// The shapes in which the first Add Sample after opening is timed: 100
// intervals with 10 samples, and 1,000,000 each holding a sample.
bool opensAfresh(const Shape &shape) { return &shape == &kShapes.front() || shape.sampleEvery == 1; }

// The section of a shape as first made, before any command ran in it (only
// for the shapes opened afresh).
std::map<std::string, model::Section> g_asMade;

// One shown window per shape, made once: the commands leave the section as
// large as they found it. Each sample is listed in its interval.
Window1 *windowOf(const Shape &shape)
{
    static std::map<std::string, Window1 *> made;
    if (const auto it = made.find(shape.name); it != made.end())
        return it->second;
    const int n = shape.intervals;
    benchsupport::SectionOptions o;
    o.varyGrainSize = false;
    o.dates = true;
    o.formationCycle = 50;
    o.sampleEvery = shape.sampleEvery;
    o.sampleFirst = shape.sampleEvery / 2;
    o.sampleId = QStringLiteral("S%1");
    o.sampleWithin = 0.1;
    o.listSampleInInterval = true;
    Window1 *w = benchsupport::shownWindow(
        QStringLiteral("%1 intervals, a sample in every %2").arg(n).arg(shape.sampleEvery),
        [n, &o](model::Section &s) { benchsupport::fillSection(s, n, o); });
    made[shape.name] = w;
    if (opensAfresh(shape))
        g_asMade[shape.name] = w->section;
    auto *count = new PaintCount;
    count->setParent(w);
    w->Canvas1()->installEventFilter(count);
    g_paints[w] = count;
    return w;
}

void showInterval(Window1 *w, qint64 k)
{
    w->TabPanel1()->setValue(0);
    w->intervalToDisplay = k;
    w->FillIntervalsListBox();
    w->FillIntervalDetails();
    w->TabPanel1()->setValue(1);
    benchsupport::settle();
}

void showSample(Window1 *w, qint64 k)
{
    w->TabPanel1()->setValue(0);
    w->ListboxSamples()->selectRow(int(k - 1));
    w->TabPanel1()->setValue(2);
    benchsupport::settle();
}

// What a round found wrong: the command did not do its work.
const char *g_wrong = nullptr;
void expect(bool ok, const char *what)
{
    if (!ok && !g_wrong)
        g_wrong = what;
}

// Runs the command; its CPU time is the round's, which ends once the window
// has painted what the command changed: the column is to have been painted
// again.
template <typename F>
double timed(Window1 *w, F &&command)
{
    const int paints = paintsOf(w);
    const double t0 = benchsupport::cpuSeconds();
    command();
    benchsupport::settle();
    const double t = benchsupport::cpuSeconds() - t0;
    expect(paintsOf(w) > paints, "a round ended before the column was painted again");
    return t;
}

// The menu item chosen in the window: the menu bar sends it to the front one.
bool dispatch(Window1 *w, const char *item)
{
    DocWindowAndMenu1::noteActivated(w);
    return mainMenuBar().dispatch(QString::fromLatin1(item));
}

void addIntervalThroughPage(Window1 *w, const char *item)
{
    dispatch(w, item);
    w->TextFieldThick()->setText(QStringLiteral("1.25"));
    w->PushButtonUpDateInt()->click();
}

void deleteSelectedInterval(Window1 *w) { dispatch(w, "ModifyDeleteSelectedInterval"); }

// The commands, each one round with its set-up and the undoing after it
// (neither timed).
struct Command {
    const char *name;
    double (*round)(Window1 *w);
    // Also run in the shape of a sample in every interval: the commands whose
    // paint reads the samples' order on the column again.
    bool everyIntervalSampled = false;
};

// The thickness of the middle interval changed, each round of a window to
// the other of two values: the samples above move by as much.
double updateInterval(Window1 *w)
{
    const qint64 k = w->nIntervals() / 2;
    showInterval(w, k);
    const double thickness = w->section.intervalAt(k).thickness == 1.5 ? 0.75 : 1.5;
    w->TextFieldThick()->setText(QString::number(thickness));
    const double t = timed(w, [w] { w->PushButtonUpDateInt()->click(); });
    expect(w->section.intervalAt(k).thickness == thickness, "Update Interval changed no thickness");
    return t;
}

double addIntervalToTop(Window1 *w)
{
    showInterval(w, w->nIntervals() / 2);
    const qint64 n = w->nIntervals();
    const double t = timed(w, [w] { addIntervalThroughPage(w, "ModifyAddInterval"); });
    expect(w->nIntervals() == n + 1, "Add Interval to Top added no interval");
    showInterval(w, w->nIntervals());
    deleteSelectedInterval(w);
    return t;
}

double addIntervalToBase(Window1 *w)
{
    showInterval(w, w->nIntervals() / 2);
    const qint64 n = w->nIntervals();
    const double t = timed(w, [w] { addIntervalThroughPage(w, "ModifyAddIntervaltoBase"); });
    expect(w->nIntervals() == n + 1, "Add Interval to Base added no interval");
    showInterval(w, 1);
    deleteSelectedInterval(w);
    return t;
}

double insertBelowSelected(Window1 *w)
{
    const qint64 k = w->nIntervals() / 2;
    showInterval(w, k);
    const qint64 n = w->nIntervals();
    const double t = timed(w, [w] { addIntervalThroughPage(w, "ModifyInsertInterval"); });
    expect(w->nIntervals() == n + 1, "Insert Below Selected added no interval");
    showInterval(w, k);
    deleteSelectedInterval(w);
    return t;
}

double deleteInterval(Window1 *w)
{
    const qint64 k = w->nIntervals() / 2;
    showInterval(w, k + 1);
    const qint64 n = w->nIntervals();
    const double t = timed(w, [w] { deleteSelectedInterval(w); });
    expect(w->nIntervals() == n - 1, "Delete Selected Interval deleted no interval");
    showInterval(w, k + 1);
    addIntervalThroughPage(w, "ModifyInsertInterval");
    return t;
}

void addSampleThroughPage(Window1 *w)
{
    dispatch(w, "ModifyAddSample");
    w->TextFieldDistFromIntBase()->setText(QStringLiteral("0.2"));
    w->TextFieldSampID()->setText(QStringLiteral("new"));
    w->PushButtonUpDateSample()->click();
}

// The interval of the middle sample deleted with its sample: the samples
// above move down, and their order on the column is kept, not sorted again.
double deleteIntervalHoldingSample(Window1 *w)
{
    const qint64 k = w->section.sampleInterval(w->nSamples() / 2);
    showInterval(w, k);
    const qint64 n = w->nIntervals(), samples = w->nSamples();
    const double t = timed(w, [w] { deleteSelectedInterval(w); });
    expect(w->nIntervals() == n - 1 && w->nSamples() < samples,
           "Delete Selected Interval deleted no interval holding a sample");
    showInterval(w, k);
    addIntervalThroughPage(w, "ModifyInsertInterval");
    while (w->nSamples() < samples) {
        showInterval(w, k);
        addSampleThroughPage(w);
    }
    return t;
}

double addSample(Window1 *w)
{
    showInterval(w, w->nIntervals() / 2 + 3);
    const qint64 samples = w->nSamples();
    const double t = timed(w, [w] { addSampleThroughPage(w); });
    expect(w->nSamples() == samples + 1, "Add Sample added no sample");
    dispatch(w, "ModifyDeleteSelectedSample");
    return t;
}

// The description of the middle sample changed, each round of a window to
// the other of two texts.
double updateSample(Window1 *w)
{
    const qint64 j = w->nSamples() / 2;
    showSample(w, j);
    const QString text = w->section.sampleAt(j).description == QLatin1String("grey") ? QStringLiteral("red")
                                                                                     : QStringLiteral("grey");
    w->TextArea2()->setPlainText(text);
    const double t = timed(w, [w] { w->PushButtonUpDateSample()->click(); });
    expect(w->section.sampleAt(j).description == text, "Update Sample changed no description");
    return t;
}

double deleteSample(Window1 *w)
{
    const qint64 k = w->nSamples() / 2;
    const qint64 samples = w->nSamples();
    showSample(w, k);
    const qint64 interval = w->section.sampleAt(k).Interval_num;
    const double t = timed(w, [w] { dispatch(w, "ModifyDeleteSelectedSample"); });
    expect(w->nSamples() == samples - 1, "Delete Selected Sample deleted no sample");
    showInterval(w, interval);
    addSampleThroughPage(w);
    return t;
}

const Command kCommands[] = {
    {"UpdateInterval", updateInterval, true},
    {"AddIntervalToTop", addIntervalToTop, true},
    {"AddIntervalToBase", addIntervalToBase, true},
    {"InsertBelowSelected", insertBelowSelected, true},
    {"DeleteSelectedInterval", deleteInterval},
    {"DeleteIntervalHoldingSample", deleteIntervalHoldingSample, true},
    {"AddSample", addSample, true},
    {"UpdateSample", updateSample},
    {"DeleteSelectedSample", deleteSample},
};

std::set<std::string> shown;

// Only this window is on the screen, in front.
Window1 *front(const Shape &shape)
{
    Window1 *w = windowOf(shape);
    for (const Shape &other : kShapes)
        if (other.name != shape.name && shown.count(other.name))
            windowOf(other)->hide();
    shown.insert(shape.name);
    w->show();
    // The menu bar sends a command to the active window: the one made last
    // stays active until another asks to be.
    w->activateWindow();
    DocWindowAndMenu1::noteActivated(w);
    benchsupport::settle();
    return w;
}

// Median CPU seconds of each command in each shape.
std::map<std::string, std::map<std::string, double>> g_median;

// The window's section replaced by its shape's as first made, as when its
// file is opened: nothing of the section is kept from before, and the column
// has painted it once.
void reopen(Window1 *w, const Shape &shape)
{
    sectiontable::ReadResult read;
    model::Section &s = read.section = g_asMade.at(shape.name);
    // As a reading leaves it: room for the samples the user adds, and
    // nothing kept between paints, shared with the copy's source.
    s.samples.reserve(s.samples.size() + s.samples.size() / 8);
    s.intervals.reserve(s.intervals.size() + s.intervals.size() / 8);
    s.topsCache = {};
    s.thicknessTopsCache = {};
    s.sampleOrderCache = {};
    w->commitRead(std::move(read), sectiontable::ReadMode::Replace, QString());
    benchsupport::settle();
    // What the rounds before freed is given back to the system, so that the
    // memory a command takes is fresh, as in a program that has just read
    // its file: every page it writes first costs a fault.
    malloc_trim(0);
}

// The first command in a section just opened: at 1,000,000 intervals each
// holding a sample against 100 with 10 samples; each round opens the section
// afresh (not timed) and times the command and its paint. `command` runs one
// round in the window in front and says whether it did what it should.
// - FirstAddSample: low in the column, the sample going last in the list,
//   below samples listed from the base up, so that they are no longer their
//   order by height.
// - FirstUpdateInterval, FirstAddIntervalToBase: at interval 1, below every
//   sample, which each moves.
// - FirstDeleteInterval: the interval of the middle sample, as
//   DeleteIntervalHoldingSample deletes it: half the samples move down, and
//   every list of a million moves its upper half by one place.
// The heights of the samples are read by none of them.
struct FirstCommand {
    const char *name;
    double (*round)(Window1 *w); // its time, or a negative one where it did nothing
};

double firstAddSample(Window1 *w)
{
    showInterval(w, w->nIntervals() / 10 + 3);
    const qint64 samples = w->nSamples();
    const double t = timed(w, [w] { addSampleThroughPage(w); });
    return w->nSamples() == samples + 1 ? t : -1;
}

double firstUpdateInterval(Window1 *w)
{
    showInterval(w, 1);
    const double thickness = w->section.intervalAt(1).thickness + 0.25;
    w->TextFieldThick()->setText(QString::number(thickness));
    const double t = timed(w, [w] { w->PushButtonUpDateInt()->click(); });
    return w->section.intervalAt(1).thickness == thickness ? t : -1;
}

double firstAddIntervalToBase(Window1 *w)
{
    showInterval(w, 1);
    const qint64 n = w->nIntervals();
    const double t = timed(w, [w] { addIntervalThroughPage(w, "ModifyAddIntervaltoBase"); });
    return w->nIntervals() == n + 1 ? t : -1;
}

double firstDeleteInterval(Window1 *w)
{
    showInterval(w, w->section.sampleInterval(w->nSamples() / 2));
    const qint64 n = w->nIntervals();
    const double t = timed(w, [w] { deleteSelectedInterval(w); });
    return w->nIntervals() == n - 1 ? t : -1;
}

const FirstCommand kFirstCommands[] = {
    {"FirstAddSample", firstAddSample},
    {"FirstUpdateInterval", firstUpdateInterval},
    {"FirstAddIntervalToBase", firstAddIntervalToBase},
    {"FirstDeleteInterval", firstDeleteInterval},
};

// The shapes a section is opened afresh in, with their rounds.
struct OpenedSize {
    const Shape &shape;
    std::vector<double> rounds;
    std::vector<double> growth; // DistinctPlaces: memory after the edits over after the first
};

std::vector<OpenedSize> openedSizes()
{
    std::vector<OpenedSize> sizes;
    for (const Shape &shape : kShapes)
        if (opensAfresh(shape)) {
            windowOf(shape);
            sizes.push_back({shape, {}, {}});
        }
    return sizes;
}

// Leaves the windows as the other commands found them; false, with the
// benchmark's error set, where a round went wrong.
bool reopenedClean(benchmark::State &state, const std::vector<OpenedSize> &sizes, int unexpected)
{
    for (const OpenedSize &size : sizes)
        reopen(front(size.shape), size.shape);
    if (g_wrong)
        return state.SkipWithError(g_wrong), false;
    if (g_prompts->unexpected != unexpected)
        return state.SkipWithError("the command asked something unexpected"), false;
    return true;
}

// Records the medians of `name` and compares each with that at 100.
void compareWithSmallest(benchmark::State &state, const std::string &name,
                         const std::vector<OpenedSize> &sizes, const std::string &miss)
{
    const double small = benchsupport::median(sizes.front().rounds);
    for (const OpenedSize &size : sizes) {
        const double m = benchsupport::median(size.rounds);
        const std::string &shape = size.shape.name;
        g_median[name][shape] = m;
        state.counters["median_ms_" + shape] = m * 1000.0;
        if (&size != &sizes.front())
            benchsupport::meetsTarget(state, "ratio_" + shape, m / small, kTarget, name + ": " + miss,
                                      name + " at " + shape + " / at 100");
    }
}

void runFirst(benchmark::State &state, const FirstCommand &command)
{
    std::vector<OpenedSize> sizes = openedSizes();
    const int unexpected = g_prompts->unexpected;
    for (auto _ : state) {
        double all = 0;
        for (OpenedSize &size : sizes) {
            Window1 *w = front(size.shape);
            reopen(w, size.shape);
            const double t = command.round(w);
            expect(t >= 0, "the first command after opening did not do what it should");
            size.rounds.push_back(t);
            all += t;
        }
        state.SetIterationTime(all);
    }
    if (reopenedClean(state, sizes, unexpected))
        compareWithSmallest(state, command.name, sizes,
                            "the first command after opening costs more than 3x its cost at 100");
}

// The resident memory of the process, in bytes.
double residentBytes()
{
    long pages = 0, resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// Sixteen Update Intervals at as many places of a section just opened, from
// the top down, one after the other with nothing that reads the samples'
// heights between them, each timed with its paint: at 1,000,000 intervals
// each holding a sample against 100 with 10. Every edit but the first is
// charged, and the resident memory after the sixteenth is compared with that
// after the first: an edit keeps no copy of the column nor anything that
// grows with the edits before.
constexpr int kPlaces = 16;

void runDistinctPlaces(benchmark::State &state)
{
    std::vector<OpenedSize> sizes = openedSizes();
    const int unexpected = g_prompts->unexpected;
    for (auto _ : state) {
        double all = 0;
        for (OpenedSize &size : sizes) {
            Window1 *w = front(size.shape);
            reopen(w, size.shape);
            const qint64 n = w->nIntervals();
            double afterFirst = 0;
            for (int place = 0; place < kPlaces; ++place) {
                // From the top down: each edit moves samples that no edit
                // before it moved.
                const qint64 k = n - (n - 1) * place / kPlaces;
                showInterval(w, k);
                const double thickness = w->section.intervalAt(k).thickness + 0.25;
                w->TextFieldThick()->setText(QString::number(thickness));
                const double t = timed(w, [w] { w->PushButtonUpDateInt()->click(); });
                expect(w->section.intervalAt(k).thickness == thickness,
                       "Update Interval changed no thickness");
                if (place == 0) {
                    afterFirst = residentBytes();
                    continue;
                }
                size.rounds.push_back(t);
                all += t;
            }
            size.growth.push_back(residentBytes() / afterFirst);
        }
        state.SetIterationTime(all);
    }
    if (!reopenedClean(state, sizes, unexpected))
        return;
    compareWithSmallest(state, "DistinctPlaces", sizes,
                        "Update Interval at distinct places costs more than 3x its cost at 100");
    for (const OpenedSize &size : sizes) {
        if (&size == &sizes.front())
            continue;
        const double growth = *std::max_element(size.growth.begin(), size.growth.end());
        benchsupport::meetsTarget(
            state, "memory_" + size.shape.name, growth, 1.05,
            "the resident memory after 16 edits at distinct places exceeds 1.05 of that "
            "after the first",
            "DistinctPlaces at " + size.shape.name + ", memory after 16 edits / after the first");
    }
}

void run(benchmark::State &state, const Command &command)
{
    struct Size {
        const Shape &shape;
        qint64 intervals, samples;
        std::vector<double> rounds;
    };
    std::vector<Size> sizes;
    for (const Shape &shape : kShapes) {
        if (shape.sampleEvery == 1 && !command.everyIntervalSampled)
            continue;
        const Window1 *w = windowOf(shape);
        sizes.push_back({shape, w->nIntervals(), w->nSamples(), {}});
    }
    const int unexpected = g_prompts->unexpected;
    for (auto _ : state) {
        double all = 0;
        for (Size &size : sizes) {
            const double t = command.round(front(size.shape));
            size.rounds.push_back(t);
            all += t;
        }
        state.SetIterationTime(all);
    }
    if (g_wrong)
        return state.SkipWithError(g_wrong);
    if (g_prompts->unexpected != unexpected)
        return state.SkipWithError("the command asked something unexpected");
    for (const Size &size : sizes) {
        const Window1 *w = windowOf(size.shape);
        if (w->nIntervals() != size.intervals || w->nSamples() != size.samples)
            return state.SkipWithError("the rounds changed the size of the section");
    }
    const double small = benchsupport::median(sizes.front().rounds);
    for (const Size &size : sizes) {
        const double m = benchsupport::median(size.rounds);
        const std::string &name = size.shape.name;
        g_median[command.name][name] = m;
        state.counters["median_ms_" + name] = m * 1000.0;
        if (name != kShapes.front().name)
            benchsupport::meetsTarget(state, "ratio_" + name, m / small, kTarget,
                                      "at " + name + " intervals it costs more than 3x its cost at 100",
                                      std::string(command.name) + " at " + name + " / at 100");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    auto answering = std::make_unique<Answering>();
    g_prompts = answering.get();
    toolkit::setPrompts(std::move(answering));
    app.startUp({});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Command &command : kCommands)
        benchmark::RegisterBenchmark(command.name, [&command](benchmark::State &st) { run(st, command); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            // A fixed number of rounds, run in one go: left to choose, the
            // library would first run a single round, whose median is that
            // round, and a failed target ends the benchmark there.
            ->Iterations(kRounds);
    for (const FirstCommand &command : kFirstCommands)
        benchmark::RegisterBenchmark(command.name,
                                     [&command](benchmark::State &st) { runFirst(st, command); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kRounds);
    benchmark::RegisterBenchmark("DistinctPlaces", runDistinctPlaces)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchsupport::printLoadAverage("start");
    benchsupport::runSelected();
    benchmark::Shutdown();

    std::printf(
        "\nCPU time per command, median of the rounds, and against 100 intervals (target <= %.0fx):\n",
        kTarget);
    std::vector<std::string> names;
    for (const Command &command : kCommands)
        names.emplace_back(command.name);
    for (const FirstCommand &command : kFirstCommands)
        names.emplace_back(command.name);
    names.emplace_back("DistinctPlaces");
    for (const std::string &name : names) {
        const auto &m = g_median[name];
        std::printf("  %-28s", name.c_str());
        for (const Shape &shape : kShapes) {
            const auto it = m.find(shape.name);
            if (it == m.end()) {
                std::printf("  %12s: (not run)   ", shape.name.c_str());
                continue;
            }
            const auto small = m.find(kShapes.front().name);
            const double ratio = small == m.end() ? 0 : it->second / small->second;
            // The ratios were compared in the runs; 100 against itself is no target.
            std::printf("  %12s: %8.2f ms %5.2fx %-6s", shape.name.c_str(), it->second * 1000.0, ratio,
                        &shape == &kShapes.front() ? ""
                            : ratio <= kTarget     ? "ok"
                                                   : "MISSED");
        }
        std::printf("\n");
    }
    benchsupport::printLoadAverage("end");
    return benchsupport::finish();
}
