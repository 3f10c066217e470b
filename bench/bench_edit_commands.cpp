// The interval and sample commands of a section window, run as the user runs
// them (the menu item through the menu bar, the page's button clicked) in a
// shown window, at 100, 100,000 and 1,000,000 intervals (one sample in ten
// intervals). Each round is timed in CPU time of the whole process from the
// command until the window has repainted and laid out what changed; its
// median is reported.
//
// Target: every command costs at most 3x at 100,000 and at 1,000,000
// intervals what it costs at 100. An edit must cost what it changes, not what
// the section holds.

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "model/vocabularies.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTarget = 3.0;
const std::vector<int> kSizes = {100, 100000, 1000000};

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

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Lets the window repaint and lay out what the command changed.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void fillSection(model::Section &s, int n)
{
    s.intervals.clear();
    s.samples.clear();
    s.intervals.reserve(size_t(n) + 64);
    for (int i = 0; i < n; ++i) {
        model::interval iv;
        iv.thickness = 0.5 + (i % 5) * 0.25;
        iv.type = i % s.nLithologyTypes();
        iv.day = 1 + i % 28;
        iv.month = 1 + i % 12;
        iv.year = 2020;
        iv.GS_base = 1;
        iv.GS_top = 2;
        if (i % 10 == 0)
            iv.name = QStringLiteral("Formation %1").arg(i / 10 % 50);
        s.intervals.push_back(iv);
    }
    double base = 0;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 5) {
            model::Sample smp;
            smp.Interval_num = i + 1;
            smp.distWithinInverval = 0.1;
            smp.DistAboveBase = base + 0.1;
            smp.ID = QStringLiteral("S%1").arg(i);
            s.intervals[size_t(i)].Samples << smp.ID;
            s.samples.push_back(smp);
        }
        base += s.intervals[size_t(i)].thickness;
    }
}

// One shown window per size, made once: the commands leave the section as
// large as they found it.
Window1 *windowOf(int n)
{
    static std::map<int, Window1 *> made;
    if (const auto it = made.find(n); it != made.end())
        return it->second;
    Window1 *w = DocWindowAndMenu1::MakeNewWindow(QStringLiteral("%1 intervals").arg(n));
    fillSection(w->section, n);
    w->FillIntervalsListBox();
    w->FillSamplesListBox();
    w->show();
    settle();
    made[n] = w;
    return w;
}

void showInterval(Window1 *w, qint64 k)
{
    w->TabPanel1()->setValue(0);
    w->intervalToDisplay = k;
    w->FillIntervalsListBox();
    w->FillIntervalDetails();
    w->TabPanel1()->setValue(1);
    settle();
}

void showSample(Window1 *w, qint64 k)
{
    w->TabPanel1()->setValue(0);
    w->ListboxSamples()->selectRow(int(k - 1));
    w->TabPanel1()->setValue(2);
    settle();
}

// Runs the command; its CPU time is the round's.
template <typename F>
double timed(F &&command)
{
    const double t0 = cpuSeconds();
    command();
    settle();
    return cpuSeconds() - t0;
}

bool dispatch(const char *item) { return mainMenuBar().dispatch(QString::fromLatin1(item)); }

void addIntervalThroughPage(Window1 *w, const char *item)
{
    dispatch(item);
    w->TextFieldThick()->setText(QStringLiteral("1.25"));
    w->PushButtonUpDateInt()->click();
}

void deleteSelectedInterval() { dispatch("ModifyDeleteSelectedInterval"); }

// The commands, each one round with its set-up and the undoing after it
// (neither timed).
struct Command {
    const char *name;
    double (*round)(Window1 *w);
};

double updateInterval(Window1 *w)
{
    static bool flip = false;
    showInterval(w, w->nIntervals() / 2);
    w->TextFieldThick()->setText((flip = !flip) ? QStringLiteral("1.5") : QStringLiteral("0.75"));
    return timed([w] { w->PushButtonUpDateInt()->click(); });
}

double addIntervalToTop(Window1 *w)
{
    showInterval(w, w->nIntervals() / 2);
    const double t = timed([w] { addIntervalThroughPage(w, "ModifyAddInterval"); });
    showInterval(w, w->nIntervals());
    deleteSelectedInterval();
    return t;
}

double addIntervalToBase(Window1 *w)
{
    showInterval(w, w->nIntervals() / 2);
    const double t = timed([w] { addIntervalThroughPage(w, "ModifyAddIntervaltoBase"); });
    showInterval(w, 1);
    deleteSelectedInterval();
    return t;
}

double insertBelowSelected(Window1 *w)
{
    const qint64 k = w->nIntervals() / 2;
    showInterval(w, k);
    const double t = timed([w] { addIntervalThroughPage(w, "ModifyInsertInterval"); });
    showInterval(w, k);
    deleteSelectedInterval();
    return t;
}

double deleteInterval(Window1 *w)
{
    const qint64 k = w->nIntervals() / 2;
    showInterval(w, k + 1);
    const double t = timed([] { deleteSelectedInterval(); });
    showInterval(w, k + 1);
    addIntervalThroughPage(w, "ModifyInsertInterval");
    return t;
}

void addSampleThroughPage(Window1 *w)
{
    dispatch("ModifyAddSample");
    w->TextFieldDistFromIntBase()->setText(QStringLiteral("0.2"));
    w->TextFieldSampID()->setText(QStringLiteral("new"));
    w->PushButtonUpDateSample()->click();
}

double addSample(Window1 *w)
{
    showInterval(w, w->nIntervals() / 2 + 3);
    const double t = timed([w] { addSampleThroughPage(w); });
    dispatch("ModifyDeleteSelectedSample");
    return t;
}

double updateSample(Window1 *w)
{
    static bool flip = false;
    showSample(w, w->nSamples() / 2);
    w->TextArea2()->setPlainText((flip = !flip) ? QStringLiteral("grey") : QStringLiteral("red"));
    return timed([w] { w->PushButtonUpDateSample()->click(); });
}

double deleteSample(Window1 *w)
{
    const qint64 k = w->nSamples() / 2;
    showSample(w, k);
    const qint64 interval = w->section.sampleAt(k).Interval_num;
    const double t = timed([] { dispatch("ModifyDeleteSelectedSample"); });
    showInterval(w, interval);
    addSampleThroughPage(w);
    return t;
}

const Command kCommands[] = {
    {"UpdateInterval", updateInterval},
    {"AddIntervalToTop", addIntervalToTop},
    {"AddIntervalToBase", addIntervalToBase},
    {"InsertBelowSelected", insertBelowSelected},
    {"DeleteSelectedInterval", deleteInterval},
    {"AddSample", addSample},
    {"UpdateSample", updateSample},
    {"DeleteSelectedSample", deleteSample},
};

// Median CPU seconds of each command at each size.
std::map<std::string, std::map<int, double>> g_median;

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

void run(benchmark::State &state, const Command &command, int n)
{
    Window1 *w = windowOf(n);
    // The menu commands go to the front window.
    DocWindowAndMenu1::noteActivated(w);
    const qint64 intervals = w->nIntervals();
    const qint64 samples = w->nSamples();
    const int unexpected = g_prompts->unexpected;
    std::vector<double> rounds;
    for (auto _ : state) {
        const double t = command.round(w);
        rounds.push_back(t);
        state.SetIterationTime(t);
    }
    if (g_prompts->unexpected != unexpected)
        return state.SkipWithError("the command asked something unexpected");
    if (w->nIntervals() != intervals || w->nSamples() != samples)
        return state.SkipWithError("the rounds changed the size of the section");
    const double m = median(rounds);
    g_median[command.name][n] = m;
    state.counters["median_ms"] = m * 1000.0;
    const auto small = g_median[command.name].find(kSizes.front());
    if (n == kSizes.front() || small == g_median[command.name].end())
        return;
    const double ratio = m / small->second;
    state.counters["ratio"] = ratio;
    if (ratio > kTarget)
        state.SkipWithError(
            ("costs " + std::to_string(ratio) + "x its cost at 100 intervals (target: at most 3x)").c_str());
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
        for (int n : kSizes)
            benchmark::RegisterBenchmark((std::string(command.name) + "/" + std::to_string(n)).c_str(),
                                         [&command, n](benchmark::State &st) { run(st, command, n); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(n >= 1000000 ? 0.2 : 0.5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\nCPU time per command, median of the rounds, and against 100 intervals (target <= %.0fx):\n",
        kTarget);
    bool missed = false;
    for (const Command &command : kCommands) {
        const auto &m = g_median[command.name];
        std::printf("  %-24s", command.name);
        for (int n : kSizes) {
            const auto it = m.find(n);
            if (it == m.end()) {
                std::printf("  %9d: (not run)   ", n);
                continue;
            }
            const auto small = m.find(kSizes.front());
            const double ratio = small == m.end() ? 0 : it->second / small->second;
            missed = missed || ratio > kTarget;
            std::printf("  %9d: %8.2f ms %5.2fx", n, it->second * 1000.0, ratio);
        }
        std::printf("\n");
    }
    std::printf(missed ? "TARGET MISSED\n" : "every ratio within the target\n");
    return missed ? 1 : 0;
}
