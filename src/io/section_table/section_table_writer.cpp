#include "io/section_table/section_table_writer.h"

#include "io/section_table/table_format.h"
#include "model/vocabularies.h"
#include "toolkit/numbers.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>

namespace sectiontable {

namespace {

// The table is built straight into UTF-8 bytes, the form in which it is
// saved; the text form is decoded from them.
class Bytes {
public:
    explicit Bytes(qsizetype reserve) { buf_.reserve(reserve); }
    void put(char c) { buf_.append(c); }
    void put(const char *s, qsizetype n) { buf_.append(s, n); }
    template <qsizetype N>
    void lit(const char (&s)[N]) { buf_.append(s, N - 1); }
    qsizetype size() const { return buf_.size(); }
    void truncate(qsizetype n) { buf_.truncate(n); }
    QByteArray take() { return std::move(buf_); }

private:
    QByteArray buf_;
};

constexpr char kTab = '\t';
constexpr char kLf = '\n';
constexpr char kEmptyMarker = '_';

// ---- numbers, always in the C locale ----------------------------------------

// A value that is not a finite number cannot be read back; the table keeps its
// shape and its readability with 0 in its place.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// The plain decimal text of a number, the bytes of toolkit::decimalText made
// without a QString per cell: the shortest text that reads back as the same
// double, no exponent from 1e-5 up to 1e16, whole numbers without a point.
void appendDecimal(Bytes &out, double v)
{
    v = finiteOrZero(v);
    if (v == 0) { // also -0
        out.put('0');
        return;
    }
    char buf[400];
    const double a = std::fabs(v);
    const auto fmt = (a >= 1e-5 && a < 1e16) ? std::chars_format::fixed
                                               : std::chars_format::scientific;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    out.put(buf, r.ptr - buf);
}

void appendInteger(Bytes &out, qint64 v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.put(buf, r.ptr - buf);
}

// The one-decimal pattern of the accuracy and elevation columns
// ("#######.0"), always with the C locale's point and digits: .0, .5, 12.3, -3.2.
void appendOneDecimal(Bytes &out, double v)
{
    static const QString pattern = QStringLiteral("#######.0");
    const QString text = toolkit::Format(finiteOrZero(v), pattern);
    for (QChar c : text)
        out.put(char(c.unicode())); // digits, "-" and "." only
}

// The "00" pattern: at least two digits.
void appendTwoDigits(Bytes &out, qint64 v)
{
    if (v >= 0 && v < 10)
        out.put('0');
    appendInteger(out, v);
}

// A colour as RRRGGGBBB; the transparency byte is not written.
void appendColour(Bytes &out, model::Color c)
{
    for (int channel : {model::colorRed(c), model::colorGreen(c), model::colorBlue(c)}) {
        out.put(char('0' + channel / 100));
        out.put(char('0' + channel / 10 % 10));
        out.put(char('0' + channel % 10));
    }
}

// ---- dates -------------------------------------------------------------------

struct LocalTime {
    qint64 year, month, day, hour, minute, second;
};

// The calendar date and clock time, in the user's time zone, of an instant
// given as seconds since 1970-01-01 00:00:00 UTC; the fraction of a second is
// dropped (59.9 s is 00:00:59). The C library converts directly: the zone is
// read once per table (formatDataTable calls tzset), not once per row.
std::optional<LocalTime> convert(std::time_t t)
{
    std::tm parts {};
#ifdef Q_OS_WIN
    const bool ok = localtime_s(&parts, &t) == 0;
#else
    const bool ok = localtime_r(&t, &parts) != nullptr;
#endif
    const qint64 year = qint64(parts.tm_year) + 1900;
    if (!ok || year < 1 || year > 9999)
        return std::nullopt;
    return LocalTime{year, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                     parts.tm_sec};
}

// A moment that is no date of the years 1 to 9999 (which the reader could not
// take back) is written as the epoch, as for an interval never dated.
LocalTime localTime(double seconds)
{
    const double secs = std::floor(finiteOrZero(seconds));
    std::optional<LocalTime> when;
    if (std::fabs(secs) < 1e12)
        when = convert(std::time_t(secs));
    if (!when)
        when = convert(0);
    return when.value_or(LocalTime{1970, 1, 1, 0, 0, 0});
}

// ---- texts --------------------------------------------------------------------

// Appends a text as UTF-8 in one pass, cleaned for a single-line field: a TAB
// becomes a blank, and so does each line end (CR LF, CR or LF) unless
// lineBreak says otherwise. A lone surrogate becomes U+FFFD.
void appendClean(Bytes &out, QStringView text, char lineBreak = ' ')
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = p[i];
        if (u < 0x80) {
            if (u == u'\t') {
                out.put(' ');
            } else if (u == u'\r') {
                if (i + 1 < n && p[i + 1] == u'\n')
                    ++i;
                out.put(lineBreak);
            } else if (u == u'\n') {
                out.put(lineBreak);
            } else {
                out.put(char(u));
            }
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            u = QChar::surrogateToUcs4(char16_t(u), p[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(u)) {
            u = 0xFFFD;
        }
        char b[4];
        int len;
        if (u < 0x800) {
            b[0] = char(0xC0 | (u >> 6));
            b[1] = char(0x80 | (u & 0x3F));
            len = 2;
        } else if (u < 0x10000) {
            b[0] = char(0xE0 | (u >> 12));
            b[1] = char(0x80 | ((u >> 6) & 0x3F));
            b[2] = char(0x80 | (u & 0x3F));
            len = 3;
        } else {
            b[0] = char(0xF0 | (u >> 18));
            b[1] = char(0x80 | ((u >> 12) & 0x3F));
            b[2] = char(0x80 | ((u >> 6) & 0x3F));
            b[3] = char(0x80 | (u & 0x3F));
            len = 4;
        }
        out.put(b, len);
    }
}

// Notes and sample descriptions: line ends become the line-break marker "|";
// a text with nothing but white space is the empty-field marker.
void appendMultiline(Bytes &out, const QString &text)
{
    const qsizetype start = out.size();
    appendClean(out, text, '|');
    // Blank once converted: white space only, and no line end (which is now a "|").
    bool blank = true;
    for (QChar c : text) {
        if (!c.isSpace() || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            blank = false;
            break;
        }
    }
    if (blank) {
        out.truncate(start);
        out.put(kEmptyMarker);
    }
}

// A text field in which an empty text is written as the empty-field marker.
void appendOrMarker(Bytes &out, const QString &text)
{
    if (text.isEmpty())
        out.put(kEmptyMarker);
    else
        appendClean(out, text);
}

// ---- lookups, each checked against its list --------------------------------------

const model::Lithology *lithologyOf(const model::Section &s, const model::interval &iv)
{
    return iv.type >= 0 && iv.type < qint64(s.lithType.size()) ? &s.lithType[size_t(iv.type)]
                                                                : nullptr;
}

const model::Lithology *formationOf(const model::Section &s, const model::interval &iv)
{
    return iv.FMType >= 0 && iv.FMType < qint64(s.FmType.size()) ? &s.FmType[size_t(iv.FMType)]
                                                                  : nullptr;
}

// A grain size: "_" for none and for an index outside the list that the
// lithology class selects.
void appendGrainSize(Bytes &out, const QStringList &list, qint64 index)
{
    if (index >= 0 && index < list.size())
        appendClean(out, list.at(index));
    else
        out.put(kEmptyMarker);
}

// ---- lines --------------------------------------------------------------------------

void appendIntervalRow(Bytes &out, const model::Section &s, qint64 number,
                       const model::interval &iv, double top)
{
    const model::Lithology *lith = lithologyOf(s, iv);
    const model::Lithology *formation = formationOf(s, iv);

    appendInteger(out, number);
    out.put(kTab);
    if (lith)
        appendClean(out, lith->name);
    out.put(kTab);
    appendDecimal(out, iv.thickness);
    out.put(kTab);
    appendDecimal(out, top);
    for (double v : {iv.strike, iv.dip, iv.Long_base, iv.Lat_base, iv.Long_top, iv.Lat_top}) {
        out.put(kTab);
        appendDecimal(out, v);
    }
    for (double v : {iv.HzAccuracy, iv.elevation, iv.VtAccuracy}) {
        out.put(kTab);
        appendOneDecimal(out, v);
    }

    // Date and time in local time; the fraction of a second is dropped.
    const LocalTime when = localTime(iv.seconds);
    for (qint64 v : {when.year, when.month, when.day}) {
        out.put(kTab);
        appendTwoDigits(out, v);
    }
    out.put(kTab);
    appendTwoDigits(out, when.hour);
    out.put(':');
    appendTwoDigits(out, when.minute);
    out.put(':');
    appendTwoDigits(out, when.second);

    // Sample IDs joined by "; ", "_" when that gives nothing.
    out.put(kTab);
    const qsizetype idsStart = out.size();
    for (qsizetype k = 0; k < iv.Samples.size(); ++k) {
        if (k > 0)
            out.lit("; ");
        appendClean(out, iv.Samples.at(k));
    }
    if (out.size() == idsStart)
        out.put(kEmptyMarker);

    out.put(kTab);
    appendMultiline(out, iv.notes);
    out.put(kTab);
    appendClean(out, iv.method);

    out.put(kTab);
    appendColour(out, lith ? lith->kolor : iv.kolor);
    out.put(kTab);
    if (!lith || lith->width == 0)
        out.lit("50");
    else
        appendDecimal(out, lith->width);

    out.put(kTab);
    if (iv.baseBoundary >= 0 && iv.baseBoundary < s.baseBoundaryTypes.size()
        && !s.baseBoundaryTypes.at(iv.baseBoundary).isEmpty())
        appendClean(out, s.baseBoundaryTypes.at(iv.baseBoundary));
    else
        out.put(kEmptyMarker);

    const QStringList &grainSizes = model::grainSizeVocabulary(s, iv.type);
    out.put(kTab);
    appendGrainSize(out, grainSizes, iv.GS_top);
    out.put(kTab);
    appendGrainSize(out, grainSizes, iv.GS_base);

    out.put(kTab);
    appendOrMarker(out, iv.name);
    out.put(kTab);
    if (formation) {
        appendColour(out, formation->kolor);
        out.put(kTab);
        appendDecimal(out, formation->width);
    } else {
        // No formation type at this index (for instance after a table that
        // carried none): black and the default width keep the row readable.
        out.lit("000000000\t50");
    }
    out.put(kTab);
    appendDecimal(out, iv.velocity);
    out.put(kLf);
}

void appendSampleRow(Bytes &out, const model::Sample &smp)
{
    appendClean(out, smp.ID);
    out.put(kTab);
    appendInteger(out, smp.Interval_num);
    for (double v : {smp.distWithinInverval, smp.DistAboveBase, smp.longitude, smp.latitude,
                     smp.hz_error, smp.elevation, smp.vt_error}) {
        out.put(kTab);
        appendDecimal(out, v);
    }
    for (qint64 v : {smp.year, smp.month, smp.day}) {
        out.put(kTab);
        appendInteger(out, v);
    }
    out.put(kTab);
    appendOrMarker(out, smp.time);
    out.put(kTab);
    appendOrMarker(out, smp.Type);
    out.put(kTab);
    appendMultiline(out, smp.description);
    out.put(kLf);
}

} // namespace

void refreshIntervalColours(model::Section &s)
{
    for (model::interval &iv : s.intervals) {
        if (const model::Lithology *lith = lithologyOf(s, iv))
            iv.kolor = lith->kolor;
    }
}

QByteArray formatDataTableUtf8(const model::Section &s)
{
    Bytes out(400 + qsizetype(s.intervals.size()) * 300 + qsizetype(s.samples.size()) * 120);
    const QByteArray header = headerText(3, s.units).toUtf8();
    out.put(header.constData(), header.size());
    out.put(kLf);

    tzset(); // the time zone in force now, for every row
    // The "Cumm Thick." column is a running sum of thicknesses whatever the
    // plot shows, added base first.
    double top = 0;
    for (qint64 n = 1; n <= s.nIntervals(); ++n) {
        const model::interval &iv = s.intervalAt(n);
        top += iv.thickness;
        appendIntervalRow(out, s, n, iv, top);
    }

    if (s.nSamples() > 0) {
        out.put(kLf);
        const QByteArray sampleHeader = sampleHeaderText().toUtf8();
        out.put(sampleHeader.constData(), sampleHeader.size());
        out.put(kLf);
        for (const model::Sample &smp : s.samples)
            appendSampleRow(out, smp);
    }
    return out.take();
}

QString formatDataTable(const model::Section &s)
{
    return QString::fromUtf8(formatDataTableUtf8(s));
}

QByteArray writeDataTableUtf8(model::Section &s)
{
    refreshIntervalColours(s);
    return formatDataTableUtf8(s);
}

QString writeDataTable(model::Section &s)
{
    refreshIntervalColours(s);
    return formatDataTable(s);
}

} // namespace sectiontable
