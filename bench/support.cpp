/*
 * Builds the synthetic sections and texts the benchmarks run on, times work in rounds, and keeps
 * the score that decides a program's exit code. A section is built types first, then intervals,
 * then samples, since each step indexes or sums what the one before it left. The timing functions
 * all rest on interleavedRounds, which reads one clock around each run. Comparisons and failures
 * gather in two file-wide containers: the target functions and the reporter add to them, and
 * finish() turns the list into a verdict. So whatever compares or runs benchmarks has to come
 * before finish(). The memory figures are read from Linux's /proc.
 */
#include "support.h"

#include "app/doc_window_and_menu.h"
#include "io/section_table/section_table_reader.h"
#include "model/sample_editing.h"
#include "model/tops.h"
#include "model/vocabularies.h"
#include "section_window/window1.h"
#include "toolkit/huge_pages.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <set>
#include <string>

namespace benchsupport {

namespace {

void addOwnTypes(model::Section &s)
{
    s.units = "m";
    s.baseBoundaryTypes = {"", "Sharp", "Erosional", "Gradational"};
    s.GrainSzCarb = {"mud", "wacke", "pack", "grain", "rud & bound"};
    s.GrainSzClastics = {"clay", "silt", "vf", "f", "m", "c", "vc", "gran", "pebb", "cobb", "boul"};
    // The factors keep the colour parts within 0 to 255 for these twelve: k = 11 gives 220, 35 and
    // 77. A longer list would push 255 - 20 * k below zero from k = 13 on.
    for (int k = 0; k < 12; ++k) {
        model::Lithology l;
        l.name = QStringLiteral("Lithology %1").arg(k);
        l.type = k % 3 == 0 ? QStringLiteral("carbonate") : QStringLiteral("siliciclastic");
        l.kolor = model::makeColor(20 * k, 255 - 20 * k, 7 * k);
        l.width = 30 + 5 * k;
        s.lithType.push_back(l);
    }
}

void addFormations(model::Section &s, int count)
{
    for (int k = 0; k < count; ++k) {
        model::Lithology f;
        f.name = QStringLiteral("Formation %1").arg(k);
        f.kolor = model::makeColor(40 * k, 10, 200);
        f.width = 50 + k;
        s.FmType.push_back(f);
    }
}

// Depends on i and the options alone, besides the number of lithology types, so equal arguments
// give the same column in each run. That number must not be zero, as it is the divisor for the
// type.
void columnRow(const model::Section &s, model::interval &iv, int i, const SectionOptions &o)
{
    iv.thickness = 0.5 + (i % 5) * 0.25; // mean 1
    iv.type = i % s.nLithologyTypes();
    iv.GS_base = o.varyGrainSize ? i % 7 : 1;
    iv.GS_top = o.varyGrainSize ? (i + 2) % 7 : 2;
    if (o.dates) {
        // Days stop at 28, so that any month paired with them gives a date that exists.
        iv.day = 1 + i % 28;
        iv.month = 1 + i % 12;
        iv.year = 2020;
    }
    // The division comes before the remainder: row 30 with a cycle of 2 is 30 / 10 = 3, then 3 % 2
    // = 1, "Formation 1". With a cycle of 0 the same row is "Formation 3". The rows between keep
    // the name a new interval has.
    if (i % 10 == 0)
        iv.name =
            QStringLiteral("Formation %1").arg(o.formationCycle > 0 ? i / 10 % o.formationCycle : i / 10);
}

// The fields repeat with different periods (97 thicknesses, 45 dips, 6 formations), so whole rows
// seldom look alike. Thickness runs from 0.1 to 0.1 + 96 * 0.037 = 3.652.
void fieldRow(const model::Section &s, model::interval &iv, int i, const SectionOptions &o)
{
    iv.type = i % s.nLithologyTypes();
    iv.thickness = 0.1 + (i % 97) * 0.037;
    iv.GS_top = i % 5;
    iv.GS_base = (i + 2) % 5;
    iv.FMType = i % 6;
    // Reads the first six entries of FmType without a check, so the section's types and the
    // `formations` option together must supply at least six before rows of this shape are made.
    iv.name = s.FmType[size_t(i % 6)].name;
    iv.strike = (i * 7) % 360 + 0.5;
    iv.dip = (i % 45) * 1.25;
    iv.Long_base = -111.123456 + i * 1e-6;
    iv.Lat_base = 36.654321 + i * 1e-6;
    iv.elevation = 1500.0 + i * 0.013;
    iv.seconds = 1.5e9 + i * 613.25;
    iv.method = QStringLiteral("Jacob Staff");
    // The short form ends here with a note of one line; the full form below has a line break
    // inside its note, which a writer or reader of the section has to carry through.
    if (!o.everyField) {
        iv.notes = QStringLiteral("Cross-bedded, fining upward; burrows %1").arg(i);
        return;
    }
    iv.notes = QStringLiteral("Cross-bedded, fining upward.\nRipples at the top; burrows %1").arg(i);
    iv.Long_top = iv.Long_base + 1e-5;
    iv.Lat_top = iv.Lat_base + 1e-5;
    iv.HzAccuracy = 3.27 + (i % 5);
    iv.VtAccuracy = 4.91;
    iv.Samples = {QStringLiteral("S-%1").arg(i)};
    iv.baseBoundary = i % 4;
    iv.velocity = 2500.0 + i % 300;
}

void addSamples(model::Section &s, int n, const SectionOptions &o)
{
    if (o.sampleEvery <= 0)
        return;
    // One more than the quotient covers a remainder: 10 intervals with a sample in every 3 from
    // the first give samples at 0, 3, 6 and 9, which is 10 / 3 + 1 = 4.
    s.samples.reserve(size_t(n / o.sampleEvery + 1));
    // Summed as a reading sums the column, so that a sample stands on its
    // base as one read from a table that Save Data wrote does.
    model::Tops::Running top;
    model::SampleMover onBase(0);
    // Visits the intervals without a sample too, because the base of a later one is the sum of all
    // thicknesses below it.
    for (int i = 0; i < n; ++i) {
        const double thickness = s.intervals[size_t(i)].thickness;
        // Read before this interval's thickness is added at the end of the loop, so it is the
        // interval's base and not its top.
        const double base = top.top();
        if (i >= o.sampleFirst && (i - o.sampleFirst) % o.sampleEvery == 0) {
            model::Sample smp;
            // The pattern needs its %1: QString::arg on a text without a place marker warns and
            // returns it unchanged, which would give all samples one ID.
            if (!o.sampleId.isEmpty())
                smp.ID = o.sampleId.arg(i);
            // Interval numbers count from 1 while i counts from 0.
            smp.Interval_num = i + 1;
            const double within = o.sampleWithin < 0 ? thickness / 2 : o.sampleWithin;
            // The rough height ignores the real thicknesses: interval 4 with 0.5 within and a step
            // of 1.1 stands at 4.5 * 1.1 = 4.95. Such a sample gets no distance within its
            // interval, and standOnBase is left out for it below.
            if (o.sampleRoughStep > 0) {
                smp.DistAboveBase = (i + within) * o.sampleRoughStep;
            } else {
                smp.distWithinInverval = within;
                smp.DistAboveBase = onBase.onBase(base, within);
            }
            if (o.listSampleInInterval)
                s.intervals.change(size_t(i), [&](auto &e) { e.Samples << smp.ID; });
            s.samples.push_back(smp);
            // Works by index on the stored sample, so it has to follow the push_back.
            if (o.sampleRoughStep <= 0)
                s.samples.standOnBase(s.samples.size() - 1);
        }
        top.add(thickness);
    }
}

} // namespace

void fillSection(model::Section &s, int n, const SectionOptions &options)
{
    s.intervals.clear();
    s.samples.clear();
    s.intervals.reserve(size_t(n) + 64);
    for (int i = 0; i < n; ++i) {
        model::interval iv;
        if (options.rows == SectionOptions::Rows::Column)
            columnRow(s, iv, i, options);
        else
            fieldRow(s, iv, i, options);
        s.intervals.push_back(iv);
    }
    // Comes after the loop because it reads the thicknesses back from the finished intervals.
    addSamples(s, n, options);
}

model::Section makeSection(int n, const SectionOptions &options)
{
    model::Section s;
    // Types go in before any row: the rows take i modulo the number of lithologies and copy names
    // out of FmType, so both lists must be filled by then.
    if (options.types == SectionOptions::Types::Standard)
        model::StandardDataTypes(s);
    else
        addOwnTypes(s);
    addFormations(s, options.formations);
    fillSection(s, n, options);
    return s;
}

QString sectionTableText(int n)
{
    static const char *liths[] = {"Sandstone", "Shale",    "Siltstone", "limestone", "Conglomerate",
                                  "coal",      "Mudstone", "dolostone", "Chert",     "Tuff"};
    static const char *formations[] = {"Dakota", "Morrison", "Mancos", "Entrada", "_"};
    QString out = sectiontable::headerText(3, u"m") + u'\n';
    // Widened before the multiplication, since n * 190 in int would overflow from about 11.3
    // million rows. The figure is only an estimate; a longer text still grows.
    out.reserve(qsizetype(n) * 190);
    double top = 0;
    for (int i = 1; i <= n; ++i) {
        const double t = 0.25 + (i % 17) * 0.5;
        // Added before the row is written, so the column holds the interval's top: row 1 is 0.75
        // thick with its top at 0.75, row 2 is 1.25 thick with its top at 2.
        top += t;
        QStringList f;
        f << QString::number(i) << QString::fromLatin1(liths[i % 10]) << QString::number(t)
          << QString::number(top) << QString::number(i % 360) << QString::number(i % 90)
          << QStringLiteral("-105.%1").arg(i % 1000) << QStringLiteral("40.%1").arg(i % 1000)
          << QStringLiteral("-105.%1").arg((i + 1) % 1000) << QStringLiteral("40.%1").arg((i + 1) % 1000)
          << QStringLiteral("5.0") << QStringLiteral("1600.5") << QStringLiteral("10.0")
          << QStringLiteral("2016") << QStringLiteral("05")
          << QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
          << QStringLiteral("%1:%2:%3")
                 .arg(i % 24, 2, 10, QLatin1Char('0'))
                 .arg(i % 60, 2, 10, QLatin1Char('0'))
                 .arg((i * 7) % 60, 2, 10, QLatin1Char('0'))
          << (i % 10 == 1 ? QStringLiteral("S%1").arg(i) : QStringLiteral("_"))
          << (i % 3 == 0 ? QStringLiteral("cross bedded|ripples on top") : QStringLiteral("_"))
          << QStringLiteral("Tape") << QStringLiteral("200150100") << QStringLiteral("60")
          << QStringLiteral("Sharp") << QStringLiteral("f") << QStringLiteral("m")
          << QString::fromLatin1(formations[(i / 100) % 5]) << QStringLiteral("010020030")
          << QStringLiteral("40") << QString::number(1500 + i % 3000);
        out += f.join(u'\t') + u'\n';
    }
    out += u'\n';
    out += sectiontable::sampleHeaderText() + u'\n';
    // Goes through the same rows that named a sample above: for n = 20, rows 1 and 11 carry S1 and
    // S11, and these two are listed here. Changing i % 10 == 1 there means changing j * 10 + 1
    // here.
    for (int j = 0; j < n / 10; ++j) {
        const int i = j * 10 + 1;
        // The first arg() fills both %1 markers, as QString::arg replaces each occurrence of the
        // lowest number. For j = 1 the line starts S11, 11, 0.1, 12.
        out += QStringLiteral("S%1\t%1\t0.1\t%2\t-105.1\t40.2\t5\t1600\t10\t2016\t05\t03\t"
                              "09:10:00\t%3\tfine|grained\n")
                   .arg(i)
                   .arg(1.0 + i)
                   .arg(j % 4 == 0 ? QStringLiteral("Rock") : QStringLiteral("Fossil"));
    }
    return out;
}

QString spreadsheetText(int lines, int columns)
{
    static const char *liths[] = {"Sandstone", "Shale", "Siltstone", "limestone", "coal"};
    QStringList heading;
    // Headings count from 1, so the fourth stands over the fourth field below, the date and time.
    for (int c = 1; c <= columns; ++c)
        heading << (c == 4 ? QStringLiteral("Date & time") : QStringLiteral("Column %1").arg(c));
    QString out = heading.join(u',') + QStringLiteral("\r\n");
    out.reserve(qsizetype(lines) * 200);
    for (int i = 1; i < lines; ++i) {
        QStringList f;
        f << QStringLiteral("U%1").arg(i) << QString::fromLatin1(liths[i % 5])
          << QString::number(0.25 + (i % 17) * 0.5)
          << QStringLiteral("2016-05-%1 09:%2:00").arg(1 + i % 28).arg(i % 60, 2, 10, QLatin1Char('0'))
          << QStringLiteral("-105.%1").arg(i % 1000) << QStringLiteral("40.%1").arg(i % 1000);
        // Continues after the six fixed fields, so `columns` has to be at least 6 for rows and
        // heading to have the same width. Here c counts from 0: the cells at 7, 14 and so on are
        // empty.
        for (int c = int(f.size()); c < columns; ++c)
            f << (c % 7 == 0 ? QString() : QString::number((i * c) % 997));
        out += f.join(u',') + QStringLiteral("\r\n");
    }
    return out;
}

qsizetype splitFields(QStringView text, QChar separator)
{
    // Kept across lines: clear() leaves the capacity, so the vector allocates again only when a
    // line has more fields than any before it. The views point into `text` and are gone when the
    // function returns.
    std::vector<QStringView> fields;
    fields.reserve(64);
    qsizetype total = 0;
    const char16_t *const data = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != u'\n' && data[end] != u'\r')
            ++end;
        fields.clear();
        for (QStringView f : text.sliced(start, end - start).tokenize(separator))
            fields.push_back(f);
        total += qsizetype(fields.size());
        // CRLF is one line end.
        start = end + 1;
        // The bound is tested first, so a CR at the very end of the text reads nothing beyond it.
        // "a,b\r\nc" split at commas gives 2 + 1 = 3 fields, with no empty line between CR and LF.
        if (end + 1 < n && data[end] == u'\r' && data[end + 1] == u'\n')
            ++start;
    }
    return total;
}

void settle()
{
    // Handling one event can post another, as a layout that leads to a repaint does, so a single
    // pass may leave work behind. The fixed count also ends when a window keeps posting events.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

Window1 *shownWindow(const QString &title, const std::function<void(model::Section &)> &fill)
{
    Window1 *w = DocWindowAndMenu1::MakeNewWindow(title);
    // The section is set directly, so both lists have to be filled after this and before the
    // window is shown.
    fill(w->section);
    w->FillIntervalsListBox();
    w->FillSamplesListBox();
    w->show();
    settle();
    return w;
}

// Adds up all threads of the process, so the difference of two readings can exceed the wall-clock
// time between them.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Two readings can be subtracted only when the same thread took both, and work handed to other
// threads is missing from the difference.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Takes its own copy because it sorts. An even count gives the mean of the middle two: 4, 1, 3, 2
// yields 2.5. No times at all yield -1, which no measured duration can be.
double median(std::vector<double> seconds)
{
    if (seconds.empty())
        return -1;
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    return n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

std::vector<std::vector<double>> interleavedRounds(int rounds, const std::vector<std::function<void()>> &runs,
                                                   const std::function<void()> &afterEach, Clock clock)
{
    const auto now = [clock] {
        switch (clock) {
        case Clock::Cpu:
            return cpuSeconds();
        case Clock::ThreadCpu:
            return threadCpuSeconds();
        case Clock::Wall:
            break;
        }
        // Wall time leaves the switch to arrive here. The steady clock never runs backwards, so
        // setting the system's time cannot distort a round.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    std::vector<std::vector<double>> times(runs.size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < runs.size(); ++k) {
            const double t0 = now();
            runs[k]();
            // The clock is read before push_back runs, so growth of the vector stays out of this
            // time, as does afterEach below.
            times[k].push_back(now() - t0);
            if (afterEach)
                afterEach();
        }
    }
    return times;
}

std::vector<double> interleavedMedians(int rounds, const std::vector<std::function<void()>> &runs,
                                       const std::function<void()> &afterEach, Clock clock)
{
    std::vector<double> out;
    for (std::vector<double> &t : interleavedRounds(rounds, runs, afterEach, clock))
        out.push_back(median(std::move(t)));
    return out;
}

std::vector<double> interleavedBests(int rounds, const std::vector<std::function<void()>> &runs,
                                     const std::function<void()> &afterEach, Clock clock)
{
    std::vector<double> out;
    // Needs at least one round: the smallest element of an empty list is its end, which must not
    // be dereferenced. The median above accepts zero rounds and gives -1.
    for (const std::vector<double> &t : interleavedRounds(rounds, runs, afterEach, clock))
        out.push_back(*std::min_element(t.begin(), t.end()));
    return out;
}

double bestSeconds(int rounds, const std::function<void()> &work)
{
    return interleavedBests(rounds, {work})[0];
}

long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole key match, not just its beginning. A line such as "VmRSS:   1234
    // kB" is cut to "1234 kB", and its first word is the figure.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

size_t freshBytesOf(const std::function<void()> &work)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // the peak starts again from what is resident now
    // QFile buffers what is written, so the reset may reach the kernel only at this close; it has
    // to come before the work runs. Where the reset is not possible, the peak still includes
    // whatever the process reached earlier.
    clear.close();
    const long before = statusKiB("VmRSS");
    work();
    // With 200,000 KiB before and a peak of 260,000 the result is 60,000 * 1024 bytes. Memory
    // already resident that the work uses again is not counted, and a negative difference becomes
    // 0.
    return size_t(std::max(statusKiB("VmHWM") - before, 0L)) * 1024;
}

size_t hugePageBytes()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The key with its colon is 14 characters long, hence mid(14). A result of 0 can mean no huge
    // pages or no readable figure.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("AnonHugePages:"))
            return size_t(line.mid(14).trimmed().split(' ').front().toULongLong()) * 1024;
    return 0;
}

void firstWrite(size_t bytes, bool largeArrays)
{
    // mmap refuses a length of zero, which would end in bad_alloc below.
    if (bytes == 0)
        return;
    if (largeArrays) {
        void *p = toolkit::allocateLargeArray(bytes);
        std::memset(p, 1, bytes);
        // Nothing reads the block, so without this the compiler could drop the memset along with
        // the cost being measured.
        benchmark::DoNotOptimize(p);
        toolkit::freeLargeArray(p, bytes);
        return;
    }
    // Mapped for itself, as the C library maps its large blocks: a block
    // from malloc could be memory the process freed and still holds.
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not as a null pointer.
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    std::memset(p, 1, bytes);
    benchmark::DoNotOptimize(p);
    // Gives the pages back to the system, so the next round pays for fresh ones again.
    munmap(p, bytes);
}

double firstWriteSeconds(size_t bytes, bool largeArrays)
{
    // Wall-clock time of the whole call, so obtaining and releasing the memory count along with
    // the write.
    return median(interleavedRounds(3, {[&] { firstWrite(bytes, largeArrays); }})[0]);
}

void printPageCost(double seconds, size_t bytes)
{
    // 64 MiB are 16,384 pages of 4 KiB, so 0.054 s comes out as 3.30 us each.
    std::printf("this machine, in the same rounds: first write of fresh memory %.2f us per 4 KiB\n",
                seconds * 1e6 / (double(bytes) / 4096));
    std::fflush(stdout);
}

// The benchmark must be registered with the interval count as its first argument, since range(0)
// is read here. The bytes reported are those of the last iteration.
void timeOutput(benchmark::State &state, const std::function<qint64()> &make)
{
    qint64 bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = make());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = double(bytes);
}

void printLoadAverage(const char *when)
{
    // Stays -1 when the system gives no average, so the line then reads -1.00.
    double load[1] = {-1};
    getloadavg(load, 1);
    std::printf("load average %.2f at the %s\n", load[0], when);
    std::fflush(stdout);
}

namespace {

// Every comparison and failure of the run, in order.
struct Comparison {
    std::string what;
    double figure = 0, target = 0;
    const char *relation = nullptr; // "<=", ">=", or none for a failure without a figure
    bool met = false;
};
std::vector<Comparison> g_comparisons;
// Holds function names without arguments: a run BM_X/1000 is entered as BM_X, and one run without
// an error is enough for the name to be here.
std::set<std::string> g_ranWithoutError;

std::string figureText(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", x);
    return text;
}

std::string line(const Comparison &c)
{
    // Has to come first, as the text below joins `relation` to a string and a null pointer must
    // not get there.
    if (!c.relation)
        return c.what + ": FAILED";
    return (c.what.empty() ? std::string("(unnamed)") : c.what) + ": " + figureText(c.figure) + " (target "
        + c.relation + " " + figureText(c.target) + ") " + (c.met ? "ok" : "MISSED");
}

// A figure that is not a number meets no target.
bool record(const std::string &what, double figure, double target, bool atMostTarget)
{
    // Written as direct comparisons on purpose of NaN, for which both are false. Turned round into
    // "not greater than the target", the test would let NaN pass.
    const bool met = atMostTarget ? figure <= target : figure >= target;
    g_comparisons.push_back({what, figure, target, atMostTarget ? "<=" : ">=", met});
    return met;
}

bool anyMissed()
{
    // Entries made by fail() have `met` false and count as well. An empty list gives false, so
    // finish() tests for that separately.
    return std::any_of(g_comparisons.begin(), g_comparisons.end(),
                       [](const Comparison &c) { return !c.met; });
}

// The console's report, noting which runs ended in an error.
class NotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // A miss in meetsTarget also arrives here through SkipWithError, so it appears twice
            // in the final list: once with its figures and once as an error.
            if (r.error_occurred)
                fail(r.benchmark_name() + " ended in an error: " + r.error_message);
            else
                g_ranWithoutError.insert(r.run_name.function_name);
        }
    }
};

} // namespace

bool atMost(const std::string &what, double figure, double target)
{
    const bool met = record(what, figure, target, true);
    std::printf("%s\n", line(g_comparisons.back()).c_str());
    std::fflush(stdout);
    return met;
}

bool atLeast(const std::string &what, double figure, double target)
{
    const bool met = record(what, figure, target, false);
    std::printf("%s\n", line(g_comparisons.back()).c_str());
    std::fflush(stdout);
    return met;
}

const char *verdict(double figure, double target, const std::string &what)
{
    return record(what, figure, target, true) ? "ok" : "MISSED";
}

// Prints nothing at once; the entry shows up in finish() and makes its result 1.
void fail(const std::string &what) { g_comparisons.push_back({what, 0, 0, nullptr, false}); }

bool meetsTarget(benchmark::State &state, const std::string &name, double ratio, double target,
                 const std::string &failure, const std::string &what)
{
    state.counters[name] = ratio;
    // Google Benchmark calls a function without a fixed iteration count
    // several times to find one: its comparison counts once, the last.
    const std::string named = what.empty() ? name : what;
    // Only earlier figures of the same name go; failures have no relation and stay. Calls with
    // ratios 2.9, 2.7 and 2.8 against a target of 3 leave just the 2.8. Two benchmarks, or two
    // arguments of one, therefore need different names, or the later replaces the earlier.
    g_comparisons.erase(std::remove_if(g_comparisons.begin(), g_comparisons.end(),
                                       [&](const Comparison &c) { return c.relation && c.what == named; }),
                        g_comparisons.end());
    if (record(named, ratio, target, true))
        return true;
    char figures[80];
    std::snprintf(figures, sizeof figures, " (ratio %.2f, target <= %g)", ratio, target);
    state.SkipWithError((failure + figures).c_str());
    return false;
}

bool meetsTarget(benchmark::State &state, const std::string &work, double workSeconds,
                 const std::string &baseline, double baselineSeconds, double target,
                 const std::string &failure)
{
    state.counters[work + "_ms"] = workSeconds * 1e3;
    state.counters[baseline + "_ms"] = baselineSeconds * 1e3;
    // A baseline of zero seconds gives infinity or NaN, and both miss the target. For "fill" at
    // 0.012 s and "split" at 0.004 s the counters are fill_ms 12, split_ms 4 and fill_over_split
    // 3.
    return meetsTarget(state, work + "_over_" + baseline, workSeconds / baselineSeconds, target, failure);
}

void runSelected()
{
    NotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

bool ranWithoutError(const std::string &name) { return g_ranWithoutError.count(name) > 0; }

bool profiling() { return !qEnvironmentVariableIsEmpty("BV_BENCH_PROFILE"); }

int finish()
{
    std::printf("\ntargets compared in this run: %zu\n", g_comparisons.size());
    for (const Comparison &c : g_comparisons)
        std::printf("  %s\n", line(c).c_str());
    int code = 0;
    // A miss is tested before the empty list and regardless of profiling, so a profiled run that
    // does compare and misses still returns 1.
    if (anyMissed()) {
        std::printf("TARGET MISSED\n");
        code = 1;
    } else if (g_comparisons.empty()) {
        std::printf(profiling() ? "no target compared (profiling)\n" : "no target compared\n");
        code = profiling() ? 0 : 1;
    } else {
        std::printf("every target met\n");
    }
    std::fflush(stdout);
    return code;
}

int runBenchmarks(int argc, char **argv, const std::function<void()> &summary)
{
    printLoadAverage("start");
    // The summary is optional, and calling an empty std::function would throw. It runs before the
    // command line is parsed, so benchmark filters have no effect on it.
    if (summary && !profiling()) {
        summary();
        std::fflush(stdout);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows, so anything left is a mistake on the command line.
    // This return skips finish(), and the comparisons made by the summary are not listed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    runSelected();
    benchmark::Shutdown();
    printLoadAverage("end");
    return finish();
}

// Unlike runBenchmarks, calls the summary even when profiling and without testing for an empty
// function, so one must be given.
int runSummary(const std::function<void()> &summary)
{
    printLoadAverage("start");
    summary();
    std::fflush(stdout);
    printLoadAverage("end");
    return finish();
}

} // namespace benchsupport
