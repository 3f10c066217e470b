// The first click on the column: right after the window opened, and right
// after an Update Interval, at 1,000,000 intervals against the same at 100.
// A click is the press and release on the interval half of the canvas and
// everything it causes: the hit test, the selection in the interval list,
// the interval page filled and the repaint of the column. It is timed by
// the CPU time of the main thread (user + system, page faults included),
// from the press until the events it posted are handled.
//
// Every round opens a fresh window of each size, the sizes taking turns (the
// one that goes first alternates), so that a change in the machine's load
// falls on both alike. Untimed: making the section, opening the window and
// its first paint, the Update Interval and its paint. Timed: the first click
// after the window opened, and the first click after an Update Interval of
// the interval that click selected. Both in the view a window opens with
// (fitted to the canvas) and scrolled half way up at a scale of about 50
// intervals to the canvas.
//
// Targets: the median first click at 1,000,000 intervals is at most 3x the
// median at 100, for each moment and view. A click must cost what it
// changes: nothing it does may walk every interval, nor may an edit leave
// behind something the next click must make anew over the whole section.
// Every ratio is compared in code; a miss makes the program exit 1.

#include "app/app.h"
#include "app/doc_window_and_menu.h"
#include "section_window/column_canvas.h"
#include "section_window/window1.h"
#include "support.h"
#include "toolkit/ui/prompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 12; // about 50 one-unit intervals on the canvas
constexpr int kRounds = 21;

// A question (whether to save an edited window that closes) is answered
// with its alternate: nothing is saved. Nothing else may ask anything.
class Answering;
Answering *g_prompts = nullptr;

class Answering : public toolkit::Prompts {
public:
    int unexpected = 0;
    void message(QWidget *, const QString &text) override
    {
        ++unexpected;
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    }
    toolkit::ConfirmAnswer confirm(QWidget *, const toolkit::ConfirmRequest &request) override
    {
        std::fprintf(stderr, "answered: %s\n", qPrintable(request.message));
        return toolkit::ConfirmAnswer::Alternate;
    }
    QString openFile(QWidget *, const QString &) override { return ++unexpected, QString(); }
    QString saveFile(QWidget *, const QString &, const QString &) override { return ++unexpected, QString(); }
    std::optional<model::Color> pickColor(QWidget *, const QString &, model::Color) override
    {
        return ++unexpected, std::nullopt;
    }
    int runModal(QDialog *) override { return ++unexpected, 0; }
};

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A column of n dated intervals 0.5 to 1.5 thick with a hundred samples.
model::Section makeColumn(int n)
{
    benchsupport::SectionOptions o;
    o.sampleEvery = std::max(1, n / 100);
    o.sampleWithin = 0.5;
    o.sampleRoughStep = 1;
    o.dates = true; // the interval page asks for a date
    return benchsupport::makeSection(n, o);
}

Window1 *openWindow(int n, bool fitted)
{
    model::Section s = makeColumn(n);
    Window1 *w = benchsupport::shownWindow(QStringLiteral("%1 intervals").arg(n),
                                           [&s](model::Section &shown) { shown = std::move(s); });
    if (!fitted) {
        w->fitToScreen = false;
        w->scaleFactor = kScale;
        w->ScrollBar1()->setValue(50);
    }
    w->Canvas1()->update();
    benchsupport::settle();
    return w;
}

void closeWindow(Window1 *w)
{
    w->close();
    benchsupport::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void mouse(QWidget *canvas, QEvent::Type type, QPoint p)
{
    QMouseEvent e(type, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
}

// CPU seconds of the main thread for a click at (x, y) of the canvas and
// what it causes; 0 when it selected no interval.
double timedClick(Window1 *w, double yShare)
{
    QWidget *canvas = w->Canvas1();
    const QPoint p(int((w->section.leftSide + canvas->width() / 2.0) / 2), int(canvas->height() * yShare));
    const qint64 before = w->intervalToDisplay;
    const double t0 = threadSeconds();
    mouse(canvas, QEvent::MouseButtonPress, p);
    mouse(canvas, QEvent::MouseButtonRelease, p);
    benchsupport::settle();
    const double t = threadSeconds() - t0;
    return w->intervalToDisplay > 0 && w->intervalToDisplay != before ? t : 0;
}

struct Figures {
    double afterOpening = 0, afterUpdate = 0;
};

// One window of n intervals: its first click, then Update Interval of the
// interval it selected, then the first click after that.
Figures round(int n, bool fitted, int r)
{
    Window1 *w = openWindow(n, fitted);
    Figures f;
    f.afterOpening = timedClick(w, 0.5);
    if (f.afterOpening > 0) {
        // The selected interval thicker: no sample is left outside it.
        const qint64 k = w->intervalToDisplay;
        const double thickness = r % 2 ? 2.25 : 2.5;
        w->TextFieldThick()->setText(QString::number(thickness));
        w->PushButtonUpDateInt_Action();
        benchsupport::settle();
        if (w->section.intervalAt(k).thickness == thickness)
            f.afterUpdate = timedClick(w, 0.3);
    }
    closeWindow(w);
    return f;
}

void summary()
{
    // One untimed window of each size: first use of fonts and the like.
    for (int n : {100, 1000000})
        round(n, true, 0);
    for (bool fitted : {true, false}) {
        std::vector<double> small[2], large[2];
        bool clicked = true;
        for (int r = 0; r < kRounds; ++r) {
            for (int k = 0; k < 2; ++k) {
                const bool largeNow = (k == 0) == (r % 2 == 1);
                const Figures f = round(largeNow ? 1000000 : 100, fitted, r);
                clicked = clicked && f.afterOpening > 0 && f.afterUpdate > 0;
                std::vector<double> *into = largeNow ? large : small;
                into[0].push_back(f.afterOpening);
                into[1].push_back(f.afterUpdate);
            }
        }
        const char *view = fitted ? "fitted" : "scrolled";
        if (g_prompts->unexpected > 0) {
            benchsupport::fail(std::string("the program asked something unexpected in the ") + view
                               + " view");
            continue;
        }
        if (!clicked) {
            benchsupport::fail(std::string("a click in the ") + view + " view selected no new interval");
            continue;
        }
        const char *moments[] = {"after opening", "after Update Interval"};
        for (int m = 0; m < 2; ++m) {
            for (auto [name, rounds] : {std::pair{"1,000,000", &large[m]}, std::pair{"100", &small[m]}}) {
                std::printf("first click %s, %s, %s intervals, ms CPU per round:", moments[m], view, name);
                for (double t : *rounds)
                    std::printf(" %.2f", t * 1e3);
                std::printf("\n");
            }
            const double tLarge = benchsupport::median(large[m]);
            const double tSmall = benchsupport::median(small[m]);
            benchsupport::atMost(std::string("first click ") + moments[m] + ", " + view + ", median at "
                                     + "1,000,000 intervals " + std::to_string(tLarge * 1e3).substr(0, 5)
                                     + " ms / at 100 " + std::to_string(tSmall * 1e3).substr(0, 5) + " ms",
                                 tLarge / tSmall, 3);
        }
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
    return benchsupport::runSummary(summary);
}
