// What the benchmarks share: the sections and texts they time, the timing of
// rounds, the load-average line and the check that fails a benchmark visibly
// when a ratio misses its target.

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
// views only, nothing converted or kept. Returns the number of fields.
qsizetype splitFields(QStringView text, QChar separator);

// ---- windows ------------------------------------------------------------------------

// Lets the windows repaint and lay out what the last step changed.
void settle();
// A new shown section window whose section `fill` sets, its lists filled.
Window1 *shownWindow(const QString &title, const std::function<void(model::Section &)> &fill);

// ---- timing -------------------------------------------------------------------------

// CPU time of the whole process.
double cpuSeconds();
double median(std::vector<double> seconds);
// The best wall-clock time of `rounds` runs of `work`, in seconds: the best
// keeps other load on the machine out of the figure.
double bestSeconds(int rounds, const std::function<void()> &work);
// Wall-clock seconds of every run of each function over `rounds` rounds.
// Every round runs each function once in turn, so that a change in the
// machine's load while the figures are taken falls on all of them alike.
std::vector<std::vector<double>> interleavedRounds(int rounds,
                                                   const std::vector<std::function<void()>> &runs);
// The median, or the best, of each function's interleaved rounds.
std::vector<double> interleavedMedians(int rounds, const std::vector<std::function<void()>> &runs);
std::vector<double> interleavedBests(int rounds, const std::vector<std::function<void()>> &runs);

// The loop of a benchmark that makes a whole output of a section of
// state.range(0) intervals: `make` makes it once and returns its size in
// bytes. Reports intervals per second and the bytes.
void timeOutput(benchmark::State &state, const std::function<qint64()> &make);

// ---- reporting ----------------------------------------------------------------------

// "load average 1.23 at the start": other work on the machine moves the figures.
void printLoadAverage(const char *when);
// "ok" or "MISSED", for the printed ratios; a miss is remembered.
const char *verdict(double ratio, double target);
// Whether a printed ratio missed its target; then prints "TARGET MISSED".
bool reportMissedTargets();
// Reports the ratio as the benchmark's counter `name` and fails the
// benchmark visibly with `failure` when it is over its target; true when it
// is within.
bool meetsTarget(benchmark::State &state, const std::string &name, double ratio, double target,
                 const std::string &failure);
// The same for a piece of work against its baseline, both in seconds: reports
// them as "<work>_ms" and "<baseline>_ms" and their ratio as
// "<work>_over_<baseline>".
bool meetsTarget(benchmark::State &state, const std::string &work, double workSeconds,
                 const std::string &baseline, double baselineSeconds, double target,
                 const std::string &failure);

// main() of a benchmark: runs the benchmarks the command line selects between
// a load-average line at the start and one at the end, `summary` first unless
// BV_BENCH_NO_SUMMARY is set (for profiling one benchmark). Returns main's
// exit code: 1 when a ratio printed with verdict() missed its target.
int runBenchmarks(int argc, char **argv, const std::function<void()> &summary = {});

} // namespace benchsupport
