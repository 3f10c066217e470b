#include "model/table_budget.h"

#include "model/vocabularies.h"
#include "toolkit/open_file.h"

#include <QLocale>

namespace model {

namespace {

namespace limits = toolkit::maxFileSize;

qint64 g_readingBudget = 0; // 0: limits::kReadMemory

// What a row of Save Data holds besides its texts: its numbers, dates,
// colours, empty-field markers and TABs, as a row of real work writes them
// (coordinates of seven to nine decimals, heights of a few digits, a date
// and time). Rows of longer numbers write more than this; the figures per
// character of a reading leave room for them (a number becomes a double, not
// a string, and costs the reading far less than the characters of a text).
constexpr qint64 kIntervalRowChars = 180;
constexpr qint64 kSampleRowChars = 110;
// The section name, the header, the blank line and the sample header.
constexpr qint64 kHeaderLines = 2;
constexpr qint64 kSampleHeaderLines = 2;
constexpr qint64 kHeaderChars = 600;

qsizetype sizeOrNone(const QStringList &list, qint64 index)
{
    return index >= 0 && index < list.size() ? list.at(index).size() : 0;
}

} // namespace

qint64 readingCost(const TableSize &size)
{
    return size.chars * limits::kSectionTablePeakPerByte
        + size.intervalLines * limits::kSectionTablePeakPerIntervalLine
        + size.sampleLines * limits::kSectionTablePeakPerSampleLine
        + size.sampleIds * limits::kSectionTablePeakPerSampleId;
}

qint64 readingBudget() { return g_readingBudget > 0 ? g_readingBudget : limits::kReadMemory; }

void setReadingBudget(qint64 bytes) { g_readingBudget = bytes; }

bool fitsReading(const TableSize &size)
{
    return size.chars <= limits::sectionTable && readingCost(size) <= readingBudget();
}

QString readingText(const TableSize &size)
{
    const QLocale c = QLocale::c();
    const auto bytes = [&c](qint64 n, int decimals) {
        return c.formattedDataSize(n, decimals, QLocale::DataSizeTraditionalFormat);
    };
    const qint64 lines = size.intervalLines + size.sampleLines;
    QString what = size.sampleIds > 0
        ? QStringLiteral("%1 lines and %2 sample IDs").arg(lines).arg(size.sampleIds)
        : QStringLiteral("%1 lines").arg(lines);
    if (size.chars > limits::sectionTable)
        return QStringLiteral("%1 in %2 of text, more than the %3 File > Open reads")
            .arg(what, bytes(size.chars, 1), bytes(limits::sectionTable, 0));
    return QStringLiteral("%1 in %2 of text would take up to %3, at most %4")
        .arg(what, bytes(size.chars, 1), bytes(readingCost(size), 1), bytes(readingBudget(), 0));
}

TableSize intervalRowSize(const Section &s, const interval &iv)
{
    TableSize size;
    size.intervalLines = 1;
    qint64 chars = kIntervalRowChars + iv.notes.size() + iv.method.size() + iv.name.size();
    static const QString kNoName;
    const bool typed = iv.type >= 0 && iv.type < s.nLithologyTypes();
    chars += lithologyChars(s, iv, iv.type, typed ? s.lithType[size_t(iv.type)].name : kNoName);
    chars += sizeOrNone(s.baseBoundaryTypes, iv.baseBoundary);
    // The IDs joined by "; ".
    for (const QString &id : iv.Samples)
        chars += id.size() + 2;
    size.sampleIds = iv.Samples.size();
    size.chars = chars;
    return size;
}

qint64 lithologyChars(const Section &s, const interval &iv, qint64 typeIndex, const QString &typeName)
{
    const QStringList &grainSizes = grainSizeVocabulary(s, typeIndex);
    return typeName.size() + sizeOrNone(grainSizes, iv.GS_top) + sizeOrNone(grainSizes, iv.GS_base);
}

TableSize sampleRowSize(const Sample &sample)
{
    TableSize size;
    size.sampleLines = 1;
    size.chars = kSampleRowChars + sample.ID.size() + sample.description.size() + sample.Type.size()
        + sample.time.size();
    return size;
}

TableSize tableSize(const Section &s)
{
    if (const std::optional<TableSize> kept = keptTableSize(s))
        return *kept;
    const TableSize size = countTableSize(s);
    keepTableSize(s, size);
    return size;
}

TableSize countTableSize(const Section &s)
{
    TableSize size;
    size.intervalLines = kHeaderLines;
    size.chars = kHeaderChars;
    for (const interval &iv : s.intervals)
        size += intervalRowSize(s, iv);
    if (!s.samples.empty())
        size.sampleLines = kSampleHeaderLines;
    for (size_t i = 0; i < s.samples.size(); ++i)
        size += sampleRowSize(s.samples.record(i));
    return size;
}

std::optional<TableSize> keptTableSize(const Section &s) noexcept
{
    const TableSizeCache &kept = s.tableSizeCache;
    if (kept.intervalsRevision == s.intervals.revision() && kept.samplesRevision == s.samples.revision())
        return kept.size;
    return std::nullopt;
}

void keepTableSize(const Section &s, TableSize size) noexcept
{
    // The sample header goes with the last sample.
    if (s.samples.empty())
        size.sampleLines = 0;
    s.tableSizeCache = {s.intervals.revision(), s.samples.revision(), size};
}

std::optional<QString> tooLargeToReadBack(const TableSize &after, const QString &done)
{
    if (fitsReading(after))
        return std::nullopt;
    return QStringLiteral("The section would be too large to open again once saved: %1. %2")
        .arg(readingText(after), done);
}

} // namespace model
