// The SedLog export text: the exact bytes of a known section, centimetres
// from every unit and while the plot shows time, awkward texts read back by a
// CSV reader, and indices outside their lists.

#include "export/sedlog/sedlog_export.h"
#include "support/test_support.h"
#include "support/time_zone_guard.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Checks the SedLog text twice over: as raw bytes against fixed rows, and as cells after a small
// CSV reader has taken it apart. The tests start from the same built-in lists or a known
// two-interval section, change a few fields, export, and look cells up by zero-based column, so
// the order of this header decides every index used below. formatSedLog serves where only the text
// matters; writeSedLog serves where the refreshed interval colours are checked too. Zone and
// locale are process-wide state, so a test that changes them has to put them back.
const QByteArray kHeader =
    "Interval,Lithology,Thickness(cm),Cumm Thick. (cm),Strike,Dip,Long. Base,Lat. Base,"
    "Long. Top,Lat. Top,Horiz +/- m,Elevation,Elev +/- m,Year,Month,Day,Time,Sample(s),"
    "Notes,Method,Color,Width,Basal boundary,Grain Size Top,Grain Size Base";

// Gives each type the width 65, yet the second known row exports 0 for a Limestone interval: the
// Width column follows the interval's weight, not its type.
model::Lithology lith(const QString &name, const QString &lithClass, model::Color colour)
{
    model::Lithology t;
    t.name = name;
    t.type = lithClass;
    t.kolor = colour;
    t.width = 65;
    return t;
}

// Positions matter here, because intervals refer to these lists by index. The type's class picks
// the grain size list: index 4 is "m" for Sandstone but "rud & bound" for the carbonate Limestone.
model::Section builtInSection()
{
    model::Section s;
    s.lithType = {lith("Sandstone", "siliciclastic", model::makeColor(255, 128, 0)),
                  lith("Limestone", "carbonate", model::makeColor(51, 51, 51, 200)),
                  lith("Gap", "", model::makeColor(255, 255, 255, 255))};
    // The empty name at index 0 is exported as "_", as the second known row shows for an interval
    // that sets no boundary.
    s.baseBoundaryTypes = {"", "Sharp", "Erosional", "Gradational"};
    s.GrainSzCarb = {"mud", "wacke", "pack", "grain", "rud & bound"};
    s.GrainSzClastics = {"clay", "silt", "vf", "f", "m", "c", "vc", "gran", "pebb", "cobb", "boul"};
    return s;
}

// Two intervals in metres, 1.5 and 2 thick, with every column in use.
model::Section knownSection()
{
    model::Section s = builtInSection();
    s.intervals.resize(2);
    s.intervals.change(0, [&](model::interval &a) {
        a.type = 0;
        a.thickness = 1.5;
        a.strike = 12.5;
        a.dip = -3;
        a.Long_base = -105.25;
        a.Lat_base = 40.5;
        // Accuracy and elevation are written with one decimal and no leading zero: 12.34 becomes
        // 12.3 and an elevation of 0 becomes .0, while a strike of 0 stays a plain 0.
        a.HzAccuracy = 12.34;
        a.elevation = 0;
        a.VtAccuracy = -3.2;
        a.seconds = 1425884709; // 2015-03-09 07:05:09 UTC
        a.Samples = {"S1", "S2"};
        a.notes = "two\nlines";
        a.method = "Jacob staff";
        a.weight = 65;
        a.baseBoundary = 1;
        a.GS_top = 4;
        a.GS_base = 0;
        a.kolor = model::makeColor(1, 2, 3); // a stale copy
    });
    s.intervals.change(1, [&](model::interval &b) {
        b.type = 1;
        b.thickness = 2;
        // -1 stands for no grain size and comes out as "_".
        b.GS_top = -1;
        b.GS_base = 4;
    });
    return s;
}

// Ends after the last row's own line feed; the blank line that closes an export is not included,
// so a test can also use these rows as a prefix with more rows following. The second row shows
// what untouched fields give: date and time at the epoch, "_" for samples and notes, but an empty
// method.
const QByteArray kKnownRows =
    "1,Sandstone,150,150,12.5,-3,-105.25,40.5,0,0,12.3,.0,-3.2,2015,03,09,07:05:09,S1; S2,"
    "two|lines|S1; S2,Jacob staff,255128000,65,Sharp,m,clay\n"
    "2,Limestone,200,350,0,0,0,0,0,0,.0,.0,.0,1970,01,01,00:00:00,_,_,,051051051,0,_,_,rud & bound\n";

// A small reader of comma-separated text as RFC 4180 has it: fields in
// double quotes may hold commas, doubled quotes and line ends.
std::vector<QStringList> readCsv(const QByteArray &bytes)
{
    // Decoding comes first, so the loop steps over characters and a two-byte letter is never
    // split.
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, rowStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote has to be tested before a single one, and both characters consumed,
            // or the field would close in its middle.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            rowStarted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
            rowStarted = true;
        } else if (c == '\n') {
            // A blank line becomes a row with no cells, not a row with one empty cell. The closing
            // blank line therefore counts as a row of its own: two intervals read back as four
            // rows.
            if (rowStarted || !field.isEmpty())
                row << field;
            // Rows are stored only at a line feed, so text after the last one would not appear in
            // the result.
            rows.push_back(row);
            row.clear();
            field.clear();
            rowStarted = false;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    EXPECT_FALSE(quoted) << "an open quote at the end";
    return rows;
}

TEST(SedLogExport, KnownSectionByteForByteInAnyLocale)
{
    // The expected date and time cells are UTC, so the zone is held there while the rows are
    // built.
    TimeZoneGuard utc("UTC0");
    const QLocale before;
    // German writes 12.5 with a decimal comma, which would split the cell in two if numbers
    // followed the default locale.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        // A new section for each locale, because writeSedLog changes the colours of the one it is
        // given.
        model::Section s = knownSection();
        EXPECT_EQ(sedlog::writeSedLog(s), kHeader + '\n' + kKnownRows + '\n');
        // The colour copies follow their types, transparency included.
        EXPECT_EQ(s.intervals[0].kolor, s.lithType[0].kolor);
        EXPECT_EQ(s.intervals[1].kolor, s.lithType[1].kolor);
    }
    // Reached even after a mismatch, since EXPECT does not leave the test; an ASSERT in the loop
    // could leave a foreign locale set for later tests.
    QLocale::setDefault(before);
    EXPECT_EQ(sedlog::headerLine(), kHeader);
    EXPECT_EQ(kHeader.count(','), 24);
}

TEST(SedLogExport, EmptySectionIsTheHeaderAndTwoLineFeeds)
{
    for (const char *unit : {"m", "cm", "ft", "in"}) {
        model::Section s = builtInSection();
        s.units = unit;
        EXPECT_EQ(sedlog::formatSedLog(s), kHeader + "\n\n") << unit;
    }
    // A section with no types or vocabularies at all must still give the same text.
    EXPECT_EQ(sedlog::formatSedLog(model::Section{}), kHeader + "\n\n");
}

// Columns 3 and 4 are lengths in centimetres from every unit, also while the
// plot shows two-way time; everything else stays as the section holds it.
TEST(SedLogExport, CentimetresFromEveryUnitAndNeverTwoWayTime)
{
    // The factors are 100, 1, 30.48 and 2.54: 2 ft is 60.96 cm, and two such intervals add up to
    // 121.92.
    const struct {
        const char *unit;
        double thickness;
        const char *cm;
        const char *cumulative; // of two such intervals
    } cases[] = {
        {"m", 1.5, "150", "300"},
        {"cm", 12.5, "12.5", "25"},
        {"ft", 2, "60.96", "121.92"},
        {"in", 10, "25.4", "50.8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        model::Section s = builtInSection();
        s.units = c.unit;
        s.intervals.resize(2);
        s.intervals.changeEach([&c](model::interval &iv) {
            iv.thickness = c.thickness;
            iv.velocity = 3000;
            // 7.25 equals none of the expected lengths, so a time written in place of a thickness
            // would show.
            iv.thickMS = 7.25;
            iv.elevation = 1234.56;
            return true;
        });
        const std::vector<QStringList> plain = readCsv(sedlog::formatSedLog(s));
        s.hasVelocity = true;
        s.myPlot.twoWayTime = true;
        const std::vector<QStringList> inTime = readCsv(sedlog::formatSedLog(s));
        ASSERT_EQ(plain.size(), 4u);
        EXPECT_EQ(inTime, plain);
        EXPECT_EQ(plain[1].at(2), c.cm);
        EXPECT_EQ(plain[1].at(3), c.cm);
        EXPECT_EQ(plain[2].at(2), c.cm);
        EXPECT_EQ(plain[2].at(3), c.cumulative);
        // 1234.56 is only rounded to one decimal; it is not converted, whatever the unit.
        EXPECT_EQ(plain[2].at(11), "1234.6");
    }
}

// Thicknesses as typed give centimetres as typed: the products and sums of
// binary numbers lose their noise (2.22 m is 221.99999999999997 cm before
// rounding), and no number of the file carries more than 12 digits.
TEST(SedLogExport, NumbersCarryNoBinaryNoise)
{
    model::Section s = builtInSection();
    // The last column is the running sum: 222 + 58 = 280, + 920 = 1200, + 10 = 1210, + 20 = 1230.
    const struct {
        double thickness;
        const char *cm;
        const char *cumulative;
    } rows[] = {{2.22, "222", "222"},
                {0.58, "58", "280"},
                {9.2, "920", "1200"},
                {0.1, "10", "1210"},
                {0.2, "20", "1230"}};
    for (const auto &r : rows) {
        model::interval iv;
        iv.type = 0;
        iv.thickness = r.thickness;
        iv.Long_base = -122.41941561234567;
        iv.Lat_base = 37.7749295;
        // In binary this sum is 0.30000000000000004; the cell must read 0.3.
        iv.strike = 0.1 + 0.2;
        iv.weight = 200.0 / 3;
        s.intervals.push_back(iv);
    }
    const QByteArray bytes = sedlog::formatSedLog(s);
    const std::vector<QStringList> csv = readCsv(bytes);
    ASSERT_EQ(csv.size(), std::size(rows) + 2);
    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(k);
        const QStringList &row = csv[k + 1];
        EXPECT_EQ(row.at(2).toStdString(), rows[k].cm);
        EXPECT_EQ(row.at(3).toStdString(), rows[k].cumulative);
        EXPECT_EQ(row.at(4).toStdString(), "0.3");
        EXPECT_EQ(row.at(6).toStdString(), "-122.419415612");
        EXPECT_EQ(row.at(7).toStdString(), "37.7749295");
        EXPECT_EQ(row.at(21).toStdString(), "66.6666666667");
    }
    // Scans the whole text, so columns not compared above are held to the limit too.
    const auto [digits, number] = testsupport::longestNumber(bytes);
    EXPECT_LE(digits, 12) << number.toStdString();
}

// The sample text and the notes built from it, cleaned of line ends and TABs.
TEST(SedLogExport, SampleAndNotesFields)
{
    // In notes each line end becomes one bar, with CR LF counting as one, while in a sample name
    // it becomes a space. Notes that end up blank give "_", but "\n" gives "|" because the bar is
    // text. A sample of one space is kept in its own column, yet leaves the notes "_".
    const struct {
        QString notes;
        QStringList ids;
        const char *samples;
        const char *notesField;
    } cases[] = {
        {"", {"X"}, "X", "X"},
        {"   ", {}, "_", "_"},
        {"   ", {"X"}, "X", "   |X"},
        {"\n", {}, "_", "|"},
        {"", {""}, "_", "_"},
        {"", {" "}, " ", "_"},
        {"a\r\nb\rc\n", {}, "_", "a|b|c|"},
        {"tab\there", {"I\nD"}, "I D", "tab here|I D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notes.toStdString());
        model::Section s = builtInSection();
        s.intervals.resize(1);
        s.intervals.change(0, [&](auto &e) { e.notes = c.notes; });
        s.intervals.change(0, [&](auto &e) { e.Samples = c.ids; });
        const std::vector<QStringList> rows = readCsv(sedlog::formatSedLog(s));
        ASSERT_EQ(rows.size(), 3u);
        ASSERT_EQ(rows[1].size(), 25);
        EXPECT_EQ(rows[1].at(17), c.samples);
        EXPECT_EQ(rows[1].at(18), c.notesField);
    }
}

// A comma or a double quote in any text quotes that field alone; a CSV reader
// then gets back 25 cells per row, and every other row is unchanged.
TEST(SedLogExport, AwkwardTextsAreQuotedAndReadBackWhole)
{
    TimeZoneGuard utc("UTC0");
    // The entries altered here and in the next two statements are not used by the first two
    // intervals, so their rows must stay byte for byte the same.
    model::Section s = knownSection();
    s.lithType[2].name = "Shale, \"black\"";
    s.baseBoundaryTypes << "Sharp, wavy";
    s.GrainSzClastics[3] = "f,ine";
    model::interval odd;
    odd.type = 2;
    odd.thickness = 1;
    odd.Samples = {"A,1", "B\"2"};
    odd.notes = QString::fromUtf8("caf\xC3\xA9, \"quoted\"\r\nnext");
    odd.method = "tape\t\"and\" staff";
    odd.baseBoundary = 4;
    odd.GS_top = 3;
    odd.GS_base = -1;
    s.intervals.push_back(odd);

    const QByteArray bytes = sedlog::formatSedLog(s);
    // Compared as raw bytes, because the reader strips quotes and would hide needless ones.
    EXPECT_TRUE(bytes.startsWith(kHeader + '\n' + kKnownRows)) << "plain rows stay as they were";
    EXPECT_TRUE(bytes.endsWith("\n\n"));
    const std::vector<QStringList> rows = readCsv(bytes);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t r = 0; r < 4; ++r)
        EXPECT_EQ(rows[r].size(), 25) << "row " << r;
    EXPECT_TRUE(rows[4].isEmpty());
    const QStringList &cells = rows[3];
    EXPECT_EQ(cells.at(1), "Shale, \"black\"");
    EXPECT_EQ(cells.at(17), "A,1; B\"2");
    EXPECT_EQ(cells.at(18), QString::fromUtf8("caf\xC3\xA9, \"quoted\"|next|A,1; B\"2"));
    EXPECT_EQ(cells.at(19), "tape \"and\" staff");
    // The colour of the type "Gap"; the interval itself was given none.
    EXPECT_EQ(cells.at(20), "255255255");
    EXPECT_EQ(cells.at(22), "Sharp, wavy");
    EXPECT_EQ(cells.at(23), "f,ine");
    EXPECT_EQ(cells.at(24), "_");
}

// Indices outside their lists write what Save Data writes, and the export goes on.
TEST(SedLogExport, IndicesOutsideTheirListsWriteTheFallbacks)
{
    TimeZoneGuard utc("UTC0");
    model::Section s = builtInSection();
    s.intervals.resize(3);
    s.intervals.change(0,
                       [&](auto &e) { e.type = 99; }); // no such type: no name, its own colour, clastic sizes
    s.intervals.change(0, [&](auto &e) { e.kolor = model::makeColor(1, 2, 3); });
    // 10 is the last of the eleven clastic sizes and 11 is one past the end, so both sides of the
    // limit are tried.
    s.intervals.change(0, [&](auto &e) { e.GS_top = 10; });
    s.intervals.change(0, [&](auto &e) { e.GS_base = 11; });
    s.intervals.change(1, [&](auto &e) { e.type = 1; }); // carbonate: five names
    // Valid among the clastic sizes but beyond the five carbonate ones, so it must give "_" and
    // not "boul".
    s.intervals.change(1, [&](auto &e) { e.GS_top = 10; });
    s.intervals.change(1, [&](auto &e) { e.GS_base = -7; });
    s.intervals.change(1, [&](auto &e) { e.baseBoundary = 42; });
    s.intervals.change(2, [&](auto &e) { e.baseBoundary = -1; });
    const std::vector<QStringList> rows = readCsv(sedlog::writeSedLog(s));
    ASSERT_EQ(rows.size(), 5u);
    // The last five cells, from colour to base grain size; each colour part is padded to three
    // digits.
    EXPECT_EQ(rows[1].mid(20), QStringList({"001002003", "0", "_", "boul", "_"}));
    // An unknown type leaves the name empty, unlike the "_" of boundaries and grain sizes.
    EXPECT_EQ(rows[1].at(1), "");
    EXPECT_EQ(s.intervals[0].kolor, model::makeColor(1, 2, 3));
    EXPECT_EQ(rows[2].mid(22), QStringList({"_", "_", "_"}));
    EXPECT_EQ(rows[3].at(22), "_");
}

} // namespace
