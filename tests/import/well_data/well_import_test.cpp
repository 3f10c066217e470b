// Well rows to intervals: thicknesses and elevations from the tops, types
// found or added, the well placed at the base, and the section's tops,
// velocities and two-way times brought up to date.

#include "import/well_data/well_import.h"

#include "import/number_cells.h"
#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/table_budget.h"
#include "model/vocabularies.h"
#include "support/time_zone_guard.h"
#include "toolkit/dates.h"
#include "toolkit/random.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using welldata::WellSheet;

namespace {

// Holds the five default lithology types: Conglomerate, Sandstone, Siltstone, Shale and Gap, as
// types 0 to 4. The tests count on that order, so the first type an import adds here gets index 5.
// The section starts with no intervals, no formation types and the unit "m".
model::Section standardSection()
{
    model::Section s;
    model::StandardDataTypes(s);
    return s;
}

// Each string becomes one row, cut at its tabs. Empty cells are kept, so "B\t10\t" gives three
// cells and "B\t10" gives two; the tests use both forms, since a row may be shorter than the
// assigned columns.
std::vector<QStringList> grid(std::initializer_list<const char *> lines)
{
    std::vector<QStringList> rows;
    for (const char *line : lines)
        rows.push_back(QString::fromUtf8(line).split(u'\t'));
    return rows;
}

// Formation in column 0, top in column 1, nothing else assigned.
WellSheet twoColumnSheet(std::vector<QStringList> rows)
{
    // Fields not set here stay as the sheet's constructor leaves them. Tests that never touch
    // depths rely on a new sheet reading its tops as depths that grow downward.
    WellSheet sheet;
    sheet.grid = std::move(rows);
    sheet.columns.formation = 0;
    sheet.columns.top = 1;
    return sheet;
}

// GoogleTest builds this fixture anew for each test, so no test sees random numbers or a time zone
// left by another.
class WellImportTest : public ::testing::Test {
protected:
    // Must stay declared before now: members are initialised in order of declaration, and the
    // local date below has to be turned into seconds under this zone.
    TimeZoneGuard zone{"UTC0"};
    // Only the test that checks random colours fills its list of numbers.
    toolkit::ScriptedRandom random;
    const double now = *toolkit::secondsFromLocalParts({2024, 3, 9, 14, 30, 0});
};

} // namespace

// Follows one full sheet through the import. Tops 0, 120 and 300 with a total depth of 450 give
// thicknesses 120, 180 and 150; stacked from the base, the interval tops lie at 150, 330 and 450.
// Elevations are the well head's less the depth: 1000, 880 and 700.
TEST_F(WellImportTest, DepthsWithVelocitiesBecomeTheBaseOfTheSection)
{
    model::Section s = standardSection();
    model::Lithology mowry;
    mowry.name = QStringLiteral("mowry");
    // Added before the import so that it is formation type 0 and the row "Mowry" has a type to
    // find. The interval then bears this type's spelling, not the row's.
    s.FmType.push_back(mowry);
    // Three numbers go into each new formation colour. Rows are taken in sheet order, so Dakota
    // uses the first three; Mowry already has a type and uses none.
    random.reals = {0.5, 0.25, 0.9999, 0.0, 0.1, 0.2};

    WellSheet sheet;
    // The Dakota row ends before the velocity column, and the two below it leave strike and dip
    // blank, so both a short row and empty cells are covered.
    sheet.grid = grid({"Formation\tTop\tLithology\tStrike\tDip\tVelocity",
                       "Dakota\t0\tsandstone\t120\t5",
                       "Mowry\t120\tdolomite\t\t\t3000",
                       "Mancos\t300\tDolomite\t\t\t2500"});
    sheet.headerLines = QStringLiteral("1");
    sheet.wellHeadElevation = QStringLiteral("1000");
    sheet.totalDepth = QStringLiteral("450");
    sheet.longitude = QStringLiteral("-105.5");
    sheet.unit = QStringLiteral("ft");
    // Column indexes in the order formation, top, lithology, strike, dip, velocity.
    sheet.columns = {0, 1, 2, 3, 4, 5};

    const welldata::WellImport result = welldata::importWell(s, sheet, now, random);
    // The count is an optional: a refused import holds no value and so never equals 3. Stopping
    // here keeps the interval checks below from running on a section without those intervals.
    ASSERT_EQ(result.added, 3) << result.error.toStdString();

    // From the base upward: the deepest top first.
    ASSERT_EQ(s.nIntervals(), 3);
    // Two-way time in milliseconds is 2 * thickness / velocity * 1000: Mancos 2 * 150 / 2500 gives
    // 120, mowry 2 * 180 / 3000 gives 120, Dakota 2 * 120 / 3000 gives 80. The last two columns
    // are indexes into the lithology and formation types; Dakota is formation 1 and Mancos 2
    // because new types are appended in row order.
    const struct {
        const char *name;
        double thickness, top, elevation, velocity, thickMS;
        qint64 type, fm;
    } expected[] = {
        {"Mancos", 150, 150, 700, 2500, 120, 5, 2},
        {"mowry", 180, 330, 880, 3000, 120, 5, 0},
        {"Dakota", 120, 450, 1000, 3000, 80, 1, 1}, // its velocity comes from below
    };
    // Intervals are numbered from 1 at the base, so interval k is compared with entry k - 1.
    for (qint64 k = 1; k <= 3; ++k) {
        const model::interval &iv = s.intervalAt(k);
        const auto &e = expected[k - 1];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(iv.name, QString::fromLatin1(e.name));
        EXPECT_DOUBLE_EQ(iv.thickness, e.thickness);
        EXPECT_DOUBLE_EQ(iv.top, e.top);
        EXPECT_DOUBLE_EQ(iv.elevation, e.elevation);
        EXPECT_DOUBLE_EQ(iv.velocity, e.velocity);
        EXPECT_DOUBLE_EQ(iv.thickMS, e.thickMS);
        EXPECT_EQ(iv.type, e.type);
        EXPECT_EQ(iv.kolor, s.lithType[size_t(e.type)].kolor);
        EXPECT_EQ(iv.FMType, e.fm);
        EXPECT_EQ(iv.method, "well data");
        // The sheet has a single longitude for the whole well, so both ends of each interval get
        // it.
        EXPECT_DOUBLE_EQ(iv.Long_top, -105.5);
        EXPECT_DOUBLE_EQ(iv.Long_base, -105.5);
        EXPECT_EQ(iv.Lat_top, 0) << "an empty latitude field is not stored";
        EXPECT_EQ(iv.year, 2024);
        EXPECT_EQ(iv.month, 3);
        EXPECT_EQ(iv.day, 9);
        EXPECT_EQ(iv.seconds, now) << "the date is kept when the section is saved";
        // Formation tops tell no grain size: none, not "clay" or "mud".
        EXPECT_EQ(iv.GS_top, -1);
        EXPECT_EQ(iv.GS_base, -1);
    }
    // Interval 3 is Dakota, the only row with a strike and a dip.
    EXPECT_EQ(s.intervalAt(3).strike, 120);
    EXPECT_EQ(s.intervalAt(3).dip, 5);

    // "dolomite" is added once, from the built-in list; "sandstone" is the
    // default "Sandstone".
    ASSERT_EQ(s.nLithologyTypes(), 6);
    const model::Lithology &dolomite = s.lithType[5];
    EXPECT_EQ(dolomite.name, "dolomite");
    EXPECT_EQ(dolomite.type, "carbonate");
    EXPECT_EQ(dolomite.width, 50);
    EXPECT_EQ(dolomite.kolor, model::makeColor(0x52, 0x7A, 0xF0));
    // The filter list runs parallel to the lithology types, so adding a type must add an entry
    // too, switched on.
    ASSERT_EQ(s.filterIntervals.size(), 6u);
    EXPECT_TRUE(s.filterIntervals[5]);

    // A formation type per name: "mowry" was there; the others get random colours.
    ASSERT_EQ(s.FmType.size(), 3u);
    EXPECT_EQ(s.FmType[1].name, "Dakota");
    // Each number is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.25 gives
    // 63.75 and so 63, 0.9999 gives 254.97 and so 254.
    EXPECT_EQ(s.FmType[1].kolor, model::makeColor(127, 63, 254));
    EXPECT_EQ(s.FmType[2].name, "Mancos");
    EXPECT_EQ(s.FmType[2].width, 50);

    EXPECT_EQ(s.units, "ft") << "an empty section takes the sheet's unit";
    EXPECT_TRUE(s.hasVelocity);
    // Importing a well switches the section to formations, which is why the heading and the type
    // name of the list's first row below come from the formation types.
    EXPECT_FALSE(s.colorByLithology);
    EXPECT_EQ(model::typeColumnHeading(s), "Formations");
    EXPECT_EQ(model::intervalListRows(s)[0].typeName, "Mancos");
}

// The same well as above, told in elevations: 1000 - 880 = 120, 880 - 700 = 180 and 700 - 550 =
// 150, listed from the base as 150, 180, 120.
TEST_F(WellImportTest, ElevationsWithoutVelocities)
{
    model::Section s = standardSection();
    // Set beforehand so that the check below proves the import clears it, rather than finding it
    // false from the start.
    s.hasVelocity = true;
    // The 7 in the first row stands in a column that nothing is assigned to, so it must not turn
    // up in any interval.
    WellSheet sheet = twoColumnSheet(grid({"A\t1000\t7", "B\t880", "C\t700"}));
    // With depths off, the tops are elevations that fall down the sheet, and the total depth field
    // holds the elevation of the well's bottom.
    sheet.depths = false;
    sheet.wellHeadElevation = QStringLiteral("1000");
    sheet.totalDepth = QStringLiteral("550");
    sheet.unit = QStringLiteral("ft");
    sheet.latitude = QStringLiteral("39.25");

    ASSERT_EQ(welldata::importWell(s, sheet, now, random).added, 3);
    EXPECT_FALSE(s.hasVelocity) << "no velocity column: the section has no velocities";
    EXPECT_EQ(s.units, "ft");
    const double thickness[] = {150, 180, 120};
    const double elevation[] = {700, 880, 1000};
    for (qint64 k = 1; k <= 3; ++k) {
        const model::interval &iv = s.intervalAt(k);
        EXPECT_DOUBLE_EQ(iv.thickness, thickness[k - 1]);
        EXPECT_DOUBLE_EQ(iv.elevation, elevation[k - 1]);
        // Without a velocity no two-way time can be worked out, so it stays 0.
        EXPECT_EQ(iv.thickMS, 0);
        EXPECT_EQ(iv.type, 0) << "no lithology column: the section's first type";
        EXPECT_EQ(iv.kolor, 0u);
        EXPECT_EQ(iv.strike, 0) << "an unassigned column reads as empty";
        EXPECT_DOUBLE_EQ(iv.Lat_base, 39.25);
    }
    EXPECT_EQ(s.nLithologyTypes(), 5);
}

// The lowest row has no next top to end at. It reaches to the total depth or bottom elevation when
// that lies below its top, as in 400 - 150 = 250 or 850 - 600 = 250. If the field is empty, level
// with the top or above it, the interval gets a thickness of 20.
TEST_F(WellImportTest, LastIntervalReachesTheBottomOfTheWell)
{
    const struct {
        const char *what;
        bool depths;
        const char *lastTops; // first and last top
        const char *totalDepth;
        double lastThickness;
    } cases[] = {
        {"depths, first top below the well head", true, "100\t150", "400", 250},
        {"depths, no total depth", true, "0\t150", "", 20},
        {"depths, total depth at the last top", true, "0\t150", "150", 20},
        {"depths, blanks around the total depth", true, "0\t150", " 1250.5 ", 1100.5},
        {"elevations, bottom below the last top", false, "900\t850", "600", 250},
        {"elevations, no bottom elevation", false, "900\t850", "", 20},
        {"elevations, bottom above the last top", false, "900\t850", "860", 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s = standardSection();
        const QStringList tops = QString::fromLatin1(c.lastTops).split(u'\t');
        // In the first case the first top is 100, yet only two intervals are expected: the stretch
        // between the well head and the first top gets none.
        WellSheet sheet = twoColumnSheet({{"A", tops[0]}, {"B", tops[1]}});
        sheet.depths = c.depths;
        sheet.wellHeadElevation = QStringLiteral("1000");
        sheet.totalDepth = QString::fromLatin1(c.totalDepth);
        ASSERT_EQ(welldata::importWell(s, sheet, now, random).added, 2);
        EXPECT_DOUBLE_EQ(s.intervalAt(1).thickness, c.lastThickness);
        // Depths are taken from the well head, 1000 - 150 = 850, while elevations are used as they
        // stand, whatever the well head field says.
        EXPECT_DOUBLE_EQ(s.intervalAt(1).elevation, c.depths ? 1000 - tops[1].toDouble() : tops[1].toDouble())
            << "the last row's elevation like the others'";
    }
}

// Runs the shared table of number cells through two columns that treat text differently: a bad top
// costs the whole row, a bad dip only its own value.
TEST_F(WellImportTest, ANumberCellIsReadWholeOrNamed)
{
    const auto &cells = importtest::kNumberCells;
    for (const auto &c : cells) {
        SCOPED_TRACE(c.cell);
        const QString cell = QString::fromLatin1(c.cell);
        // As a top: a row whose top is not a number is not added, and named;
        // the row above it reaches down to the next top.
        model::Section s = standardSection();
        // The cell sits between tops 0 and 200, so a numeric entry in the shared table must lie in
        // that range; outside it the tops would go back up and the sheet would be refused.
        WellSheet tops = twoColumnSheet({{"A", "0"}, {"X", cell}, {"B", "200"}});
        tops.totalDepth = QStringLiteral("300");
        welldata::WellImport result = welldata::importWell(s, tops, now, random);
        ASSERT_TRUE(result.added.has_value()) << result.error.toStdString();
        if (c.number) {
            ASSERT_EQ(s.nIntervals(), 3);
            // Interval 3 is A, which reaches from 0 down to the tested cell, so its thickness is
            // the number read.
            EXPECT_DOUBLE_EQ(s.intervalAt(3).thickness, *c.number);
            EXPECT_EQ(welldata::wellReport(result), QString());
        } else {
            ASSERT_EQ(s.nIntervals(), 2);
            // With the X row dropped, A is interval 2 and runs on to B at 200.
            EXPECT_DOUBLE_EQ(s.intervalAt(2).thickness, 200);
            EXPECT_EQ(welldata::wellReport(result).toStdString(),
                      "1 row was not added because the top column holds no number there (row 2).");
        }

        // As a dip: the dip stays as if the cell were empty, and the cell is named.
        s = standardSection();
        // Row B has no third cell. That reads as empty and must not be listed in the report.
        WellSheet dips = twoColumnSheet({{"A", "0", cell}, {"B", "100"}});
        dips.columns.dip = 2;
        result = welldata::importWell(s, dips, now, random);
        ASSERT_EQ(result.added, 2) << result.error.toStdString();
        EXPECT_EQ(s.intervalAt(2).dip, c.number.value_or(0));
        // The expected report hangs on the named flag and not on whether there is a number, which
        // lets the table hold cells that give no number and still go unreported.
        EXPECT_EQ(welldata::wellReport(result).toStdString(),
                  c.named ? "These cells hold no number and were read as empty: Dip \"" + std::string(c.cell)
                          + "\" (row 1)."
                          : "");
    }
}

// Of four rows only A and D have usable tops. A then runs from 0 to 50 and D from 50 to the total
// depth of 60, so the thicknesses are 50 and 10.
TEST_F(WellImportTest, ADecimalCommaIsNamedInEveryNumberCell)
{
    // A table of formation tops from a spreadsheet that writes decimal commas.
    model::Section s = standardSection();
    s.hasVelocity = true;
    WellSheet sheet;
    sheet.grid = grid({"Formation\tTop\tStrike\tDip\tVelocity", "A\t0\t120,5\t5\t3000,5", "B\t12,5\t\t\t",
                       "C\t30,75\t\t\t", "D\t50\t\t5,5\t2500"});
    sheet.headerLines = QStringLiteral("1");
    sheet.totalDepth = QStringLiteral("60");
    // The -1 leaves lithology unassigned, as this sheet has no such column; strike, dip and
    // velocity follow at 2, 3 and 4.
    sheet.columns = {0, 1, -1, 2, 3, 4};
    const welldata::WellImport result = welldata::importWell(s, sheet, now, random);
    ASSERT_EQ(result.added, 2) << result.error.toStdString();
    EXPECT_EQ(s.intervalAt(2).name, "A");
    EXPECT_DOUBLE_EQ(s.intervalAt(2).thickness, 50);
    EXPECT_EQ(s.intervalAt(2).strike, 0);
    // "3000,5" is read as empty, so A is filled from D beneath it, just as a blank velocity would
    // be.
    EXPECT_DOUBLE_EQ(s.intervalAt(2).velocity, 2500) << "none of its own: from below";
    EXPECT_DOUBLE_EQ(s.intervalAt(1).thickness, 10);
    EXPECT_EQ(s.intervalAt(1).dip, 0);
    // Row numbers count from the top of the grid with the header line included, so A is row 2.
    // Dropped rows are told first, then the cells read as empty, row by row.
    EXPECT_EQ(welldata::wellReport(result).toStdString(),
              "2 rows were not added because the top column holds no number there (rows 3 and 4).\n"
              "These cells hold no number and were read as empty: Strike \"120,5\" (row 2), Velocity "
              "\"3000,5\" (row 2) and Dip \"5,5\" (row 5).");

    // No row with a top that is a number: nothing to add, and said.
    model::Section t = standardSection();
    WellSheet none = twoColumnSheet(grid({"A\t0,5", "B\t12,5"}));
    const welldata::WellImport refused = welldata::importWell(t, none, now, random);
    // When no row at all can be used the import is refused: the count holds no value, rather than
    // 0.
    EXPECT_FALSE(refused.added.has_value());
    EXPECT_EQ(refused.error.toStdString(),
              "No well row holds a top that is a number (rows 1 and 2). Nothing was added.");
    EXPECT_EQ(t.nIntervals(), 0);

    // A top too large to use is told in the words of the reader of section
    // tables, apart from text that is no number.
    WellSheet huge = twoColumnSheet(grid({"A\t1e400", "B\t12,5"}));
    // 1e400 is beyond the range of a double. The section t is used again here and below, which
    // works because a refused import leaves it without intervals.
    EXPECT_EQ(welldata::importWell(t, huge, now, random).error.toStdString(),
              "No well row holds a top that can be used: row 2 holds no number and row 1 holds a number too "
              "large to use. Nothing was added.");
    huge = twoColumnSheet(grid({"A\t0", "B\t1e400", "C\t100"}));
    huge.totalDepth = QStringLiteral("300");
    const welldata::WellImport added = welldata::importWell(t, huge, now, random);
    // A and C remain: B is dropped for its size and A reaches down to C at 100.
    EXPECT_EQ(added.added, 2) << added.error.toStdString();
    EXPECT_EQ(welldata::wellReport(added).toStdString(),
              "1 row was not added because the top column holds a number too large to use there (row 2).");
}

// A cell that is no number costs a row or a value, but the sheet's own fields bear on the whole
// well, so text there refuses the import before anything is changed.
TEST_F(WellImportTest, ASheetFieldThatIsNoNumberRefusesTheWell)
{
    const struct {
        const char *field;
        bool depths;
        // A pointer to member, so one loop can write the typed text into a different field of the
        // sheet in each case.
        QString WellSheet::*text;
        const char *typed;
    } cases[] = {
        {"Elevation:", true, &WellSheet::wellHeadElevation, "1250,5"},
        {"Total Depth:", true, &WellSheet::totalDepth, "1250,5"},
        {"Bottom Elev:", false, &WellSheet::totalDepth, "600 m"},
        {"Longitude:", true, &WellSheet::longitude, "-105,5"},
        {"Latitude:", true, &WellSheet::latitude, "40.25N"},
        {"Elevation:", true, &WellSheet::wellHeadElevation, "1e400"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        model::Section s = standardSection();
        // Differs from the "m" of a standard section, so a unit overwritten during a refused
        // import would show.
        s.units = QStringLiteral("cm");
        // Elevations have to fall and depths have to grow. The grid is swapped for the depth cases
        // so that the tops are valid in both modes and only the field can cause the refusal.
        WellSheet sheet = twoColumnSheet(grid({"A\t900", "B\t800"}));
        sheet.depths = c.depths;
        if (c.depths)
            sheet.grid = grid({"A\t0", "B\t100"});
        sheet.*c.text = QString::fromLatin1(c.typed);
        const welldata::WellImport result = welldata::importWell(s, sheet, now, random);
        EXPECT_FALSE(result.added.has_value());
        const std::string what = std::string(c.typed) == "1e400"
            ? "a number too large to use"
            : "not a number. Write a number with a decimal point, such as 1250.5";
        EXPECT_EQ(result.error.toStdString(),
                  "The field \"" + std::string(c.field) + "\" holds \"" + std::string(c.typed)
                      + "\", which is " + what + ". Nothing was added.");
        EXPECT_EQ(s.nIntervals(), 0);
        EXPECT_TRUE(s.FmType.empty());
        EXPECT_EQ(s.units, "cm");
    }
}

// Adds a well in feet beneath a section measured in metres. The well is 20 ft + 10 ft = 9.144 m
// thick, and everything that was there moves up by that much and by two interval numbers.
TEST_F(WellImportTest, SectionWithDataKeepsItsUnitItsSamplesAndItsMethods)
{
    model::Section s = standardSection();
    s.units = QStringLiteral("m");
    // Pushed from the base up: 4 m, then 6 m on top of it.
    for (double t : {4.0, 6.0}) {
        model::interval iv;
        iv.thickness = t;
        iv.method = QStringLiteral("tape");
        s.intervals.push_back(iv);
    }
    // Lies 3 m into the second interval, hence 4 + 3 = 7 m above the base.
    model::Sample sample;
    sample.Interval_num = 2;
    sample.DistAboveBase = 7;
    sample.distWithinInverval = 3;
    s.samples.push_back(sample);

    // 1000 ft/s becomes 304.8 m/s, so velocities are converted along with the thicknesses.
    WellSheet sheet = twoColumnSheet(grid({"A\t0\t1000", "B\t10\t"}));
    sheet.columns.velocity = 2;
    sheet.totalDepth = QStringLiteral("30");
    sheet.unit = QStringLiteral("ft");

    ASSERT_EQ(welldata::importWell(s, sheet, now, random).added, 2);
    // Only an empty section takes the sheet's unit. This one holds intervals, so the well's
    // numbers are converted to its unit instead.
    EXPECT_EQ(s.units, "m");
    ASSERT_EQ(s.nIntervals(), 4);
    EXPECT_DOUBLE_EQ(s.intervalAt(1).thickness, 6.096); // B: 20 ft
    EXPECT_DOUBLE_EQ(s.intervalAt(2).thickness, 3.048); // A: 10 ft
    EXPECT_DOUBLE_EQ(s.intervalAt(2).velocity, 304.8);
    // No well head elevation is given and it counts as 0: A starts at 0, and B, 10 ft down, at
    // -3.048 m.
    EXPECT_DOUBLE_EQ(s.intervalAt(2).elevation, 0);
    EXPECT_DOUBLE_EQ(s.intervalAt(1).elevation, -3.048);
    EXPECT_EQ(s.intervalAt(3).method, "tape") << "the old intervals keep their method";
    EXPECT_EQ(s.intervalAt(4).method, "tape");
    // 9.144 m of well under the old 4 + 6 = 10 m.
    EXPECT_DOUBLE_EQ(s.intervalAt(4).top, 9.144 + 10);
    EXPECT_EQ(s.samples[0].Interval_num, 4) << "the sample stays on its interval";
    EXPECT_DOUBLE_EQ(s.samples[0].DistAboveBase, 7 + 9.144);
    // The distance within the interval is relative to the interval's own base, so the shift leaves
    // it alone.
    EXPECT_DOUBLE_EQ(s.samples[0].distWithinInverval, 3);
}

// Tops must run down the sheet, growing as depths and falling as elevations, and both the
// formation and the top column must be assigned. Breaking either rule refuses the whole sheet, not
// just the row.
TEST_F(WellImportTest, RowsThatGiveNoThicknessAreRefusedAndNothingChanges)
{
    const struct {
        const char *what;
        std::vector<QStringList> rows;
        bool depths;
        // Cases give only the formation and top columns; the other columns keep their defaults.
        welldata::WellColumns columns;
        const char *named; // in the message
    } cases[] = {
        {"depths going up", grid({"A\t0", "B\t300", "C\t120"}), true, {0, 1}, "row 3 (\"C\", top 120)"},
        {"elevations going up", grid({"A\t800", "B\t900"}), false, {0, 1}, "row 2 (\"B\", top 900)"},
        {"no top column", grid({"A\t0", "B\t10"}), true, {0, -1}, "the formation and the top"},
        {"no formation column", grid({"A\t0", "B\t10"}), true, {-1, 1}, "the formation and the top"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s = standardSection();
        s.units = QStringLiteral("cm");
        // A successful import without velocities would clear this flag, and any successful one
        // would turn off colouring by lithology. Finding both still set shows that the refusal
        // came before such changes.
        s.hasVelocity = true;
        WellSheet sheet;
        sheet.grid = c.rows;
        sheet.depths = c.depths;
        sheet.columns = c.columns;
        sheet.unit = QStringLiteral("ft");
        const welldata::WellImport result = welldata::importWell(s, sheet, now, random);
        EXPECT_FALSE(result.added.has_value());
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.named))) << result.error.toStdString();
        EXPECT_EQ(s.nIntervals(), 0);
        EXPECT_TRUE(s.FmType.empty());
        EXPECT_EQ(s.units, "cm");
        EXPECT_TRUE(s.hasVelocity);
        EXPECT_TRUE(s.colorByLithology);
    }
}

// With no lithology types to fall back on, rows without a lithology share a single type named
// "unspecified", made once. B has an empty cell and C has no cell at all; both get type 1, after
// A's "shale".
TEST_F(WellImportTest, RowsWithoutLithologyInASectionWithoutTypesAreUnspecified)
{
    model::Section s;
    WellSheet sheet = twoColumnSheet(grid({"A\t0\tshale", "B\t10\t", "C\t20"}));
    sheet.columns.lithology = 2;
    ASSERT_EQ(welldata::importWell(s, sheet, now, random).added, 3);
    ASSERT_EQ(s.nLithologyTypes(), 2);
    EXPECT_EQ(s.lithType[0].name, "shale");
    EXPECT_EQ(s.lithType[1].name, "unspecified");
    EXPECT_EQ(s.intervalAt(1).type, 1); // C
    EXPECT_EQ(s.intervalAt(2).type, 1); // B
    EXPECT_EQ(s.intervalAt(3).type, 0); // A
    EXPECT_EQ(s.intervalAt(1).kolor, s.lithType[1].kolor);

    // A second well finds the type again, by any letter case.
    model::Section t;
    t.lithType.push_back(model::Lithology{50, 0, QStringLiteral("Unspecified rock"), {}, {}});
    // The type was pushed by hand, so its filter entry has to be added by hand as well to keep the
    // two lists of equal length.
    t.filterIntervals.assign(1, true);
    WellSheet other = twoColumnSheet(grid({"A\t0"}));
    ASSERT_EQ(welldata::importWell(t, other, now, random).added, 1);
    EXPECT_EQ(t.intervalAt(1).type, 0);
    EXPECT_EQ(t.nLithologyTypes(), 1);
}

// Lithologies and formations are matched on the whole name, ignoring case, and the lowest index
// wins. So "shale" is type 3 though "SHALE" is type 5, and "SAND" finds the "sand" that the row
// before it added as type 6.
TEST_F(WellImportTest, NamesAreFoundWholeByAnyLetterCaseTheFirstThatBearsThemWinning)
{
    // The section's own types, one name twice; rows that name them in other
    // letter cases, or only a part of one.
    model::Section s = standardSection(); // Conglomerate, Sandstone, Siltstone, Shale, Gap
    s.lithType.push_back(model::Lithology{50, 0, QStringLiteral("SHALE"), {}, {}});
    s.filterIntervals.push_back(true);
    // The two names differ only in case, and their first letter is outside ASCII, so the match
    // must fold case for such letters too.
    s.FmType.push_back(model::Lithology{50, 0, QStringLiteral("\u00C4rmel"), {}, {}});
    s.FmType.push_back(model::Lithology{50, 0, QStringLiteral("\u00E4RMEL"), {}, {}});
    WellSheet sheet = twoColumnSheet(grid(
        {"\u00C4RMEL\t0\tshale", "\u00E4rmel beds\t10\tsand", "\u00C4rmel Beds\t20\tSAND", "Gap\t30\tgap"}));
    sheet.columns.lithology = 2;
    ASSERT_EQ(welldata::importWell(s, sheet, now, random).added, 4);
    const struct {
        const char *name; // as the interval keeps it: its formation type's name
        qint64 type, fm;
    } expected[] = {
        {"Gap", 4, 3},
        {"\u00E4rmel beds", 6, 2},
        {"\u00E4rmel beds", 6, 2},
        {"\u00C4rmel", 3, 0},
    };
    for (qint64 k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // Read as UTF-8, unlike the plain names in earlier tests, since a Latin-1 reading would
        // split the accented letter in two.
        EXPECT_EQ(s.intervalAt(k).name, QString::fromUtf8(expected[k - 1].name));
        EXPECT_EQ(s.intervalAt(k).type, expected[k - 1].type);
        EXPECT_EQ(s.intervalAt(k).FMType, expected[k - 1].fm);
    }
    // "sand" is a type of its own, not a part of "Sandstone".
    ASSERT_EQ(s.nLithologyTypes(), 7);
    EXPECT_EQ(s.lithType[6].name, "sand");
    EXPECT_EQ(s.FmType.size(), 4u);

    // Rows without a lithology in a section without types take the first
    // type whose name holds "unspecified", made by a row before or made for
    // them and found by a later row by its name.
    model::Section t;
    // A creates "Unspecified silt" as type 0. B, left empty, takes it because the name contains
    // the word. C names a lithology, so the whole name must match; it does not, and type 1 is
    // added.
    WellSheet sheet2 = twoColumnSheet(grid({"A\t0\tUnspecified silt", "B\t10\t", "C\t20\tUNSPECIFIED"}));
    sheet2.columns.lithology = 2;
    ASSERT_EQ(welldata::importWell(t, sheet2, now, random).added, 3);
    // The extra parentheses keep the preprocessor from taking the commas inside the arrays as
    // separators between macro arguments. Listing intervals 3, 2, 1 puts the types in sheet order.
    EXPECT_EQ((std::array<qint64, 3>{t.intervalAt(3).type, t.intervalAt(2).type, t.intervalAt(1).type}),
              (std::array<qint64, 3>{0, 0, 1}));
    model::Section u;
    // The reverse order: the empty first row makes "unspecified", C then matches that name whole
    // in another case, and D takes it again, so one type serves all three.
    WellSheet sheet3 = twoColumnSheet(grid({"B\t0\t", "C\t10\tUNSPECIFIED", "D\t20\t"}));
    sheet3.columns.lithology = 2;
    ASSERT_EQ(welldata::importWell(u, sheet3, now, random).added, 3);
    EXPECT_EQ(u.nLithologyTypes(), 1);
    EXPECT_EQ(u.lithType[0].name, "unspecified");
    EXPECT_EQ((std::array<qint64, 3>{u.intervalAt(3).type, u.intervalAt(2).type, u.intervalAt(1).type}),
              (std::array<qint64, 3>{0, 0, 0}));
}

// With three rows, an empty field or 0 skips none and 1 leaves two. The entry "-1" acts like 1.
// Skipping as many rows as there are, or more, refuses the import.
TEST_F(WellImportTest, HeaderLinesAreSkipped)
{
    const struct {
        const char *header;
        qint64 added; // 0: refused
        const char *error;
    } cases[] = {
        {"", 3, ""},
        {"0", 3, ""},
        {"1", 2, ""},
        {"-1", 2, ""},
        {"2", 1, ""},
        {"3", 0,
         "The grid holds 3 rows and \"# of Header Lines:\" skips 3, so no well row is left. Enter "
         "fewer header lines. Nothing was added."},
        {"999", 0, "skips 999, so no well row is left"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        model::Section s = standardSection();
        WellSheet sheet = twoColumnSheet(grid({"A\t0", "B\t10", "C\t20"}));
        sheet.headerLines = QString::fromLatin1(c.header);
        sheet.unit = QStringLiteral("in");
        const welldata::WellImport result = welldata::importWell(s, sheet, now, random);
        // Zero is only this table's mark for a refusal; the result itself then holds no count.
        if (c.added == 0) {
            EXPECT_FALSE(result.added.has_value());
            EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
            EXPECT_EQ(s.nIntervals(), 0);
            EXPECT_EQ(s.units, "m") << "a refusal changes nothing";
            EXPECT_TRUE(s.colorByLithology);
            continue;
        }
        ASSERT_EQ(result.added, c.added);
        EXPECT_EQ(s.nIntervals(), c.added);
        EXPECT_EQ(s.units, "in");
        EXPECT_FALSE(s.colorByLithology);
    }

    // An empty grid has no well row either.
    model::Section s = standardSection();
    // Has its own message, apart from the one about header lines, since nothing was skipped here.
    const welldata::WellImport empty = welldata::importWell(s, twoColumnSheet({}), now, random);
    EXPECT_FALSE(empty.added.has_value());
    EXPECT_EQ(empty.error,
              "The grid holds no rows. Paste the table of formation tops into it first. Nothing was added.");
}

// Equal neighbours are allowed; only a top that goes back up is refused. Depths 0, 50, 50, 80 give
// 50, 0 and 30, plus 20 for the last row without a total depth, which from the base reads 20, 30,
// 0, 50.
TEST_F(WellImportTest, EqualTopsGiveAnIntervalOfNoThickness)
{
    // A formation the well does not hold is listed with the next one's top.
    const struct {
        const char *what;
        std::vector<QStringList> rows;
        bool depths;
        std::vector<double> thicknesses; // from the base up
    } cases[] = {
        {"depths", grid({"A\t0", "B\t50", "C\t50", "D\t80"}), true, {20, 30, 0, 50}},
        {"elevations", grid({"A\t900", "B\t900", "C\t850"}), false, {20, 50, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s = standardSection();
        WellSheet sheet = twoColumnSheet(c.rows);
        sheet.depths = c.depths;
        ASSERT_EQ(welldata::importWell(s, sheet, now, random).added, qint64(c.rows.size()));
        std::vector<double> got;
        for (const model::interval &iv : s.intervals)
            got.push_back(iv.thickness);
        // Compared exactly: these are small whole numbers, whose differences a double holds
        // without rounding.
        EXPECT_EQ(got, c.thicknesses);
    }
}

TEST_F(WellImportTest, WhatTheTableCannotReadBackIsRefusedWholeAndWhatIsTakenReadsBack)
{
    // A read gives an interval without a velocity its neighbour's, so every
    // thickness of the section may meet every velocity, old or new.
    const struct {
        // A double ends near 1.8e308. The first case needs 2000 * 1e306 / 0.001 = 2e309 times a
        // thousand, which overflows; the next two overflow in the same way with thickness and
        // velocity coming from opposite sides. In the fourth the depths fit singly but 1e308 +
        // 1e308 does not. In the last, 2000 * 1e302 / 2 = 1e305 still fits.
        const char *what;
        double oldThickness, oldVelocity; // the section's one interval
        std::vector<QStringList> rows;    // formation, depth, velocity
        const char *totalDepth;
        const char *error; // empty: imported
    } cases[] = {
        {"a thick interval beside a slow velocity of the well", 1, 0, grid({"A\t0\t0.001", "B\t1\t"}),
         "1e306",
         "The interval of row 2 (\"B\", top 1) is too thick for a two-way time at the section's "
         "velocities. Nothing was added."},
        {"a thick interval of the well beside the section's slow velocity", 1, 1e-9,
         grid({"A\t0", "B\t1e300"}), "",
         "The interval of row 1 (\"A\", top 0) is too thick for a two-way time at the section's "
         "velocities. Nothing was added."},
        {"a slow velocity of the well beside a thick interval of the section", 1e300, 0,
         grid({"A\t0\t1e-10", "B\t5\t"}), "",
         "The velocity in row 1 (\"A\", top 0) is too slow for a two-way time of the section's "
         "thicknesses. Nothing was added."},
        {"a well deeper than a section can be", 1e308, 0, grid({"A\t0", "B\t1e308"}), "",
         "The numbers in row 1 (\"A\", top 0) are too large for a section. Nothing was added."},
        {"large but storable", 1, 2, grid({"A\t0\t3000", "B\t1e302\t"}), "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model::Section s = standardSection();
        model::interval old;
        old.thickness = c.oldThickness;
        old.velocity = c.oldVelocity;
        old.top = c.oldThickness;
        old.year = 2024;
        old.month = old.day = 1;
        s.intervals.push_back(old);
        s.hasVelocity = c.oldVelocity > 0;
        model::extrapolateVelocities(s);
        WellSheet sheet = twoColumnSheet(c.rows);
        // Cases whose first row has only two cells have no velocity column, so it is left
        // unassigned.
        sheet.columns.velocity = c.rows.front().size() > 2 ? 2 : -1;
        sheet.totalDepth = QString::fromLatin1(c.totalDepth);
        const welldata::WellImport result = welldata::importWell(s, sheet, now, random);
        EXPECT_EQ(result.error.toStdString(), std::string(c.error));
        // Tests the first character: an empty message marks the case that must be imported.
        if (*c.error) {
            EXPECT_FALSE(result.added.has_value());
            EXPECT_EQ(s.nIntervals(), 1);
            EXPECT_TRUE(s.FmType.empty());
            EXPECT_EQ(s.intervalAt(1).velocity, c.oldVelocity);
        } else {
            EXPECT_EQ(result.added, 2);
        }
        // What the section holds, the table writes and reads back.
        const QString table = sectiontable::writeDataTable(s);
        // Reached after refusals as well, so a section left as it was must also survive writing
        // and reading. Starting from an empty section in Replace mode, the interval count can come
        // only from the table.
        const sectiontable::ReadOutcome back = sectiontable::readSectionTable(
            QStringView(table), model::Section(), sectiontable::ReadMode::Replace);
        EXPECT_TRUE(back) << sectiontable::failureText(back.failure).toStdString();
        if (back) {
            EXPECT_EQ(back.result->section.nIntervals(), s.nIntervals());
        }
    }
}

// The well rows are held to what File > Open reads back of the section's
// saved table: rows that would take it past are refused, nothing added (not
// even a type or the sheet's unit); rows that fit keep the size they made.
TEST_F(WellImportTest, RowsTheSavedTableWouldNotReadBackAreRefused)
{
    model::Section s = standardSection();
    const WellSheet sheet = twoColumnSheet(grid({"Dakota\t0", "Mowry\t120", "Mancos\t300"}));
    // A trial import into a copy measures how large the section would become, while s stays
    // untouched for the runs under a budget.
    model::Section fits = s;
    ASSERT_EQ(welldata::importWell(fits, sheet, now, random).added, 3);
    const model::TableSize made = model::tableSize(fits);
    const QString beforeText = sectiontable::formatDataTable(s);
    const size_t formations = s.FmType.size();

    // One less than the result costs to read, so the import has to fail by the smallest possible
    // margin.
    model::setReadingBudget(model::readingCost(made) - 1);
    const welldata::WellImport refused = welldata::importWell(s, sheet, now, random);
    // Reset straight after the call and ahead of the checks: the budget is not part of the section
    // or the fixture, and an ASSERT that returned early would leave it set for later tests.
    model::setReadingBudget(0);
    EXPECT_FALSE(refused.added);
    EXPECT_TRUE(
        refused.error.startsWith(QStringLiteral("The section would be too large to open again once saved: ")))
        << refused.error.toStdString();
    EXPECT_TRUE(refused.error.endsWith(QStringLiteral(". Nothing was added.")));
    // Comparing the whole formatted table catches changes that the interval count alone would not
    // show.
    EXPECT_EQ(sectiontable::formatDataTable(s), beforeText);
    EXPECT_EQ(s.FmType.size(), formations);

    // Exactly the cost is enough, so the limit is inclusive. The same section is used again, which
    // also shows that the refused attempt left nothing behind that adds to its size.
    model::setReadingBudget(model::readingCost(made));
    const welldata::WellImport taken = welldata::importWell(s, sheet, now, random);
    model::setReadingBudget(0);
    ASSERT_EQ(taken.added, 3) << taken.error.toStdString();
    const model::TableSize kept = model::tableSize(s);
    // Emptying the cache forces a fresh count, so the next line checks that the size kept during
    // the import agrees with one worked out from nothing.
    s.tableSizeCache = {};
    EXPECT_EQ(kept, model::tableSize(s));
    // What it made, saved, is read back within what that size allows.
    model::setReadingBudget(model::readingCost(kept));
    // The view points into a temporary string, which lives until this whole statement ends and so
    // outlasts the read.
    const sectiontable::ReadOutcome again = sectiontable::readSectionTable(
        QStringView(sectiontable::formatDataTable(s)), standardSection(), sectiontable::ReadMode::Replace);
    model::setReadingBudget(0);
    ASSERT_TRUE(again) << again.failure.reason.toStdString();
    EXPECT_EQ(again.result->section.nIntervals(), s.nIntervals());
}
