#include "io/section_table/section_table_writer.h"

#include "io/section_table/table_format.h"
#include "model/column_tops.h"
#include "model/computations.h"
#include "model/sample_editing.h"
#include "model/tops.h"
#include "model/vocabularies.h"
#include "toolkit/numbers.h"
#include "toolkit/table_cells.h"
#include "toolkit/text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace sectiontable {

namespace {

// The table is built straight into UTF-8 bytes, the form in which it is
// saved; the text form is decoded from them. Numbers, dates and colours are
// the shared table cells; texts are cleaned of TABs and line ends.

constexpr char kTab = '\t';
constexpr char kLf = '\n';
constexpr char kEmptyMarker = '_';

// ---- lookups, each checked against its list --------------------------------------

const model::Lithology *lithologyOf(const model::Section &s, const model::interval &iv)
{
    return iv.type >= 0 && iv.type < qint64(s.lithType.size()) ? &s.lithType[size_t(iv.type)]
                                                                : nullptr;
}

const model::Lithology *formationOf(const model::Section &s, const model::interval &iv)
{
    const qint64 k = model::formationIndex(s, iv);
    return k >= 0 ? &s.FmType[size_t(k)] : nullptr;
}

// ---- lines --------------------------------------------------------------------------

// A row's cells gathered in a buffer and appended a run at a time: a
// QByteArray append per cell, or per character, costs more than the cell.
class RowBytes {
public:
    explicit RowBytes(QByteArray &out)
        : out_(out)
    {}
    ~RowBytes() { flush(); }
    RowBytes(const RowBytes &) = delete;
    RowBytes &operator=(const RowBytes &) = delete;

    void put(char c)
    {
        room(1);
        *at_++ = c;
    }
    void put(const char *text, int n)
    {
        room(n);
        at_ = std::copy(text, text + n, at_);
    }
    void tab() { put(kTab); }
    void decimal(double v)
    {
        room(toolkit::kDecimalCharsMax);
        at_ = toolkit::writeDecimal(at_, v);
    }
    void oneDecimal(double v)
    {
        room(toolkit::kOneDecimalCharsMax);
        at_ = toolkit::writeOneDecimal(at_, v);
    }
    void integer(qint64 v)
    {
        room(toolkit::kIntegerCharsMax);
        at_ = toolkit::writeInteger(at_, v);
    }
    void twoDigits(qint64 v)
    {
        room(toolkit::kIntegerCharsMax);
        at_ = toolkit::writeTwoDigits(at_, v);
    }
    void colour(model::Color c)
    {
        room(9);
        at_ = toolkit::writeColourDigits(at_, c);
    }
    // A text cleaned of TABs and line ends (toolkit::appendCleanField); one
    // longer than the buffer holds goes straight to the output.
    void text(QStringView t, char lineBreak = ' ')
    {
        const qsizetype most = toolkit::kCleanFieldBytesPerUnit * t.size();
        if (most > qsizetype(sizeof buf_)) {
            flush();
            toolkit::appendCleanField(out_, t, lineBreak);
            return;
        }
        room(most);
        at_ = toolkit::writeCleanField(at_, t, lineBreak);
    }
    // The bytes of the table so far, gathered ones included.
    qsizetype size() const { return out_.size() + (at_ - buf_); }

private:
    void room(qsizetype n)
    {
        if (end() - at_ < n)
            flush();
    }
    void flush()
    {
        out_.append(buf_, at_ - buf_);
        at_ = buf_;
    }
    const char *end() const { return buf_ + sizeof buf_; }

    QByteArray &out_;
    char buf_[1024];
    char *at_ = buf_;
};

// Notes and sample descriptions: line ends become the line-break marker "|";
// a text with nothing but white space is the empty-field marker.
void putMultiline(RowBytes &row, const QString &text)
{
    // Blank once converted: white space only, and no line end (which becomes a "|").
    bool blank = true;
    for (QChar c : text) {
        if (!c.isSpace() || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            blank = false;
            break;
        }
    }
    if (blank)
        row.put(kEmptyMarker);
    else
        row.text(text, '|');
}

// A text field in which an empty text is written as the empty-field marker.
void putOrMarker(RowBytes &row, const QString &text)
{
    if (text.isEmpty())
        row.put(kEmptyMarker);
    else
        row.text(text);
}

// What every interval row of one table looks up alike.
struct RowContext {
    explicit RowContext(const model::Section &section)
        : s(section)
    {
        // The grain sizes of each lithology type, its class compared once.
        grainSizes.reserve(size_t(s.nLithologyTypes()));
        for (qint64 k = 0; k < s.nLithologyTypes(); ++k)
            grainSizes.push_back(&model::grainSizeVocabulary(s, k));
    }
    const model::Section &s;
    const toolkit::TableDates dates; // the time zone in force now, for every row
    std::vector<const QStringList *> grainSizes;
};

// `thickness`: the interval's thickness as written, its text made once for
// the row and the column of tops.
void appendIntervalRow(QByteArray &out, const RowContext &c, qint64 number, const model::interval &iv,
                       const char *thickness, int thicknessChars, double top)
{
    const model::Section &s = c.s;
    const model::Lithology *lith = lithologyOf(s, iv);
    const model::Lithology *formation = formationOf(s, iv);
    RowBytes row(out);

    row.integer(number);
    row.tab();
    if (lith)
        row.text(lith->name);
    row.tab();
    row.put(thickness, thicknessChars);
    row.tab();
    row.decimal(top);
    for (double v : {iv.strike, iv.dip, iv.Long_base, iv.Lat_base, iv.Long_top, iv.Lat_top}) {
        row.tab();
        row.decimal(v);
    }
    for (double v : {iv.HzAccuracy, iv.elevation, iv.VtAccuracy}) {
        row.tab();
        row.oneDecimal(v);
    }

    // Date and time in local time; the fraction of a second is dropped.
    const toolkit::DateParts when = c.dates.at(iv.seconds);
    for (qint64 v : {when.year, when.month, when.day}) {
        row.tab();
        row.twoDigits(v);
    }
    row.tab();
    row.twoDigits(when.hour);
    row.put(':');
    row.twoDigits(when.minute);
    row.put(':');
    row.twoDigits(when.second);

    // Sample IDs joined by "; ", "_" when that gives nothing.
    row.tab();
    const qsizetype idsStart = row.size();
    for (qsizetype k = 0; k < iv.Samples.size(); ++k) {
        if (k > 0)
            row.put("; ", 2);
        row.text(iv.Samples.at(k));
    }
    if (row.size() == idsStart)
        row.put(kEmptyMarker);

    row.tab();
    putMultiline(row, iv.notes);
    row.tab();
    row.text(iv.method);

    row.tab();
    row.colour(lith ? lith->kolor : iv.kolor);
    row.tab();
    if (!lith || lith->width == 0)
        row.decimal(model::kFallbackTypeWidth);
    else
        row.decimal(lith->width);

    row.tab();
    if (iv.baseBoundary >= 0 && iv.baseBoundary < s.baseBoundaryTypes.size()
        && !s.baseBoundaryTypes.at(iv.baseBoundary).isEmpty())
        row.text(s.baseBoundaryTypes.at(iv.baseBoundary));
    else
        row.put(kEmptyMarker);

    // A grain size: "_" for none and for an index outside the list that the
    // lithology class selects.
    const QStringList &grainSizes = lith ? *c.grainSizes[size_t(iv.type)]
                                         : model::grainSizeVocabulary(s, iv.type);
    for (qint64 index : {iv.GS_top, iv.GS_base}) {
        row.tab();
        if (index >= 0 && index < grainSizes.size())
            row.text(grainSizes.at(index));
        else
            row.put(kEmptyMarker);
    }

    row.tab();
    putOrMarker(row, iv.name);
    row.tab();
    if (formation) {
        row.colour(formation->kolor);
        row.tab();
        row.decimal(formation->width);
    } else {
        // No formation (an empty name), or no formation type at its index:
        // black and the default width keep the row readable.
        row.put("000000000\t", 10);
        row.decimal(model::kFallbackTypeWidth);
    }
    row.tab();
    row.decimal(iv.velocity);
    row.put(kLf);
}

// `within`: the sample's height within its interval as one truth keeps it.
void appendSampleRow(QByteArray &out, const model::Sample &smp, double within, double above)
{
    RowBytes row(out);
    row.text(smp.ID);
    row.tab();
    row.integer(smp.Interval_num);
    for (double v : {within, above, smp.longitude, smp.latitude, smp.hz_error, smp.elevation, smp.vt_error}) {
        row.tab();
        row.decimal(v);
    }
    for (qint64 v : {smp.year, smp.month, smp.day}) {
        row.tab();
        row.integer(v);
    }
    row.tab();
    putOrMarker(row, smp.time);
    row.tab();
    putOrMarker(row, smp.Type);
    row.tab();
    putMultiline(row, smp.description);
    row.put(kLf);
}

} // namespace

void refreshIntervalColours(model::Section &s)
{
    // Only a colour that differs is a change: a save of a section whose
    // colours are its types' leaves what is kept of the intervals (their
    // tops, the samples' order) valid for the next paint.
    s.intervals.changeEach([&s](model::interval &iv) {
        const model::Lithology *lith = lithologyOf(s, iv);
        if (!lith || iv.kolor == lith->kolor)
            return false;
        iv.kolor = lith->kolor;
        return true;
    });
}

namespace {

// The table's bytes gathered in `out`; with a sink, handed on and `out`
// emptied (its room kept) whenever a line ends past kChunkBytes.
class TableOutput {
public:
    explicit TableOutput(QByteArray &out, const toolkit::ChunkSink *sink = nullptr)
        : out_(out)
        , sink_(sink)
    {}
    QByteArray &bytes() { return out_; }
    // After each line; false once the sink refused a chunk.
    bool lineDone() { return !sink_ || out_.size() < kChunkBytes || handOn(); }
    bool finish() { return !sink_ || out_.isEmpty() || handOn(); }

private:
    bool handOn()
    {
        const bool taken = (*sink_)(QByteArrayView(out_));
        out_.truncate(0);
        return taken;
    }

    QByteArray &out_;
    const toolkit::ChunkSink *sink_;
};

bool formatInto(const model::Section &s, TableOutput &output)
{
    QByteArray &out = output.bytes();
    out.append(headerText(3, s.units).toUtf8());
    out.append(kLf);

    const RowContext context(s);
    // The "Cumm Thick." column is a sum of thicknesses whatever the plot
    // shows: the sum of the thicknesses as the column beside it writes them,
    // which is what a reader of the table adds up, so that a table read and
    // written again gives the same text. Summed in runs as every top is.
    // The bases of the intervals and the size of the column, as a reader
    // sums them from the thicknesses written, place the samples below.
    model::Tops::Running top;
    std::vector<double> bases;
    double column = 0;
    if (s.nSamples() > 0)
        bases.reserve(size_t(s.nIntervals()) + 1);
    bases.push_back(0);
    for (qint64 n = 1; n <= s.nIntervals(); ++n) {
        const model::interval &iv = s.intervalAt(n);
        char thicknessText[toolkit::kDecimalCharsMax];
        double thickness = 0;
        const int thicknessChars = toolkit::decimalCharsReadBack(iv.thickness, thicknessText, thickness);
        const double base = top.top();
        const double ivTop = top.add(thickness);
        if (s.nSamples() > 0) {
            bases.push_back(base);
            column += std::abs(thickness);
        }
        appendIntervalRow(out, context, n, iv, thicknessText, thicknessChars, ivTop);
        if (!output.lineDone())
            return false;
    }

    if (s.nSamples() > 0) {
        out.append(kLf);
        out.append(sampleHeaderText().toUtf8());
        out.append(kLf);
        // A sample's two heights are written as one pair, the one a read
        // makes of the digits written (an edit of huge thicknesses may have
        // left them apart), so that what is read is written again unchanged.
        const std::shared_ptr<const model::Tops> tops = model::keptThicknessTops(s);
        for (size_t i = 0; i < s.samples.size(); ++i) {
            const model::Sample smp = s.samples.sampleOn(*tops, i);
            double within = toolkit::decimalRounded(smp.distWithinInverval);
            double above = toolkit::decimalRounded(smp.DistAboveBase);
            if (s.hasInterval(smp.Interval_num)) {
                const model::SampleHeights pair = model::sampleHeights(
                    above, within, bases[size_t(smp.Interval_num)],
                    toolkit::decimalRounded(s.intervalAt(smp.Interval_num).thickness), column);
                within = pair.within;
                above = pair.above;
            }
            appendSampleRow(out, smp, within, above);
            if (!output.lineDone())
                return false;
        }
    }
    return output.finish();
}

} // namespace

QByteArray formatDataTableUtf8(const model::Section &s)
{
    QByteArray out;
    out.reserve(400 + qsizetype(s.intervals.size()) * 300 + qsizetype(s.samples.size()) * 120);
    TableOutput output(out);
    formatInto(s, output);
    return out;
}

bool formatDataTableChunks(const model::Section &s, const toolkit::ChunkSink &sink)
{
    QByteArray out;
    out.reserve(kChunkBytes + 64 * 1024); // a chunk and the line that ends it, most often
    TableOutput output(out, &sink);
    return formatInto(s, output);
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

bool writeDataTableChunks(model::Section &s, const toolkit::ChunkSink &sink)
{
    refreshIntervalColours(s);
    return formatDataTableChunks(s, sink);
}

} // namespace sectiontable
