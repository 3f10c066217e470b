// Reading rows that each bring a name of their own into a list the section
// keeps: a basal contact of its own on every interval row, a sample type of
// its own on every sample row, and many samples, each of its own ID, in one
// interval (which the read links into that interval's list of samples), all
// through the section table reader (File > Open and Paste Section); and a
// contact of its own on every row of File > Parse Column's "Okay". Each row
// looks its name up among those read so far, so a lookup that searches the
// list makes the read grow with the square of the rows, and a file a user
// opens freezes the program for minutes.
//
// Target, for each case: the time per row at 50,000 rows at most twice the
// time per row at 5,000 rows (the reads grow with their rows, not their
// square). The two sizes are timed in turn, round after round, so that other
// work on the machine falls on both alike, and the best of each is printed
// before the Google Benchmark runs; each case's run compares the ratio, and a
// miss fails it and the program exits 1. The load average is printed before
// and after.

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "io/section_table/section_table_reader.h"
#include "io/section_table/table_format.h"
#include "model/vocabularies.h"
#include "support.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 5000;
constexpr int kLarge = 50000;
constexpr double kPerRowTarget = 2.0;
constexpr int kRounds = 7;

// An interval row of version 3: 1 m of sandstone whose basal contact is `contact`.
QString intervalRow(int i, const QString &contact)
{
    return QStringLiteral(
               "%1\tSandstone\t1\t%1\t10\t5\t-105.1\t40.1\t-105.1\t40.1\t5\t1600\t10\t2016\t05\t03\t"
               "09:10:00\t_\t_\tTape\t200150100\t60\t%2\tf\tm\t_\t010020030\t40\t0\n")
        .arg(i)
        .arg(contact);
}

// A sample row half way up interval `interval` (1 m thick, the lowest).
QString sampleRow(const QString &id, int interval, const QString &type)
{
    return QStringLiteral("%1\t%2\t0.5\t0.5\t-105.1\t40.2\t5\t1600\t10\t2016\t05\t03\t09:10:00\t%3\tfine\n")
        .arg(id)
        .arg(interval)
        .arg(type);
}

QString tableHead() { return sectiontable::headerText(3, u"m") + u'\n'; }

// n intervals, each with a contact of its own.
QString contactsTable(int n)
{
    QString out = tableHead();
    for (int i = 1; i <= n; ++i)
        out += intervalRow(i, QStringLiteral("Contact %1").arg(i));
    return out;
}

// One interval and n samples in no interval, each of a type of its own.
QString sampleTypesTable(int n)
{
    QString out = tableHead() + intervalRow(1, QStringLiteral("Sharp"));
    out += sectiontable::sampleHeaderText() + u'\n';
    for (int i = 1; i <= n; ++i)
        out += sampleRow(QStringLiteral("S%1").arg(i), 0, QStringLiteral("Type %1").arg(i));
    return out;
}

// One interval holding n samples, each of an ID of its own.
QString oneIntervalTable(int n)
{
    QString out = tableHead() + intervalRow(1, QStringLiteral("Sharp"));
    out += sectiontable::sampleHeaderText() + u'\n';
    for (int i = 1; i <= n; ++i)
        out += sampleRow(QStringLiteral("S%1").arg(i), 1, QStringLiteral("Rock"));
    return out;
}

// A spreadsheet of a heading and n rows: lithology, thickness, a contact of its own.
QString contactsSpreadsheet(int n)
{
    QString out = QStringLiteral("Lithology,Thickness,Contact\n");
    for (int i = 1; i <= n; ++i)
        out += QStringLiteral("Sandstone,1,Contact %1\n").arg(i);
    return out;
}

model::Section standardSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

// File > Open of the table into a new window's section; the rows it read
// (intervals and samples), or -1.
qint64 readTable(const QString &text)
{
    const sectiontable::ReadOutcome out = sectiontable::readSectionTable(text, standardSection(),
                                                                         sectiontable::ReadMode::Replace);
    return out ? out.result->section.nIntervals() + out.result->section.nSamples() : -1;
}

// "Okay" of Parse Column on the spreadsheet, every row after the heading
// checked; the intervals it added.
struct ParsedColumn {
    QString text;
    columns::PreviewTable grid;
    std::vector<bool> checked;
};

qint64 importColumn(const ParsedColumn &p)
{
    model::Section s = standardSection();
    columns::ImportSettings settings;
    settings.columns.lithology = 1;
    settings.columns.thickness = 2;
    settings.columns.basalBoundary = 3;
    settings.now = 1.5e9;
    return columns::importRows(s, p.grid, p.checked, settings).imported;
}

struct Case {
    const char *name;
    // The work on n rows, made ready once; it returns the rows it took.
    std::function<std::function<qint64()>(int n)> prepare;
    int rowsBeside = 0; // rows taken beside the n (the samples' interval)
    qint64 rowsTaken(int n) const { return n + rowsBeside; }
};

std::function<qint64()> reading(const QString &text)
{
    return [text] { return readTable(text); };
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"contacts", [](int n) { return reading(contactsTable(n)); }},
        {"sample types", [](int n) { return reading(sampleTypesTable(n)); }, 1},
        {"samples in one interval", [](int n) { return reading(oneIntervalTable(n)); }, 1},
        {"column contacts",
         [](int n) {
             auto p = std::make_shared<ParsedColumn>();
             p->text = contactsSpreadsheet(n);
             p->grid = columns::PreviewTable(p->text, columns::scanColumns(p->text));
             p->checked.assign(size_t(p->grid.rowCount()), true);
             return std::function<qint64()>([p] { return importColumn(*p); });
         }},
    };
    return all;
}

struct Figures {
    double smallSeconds = 0, largeSeconds = 0;
    bool tookEveryRow = true;
    double perRowRatio() const { return (largeSeconds / kLarge) / (smallSeconds / kSmall); }
};

const Figures &figuresOf(const Case &c)
{
    static std::map<std::string, Figures> measured;
    auto it = measured.find(c.name);
    if (it != measured.end())
        return it->second;
    Figures f;
    const std::function<qint64()> small = c.prepare(kSmall), large = c.prepare(kLarge);
    // The first use of the code and the allocator, and the check of what they read.
    f.tookEveryRow = small() == c.rowsTaken(kSmall) && large() == c.rowsTaken(kLarge);
    const std::vector<double> best = benchsupport::interleavedBests(
        kRounds, {[&] { benchmark::DoNotOptimize(small()); }, [&] { benchmark::DoNotOptimize(large()); }});
    f.smallSeconds = best[0];
    f.largeSeconds = best[1];
    return measured.emplace(c.name, f).first->second;
}

std::string targetName(const Case &c) { return std::string(c.name) + ", per row at 50,000 / at 5,000"; }

void printSummary()
{
    for (const Case &c : cases()) {
        const Figures &f = figuresOf(c);
        if (!f.tookEveryRow) {
            benchsupport::fail(std::string(c.name) + ": the read did not take every row");
            continue;
        }
        std::printf("%s, best of %d rounds in turn: %d rows %.1f ms, %d rows %.1f ms\n", c.name, kRounds,
                    kSmall, 1e3 * f.smallSeconds, kLarge, 1e3 * f.largeSeconds);
    }
    std::fflush(stdout);
}

void BM_ReadVocabulary(benchmark::State &state)
{
    const Case &c = cases()[size_t(state.range(0))];
    state.SetLabel(c.name);
    const std::function<qint64()> large = c.prepare(kLarge);
    for (auto _ : state)
        benchmark::DoNotOptimize(large());
    state.SetItemsProcessed(state.iterations() * kLarge);
    const Figures &f = figuresOf(c);
    if (!f.tookEveryRow)
        return; // failed in the summary
    benchsupport::meetsTarget(state, "large_over_small_per_row", f.perRowRatio(), kPerRowTarget,
                              "a row's lookup grows with the rows read before it", targetName(c));
}

BENCHMARK(BM_ReadVocabulary)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Freed memory stays with the process, so that both sizes read into
    // memory it holds: the large read would otherwise pay alone for fresh
    // pages from the system, which is no lookup's cost.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
