// The section data table reader: header recognition, the three versions, the
// cell rules, append and replace, and the rows that make a read fail.

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "io/section_table/table_builder.h"
#include "io/section_table/table_ends.h"
#include "io/section_table/table_format.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/sample_editing.h"
#include "model/tops.h"
#include "model/vocabularies.h"
#include "support/test_support.h"
#include "toolkit/numbers.h"
#include "toolkit/open_file.h"
#include "toolkit/random.h"

#include <QDateTime>

#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace sectiontable;
using tabletest::intervalRow;
using tabletest::sampleRow;
using tabletest::table;

namespace {

model::Section standardSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

ReadResult mustRead(const QString &text, const model::Section &current = standardSection(),
                    ReadMode mode = ReadMode::Replace)
{
    ReadOutcome out = readSectionTable(QStringView(text), current, mode);
    EXPECT_TRUE(out) << "line " << out.failure.line << ": " << out.failure.reason.toStdString();
    return out ? std::move(*out.result) : ReadResult{};
}

double localSeconds(int y, int m, int d, int hh, int mm, int ss)
{
    return double(QDateTime(QDate(y, m, d), QTime(hh, mm, ss)).toSecsSinceEpoch());
}

} // namespace

// ---- header ---------------------------------------------------------------------

TEST(SectionTableHeader, EveryVersionAndUnitIsRecognised)
{
    // Lengths as the field app writes them: they pin every character of the names.
    const int lengthInMetres[4] = {0, 182, 228, 271};
    for (int v = 1; v <= 3; ++v) {
        for (const QString &unit : {QStringLiteral("m"), QStringLiteral("cm"), QStringLiteral("ft"), QStringLiteral("in")}) {
            const QString header = headerText(v, unit);
            EXPECT_EQ(header.size(), lengthInMetres[v] + (unit == u"m" ? 0 : 2));
            QString got = QStringLiteral("unchanged");
            EXPECT_EQ(dataFileVersion(header, &got), v) << header.toStdString();
            EXPECT_EQ(got, unit);
            // Names compare without regard to letter case, like every name in the table.
            EXPECT_EQ(dataFileVersion(header.toUpper(), &got), v);
        }
    }
}

// The column names that the reader and the paste index by stand where the
// header texts put them.
TEST(SectionTableHeader, ColumnNamesMatchTheHeaderTexts)
{
    const QStringList intervals = headerText(3, u"cm").split('\t');
    ASSERT_EQ(intervals.size(), sectiontable::intervalcol::Count);
    EXPECT_EQ(headerText(1, u"cm").split('\t').size(), sectiontable::intervalColumnCount(1));
    EXPECT_EQ(headerText(2, u"cm").split('\t').size(), sectiontable::intervalColumnCount(2));
    using namespace sectiontable::intervalcol;
    const std::pair<int, const char *> named[] = {
        {Interval, "Interval"}, {Thickness, "Thickness(cm)"}, {CummThick, "Cumm Thick. (cm)"},
        {LatTop, "Lat. Top"}, {ElevAccuracy, "Elev \xC2\xB1 m"}, {Time, "Time"}, {Samples, "Sample(s)"},
        {Notes, "Notes"}, {Color, "Color"}, {Width, "Width"}, {BasalBoundary, "Basal boundary"},
        {GrainSizeBase, "Grain Size Base"}, {Formation, "Formation"}, {FmWidth, "FM Width"},
        {SonicVelocity, "Sonic Velocity"}};
    for (const auto &[column, name] : named)
        EXPECT_EQ(intervals.at(column), QString::fromUtf8(name));

    const QStringList samples = sectiontable::sampleHeaderText().split('\t');
    ASSERT_EQ(samples.size(), sectiontable::samplecol::Count);
    EXPECT_EQ(samples.at(sectiontable::samplecol::IntervalNumber), "Int. #");
    EXPECT_EQ(samples.at(sectiontable::samplecol::HtAboveSectionBase), "Ht. above Section Base");
    EXPECT_EQ(samples.at(sectiontable::samplecol::Type), "Type");
    EXPECT_EQ(samples.at(sectiontable::samplecol::Description), "Description");
}

TEST(SectionTableHeader, NearMissesMatchNothingAndKeepTheUnit)
{
    const QString v3 = headerText(3, u"ft");
    const QString v2 = headerText(2, u"m");
    QString cutV3 = v3;
    cutV3.chop(QStringLiteral("\tSonic Velocity").size());
    QString mixed = headerText(1, u"m");
    mixed.replace(QStringLiteral("Cumm Thick. (m)"), QStringLiteral("Cumm Thick. (ft)"));
    const QString cases[] = {
        QString(),
        v3 + u' ',
        v3 + u'\t',
        v3 + u'\r',
        u' ' + v3,
        QString(v3).replace(QStringLiteral("Horiz \u00B1 m"), QStringLiteral("Horiz +/- m")),
        QString(v3).replace(QStringLiteral("Elev \u00B1 m"), QStringLiteral("Elev  m")),
        QString(v3).replace(QStringLiteral("Thickness(ft)"), QStringLiteral("Thickness (ft)")),
        QString(v3).replace(QStringLiteral("Thick. (ft)"), QStringLiteral("Thick.(ft)")),
        QString(v3).replace(QStringLiteral("(ft)"), QStringLiteral("(yd)")),
        QString(v3).replace(QStringLiteral("\tDip\t"), QStringLiteral("\t\tDip\t")),
        v2 + QStringLiteral("\tFormation"),
        cutV3,
        mixed,
        QStringLiteral("Interval"),
    };
    for (const QString &header : cases) {
        QString unit = QStringLiteral("unchanged");
        EXPECT_EQ(dataFileVersion(header, &unit), -1) << header.toStdString();
        EXPECT_EQ(unit, QStringLiteral("unchanged"));
    }
    // Cut back exactly to an earlier version's last column, it is that version.
    EXPECT_EQ(dataFileVersion(headerText(3, u"m").left(headerText(2, u"m").size())), 2);
}

// ---- whole tables ---------------------------------------------------------------

TEST(SectionTableReader, ReadsAVersion3TableWithEveryCellForm)
{
    model::Section current = standardSection();
    current.SampleTypes = QStringList{QStringLiteral("rock"), QStringLiteral("Zircon")};
    const ReadResult r = mustRead(QString::fromUtf8(testsupport::readFixture("section_v3.txt")), current);
    const model::Section &s = r.section;
    EXPECT_EQ(r.version, 3);
    EXPECT_EQ(s.units, QStringLiteral("m"));
    EXPECT_EQ(r.sectionName, QStringLiteral("Cliff Path"));
    ASSERT_EQ(s.nIntervals(), 3);
    ASSERT_EQ(s.nSamples(), 3);

    // Types: the standard ones are gone; "mystery rock" is the type "Mystery Rock".
    ASSERT_EQ(s.nLithologyTypes(), 2);
    const model::Lithology &sand = s.lithType[0];
    EXPECT_EQ(sand.name, QStringLiteral("Sandstone"));
    EXPECT_EQ(sand.type, QStringLiteral("siliciclastic")); // from the built-in list
    EXPECT_NE(sand.kolor, model::makeColor(255, 128, 0));
    EXPECT_EQ(sand.width, 60);
    const model::Lithology &mystery = s.lithType[1];
    EXPECT_EQ(mystery.name, QStringLiteral("Mystery Rock"));
    EXPECT_EQ(mystery.type, QString());
    EXPECT_EQ(mystery.kolor, model::makeColor(100, 100, 100));
    EXPECT_EQ(mystery.width, 0.5);
    ASSERT_EQ(s.FmType.size(), 1u);
    EXPECT_EQ(s.FmType[0].name, QStringLiteral("Dakota"));
    EXPECT_EQ(s.FmType[0].kolor, model::makeColor(10, 20, 30));
    EXPECT_EQ(s.FmType[0].width, 40);

    const model::interval &a = s.intervalAt(1);
    EXPECT_EQ(a.type, 0);
    EXPECT_EQ(a.kolor, model::makeColor(255, 128, 0)); // the row's colour, not the list's
    EXPECT_EQ(a.thickness, 2.5);
    EXPECT_EQ(a.strike, 120);
    EXPECT_EQ(a.dip, 15);
    EXPECT_EQ(a.Long_base, -105.1);
    EXPECT_EQ(a.Lat_top, 40.21);
    EXPECT_EQ(a.utmZone, 13);
    EXPECT_GT(a.utmE, 0);
    EXPECT_EQ(a.HzAccuracy, 5);
    EXPECT_EQ(a.elevation, 1600.5);
    EXPECT_EQ(a.VtAccuracy, 10);
    EXPECT_EQ(a.year, 2016);
    EXPECT_EQ(a.month, 5);
    EXPECT_EQ(a.day, 3);
    EXPECT_EQ(a.seconds, localSeconds(2016, 5, 3, 9, 5, 3));
    EXPECT_EQ(a.Samples, (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    EXPECT_EQ(a.notes, QStringLiteral("cross\nbedded"));
    EXPECT_EQ(a.method, QStringLiteral("Tape"));
    EXPECT_EQ(a.weight, 60);
    EXPECT_EQ(a.baseBoundary, 1);
    EXPECT_EQ(a.GS_top, 3);
    EXPECT_EQ(a.GS_base, 4);
    EXPECT_EQ(a.name, QStringLiteral("Dakota"));
    EXPECT_EQ(a.FMType, 0);
    EXPECT_EQ(a.velocity, 2000);
    EXPECT_EQ(a.thickMS, 2.5);
    EXPECT_EQ(a.top, 2.5);

    const model::interval &b = s.intervalAt(2);
    EXPECT_EQ(b.type, 1);
    EXPECT_EQ(b.kolor, model::makeColor(100, 100, 100));
    EXPECT_EQ(b.strike, 0);
    EXPECT_EQ(b.HzAccuracy, 0);
    EXPECT_EQ(b.seconds, localSeconds(2016, 5, 3, 0, 0, 0));
    EXPECT_TRUE(b.Samples.isEmpty());
    EXPECT_TRUE(b.notes.isEmpty());
    EXPECT_EQ(b.weight, 50);
    EXPECT_EQ(b.baseBoundary, 0);
    EXPECT_EQ(b.GS_top, -1);
    EXPECT_TRUE(b.name.isEmpty());
    EXPECT_EQ(b.velocity, 2000); // completed from below
    EXPECT_EQ(b.thickMS, 1.5);
    EXPECT_EQ(b.top, 4);

    const model::interval &c = s.intervalAt(3);
    EXPECT_EQ(c.type, 1);
    EXPECT_EQ(c.kolor, model::makeColor(100, 100, 100)); // the type's colour, not the row's
    EXPECT_EQ(c.HzAccuracy, 0.5);
    EXPECT_EQ(c.VtAccuracy, -0.5);
    EXPECT_EQ(c.notes, QStringLiteral("\n"));
    EXPECT_EQ(c.baseBoundary, 2);
    EXPECT_EQ(c.FMType, 0); // "dakota" is "Dakota"
    EXPECT_EQ(c.top, 7);
    EXPECT_EQ(c.Samples, QStringList{QStringLiteral("S3")}); // linked after the read
    EXPECT_TRUE(s.hasVelocity);

    const model::Sample &s1 = s.sampleAt(1);
    EXPECT_EQ(s1.ID, QStringLiteral("S1"));
    EXPECT_EQ(s1.Interval_num, 1);
    EXPECT_EQ(s1.distWithinInverval, 0.5);
    EXPECT_EQ(s1.DistAboveBase, 0.5);
    EXPECT_EQ(s1.longitude, -105.1);
    EXPECT_EQ(s1.latitude, 40.2);
    EXPECT_EQ(s1.hz_error, 5);
    EXPECT_EQ(s1.year, 2016);
    EXPECT_EQ(s1.time, QStringLiteral("09:10:00"));
    EXPECT_EQ(s1.Type, QStringLiteral("Rock"));
    EXPECT_EQ(s1.description, QStringLiteral("fine\ngrained"));
    const model::Sample &s2 = s.sampleAt(2);
    EXPECT_EQ(s2.longitude, 0);
    EXPECT_EQ(s2.latitude, 0);
    EXPECT_TRUE(s2.time.isEmpty());
    EXPECT_TRUE(s2.Type.isEmpty());
    EXPECT_TRUE(s2.description.isEmpty());
    const model::Sample &s3 = s.sampleAt(3); // 14 fields: no type
    EXPECT_EQ(s3.Interval_num, 3);
    EXPECT_TRUE(s3.Type.isEmpty());
    EXPECT_EQ(s3.description, QStringLiteral("a\nb"));

    // "Rock" is the known "rock"; the empty type is new; sorted.
    EXPECT_EQ(s.SampleTypes,
              (QStringList{QString(), QStringLiteral("rock"), QStringLiteral("Zircon")}));
    EXPECT_EQ(s.enteringDataType, 2);
}

// A table read leaves its samples room for those the user adds: adding one
// to a section read from a file moves none of the samples' arrays.
TEST(SectionTableReader, SamplesReadLeaveRoomForSamplesAdded)
{
    QStringList rows, samples;
    for (int i = 1; i <= 400; ++i) {
        rows << intervalRow(i, 1.0);
        samples << sampleRow(QStringLiteral("S%1").arg(i), i, 0.5, i - 0.5);
    }
    ReadResult r = mustRead(table(rows, samples));
    model::SampleList &list = r.section.samples;
    ASSERT_EQ(list.size(), 400u);
    const double *heights = list.drawnHeights().data();
    const qint64 *intervals = list.intervals().data();
    const double *within = list.withinIntervals().data();
    for (int k = 0; k < 40; ++k)
        list.push_back(list[size_t(k)]);
    EXPECT_EQ(list.drawnHeights().data(), heights);
    EXPECT_EQ(list.intervals().data(), intervals);
    EXPECT_EQ(list.withinIntervals().data(), within);
}

TEST(SectionTableReader, ReadsVersions1And2)
{
    const ReadResult v1 = mustRead(QString::fromUtf8(testsupport::readFixture("section_v1.txt")));
    EXPECT_EQ(v1.version, 1);
    EXPECT_EQ(v1.section.units, QStringLiteral("ft"));
    ASSERT_EQ(v1.section.nIntervals(), 2); // the last row has no line end
    EXPECT_EQ(v1.section.nSamples(), 0);
    EXPECT_EQ(v1.section.intervalAt(2).top, 15);
    EXPECT_EQ(v1.section.intervalAt(1).baseBoundary, 0);
    EXPECT_EQ(v1.section.intervalAt(1).GS_top, -1);
    EXPECT_EQ(v1.section.intervalAt(1).GS_base, -1);

    const ReadResult v2 = mustRead(QString::fromUtf8(testsupport::readFixture("section_v2.txt")));
    EXPECT_EQ(v2.version, 2);
    EXPECT_EQ(v2.section.units, QStringLiteral("cm"));
    ASSERT_EQ(v2.section.nIntervals(), 1);
    const model::interval &w = v2.section.intervalAt(1);
    EXPECT_EQ(v2.section.lithType[0].type, QStringLiteral("carbonate"));
    EXPECT_EQ(w.baseBoundary, 3);
    EXPECT_EQ(w.GS_top, 2); // "pack" among the carbonate sizes
    EXPECT_EQ(w.GS_base, 0);
    ASSERT_EQ(v2.section.nSamples(), 1);
    EXPECT_EQ(v2.section.sampleAt(1).Type, QStringLiteral("Thin section"));
    EXPECT_EQ(v2.section.sampleAt(1).description, QStringLiteral("polished"));
}

TEST(SectionTableReader, AnyLineEndReadsTheSame)
{
    const QString lf = QString::fromUtf8(testsupport::readFixture("section_v3.txt"));
    const ReadResult base = mustRead(lf);
    for (const QString &end : {QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        const ReadResult r = mustRead(QString(lf).replace(u'\n', end));
        ASSERT_EQ(r.section.nIntervals(), base.section.nIntervals());
        ASSERT_EQ(r.section.nSamples(), base.section.nSamples());
        EXPECT_EQ(r.sectionName, base.sectionName);
        for (qint64 i = 1; i <= 3; ++i) {
            EXPECT_EQ(r.section.intervalAt(i).notes, base.section.intervalAt(i).notes);
            EXPECT_EQ(r.section.intervalAt(i).velocity, base.section.intervalAt(i).velocity);
            EXPECT_EQ(r.section.sampleAt(i).description, base.section.sampleAt(i).description);
        }
    }
}

TEST(SectionTableReader, OlderBytesFallBackToWindows1252)
{
    QByteArray bytes = testsupport::readFixture("section_v1.txt");
    ASSERT_TRUE(bytes.contains("\xC2\xB1"));
    QByteArray cp1252 = bytes;
    cp1252.replace("\xC2\xB1", "\xB1");
    cp1252.replace("Limestone", "Kalkstein \x96 grau");
    const ReadOutcome out = readSectionTable(cp1252, standardSection(), ReadMode::Replace);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.result->section.lithType[0].name, QStringLiteral("Kalkstein \u2013 grau"));
    // A byte-order mark is not part of the header.
    EXPECT_TRUE(readSectionTable("\xEF\xBB\xBF" + bytes, standardSection(), ReadMode::Replace));
    EXPECT_TRUE(readSectionTable("\xEF\xBB\xBF" + cp1252, standardSection(), ReadMode::Replace));
}

TEST(SectionTableReader, SectionNameLine)
{
    const QString body = table({intervalRow(1, 2)});
    EXPECT_EQ(mustRead(QStringLiteral("Section Name: \t_\n") + body).sectionName, QString());
    EXPECT_EQ(mustRead(QStringLiteral("section name:\tRidge\tmore\n") + body).sectionName,
              QStringLiteral("Ridge"));
    // Without a TAB there is no second field: an empty name, and no crash.
    EXPECT_EQ(mustRead(QStringLiteral("Section Name:Ridge\n") + body).sectionName, QString());
    EXPECT_FALSE(mustRead(body).sectionName.has_value());
    // A name line and nothing else is not a table.
    const ReadOutcome out = readSectionTable(QStringLiteral("Section Name:\tX\n"), standardSection(),
                                             ReadMode::Replace);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.failure.error, ReadError::NotATable);
}

// A header alone is an empty section. A section without types gets the
// "Bedding" type; one with types keeps them, as no row brought others.
TEST(SectionTableReader, HeaderOnlyGivesTheBeddingType)
{
    const ReadResult kept = mustRead(headerText(3, u"in"));
    EXPECT_EQ(kept.section.nIntervals(), 0);
    EXPECT_EQ(kept.section.lithType.size(), standardSection().lithType.size());
    EXPECT_EQ(kept.section.filterIntervals.size(), standardSection().lithType.size());

    model::Section untyped = standardSection();
    untyped.lithType.clear();
    untyped.filterIntervals.clear();
    const ReadResult r = mustRead(headerText(3, u"in"), untyped);
    EXPECT_EQ(r.section.nIntervals(), 0);
    EXPECT_EQ(r.section.nSamples(), 0);
    EXPECT_EQ(r.section.units, QStringLiteral("in"));
    ASSERT_EQ(r.section.nLithologyTypes(), 1);
    EXPECT_EQ(r.section.lithType[0].name, QStringLiteral("Bedding"));
    EXPECT_EQ(r.section.lithType[0].kolor, model::makeColor(0, 0, 0));
    EXPECT_EQ(r.section.lithType[0].width, 50);
    // One flag per lithology type: the replaced types' flags are gone.
    EXPECT_EQ(r.section.filterIntervals, std::vector<bool>{true});
}

TEST(SectionTableReader, WhereTheTablesEnd)
{
    // The sample header straight after the rows ends the interval table and
    // is the header: the first sample is kept.
    QString noGap = headerText(3, u"m") + u'\n' + intervalRow(1, 2) + u'\n'
        + sampleHeaderText() + u'\n' + sampleRow(QStringLiteral("A"), 1, 1, 1) + u'\n'
        + sampleRow(QStringLiteral("B"), 1, 1, 1) + u'\n';
    ReadResult r = mustRead(noGap);
    ASSERT_EQ(r.section.nSamples(), 2);
    EXPECT_EQ(r.section.sampleAt(1).ID, QStringLiteral("A"));

    // A row cut short is no end of the table: refused, naming its line,
    // instead of dropped with the line after it.
    for (int fields : {14, 17, 18}) {
        const QString cut = table({intervalRow(1, 2), intervalRow(2, 2, {}, fields), intervalRow(3, 2),
                                   sampleRow(QStringLiteral("A"), 1, 1, 1)});
        const ReadOutcome out = readSectionTable(QStringView(cut), standardSection(), ReadMode::Replace);
        ASSERT_FALSE(out) << fields;
        EXPECT_EQ(out.failure.line, 3);
        EXPECT_EQ(out.failure.reason,
                  QStringLiteral("the row has %1 fields; an interval row needs at least 25").arg(fields));
    }
    EXPECT_EQ(mustRead(headerText(3, u"m") + u'\n').section.nIntervals(), 0);

    // 30 fields (a trailing TAB): the formation and velocity of the first
    // 29. 16 fields: type and description still come from their own columns.
    r = mustRead(table({intervalRow(1, 2, {{25, QStringLiteral("Morrison")}, {28, QStringLiteral("3000")}}, 30)},
                       {sampleRow(QStringLiteral("A"), 1, 1, 1,
                                  {{13, QStringLiteral("Tuff")}, {14, QStringLiteral("ash")}}, 16)}));
    EXPECT_EQ(r.section.intervalAt(1).name, QStringLiteral("Morrison"));
    EXPECT_EQ(r.section.intervalAt(1).velocity, 3000);
    EXPECT_TRUE(r.section.hasVelocity);
    EXPECT_EQ(r.section.sampleAt(1).Type, QStringLiteral("Tuff"));
    EXPECT_EQ(r.section.sampleAt(1).description, QStringLiteral("ash"));
    // The padding was "_": cells after the last column that are not empty.
    EXPECT_EQ(r.cellsPastTheRow.first, (std::vector<qint64>{2, 5}));

    // A version-1 table reads the formation of a 29-field row.
    r = mustRead(table({intervalRow(1, 2, {{25, QStringLiteral("Morrison")}})}, {}, QStringLiteral("m"), 1));
    EXPECT_EQ(r.section.intervalAt(1).name, QStringLiteral("Morrison"));
}

// A row reads what it holds: a spreadsheet drops an empty last cell or adds
// a column, and neither costs the formation or the velocity; what was read
// is what Save Data writes.
TEST(SectionTableReader, RowsOf25To31FieldsReadTheCellsTheyHold)
{
    const tabletest::TableEnd wide = tabletest::tablesWithNotes().front();
    ASSERT_EQ(QString::fromLatin1(wide.what), QStringLiteral("rows of 25 to 31 fields"));
    const ReadResult r = mustRead(wide.text);
    const model::Section &s = r.section;
    ASSERT_EQ(s.nIntervals(), 8);
    struct Expected {
        const char *formation;
        model::Color colour;
        double width;
        double velocity;
    };
    const model::Color given = model::makeColor(10, 20, 30);
    const Expected expected[] = {
        {"", 0, 0, 0},                             // 25 fields: none of the formation columns
        {"F26", model::makeColor(0, 0, 0), 50, 0}, // the name alone
        {"F27", given, 50, 0},                     // and its colour
        {"F28", given, 40, 0},                     // and its width: no velocity
        {"F29", given, 40, 3000},
        {"F30", given, 40, 3000}, // a trailing TAB
        {"F30", given, 40, 3000}, // a further cell, told
        {"F31", given, 40, 3000},
    };
    for (qint64 i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const model::interval &iv = s.intervalAt(i);
        const Expected &e = expected[i - 1];
        EXPECT_EQ(iv.name, QString::fromLatin1(e.formation));
        if (e.velocity > 0) {
            EXPECT_EQ(iv.velocity, e.velocity);
        }
        if (iv.name.isEmpty())
            continue;
        const model::Lithology &fm = s.FmType[size_t(iv.FMType)];
        EXPECT_EQ(fm.name, iv.name);
        EXPECT_EQ(fm.kolor, e.colour);
        EXPECT_EQ(fm.width, e.width);
    }
    EXPECT_EQ(s.sampleAt(2).description, QString());
    // Written and read again: the formations and velocities stay.
    model::Section written = s;
    const ReadResult again = mustRead(writeDataTable(written));
    for (qint64 i = 1; i <= 8; ++i) {
        EXPECT_EQ(again.section.intervalAt(i).name, s.intervalAt(i).name);
        EXPECT_EQ(again.section.intervalAt(i).velocity, s.intervalAt(i).velocity);
    }
    EXPECT_EQ(again.cellsPastTheRow.count, 0);

    // A row of 28 fields brings no velocity.
    const QString noVelocity = table({intervalRow(1, 2, {{25, QStringLiteral("F")}}, 28)});
    EXPECT_FALSE(mustRead(noVelocity).section.hasVelocity);
}

// A grain size the interval's lithology class does not know is none, not
// the first size of the list, and its text and lines are told.
TEST(SectionTableReader, UnknownGrainSizesAreLeftEmptyAndNamed)
{
    const tabletest::TableEnd grains = tabletest::tablesWithNotes().at(1);
    ASSERT_EQ(QString::fromLatin1(grains.what), QStringLiteral("grain sizes the lithology does not know"));
    const ReadResult r = mustRead(grains.text);
    const std::pair<qint64, qint64> expected[] = {{-1, -1}, {1, -1}, {-1, 2}, {-1, -1}, {-1, -1}, {3, 2}};
    for (qint64 i = 1; i <= 6; ++i) {
        EXPECT_EQ(r.section.intervalAt(i).GS_top, expected[i - 1].first) << i;
        EXPECT_EQ(r.section.intervalAt(i).GS_base, expected[i - 1].second) << i;
    }
    ASSERT_EQ(r.unknownGrainSizes.size(), 4u);
    EXPECT_EQ(r.unknownGrainSizes[0].text, QStringLiteral("si"));
    EXPECT_EQ(r.unknownGrainSizes[0].lines.first, (std::vector<qint64>{2, 6}));
    EXPECT_EQ(r.unknownGrainSizes[0].lines.count, 2);

    // Past five texts and ten lines each, the rest are counted.
    QStringList rows;
    for (int i = 1; i <= 14; ++i)
        rows << intervalRow(i, 1, {{23, QStringLiteral("t%1").arg(i % 7)}, {24, QStringLiteral("t0")}});
    EXPECT_EQ(readNotesText(mustRead(table(rows))),
              QStringLiteral("the grain sizes \"t1\" (lines 2 and 9), \"t0\" (lines 2, 3, 4, 5, 6, 7, 8, 9, "
                             "10, 11 and 4 more), \"t2\" (lines 3 and 10), \"t3\" (lines 4 and 11), \"t4\" "
                             "(lines 5 and 12) and 2 more in 4 lines are not among those of their rows' "
                             "lithology and were left empty"));

    // Both grain sizes of a line unknown: each line is counted once.
    rows.clear();
    for (int i = 1; i <= 8; ++i)
        rows << intervalRow(i, 1, {{23, QStringLiteral("a%1").arg(i)}, {24, QStringLiteral("b%1").arg(i)}});
    EXPECT_EQ(readNotesText(mustRead(table(rows))).toStdString(),
              "the grain sizes \"a1\" (line 2), \"b1\" (line 2), \"a2\" (line 3), \"b2\" (line 3), \"a3\" "
              "(line 4) and 11 more in 6 lines are not among those of their rows' lithology and were left "
              "empty");
}

// Bytes that are not UTF-8 on many lines: the first lines are named, the
// rest counted.
TEST(SectionTableReader, ReplacedBytesNameTheFirstLines)
{
    QStringList rows;
    for (int i = 1; i <= 12; ++i)
        rows << intervalRow(i, 1, {{18, QStringLiteral("@")}});
    QByteArray bytes = table(rows).toUtf8();
    bytes.replace("@", "\xC3\xA9t\xC3\xA9 \xE9"); // "été" in UTF-8, "é" in Windows-1252
    const ReadOutcome out = readSectionTable(bytes, standardSection(), ReadMode::Replace);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.result->section.intervalAt(12).notes, QStringLiteral("\u00E9t\u00E9 \uFFFD"));
    EXPECT_EQ(
        readNotesText(*out.result),
        QStringLiteral("lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 2 more hold bytes that could not be read "
                       "as text, shown as \"\uFFFD\""));
}

// Tops are summed as every top of the program is (model::Tops): above the
// first run of tops a plain running sum differs in its last bits.
TEST(SectionTableReader, TopsAreTheTopsOfTheModel)
{
    QStringList rows;
    std::vector<double> heights;
    for (int i = 1; i <= 3000; ++i) {
        heights.push_back(0.05 + 0.1 * (i % 7));
        rows << intervalRow(i, 0, {{2, QString::number(heights.back(), 'g', 17)}});
    }
    const std::vector<double> tops = model::Tops(heights).toVector();
    const ReadResult r = mustRead(table(rows));
    ASSERT_EQ(r.section.intervalAt(3000).thickness, heights.back());
    for (qint64 i = 1; i <= 3000; ++i)
        ASSERT_EQ(std::memcmp(&r.section.intervalAt(i).top, &tops[size_t(i)], sizeof(double)), 0) << i;

    // Appended on top of a section, they go on from its intervals.
    model::Section below = standardSection();
    for (size_t i = 0; i < 1500; ++i) {
        model::interval iv;
        iv.thickness = heights[i];
        below.intervals.push_back(iv);
    }
    const ReadResult a = mustRead(table(rows.mid(1500)), below, ReadMode::Append);
    for (qint64 i = 1501; i <= 3000; ++i)
        ASSERT_EQ(std::memcmp(&a.section.intervalAt(i).top, &tops[size_t(i)], sizeof(double)), 0) << i;
}

TEST(SectionTableReader, RowRules)
{
    // "Well Data" in any row colours by formation; colour groups above 255
    // are clamped; a row numbered 0 is an ordinary row; widths below 1.
    // On top of an interval, so that the section's types stay in use.
    model::Section current = standardSection();
    current.intervals.emplace_back();
    current.intervals.change(0, [](auto &e) { e.thickness = 1; });
    const ReadResult r = mustRead(
        table({intervalRow(0, 2, {{1, QStringLiteral("Shale")}, {19, QStringLiteral("well data")}}),
               intervalRow(2, 1, {{1, QStringLiteral("Odd")}, {20, QStringLiteral("999000300")}, {21, QStringLiteral("0")}}),
               intervalRow(3, 1, {{19, QStringLiteral("Tape")}})}),
        current, ReadMode::Append);
    const model::Section &s = r.section;
    EXPECT_FALSE(s.colorByLithology);
    EXPECT_EQ(s.intervalAt(2).type, 3); // the existing "Shale"
    const model::Lithology &odd = s.lithType[size_t(s.intervalAt(3).type)];
    EXPECT_EQ(odd.name, QStringLiteral("Odd"));
    EXPECT_EQ(odd.kolor, model::makeColor(255, 0, 255));
    EXPECT_EQ(model::colorTransparency(odd.kolor), 0);
    EXPECT_EQ(odd.width, 50);
    EXPECT_EQ(s.intervalAt(3).weight, 50);
}

TEST(SectionTableReader, NumberCellsAreCLocaleReals)
{
    // Read in the thickness column; the value must be the correctly rounded one.
    const char *accepted[] = {"2.5", ".5", "-0.25", "1e2", "1.5E-1", " 7 ", "+3", "0.1", "2.675",
                              "123456789.123456789", "0.30000000000000004", "1.", "-0",
                              "1e-400"};
    for (const char *cell : accepted) {
        const ReadResult r = mustRead(table({intervalRow(1, 0, {{2, QString::fromLatin1(cell)}})}));
        ASSERT_EQ(r.section.nIntervals(), 1) << cell;
        EXPECT_EQ(r.section.intervalAt(1).thickness, std::strtod(cell, nullptr)) << cell;
    }
    const QString rejected[] = {QStringLiteral("1,5"), QStringLiteral("1.5.1"), QStringLiteral("0x10"),
                                QString(), QStringLiteral("-"), QStringLiteral("."),
                                QStringLiteral("e5"), QStringLiteral("1e"), QStringLiteral("1 000"),
                                QStringLiteral("\u0661\u0662")};
    for (const QString &cell : rejected) {
        const QString text = table({intervalRow(1, 0, {{2, cell}})});
        EXPECT_FALSE(readSectionTable(QStringView(text), standardSection(), ReadMode::Replace))
            << cell.toStdString();
    }
}

// ---- replace and append -------------------------------------------------------

namespace {

// Three intervals of 12.5 m in all, one sample, a formation, velocities, a
// plot in two-way time, something selected in every list.
model::Section oldSection()
{
    model::Section s = standardSection();
    for (double t : {2.5, 4.0, 6.0}) {
        model::interval iv;
        iv.thickness = t;
        iv.velocity = 1000;
        iv.thickMS = t * 2;
        iv.type = 1;
        s.intervals.push_back(iv);
    }
    model::Sample old;
    old.ID = QStringLiteral("OLD");
    old.Interval_num = 2;
    s.samples.push_back(old);
    model::Lithology fm;
    fm.name = QStringLiteral("Kept");
    s.FmType.push_back(fm);
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.SampleTypes = QStringList{QStringLiteral("Rock")};
    s.projectTitle = QStringLiteral("old");
    return s;
}

} // namespace

TEST(SectionTableReader, ReplaceEmptiesIntervalsSamplesAndTypesOnly)
{
    const model::Section old = oldSection();
    const ReadResult r = mustRead(table({intervalRow(1, 2, {{1, QStringLiteral("Chert")}})}, {},
                                        QStringLiteral("cm")),
                                  old, ReadMode::Replace);
    const model::Section &s = r.section;
    EXPECT_EQ(s.nIntervals(), 1);
    EXPECT_EQ(s.nSamples(), 0);
    ASSERT_EQ(s.nLithologyTypes(), 1);
    EXPECT_EQ(s.lithType[0].name, QStringLiteral("Chert"));
    EXPECT_EQ(s.units, QStringLiteral("cm")); // the table's unit
    EXPECT_EQ(s.intervalAt(1).thickness, 2);  // not converted
    ASSERT_EQ(s.FmType.size(), 1u);
    EXPECT_EQ(s.SampleTypes, QStringList{QStringLiteral("Rock")});
    // The section handed in is untouched.
    EXPECT_EQ(old.nIntervals(), 3);
    EXPECT_EQ(old.units, QStringLiteral("m"));

    // Velocities come with the table: a table without any leaves none, so
    // that a plot in two-way time still has times to draw.
    EXPECT_FALSE(s.hasVelocity);
    const ReadResult v = mustRead(table({intervalRow(1, 10, {{28, QStringLiteral("2500")}})}), old,
                                  ReadMode::Replace);
    EXPECT_TRUE(v.section.hasVelocity);
    EXPECT_EQ(v.section.intervalAt(1).thickMS, 8);
    // An append keeps the section's.
    EXPECT_TRUE(mustRead(table({intervalRow(1, 2)}), old, ReadMode::Append).section.hasVelocity);
}

TEST(SectionTableReader, AppendStacksOnTopWithThicknessOnlyHeights)
{
    const model::Section old = oldSection(); // 12.5 m, plotted in two-way time
    const ReadResult r = mustRead(
        table({intervalRow(1, 1), intervalRow(2, 2)}, {sampleRow(QStringLiteral("N1"), 2, 0.5, 1.5)}), old,
        ReadMode::Append);
    const model::Section &s = r.section;
    EXPECT_EQ(r.intervalsBefore, 3);
    ASSERT_EQ(s.nIntervals(), 5);
    EXPECT_EQ(s.intervalAt(1).thickness, 2.5); // old intervals keep their places
    EXPECT_EQ(s.intervalAt(4).top, 13.5);       // lengths, not two-way times
    EXPECT_EQ(s.intervalAt(5).top, 15.5);
    ASSERT_EQ(s.nSamples(), 2);
    EXPECT_EQ(s.sampleAt(1).ID, QStringLiteral("OLD"));
    const model::Sample &n = s.sampleAt(2);
    EXPECT_EQ(n.Interval_num, 5);
    EXPECT_EQ(n.distWithinInverval, 0.5);
    EXPECT_EQ(n.DistAboveBase, 14.0);
    EXPECT_EQ(s.intervalAt(5).Samples, QStringList{QStringLiteral("N1")});
    EXPECT_EQ(s.intervalAt(2).Samples, QStringList{QStringLiteral("OLD")});
    EXPECT_EQ(s.nLithologyTypes(), 5); // "Sandstone" was known
}

TEST(SectionTableReader, AnAppendedSampleStandsOnItsBaseAsIfTypedThere)
{
    // A sample 0.2 into a bed of 1 and one 0.57 above the base of the bed
    // of 2 on it, on old sections whose tops are sums that round: each is
    // stored as its height within over its base, not as its height read
    // plus the old section's (0.37 + 0.2 is 0.5700000000000001).
    for (const std::vector<double> &beds : std::vector<std::vector<double>>{
             {0.37}, {0.37, 0.37, 0.37}, {1.07, 0.13}, {9.75, 2}, {0.1, 0.1, 0.1}}) {
        model::Section old = standardSection();
        for (double t : beds) {
            model::interval iv;
            iv.thickness = t;
            old.intervals.push_back(iv);
        }
        const ReadResult r = mustRead(table({intervalRow(1, 1), intervalRow(2, 2)},
                                            {sampleRow(QStringLiteral("N1"), 1, 0.2, 0.2),
                                             sampleRow(QStringLiteral("N2"), 2, 0.57, 1.57)}),
                                      old, ReadMode::Append);
        const model::Section &s = r.section;
        ASSERT_EQ(s.nSamples(), 2);
        for (qint64 n = 1; n <= 2; ++n) {
            const model::Sample x = s.sampleAt(n);
            SCOPED_TRACE(testing::Message() << beds.size() << " beds, sample " << n);
            EXPECT_EQ(x.distWithinInverval, n == 1 ? 0.2 : 0.57);
            EXPECT_EQ(x.DistAboveBase,
                      model::heightAboveSectionBase(s, x.Interval_num, x.distWithinInverval));
        }
    }
}

TEST(SectionTableReader, AppendConvertsIntoTheSectionUnit)
{
    const model::Section old = oldSection(); // metres
    const ReadResult r = mustRead(
        table({intervalRow(1, 10, {{25, QStringLiteral("F")}, {28, QStringLiteral("5000")}})},
              {sampleRow(QStringLiteral("N1"), 1, 5, 5)}, QStringLiteral("ft")),
        old, ReadMode::Append);
    const model::Section &s = r.section;
    EXPECT_EQ(r.tableUnit, QStringLiteral("ft"));
    EXPECT_EQ(s.units, QStringLiteral("m"));
    const double f = model::unitFactor(QStringLiteral("ft"), QStringLiteral("m"));
    EXPECT_NEAR(f, 0.3048, 1e-9);
    const model::interval &iv = s.intervalAt(4);
    EXPECT_DOUBLE_EQ(iv.thickness, 10 * f);
    EXPECT_DOUBLE_EQ(iv.velocity, 5000 * f);
    EXPECT_DOUBLE_EQ(iv.thickMS, 4.0); // a time does not change with the unit
    EXPECT_DOUBLE_EQ(iv.top, 12.5 + 10 * f);
    EXPECT_DOUBLE_EQ(s.sampleAt(2).distWithinInverval, 5 * f);
    EXPECT_DOUBLE_EQ(s.sampleAt(2).DistAboveBase, 12.5 + 5 * f);
    EXPECT_EQ(s.intervalAt(1).thickness, 2.5);

    // An empty section takes the table's unit, unconverted.
    const ReadResult e = mustRead(table({intervalRow(1, 10)}, {}, QStringLiteral("ft")),
                                  standardSection(), ReadMode::Append);
    EXPECT_EQ(e.section.units, QStringLiteral("ft"));
    EXPECT_EQ(e.section.intervalAt(1).thickness, 10);
}

// ---- failures -------------------------------------------------------------------

TEST(SectionTableReader, BadRowsFailTheWholeRead)
{
    using Cells = std::map<int, QString>;
    struct Case {
        const char *what;
        QString text;
    };
    const auto row = [](Cells c, int n = 29) { return intervalRow(2, 1, std::move(c), n); };
    const auto withRow = [&](const QString &bad) { return table({intervalRow(1, 1), bad}); };
    const auto withSample = [&](const QString &bad) {
        return table({intervalRow(1, 1), intervalRow(2, 1)},
                     {sampleRow(QStringLiteral("ok"), 1, 0, 0), bad});
    };
    const Case cases[] = {
        {"20 fields in version 1", table({intervalRow(1, 1, {}, 20)}, {}, QStringLiteral("m"), 1)},
        {"24 fields in version 2", table({intervalRow(1, 1, {}, 24)}, {}, QStringLiteral("m"), 2)},
        {"24 fields in version 3", table({intervalRow(1, 1), row({}, 24), intervalRow(3, 1)})},
        {"letter in Thickness", withRow(row({{2, QStringLiteral("2m")}}))},
        {"1e999 Thickness", withRow(row({{2, QStringLiteral("1e999")}}))},
        {"inf velocity", withRow(row({{28, QStringLiteral("inf")}}))},
        {"nan Strike", withRow(row({{4, QStringLiteral("nan")}}))},
        {"grouped Elevation", withRow(row({{11, QStringLiteral("1,600")}}))},
        {"_ in Horiz", withRow(row({{10, QStringLiteral("_")}}))},
        {"month 13", withRow(row({{14, QStringLiteral("13")}}))},
        {"time 25:00", withRow(row({{16, QStringLiteral("25:00:00")}}))},
        {"8-digit Color", withRow(row({{20, QStringLiteral("25500000")}}))},
        {"10-digit Color", withRow(row({{20, QStringLiteral("2550000000")}}))},
        {"letter in Color", withRow(row({{20, QStringLiteral("25500000x")}}))},
        {"_ Color", withRow(row({{20, QStringLiteral("_")}}))},
        {"bad FM Color", withRow(row({{26, QStringLiteral("red")}}))},
        {"sample height nan",
         withSample(sampleRow(QStringLiteral("x"), 1, 0, 0, {{3, QStringLiteral("nan")}}))},
        {"sample _ Elevation",
         withSample(sampleRow(QStringLiteral("x"), 1, 0, 0, {{7, QStringLiteral("_")}}))},
        {"sample empty Int. #", withSample(sampleRow(QStringLiteral("x"), 1, 0, 0, {{1, QString()}}))},
    };
    const model::Section old = oldSection();
    for (const Case &c : cases) {
        for (ReadMode mode : {ReadMode::Replace, ReadMode::Append}) {
            const ReadOutcome out = readSectionTable(QStringView(c.text), old, mode);
            EXPECT_FALSE(out) << c.what;
            EXPECT_EQ(out.failure.error, ReadError::BadRow) << c.what;
            EXPECT_GT(out.failure.line, 1) << c.what;
        }
    }
}

// A sample must name one of the table's own intervals, or none (0); on
// append its number is raised by the old count.
TEST(SectionTableReader, SamplesThatNameNoIntervalOfTheTableFailTheRead)
{
    for (qint64 number : {qint64(-1), qint64(3), std::numeric_limits<qint64>::max()}) {
        const QString text = table({intervalRow(1, 1), intervalRow(2, 1)},
                                   {sampleRow(QStringLiteral("s"), number, 0, 0)});
        for (ReadMode mode : {ReadMode::Replace, ReadMode::Append}) {
            const ReadOutcome out = sectiontable::readSectionTable(QStringView(text), oldSection(), mode);
            EXPECT_FALSE(out.result.has_value()) << number;
        }
    }
    const QString text = table({intervalRow(1, 1), intervalRow(2, 1)},
                               {sampleRow(QStringLiteral("in"), 2, 0, 0)});
    const ReadResult a = mustRead(text, oldSection(), ReadMode::Append);
    EXPECT_EQ(a.section.sampleAt(a.section.nSamples()).Interval_num, 5);
    EXPECT_EQ(a.section.intervalAt(5).Samples.last(), QStringLiteral("in"));
}

// "Int. #" 0 is a sample not yet tied to an interval, as field tables hold
// them: kept in no interval
// and left where it is on append (as adding intervals leaves it), linked into
// none, and written back as it was read.
TEST(SectionTableReader, ASampleInNoIntervalIsKeptInNone)
{
    const QString text = table(
        {intervalRow(1, 1), intervalRow(2, 1)},
        {sampleRow(QStringLiteral("S9"), 0, 0, 1.5), sampleRow(QStringLiteral("in"), 2, 0.25, 1.25)});
    {
        const ReadOutcome r = readSectionTable(QStringView(text), standardSection(), ReadMode::Replace);
        ASSERT_TRUE(r) << r.failure.reason.toStdString();
        const model::Section &s = r.result->section;
        ASSERT_EQ(s.nSamples(), 2);
        EXPECT_EQ(s.sampleAt(1).Interval_num, 0);
        EXPECT_EQ(s.sampleAt(1).DistAboveBase, 1.5);
        EXPECT_EQ(s.sampleAt(2).Interval_num, 2);
        for (const model::interval &iv : s.intervals)
            EXPECT_FALSE(iv.Samples.contains(QStringLiteral("S9")));
        // Written back as read, and read again the same.
        model::Section toWrite = s;
        const QString written = sectiontable::writeDataTable(toWrite);
        EXPECT_TRUE(written.contains(QStringLiteral("\nS9\t0\t0\t1.5\t"))) << written.toStdString();
        const model::Section again = mustRead(written).section;
        ASSERT_EQ(again.nSamples(), 2);
        EXPECT_EQ(again.sampleAt(1).Interval_num, 0);
        EXPECT_EQ(again.sampleAt(1).DistAboveBase, 1.5);

        const ReadOutcome a = readSectionTable(QStringView(text), oldSection(), ReadMode::Append);
        ASSERT_TRUE(a) << a.failure.reason.toStdString();
        const model::Section &as = a.result->section;
        const model::Sample &s9 = as.sampleAt(as.nSamples() - 1);
        EXPECT_EQ(s9.ID, QStringLiteral("S9"));
        EXPECT_EQ(s9.Interval_num, 0);
        EXPECT_EQ(s9.DistAboveBase, 1.5);
        EXPECT_EQ(as.sampleAt(as.nSamples()).Interval_num, 5);
    }
}

// A sample's height above the section base is its one truth: a row whose
// height above the interval base says otherwise gets that height worked out
// again, and is named; a sample outside its interval is kept there, and
// named; written and read again, the pair stays and nothing more is told.
// Past five samples, the rest are counted.
TEST(SectionTableReader, SamplesKeepOneHeightAndThoseOutsideTheirIntervalAreNamed)
{
    const tabletest::TableEnd placed = tabletest::tablesWithNotes().back();
    ASSERT_EQ(QString::fromLatin1(placed.what),
              QStringLiteral("samples outside their interval or with two heights"));
    const ReadResult r = mustRead(placed.text);
    const auto pair = [](const model::Sample &s) {
        return std::tuple(s.Interval_num, s.distWithinInverval, s.DistAboveBase);
    };
    const std::tuple<qint64, double, double> expected[] = {
        {1, 0.5, 0.5}, {2, 3, 5.5}, {2, 1, 3.5}, {1, 0.5, 0.5}};
    ASSERT_EQ(r.section.nSamples(), 4);
    for (qint64 n = 1; n <= 4; ++n)
        EXPECT_EQ(pair(r.section.sampleAt(n)), expected[n - 1]) << n;
    EXPECT_EQ(readNotesText(r), placed.told);

    model::Section written = r.section;
    const ReadResult again = mustRead(writeDataTable(written));
    for (qint64 n = 1; n <= 4; ++n)
        EXPECT_EQ(pair(again.section.sampleAt(n)), expected[n - 1]) << n;
    EXPECT_EQ(readNotesText(again),
              QStringLiteral("sample \"B2\" (line 7) lies outside its interval and was kept as it stands"));

    // Appended on top of an older section: the same words.
    const ReadResult appended = mustRead(placed.text, oldSection(), ReadMode::Append);
    EXPECT_EQ(readNotesText(appended), placed.told);

    // One sample, and seven.
    EXPECT_EQ(readNotesText(mustRead(table({intervalRow(1, 2)}, {sampleRow(QStringLiteral("x"), 1, 3, 3)}))),
              QStringLiteral("sample \"x\" (line 5) lies outside its interval and was kept as it stands"));
    EXPECT_EQ(
        readNotesText(mustRead(table({intervalRow(1, 2)}, {sampleRow(QStringLiteral("x"), 1, 1, 1.5)}))),
        QStringLiteral("sample \"x\" (line 5) gave two heights that disagree: its height above the "
                       "interval base was worked out again from its height above the section base"));
    QStringList samples;
    for (int i = 1; i <= 7; ++i)
        samples << sampleRow(QStringLiteral("s%1").arg(i), 1, 3, 3);
    EXPECT_EQ(
        readNotesText(mustRead(table({intervalRow(1, 2)}, samples))),
        QStringLiteral("samples \"s1\" (line 5), \"s2\" (line 6), \"s3\" (line 7), \"s4\" (line 8), "
                       "\"s5\" (line 9) and 2 more lie outside their intervals and were kept as they stand"));
}

// A pair that disagrees is made one with the height kept as written and the
// other worked out without the noise of the sum or difference, over bases
// from the small to the very large (0.3 + 8.15 sums to 8.450000000000001).
TEST(SectionTableReader, AHeightWorkedOutCarriesNoNoise)
{
    const struct {
        QStringList thicknesses; // the last, 2 thick, holds the samples
        const char *base;
    } bases[] = {
        {{"9.75", "2"}, "9.75"},       {{"0.3", "8.15", "2"}, "8.45"}, {{"2500.3", "2"}, "2500.3"},
        {{"99999.9", "2"}, "99999.9"}, {{"1000000", "2"}, "1000000"},
    };
    for (const auto &b : bases) {
        SCOPED_TRACE(b.base);
        QStringList rows;
        for (const QString &t : b.thicknesses)
            rows << intervalRow(int(rows.size()) + 1, 0, {{2, t}});
        const int k = int(rows.size());
        QStringList samples;
        std::vector<std::pair<double, double>> expected; // within, above
        for (int millis : {200, 300, 50, 1, 1230, 1999}) {
            const QString within = toolkit::decimalText(millis / 1000.0);
            const qint64 aboveMillis = qRound64(*toolkit::parseReal(QString::fromLatin1(b.base)) * 1000)
                + millis;
            const QString above = QString::number(double(aboveMillis) / 1000, 'f', 3);
            const QString wrongAbove = QString::number(double(aboveMillis) / 1000 + 100, 'f', 3);
            // The height within says 5, outside the interval: worked out from the section height.
            samples << sampleRow(QStringLiteral("s"), k, 0, 0, {{2, QStringLiteral("5")}, {3, above}});
            // The section height says 100 more, outside the interval: worked out from the height within.
            samples << sampleRow(QStringLiteral("w"), k, 0, 0, {{2, within}, {3, wrongAbove}});
            for (int i = 0; i < 2; ++i)
                expected.emplace_back(*toolkit::parseReal(within), *toolkit::parseReal(above));
        }
        const ReadResult r = mustRead(table(rows, samples));
        model::Section written = r.section;
        const ReadResult again = mustRead(writeDataTable(written));
        for (qint64 n = 1; n <= r.section.nSamples(); ++n) {
            const auto pair = [n](const ReadResult &read) {
                return std::pair(read.section.sampleAt(n).distWithinInverval,
                                 read.section.sampleAt(n).DistAboveBase);
            };
            EXPECT_EQ(pair(r), expected[size_t(n - 1)]) << n;
            EXPECT_EQ(pair(again), expected[size_t(n - 1)]) << n;
        }
        EXPECT_EQ(readNotesText(again), QString());
    }

    // Two heights closer than what summing may round are one place all the
    // same: they are written as one pair, the section height's.
    ReadResult close = mustRead(table(
        {intervalRow(1, 2)}, {sampleRow(QStringLiteral("S7"), 1, 0, 0, {{2, "1"}, {3, "1.0000000001"}})}));
    EXPECT_EQ(readNotesText(close), QString());
    EXPECT_EQ(close.section.sampleAt(1).distWithinInverval, 1.0000000001);
    EXPECT_TRUE(
        writeDataTable(close.section).contains(QStringLiteral("S7\t1\t1.0000000001\t1.0000000001\t")));
}

// A sample may well be called "Sample ID": the header is told by the lack of
// an interval number after that name, whatever the rest of it says.
TEST(SectionTableReader, ASampleCalledSampleIdIsASample)
{
    const QString rows = sampleRow(QStringLiteral("Sample ID"), 1, 0, 0) + u'\n'
        + sampleRow(QStringLiteral("sample id"), 1, 0, 0) + u'\n';
    const QString start = table({intervalRow(1, 1)});
    const QString withGap = start + u'\n' + sampleHeaderText() + u'\n' + rows;
    const QString noGap = start + sampleHeaderText() + u'\n' + rows;
    const QString otherHeader = start + QStringLiteral("Sample ID\tInterval\n") + rows;
    for (const QString &text : {withGap, noGap, otherHeader}) {
        const ReadResult r = mustRead(text);
        ASSERT_EQ(r.section.nSamples(), 2);
        EXPECT_EQ(r.section.sampleAt(1).ID, QStringLiteral("Sample ID"));
        EXPECT_EQ(r.section.sampleAt(2).ID, QStringLiteral("sample id"));
    }
}

// Texts that rows repeat are kept once: a note or a description like the
// last one read shares its string, and a sample's ID shares the string of
// its interval's "Samples" cell. The texts stay those of the file.
TEST(SectionTableReader, RepeatedTextsShareOneString)
{
    using namespace sectiontable;
    const auto row = [](int n, const char *samples, const char *notes) {
        return intervalRow(n, 1,
                           {{intervalcol::Samples, QString::fromLatin1(samples)},
                            {intervalcol::Notes, QString::fromLatin1(notes)}});
    };
    const auto sample = [](const char *id, int in, const char *description) {
        return sampleRow(QString::fromLatin1(id), in, 0.5, in - 0.5,
                         {{samplecol::Description, QString::fromLatin1(description)}});
    };
    const ReadResult r = mustRead(
        table({row(1, "S1; S2", "cross|bedded"), row(2, "_", "cross|bedded"), row(3, "S3", "_"),
               row(4, "_", "cross|bedded"), row(5, "_", "cross|bedde")},
              {sample("S1", 1, "fine|grained"), sample("S2", 1, "fine|grained"), sample("S3", 3, "coarse"),
               sample("s3", 3, "fine|grained"), sample("S9", 2, "fine|grained")}));
    const model::Section &s = r.section;
    const QString note = QStringLiteral("cross\nbedded");
    for (qint64 i : {1, 2, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.intervalAt(i).notes, note);
        EXPECT_TRUE(s.intervalAt(i).notes.isSharedWith(s.intervalAt(1).notes));
    }
    EXPECT_TRUE(s.intervalAt(3).notes.isNull());
    EXPECT_EQ(s.intervalAt(5).notes, QStringLiteral("cross\nbedde"));

    EXPECT_EQ(s.intervalAt(1).Samples, (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    const QStringList ids = {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"),
                             QStringLiteral("s3"), QStringLiteral("S9")};
    ASSERT_EQ(s.nSamples(), 5);
    for (qint64 k = 1; k <= 5; ++k)
        EXPECT_EQ(s.sampleAt(k).ID, ids[k - 1]);
    EXPECT_TRUE(s.sampleAt(1).ID.isSharedWith(s.intervalAt(1).Samples[0]));
    EXPECT_TRUE(s.sampleAt(2).ID.isSharedWith(s.intervalAt(1).Samples[1]));
    EXPECT_TRUE(s.sampleAt(3).ID.isSharedWith(s.intervalAt(3).Samples[0]));
    // "s3" keeps its own text; an unlisted ID is linked after the read.
    EXPECT_FALSE(s.sampleAt(4).ID.isSharedWith(s.intervalAt(3).Samples[0]));
    EXPECT_EQ(s.intervalAt(3).Samples, QStringList{QStringLiteral("S3")});
    EXPECT_EQ(s.intervalAt(2).Samples, QStringList{QStringLiteral("S9")});

    EXPECT_EQ(s.sampleAt(1).description, QStringLiteral("fine\ngrained"));
    EXPECT_TRUE(s.sampleAt(2).description.isSharedWith(s.sampleAt(1).description));
    EXPECT_EQ(s.sampleAt(3).description, QStringLiteral("coarse"));
    EXPECT_EQ(s.sampleAt(4).description, QStringLiteral("fine\ngrained"));
}

// ---- blank lines, short lines and where the tables end ---------------------------

TEST(SectionTableEnds, BlankLinesEndNothingAndShortLinesAreNotLostInSilence)
{
    std::vector<tabletest::TableEnd> cases = tabletest::tableEnds();
    for (tabletest::TableEnd &c : tabletest::tablesWithNotes())
        cases.push_back(std::move(c));
    for (const tabletest::TableEnd &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *end : {"\n", "\r\n", "\r"}) {
            const QByteArray bytes = c.bytes().replace("\n", end);
            const ReadOutcome out = readSectionTable(bytes, standardSection(), ReadMode::Replace);
            if (c.refusedLine > 0) {
                ASSERT_FALSE(out);
                EXPECT_EQ(out.failure.error, ReadError::BadRow);
                EXPECT_EQ(out.failure.line, c.refusedLine);
                EXPECT_EQ(out.failure.reason, c.reason);
                EXPECT_FALSE(out.failure.dependsOnMode);
                continue;
            }
            ASSERT_TRUE(out) << failureText(out.failure).toStdString();
            const model::Section &s = out.result->section;
            EXPECT_EQ(s.nIntervals(), c.intervals);
            QStringList ids;
            for (const model::Sample &smp : s.samples) {
                ids << smp.ID;
                EXPECT_EQ(QString::number(smp.Interval_num), smp.ID.mid(1)) << smp.ID.toStdString();
            }
            EXPECT_EQ(ids, c.samples);
            EXPECT_EQ(out.result->unread.firstLine, c.unreadLine);
            EXPECT_EQ(out.result->unread.count, c.unreadCount);
            EXPECT_EQ(readNotesText(*out.result), c.told);
        }
    }
}

TEST(SectionTableEnds, WhatTheUserIsToldOfLinesNotRead)
{
    EXPECT_EQ(unreadLinesText({}), QString());
    EXPECT_EQ(unreadLinesText({12, 1, 10}),
              QStringLiteral("line 12 was not read: it has 10 fields, too few for a row"));
    EXPECT_EQ(unreadLinesText({7, 1, 1}),
              QStringLiteral("line 7 was not read: it has 1 field, too few for a row"));
    EXPECT_EQ(unreadLinesText({7, 2, 1}),
              QStringLiteral("line 7 and 1 line after it were not read: they have too few fields for a row"));
    EXPECT_EQ(
        unreadLinesText({7, 4, 3}),
        QStringLiteral("line 7 and 3 lines after it were not read: they have too few fields for a row"));
}

// A row whose cells are all empty is a blank line, as a spreadsheet pads an
// empty row; among the intervals of a table it is no row either.
TEST(SectionTableEnds, ARowOfEmptyCellsIsABlankLine)
{
    const int width = intervalcol::Count;
    const auto padded = [&](const QString &line) {
        return line + QString(qMax(0, width - int(line.count(u'\t')) - 1), u'\t');
    };
    const QStringList lines = {headerText(3, u"m"),
                               intervalRow(1, 2, {{25, QStringLiteral("Alder Fm")}}),
                               padded(QString()),
                               intervalRow(2, 3),
                               padded(QString()),
                               padded(sampleHeaderText()),
                               padded(sampleRow(QStringLiteral("A"), 1, 1, 1)),
                               padded(sampleRow(QStringLiteral("S9"), 0, 0.5, 0.5))};
    const QString plain = table(
        {intervalRow(1, 2, {{25, QStringLiteral("Alder Fm")}}), intervalRow(2, 3)},
        {sampleRow(QStringLiteral("A"), 1, 1, 1), sampleRow(QStringLiteral("S9"), 0, 0.5, 0.5)});
    model::Section plainSection = mustRead(plain).section;
    const QString expected = writeDataTable(plainSection);
    for (const QString &end : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        for (const QString &text : {lines.join(end) + end, lines.join(end) + end + padded(QString()) + end}) {
            model::Section read = mustRead(text).section;
            EXPECT_EQ(writeDataTable(read), expected);
        }
    }
}

// The "Interval" column plays no part (the rows' order places the
// intervals): whatever it holds, the table reads the same section.
TEST(SectionTableEnds, TheIntervalColumnIsNotRead)
{
    const QString numbered = table({intervalRow(1, 2), intervalRow(2, 3)});
    model::Section expected = mustRead(numbered).section;
    for (const QString &cell : {QStringLiteral("_"), QString(), QStringLiteral("x"), QStringLiteral("-7")}) {
        model::Section read =
            mustRead(table({intervalRow(1, 2, {{0, cell}}), intervalRow(2, 3, {{0, cell}})})).section;
        EXPECT_EQ(sectiontable::writeDataTable(read), sectiontable::writeDataTable(expected));
    }
}

// A failure that comes from what the mode makes of the table says so: the
// other mode may read it. One that comes from a cell's text does not.
TEST(SectionTableEnds, FailuresThatDependOnTheModeSaySo)
{
    model::Section cm = oldSection();
    cm.units = QStringLiteral("cm");
    const QString huge = table({intervalRow(1, 1e307)}); // metres: too large in centimetres
    EXPECT_TRUE(readSectionTable(QStringView(huge), cm, ReadMode::Replace));
    ReadOutcome out = readSectionTable(QStringView(huge), cm, ReadMode::Append);
    ASSERT_FALSE(out);
    EXPECT_TRUE(out.failure.dependsOnMode);
    // In the words of the palette's conversion, a velocity in its own unit.
    EXPECT_EQ(out.failure.reason,
              QStringLiteral("the thickness \"1e+307\" would be too large a number in cm"));
    model::Section ft = oldSection();
    ft.units = QStringLiteral("ft");
    out = readSectionTable(QStringView(table({intervalRow(1, 1, {{28, QStringLiteral("1e308")}})})), ft,
                           ReadMode::Append);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.failure.reason,
              QStringLiteral("the sonic velocity \"1e308\" would be too large a number in ft/s"));

    model::Section tall = oldSection();
    tall.intervals.change(0, [](auto &e) { e.thickness = 1e308; });
    const QString tallToo = table({intervalRow(1, 1e308)});
    EXPECT_TRUE(readSectionTable(QStringView(tallToo), tall, ReadMode::Replace));
    out = readSectionTable(QStringView(tallToo), tall, ReadMode::Append);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.failure.reason, QStringLiteral("the thicknesses add up to more than the section can hold"));
    EXPECT_TRUE(out.failure.dependsOnMode);

    out = readSectionTable(QStringView(table({intervalRow(1, 2, {{2, QStringLiteral("abc")}})})), cm,
                           ReadMode::Append);
    ASSERT_FALSE(out);
    EXPECT_FALSE(out.failure.dependsOnMode);
}

// A two-way time beyond a number names the cell to blame: a thickness that
// no velocity gives a time, whether the velocity is its row's or one carried
// to it from another row, else the velocity too slow for its thickness.
TEST(SectionTableEnds, TwoWayTimesBeyondANumberNameTheCellToBlame)
{
    const QString thicknessTooLarge = QStringLiteral(
        "the thickness \"1e308\" is too large for a two-way time");
    const struct {
        const char *what;
        QString text;
        qint64 line;
        QString reason;
    } cases[] = {
        {"thickness and velocity in one row",
         table({intervalRow(1, 1),
                intervalRow(2, 1, {{2, QStringLiteral("1e308")}, {28, QStringLiteral("2000")}})}),
         3, thicknessTooLarge},
        {"velocity carried from another row",
         table({intervalRow(1, 1, {{2, QStringLiteral("1e308")}}),
                intervalRow(2, 1, {{28, QStringLiteral("2000")}})}),
         2, thicknessTooLarge},
        {"velocity too slow",
         table({intervalRow(1, 1, {{2, QStringLiteral("1e300")}, {28, QStringLiteral("1e-10")}})}), 2,
         QStringLiteral("the sonic velocity \"1e-10\" gives a two-way time out of range")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ReadOutcome out = readSectionTable(QStringView(c.text), standardSection(), ReadMode::Replace);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.line, c.line);
        EXPECT_EQ(out.failure.reason.toStdString(), c.reason.toStdString());
    }
    // Without a velocity anywhere, such a thickness has no time to take.
    EXPECT_TRUE(readSectionTable(QStringView(table({intervalRow(1, 1, {{2, QStringLiteral("1e308")}})})),
                                 standardSection(), ReadMode::Replace));
}

TEST(SectionTableEnds, HeadTellsNameAndVersion)
{
    TableHead head = readTableHead(QStringLiteral("Section Name:\t_\r") + headerText(2, u"ft") + u'\r');
    EXPECT_EQ(head.sectionName, QString());
    EXPECT_EQ(head.version, 2);
    EXPECT_EQ(head.unit, QStringLiteral("ft"));
    head = readTableHead(QStringLiteral("Section Name:\tRidge\nno header"));
    EXPECT_EQ(head.sectionName, QStringLiteral("Ridge"));
    EXPECT_EQ(head.version, -1);
    EXPECT_EQ(readTableHead(headerText(3, u"m")).version, 3);
    EXPECT_EQ(readTableHead(QString()).version, -1);
}

namespace {

// The memory a reading may take, set for the life of the object.
class ReadMemoryFor {
public:
    explicit ReadMemoryFor(qint64 bytes) { setReadMemory(bytes); }
    ~ReadMemoryFor() { setReadMemory(0); }
};

} // namespace

TEST(SectionTableMemory, ATableWhoseLinesWouldTakeMoreThanAReadingMayIsRefusedBeforeItsRows)
{
    namespace limits = toolkit::maxFileSize;
    // One interval, then 1000 sample rows: 3 lines of intervals (the header,
    // the row, the empty line) and 1002 of samples (their header and the
    // empty line after the last line end), and the 1000 IDs the reading may
    // link into the interval's list.
    QStringList samples;
    for (int i = 0; i < 1000; ++i)
        samples << sampleRow(QStringLiteral("S"), 1, 0.5, 0.5);
    const QString text = table({intervalRow(1, 2)}, samples);
    const qint64 cost = limits::kSectionTablePeakPerByte * text.size()
        + 3 * limits::kSectionTablePeakPerIntervalLine + 1002 * limits::kSectionTablePeakPerSampleLine
        + 1000 * limits::kSectionTablePeakPerSampleId;
    model::Section current = standardSection();
    current.intervals.push_back(model::interval());
    const model::Section before = current;
    {
        const ReadMemoryFor budget(cost - 1);
        const ReadOutcome out = readSectionTable(QStringView(text), current, ReadMode::Replace);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::TooLarge);
        EXPECT_EQ(out.failure.line, 0);
        EXPECT_FALSE(out.failure.dependsOnMode);
        EXPECT_TRUE(out.failure.reason.startsWith(QStringLiteral(
            "too many rows for the memory a reading may take: 1005 lines and 1000 sample IDs in ")))
            << out.failure.reason.toStdString();
        EXPECT_TRUE(out.failure.reason.contains(QStringLiteral(" of text would take up to ")));
        // The same through bytes, as File > Open reads them.
        EXPECT_EQ(readSectionTable(text.toUtf8(), current, ReadMode::Replace).failure.reason,
                  out.failure.reason);
        // Sample rows ended by a lone CR among lines ended by LF are lines
        // all the same, as the reading takes them.
        const qsizetype firstRow = text.indexOf(QStringLiteral("\nS\t")) + 1;
        ASSERT_GT(firstRow, 0);
        const QString mixed = text.left(firstRow) + text.mid(firstRow).replace(u'\n', u'\r');
        EXPECT_EQ(readSectionTable(QStringView(mixed), current, ReadMode::Replace).failure.reason,
                  out.failure.reason);
    }
    EXPECT_EQ(current.nIntervals(), before.nIntervals());
    {
        // Exactly what it may take: read. On append, the copy of the
        // section's interval passes it, and only that mode is to blame.
        const ReadMemoryFor budget(cost);
        EXPECT_EQ(mustRead(text, current).section.nSamples(), 1000);
        const ReadOutcome out = readSectionTable(QStringView(text), current, ReadMode::Append);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure.error, ReadError::TooLarge);
        EXPECT_TRUE(out.failure.dependsOnMode);
        EXPECT_TRUE(
            out.failure.reason.contains(QStringLiteral(", beside the section's 1 intervals and 0 samples")));
    }
    // A text that is no table is refused as such, whatever its size.
    {
        const ReadMemoryFor budget(1);
        EXPECT_EQ(readSectionTable(QStringView(u"no table\n"), current, ReadMode::Replace).failure.error,
                  ReadError::NotATable);
    }
}

// A section of a million intervals, each with a sample and every field
// filled, saved by this program, is opened: within the largest file and
// within what its reading may take. Measured on a thousand and scaled.
TEST(SectionTableMemory, AMillionIntervalsEachWithASampleSavedByTheProgramAreRead)
{
    namespace limits = toolkit::maxFileSize;
    model::Section s = standardSection();
    for (int i = 0; i < 1000; ++i) {
        model::interval iv;
        iv.thickness = 0.1 + (i % 97) * 0.037;
        iv.type = i % 5;
        iv.strike = (i * 7) % 360 + 0.5;
        iv.dip = (i % 45) * 1.25;
        iv.Long_base = -111.123456 + i * 1e-6;
        iv.Lat_base = 36.654321 + i * 1e-6;
        iv.Long_top = iv.Long_base + 1e-5;
        iv.Lat_top = iv.Lat_base + 1e-5;
        iv.HzAccuracy = 3.25;
        iv.VtAccuracy = 5.5;
        iv.elevation = 1500.0 + i * 0.013;
        iv.seconds = 1.5e9 + i * 613.25;
        iv.notes = QStringLiteral("Cross-bedded, fining upward, with ripples on top");
        iv.method = QStringLiteral("Jacob Staff");
        iv.Samples << QStringLiteral("S%1").arg(i + 1000000);
        iv.name = QStringLiteral("Formation %1").arg(i % 6);
        iv.velocity = 2500.5;
        s.intervals.push_back(iv);
        model::Sample smp;
        smp.ID = QStringLiteral("S%1").arg(i + 1000000);
        smp.Interval_num = i + 1;
        smp.distWithinInverval = 0.05;
        smp.longitude = iv.Long_base;
        smp.latitude = iv.Lat_base;
        smp.elevation = iv.elevation;
        smp.Type = QStringLiteral("Rock");
        smp.description = QStringLiteral("Medium-grained sandstone, well sorted");
        s.samples.push_back(smp);
    }
    const QByteArray saved = writeDataTableUtf8(s);
    const qint64 size = qint64(saved.size()) * 1000;
    const qint64 lines = qint64(saved.count('\n') + 1) * 1000;
    EXPECT_GT(size, 300 * limits::kMiB); // as large as such a section is
    EXPECT_LE(size, limits::sectionTable);
    EXPECT_LE(limits::kSectionTablePeakPerByte * size
                  + lines / 2
                      * (limits::kSectionTablePeakPerIntervalLine + limits::kSectionTablePeakPerSampleLine),
              limits::kReadMemory);
}

// A sample read whose height above the section base is its interval's base
// plus its height within stands on its base: its heights read back as the
// file gave them, and a later edit or a change of unit moves it with its
// interval. One whose height has digits that sum does not give is kept as
// it was read until an edit moves it.
TEST(SectionTableReader, SamplesWhoseHeightsAreOneStandOnTheirBases)
{
    const QStringList rows = {intervalRow(1, 9.75), intervalRow(2, 2), intervalRow(3, 1.5)};
    const QStringList samples = {
        sampleRow(QStringLiteral("A"), 2, 0.2, 9.95), sampleRow(QStringLiteral("B"), 3, 0.5, 12.25),
        sampleRow(QStringLiteral("C"), 2, 0.1, 0, {{3, QStringLiteral("9.8500000000000012")}})};
    ReadResult r = mustRead(table(rows, samples));
    model::Section &s = r.section;
    ASSERT_EQ(s.nSamples(), 3);
    EXPECT_TRUE(s.samples.standsOnBase(0));
    EXPECT_TRUE(s.samples.standsOnBase(1));
    EXPECT_FALSE(s.samples.standsOnBase(2));
    EXPECT_EQ(s.sampleHeight(1), 9.95);
    EXPECT_EQ(s.sampleHeight(2), 12.25);
    EXPECT_EQ(s.sampleHeight(3), 9.8500000000000012);

    // A change of unit reads each height before the column changes under it.
    model::Section feet = s;
    ASSERT_EQ(model::convertUnits(feet, QStringLiteral("m"), QStringLiteral("ft")), QString());
    for (qint64 n = 1; n <= 3; ++n)
        EXPECT_DOUBLE_EQ(feet.sampleHeight(n),
                         s.sampleHeight(n) * model::unitFactor(QStringLiteral("m"), QStringLiteral("ft")))
            << "sample " << n;

    // A copy stands on its own column: an edit of the copy leaves the
    // section's samples where they were.
    model::Section copy = s;
    toolkit::SeededRandom random(1);
    model::IntervalValues v;
    v.thickness = 10.75;
    ASSERT_TRUE(model::updateInterval(copy, 1, v, random));
    EXPECT_EQ(copy.sampleHeight(1), 10.95);
    EXPECT_EQ(copy.sampleHeight(2), 13.25);
    EXPECT_EQ(s.sampleHeight(1), 9.95);
    EXPECT_EQ(s.sampleHeight(2), 12.25);
}
