// The memory that File > Open's reading of a section data table takes at its
// peak, per byte of the file. A reading holds the decoded text (two bytes a
// character) beside what its rows become, and while it decodes, the file's
// bytes as well; the shortest rows cost the most for their size. The largest
// table File > Open takes, toolkit::maxFileSize::sectionTable, is set from
// this figure (toolkit::maxFileSize::kSectionTablePeakPerByte): the memory a
// reading may take over the most a byte of a table can cost.
//
// For each table below, the kinds that cost the most per byte and a field
// table as one is, a fresh process opens a file of about 32 MB as File > Open
// does (toolkit::openForReading, then the reader) and prints the peak of
// resident memory the reading added. That over the file's size is held to
// the figure (a miss makes the program exit 1). The baseline is the size of
// the file alone.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/table_format.h"
#include "model/vocabularies.h"
#include "support.h"
#include "toolkit/open_file.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr const char *kPeakChild = "--peak-of-open";
constexpr qint64 kFileBytes = qint64(32) << 20;

// The child's side: in a process that has done nothing but start and load
// the built-in lithology list (which the program holds from its start), File
// > Open's opening and reading of the file. Prints the peak of resident
// memory the reading added, in bytes, whether the table was taken or not.
int peakOfOpenChild(const char *path)
{
    model::Section start;
    model::StandardDataTypes(start);
    QString lithClass, group;
    model::Color colour = 0;
    model::findInMacroVovorDB(QStringLiteral("Sandstone"), lithClass, group, colour);
    QFile file(QString::fromLocal8Bit(path));
    if (toolkit::openForReading(file, toolkit::maxFileSize::sectionTable))
        return 2;
    // From here on the peak counts this reading only.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    const long rss0 = benchsupport::statusKiB("VmRSS");
    {
        const sectiontable::ReadOutcome out =
            sectiontable::readSectionTable(file, start, sectiontable::ReadMode::Replace);
        std::fprintf(stderr, "%s\n",
                     out ? "taken"
                         : qPrintable(QStringLiteral("refused, ") + sectiontable::failureText(out.failure).left(200)));
    }
    std::printf("%ld\n", (benchsupport::statusKiB("VmHWM") - rss0) * 1024);
    return 0;
}

QByteArray header() { return sectiontable::headerText(3, u"m").toUtf8() + '\n'; }
QByteArray sampleHeader() { return sectiontable::sampleHeaderText().toUtf8() + '\n'; }

// An interval row whose every field is as short as the reader takes it,
// with `lithology` as its lithology; a sample row alike, in an interval.
QByteArray shortIntervalRow(const QByteArray &lithology)
{
    return "1\t" + lithology
        + "\t1\t1\t_\t_\t_\t_\t_\t_\t\t0\t\t1\t1\t1\t_\t_\t_\t\t000000000\t1\t_\t_\t_\t_\t000000000\t_\t_\n";
}
QByteArray shortSampleRow(const QByteArray &id, qint64 interval)
{
    return id + '\t' + QByteArray::number(interval) + "\t0\t0\t_\t_\t0\t0\t0\t1\t1\t1\t_\t_\n";
}

// Rows from `row(k)`, k = 0, 1, ..., appended until the text holds kFileBytes.
void fill(QByteArray &text, const std::function<QByteArray(qint64)> &row)
{
    for (qint64 k = 0; text.size() < kFileBytes; ++k)
        text += row(k);
}

struct Table {
    const char *what;
    std::function<QByteArray()> make;
};

const Table kTables[] = {
    {"a header, then NUL bytes (one line of 32 MB)",
     [] { return header() + QByteArray(kFileBytes, '\0'); }},
    {"interval rows of the shortest fields",
     [] {
         QByteArray t = header();
         fill(t, [](qint64) { return shortIntervalRow("M"); });
         return t;
     }},
    {"interval rows, each with a lithology of its own",
     [] {
         QByteArray t = header();
         fill(t, [](qint64 k) { return shortIntervalRow(QByteArray::number(k, 36)); });
         return t;
     }},
    {"sample rows of the shortest fields, in one interval",
     [] {
         QByteArray t = header() + shortIntervalRow("M") + '\n' + sampleHeader();
         fill(t, [](qint64) { return shortSampleRow("S", 1); });
         return t;
     }},
    {"intervals, each with a sample of its own ID",
     [] {
         QByteArray intervals = header(), samples = sampleHeader();
         for (qint64 k = 1; intervals.size() + samples.size() < kFileBytes; ++k) {
             intervals += shortIntervalRow("M");
             samples += shortSampleRow(QByteArray::number(k, 36), k);
         }
         return intervals + '\n' + samples;
     }},
    {"a field table (every field of real work)",
     [] {
         const QByteArray one = benchsupport::sectionTableText(1000).toUtf8();
         return benchsupport::sectionTableText(int(1000 * kFileBytes / one.size())).toUtf8();
     }},
};

void printSummary()
{
    const double target = double(toolkit::maxFileSize::kSectionTablePeakPerByte);
    std::printf("File > Open takes a section data table of at most %lld MiB: %lld MiB a reading may take "
                "over %lld bytes a byte of the file\n",
                toolkit::maxFileSize::sectionTable >> 20, toolkit::maxFileSize::kReadMemory >> 20,
                toolkit::maxFileSize::kSectionTablePeakPerByte);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        benchsupport::fail("the peak memory of a reading: no temporary folder");
        return;
    }
    for (const Table &table : kTables) {
        const QString path = dir.filePath(QStringLiteral("table.txt"));
        qint64 size = 0;
        {
            QFile f(path);
            const QByteArray text = table.make();
            size = text.size();
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != size) {
                benchsupport::fail(std::string("the peak memory of a reading: the file of ") + table.what
                                   + " could not be written");
                continue;
            }
        }
        QProcess child;
        child.start(QStringLiteral("/proc/self/exe"), {QString::fromLatin1(kPeakChild), path});
        child.waitForFinished(-1);
        const QByteArray figure = child.readAllStandardOutput().trimmed();
        const QByteArray outcome = child.readAllStandardError().trimmed();
        bool ok = false;
        const double peak = figure.toDouble(&ok);
        if (child.exitCode() != 0 || !ok) {
            std::printf("%s: the child failed (%d)\n", table.what, child.exitCode());
            benchsupport::fail(std::string("the peak memory of a reading of ") + table.what);
            continue;
        }
        std::printf("%s: %.1f MB, %s, peak %.1f MB\n", table.what, double(size) / 1e6,
                    outcome.constData(), peak / 1e6);
        benchsupport::atMost(std::string("peak memory of a reading / file size, ") + table.what,
                             peak / double(size), target);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kPeakChild) == 0)
        return peakOfOpenChild(argv[2]);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
