#include "io/section_table/section_table_writer.h"

#include "io/section_table/table_format.h"
#include "model/computations.h"
#include "model/vocabularies.h"
#include "toolkit/numbers.h"
#include "toolkit/table_cells.h"
#include "toolkit/text.h"

namespace sectiontable {

namespace {

// The table is built straight into UTF-8 bytes, the form in which it is
// saved; the text form is decoded from them. Numbers, dates and colours are
// the shared table cells; texts are cleaned of TABs and line ends.

constexpr char kTab = '\t';
constexpr char kLf = '\n';
constexpr char kEmptyMarker = '_';

// Notes and sample descriptions: line ends become the line-break marker "|";
// a text with nothing but white space is the empty-field marker.
void appendMultiline(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    toolkit::appendCleanField(out, text, '|');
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
        out.append(kEmptyMarker);
    }
}

// A text field in which an empty text is written as the empty-field marker.
void appendOrMarker(QByteArray &out, const QString &text)
{
    if (text.isEmpty())
        out.append(kEmptyMarker);
    else
        toolkit::appendCleanField(out, text);
}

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

// A grain size: "_" for none and for an index outside the list that the
// lithology class selects.
void appendGrainSize(QByteArray &out, const QStringList &list, qint64 index)
{
    if (index >= 0 && index < list.size())
        toolkit::appendCleanField(out, list.at(index));
    else
        out.append(kEmptyMarker);
}

// ---- lines --------------------------------------------------------------------------

void appendIntervalRow(QByteArray &out, const model::Section &s, const toolkit::TableDates &dates,
                       qint64 number,
                       const model::interval &iv, double top)
{
    const model::Lithology *lith = lithologyOf(s, iv);
    const model::Lithology *formation = formationOf(s, iv);

    toolkit::appendInteger(out, number);
    out.append(kTab);
    if (lith)
        toolkit::appendCleanField(out, lith->name);
    out.append(kTab);
    toolkit::appendDecimal(out, iv.thickness);
    out.append(kTab);
    toolkit::appendDecimal(out, top);
    for (double v : {iv.strike, iv.dip, iv.Long_base, iv.Lat_base, iv.Long_top, iv.Lat_top}) {
        out.append(kTab);
        toolkit::appendDecimal(out, v);
    }
    for (double v : {iv.HzAccuracy, iv.elevation, iv.VtAccuracy}) {
        out.append(kTab);
        toolkit::appendOneDecimal(out, v);
    }

    // Date and time in local time; the fraction of a second is dropped.
    const toolkit::DateParts when = dates.at(iv.seconds);
    for (qint64 v : {when.year, when.month, when.day}) {
        out.append(kTab);
        toolkit::appendTwoDigits(out, v);
    }
    out.append(kTab);
    toolkit::appendTwoDigits(out, when.hour);
    out.append(':');
    toolkit::appendTwoDigits(out, when.minute);
    out.append(':');
    toolkit::appendTwoDigits(out, when.second);

    // Sample IDs joined by "; ", "_" when that gives nothing.
    out.append(kTab);
    const qsizetype idsStart = out.size();
    for (qsizetype k = 0; k < iv.Samples.size(); ++k) {
        if (k > 0)
            out.append("; ");
        toolkit::appendCleanField(out, iv.Samples.at(k));
    }
    if (out.size() == idsStart)
        out.append(kEmptyMarker);

    out.append(kTab);
    appendMultiline(out, iv.notes);
    out.append(kTab);
    toolkit::appendCleanField(out, iv.method);

    out.append(kTab);
    toolkit::appendColourDigits(out, lith ? lith->kolor : iv.kolor);
    out.append(kTab);
    if (!lith || lith->width == 0)
        out.append("50");
    else
        toolkit::appendDecimal(out, lith->width);

    out.append(kTab);
    if (iv.baseBoundary >= 0 && iv.baseBoundary < s.baseBoundaryTypes.size()
        && !s.baseBoundaryTypes.at(iv.baseBoundary).isEmpty())
        toolkit::appendCleanField(out, s.baseBoundaryTypes.at(iv.baseBoundary));
    else
        out.append(kEmptyMarker);

    const QStringList &grainSizes = model::grainSizeVocabulary(s, iv.type);
    out.append(kTab);
    appendGrainSize(out, grainSizes, iv.GS_top);
    out.append(kTab);
    appendGrainSize(out, grainSizes, iv.GS_base);

    out.append(kTab);
    appendOrMarker(out, iv.name);
    out.append(kTab);
    if (formation) {
        toolkit::appendColourDigits(out, formation->kolor);
        out.append(kTab);
        toolkit::appendDecimal(out, formation->width);
    } else {
        // No formation (an empty name), or no formation type at its index:
        // black and the default width keep the row readable.
        out.append("000000000\t50");
    }
    out.append(kTab);
    toolkit::appendDecimal(out, iv.velocity);
    out.append(kLf);
}

void appendSampleRow(QByteArray &out, const model::Sample &smp)
{
    toolkit::appendCleanField(out, smp.ID);
    out.append(kTab);
    toolkit::appendInteger(out, smp.Interval_num);
    for (double v : {smp.distWithinInverval, smp.DistAboveBase, smp.longitude, smp.latitude,
                     smp.hz_error, smp.elevation, smp.vt_error}) {
        out.append(kTab);
        toolkit::appendDecimal(out, v);
    }
    for (qint64 v : {smp.year, smp.month, smp.day}) {
        out.append(kTab);
        toolkit::appendInteger(out, v);
    }
    out.append(kTab);
    appendOrMarker(out, smp.time);
    out.append(kTab);
    appendOrMarker(out, smp.Type);
    out.append(kTab);
    appendMultiline(out, smp.description);
    out.append(kLf);
}

} // namespace

void refreshIntervalColours(model::Section &s)
{
    s.intervals.changeEach([&s](model::interval &iv) {
        const model::Lithology *lith = lithologyOf(s, iv);
        if (lith)
            iv.kolor = lith->kolor;
        return lith != nullptr;
    });
}

QByteArray formatDataTableUtf8(const model::Section &s)
{
    QByteArray out;
    out.reserve(400 + qsizetype(s.intervals.size()) * 300 + qsizetype(s.samples.size()) * 120);
    out.append(headerText(3, s.units).toUtf8());
    out.append(kLf);

    const toolkit::TableDates dates; // the time zone in force now, for every row
    // The "Cumm Thick." column is a sum of thicknesses whatever the plot
    // shows: the sum of the thicknesses as the column beside it writes them,
    // which is what a reader of the table adds up, so that a table read and
    // written again gives the same text.
    double top = 0;
    for (qint64 n = 1; n <= s.nIntervals(); ++n) {
        const model::interval &iv = s.intervalAt(n);
        top += toolkit::decimalRounded(iv.thickness);
        appendIntervalRow(out, s, dates, n, iv, top);
    }

    if (s.nSamples() > 0) {
        out.append(kLf);
        out.append(sampleHeaderText().toUtf8());
        out.append(kLf);
        for (const model::Sample &smp : s.samples)
            appendSampleRow(out, smp);
    }
    return out;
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
