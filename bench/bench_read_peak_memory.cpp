// The memory that File > Open's reading of a section data table takes at its
// peak. A reading holds the file's bytes while it decodes them, then the
// decoded text (two bytes a character) beside what its rows become: the
// strings copied out of its cells, and for every row the records of the
// model. So its peak is held to a figure for each byte of the file and one
// for each line of its text (toolkit::maxFileSize::kSectionTablePeakPerByte
// and per line of intervals and of samples, and one for each sample ID of
// a "Samples" cell), and the reader refuses, before it builds a row, a
// table whose bytes, lines and IDs would take more than the memory a
// reading may take (kReadMemory); the largest file File > Open takes is set
// from the figure per byte.
//
// For each table below, the kinds that cost the most per byte or per line
// and the tables this program writes, a fresh process opens a file of about
// 32 MB as File > Open does (toolkit::openForReading, then the reader) and
// prints the peak of resident memory the reading added. That is held to the
// file's bytes and lines times the two figures (a miss makes the program exit
// 1). The baseline is the file's size and its count of lines alone.
//
// A section of a million intervals, each with a sample, saved by this
// program (Save Data) must open: its table, written here for 100,000
// intervals, is measured as the others are, and its size and lines scaled to
// a million are held to the largest file and to the memory a reading may
// take.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "io/section_table/table_format.h"
#include "model/table_budget.h"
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

namespace limits = toolkit::maxFileSize;

constexpr const char *kPeakChild = "--peak-of-open";
constexpr qint64 kFileBytes = qint64(32) << 20;
constexpr int kSavedIntervals = 100000;

// The child's side: in a process that has done nothing but start and load
// the built-in lithology list (which the program holds from its start), File
// > Open's opening and reading of the file. Prints the peak of resident
// memory the reading added, in bytes, whether the table was taken or not.
int peakOfOpenChild(const char *path, const char *readBudget)
{
    model::setReadingBudget(QByteArray(readBudget).toLongLong());
    model::Section start;
    model::StandardDataTypes(start);
    QString lithClass, group;
    model::Color colour = 0;
    model::findInMacroVovorDB(QStringLiteral("Sandstone"), lithClass, group, colour);
    QFile file(QString::fromLocal8Bit(path));
    if (toolkit::openForReading(file, limits::sectionTable))
        return 2;
    // From here on the peak counts this reading only.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    const long rss0 = benchsupport::statusKiB("VmRSS");
    {
        const sectiontable::ReadOutcome out = sectiontable::readSectionTable(file, start,
                                                                             sectiontable::ReadMode::Replace);
        std::fprintf(
            stderr, "%s\n",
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
// An interval row whose every text the reader keeps is short and its own:
// the lithology, the notes, the method, a sample ID, two grain sizes no class
// knows and the formation, each a string or a type of its own.
QByteArray ownTextsIntervalRow(qint64 k)
{
    const QByteArray t = QByteArray::number(k, 36);
    return "1\t" + t + "\t1\t1\t_\t_\t_\t_\t_\t_\t\t0\t\t1\t1\t1\t_\t" + t + '\t' + t + '\t' + t
        + "\t000000000\t1\t_\tg" + t + "\th" + t + '\t' + t + "\t000000000\t_\t_\n";
}
// A sample row alike: its ID, time, type and description its own.
QByteArray ownTextsSampleRow(qint64 k)
{
    const QByteArray t = QByteArray::number(k, 36);
    return t + "\t0\t0\t0\t_\t_\t0\t0\t0\t1\t1\t1\t" + t + '\t' + t + '\t' + t + '\n';
}

// An interval row of the shortest fields whose "Samples" cell is `cell`.
QByteArray manyIdsIntervalRow(const QByteArray &cell)
{
    return "1\tM\t1\t1\t_\t_\t_\t_\t_\t_\t\t0\t\t1\t1\t1\t_\t" + cell
        + "\t_\t_\t000000000\t1\t_\t_\t_\t_\t000000000\t_\t_\n";
}

// Rows from `row(k)`, k = 0, 1, ..., appended until the text holds kFileBytes.
void fill(QByteArray &text, const std::function<QByteArray(qint64)> &row)
{
    for (qint64 k = 0; text.size() < kFileBytes; ++k)
        text += row(k);
}

// A section of intervals, each with a sample and every field filled (as the
// writer's benchmark makes them), as Save Data writes it.
QByteArray savedSection(int intervals)
{
    benchsupport::SectionOptions o;
    o.rows = benchsupport::SectionOptions::Rows::Field;
    o.types = benchsupport::SectionOptions::Types::Own;
    o.formations = 6;
    o.everyField = true;
    o.sampleEvery = 1;
    o.sampleId = QStringLiteral("S%1");
    o.sampleWithin = 0.1;
    o.listSampleInInterval = true;
    model::Section s = benchsupport::makeSection(intervals, o);
    return sectiontable::writeDataTableUtf8(s);
}

struct Table {
    const char *what;
    std::function<QByteArray()> make;
    bool isTable = true; // the reader takes it
    // Read with this memory a reading may take (0: kReadMemory), so that it
    // is refused by its count: its peak is then held to kRefusalPerByte for
    // each byte of the file, as a count costs its bytes, not their reading.
    qint64 readBudget = 0;
};

constexpr double kRefusalPerByte = 1.25;

const Table kTables[] = {
    {"a header, then NUL bytes (one line of 32 MB)", [] { return header() + QByteArray(kFileBytes, '\0'); },
     false},
    {"a header, then NUL bytes and a byte that is not UTF-8",
     [] { return header() + QByteArray(kFileBytes, '\0') + '\xE9'; }, false},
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
    {"interval rows, each with short texts of its own",
     [] {
         QByteArray t = header();
         fill(t, ownTextsIntervalRow);
         return t;
     }},
    {"interval rows, each with 4 KB of notes",
     [] {
         QByteArray t = header();
         const QByteArray row = "1\tM\t1\t1\t_\t_\t_\t_\t_\t_\t\t0\t\t1\t1\t1\t_\t_\t" + QByteArray(4096, 'n')
             + "\t_\t000000000\t1\t_\t_\t_\t_\t000000000\t_\t_\n";
         fill(t, [&](qint64) { return row; });
         return t;
     }},
    {"interval rows, each with a lithology of 1 KB of its own",
     [] {
         QByteArray t = header();
         const QByteArray name(1024, 'l');
         fill(t, [&](qint64 k) { return shortIntervalRow(QByteArray::number(k, 36) + name); });
         return t;
     }},
    {"sample rows of the shortest fields, in one interval",
     [] {
         QByteArray t = header() + shortIntervalRow("M") + '\n' + sampleHeader();
         fill(t, [](qint64) { return shortSampleRow("S", 1); });
         return t;
     }},
    {"sample rows, each with short texts of its own, in no interval",
     [] {
         QByteArray t = header() + shortIntervalRow("M") + '\n' + sampleHeader();
         fill(t, ownTextsSampleRow);
         return t;
     }},
    {"sample rows, each with a type of 1 KB of its own, in no interval",
     [] {
         QByteArray t = header() + shortIntervalRow("M") + '\n' + sampleHeader();
         const QByteArray type(1024, 't');
         fill(t, [&](qint64 k) {
             const QByteArray id = QByteArray::number(k, 36);
             return id + "\t0\t0\t0\t_\t_\t0\t0\t0\t1\t1\t1\t_\t" + id + type + "\t_\n";
         });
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
    {"100,000 intervals, each with a sample, saved by Save Data",
     [] { return savedSection(kSavedIntervals); }},
    {"an interval row whose \"Samples\" cell holds millions of short IDs",
     [] {
         QByteArray cell;
         for (qint64 k = 0; cell.size() < kFileBytes; ++k)
             cell += (k > 0 ? "; " : "") + QByteArray::number(k % 10);
         return header() + manyIdsIntervalRow(cell);
     }},
    {"interval rows, each with 100 short sample IDs",
     [] {
         QByteArray cell;
         for (int k = 0; k < 100; ++k)
             cell += (k > 0 ? "; " : "") + QByteArray::number(k % 10);
         const QByteArray row = manyIdsIntervalRow(cell);
         QByteArray t = header();
         fill(t, [&](qint64) { return row; });
         return t;
     }},
    {"a table refused by its count (interval rows, each with short texts of its own)",
     [] {
         QByteArray t = header();
         fill(t, ownTextsIntervalRow);
         return t;
     },
     false, qint64(64) << 20},
};

// Lines as the reader bounds its rows: one more than the line feeds, those
// up to the sample header of interval rows, the rest of sample rows; and the
// sample IDs of the interval rows' "Samples" cells (the 18th field), split
// at "; ".
struct Lines {
    qint64 intervals = 0;
    qint64 samples = 0;
    qint64 ids = 0;
};
Lines linesOf(const QByteArray &text)
{
    const qint64 all = text.count('\n') + 1;
    const qsizetype header = text.indexOf('\n' + sampleHeader());
    const QByteArrayView intervalText = header < 0 ? QByteArrayView(text)
                                                   : QByteArrayView(text).first(header);
    const qint64 intervals = header < 0 ? all : intervalText.count('\n') + 1;
    qint64 ids = 0;
    for (qsizetype at = 0; at < intervalText.size();) {
        qsizetype end = intervalText.indexOf('\n', at);
        if (end < 0)
            end = intervalText.size();
        const QList<QByteArray> fields = intervalText.sliced(at, end - at).toByteArray().split('\t');
        if (fields.size() > 17 && !fields[17].isEmpty() && fields[17] != "_" && fields[17] != "Sample(s)")
            ids += fields[17].count("; ") + 1;
        at = end + 1;
    }
    return {intervals, all - intervals, ids};
}

// What the figures allow a table of `bytes`, `lines` and sample IDs to take.
double allowed(double bytes, double intervalLines, double sampleLines, double ids)
{
    return double(limits::kSectionTablePeakPerByte) * bytes
        + double(limits::kSectionTablePeakPerIntervalLine) * intervalLines
        + double(limits::kSectionTablePeakPerSampleLine) * sampleLines
        + double(limits::kSectionTablePeakPerSampleId) * ids;
}

void printSummary()
{
    std::printf(
        "File > Open takes a section data table of at most %lld MiB; a reading may take %lld MiB, "
        "held to %lld bytes a byte of the file, %lld a line of intervals, %lld a line of samples and %lld "
        "a sample ID\n",
        limits::sectionTable >> 20, limits::kReadMemory >> 20, limits::kSectionTablePeakPerByte,
        limits::kSectionTablePeakPerIntervalLine, limits::kSectionTablePeakPerSampleLine,
        limits::kSectionTablePeakPerSampleId);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        benchsupport::fail("the peak memory of a reading: no temporary folder");
        return;
    }
    for (const Table &table : kTables) {
        const QString path = dir.filePath(QStringLiteral("table.txt"));
        qint64 size = 0;
        Lines lines;
        {
            QFile f(path);
            const QByteArray text = table.make();
            size = text.size();
            lines = linesOf(text);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != size) {
                benchsupport::fail(std::string("the peak memory of a reading: the file of ") + table.what
                                   + " could not be written");
                continue;
            }
        }
        QProcess child;
        child.start(QStringLiteral("/proc/self/exe"),
                    {QString::fromLatin1(kPeakChild), path, QString::number(table.readBudget)});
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
        const double held = allowed(double(size), double(lines.intervals), double(lines.samples),
                                    double(lines.ids));
        std::printf(
            "%s: %.1f MB in %lld + %lld lines, %lld sample IDs, %s, peak %.1f MB (%.2f a byte, %.0f a line; "
            "allowed %.1f MB)\n",
            table.what, double(size) / 1e6, lines.intervals, lines.samples, lines.ids, outcome.constData(),
            peak / 1e6, peak / double(size), peak / double(lines.intervals + lines.samples), held / 1e6);
        if (table.isTable != outcome.startsWith("taken"))
            benchsupport::fail(std::string("the reading of ") + table.what
                               + (table.isTable ? " was refused" : " was taken"));
        if (table.readBudget > 0) {
            if (!outcome.contains("too many rows"))
                benchsupport::fail(std::string("the reading of ") + table.what
                                   + " was not refused by its count");
            benchsupport::atMost(std::string("peak memory of a refusal by count / its bytes times ")
                                     + std::to_string(kRefusalPerByte) + ", " + table.what,
                                 peak / (kRefusalPerByte * double(size)), 1.0);
            continue;
        }
        benchsupport::atMost(std::string("peak memory of a reading / what its bytes, lines and IDs allow, ")
                                 + table.what,
                             peak / held, 1.0);
    }

    // The table of a million intervals, each with a sample, scaled from that
    // of 100,000: within the largest file, and within what a reading may take.
    const QByteArray saved = savedSection(kSavedIntervals);
    const Lines lines = linesOf(saved);
    const double scale = 1000000.0 / kSavedIntervals;
    const double size = double(saved.size()) * scale;
    const double held = allowed(size, double(lines.intervals) * scale, double(lines.samples) * scale,
                                double(lines.ids) * scale);
    std::printf("a million intervals, each with a sample, saved by Save Data: about %.0f MB in %.0f lines, "
                "allowed %.0f MB to read\n",
                size / 1e6, double(lines.intervals + lines.samples) * scale, held / 1e6);
    benchsupport::atMost("a million intervals, each with a sample: file size / the largest file",
                         size / double(limits::sectionTable), 1.0);
    benchsupport::atMost("a million intervals, each with a sample: what its reading may take / kReadMemory",
                         held / double(limits::kReadMemory), 1.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kPeakChild) == 0)
        return peakOfOpenChild(argv[2], argv[3]);
    return benchsupport::runBenchmarks(argc, argv, printSummary);
}
