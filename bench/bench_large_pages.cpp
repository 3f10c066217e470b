// Large pages for the big arrays (toolkit/memory.h), measured alone: the same
// commands on sections of 1,000,000 intervals made and kept with the
// large-page hints and on the same sections made without them, in one run.
// Rounds take turns between the two, so that a change in the machine's load
// falls on both alike; the median CPU time of 21 rounds of each is compared.
//   - the fitted column of the paint benchmark (a ragged edge, schematic, a
//     hundred samples) painted on an image the size of the canvas: it reads
//     an interval and a top each pixel row, far apart. Target: it costs at
//     least 15% more without the hints (without / with >= 1.15), or they go.
//   - for what it tells, with no target: the fitted column of a section
//     window's section (one sample in ten intervals), and Update Interval,
//     Delete Selected Interval and a move of the selected sample, each as the
//     user runs it in a shown section window.
// The sections without hints are made first, and the memory in large pages is
// printed after each: memory the hints reached and gave back would otherwise
// come back in large pages. A run in which the sections without hints hold
// large pages compares nothing and fails; on a system that gives no large
// pages there is nothing to measure.

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "plot/column_picture.h"
#include "plot/ui/column_painter.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "support.h"
#include "toolkit/memory.h"
#include "toolkit/ui/graphics.h"
#include "toolkit/ui/prompts.h"
#include "toolkit/ui/tab_panel.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kIntervals = 1000000;
constexpr int kRounds = 21;
constexpr double kTarget = 1.15;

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

Window1 *makeWindow(bool hinted)
{
    toolkit::setLargePagesHinted(hinted);
    benchsupport::SectionOptions o;
    o.varyGrainSize = false;
    o.dates = true;
    o.formationCycle = 50;
    o.sampleEvery = 10;
    o.sampleFirst = 5;
    o.sampleId = QStringLiteral("S%1");
    o.sampleWithin = 0.1;
    o.listSampleInInterval = true;
    Window1 *w = benchsupport::shownWindow(hinted ? QStringLiteral("large pages") : QStringLiteral("small pages"),
                                           [&o](model::Section &s) { benchsupport::fillSection(s, kIntervals, o); });
    w->hide();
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

template <typename F>
double timed(F &&command)
{
    const double t0 = benchsupport::cpuSeconds();
    command();
    benchsupport::settle();
    return benchsupport::cpuSeconds() - t0;
}

bool dispatch(Window1 *w, const char *item)
{
    DocWindowAndMenu1::noteActivated(w);
    return mainMenuBar().dispatch(QString::fromLatin1(item));
}

double paintFitted(Window1 *w)
{
    plot::ColumnView view;
    view.W = 444;
    view.H = 620;
    view.fitToScreen = true;
    QImage image(view.W, view.H, QImage::Format_ARGB32_Premultiplied);
    return timed([&] {
        const plot::ColumnPicture pic = plot::buildColumn(w->section, view, plot::defaultRandom());
        QPainter painter(&image);
        toolkit::Graphics g(&painter);
        plot::ui::drawItems(g, pic.items);
    });
}

Window1 *g_hintedWindow = nullptr;

// The column of the paint benchmark, n intervals: a ragged edge, schematic,
// a hundred samples.
model::Section paintColumn(int n)
{
    benchsupport::SectionOptions o;
    o.sampleEvery = std::max(1, n / 100);
    o.sampleWithin = 0.5;
    o.sampleRoughStep = 1;
    model::Section s = benchsupport::makeSection(n, o);
    s.raggedEdge = true;
    s.plotSchematic = true;
    return s;
}

// The paint benchmark's column of a million intervals, made once with the
// hints and once without.
const model::Section &paintColumn(bool hinted)
{
    static std::map<bool, model::Section> made;
    auto it = made.find(hinted);
    if (it == made.end()) {
        toolkit::setLargePagesHinted(hinted);
        it = made.emplace(hinted, paintColumn(kIntervals)).first;
    }
    return it->second;
}

void paint(const model::Section &s, QImage &image)
{
    plot::ColumnView view;
    view.W = image.width();
    view.H = image.height();
    view.fitToScreen = true;
    const plot::ColumnPicture pic = plot::buildColumn(s, view, plot::defaultRandom());
    QPainter painter(&image);
    toolkit::Graphics g(&painter);
    plot::ui::drawItems(g, pic.items);
}

// As the paint benchmark takes it: the column of a hundred intervals painted
// just before (not timed), so that the paint of the large one does not start
// where its last round left the processor's caches.
double paintColumnFitted(Window1 *w)
{
    static const model::Section small = paintColumn(100);
    const model::Section &s = paintColumn(w == g_hintedWindow);
    QImage image(444, 620, QImage::Format_ARGB32_Premultiplied);
    paint(small, image);
    return timed([&] { paint(s, image); });
}

double updateInterval(Window1 *w)
{
    static bool flip = false;
    showInterval(w, w->nIntervals() / 2);
    w->TextFieldThick()->setText((flip = !flip) ? QStringLiteral("1.5") : QStringLiteral("0.75"));
    return timed([w] { w->PushButtonUpDateInt()->click(); });
}

double deleteInterval(Window1 *w)
{
    const qint64 k = w->nIntervals() / 2;
    showInterval(w, k + 1);
    const double t = timed([w] { dispatch(w, "ModifyDeleteSelectedInterval"); });
    showInterval(w, k + 1);
    dispatch(w, "ModifyInsertInterval");
    w->TextFieldThick()->setText(QStringLiteral("1.25"));
    w->PushButtonUpDateInt()->click();
    return t;
}

double moveSample(Window1 *w)
{
    static int step = 0;
    const int rows = int(w->nSamples());
    const int row = int((qint64(++step) * 7919) % rows);
    w->TabPanel1()->setValue(0);
    return timed([w, row] { w->ListboxSamples()->selectRow(row); });
}

// The process's memory in large pages, in MB, as the system reports it.
double largePagesMb()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("AnonHugePages:"))
            return line.mid(14).trimmed().split(' ').front().toDouble() / 1024;
    return -1;
}

struct Command {
    const char *name;
    double (*round)(Window1 *w);
    bool target; // held to kTarget
};
const Command kCommands[] = {
    {"fitted paint, paint column", paintColumnFitted, true},
    {"fitted paint, window column", paintFitted, false},
    {"Update Interval", updateInterval, false},
    {"Delete Selected Interval", deleteInterval, false},
    {"sample selection move", moveSample, false},
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    auto answering = std::make_unique<Answering>();
    const Answering *prompts = answering.get();
    toolkit::setPrompts(std::move(answering));
    app.startUp({});
    benchsupport::printLoadAverage("start");

    // Those without first: memory the hints reached and then gave back
    // would otherwise come back in large pages.
    Window1 *const without = makeWindow(false);
    paintColumn(false);
    const double beforeHints = largePagesMb();
    Window1 *const with = g_hintedWindow = makeWindow(true);
    paintColumn(true);
    const double afterHints = largePagesMb();
    std::printf("memory in large pages: %.0f MB after the sections without hints, %.0f MB after those "
                "with them\n",
                beforeHints, afterHints);
    std::fflush(stdout);
    if (beforeHints > 0) {
        std::printf("the sections without hints hold large pages: nothing to compare\nTARGET MISSED\n");
        return 1;
    }
    if (afterHints <= 0) {
        std::printf("the system gives no large pages: nothing to measure\n");
        return 0;
    }
    const auto front = [](Window1 *w, bool hinted) {
        toolkit::setLargePagesHinted(hinted); // for what the command allocates anew
        w->show();
        DocWindowAndMenu1::noteActivated(w);
        benchsupport::settle();
    };

    std::printf("\nCPU time per command at %d intervals, median of %d rounds in turn, and without "
                "the hints against with them (target for the first: >= %.2fx):\n",
                kIntervals, kRounds, kTarget);
    bool missed = false;
    for (const Command &command : kCommands) {
        std::vector<double> withTimes, withoutTimes;
        for (int r = 0; r < kRounds; ++r) {
            without->hide();
            front(with, true);
            withTimes.push_back(command.round(with));
            with->hide();
            front(without, false);
            withoutTimes.push_back(command.round(without));
        }
        const double a = benchsupport::median(withTimes), b = benchsupport::median(withoutTimes);
        const char *verdict = !command.target ? "" : b / a >= kTarget ? "ok" : "MISSED";
        missed = missed || (command.target && b / a < kTarget);
        std::printf("  %-28s with: %7.2f ms  without: %7.2f ms  %5.2fx %s\n", command.name, a * 1e3,
                    b * 1e3, b / a, verdict);
        std::fflush(stdout);
    }
    toolkit::setLargePagesHinted(true);
    if (prompts->unexpected != 0 || with->nIntervals() != kIntervals || without->nIntervals() != kIntervals) {
        std::printf("the commands asked something unexpected or changed the size of the section\n");
        return 1;
    }
    benchsupport::printLoadAverage("end");
    if (missed) {
        std::printf("TARGET MISSED\n");
        return 1;
    }
    std::printf("every target met\n");
    return 0;
}
