/*
 * Builds the header lines of the section data table from two arrays of column names and recognises
 * the same lines when a table is read. Both directions go through headerText, so a changed column
 * name alters what is written and what is accepted together. The arrays are indexed by the enums
 * of intervalcol and samplecol, so their order must follow those enums.
 */
#include "io/section_table/table_format.h"

#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <array>
#include <vector>

namespace sectiontable {

namespace {

constexpr std::array<const char16_t *, 4> kUnits = {u"m", u"cm", u"ft", u"in"};

// The interval columns; the two length columns carry the unit and are made
// by columnName.
constexpr std::array<const char16_t *, intervalcol::Count> kIntervalColumns = {
    u"Interval", u"Lithology", nullptr, nullptr, u"Strike", u"Dip", u"Long. Base",
    u"Lat. Base", u"Long. Top", u"Lat. Top", u"Horiz \u00B1 m", u"Elevation",
    u"Elev \u00B1 m", u"Year", u"Month", u"Day", u"Time", u"Sample(s)", u"Notes", u"Method",
    u"Color", u"Width", u"Basal boundary", u"Grain Size Top", u"Grain Size Base",
    u"Formation", u"FM Color", u"FM Width", u"Sonic Velocity"};

constexpr std::array<const char16_t *, samplecol::Count> kSampleColumns = {
    u"Sample ID", u"Int. #", u"Ht. Above Int. Base", u"Ht. above Section Base", u"Longitude",
    u"Latitude", u"Horiz \u00B1 m", u"Elevation", u"Elev \u00B1 m", u"Year", u"Month", u"Day",
    u"Time", u"Type", u"Description"};

// Every interval column has its text here but the two length columns.
static_assert([] {
    // A name left out of either array leaves a null pointer at its end, so a column added to an
    // enum without its text stops the build here.
    for (size_t c = 0; c < kIntervalColumns.size(); ++c) {
        const bool lengthColumn = c == intervalcol::Thickness || c == intervalcol::CummThick;
        if ((kIntervalColumns[c] == nullptr) != lengthColumn)
            return false;
    }
    for (const char16_t *name : kSampleColumns)
        if (!name)
            return false;
    return true;
}());

// The column is not range-checked; headerText keeps it below intervalcol::Count.
QString columnName(int column, QStringView unit)
{
    if (column == intervalcol::Thickness)
        return QStringLiteral("Thickness(") + unit.toString() + u')';
    if (column == intervalcol::CummThick)
        return QStringLiteral("Cumm Thick. (") + unit.toString() + u')';
    return QString::fromUtf16(kIntervalColumns[size_t(column)]);
}

struct HeaderText {
    int version;
    QString unit;
    QString text;
};

// Three versions in four units give twelve texts, built on the first call and kept for later ones.
const std::vector<HeaderText> &headerTexts()
{
    static const std::vector<HeaderText> texts = [] {
        std::vector<HeaderText> out;
        for (int v = 1; v <= 3; ++v)
            for (const char16_t *u : kUnits)
                out.push_back({v, QString::fromUtf16(u), headerText(v, QStringView(u))});
        return out;
    }();
    return texts;
}

} // namespace

int intervalColumnCount(int version)
{
    switch (version) {
    // Width is column 21 counted from 0, so version 1 has 22 columns; version 2 has 25 in the same
    // way.
    case 1: return intervalcol::Width + 1;
    case 2: return intervalcol::GrainSizeBase + 1;
    case 3: return intervalcol::Count;
    default: return 0;
    }
}

QString headerText(int version, QStringView unit)
{
    if (version < 1 || version > 3)
        return QString();
    QString out;
    for (int c = 0; c < intervalColumnCount(version); ++c) {
        if (c > 0)
            out += u'\t';
        out += columnName(c, unit);
    }
    return out;
}

int dataFileVersion(QStringView header, QString *unit)
{
    // No two texts are equal, since versions differ in their columns and units in the two length
    // columns, so the order of the search does not matter.
    for (const HeaderText &h : headerTexts()) {
        if (toolkit::sameText(header, h.text)) {
            if (unit)
                *unit = h.unit;
            return h.version;
        }
    }
    return -1;
}

QString sampleHeaderText()
{
    QString out;
    for (const char16_t *name : kSampleColumns) {
        if (!out.isEmpty())
            out += u'\t';
        out += QString::fromUtf16(name);
    }
    return out;
}

bool isSampleHeader(QStringView firstField, QStringView secondField)
{
    // Later fields are not compared: "Sample ID" followed by "Int. #" is a header whatever comes
    // next, while "Sample ID" followed by "3" is a sample row.
    return toolkit::sameText(firstField, QStringView(kSampleColumns[samplecol::SampleID]))
        && !toolkit::parseInteger(secondField);
}

} // namespace sectiontable
