/*
 * Runs text in columns through the import and checks the section, the result and the report that
 * come out. Text is split by scanColumns(), laid out as a PreviewTable, and passed with one check
 * flag per row and an ImportSettings to importRows(), which changes the section and returns an
 * ImportResult that importReport() puts into words. Column numbers in the settings count from 1,
 * with 0 for none, and row numbers in messages count the file's lines from 1, heading included. A
 * section lists its intervals from the base up, so expected lists often run against the file's
 * order. Several tests also save the section as a table and read it back.
 */
#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
#include "import/columns/lithology_lookup.h"
#include "import/number_cells.h"
#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/computations.h"
#include "model/table_budget.h"
#include "model/vocabularies.h"
#include "support/time_zone_guard.h"
#include "toolkit/dates.h"
#include "toolkit/numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

using namespace columns;

namespace {

// The grid the dialog would show for this text, and its check boxes.
struct Grid {
    PreviewTable table;
    // One flag for each row of the table, heading and empty rows included, so index 0 is the
    // file's first row. A test that clears a box must count those rows too.
    std::vector<bool> checked;
};

// Scans the text for its columns, builds the table from the text and that scan, and checks every
// row. The flags are sized from rowCount() after the table exists, because rows that join several
// lines make the count differ from the number of lines.
Grid gridOf(const QString &text)
{
    Grid grid{PreviewTable(text, scanColumns(text)), {}};
    grid.checked.assign(size_t(grid.table.rowCount()), true);
    return grid;
}

// The short way through the import for tests in which no box is cleared. Tests that clear a box
// call gridOf() and importRows() themselves. The section is changed in place, so a second call
// stacks its rows onto those of the first.
ImportResult importText(model::Section &s, const QString &text, const ImportSettings &settings)
{
    const Grid grid = gridOf(text);
    return importRows(s, grid.table, grid.checked, settings);
}

// A section with no intervals and the default vocabularies. Tests lean on their order: there are
// five default lithology types, "Sandstone" has index 1, and the first type an import adds
// therefore gets index 5.
model::Section standardSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

// Sets no top, velocity or type. The notes serve as the label by which a test finds the interval
// again after the import has moved it.
model::interval intervalOf(double thickness, const char *notes)
{
    model::interval iv;
    iv.thickness = thickness;
    iv.notes = QString::fromLatin1(notes);
    return iv;
}

// Notes from the base up, which is the order of stacking. Three rows A, B, C imported from the top
// down therefore read C, B, A here.
QStringList notesOf(const model::Section &s)
{
    QStringList out;
    for (const model::interval &iv : s.intervals)
        out << iv.notes;
    return out;
}

std::vector<double> thicknessesOf(const model::Section &s)
{
    std::vector<double> out;
    for (const model::interval &iv : s.intervals)
        out.push_back(iv.thickness);
    return out;
}

// Tops as stored, not worked out from the thicknesses. That lets a test tell whether an import
// rewrote them: it does so when it works from thicknesses, and leaves old ones alone when it works
// from a tops column.
std::vector<double> topsOf(const model::Section &s)
{
    std::vector<double> out;
    for (const model::interval &iv : s.intervals)
        out.push_back(iv.top);
    return out;
}

// Unit name, lithology and thickness of three units from the top down.
const QString kUnits = QStringLiteral("Unit,Lith,Thick\n"
                                      "A,Sandstone,1\n"
                                      "B,Limestone,2\n"
                                      "C,,3\n");

// Column 1, the unit name, goes into the notes so that notesOf() shows where each row ended up.
// The notes columns are given as typed text, unlike the others, because that field can name
// several columns.
ImportSettings unitSettings(bool topToBottom)
{
    ImportSettings settings;
    settings.columns.lithology = 2;
    settings.columns.thickness = 3;
    settings.notesText = QStringLiteral("1");
    settings.topToBottom = topToBottom;
    return settings;
}

} // namespace

TEST(ColumnImportSettings, ReadTheTypedNumbers)
{
    // The typed number counts from 1 and the result from 0, so "2" gives 1, and "2.9" is cut to 2
    // first. Zero, negative numbers, an empty field and words all give row 0. "1e300" gives the
    // largest qint64 itself, not one less, so no row of a real table can reach it.
    const std::pair<const char *, qint64> firstRows[] = {
        {"2", 1}, {"2.9", 1}, {"1", 0}, {"0", 0}, {"-3", 0}, {"", 0}, {"word", 0},
        {"1e300", std::numeric_limits<qint64>::max()},
    };
    for (const auto &[text, row] : firstRows)
        EXPECT_EQ(firstDataRow(QString::fromLatin1(text)), row) << text;

    // A piece that is no number becomes column 0, and so does the gap between two blanks: "3  5"
    // gives 3, 0, 5. Once there is a comma, a blank no longer starts another column: in "3,5 7"
    // the 7 is dropped.
    const std::pair<const char *, std::vector<qint64>> notes[] = {
        {"3,5", {3, 5}}, {"3 5", {3, 5}}, {"3,5 7", {3, 5}}, {"3  5", {3, 0, 5}},
        {"3,", {3, 0}},  {"7", {7}},      {"", {0}},         {"x", {0}},
    };
    for (const auto &[text, columns] : notes)
        EXPECT_EQ(notesColumns(QString::fromLatin1(text)), columns) << text;

    // Numbers are cut toward zero, so -7.9 gives -7 and not -8. NaN and values past the range need
    // answers of their own, since converting them straight to an integer is undefined behaviour in
    // C++.
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(wholeNumber(7.9), 7);
    EXPECT_EQ(wholeNumber(-7.9), -7);
    EXPECT_EQ(wholeNumber(std::nan("")), 0);
    EXPECT_EQ(wholeNumber(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(wholeNumber(inf), std::numeric_limits<qint64>::max());
    EXPECT_EQ(wholeNumber(-inf), std::numeric_limits<qint64>::min());
}

// The match ignores case and looks for a list name anywhere inside the text, not for whole words.
// "Sandstone" is therefore found as "sand", and "sedimentary" as "tar" from the letters in its
// middle. Changing the order of the list can change which name wins.
TEST(LithologyContaining, TakesTheFirstListNameInTheText)
{
    struct Case {
        const char *text, *name, *lithClass, *group;
        model::Color colour;
        bool found;
    };
    // When nothing matches, the text itself comes back as the name, with no class or group and an
    // almost white colour. "Gap" and the empty text show this; the caller has to look at found to
    // tell such an answer from a real match.
    const Case cases[] = {
        {"Conglomerate", "conglomerate", "siliciclastic", "conglomerates", model::makeColor(0xFF, 0xC0, 0x00), true},
        {"Sandstone", "sand", "siliciclastic", "unconsolidated", model::makeColor(0xFF, 0xCA, 0x00), true},
        {"Siltstone", "silt", "siliciclastic", "unconsolidated", model::makeColor(0x91, 0x9A, 0xA3), true},
        {"Shale", "shale", "siliciclastic", "mudrocks", model::makeColor(0x7B, 0x88, 0x96), true},
        {"lime mudstone", "mud", "siliciclastic", "unconsolidated", model::makeColor(0xA7, 0xAC, 0xB0), true},
        {"sedimentary", "tar", "organic", "", model::makeColor(0x25, 0x3F, 0x3F), true},
        {"LIMESTONE", "limestone", "carbonate", "", model::makeColor(0x4C, 0x71, 0xF1), true},
        {"coal", "coal", "organic", "", model::makeColor(0, 0, 0), true},
        {"Gap", "Gap", "", "", model::makeColor(0xFF, 0xFE, 0xFE), false},
        {"", "", "", "", model::makeColor(0xFF, 0xFE, 0xFE), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const LithologyMatch m = lithologyContaining(QString::fromLatin1(c.text));
        EXPECT_EQ(m.found, c.found);
        EXPECT_EQ(m.name, QString::fromLatin1(c.name));
        EXPECT_EQ(m.lithClass, QString::fromLatin1(c.lithClass));
        EXPECT_EQ(m.group, QString::fromLatin1(c.group));
        EXPECT_EQ(m.colour, c.colour);
    }
}

// Thicknesses 1, 2, 3 for A, B, C show the direction in the tops. From the top down C lies at the
// base and the tops are 3, 3+2 and 5+1; from the base up they are 1, 1+2 and 3+3.
TEST(ColumnImport, StacksRowsByDirectionAndFindsOrAddsTypes)
{
    for (const bool topToBottom : {true, false}) {
        SCOPED_TRACE(topToBottom ? "top to bottom" : "bottom to top");
        model::Section s = standardSection();
        ImportSettings settings = unitSettings(topToBottom);
        settings.unit = QStringLiteral("ft");
        const ImportResult r = importText(s, kUnits, settings);

        EXPECT_EQ(r.imported, 3);
        EXPECT_EQ(r.placedAtBase, 0); // nothing was there to rise
        EXPECT_EQ(s.units, QStringLiteral("ft")); // an empty section takes the file's unit
        if (topToBottom) {
            EXPECT_EQ(notesOf(s), (QStringList{"C", "B", "A"}));
            EXPECT_EQ(topsOf(s), (std::vector<double>{3, 5, 6}));
        } else {
            EXPECT_EQ(notesOf(s), (QStringList{"A", "B", "C"}));
            EXPECT_EQ(topsOf(s), (std::vector<double>{1, 3, 6}));
        }

        // "Sandstone" looks up as "sand", which the default "Sandstone" holds;
        // "Limestone" becomes the list's "limestone"; an empty cell "unspecified".
        EXPECT_EQ(r.typesAdded, 2);
        // Five default types and the two added ones. This has to be an ASSERT, because the lines
        // below read indexes 5 and 6.
        ASSERT_EQ(s.lithType.size(), 7u);
        // filterIntervals runs parallel to lithType with one flag for each type, so a type that is
        // added needs a flag added with it.
        EXPECT_EQ(s.filterIntervals.size(), 7u);
        const model::Lithology &lime = s.lithType[5];
        EXPECT_EQ(lime.name, QStringLiteral("limestone"));
        EXPECT_EQ(lime.type, QStringLiteral("carbonate"));
        EXPECT_EQ(lime.width, 50);
        EXPECT_EQ(lime.kolor, model::makeColor(0x4C, 0x71, 0xF1));
        EXPECT_EQ(s.lithType[6].name, QStringLiteral("unspecified"));
        EXPECT_EQ(s.lithType[6].type, QString());
        for (const model::interval &iv : s.intervals) {
            // The type numbers are the same in both directions: new types are numbered in the
            // order of the file's rows, "limestone" 5 before "unspecified" 6, and not in the order
            // in which the intervals are stacked.
            const qint64 expected = iv.notes == u"A" ? 1 : iv.notes == u"B" ? 5 : 6;
            EXPECT_EQ(iv.type, expected) << iv.notes.toStdString();
            // An interval carries its own copies of its type's width and colour, and both must
            // agree with the type the row was given, also for types made during the same import.
            EXPECT_EQ(iv.weight, s.lithType[size_t(expected)].width);
            EXPECT_EQ(iv.kolor, s.lithType[size_t(expected)].kolor);
            // For grain sizes -1 means none, while the basal boundary is 0 when no column is
            // assigned to it.
            EXPECT_EQ(iv.GS_top, -1);
            EXPECT_EQ(iv.GS_base, -1);
            EXPECT_EQ(iv.baseBoundary, 0);
        }

        // A second import finds the types the first one added.
        importText(s, kUnits, settings);
        // Without the lookup among existing types the second import would add "limestone" and
        // "unspecified" again and end with nine. The intervals do double, from three to six.
        EXPECT_EQ(s.lithType.size(), 7u);
        EXPECT_EQ(s.nIntervals(), 6);
    }
}

// Rows read from the top down go under the existing intervals and lift them, and rows read from
// the base up go on top and move nothing. A sample must stay in its own interval either way, so
// its interval number and its height have to rise together with the intervals.
TEST(ColumnImport, ASectionWithDataKeepsItsUnitAndItsSamplesTheirIntervals)
{
    const QString file = QStringLiteral("Unit,Thick\nA,10\nB,20\n");
    for (const bool topToBottom : {true, false}) {
        SCOPED_TRACE(topToBottom ? "top to bottom" : "bottom to top");
        model::Section s = standardSection();
        s.intervals = {intervalOf(2, "O1"), intervalOf(3, "O2")};
        model::Sample sample;
        // Interval numbers of samples count from 1, so this is O2. The height agrees with that: O1
        // is 2 thick and the sample lies 1 above the base of O2, which makes 3.
        sample.Interval_num = 2;
        sample.DistAboveBase = 3;
        sample.distWithinInverval = 1;
        s.samples.push_back(sample);

        ImportSettings settings;
        settings.columns.thickness = 2;
        settings.notesText = QStringLiteral("1");
        settings.unit = QStringLiteral("ft");
        settings.topToBottom = topToBottom;
        const ImportResult r = importText(s, file, settings);

        // The file's feet are converted into the section's metres.
        EXPECT_EQ(s.units, QStringLiteral("m"));
        const model::Sample &after = s.samples.front();
        if (topToBottom) {
            EXPECT_EQ(notesOf(s), (QStringList{"B", "A", "O1", "O2"}));
            EXPECT_EQ(r.placedAtBase, 2);
            // Two intervals slid in underneath, so number 2 becomes 4. The height grows by the
            // whole block in the section's unit: 10 + 20 feet are 9.144 m, and 3 becomes 12.144.
            EXPECT_EQ(after.Interval_num, 4);
            EXPECT_DOUBLE_EQ(after.DistAboveBase, 3 + 30 * 0.3048);
        } else {
            EXPECT_EQ(notesOf(s), (QStringList{"O1", "O2", "A", "B"}));
            EXPECT_EQ(r.placedAtBase, 0);
            EXPECT_EQ(after.Interval_num, 2);
            EXPECT_DOUBLE_EQ(after.DistAboveBase, 3);
        }
        // The distance within the interval is measured from that interval's own base, so it stays
        // 1 even when everything is lifted.
        EXPECT_DOUBLE_EQ(after.distWithinInverval, 1);
        double sum = 0;
        for (const model::interval &iv : s.intervals) {
            if (iv.notes == u"A") {
                EXPECT_DOUBLE_EQ(iv.thickness, 10 * 0.3048);
            }
            sum += iv.thickness;
            EXPECT_DOUBLE_EQ(iv.top, sum); // every top, the old ones too
        }
    }
}

// A top alone gives no thickness, so each interval takes the distance to the next row of the file,
// and the last row, which has no next one, gets 0. The distance must not reach across to the old
// intervals: their tops belong to another series.
TEST(ColumnImport, TopsBecomeThicknessesWithinTheImportedBlockOnly)
{
    struct Case {
        const char *what;
        const char *tops; // from the file's first row down
        bool topToBottom;
        std::vector<double> thicknesses; // of the section from its base up
    };
    // Heights and depths give the same block because the distance is taken without its sign. For
    // 35, 15, 5 it is 20 for A and 10 for B; for 0, 20, 30 it is again 20 and 10. C, the last row,
    // gets 0.
    const Case cases[] = {
        // Heights of unit tops, listed from the top down: A 20, B 10, C 0.
        {"heights, top to bottom", "35,15,5", true, {3, 4, 0, 10, 20}},
        {"depths, top to bottom", "0,20,30", true, {3, 4, 0, 10, 20}},
        // Listed from the base up, each takes the distance to the next row.
        {"heights, bottom to top", "5,15,35", false, {3, 4, 10, 20, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s = standardSection();
        s.intervals = {intervalOf(3, "O1"), intervalOf(4, "O2")};
        // Tops that fit the thicknesses 3 and 4. They are set by hand because intervalOf() leaves
        // them out, and the loop at the end checks that the import did not touch them.
        s.intervals.change(0, [&](auto &e) { e.top = 3; });
        s.intervals.change(1, [&](auto &e) { e.top = 7; });
        QString file = QStringLiteral("Unit,Top\n");
        const QStringList tops = QString::fromLatin1(c.tops).split(u',');
        for (qsizetype i = 0; i < tops.size(); ++i)
            file += QChar(char16_t(u'A' + i)) + QStringLiteral(",") + tops[i] + u'\n';
        ImportSettings settings;
        settings.columns.tops = 2;
        settings.topToBottom = c.topToBottom;
        importText(s, file, settings);

        std::vector<double> expected = c.thicknesses;
        // The cases list the old intervals first. Moving those two to the end turns 3, 4, 0, 10,
        // 20 into 0, 10, 20, 3, 4, the order from the base up when the block lies underneath.
        if (c.topToBottom) // the block lies under the old intervals
            std::rotate(expected.begin(), expected.begin() + 2, expected.end());
        EXPECT_EQ(thicknessesOf(s), expected);
        // The old intervals keep their tops; the new ones keep the file's.
        for (const model::interval &iv : s.intervals) {
            if (iv.notes == u"O1") {
                EXPECT_EQ(iv.top, 3);
            } else if (iv.notes == u"O2") {
                EXPECT_EQ(iv.top, 7);
            }
        }
    }
}

// The plot is switched to two-way time and the old interval has a time of its own, yet the tops
// must add up thicknesses: 2, then 2 + 5 = 7. Adding times would mix milliseconds into a column of
// lengths.
TEST(ColumnImport, ThicknessModeTopsAreLengthsEvenInTwoWayTime)
{
    model::Section s = standardSection();
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    s.intervals = {intervalOf(2, "O1")};
    s.intervals.change(0, [&](auto &e) { e.velocity = 2000; });
    s.intervals.change(0, [&](auto &e) { e.thickMS = 2; });
    ImportSettings settings;
    settings.columns.thickness = 1;
    settings.topToBottom = false;
    importText(s, QStringLiteral("T,x\n5,\n"), settings);
    EXPECT_EQ(topsOf(s), (std::vector<double>{2, 7}));
}

TEST(ColumnImport, PassesOverRowsThatHoldNoInterval)
{
    // A field spreadsheet: a heading, quoted text, error cells, empty rows.
    const QString file = QStringLiteral("\"Unit\",\"Lith\",\"Thick\"\r\n"
                                        "A,\"Sandstone\",1.5\r\n"
                                        "B,Shale,#VALUE!\r\n"
                                        ",,\r\n"
                                        "\r\n"
                                        "C,Shale,Err:509\r\n"
                                        "Unit,Lith,Thick\r\n"
                                        "D,Shale,0\r\n"
                                        "E,Shale,2\r\n");
    model::Section s = standardSection();
    Grid grid = gridOf(file);
    // The index counts the heading, the row of commas, the empty line and the repeated heading as
    // well, which puts E at 8.
    grid.checked[8] = false; // E, cleared by the user
    ImportSettings settings;
    settings.columns.lithology = 2;
    settings.columns.thickness = 3;
    settings.notesText = QStringLiteral("1");
    const ImportResult r = importRows(s, grid.table, grid.checked, settings);
    // A and D come in. The 0 of D is a number, so the row counts as an interval without thickness,
    // while error cells, empty cells and the word "Thick" are no numbers. D is the later row and
    // so lies at the base.
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(notesOf(s), (QStringList{"D", "A"}));
    EXPECT_EQ(thicknessesOf(s), (std::vector<double>{0, 1.5}));
    EXPECT_EQ(r.typesAdded, 0);

    // Neither a thickness nor a tops column: nothing comes in, but the tops
    // of the section are written from its thicknesses all the same.
    const model::Section before = s;
    settings.columns.thickness = 0;
    // A wrong top, put there to show that it is rewritten: with thicknesses 0 and 1.5 the second
    // top must come back as 1.5, although the call imports nothing.
    s.intervals.change(1, [&](auto &e) { e.top = 99; });
    EXPECT_EQ(importRows(s, grid.table, grid.checked, settings).imported, 0);
    EXPECT_EQ(s.lithType.size(), before.lithType.size());
    EXPECT_EQ(topsOf(s), (std::vector<double>{0, 1.5}));
}

// The whole block is checked before the section is touched, and the first row that does not fit is
// named with its cell as typed. What passes must survive being written as a table and read again.
TEST(ColumnImport, ABlockTheTableCannotHoldIsRefusedWholeAndWhatIsTakenReadsBack)
{
    // A section kept in cm with one interval, whose velocity is slow.
    const auto section = [](double velocity) {
        model::Section s = standardSection();
        s.units = QStringLiteral("cm");
        model::interval iv = intervalOf(100, "old");
        iv.velocity = velocity;
        iv.thickMS = model::twoWayTimeMs(iv.thickness, velocity);
        s.intervals.push_back(iv);
        s.hasVelocity = velocity > 0;
        return s;
    };
    // Each refused case passes the largest double, about 1.8e308, at a different step: 1e308 +
    // 1e308 in the sum, 1e307 m times 100 in the conversion to cm, 1e308 minus -1e308 in the
    // distance between tops, and 1e300 divided by a velocity of 1e-10 in the time. The last two
    // cases stay below it, the largest tops lying 2e307 cm apart.
    const struct {
        const char *what;
        const char *file;
        bool tops;
        const char *unit;
        double velocity;
        const char *error; // empty: imported
    } cases[] = {
        {"sum overflows", "Lith,Thick\nsand,1e308\nshale,1e308\n", false, "cm", 0,
         "Row 3: the thickness \"1e308\" would make the section's total thickness too large. Nothing was "
         "imported."},
        {"out of range once converted", "Lith,Thick\nsand,1\nsand,1e307\n", false, "m", 0,
         "Row 3: the thickness \"1e307\" is too large for the section. Nothing was imported."},
        {"top out of range once converted", "Lith,Top\nsand,1\nsand,1e307\n", true, "m", 0,
         "Row 3: the top \"1e307\" is too large for the section. Nothing was imported."},
        {"tops too far apart", "Lith,Top\nsand,1e308\nsand,-1e308\n", true, "cm", 0,
         "Row 3: the top \"-1e308\" lies too far from the top before it. Nothing was imported."},
        {"no two-way time at the section's velocity", "Lith,Thick\nsand,1e300\n", false, "cm", 1e-10,
         "Row 2: the thickness \"1e300\" is too large for a two-way time at the section's velocities. "
         "Nothing was imported."},
        {"large but storable", "Lith,Thick\nsand,1e302\nshale,-2e302\n", false, "m", 2, ""},
        {"large tops", "Lith,Top\nsand,1e305\nshale,-1e305\n", true, "m", 0, ""},
    };
    for (const auto &c : cases) {
        model::Section s = section(c.velocity);
        const model::Section before = s;
        ImportSettings settings;
        settings.columns.lithology = 1;
        (c.tops ? settings.columns.tops : settings.columns.thickness) = 2;
        settings.unit = QString::fromLatin1(c.unit);
        const ImportResult r = importText(s, QString::fromLatin1(c.file), settings);
        EXPECT_EQ(r.error.toStdString(), std::string(c.error)) << c.what;
        // An empty message stands for a case that is imported. For the others the types, the unit
        // and the old top are compared as well, since a refusal halfway through could leave any of
        // them changed.
        if (*c.error) {
            EXPECT_EQ(r.imported, 0) << c.what;
            EXPECT_EQ(s.nIntervals(), 1) << c.what;
            EXPECT_EQ(s.lithType.size(), before.lithType.size()) << c.what;
            EXPECT_EQ(s.units, QStringLiteral("cm")) << c.what;
            EXPECT_EQ(s.intervals[0].top, before.intervals[0].top) << c.what;
            continue;
        }
        // What the import stored, the table writes and reads back.
        EXPECT_EQ(r.imported, 2) << c.what;
        const QString table = sectiontable::writeDataTable(s);
        const sectiontable::ReadOutcome back = sectiontable::readSectionTable(
            QStringView(table), model::Section(), sectiontable::ReadMode::Replace);
        ASSERT_TRUE(back) << c.what << ": " << sectiontable::failureText(back.failure).toStdString();
        // The stored values come from a multiplication by the unit's factor and can have digits
        // past the fifteenth. The table does not keep those, so an exact comparison needs the same
        // rounding on this side.
        std::vector<double> stored = thicknessesOf(s);
        for (double &t : stored)
            t = toolkit::decimalRounded(t); // as the table writes it, to 15 digits
        EXPECT_EQ(thicknessesOf(back.result->section), stored) << c.what;
    }
}

// Rows fall into two groups that are told apart: those left out because their length cell is no
// number, and those taken but given another date. Rows 3 and 5 belong to the first, the empty line
// included; rows 4 and 6, with 31 April and with no date at all, to the second.
TEST(ColumnImport, ReportsTheRowsItPassedOverAndTheDatesItReplaced)
{
    const QString file = QStringLiteral("T,D,M,Y\n"
                                        "1,30,4,2019\n"
                                        "#VALUE!,1,1,2019\n"
                                        "1,31,4,2019\n"
                                        "\n"
                                        "1,,,\n");
    ImportSettings settings;
    settings.columns.thickness = 1;
    settings.columns.day = 2;
    settings.columns.month = 3;
    settings.columns.year = 4;
    model::Section s = standardSection();
    ImportResult r = importText(s, file, settings);
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(
        importReport(r),
        QStringLiteral("2 rows were not imported because the thickness column holds no number there "
                       "(rows 3 and 5).\n"
                       "2 rows were given the date of the import because the day, month and year name no "
                       "date (rows 4 and 6)."));

    // Every row taken as it was: nothing to tell.
    s = standardSection();
    settings.firstRowText = QStringLiteral("2");
    Grid grid = gridOf(file);
    // The heading and row 2 are checked. The rows with the bad cell, the bad dates and the empty
    // line are cleared, and a cleared row is not reported, so the report is empty.
    grid.checked = {true, true, false, false, false, false};
    EXPECT_EQ(importReport(importRows(s, grid.table, grid.checked, settings)), QString());

    // A thickness too large to use is told in the words of the reader of
    // section tables, apart from text that is no number.
    settings = ImportSettings();
    settings.columns.thickness = 1;
    s = standardSection();
    // 1e400 and -1e999 are written as numbers but go past what a double holds, so they are told
    // apart from "abc". The sign does not matter: both count as too large.
    EXPECT_EQ(importReport(importText(s, QStringLiteral("T,L\n1e400,a\nabc,b\n-1e999,c\n2,d\n"), settings))
                  .toStdString(),
              "1 row was not imported because the thickness column holds no number there (row 3).\n"
              "2 rows were not imported because the thickness column holds a number too large to use there "
              "(rows 2 and 4).");

    // Many rows: the first ten are named. Tops that hold no number.
    QString many = QStringLiteral("Top,Lith\n");
    // These become rows 2 to 15. Ten of them are named and the other four are counted; the last
    // row, with 5, is a good one and stays out of the count.
    for (int i = 0; i < 14; ++i)
        many += QStringLiteral("x,sand\n");
    many += QStringLiteral("5,sand\n");
    settings = ImportSettings();
    settings.columns.tops = 1;
    s = standardSection();
    EXPECT_EQ(importReport(importText(s, many, settings)),
              QStringLiteral("14 rows were not imported because the tops column holds no number there "
                             "(rows 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 4 more)."));

    // One row, and no length column at all.
    s = standardSection();
    EXPECT_EQ(
        importReport(importText(s, QStringLiteral("Top,Lith\nx,sand\n5,sand\n"), settings)),
        QStringLiteral("1 row was not imported because the tops column holds no number there (row 2)."));
    // Now neither length column is assigned. The report then gives that single cause instead of
    // listing each row as one without a number.
    settings.columns.tops = 0;
    s = standardSection();
    EXPECT_EQ(importReport(importText(s, QStringLiteral("Top,Lith\n4,sand\n5,sand\n"), settings)),
              QStringLiteral("No row was imported: no column is assigned to \"Thickness:\" or \"Tops:\"."));
}

TEST(ColumnImport, NotesJoinTheNonEmptyCellsOfTheirColumns)
{
    const QString file = QStringLiteral("h,h,h,h\n5,A,,B\n");
    // The first column's text is taken as it is, and each later cell that is not empty is added
    // after "; ". That is why "2 3 4" skips the empty third cell but "3,4" gives "; B". Column 9
    // lies past the table and adds nothing. A typed 0 gives the row's number in the file, here 2,
    // while an empty field gives no notes even though notesColumns() returns 0 for it.
    const std::pair<const char *, const char *> cases[] = {
        {"2,4", "A; B"}, {"2 3 4", "A; B"}, {"3,4", "; B"}, {"3", ""}, {"2,2", "A; A"},
        {"2,9", "A"},    {"-1,2", "; A"},   {"0", "2"},     {"", ""},
    };
    for (const auto &[columnsText, notes] : cases) {
        model::Section s = standardSection();
        ImportSettings settings;
        settings.columns.thickness = 1;
        settings.notesText = QString::fromLatin1(columnsText);
        importText(s, file, settings);
        ASSERT_EQ(s.nIntervals(), 1);
        EXPECT_EQ(s.intervals[0].notes, QString::fromLatin1(notes)) << columnsText;
    }
}

TEST(ColumnImport, NotesKeepTheirLineBreaksAndRowsTheirFileNumbers)
{
    // A spreadsheet's notes with Alt+Enter line breaks, as it saves them.
    const QString file = QStringLiteral("Thick,Lith,Notes\r\n"
                                        "2.5,Sandstone,\"ripples\r\nload casts, rare\"\r\n"
                                        "#N/A,Shale,\"x\r\ny\"\r\n"
                                        "1,Shale,\"a\tb\"\r\n");
    ImportSettings settings;
    settings.columns.thickness = 1;
    settings.columns.lithology = 2;
    settings.notesText = QStringLiteral("3");
    settings.topToBottom = false;
    model::Section s = standardSection();
    const ImportResult r = importText(s, file, settings);
    // The record with "#N/A" is left out, but the report below still counts it among the rows read
    // from several lines, because the joining happens before any cell is judged.
    EXPECT_EQ(r.imported, 2);
    // A TAB would come back from the table as a blank, so it is one.
    EXPECT_EQ(notesOf(s), (QStringList{"ripples\nload casts, rare", "a b"}));
    EXPECT_EQ(thicknessesOf(s), (std::vector<double>{2.5, 1}));
    // The row that holds no number begins on line 4 of the file.
    EXPECT_EQ(importReport(r),
              QStringLiteral("1 row was not imported because the thickness column "
                             "holds no number there (row 4).\n"
                             "2 rows were read from several lines of the file, because a cell that begins "
                             "with a double quote runs to the next double quote: lines 2 to 3 and lines 4 "
                             "to 5."))
        << importReport(r).toStdString();

    // What was stored is written and read back.
    const QString table = sectiontable::writeDataTable(s);
    const sectiontable::ReadOutcome back = sectiontable::readSectionTable(
        QStringView(table), model::Section(), sectiontable::ReadMode::Replace);
    ASSERT_TRUE(back) << sectiontable::failureText(back.failure).toStdString();
    EXPECT_EQ(notesOf(back.result->section), notesOf(s));

    // "First row with data:" counts in those numbers: 3 falls within the
    // first data row, which is therefore not taken.
    settings.firstRowText = QStringLiteral("3");
    model::Section t = standardSection();
    EXPECT_EQ(importText(t, file, settings).imported, 1);
    EXPECT_EQ(notesOf(t), QStringList{"a b"});
}

TEST(ColumnImport, DatesComeFromTheirColumnsOrTheStartDate)
{
    // Turning a date into seconds goes through local time, so the zone is pinned for the length of
    // the test. Otherwise the results would depend on the machine.
    TimeZoneGuard zone("UTC0");
    // A time of day that is not midnight, so that the two kinds of replacement can be told apart:
    // rows whose date is bad get this exact moment, rows with no date columns get the day at
    // 00:00.
    const double now = *toolkit::secondsFromLocalParts({2021, 3, 7, 14, 5, 9});
    const double midnight = *toolkit::secondsFromLocalParts({2021, 3, 7, 0, 0, 0});
    const QString file = QStringLiteral("T,D,M,Y\n"
                                        "1,7.9,4,2019\n"
                                        "1,31,2,2019\n"
                                        "1,,,\n"
                                        "1,1,1,1e300\n");
    model::Section s = standardSection();
    ImportSettings settings;
    settings.columns.thickness = 1;
    settings.columns.day = 2;
    settings.columns.month = 3;
    settings.columns.year = 4;
    settings.topToBottom = false;
    settings.now = now;
    importText(s, file, settings);
    ASSERT_EQ(s.nIntervals(), 4);
    const auto &iv = s.intervals;
    // The day cell holds 7.9 and is cut to 7, by the same rule as wholeNumber(). The moment that
    // goes with it is the start of that day, since there is no time column.
    EXPECT_EQ((std::array<qint64, 3>{iv[0].day, iv[0].month, iv[0].year}), (std::array<qint64, 3>{7, 4, 2019}));
    EXPECT_EQ(iv[0].seconds, *toolkit::secondsFromLocalParts({2019, 4, 7, 0, 0, 0}));
    // 31 February, empty cells and a year past the limits name no date: such
    // an interval is dated at the start of the import, in its parts as in
    // its moment, so that its page shows the date that is written.
    for (int i : {1, 2, 3}) {
        EXPECT_EQ((std::array<qint64, 3>{iv[i].day, iv[i].month, iv[i].year}),
                  (std::array<qint64, 3>{7, 3, 2021}))
            << i;
        EXPECT_EQ(iv[i].seconds, now) << i;
    }

    // Unassigned parts come from the start date.
    model::Section t = standardSection();
    settings.columns.day = settings.columns.month = settings.columns.year = 0;
    importText(t, file, settings);
    EXPECT_EQ((std::array<qint64, 3>{t.intervals[0].day, t.intervals[0].month, t.intervals[0].year}),
              (std::array<qint64, 3>{7, 3, 2021}));
    // With no date column assigned nothing has failed: the parts are those of the import's day and
    // the moment is its midnight, not 14:05:09 as for a row that names no date.
    EXPECT_EQ(t.intervals[0].seconds, midnight);
}

// The Elevation and Time columns feed each interval's elevation and time of
// day under the rules of the other number cells: a cell read whole or named,
// and what is stored is what the table writes and reads back.
TEST(ColumnImport, ElevationAndTimeOfDayComeFromTheirColumnsAndReadBack)
{
    // The expected moments below are built from local parts, so they hold only while the zone
    // stays fixed.
    TimeZoneGuard zone("UTC0");
    const double now = *toolkit::secondsFromLocalParts({2021, 3, 7, 14, 5, 9});
    const QString file = QStringLiteral("T\tD\tM\tY\tElev\tTime\n"
                                        "1\t7\t4\t2019\t1600.5\t09:05:03\n"
                                        "1\t7\t4\t2019\t#VALUE!\t#VALUE!\n"
                                        "1\t7\t4\t2019\t -12 \t 9:05 \n"
                                        "1\t7\t4\t2019\t\t2948\n"
                                        "1\t7\t4\t2019\t1,5\t25:00\n"
                                        "1\t31\t2\t2019\t3\t18:30:00\n");
    model::Section s = standardSection();
    ImportSettings settings;
    // Columns that are not named here stay unassigned. C++ wants these names in the order in which
    // the members are declared, so a new one has to go in its proper place.
    settings.columns = {.thickness = 1, .elevation = 5, .day = 2, .month = 3, .year = 4, .timeOfDay = 6};
    settings.topToBottom = false;
    settings.now = now;
    const ImportResult r = importText(s, file, settings);
    ASSERT_EQ(s.nIntervals(), 6);
    const auto at = [](int y, int mo, int d, int h, int mi, int sec) {
        return *toolkit::secondsFromLocalParts({y, mo, d, h, mi, sec});
    };
    // One entry for each row of the file, in the same order because the import runs from the base
    // up. Blanks around a cell are ignored and seconds may be missing: " 9:05 " is 09:05:00. Cells
    // that cannot be read leave elevation 0 and midnight of the row's date.
    const struct {
        double elevation;
        double seconds;
    } expected[] = {
        {1600.5, at(2019, 4, 7, 9, 5, 3)},
        {0, at(2019, 4, 7, 0, 0, 0)},
        {-12, at(2019, 4, 7, 9, 5, 0)},
        {0, at(2019, 4, 7, 0, 0, 0)},
        {0, at(2019, 4, 7, 0, 0, 0)},
        // 31 February names no date: the date of the import, at the row's time.
        {3, at(2021, 3, 7, 18, 30, 0)},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(s.intervals[i].elevation, expected[i].elevation) << i;
        EXPECT_EQ(s.intervals[i].seconds, expected[i].seconds) << i;
    }
    // The empty elevation in row 5 is not named, because an empty cell is no mistake. "2948" in
    // the same row is, since a time needs its colon.
    EXPECT_EQ(importReport(r).toStdString(),
              "1 row was given the date of the import because the day, month and year name no date (row 7).\n"
              "These cells hold no number and were read as empty: Elevation \"#VALUE!\" (row 3) and "
              "Elevation \"1,5\" (row 6).\n"
              "These cells hold no time of day and were read as empty: Time \"#VALUE!\" (row 3), Time "
              "\"2948\" (row 5) and Time \"25:00\" (row 6).");

    // What the import stored, the table writes and reads back.
    const QString table = sectiontable::writeDataTable(s);
    EXPECT_TRUE(table.contains(QStringLiteral("\t1600.5\t")));
    EXPECT_TRUE(table.contains(QStringLiteral("\t09:05:03\t")));
    const sectiontable::ReadOutcome back = sectiontable::readSectionTable(
        QStringView(table), model::Section(), sectiontable::ReadMode::Replace);
    ASSERT_TRUE(back) << sectiontable::failureText(back.failure).toStdString();
    // The loop below indexes the intervals that were read back, so a short list must end the test
    // here.
    ASSERT_EQ(back.result->section.nIntervals(), 6);
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(back.result->section.intervals[i].elevation, expected[i].elevation) << i;
        EXPECT_EQ(back.result->section.intervals[i].seconds, expected[i].seconds) << i;
    }
}

// Tops that turn back (150, -200, 1700) still give each interval the
// distance between its tops, and the rows where they turn are named.
TEST(ColumnImport, TopsThatTurnBackAreNamed)
{
    // Each step is compared with the first one that changes the top, not with the step before it.
    // In 5, 5, 4, 6, 3, 7 the way is set by 5 to 4, downward; 6 in row 5 and 7 in row 7 go up and
    // are named, while 3 in row 6 goes down again and is not.
    const struct {
        const char *tops;
        bool topToBottom;
        const char *report;
    } cases[] = {
        {"150,-200,1700", true,
         "1 row was imported with a top that runs the other way from the tops before it (row 4): an "
         "interval's thickness is the distance between its two tops, whichever way they run."},
        {"150,-200,1700", false,
         "1 row was imported with a top that runs the other way from the tops before it (row 4): an "
         "interval's thickness is the distance between its two tops, whichever way they run."},
        // The first change of top sets the way; equal tops run neither way.
        {"5,5,4,6,3,7", true,
         "2 rows were imported with a top that runs the other way from the tops before them (rows 5 and 7): "
         "an interval's thickness is the distance between its two tops, whichever way they run."},
        // Depths and heights alike, either way down the file, and equal tops.
        {"0,20,20,30", true, ""},
        {"30,20,20,0", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tops);
        QString file = QStringLiteral("Unit\tTop\n");
        for (const QString &top : QString::fromLatin1(c.tops).split(u','))
            file += QStringLiteral("U\t") + top + u'\n';
        model::Section s = standardSection();
        ImportSettings settings;
        settings.columns.tops = 2;
        settings.topToBottom = c.topToBottom;
        const ImportResult r = importText(s, file, settings);
        EXPECT_EQ(importReport(r).toStdString(), std::string(c.report));
    }
    // The interval between -200 and 1700 is 1900 thick, as the tops say.
    model::Section s = standardSection();
    ImportSettings settings;
    settings.columns.tops = 2;
    importText(s, QStringLiteral("Unit\tTop\nA\t150\nB\t-200\nC\t1700\n"), settings);
    // From the base up: C is the last row and gets 0, B gets the 1900 from -200 to 1700, and A the
    // 350 from 150 to -200.
    EXPECT_EQ(thicknessesOf(s), (std::vector<double>{0, 1900, 350}));
}

TEST(ColumnImport, PositionGrainSizesAndContactsFromTheirColumns)
{
    const QString file = QStringLiteral("T,Lith,Lon,Lat,Strike,Dip,GStop,GSbase,Contact\n"
                                        "1,Sandstone,-105.5,40.25,370,-5,vf,_,Sharp\n"
                                        "1,Limestone,x,,0,0,grain,rud & bound,Wavy\n"
                                        "1,Shale,,,,,boul,grain,Wavy\n");
    model::Section s = standardSection();
    ImportSettings settings;
    settings.columns = {.lithology = 2, .thickness = 1, .grainSizeTop = 7, .grainSizeBase = 8,
                        .basalBoundary = 9, .longitude = 3, .latitude = 4, .strike = 5, .dip = 6};
    settings.topToBottom = false;
    const ImportResult r = importText(s, file, settings);
    ASSERT_EQ(s.nIntervals(), 3);
    const model::interval &a = s.intervals[0];
    // Strike 370 and dip -5 are stored as typed: the import does not bring angles into a range.
    EXPECT_EQ((std::array<double, 4>{a.Long_base, a.Lat_base, a.strike, a.dip}),
              (std::array<double, 4>{-105.5, 40.25, 370, -5}));
    // The longitude column fills the base position, and the top position stays 0. In the next
    // interval "x" is no number, so its base longitude is 0 as well.
    EXPECT_EQ(a.Long_top, 0);
    EXPECT_EQ(s.intervals[1].Long_base, 0);
    // Grain sizes in the list of each interval's class.
    EXPECT_EQ((std::array<qint64, 2>{a.GS_top, a.GS_base}), (std::array<qint64, 2>{2, -1}));
    // The same word can have a number in one class and none in another. "grain" is 3 in the list
    // for limestone, but for shale, a clastic rock, it is unknown and gives -1.
    EXPECT_EQ((std::array<qint64, 2>{s.intervals[1].GS_top, s.intervals[1].GS_base}),
              (std::array<qint64, 2>{3, 4}));
    // "grain" is no clastic grain size: none.
    EXPECT_EQ((std::array<qint64, 2>{s.intervals[2].GS_top, s.intervals[2].GS_base}),
              (std::array<qint64, 2>{10, -1}));
    // A contact the vocabulary lacks is added once.
    EXPECT_EQ(a.baseBoundary, 1);
    // Four contacts exist by default, so "Wavy" gets index 4. The third row must find the entry
    // the second one added, which is why one contact is added and not two.
    EXPECT_EQ(s.intervals[1].baseBoundary, 4);
    EXPECT_EQ(s.intervals[2].baseBoundary, 4);
    EXPECT_EQ(r.contactsAdded, 1);
    EXPECT_EQ(s.baseBoundaryTypes.size(), 5);
}

TEST(ColumnImport, TellsOfGrainSizesItDoesNotKnowAndLithologiesTakenAsAnotherType)
{
    const QString file = QStringLiteral("T,Lith,GStop,GSbase\n"
                                        "1,st,si,si\n"
                                        "1,sm,gr,vf\n"
                                        "1,Sandstone,pebb,_\n"
                                        "1,Limestone,pebb,grain\n"
                                        "1,st,si,\n");
    model::Section s = standardSection();
    model::Lithology fsm;
    fsm.name = QStringLiteral("fsm");
    s.lithType.push_back(fsm);
    // Keeps the flags in step with the type pushed by hand above, as the import does for the types
    // it adds itself.
    s.filterIntervals.push_back(true);
    ImportSettings settings;
    settings.columns = {.lithology = 2, .thickness = 1, .grainSizeTop = 3, .grainSizeBase = 4};
    settings.topToBottom = false;
    const ImportResult r = importText(s, file, settings);
    ASSERT_EQ(s.nIntervals(), 5);
    // A grain size the row's lithology does not know is none ("pebb" is a
    // clastic grain size, not a carbonate one).
    const std::array<std::array<qint64, 2>, 5> grainSizes = {{{-1, -1}, {-1, 2}, {8, -1}, {-1, 3}, {-1, -1}}};
    for (size_t i = 0; i < grainSizes.size(); ++i)
        EXPECT_EQ((std::array<qint64, 2>{s.intervals[i].GS_top, s.intervals[i].GS_base}), grainSizes[i]) << i;
    // "st" finds "Sandstone" at 1 and "sm" finds "fsm" at 5, because those names contain the text.
    // "Limestone" is in none of them and is added as 6, so it is a new type and not one taken
    // under another name.
    EXPECT_EQ((std::array<qint64, 5>{s.intervals[0].type, s.intervals[1].type, s.intervals[2].type,
                                     s.intervals[3].type, s.intervals[4].type}),
              (std::array<qint64, 5>{1, 5, 1, 6, 1}));
    // Row 2 holds "si" in both grain size cells but is listed once. Sandstone under its own name
    // and the newly added limestone are not mentioned, since nothing was changed about them.
    EXPECT_EQ(importReport(r),
              QStringLiteral("These grain sizes are not among the grain sizes of their rows' lithology and "
                             "were left empty: \"si\" (rows 2 and 6), \"gr\" (row 3) and \"pebb\" (row 5).\n"
                             "These lithologies were taken as a lithology type of another name: \"st\" as "
                             "\"Sandstone\" (2 rows) and \"sm\" as \"fsm\" (1 row)."));

    // What was stored is written and read back (into a new window's
    // section): no grain size is "_".
    const QString table = sectiontable::writeDataTable(s);
    const sectiontable::ReadOutcome back = sectiontable::readSectionTable(
        QStringView(table), standardSection(), sectiontable::ReadMode::Replace);
    ASSERT_TRUE(back) << sectiontable::failureText(back.failure).toStdString();
    for (size_t i = 0; i < grainSizes.size(); ++i)
        EXPECT_EQ((std::array<qint64, 2>{back.result->section.intervals[i].GS_top,
                                         back.result->section.intervals[i].GS_base}),
                  grainSizes[i])
            << i;

    // Thousands of rows and texts: the message names the first few.
    QString many = QStringLiteral("T,Lith,GS\n");
    // The number i stands in row i + 2. Of 3000 rows, 3000 = 7 x 428 + 4, so x0 to x3 occur 429
    // times and x4 to x6 occur 428 times: ten named and 419 or 418 more. The two texts past the
    // first five, x5 and x6, make up 2 x 428 = 856 rows.
    for (int i = 0; i < 3000; ++i)
        many += QStringLiteral("1,Mudstone %1,x%2\n").arg(i).arg(i % 7);
    model::Section t = standardSection();
    settings.columns = {.lithology = 2, .thickness = 1, .grainSizeTop = 3};
    const QString report = importReport(importText(t, many, settings));
    EXPECT_EQ(
        report,
        QStringLiteral("These grain sizes are not among the grain sizes of their rows' lithology and "
                       "were left empty: \"x0\" (rows 2, 9, 16, 23, 30, 37, 44, 51, 58, 65 and 419 "
                       "more), \"x1\" (rows 3, 10, 17, 24, 31, 38, 45, 52, 59, 66 and 419 more), "
                       "\"x2\" (rows 4, 11, 18, 25, 32, 39, 46, 53, 60, 67 and 419 more), \"x3\" (rows "
                       "5, 12, 19, 26, 33, 40, 47, 54, 61, 68 and 419 more), \"x4\" (rows 6, 13, 20, 27, "
                       "34, 41, 48, 55, 62, 69 and 418 more) and 2 more in 856 rows.\n"
                       "These lithologies were taken as a lithology type of another name: \"Mudstone "
                       "0\" as \"mud\" (1 row), \"Mudstone 1\" as \"mud\" (1 row), \"Mudstone 2\" as "
                       "\"mud\" (1 row), \"Mudstone 3\" as \"mud\" (1 row), \"Mudstone 4\" as \"mud\" "
                       "(1 row) and 2995 more in 2995 rows."));
}

// Both grain sizes of a row may be unknown: the rows of the texts past those
// named are counted once each.
TEST(ColumnImport, GrainSizesPastThoseNamedCountEachRowOnce)
{
    QString file = QStringLiteral("T,Lith,GStop,GSbase\n");
    // Eight rows give 16 different texts. The five named ones are x1, y1, x2, y2 and x3, which
    // leaves 11. These lie in rows 4 to 9, as y3 shares row 4 with x3: six rows, where adding up
    // the texts would give 11.
    for (int i = 1; i <= 8; ++i)
        file += QStringLiteral("1,Sandstone,x%1,y%1\n").arg(i);
    model::Section s = standardSection();
    ImportSettings settings;
    settings.columns = {.lithology = 2, .thickness = 1, .grainSizeTop = 3, .grainSizeBase = 4};
    EXPECT_EQ(importReport(importText(s, file, settings)).toStdString(),
              "These grain sizes are not among the grain sizes of their rows' lithology and were left empty: "
              "\"x1\" (row 2), \"y1\" (row 2), \"x2\" (row 3), \"y2\" (row 3), \"x3\" (row 4) and 11 more in "
              "6 rows.");
}

TEST(ColumnImport, ANumberCellIsReadWholeOrNamed)
{
    const auto &cells = importtest::kNumberCells;
    // As thicknesses: a row whose cell is not a number is not imported.
    QString lengths = QStringLiteral("Lith\tThick\n");
    // As dips: the dip stays as if the cell were empty, and the cell is named.
    QString dips = QStringLiteral("Lith\tThick\tDip\n");
    for (const auto &c : cells) {
        lengths += QStringLiteral("Sandstone\t%1\n").arg(QString::fromLatin1(c.cell));
        dips += QStringLiteral("Sandstone\t1\t%1\n").arg(QString::fromLatin1(c.cell));
    }
    ImportSettings settings;
    settings.columns.lithology = 1;
    settings.columns.thickness = 2;
    // From the base up, the intervals follow the order of the cells. Both comparisons below, the
    // list of thicknesses and the dips by index, depend on that.
    settings.topToBottom = false;
    model::Section s = standardSection();
    ImportResult r = importText(s, lengths, settings);
    std::vector<double> expected;
    for (const auto &c : cells)
        if (c.number)
            expected.push_back(*c.number);
    EXPECT_EQ(thicknessesOf(s), expected);
    EXPECT_EQ(importReport(r),
              QStringLiteral("4 rows were not imported because the thickness column holds "
                             "no number there (rows 2, 6, 7 and 8)."))
        << importReport(r).toStdString();

    settings.columns.dip = 3;
    s = standardSection();
    r = importText(s, dips, settings);
    ASSERT_EQ(s.nIntervals(), qint64(std::size(cells)));
    for (size_t i = 0; i < std::size(cells); ++i)
        EXPECT_EQ(s.intervals[i].dip, cells[i].number.value_or(0)) << cells[i].cell;
    EXPECT_EQ(importReport(r),
              QStringLiteral("These cells hold no number and were read as empty: Dip \"1,5\" "
                             "(row 2), Dip \"12.5m\" (row 6) and Dip \"#VALUE!\" (row 7)."))
        << importReport(r).toStdString();
}

TEST(ColumnImport, ADecimalCommaIsNamedInEveryNumberField)
{
    // A TAB file from a spreadsheet that writes decimal commas.
    TimeZoneGuard zone("UTC0");
    // The separator is a TAB, so the commas stay inside their cells and reach the number reader.
    // Row 2 has the comma in its thickness and is lost; rows 3 and 4 have it in other fields and
    // are kept.
    const QString file = QStringLiteral("Lith\tThick\tLon\tLat\tStrike\tDip\tDay\tMonth\tYear\n"
                                        "sand\t1,5\t-105.5\t40.25\t120\t5\t7\t4\t2019\n"
                                        "shale\t2\t-105,5\t40,25\t120,5\t5,5\t7,5\t4\t2019\n"
                                        "mud\t1\t-105.5\t40.25\t120\t5\t7\t4,0\t2019\n");
    ImportSettings settings;
    settings.columns = {.lithology = 1,
                        .thickness = 2,
                        .longitude = 3,
                        .latitude = 4,
                        .strike = 5,
                        .dip = 6,
                        .day = 7,
                        .month = 8,
                        .year = 9};
    settings.topToBottom = false;
    settings.now = *toolkit::secondsFromLocalParts({2021, 3, 7, 14, 5, 9});
    model::Section s = standardSection();
    const ImportResult r = importText(s, file, settings);
    ASSERT_EQ(s.nIntervals(), 2);
    // The sand row was left out, so shale is index 0 and mud index 1. The ASSERT above guards both
    // references.
    const model::interval &shale = s.intervals[0];
    const model::interval &mud = s.intervals[1];
    EXPECT_EQ(thicknessesOf(s), (std::vector<double>{2, 1}));
    EXPECT_EQ((std::array<double, 4>{shale.Long_base, shale.Lat_base, shale.strike, shale.dip}),
              (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ((std::array<double, 4>{mud.Long_base, mud.Lat_base, mud.strike, mud.dip}),
              (std::array<double, 4>{-105.5, 40.25, 120, 5}));
    // A day or month that is not a number names no date: the import's own.
    for (const model::interval &iv : s.intervals)
        EXPECT_EQ((std::array<qint64, 3>{iv.day, iv.month, iv.year}), (std::array<qint64, 3>{7, 3, 2021}));
    // Six cells are unreadable beside the thickness of row 2. The first five are named, all from
    // row 3, and the sixth, the month "4,0" in row 4, is the "1 more cell in 1 row". The day and
    // month also cause the sentence about dates, so they are told of twice.
    EXPECT_EQ(
        importReport(r),
        QStringLiteral("1 row was not imported because the thickness column holds no number there "
                       "(row 2).\n"
                       "2 rows were given the date of the import because the day, month and year name no "
                       "date (rows 3 and 4).\n"
                       "These cells hold no number and were read as empty: Longitude \"-105,5\" (row 3), "
                       "Latitude \"40,25\" (row 3), Strike \"120,5\" (row 3), Dip \"5,5\" (row 3), Day "
                       "\"7,5\" (row 3) and 1 more cell in 1 row."));
}

TEST(ColumnImport, NamesTheRowsThatJoinSeveralLines)
{
    const struct {
        const char *what;
        const char *file;
        qint64 imported;
        const char *told;
    } cases[] = {
        // A double quote typed as a ditto mark runs to the next one: the
        // lines between are one row.
        {"ditto marks", "Lith\tThick\nsand\t2\n\"\t1.5\nshale\t3\nmud\t2.5\n\"\t2\nclay\t4\n", 3,
         "1 row was read from several lines of the file, because a cell that begins with a double quote "
         "runs to the next double quote: lines 3 to 6."},
        // Notes with line breaks, as a spreadsheet writes them.
        {"quoted notes",
         "Lith\tThick\tNotes\r\nsand\t2\t\"a\r\nb\"\r\nmud\t1\tc\r\nsilt\t1\t\"d\r\n\r\ne\"\r\n", 3,
         "2 rows were read from several lines of the file, because a cell that begins with a double quote "
         "runs to the next double quote: lines 2 to 3 and lines 5 to 7."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ImportSettings settings;
        settings.columns.lithology = 1;
        settings.columns.thickness = 2;
        model::Section s = standardSection();
        const ImportResult r = importText(s, QString::fromLatin1(c.file), settings);
        EXPECT_EQ(r.imported, c.imported);
        // The report is split into its sentences, so the test holds even if it tells of other
        // things as well.
        EXPECT_TRUE(importReport(r).split(u'\n').contains(QString::fromLatin1(c.told)))
            << importReport(r).toStdString();
    }
}

// The import holds the section it would make to what File > Open reads back
// of its saved table: a block that would take it past is refused whole, the
// section as it was; one that fits keeps the size of what it made, so that
// the next check needs no walk of the section.
TEST(ColumnImportBudget, ABlockTheSavedTableWouldNotReadBackIsRefused)
{
    model::Section s = standardSection();
    s.intervals = {intervalOf(1, "old")};
    const model::Section before = s;
    const QString beforeText = sectiontable::formatDataTable(s);
    // Room for the section and two of the three units.
    const Grid grid = gridOf(kUnits);
    // A trial copy that takes the first two units without a limit. Its size gives a budget that
    // two units just meet and three exceed, with no figure written into the test.
    model::Section twoMore = s;
    ASSERT_EQ(importRows(twoMore,
                         gridOf(QStringLiteral("Unit,Lith,Thick\nA,Sandstone,1\nB,Limestone,2\n")).table,
                         std::vector<bool>(3, true), unitSettings(true))
                  .imported,
              2);
    model::setReadingBudget(model::readingCost(model::tableSize(twoMore)));
    const ImportResult refused = importRows(s, grid.table, grid.checked, unitSettings(true));
    // The budget is shared by the whole program and outlives the test. It is set back before the
    // first check, since a failing ASSERT would return and leave later tests under this limit; the
    // import further down succeeds because 0 lifts it.
    model::setReadingBudget(0);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("The section would be too large to open again once "
                                                        "saved: 6 lines in ")))
        << refused.error.toStdString();
    EXPECT_TRUE(refused.error.endsWith(QStringLiteral(". Nothing was imported.")));
    EXPECT_EQ(refused.imported, 0);
    EXPECT_EQ(sectiontable::formatDataTable(s), beforeText);
    EXPECT_EQ(s.lithType.size(), before.lithType.size());
    // The revision shows that the intervals were not even changed and then restored, which
    // comparing the text alone could not tell.
    EXPECT_EQ(s.intervals.revision(), before.intervals.revision());

    ASSERT_EQ(importRows(s, grid.table, grid.checked, unitSettings(true)).imported, 3);
    const model::TableSize kept = model::tableSize(s);
    // The size in kept comes from what the import left in the cache. Emptying the cache forces a
    // fresh count, and the two must agree, or later budget checks would work from a wrong size.
    s.tableSizeCache = {};
    EXPECT_EQ(kept, model::tableSize(s));
    // What it made, saved, is read back within what that size allows.
    model::setReadingBudget(model::readingCost(kept));
    const sectiontable::ReadOutcome again = sectiontable::readSectionTable(
        QStringView(sectiontable::formatDataTable(s)), standardSection(), sectiontable::ReadMode::Replace);
    model::setReadingBudget(0);
    ASSERT_TRUE(again) << again.failure.reason.toStdString();
    EXPECT_EQ(again.result->section.nIntervals(), s.nIntervals());
}

// Finding the rows' lithologies among the types takes an index of their
// names, some 36 bytes a letter: the import is charged for it beside the
// section it would make, so that a file of many names of its own, or of
// long ones, whose section alone would read back, is refused whole when
// the index would take the memory left.
TEST(ColumnImportBudget, AnImportWhoseIndexOfNamesTakesTheMemoryLeftIsRefused)
{
    struct Shape {
        const char *what;
        int names;
        int letters;
    };
    // The index grows with the letters in all names together. 3000 names of about 14 letters make
    // some 41,000 letters, near 1.5 MB at 36 bytes each; 40 names of 20,000 make 800,000 letters,
    // near 29 MB. Both are far beyond the 200 kB left for it.
    for (const Shape &shape : {Shape{"many names", 3000, 8}, Shape{"long names", 40, 20000}}) {
        SCOPED_TRACE(shape.what);
        QString text = QStringLiteral("Lith,Thick\n");
        for (int i = 0; i < shape.names; ++i)
            text += QStringLiteral("qx%1%2,1\n").arg(i).arg(QString(shape.letters, u'z'));
        ImportSettings settings;
        settings.columns.lithology = 1;
        settings.columns.thickness = 2;
        const model::Section before = standardSection();
        model::Section made = before;
        // A first import without a limit shows that the file itself is good, and gives the size of
        // the finished section. The refusal below can then be due to the index alone.
        ASSERT_EQ(importText(made, text, settings).imported, shape.names);
        const model::TableSize after = model::tableSize(made);

        // Room for what the section would take, and 200 kB for the index.
        model::Section s = before;
        model::setReadingBudget(model::readingCost(after) + 200 * 1024);
        const ImportResult refused = importText(s, text, settings);
        model::setReadingBudget(0);
        EXPECT_TRUE(refused.error.startsWith(QStringLiteral(
            "The import would take too much memory: finding the lithologies of its rows among ")))
            << refused.error.toStdString();
        // The end of the message states the limit, so it is built here from the same sum and with
        // the same formatting, in the C locale to keep it independent of the machine's language.
        // How much the index would take is left out of the comparison.
        EXPECT_TRUE(
            refused.error.endsWith(QStringLiteral(" the section would take to open again once saved, "
                                                  "at most ")
                                   + QLocale::c().formattedDataSize(model::readingCost(after) + 200 * 1024, 0,
                                                                    QLocale::DataSizeTraditionalFormat)
                                   + QStringLiteral(". Nothing was imported.")))
            << refused.error.toStdString();
        EXPECT_EQ(refused.imported, 0);
        EXPECT_EQ(s.nIntervals(), 0);
        // Refused whole: thousands of new names must not stay behind in the list of types when no
        // interval uses them.
        EXPECT_EQ(s.lithType.size(), before.lithType.size());
    }
}
