#include "model/table_budget.h"

#include "model/computations.h"
#include "model/vocabularies.h"
#include "toolkit/numbers.h"
#include "toolkit/open_file.h"
#include "toolkit/table_cells.h"
#include "toolkit/text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace model {

namespace {

namespace limits = toolkit::maxFileSize;

qint64 g_readingBudget = 0; // 0: limits::kReadMemory

// A row is charged the bytes Save Data writes of it: its texts in UTF-8,
// with the "_" it writes for an empty one, and its numbers at the length of
// their text. The few cells that a row's own fields do not decide are
// charged at the longest text they can hold (savedcells): so the size of a
// row stays what it was when other rows change, and is never below what is
// written.
constexpr qint64 kIntervalRowTabs = 29; // 28 TABs and the line end
constexpr qint64 kSampleRowTabs = 15;   // 14 TABs and the line end
constexpr qint64 kColourChars = 9;      // RRRGGGBBB
// The section name, the header, the blank line and the sample header.
constexpr qint64 kHeaderLines = 2;
constexpr qint64 kSampleHeaderLines = 2;
constexpr qint64 kHeaderChars = 600;

static_assert(limits::kReadMemory / limits::kSectionTablePeakPerIntervalLine < 10'000'000,
              "an interval's number is charged seven digits: no table a reading takes has more rows");

// The digits of a whole number below 1e15 in size, and its sign: most
// numbers of a row (a zero, a width, a year's worth of whole metres) are
// counted so, without the text.
std::optional<qint64> wholeChars(double v)
{
    const double size = std::fabs(v);
    if (!(size < 1e15) || v != std::trunc(v))
        return std::nullopt;
    qint64 digits = 1;
    for (double ten = 10; ten <= size; ten *= 10)
        ++digits;
    return digits + (v < 0 ? 1 : 0);
}

qint64 decimalChars(double v)
{
    if (v == 0)
        return 1; // "0", also for -0
    if (const std::optional<qint64> whole = wholeChars(v))
        return *whole;
    char buf[toolkit::kDecimalCharsMax];
    return toolkit::decimalChars(v, buf);
}

qint64 oneDecimalChars(double v)
{
    if (v == 0)
        return 2; // ".0"
    if (const std::optional<qint64> whole = wholeChars(v))
        return *whole + 2; // "1500.0"
    char buf[toolkit::kOneDecimalCharsMax];
    return toolkit::writeOneDecimal(buf, v) - buf;
}

qint64 integerChars(qint64 v)
{
    char buf[toolkit::kIntegerCharsMax];
    return toolkit::writeInteger(buf, v) - buf;
}

// A type's width, at least as long as "100": the palette's slider sets
// any width up to it in every row of the type, and checks no row.
qint64 widthChars(double width) { return std::max(savedcells::kWidthChars, decimalChars(width)); }

// A text that Save Data writes as "_" when it gives nothing.
qint64 textOrMarkerChars(QStringView text) { return std::max<qint64>(1, toolkit::utf8Length(text)); }

// An entry of a type's list (a contact, a grain size), "_" for none.
qint64 entryChars(const QStringList &list, qint64 index)
{
    return index >= 0 && index < list.size() ? toolkit::utf8Length(list.at(index)) : 1;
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

qint64 savedTextChars(QStringView text) { return toolkit::utf8Length(text); }

TableSize sampleIdSize(QStringView id)
{
    TableSize size;
    // TABs and line ends are written as blanks: "a;<TAB>b" is written, and
    // read, as two IDs.
    size.sampleIds = 1;
    for (qsizetype i = 0; i + 1 < id.size(); ++i) {
        const char16_t next = id[i + 1].unicode();
        if (id[i] == u';' && (next == u' ' || next == u'\t' || next == u'\n' || next == u'\r'))
            ++size.sampleIds;
    }
    // The ID and the "; " that joins it to the next.
    size.chars = toolkit::utf8Length(id) + 2;
    return size;
}

TableSize intervalRowSize(const Section &s, const interval &iv)
{
    TableSize size;
    size.intervalLines = 1;
    qint64 chars = kIntervalRowTabs + savedcells::kIntervalNumberChars + savedcells::kTopChars
        + savedcells::kVelocityChars + savedcells::kDateChars + 2 * kColourChars;
    const bool typed = iv.type >= 0 && iv.type < s.nLithologyTypes();
    const Lithology *lith = typed ? &s.lithType[size_t(iv.type)] : nullptr;
    static const QString kNoName;
    chars += lithologyChars(s, iv, iv.type, lith ? lith->name : kNoName);
    for (double v : {iv.thickness, iv.strike, iv.dip, iv.Long_base, iv.Lat_base, iv.Long_top, iv.Lat_top})
        chars += decimalChars(v);
    for (double v : {iv.HzAccuracy, iv.elevation, iv.VtAccuracy})
        chars += oneDecimalChars(v);
    chars += lithologyWidthChars(lith);
    const qint64 formation = formationIndex(s, iv);
    chars += formationWidthChars(formation >= 0 ? &s.FmType[size_t(formation)] : nullptr);
    // The "Samples" cell: "_" when it gives nothing.
    chars += 1;
    for (const QString &id : iv.Samples)
        size += sampleIdSize(id);
    chars += textOrMarkerChars(iv.notes) + toolkit::utf8Length(iv.method) + textOrMarkerChars(iv.name);
    const bool contact = iv.baseBoundary >= 0 && iv.baseBoundary < s.baseBoundaryTypes.size();
    chars += contact ? textOrMarkerChars(s.baseBoundaryTypes.at(iv.baseBoundary)) : 1;
    size.chars += chars;
    return size;
}

qint64 lithologyChars(const Section &s, const interval &iv, qint64 typeIndex, const QString &typeName)
{
    return toolkit::utf8Length(typeName) + grainSizeChars(grainSizeVocabulary(s, typeIndex), iv);
}

qint64 grainSizeChars(const QStringList &grainSizes, const interval &iv)
{
    return entryChars(grainSizes, iv.GS_top) + entryChars(grainSizes, iv.GS_base);
}

qint64 lithologyWidthChars(const Lithology *type)
{
    return widthChars(!type || type->width == 0 ? kFallbackTypeWidth : type->width);
}

qint64 formationWidthChars(const Lithology *formation)
{
    return widthChars(formation ? formation->width : kFallbackTypeWidth);
}

TableSize sampleRowSize(const Sample &sample)
{
    TableSize size;
    size.sampleLines = 1;
    // The ID a reading links into the interval's list where the list does
    // not hold it.
    size.sampleIds = 1;
    size.chars = kSampleRowTabs
        + std::max(savedcells::kIntervalNumberChars, integerChars(sample.Interval_num))
        + 2 * savedcells::kSampleHeightChars + toolkit::utf8Length(sample.ID) + textOrMarkerChars(sample.time)
        + textOrMarkerChars(sample.Type) + textOrMarkerChars(sample.description);
    for (double v : {sample.longitude, sample.latitude, sample.hz_error, sample.elevation, sample.vt_error})
        size.chars += decimalChars(v);
    for (qint64 v : {sample.year, sample.month, sample.day})
        size.chars += integerChars(v);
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

TableSize countTableSize(const Section &s, double lengthFactor)
{
    TableSize size;
    size.intervalLines = kHeaderLines;
    size.chars = kHeaderChars;
    if (lengthFactor == 1.0) {
        for (const interval &iv : s.intervals)
            size += intervalRowSize(s, iv);
    } else {
        for (const interval &iv : s.intervals) {
            interval scaled = iv;
            rescaleLengths(scaled, lengthFactor);
            size += intervalRowSize(s, scaled);
        }
    }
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
