// The section data-table writer: a known section written byte for byte, the
// shapes of the table, and the faults it must not have (locale-dependent
// numbers, indexes past their lists, texts that break rows).

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "io/section_table/table_format.h"
#include "model/tops.h"
#include "support/test_support.h"
#include "support/time_zone_guard.h"
#include "toolkit/numbers.h"

#include <QLocale>

#include <clocale>
#include <vector>

#include <gtest/gtest.h>

using model::makeColor;

namespace {

model::Lithology type(const char *name, const char *lithClass, model::Color colour, double width)
{
    model::Lithology l;
    l.name = QString::fromUtf8(name);
    l.type = QString::fromUtf8(lithClass);
    l.kolor = colour;
    l.width = width;
    return l;
}

void builtInVocabularies(model::Section &s)
{
    s.baseBoundaryTypes = {"", "Sharp", "Erosional", "Gradational"};
    s.GrainSzCarb = {"mud", "wacke", "pack", "grain", "rud & bound"};
    s.GrainSzClastics = {"clay", "silt", "vf", "f", "m", "c", "vc", "gran", "pebb", "cobb", "boul"};
}

// A small section that passes through every column rule, the checked
// lookups and the text cleaning.
model::Section knownSection()
{
    model::Section s;
    s.units = "ft";
    builtInVocabularies(s);
    s.lithType = {type("Sandstone", "siliciclastic", makeColor(255, 204, 0), 0),
                  type("Limestone", "Carbonate", makeColor(5, 128, 0), 40),
                  type("Gap", "", makeColor(255, 255, 255, 255), 12.5)};
    s.FmType = {type("Kaibab", "", makeColor(10, 20, 30), 0)};

    model::interval a;
    a.type = 0;
    a.kolor = makeColor(1, 2, 3);
    a.thickness = 1.5;
    a.strike = 12.5;
    a.dip = -3;
    a.Long_base = -111.25;
    a.Lat_base = 36.0625;
    a.HzAccuracy = 0;
    a.elevation = 234.56;
    a.VtAccuracy = 0.5;
    a.seconds = 59.9;
    a.Samples = {"S1", "S2", "S3"};
    a.notes = "two\nlines";
    a.method = "Tape Measure";
    a.baseBoundary = 0;
    a.GS_top = 3;
    a.GS_base = -1;
    // No formation name: its FMType 0 (Kaibab) is no formation of it.

    model::interval b;
    b.type = 1;
    b.thickness = 2;
    b.HzAccuracy = -3.21;
    b.elevation = 12345.67;
    b.VtAccuracy = 12.34;
    b.seconds = 1552000000; // 2019-03-07 23:06:40 UTC
    b.Samples = {""};
    b.notes = "a\tb\r\nc\rd";
    b.baseBoundary = 2;
    b.GS_top = -1;
    b.GS_base = 4;
    b.name = "Kaibab";
    b.FMType = 0;
    b.velocity = 3000.5;

    // Every index past its list, and texts with TABs and line ends.
    model::interval c;
    c.type = 5;
    c.kolor = makeColor(7, 8, 9);
    c.thickness = 0.25;
    c.seconds = -0.5;
    c.notes = "   ";
    c.method = "line\nend";
    c.baseBoundary = 9;
    c.GS_top = 10;
    c.GS_base = 11;
    c.name = "Bad\tName";
    c.FMType = 7;
    c.Samples = {"x\ty", "z"};

    model::interval d;
    d.type = 2;
    d.thickness = 100;
    d.notes = "a|b\n\n";
    d.method = "_";
    d.GS_top = 0;
    d.GS_base = 0;
    d.name = " ";
    d.velocity = -1;

    s.intervals = {a, b, c, d};

    model::Sample s1;
    s1.ID = "S1";
    s1.Interval_num = 1;
    s1.distWithinInverval = 0.5;
    s1.DistAboveBase = 0.5;
    s1.hz_error = 2.5;
    s1.elevation = -1.25;
    s1.year = 2019;
    s1.month = 3;
    s1.day = 5;
    s1.time = "10:30";
    s1.Type = "rock";
    s1.description = "  padded \r\n";
    s1.utmE = 500000; // never written
    s1.utmZone = 12;

    model::Sample s2;
    s2.Interval_num = 9; // names no interval: written unchanged
    s2.Type = " ";
    s2.time = "_";
    s2.description = "\t";
    s2.longitude = -111.5;
    s2.latitude = 36.25;
    s.samples = {s1, s2};
    return s;
}

} // namespace

TEST(SectionTableWriter, WritesKnownSectionByteForByte)
{
    TimeZoneGuard utc("UTC0");
    model::Section s = knownSection();
    const QByteArray written = sectiontable::writeDataTable(s).toUtf8();
    const QByteArray expected = testsupport::readFixture("section_written.txt");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(written.toStdString(), expected.toStdString());
}

TEST(SectionTableWriter, RefreshesIntervalColoursFromTheirTypes)
{
    model::Section s = knownSection();
    sectiontable::writeDataTable(s);
    EXPECT_EQ(s.intervals[0].kolor, makeColor(255, 204, 0));
    EXPECT_EQ(s.intervals[1].kolor, makeColor(5, 128, 0));
    EXPECT_EQ(s.intervals[2].kolor, makeColor(7, 8, 9)); // no such type: kept
    EXPECT_EQ(s.intervals[3].kolor, makeColor(255, 255, 255, 255)); // transparency too
}

// A save whose colours are already the types' changes no interval: what the
// plot keeps of the intervals (their tops, the samples' order) stays valid,
// so the next paint after a save of a large section reads nothing again.
TEST(SectionTableWriter, SavingUnchangedColoursKeepsTheIntervalsRevision)
{
    model::Section s = knownSection();
    sectiontable::writeDataTable(s);
    const quint64 saved = s.intervals.revision();
    sectiontable::writeDataTable(s);
    sectiontable::formatDataTableUtf8(s);
    EXPECT_EQ(s.intervals.revision(), saved);

    s.lithType[1].kolor = makeColor(1, 2, 3); // a type recoloured since
    sectiontable::writeDataTable(s);
    EXPECT_NE(s.intervals.revision(), saved);
    EXPECT_EQ(s.intervals[1].kolor, makeColor(1, 2, 3));
}

// "Cumm Thick." is the tops of the thicknesses as written, summed as every
// top of the program is: above the first run a plain running sum can differ
// from them in its written digits (3000.00999999999 for 3000.01).
TEST(SectionTableWriter, CumulativeThicknessIsTheTopsOfTheWrittenThicknesses)
{
    model::Section s;
    std::vector<double> written;
    for (int k = 0; k < 3 * int(model::Tops::kRun) + 50; ++k) {
        model::interval iv;
        iv.thickness = 0.01 + (k * 5 % 293) / 100.0;
        s.intervals.push_back(iv);
        written.push_back(toolkit::decimalRounded(iv.thickness));
    }
    const model::Tops tops(written);
    const QStringList lines = sectiontable::writeDataTable(s).split('\n');
    for (size_t n = 1; n <= written.size(); ++n)
        ASSERT_EQ(lines[qsizetype(n)].split('\t').at(3), toolkit::decimalText(tops[n])) << "interval " << n;
}

// A table of 2,000 beds of 0.37 as a field app writes it, each "Cumm Thick."
// the decimal sum, is read and saved as it was: a running sum that drifts
// over many beds wrote 43.2899999999999 for 43.29 and 739.630000000007 for
// 739.63.
TEST(SectionTableWriter, ATableOfManyBedsIsSavedAsItWasRead)
{
    model::Section s;
    for (int k = 0; k < 2000; ++k) {
        model::interval iv;
        iv.thickness = 0.37;
        s.intervals.push_back(iv);
    }
    QStringList lines = sectiontable::writeDataTable(s).split('\n');
    for (int n = 1; n <= 2000; ++n) {
        QStringList fields = lines[n].split('\t');
        const int hundredths = 37 * n;
        QString sum = QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QChar(u'0'));
        while (sum.endsWith(u'0'))
            sum.chop(1);
        if (sum.endsWith(u'.'))
            sum.chop(1);
        fields[3] = sum;
        lines[n] = fields.join('\t');
    }
    const QString table = lines.join('\n');
    const auto read = sectiontable::readSectionTable(table, model::Section(),
                                                     sectiontable::ReadMode::Replace);
    ASSERT_TRUE(read);
    const QStringList saved = sectiontable::formatDataTable(read.result->section).split('\n');
    ASSERT_EQ(saved.size(), lines.size());
    for (int n = 1; n <= 2000; ++n)
        ASSERT_EQ(saved[n].split(u'\t').at(3).toStdString(), lines[n].split(u'\t').at(3).toStdString())
            << "interval " << n;
    EXPECT_EQ(saved.join('\n'), table);
}

// Save Data writes the table in chunks as it is made: the same bytes as the
// whole table, in whole lines of about kChunkBytes, the small table of
// known cells and one of several chunks with long notes and samples alike;
// a sink that refuses a chunk gets none after it.
TEST(SectionTableWriter, ChunksAreTheWholeTableInWholeLines)
{
    TimeZoneGuard utc("UTC0");
    model::Section large = knownSection();
    for (int k = 0; k < 3000; ++k) {
        model::interval iv = large.intervals[size_t(k % 4)];
        iv.notes = QString(300 + k % 7, QChar(u'\u00E9')) + QStringLiteral("\nline %1").arg(k);
        large.intervals.push_back(iv);
    }
    large.samples.resize(2000);
    const model::Section known = knownSection();
    for (const model::Section *s : {&known, static_cast<const model::Section *>(&large)}) {
        const QByteArray whole = sectiontable::formatDataTableUtf8(*s);
        QByteArray joined;
        std::vector<qsizetype> sizes;
        EXPECT_TRUE(sectiontable::formatDataTableChunks(*s, [&](QByteArrayView chunk) {
            EXPECT_TRUE(chunk.endsWith('\n'));
            joined.append(chunk);
            sizes.push_back(chunk.size());
            return true;
        }));
        EXPECT_EQ(joined, whole);
        for (size_t k = 0; k + 1 < sizes.size(); ++k)
            EXPECT_GE(sizes[k], sectiontable::kChunkBytes) << "chunk " << k;
        EXPECT_GE(sizes.size(), s == &large ? size_t(4) : size_t(1));
    }
    int chunks = 0;
    EXPECT_FALSE(sectiontable::formatDataTableChunks(large, [&](QByteArrayView) {
        ++chunks;
        return chunks < 2;
    }));
    EXPECT_EQ(chunks, 2);
}

TEST(SectionTableWriter, EveryRowHasItsFieldCountAndEveryLineEndsWithLf)
{
    model::Section s = knownSection();
    const QString text = sectiontable::writeDataTable(s);
    ASSERT_TRUE(text.endsWith('\n'));
    EXPECT_FALSE(text.contains('\r'));
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 1 + 4 + 1 + 1 + 2 + 1); // the last is after the final LF
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(lines[i].split('\t').size(), 29) << "line " << i;
    EXPECT_EQ(lines[5], QString());
    for (int i = 6; i <= 8; ++i)
        EXPECT_EQ(lines[i].split('\t').size(), 15) << "line " << i;
}

TEST(SectionTableWriter, ShapesOfSmallSections)
{
    const QString header = sectiontable::headerText(3, u"m") + '\n';
    const QString sampleHeader = sectiontable::sampleHeaderText() + '\n';

    model::Section empty;
    EXPECT_EQ(sectiontable::writeDataTable(empty), header);

    model::Section onlySamples;
    onlySamples.samples.resize(1);
    const QString t = sectiontable::writeDataTable(onlySamples);
    EXPECT_EQ(t, header + '\n' + sampleHeader + "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t_\t_\t_\n");

    for (const char *unit : {"m", "cm", "ft", "in"}) {
        const QStringList fields = sectiontable::headerText(3, QString::fromLatin1(unit)).split('\t');
        ASSERT_EQ(fields.size(), 29);
        EXPECT_EQ(fields[2], QStringLiteral("Thickness(%1)").arg(unit));
        EXPECT_EQ(fields[3], QStringLiteral("Cumm Thick. (%1)").arg(unit));
        EXPECT_EQ(fields[10], QString::fromUtf8("Horiz \xC2\xB1 m"));
    }
}

TEST(SectionTableWriter, NumbersIgnoreTheUserLocale)
{
    TimeZoneGuard utc("UTC0");
    model::Section s = knownSection();
    const QString inC = sectiontable::writeDataTable(s);

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the Qt default still changes
    const QString inGerman = sectiontable::writeDataTable(s);
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);

    EXPECT_EQ(inGerman, inC);
    EXPECT_TRUE(inC.contains("\t234.6\t")) << "elevation with a point, no grouping";
    EXPECT_TRUE(inC.contains("\t12345.7\t"));
}

TEST(SectionTableWriter, DateAndTimeAreLocal)
{
    model::Section s;
    s.intervals.resize(1);
    s.intervals.change(0, [&](auto &e) { e.seconds = 0; });
    auto dateFields = [&s] { return sectiontable::writeDataTable(s).split('\n')[1].split('\t').mid(13, 4); };

    struct Case { const char *tz; QStringList fields; };
    const Case cases[] = {
        {"UTC0", {"1970", "01", "01", "00:00:00"}},
        {"EST5", {"1969", "12", "31", "19:00:00"}},
        {"CET-1", {"1970", "01", "01", "01:00:00"}},
    };
    for (const Case &c : cases) {
        TimeZoneGuard zone(c.tz);
        EXPECT_EQ(dateFields(), c.fields) << c.tz;
    }
}
