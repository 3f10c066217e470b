#include "export/sedlog/sedlog_export.h"

#include "io/section_table/section_table_writer.h"
#include "model/computations.h"
#include "model/vocabularies.h"
#include "toolkit/table_cells.h"
#include "toolkit/text.h"

#include <QString>

namespace sedlog {

namespace {

constexpr char kComma = ',';
constexpr char kLf = '\n';
constexpr char kEmptyMarker = '_';

// A text cell: as it stands unless it holds a comma or a double quote; then
// it is quoted and its quotes doubled, so that a CSV reader gets it back
// whole. Line ends never reach a cell, so nothing else needs quoting.
void appendCell(QByteArray &out, const QByteArray &cell)
{
    if (!cell.contains(kComma) && !cell.contains('"')) {
        out.append(cell);
        return;
    }
    out.append('"');
    for (char c : cell) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

// True when nothing is left of the UTF-8 cell once white space is trimmed.
bool blankOnceTrimmed(const QByteArray &cell)
{
    for (char c : cell) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 && !QChar::isSpace(b))
            return false;
    }
    // Only ASCII white space and other characters: decide as QString does.
    return QString::fromUtf8(cell).trimmed().isEmpty();
}

const model::Lithology *lithologyOf(const model::Section &s, const model::interval &iv)
{
    return iv.type >= 0 && iv.type < s.nLithologyTypes() ? &s.lithType[size_t(iv.type)] : nullptr;
}

// A vocabulary entry; "_" for none (-1 for a grain size, or an index outside
// the list, which the export writes as Save Data does instead of failing).
void appendEntry(QByteArray &out, QByteArray &cell, const QStringList &list, qint64 index)
{
    if (index < 0 || index >= list.size()) {
        out.append(kEmptyMarker);
        return;
    }
    cell.resize(0);
    toolkit::appendCleanField(cell, list.at(index));
    appendCell(out, cell);
}

struct RowContext {
    const model::Section &s;
    const toolkit::TableDates &dates;
    double toCentimetres;
    QByteArray cell;   // scratch for one text cell
    QByteArray sample; // scratch for the sample text
};

void appendRow(QByteArray &out, RowContext &c, qint64 n, double cumulative)
{
    const model::Section &s = c.s;
    const model::interval &iv = s.intervalAt(n);
    const model::Lithology *lith = lithologyOf(s, iv);
    using namespace toolkit;

    appendInteger(out, n);
    out.append(kComma);
    if (lith) {
        c.cell.resize(0);
        appendCleanField(c.cell, lith->name);
        appendCell(out, c.cell);
    }
    out.append(kComma);
    appendExportDecimal(out, iv.thickness * c.toCentimetres);
    out.append(kComma);
    appendExportDecimal(out, cumulative * c.toCentimetres);
    for (double v : {iv.strike, iv.dip, iv.Long_base, iv.Lat_base, iv.Long_top, iv.Lat_top}) {
        out.append(kComma);
        appendExportDecimal(out, v);
    }
    for (double v : {iv.HzAccuracy, iv.elevation, iv.VtAccuracy}) {
        out.append(kComma);
        appendOneDecimal(out, v);
    }

    const DateParts when = c.dates.at(iv.seconds);
    for (int v : {when.year, when.month, when.day}) {
        out.append(kComma);
        appendTwoDigits(out, v);
    }
    out.append(kComma);
    appendTwoDigits(out, when.hour);
    out.append(':');
    appendTwoDigits(out, when.minute);
    out.append(':');
    appendTwoDigits(out, when.second);

    // The sample text: the IDs joined by "; ".
    c.sample.resize(0);
    for (qsizetype k = 0; k < iv.Samples.size(); ++k) {
        if (k > 0)
            c.sample.append("; ");
        appendCleanField(c.sample, iv.Samples.at(k));
    }
    out.append(kComma);
    if (c.sample.isEmpty())
        out.append(kEmptyMarker);
    else
        appendCell(out, c.sample);

    // The notes with "|" for each line end, then the sample text after a
    // further "|" (or alone for empty notes); "_" when only blanks remain.
    c.cell.resize(0);
    appendCleanField(c.cell, iv.notes, '|');
    if (!c.sample.isEmpty()) {
        if (!c.cell.isEmpty())
            c.cell.append('|');
        c.cell.append(c.sample);
    }
    out.append(kComma);
    if (blankOnceTrimmed(c.cell))
        out.append(kEmptyMarker);
    else
        appendCell(out, c.cell);

    out.append(kComma);
    c.cell.resize(0);
    appendCleanField(c.cell, iv.method);
    appendCell(out, c.cell);

    // A type outside the list keeps the interval's own colour, as in Save Data.
    out.append(kComma);
    appendColourDigits(out, lith ? lith->kolor : iv.kolor);
    out.append(kComma);
    appendExportDecimal(out, iv.weight);

    // The contact: "_" for an empty entry as for none.
    out.append(kComma);
    const bool namedContact = iv.baseBoundary >= 0 && iv.baseBoundary < s.baseBoundaryTypes.size()
        && !s.baseBoundaryTypes.at(iv.baseBoundary).isEmpty();
    appendEntry(out, c.cell, s.baseBoundaryTypes, namedContact ? iv.baseBoundary : -1);

    const QStringList &grainSizes = model::grainSizeVocabulary(s, iv.type);
    out.append(kComma);
    appendEntry(out, c.cell, grainSizes, iv.GS_top);
    out.append(kComma);
    appendEntry(out, c.cell, grainSizes, iv.GS_base);
    out.append(kLf);
}

} // namespace

QByteArray headerLine()
{
    return QByteArrayLiteral(
        "Interval,Lithology,Thickness(cm),Cumm Thick. (cm),Strike,Dip,Long. Base,Lat. Base,"
        "Long. Top,Lat. Top,Horiz +/- m,Elevation,Elev +/- m,Year,Month,Day,Time,Sample(s),"
        "Notes,Method,Color,Width,Basal boundary,Grain Size Top,Grain Size Base");
}

QByteArray formatSedLog(const model::Section &s)
{
    QByteArray out;
    out.reserve(300 + qsizetype(s.intervals.size()) * 200);
    out.append(headerLine());
    out.append(kLf);

    const toolkit::TableDates dates; // the time zone in force now, for every row
    RowContext context{s, dates, model::unitFactor(s.units, QStringLiteral("cm")), {}, {}};
    // Lengths, never two-way times: the sum of thicknesses, converted once.
    const std::vector<double> tops = model::cumulativeThicknessTops(s);
    for (qint64 n = 1; n <= s.nIntervals(); ++n)
        appendRow(out, context, n, tops[size_t(n)]);
    out.append(kLf);
    return out;
}

QByteArray writeSedLog(model::Section &s)
{
    sectiontable::refreshIntervalColours(s);
    return formatSedLog(s);
}

} // namespace sedlog
