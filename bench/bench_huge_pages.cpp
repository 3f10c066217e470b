// Huge pages for the section's large arrays (toolkit/huge_pages.h), measured
// alone: the same reads with the advice as the program gives it (huge pages
// where they were measured to gain) and with the arrays named against huge
// pages, side by side in one run, each read in a process of its own given
// fresh memory from the system (as the first File > Open of a session is):
//   - the read of a section data table of 1,000,000 intervals and 100,000
//     samples (File > Open);
//   - File > Parse Column's import of 1,000,000 rows into an empty section.
// The first write to a fresh page is what huge pages save: one page fault
// for 2 MiB in place of 512. What that costs on this machine is printed
// first (a fresh 4 KiB page and a fresh 2 MiB page, each written once), with
// the mode the kernel offers (/sys/kernel/mm/transparent_hugepage/enabled),
// whether it reports free memory to a host, what the program measured and
// advises, and the memory each read left in huge pages. The first write of
// the 2 MiB pages there is of memory given back just before, which a host
// that takes back reported memory still holds; a round's reads start 3 s
// after the round before has given its memory back, as an import follows
// other work rather than another import (see compare()).
// Each read is timed in the CPU time of the process that runs it, which
// runs it alone on one thread (its page faults are the kernel's work for
// it): on this machine shared with other work, wall time also counted the
// waits for a core. Even so the same read's CPU time varied by half from
// round to round there (1.2-2.7 s, even at load 2), more than the huge pages
// save, which is why each round runs both sides side by side (see
// compare()): every round's figures are printed, with the ratios of the
// medians and of the best rounds beside the figure.
// Targets, for the median of 9 rounds' ratios, with the advice / without:
//   - at most 1.05 for each read, on every machine: where a fresh page is
//     cheap, or the kernel gives no huge pages, the advice must not cost;
//   - at most 0.85 for the table's read where the program advises huge
//     pages and the first write to a fresh 4 KiB page costs 8 µs or more (a
//     virtual machine whose host maps each page: measured 11-15 µs), the
//     machines it is kept for: a read of a million intervals there spends
//     more on fresh pages than on reading. Where a fresh page costs less the
//     saving shrinks with it: at 3-5 µs a page it was about a tenth of the
//     read (0.79-0.94 over five runs, the read's own CPU time swinging by
//     more from round to round), so there the target is the first one, that
//     the advice does not cost.
// A miss makes the program exit 1.

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "import/columns/ui/preview_model.h"
#include "io/section_table/section_table_reader.h"
#include "model/vocabularies.h"
#include "support.h"
#include "toolkit/huge_pages.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int kIntervals = 1000000;
constexpr int kRounds = 9;
// Longer than the host takes to take back memory reported free (about 2 s).
constexpr std::chrono::milliseconds kSettle(3000);
constexpr double kNeverCosts = 1.05;
constexpr double kGain = 0.85;

QByteArray kernelMode()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("(not offered)");
}

// Blocks of 64 KiB and more are mapped for themselves and given back when
// freed, and the heap's free memory goes back between runs: every run gets
// fresh pages (documented means of the C library, as the reader benchmark's
// cold reads).
void freshPages()
{
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024);
    malloc_trim(0);
}

// Microseconds for the first write to each fresh page of 64 MiB, in small
// pages (named against huge pages) or huge ones (named for them, whatever
// the program would advise).
double firstWriteMicroseconds(bool huge, std::size_t page)
{
    constexpr std::size_t bytes = std::size_t(64) << 20;
    toolkit::setHugePageAdvice(huge ? toolkit::HugePageAdvice::Always : toolkit::HugePageAdvice::Never);
    const double seconds = benchsupport::firstWriteSeconds(bytes, true);
    toolkit::setHugePageAdvice(toolkit::HugePageAdvice::AsMeasured);
    return seconds * 1e6 / double(bytes / page);
}

struct Read {
    const char *name;
    std::function<bool()> run; // keeps what it made in g_made or g_read; false when it missed rows
};

std::optional<model::Section> g_made;
std::optional<sectiontable::ReadOutcome> g_read;

model::Section emptySection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

// What a read in a process of its own sends back.
struct Outcome {
    double seconds = 0; // the read's CPU time
    double hugeMB = 0;  // what it left in huge pages
    bool whole = false; // it took every row
};

// Starts `read` in a child process of its own, given fresh memory, bound to
// `cpu` and with `advice`; returns its id (-1 when it could not start) and in
// `fd` the pipe on which it sends its Outcome.
pid_t startRead(const Read &read, toolkit::HugePageAdvice advice, int cpu, int &fd)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        CPU_SET(cpu, &cpus);
        if (sched_setaffinity(0, sizeof cpus, &cpus) != 0)
            _exit(1); // unpaired, its time would say nothing
        toolkit::setHugePageAdvice(advice);
        Outcome out;
        const double t0 = benchsupport::threadCpuSeconds();
        out.whole = read.run();
        out.seconds = benchsupport::threadCpuSeconds() - t0;
        // Untimed: reading it walks every page of the process.
        out.hugeMB = double(benchsupport::hugePageBytes()) / (1 << 20);
        _exit(write(fds[1], &out, sizeof out) == ssize_t(sizeof out) ? 0 : 1);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    fd = fds[0];
    return pid;
}

void compare(const Read &read, bool dearPages)
{
    using toolkit::HugePageAdvice;
    // Each round runs the read with the advice as the program gives it and
    // with small pages at the same time, each in a process of its own (its
    // memory fresh from the system, freed whole when it ends), both bound to
    // the same core, which they share turn by turn every few milliseconds:
    // whatever else the machine does, and whatever the core's state (another
    // process on it or beside it, its clock), falls on both alike. Run one
    // after the other in one process, even with each round's own ratio, the
    // same reads on small pages on both sides gave rounds' ratios of
    // 0.58-1.63 at a load of 12-28 (stress-ng and a build beside them), the
    // read's CPU time itself swinging between 2.0 and 4.5 s: a median of 11
    // such ratios went over 1.05 in about one run of seven. Run at once but on
    // two cores they were about as wide (0.71-1.53), the two cores being in
    // different states. Bound to one core, at a load of 17-31, they stayed
    // within 0.96-1.08 and their medians over 21 rounds at 1.001 and 1.002.
    // Which of the two starts first alternates from round to round.
    // Each round waits kSettle first: a round started at once met the memory
    // the round before had just freed, which the host still held, and with
    // huge pages forced on (setHugePageAdvice(Always)) showed the import a
    // gain (0.93) where one read after the other had shown a cost of
    // 1.04-1.20. After the wait the host has taken those blocks back, as it
    // has by the time a user imports again, and forced on they cost 1.12-1.13
    // for the import and 1.05-1.07 for the read of the table in two runs (one
    // quiet, one busy), every round of the import 1.04-1.21.
    const HugePageAdvice advices[] = {HugePageAdvice::AsMeasured, HugePageAdvice::Never};
    std::vector<double> rounds[2];
    double mb[2] = {0, 0};
    for (int r = 0; r < kRounds; ++r) {
        std::this_thread::sleep_for(kSettle);
        const int cpu = sched_getcpu();
        pid_t pid[2];
        int fd[2] = {-1, -1};
        for (size_t i = 0; i < 2; ++i) {
            const size_t k = r % 2 == 0 ? i : 1 - i;
            pid[k] = startRead(read, advices[k], cpu, fd[k]);
        }
        bool sent = true;
        for (size_t k = 0; k < 2; ++k) {
            Outcome out;
            if (pid[k] < 0 || ::read(fd[k], &out, sizeof out) != ssize_t(sizeof out))
                sent = false;
            if (fd[k] >= 0)
                close(fd[k]);
            if (pid[k] >= 0)
                waitpid(pid[k], nullptr, 0);
            if (!out.whole)
                sent = false;
            rounds[k].push_back(out.seconds);
            mb[k] = out.hugeMB;
        }
        if (!sent) {
            benchsupport::fail(std::string(read.name) + ": a round did not run or did not take every row");
            return;
        }
    }
    std::printf("%s, ms CPU per round, with / without:", read.name);
    for (int r = 0; r < kRounds; ++r)
        std::printf(" %.0f/%.0f", rounds[0][size_t(r)] * 1e3, rounds[1][size_t(r)] * 1e3);
    const double with = benchsupport::median(rounds[0]), without = benchsupport::median(rounds[1]);
    const double bestRatio = *std::min_element(rounds[0].begin(), rounds[0].end())
        / *std::min_element(rounds[1].begin(), rounds[1].end());
    // The figure: the median of each round's own ratio. The two runs of a
    // round share the machine's state; the ratio of the medians sets rounds
    // of different states against each other, and with the same arrays on
    // both sides (no huge pages advised) it ranged over 0.95-1.10 in five
    // runs where the rounds' ratios gave 0.98-1.03.
    std::vector<double> ratios;
    for (int r = 0; r < kRounds; ++r)
        ratios.push_back(rounds[0][size_t(r)] / rounds[1][size_t(r)]);
    const double ratio = benchsupport::median(std::move(ratios));
    std::printf("\n%s: with the advice %.1f ms CPU (%.0f MB in huge pages), without %.1f ms (%.0f MB); the "
                "medians' ratio %.3f, the best rounds' %.2f\n",
                read.name, with * 1e3, mb[0], without * 1e3, mb[1], with / without, bestRatio);
    benchsupport::atMost(std::string(read.name) + ", with / without", ratio, kNeverCosts);
    if (dearPages && std::strcmp(read.name, "read of the table") == 0)
        benchsupport::atMost(std::string(read.name) + ", with / without, where fresh pages are dear", ratio,
                             kGain);
}

void printSummary()
{
    freshPages();
    const double small = firstWriteMicroseconds(false, 4096), huge = firstWriteMicroseconds(true, 2 << 20);
    std::printf("transparent huge pages: %s; huge pages offered to the program: %s\n",
                kernelMode().constData(), toolkit::hugePagesOffered() ? "yes" : "no");
    std::printf("first write to a fresh page: 4 KiB %.2f us (%.1f ms per 2 MiB), 2 MiB %.1f us (memory just "
                "given back, which the host still holds)\n",
                small, small * 512 / 1e3, huge);
    std::printf(
        "free memory reported to the host: %s; the program's own measure of a fresh 4 KiB page: %.2f us; "
        "huge pages advised: %s\n",
        toolkit::freeMemoryReportedToHost() ? "yes" : "no", toolkit::freshPageMicroseconds(),
        toolkit::hugePagesGain() ? "yes" : "no");
    const bool dearPages = toolkit::hugePagesGain() && small >= toolkit::kDearPageMicroseconds;
    if (!dearPages)
        std::printf("the reads are held to cost no more with the advice as the program gives it, the gain is "
                    "asked where it advises huge pages and fresh pages cost %.0f us or more\n",
                    toolkit::kDearPageMicroseconds);

    const QString table = benchsupport::sectionTableText(kIntervals);
    const model::Section start = emptySection();
    const QString sheet = benchsupport::spreadsheetText(kIntervals, 30);
    columnsui::PreviewModel preview;
    preview.setTable(columns::PreviewTable(sheet, columns::scanColumns(sheet)));
    const Read reads[] = {
        {"read of the table",
         [&] {
             g_read = sectiontable::readSectionTable(QStringView(table), start,
                                                     sectiontable::ReadMode::Replace);
             return true;
         }},
        {"column import",
         [&] {
             g_made = emptySection();
             columns::ImportSettings settings;
             settings.columns.lithology = 2;
             settings.columns.thickness = 3;
             settings.columns.grainSizeTop = 2;
             settings.notesText = QStringLiteral("1,7");
             settings.now = 1.5e9;
             const columns::ImportResult r = columns::importRows(*g_made, preview.table(), preview.checks(),
                                                                 settings);
             return r.imported == kIntervals - 1;
         }},
    };
    for (const Read &read : reads) {
        if (!read.run()) // first use of the code, untimed
            benchsupport::fail(std::string(read.name) + " did not take every row");
        g_made.reset();
        g_read.reset();
        malloc_trim(0);
        compare(read, dearPages);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runSummary(printSummary);
}
