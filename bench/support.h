// What the benchmarks share: the sections and texts they time, the timing of
// rounds, the load-average line, and the targets.
//
// Targets: every target a benchmark prints is compared in code, and a miss
// makes the benchmark exit 1. Hold each figure to its target through
// one of these; each records the comparison:
//
//   atMost("read / split, 1,000,000 intervals", ratio, 4);
//       prints "read / split, 1,000,000 intervals: 3.21 (target <= 4) ok"
//   atLeast("gain of the kept images", gain, 0.15);     // the same, ">="
//   verdict(ratio, 4, "read / split")                   // "ok" or "MISSED", for a
//                                                       // line printed by the caller
//   meetsTarget(state, "fill_over_split", ratio, 3, "what a miss means");
//       inside a Google Benchmark run: a counter, and SkipWithError on a miss
//   fail("the child process gave no figures");          // no figure could be taken
//
// A figure that is not a number (nothing was measured) misses. A benchmark
// run that ends in an error (SkipWithError for any reason, such as a wrong
// result) makes the program exit 1 too.
//
// main() is runBenchmarks(argc, argv, summary), or runSummary(summary) for a
// program whose figures are all in its summary. A main of its own (one that
// needs the application) calls benchmark::Initialize, then runSelected() in
// place of benchmark::RunSpecifiedBenchmarks, and returns finish(): it lists
// every target compared in the run with its figure and verdict, then "every
// target met", "TARGET MISSED" or "no target compared", and gives main's
// exit code: 0 when every target compared was met, 1 after a miss or a
// failed run, and 1 when no target was compared at all (a filter that left
// out every comparison proves nothing), unless the run profiles.
//
// Profiling: with the environment variable BV_BENCH_PROFILE set (to anything
// but empty), runBenchmarks skips the summary, so that a profiler sees only
// the benchmark the filter selects, and a run that compares no target exits
// 0. For example:
//   BV_BENCH_PROFILE=1 perf record build/bench/bench_section_reader
//       --benchmark_filter=BM_ReadSectionTable/1000000       (one command)

#pragma once

#include "model/section.h"

#include <QString>
#include <QStringView>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

class Window1;

namespace benchsupport {

// ---- sections and texts -------------------------------------------------------------

struct SectionOptions {
    enum class Rows {
        Column, // a column to draw: thickness 0.5 to 1.5 (mean 1), a formation name every tenth
        Field,  // what field work gives: positions, dip and strike, dates, notes, formations
    };
    enum class Types {
        Standard, // the program's built-in lists
        Own,      // twelve lithologies and short grain-size and contact lists of the section's own
    };
    Rows rows = Rows::Column;
    Types types = Types::Standard;
    int formations = 0; // "Formation k" types added after the section's own

    // Column rows.
    bool varyGrainSize = true; // base and top grain size change from row to row; else 1 and 2
    bool dates = false;        // a day, month and year in every row
    int formationCycle = 0;    // the names repeat after this many (0: every name differs)

    // Field rows.
    bool everyField = false; // also top positions, accuracies, sample IDs, contacts, velocities

    // Samples: one in every `sampleEvery` intervals (none when 0) from `sampleFirst`.
    int sampleEvery = 0;
    int sampleFirst = 0;
    QString sampleId;           // with %1 for the interval's index; empty: no ID
    double sampleWithin = -1;   // above its interval's base; negative: half way up
    double sampleRoughStep = 0; // > 0: the height (index + within) * step, nothing else set
    bool listSampleInInterval = false;
};

// Replaces the section's intervals and samples by n of the given shape, its
// types kept.
void fillSection(model::Section &s, int n, const SectionOptions &options);
// A section of n intervals of the given shape with the types it names.
model::Section makeSection(int n, const SectionOptions &options);

// A version-3 section data table of n intervals and n / 10 samples, as a field
// app writes it: a handful of lithologies and formations, dates over a month,
// notes, velocities.
QString sectionTableText(int n);

// A comma-separated spreadsheet as one exports it: a heading and lines - 1
// rows of `columns` cells (numbers, words, a date and time, empty cells),
// CRLF line ends.
QString spreadsheetText(int lines, int columns);

// The baseline of the readers: every line of the text split into its fields,
// views only, nothing converted or kept. Returns the number of fields. Its
// lines end at LF, CRLF or CR, found here and not by the program's own line
// reader, so that the baseline never moves with the code it measures.
qsizetype splitFields(QStringView text, QChar separator);

// ---- windows ------------------------------------------------------------------------

// Lets the windows repaint and lay out what the last step changed.
void settle();
// A new shown section window whose section `fill` sets, its lists filled.
Window1 *shownWindow(const QString &title, const std::function<void(model::Section &)> &fill);

// ---- timing -------------------------------------------------------------------------

// CPU time of the whole process.
double cpuSeconds();
// CPU time of the calling thread: user and system, the kernel's work for it
// (its page faults) included. Work that runs on the thread that times it
// counts alone, whatever else holds the machine's cores.
double threadCpuSeconds();
double median(std::vector<double> seconds);
// The best wall-clock time of `rounds` runs of `work`, in seconds: the best
// keeps other load on the machine out of the figure.
double bestSeconds(int rounds, const std::function<void()> &work);
// What a round's time is: wall-clock seconds, or the CPU seconds of the
// process (cpuSeconds). On a machine loaded past its cores, a run of a
// millisecond or two either runs through or waits a whole time slice for a
// core, so that its wall time measures the wait more than the work (a paint of
// 1 ms read 4 ms at load 26); its CPU time counts the work alone, the kernel's
// work for it (its page faults) included.
// ThreadCpu: the CPU seconds of the thread that runs the rounds
// (threadCpuSeconds), for work that runs on it alone.
enum class Clock { Wall, Cpu, ThreadCpu };
// Seconds of every run of each function over `rounds` rounds. Every round
// runs each function once in turn, so that a change in the machine's load
// while the figures are taken falls on all of them alike. `afterEach`, when
// given, runs after every timed run, untimed: there a run's product (a
// section, a model) is freed, as freeing it is not the work timed.
std::vector<std::vector<double>> interleavedRounds(int rounds, const std::vector<std::function<void()>> &runs,
                                                   const std::function<void()> &afterEach = {},
                                                   Clock clock = Clock::Wall);
// The median, or the best, of each function's interleaved rounds.
std::vector<double> interleavedMedians(int rounds, const std::vector<std::function<void()>> &runs,
                                       const std::function<void()> &afterEach = {},
                                       Clock clock = Clock::Wall);
std::vector<double> interleavedBests(int rounds, const std::vector<std::function<void()>> &runs,
                                     const std::function<void()> &afterEach = {}, Clock clock = Clock::Wall);

// ---- fresh memory ---------------------------------------------------------------------
//
// Work that needs much new memory pays, beyond its own work, for the first
// write to every page the system hands it: a few tenths of a microsecond per
// 4 KiB on most machines, and from a few to tens of microseconds on a virtual
// machine whose host maps each page. A baseline never pays that for the
// work: charged the work's own memory, it would grow with a memory
// regression and hide it. The benchmarks print the machine's cost beside
// their ratios, timed as a run of their rounds (firstWrite), so under the
// same load as the work.

// The most memory `work` had resident at once beyond what the process held
// before, in bytes (the peak of resident memory, reset first; Linux).
size_t freshBytesOf(const std::function<void()> &work);
// The size of memory whose first write gives the machine's cost.
inline constexpr size_t kPageCostBytes = size_t(64) << 20;
// The first write to `bytes` of memory fresh from the system, then freed: in
// pages mapped for it alone, as the C library's large blocks are, or, with
// `largeArrays`, in those the section's large arrays get (toolkit/huge_pages.h:
// huge pages where the kernel offers them; fresh where the C library maps
// every large block, see bench_huge_pages).
void firstWrite(size_t bytes, bool largeArrays = false);
// Seconds of firstWrite, the median of three.
double firstWriteSeconds(size_t bytes, bool largeArrays = false);
// "this machine, in the same rounds: first write of fresh memory 3.31 us per 4 KiB".
void printPageCost(double seconds, size_t bytes = kPageCostBytes);
/// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), -1 when missing.
long statusKiB(const char *key);
// The process's memory in huge pages, in bytes, as the kernel reports it
// (AnonHugePages; Linux).
size_t hugePageBytes();

// The loop of a benchmark that makes a whole output of a section of
// state.range(0) intervals: `make` makes it once and returns its size in
// bytes. Reports intervals per second and the bytes.
void timeOutput(benchmark::State &state, const std::function<qint64()> &make);

// ---- reporting and targets (see the top of this file) ------------------------------

// "load average 1.23 at the start": other work on the machine moves the figures.
void printLoadAverage(const char *when);

// Compares the figure with its target, records the comparison and prints
// "<what>: <figure> (target <= <target>) ok" (or MISSED); true when met.
bool atMost(const std::string &what, double figure, double target);
// The same for a figure that is to reach its target.
bool atLeast(const std::string &what, double figure, double target);
// "ok" or "MISSED" for a figure against the most it may be, for a line the
// caller prints; the comparison is recorded as `what`.
const char *verdict(double figure, double target, const std::string &what = {});
// Records a failure that left no figure to compare.
void fail(const std::string &what);
// Reports the ratio as the benchmark's counter `name`, records the
// comparison (as `what`, or else as `name`), and fails the benchmark visibly
// with `failure` when the ratio is over its target; true when it is within.
bool meetsTarget(benchmark::State &state, const std::string &name, double ratio, double target,
                 const std::string &failure, const std::string &what = {});
// The same for a piece of work against its baseline, both in seconds: reports
// them as "<work>_ms" and "<baseline>_ms" and their ratio as
// "<work>_over_<baseline>".
bool meetsTarget(benchmark::State &state, const std::string &work, double workSeconds,
                 const std::string &baseline, double baselineSeconds, double target,
                 const std::string &failure);

// Runs the Google Benchmark runs the command line selected (after
// benchmark::Initialize), shown as the console shows them; a run that ends
// in an error is recorded as a failure.
void runSelected();
// Whether the benchmark of that name (its function name, as registered) ran
// in runSelected() without an error.
bool ranWithoutError(const std::string &name);
// Whether the run profiles (BV_BENCH_PROFILE, see the top of this file).
bool profiling();
// Lists every comparison and failure recorded, then "every target met",
// "TARGET MISSED" or "no target compared"; returns main's exit code: 1 after
// a miss or a failure, and when no target was compared unless profiling().
int finish();

// main() of a benchmark: runs the benchmarks the command line selects between
// a load-average line at the start and one at the end, `summary` first unless
// profiling(). Returns finish().
int runBenchmarks(int argc, char **argv, const std::function<void()> &summary = {});
// main() of a benchmark that has only its summary, no Google Benchmark runs:
// the summary between the two load-average lines, then finish().
int runSummary(const std::function<void()> &summary);

} // namespace benchsupport
