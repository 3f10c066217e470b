#include "model/column_tops.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/vocabularies.h"
#include "toolkit/dates.h"
#include "toolkit/random.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace model;

namespace {

Sample sampleIn(qint64 intervalNum, double aboveBase, const char *id)
{
    Sample s;
    s.Interval_num = intervalNum;
    s.DistAboveBase = aboveBase;
    s.distWithinInverval = 0.25;
    s.ID = QString::fromLatin1(id);
    return s;
}

// Three intervals of 2, 3 and 5 with the built-in types and vocabularies.
Section threeIntervals()
{
    Section s;
    StandardDataTypes(s);
    for (double t : {2.0, 3.0, 5.0}) {
        interval iv;
        iv.thickness = t;
        iv.name = QStringLiteral("F%1").arg(t);
        s.intervals.push_back(iv);
    }
    return s;
}

// A page that passes the check: date 2021-3-7 14:05:09, first lithology.
IntervalPageEntry goodPage()
{
    IntervalPageEntry p;
    p.thickness = QStringLiteral("4");
    p.yearText = QStringLiteral("2021");
    p.monthRow = 2;
    p.dayRow = 6;
    p.time = QStringLiteral("14:05:09");
    p.lithRow = 0;
    return p;
}

IntervalValues valuesOf(const Section &s, const IntervalPageEntry &p, qint64 edited = 0)
{
    const IntervalPageCheck c = checkIntervalPage(s, p, edited);
    EXPECT_TRUE(c.values.has_value()) << c.error.toStdString();
    return c.values.value_or(IntervalValues{});
}

std::vector<std::pair<qint64, double>> placesOf(const Section &s)
{
    std::vector<std::pair<qint64, double>> out;
    for (const Sample &x : s.samples)
        out.emplace_back(x.Interval_num, x.DistAboveBase);
    return out;
}

} // namespace

TEST(IntervalList, RowsSumThicknessesAndNameTheTypeByColouringMode)
{
    Section s;
    StandardDataTypes(s);
    s.FmType.push_back(Lithology{50, 0, QStringLiteral("Navajo"), {}, {}});
    const double thick[] = {2.5, 1.0, 0.4, 0.0, -1.5};
    for (size_t i = 0; i < std::size(thick); ++i) {
        interval iv;
        iv.thickness = thick[i];
        iv.type = i == 4 ? 99 : qint64(i % 2); // the last names no lithology type
        iv.FMType = i == 1 ? 7 : 0;             // the second names no formation type
        // The third has no formation: FMType 0 without a name is none.
        iv.name = i == 2 ? QString() : QStringLiteral("Navajo");
        s.intervals.push_back(iv);
    }
    const QString lith0 = s.lithType[0].name, lith1 = s.lithType[1].name;
    const std::vector<std::vector<QString>> want = {
        {"1", "2.5", "2.5", lith0}, {"2", "1.0", "3.5", lith1}, {"3", "0.4", "3.9", lith0},
        {"4", "0.0", "3.9", lith1}, {"5", "-1.5", "2.4", ""},
    };
    auto rows = intervalListRows(s);
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].number, want[i][0]);
        EXPECT_EQ(rows[i].thickness, want[i][1]);
        EXPECT_EQ(rows[i].cumulative, want[i][2]);
        EXPECT_EQ(rows[i].typeName, want[i][3]);
    }
    EXPECT_EQ(typeColumnHeading(s), QStringLiteral("Lithologies"));

    s.colorByLithology = false;
    rows = intervalListRows(s);
    EXPECT_EQ(typeColumnHeading(s), QStringLiteral("Formations"));
    EXPECT_EQ(rows[0].typeName, QStringLiteral("Navajo"));
    EXPECT_EQ(rows[1].typeName, QString());
    EXPECT_EQ(rows[2].typeName, QString());
}

TEST(IntervalList, CumulativeColumnSumsThicknessEvenInTwoWayTime)
{
    Section s;
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    for (double t : {10.0, 20.0}) {
        interval iv;
        iv.thickness = t;
        iv.velocity = 1000;
        iv.thickMS = 999;
        s.intervals.push_back(iv);
    }
    EXPECT_EQ(intervalListRows(s)[1].cumulative, QStringLiteral("30.0"));
}

TEST(IntervalPage, PositionsShowOnlyWhenRecordedAndWithinBounds)
{
    struct Case {
        double lon, lat;
        const char *lonText, *latText;
    } cases[] = {
        {0, 0, "", ""},          {0, 12, "0", "12"},         {200, 10, "200", "10"},
        {400, 10, "", "10"},     {-20.5, -95, "-20.5", ""},  {-360, 90, "-360", "90"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lon);
        Section s;
        interval iv;
        iv.Long_base = c.lon;
        iv.Lat_base = c.lat;
        iv.Long_top = c.lon;
        iv.Lat_top = c.lat;
        s.intervals.push_back(iv);
        const IntervalPageTexts t = intervalPageTexts(s, 1);
        EXPECT_EQ(t.longBase, QString::fromLatin1(c.lonText));
        EXPECT_EQ(t.latBase, QString::fromLatin1(c.latText));
        EXPECT_EQ(t.longTop, QString::fromLatin1(c.lonText));
        EXPECT_EQ(t.latTop, QString::fromLatin1(c.latText));
    }
}

TEST(IntervalPage, TextsOfOneInterval)
{
    Section s = threeIntervals();
    s.lithType.push_back(Lithology{60, 0, QStringLiteral("Limestone"), QStringLiteral("carbonate"), {}});
    const qint64 carbonate = s.nLithologyTypes() - 1;
    s.intervals.change(1, [&](interval &iv) {
        iv.type = carbonate;
        iv.GS_top = -1;
        iv.GS_base = 3;
        iv.day = 0;
        iv.month = 12;
        iv.year = 2015;
        iv.baseBoundary = 2;
        iv.seconds = *toolkit::secondsFromLocalParts({2021, 3, 7, 7, 4, 9});
        iv.strike = 0;
        iv.dip = 12.5;
    });

    const IntervalPageTexts t = intervalPageTexts(s, 2);
    EXPECT_EQ(t.caption, QStringLiteral("Interval 2 details"));
    EXPECT_EQ(t.name, QStringLiteral("F3"));
    EXPECT_EQ(t.thickness, QStringLiteral("3"));
    EXPECT_EQ(t.strike, QStringLiteral("0"));
    EXPECT_EQ(t.dip, QStringLiteral("12.5"));
    EXPECT_EQ(t.time, QStringLiteral("07:04:09"));
    EXPECT_EQ(t.dayRow, -1);
    EXPECT_EQ(t.monthRow, 11);
    ASSERT_EQ(t.yearRows.size(), 21);
    EXPECT_EQ(t.yearRows.front(), QStringLiteral("2005"));
    EXPECT_EQ(t.yearRows.at(10), QStringLiteral("2015"));
    EXPECT_EQ(t.yearRows.back(), QStringLiteral("2025"));
    EXPECT_EQ(t.lithRow, carbonate);
    EXPECT_EQ(t.contactRow, 2);
    EXPECT_EQ(t.gsTopRow, -1);
    EXPECT_EQ(t.gsBaseRow, 3);
    EXPECT_EQ(grainSizeVocabulary(s, carbonate).size(), 5);
    EXPECT_EQ(grainSizeVocabulary(s, 999).size(), 11); // no type: clastic
    EXPECT_EQ(yearRows(0).front(), QStringLiteral("-10"));
    EXPECT_EQ(timeOfDayText(std::nan("")), QString());
}

TEST(IntervalPageCheck, RefusesBadFieldsWithAMessageAndReadsGoodOnes)
{
    Section s = threeIntervals();
    // Each message names the field and quotes what was typed.
    struct Bad {
        QString IntervalPageEntry::*field;
        const char *text;
        const char *message;
    } bad[] = {
        {&IntervalPageEntry::thickness, "abc", "Thickness: \"abc\" is not a number."},
        {&IntervalPageEntry::thickness, "1,5", "Thickness: \"1,5\" is not a number."},
        {&IntervalPageEntry::thickness, "-0.5", "Thickness: \"-0.5\" must not be negative."},
        {&IntervalPageEntry::thickness, "1e999", "Thickness: \"1e999\" is a number too large to use."},
        {&IntervalPageEntry::strike, "1e999", "Strike: \"1e999\" is a number too large to use."},
        {&IntervalPageEntry::dip, "12x", "Dip: \"12x\" is not a number."},
        {&IntervalPageEntry::elevation, "nan", "Elevation: \"nan\" is not a number."},
        {&IntervalPageEntry::longBase, "east", "Base longitude: \"east\" is not a number."},
        {&IntervalPageEntry::longBase, "360.5", "Base longitude: \"360.5\" is not between -360 and 360."},
        {&IntervalPageEntry::longTop, "-361", "Top longitude: \"-361\" is not between -360 and 360."},
        {&IntervalPageEntry::latTop, "--1", "Top latitude: \"--1\" is not a number."},
        {&IntervalPageEntry::latTop, "90.01", "Top latitude: \"90.01\" is not between -90 and 90."},
        {&IntervalPageEntry::latBase, "-91", "Base latitude: \"-91\" is not between -90 and 90."},
        {&IntervalPageEntry::time, "25:99",
         "Time: \"25:99\" is not a time of day. Please enter the time as hh:mm:ss."},
        {&IntervalPageEntry::time, "24:00:00",
         "Time: \"24:00:00\" is not a time of day. Please enter the time as hh:mm:ss."},
        {&IntervalPageEntry::time, "", "Time: \"\" is not a time of day. Please enter the time as hh:mm:ss."},
        {&IntervalPageEntry::time, "noon",
         "Time: \"noon\" is not a time of day. Please enter the time as hh:mm:ss."},
    };
    for (const Bad &b : bad) {
        IntervalPageEntry p = goodPage();
        p.*b.field = QString::fromLatin1(b.text);
        const IntervalPageCheck c = checkIntervalPage(s, p, 0);
        SCOPED_TRACE(b.text);
        EXPECT_FALSE(c.values.has_value());
        EXPECT_EQ(c.error, QString::fromLatin1(b.message));
    }
    // The bounds themselves and a short time are accepted.
    {
        IntervalPageEntry p = goodPage();
        p.longBase = QStringLiteral("-360");
        p.latTop = QStringLiteral("90");
        p.time = QStringLiteral("9:05");
        const IntervalValues v = valuesOf(s, p);
        EXPECT_EQ(v.longBase, -360.0);
        EXPECT_EQ(v.latTop, 90.0);
        EXPECT_EQ(v.seconds, *toolkit::secondsFromLocalParts({2021, 3, 7, 9, 5, 0}));
    }

    // A wrong date names the date, not the time.
    const struct {
        qint64 dayRow, monthRow;
        const char *year;
        const char *message;
    } dates[] = {
        {29, 1, "2021", "February 30 is not a valid date."},
        {30, 3, "2021", "April 31 is not a valid date."},
        {28, 1, "2023", "February 29, 2023 is not a valid date."},
        {-1, 1, "2021", "Please choose the day, the month and the year."},
        {0, 0, "", "Please choose the day, the month and the year."},
        {0, 0, "10000", "The year 10000 lies outside the years 1 to 9999."},
    };
    for (const auto &d : dates) {
        IntervalPageEntry p = goodPage();
        p.dayRow = d.dayRow;
        p.monthRow = d.monthRow;
        p.yearText = QString::fromLatin1(d.year);
        const IntervalPageCheck c = checkIntervalPage(s, p, 0);
        EXPECT_FALSE(c.values.has_value());
        EXPECT_EQ(c.error, QString::fromLatin1(d.message));
    }
    IntervalPageEntry leap = goodPage();
    leap.dayRow = 28;
    leap.monthRow = 1;
    leap.yearText = QStringLiteral("2024");
    EXPECT_EQ(valuesOf(s, leap).day, 29);

    IntervalPageEntry noLith = goodPage();
    noLith.lithRow = -1;
    EXPECT_FALSE(checkIntervalPage(s, noLith, 0).values.has_value());
    noLith.lithRow = s.nLithologyTypes();
    EXPECT_FALSE(checkIntervalPage(s, noLith, 0).values.has_value());

    IntervalPageEntry p = goodPage();
    p.longBase = QStringLiteral("-110.5");
    p.latBase = QStringLiteral("  "); // blanks are not empty: 0
    p.strike = QString();
    p.dip = QStringLiteral(" 12 ");
    p.velocity = QStringLiteral("junk"); // hidden while the section has no velocities
    p.gsTopRow = 4;
    p.gsBaseRow = 50; // no such row
    const IntervalValues v = valuesOf(s, p);
    EXPECT_EQ(v.longBase, -110.5);
    EXPECT_EQ(v.latBase, 0.0);
    EXPECT_FALSE(v.longTop.has_value());
    EXPECT_FALSE(v.velocity.has_value());
    EXPECT_EQ(v.thickness, 4.0);
    EXPECT_EQ(v.strike, 0.0);
    EXPECT_EQ(v.dip, 12.0);
    EXPECT_EQ(v.day, 7);
    EXPECT_EQ(v.month, 3);
    EXPECT_EQ(v.year, 2021);
    EXPECT_EQ(v.seconds, *toolkit::secondsFromLocalParts({2021, 3, 7, 14, 5, 9}));
    EXPECT_EQ(v.GS_top, 4);
    EXPECT_EQ(v.GS_base, -1);

    s.hasVelocity = true;
    EXPECT_EQ(checkIntervalPage(s, p, 0).error, QStringLiteral("Sonic Velocity: \"junk\" is not a number."));
    p.velocity = QStringLiteral("-1500");
    EXPECT_EQ(checkIntervalPage(s, p, 0).error, QStringLiteral("Sonic Velocity: \"-1500\" must not be negative."));
    p.velocity = QString();
    EXPECT_EQ(valuesOf(s, p).velocity, 0.0);
}

TEST(IntervalPageCheck, ThicknessAndVelocityKeepTheColumnFinite)
{
    // Two thicknesses of 1e308 would make the section's top infinite.
    Section s = threeIntervals();
    s.changeInterval(2, [&](auto &e) { e.thickness = 1e308; });
    IntervalPageEntry p = goodPage();
    p.thickness = QStringLiteral("1e308");
    const QString tooLarge =
        QStringLiteral("Thickness: \"1e308\" would make the section's total thickness too large.");
    EXPECT_EQ(checkIntervalPage(s, p, 0).error, tooLarge); // a new interval
    EXPECT_EQ(checkIntervalPage(s, p, 1).error, tooLarge); // interval 1 made that thick
    // Interval 2 itself may keep the thickness it has.
    EXPECT_EQ(valuesOf(s, p, 2).thickness, 1e308);

    // Two-way times must stay finite too, also those that a read completes
    // from a neighbour's velocity: any thickness may meet any velocity.
    s.changeInterval(2, [&](auto &e) { e.thickness = 2; });
    s.hasVelocity = true;
    p.thickness = QStringLiteral("1e300");
    p.velocity = QStringLiteral("1e-10");
    // The velocity meets the other thicknesses well: the thickness is too large.
    EXPECT_EQ(
        checkIntervalPage(s, p, 1).error,
        QStringLiteral("Thickness: \"1e300\" is too large for a two-way time at the interval's velocity."));
    p.velocity = QStringLiteral("1500");
    EXPECT_EQ(valuesOf(s, p, 1).velocity, 1500.0);
    p.velocity = QStringLiteral("0"); // completed from a neighbour when read
    s.changeInterval(3, [&](auto &e) { e.velocity = 1e-9; });
    EXPECT_EQ(checkIntervalPage(s, p, 1).error,
              QStringLiteral("Thickness: \"1e300\" is too large for a two-way time at the section's velocities."));
    p.thickness = QStringLiteral("2");
    p.velocity = QStringLiteral("1e-300");
    s.changeInterval(3, [&](auto &e) { e.thickness = 1e300; });
    EXPECT_EQ(checkIntervalPage(s, p, 1).error,
              QStringLiteral("Sonic Velocity: \"1e-300\" is too small for a two-way time of the section's thicknesses."));

    // A page without the velocity field never blames it: a section kept in
    // cm whose interval has a velocity from its file.
    Section cm = threeIntervals();
    cm.units = QStringLiteral("cm");
    cm.changeInterval(1, [](auto &e) { e.velocity = 1000; });
    IntervalPageEntry huge = goodPage();
    huge.thickness = QStringLiteral("1e308");
    EXPECT_EQ(
        checkIntervalPage(cm, huge, 1).error,
        QStringLiteral("Thickness: \"1e308\" is too large for a two-way time at the interval's velocity."));
}

TEST(IntervalUpdate, ThicknessChangeMovesOnlyTheSamplesAbove)
{
    Section s = threeIntervals();
    s.samples = {sampleIn(3, 6.0, "top"), sampleIn(1, 1.0, "base"), sampleIn(2, 3.5, "mid"),
                 sampleIn(0, 0.5, "loose"), sampleIn(4, 11.0, "beyond")};
    IntervalPageEntry p = goodPage();
    p.thickness = QStringLiteral("4.5"); // interval 2 grows by 1.5
    toolkit::SeededRandom random(1);
    ASSERT_TRUE(updateInterval(s, 2, valuesOf(s, p), random));
    EXPECT_EQ(s.intervalAt(2).thickness, 4.5);
    const std::vector<std::pair<qint64, double>> want = {{3, 7.5}, {1, 1.0}, {2, 3.5}, {0, 0.5}, {4, 12.5}};
    EXPECT_EQ(placesOf(s), want);
    for (const Sample &x : s.samples)
        EXPECT_EQ(x.distWithinInverval, 0.25);

    // A second commit of the same page moves nothing again.
    ASSERT_TRUE(updateInterval(s, 2, valuesOf(s, p), random));
    EXPECT_EQ(placesOf(s), want);
    // No interval: nothing changes.
    EXPECT_FALSE(updateInterval(s, 0, valuesOf(s, p), random));
    EXPECT_FALSE(updateInterval(s, 4, valuesOf(s, p), random));
    EXPECT_EQ(placesOf(s), want);

    // Thinner than its sample lies high, by either of the sample's heights:
    // refused whoever calls, and nothing changes. On the top itself it stays in.
    const std::pair<double, bool> thicknesses[] = {{1.5, false}, {1.49, true}};
    for (const auto &[thickness, refused] : thicknesses) {
        SCOPED_TRACE(thickness);
        IntervalValues v = valuesOf(s, p);
        v.thickness = thickness;
        EXPECT_EQ(samplesOutsideInterval(s, 2, thickness).size(), refused ? 1u : 0u);
        const Section before = s;
        EXPECT_EQ(updateInterval(s, 2, v, random).has_value(), !refused);
        if (refused) {
            EXPECT_EQ(placesOf(s), placesOf(before));
            EXPECT_EQ(s.intervalAt(2).thickness, 4.5);
        }
        s = before;
    }
    s.changeSample(3, [](Sample &x) { x.distWithinInverval = 4.4; });
    EXPECT_EQ(samplesOutsideInterval(s, 2, 4.3), std::vector<qint64>{3});
    EXPECT_TRUE(samplesOutsideInterval(s, 4, 0).empty());
}

TEST(IntervalUpdate, StoresFieldsLithologyAndTwoWayTimeFromTheNewThickness)
{
    Section s = threeIntervals();
    s.hasVelocity = true;
    s.lithType[1].width = 77;
    s.lithType[1].kolor = makeColor(1, 2, 3);
    s.intervals.change(0, [&](interval &iv) {
        iv.Long_top = 8;
        iv.method = QStringLiteral("Tape");
        iv.thickMS = 123;
    });
    const interval &iv = s.intervalAt(1);

    IntervalPageEntry p = goodPage();
    p.velocity = QStringLiteral("100");
    p.thickness = QStringLiteral("50");
    p.lithRow = 1;
    p.notes = QStringLiteral("line 1\nline 2");
    toolkit::SeededRandom random(2);
    ASSERT_TRUE(updateInterval(s, 1, valuesOf(s, p), random));
    EXPECT_EQ(iv.thickMS, 1000.0);
    EXPECT_EQ(iv.type, 1);
    EXPECT_EQ(iv.weight, 77.0);
    EXPECT_EQ(iv.kolor, makeColor(1, 2, 3));
    EXPECT_EQ(iv.Long_top, 8.0); // empty field: kept
    EXPECT_EQ(iv.method, QStringLiteral("Tape"));
    EXPECT_EQ(iv.notes, p.notes);

    p.thickness = QStringLiteral("25");
    ASSERT_TRUE(updateInterval(s, 1, valuesOf(s, p), random));
    EXPECT_EQ(iv.thickMS, 500.0);

    // No positive velocity: no travel time, and nothing divided by zero.
    for (const char *velocity : {"", "0"}) {
        p.velocity = QString::fromLatin1(velocity);
        ASSERT_TRUE(updateInterval(s, 1, valuesOf(s, p), random));
        EXPECT_EQ(iv.thickMS, 0.0) << velocity;
    }

    // Without velocities the hidden field is not read and the times stay.
    s.hasVelocity = false;
    s.intervals.change(0, [](interval &changed) {
        changed.velocity = 100;
        changed.thickMS = 123;
    });
    p.velocity = QStringLiteral("400");
    ASSERT_TRUE(updateInterval(s, 1, valuesOf(s, p), random));
    EXPECT_EQ(iv.velocity, 100.0);
    EXPECT_EQ(iv.thickMS, 123.0);
}

TEST(IntervalUpdate, FormationTypesAndContactsAreFoundOrAddedOnce)
{
    Section s = threeIntervals();
    auto scripted = std::make_unique<toolkit::ScriptedRandom>();
    scripted->reals = {0.0, 0.5, 0.9999};
    toolkit::Random &random = *scripted;
    s.FmType = {Lithology{50, 0, QStringLiteral("Kayenta"), {}, {}},
                Lithology{50, 0, QStringLiteral("Moenave"), {}, {}},
                Lithology{50, 0, QStringLiteral("Kayenta"), {}, {}}};

    IntervalPageEntry p = goodPage();
    p.name = QStringLiteral("Kayenta");
    p.contact = QStringLiteral("Erosional");
    ASSERT_EQ(updateInterval(s, 1, valuesOf(s, p), random), 2);
    EXPECT_EQ(s.intervalAt(1).FMType, 2); // the higher of two equal names
    EXPECT_EQ(s.FmType.size(), 3u);

    p.name = QStringLiteral("Navajo");
    p.contact = QStringLiteral("Bioturbated");
    const qint64 contacts = s.baseBoundaryTypes.size();
    ASSERT_EQ(updateInterval(s, 1, valuesOf(s, p), random), contacts);
    ASSERT_EQ(s.FmType.size(), 4u);
    EXPECT_EQ(s.intervalAt(1).FMType, 3);
    EXPECT_EQ(s.FmType[3].name, QStringLiteral("Navajo"));
    EXPECT_EQ(s.FmType[3].width, 50.0);
    EXPECT_EQ(s.FmType[3].kolor, makeColor(0, 127, 254, 0));
    EXPECT_EQ(s.baseBoundaryTypes.back(), QStringLiteral("Bioturbated"));
    EXPECT_EQ(s.intervalAt(1).baseBoundary, contacts);

    // Again: nothing more is added.
    ASSERT_EQ(updateInterval(s, 1, valuesOf(s, p), random), contacts);
    EXPECT_EQ(s.FmType.size(), 4u);
    EXPECT_EQ(s.baseBoundaryTypes.size(), contacts + 1);

    // An empty name is no formation: no type is made for it, and the index
    // stays 0. An empty contact is contact 0.
    p.name.clear();
    p.contact.clear();
    ASSERT_EQ(updateInterval(s, 2, valuesOf(s, p), random), 0);
    EXPECT_EQ(s.FmType.size(), 4u);
    EXPECT_EQ(s.intervalAt(2).FMType, 0);
    EXPECT_EQ(formationIndex(s, s.intervalAt(2)), -1);
}

TEST(IntervalAdd, PlacesTheIntervalAndMovesTheSamplesInOrAboveIt)
{
    toolkit::SeededRandom random(3);
    IntervalPageEntry p = goodPage();
    p.thickness = QStringLiteral("1.5");
    interval fresh = newIntervalDatedAt(*toolkit::secondsFromLocalParts({2024, 12, 31, 23, 59, 59}));
    EXPECT_EQ(fresh.year, 2024);
    EXPECT_EQ(fresh.month, 12);
    EXPECT_EQ(fresh.day, 31);
    fresh.method = QStringLiteral("GPS");

    struct Case {
        AddPlace place;
        qint64 selected;
        qint64 number;
        std::vector<double> thicknesses;
        std::vector<std::pair<qint64, double>> samples;
    } cases[] = {
        {AddPlace::Top, 0, 4, {2, 3, 5, 1.5}, {{1, 1.0}, {2, 3.5}, {3, 6.0}, {0, 0.2}}},
        {AddPlace::Base, 2, 1, {1.5, 2, 3, 5}, {{2, 2.5}, {3, 5.0}, {4, 7.5}, {0, 0.2}}},
        {AddPlace::Below, 2, 2, {2, 1.5, 3, 5}, {{1, 1.0}, {3, 5.0}, {4, 7.5}, {0, 0.2}}},
        {AddPlace::Below, 3, 3, {2, 3, 1.5, 5}, {{1, 1.0}, {2, 3.5}, {4, 7.5}, {0, 0.2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        Section s = threeIntervals();
        s.samples = {sampleIn(1, 1.0, "a"), sampleIn(2, 3.5, "b"), sampleIn(3, 6.0, "c"),
                     sampleIn(0, 0.2, "d")};
        const auto added = addInterval(s, fresh, c.place, c.selected, valuesOf(s, p), random);
        ASSERT_TRUE(added);
        EXPECT_EQ(added->number, c.number);
        std::vector<double> thick;
        for (const interval &iv : s.intervals)
            thick.push_back(iv.thickness);
        EXPECT_EQ(thick, c.thicknesses);
        EXPECT_EQ(placesOf(s), c.samples);
        EXPECT_EQ(s.intervalAt(c.number).method, QStringLiteral("GPS"));
        EXPECT_EQ(s.intervalAt(c.number).year, 2021); // the page's date wins
    }

    Section empty;
    StandardDataTypes(empty);
    auto added = addInterval(empty, fresh, AddPlace::Top, 0, valuesOf(empty, p), random);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->number, 1);
    EXPECT_EQ(empty.nIntervals(), 1);

    // Below with nothing selected, or a stale selection: nothing happens.
    for (qint64 selected : {0, 4, -1}) {
        Section s = threeIntervals();
        s.samples = {sampleIn(2, 3.5, "b")};
        const auto fmTypes = s.FmType.size();
        EXPECT_FALSE(addInterval(s, fresh, AddPlace::Below, selected, valuesOf(s, p), random));
        EXPECT_EQ(s.nIntervals(), 3);
        EXPECT_EQ(s.FmType.size(), fmTypes);
        EXPECT_EQ(placesOf(s), (std::vector<std::pair<qint64, double>>{{2, 3.5}}));
    }
    EXPECT_EQ(addPlaceFromText(QStringLiteral("T")), AddPlace::Top);
    EXPECT_EQ(addPlaceFromText(QStringLiteral("B")), AddPlace::Base);
    EXPECT_EQ(addPlaceFromText(QStringLiteral("i")), AddPlace::Below);
    EXPECT_FALSE(addPlaceFromText(QStringLiteral("t")));
}

TEST(IntervalDelete, RemovesItsSamplesAndMovesTheOnesAboveDown)
{
    struct Case {
        qint64 k;
        qint64 removed;
        std::vector<QString> ids;
        std::vector<std::pair<qint64, double>> places;
    } cases[] = {
        // Samples are not ordered: those of one interval stand anywhere.
        {1, 2, {"c", "b", "z", "x"}, {{2, 6.0}, {1, 4.5}, {0, 0.1}, {3, 12.0}}},
        {2, 1, {"a1", "c", "a2", "z", "x"}, {{1, 1.0}, {2, 5.0}, {1, 1.5}, {0, 0.1}, {3, 11.0}}},
        {3, 1, {"a1", "b", "a2", "z", "x"}, {{1, 1.0}, {2, 6.5}, {1, 1.5}, {0, 0.1}, {3, 9.0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.k);
        Section s = threeIntervals();
        s.samples = {sampleIn(1, 1.0, "a1"), sampleIn(3, 8.0, "c"), sampleIn(2, 6.5, "b"),
                     sampleIn(1, 1.5, "a2"), sampleIn(0, 0.1, "z"), sampleIn(4, 14.0, "x")};
        ASSERT_EQ(deleteInterval(s, c.k), c.removed);
        EXPECT_EQ(s.nIntervals(), 2);
        std::vector<QString> ids;
        for (const Sample &x : s.samples) {
            ids.push_back(x.ID);
            EXPECT_EQ(x.distWithinInverval, 0.25);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(placesOf(s), c.places);
    }

    Section s = threeIntervals();
    s.samples = {sampleIn(3, 8.0, "c")};
    EXPECT_FALSE(deleteInterval(s, 0));
    EXPECT_FALSE(deleteInterval(s, 4));
    EXPECT_EQ(s.nIntervals(), 3);
    EXPECT_EQ(s.nSamples(), 1);
    // Without samples, and down to none.
    Section one;
    one.intervals.resize(1);
    EXPECT_EQ(deleteInterval(one, 1), 0);
    EXPECT_EQ(one.nIntervals(), 0);
}

namespace {

// One edit of a column logged bed by bed.
struct Edit {
    enum Kind { Base, Top, Below, Update, Delete, Block } kind;
    double thickness = 0; // of the bed added or the new thickness
    qint64 interval = 1;  // the one selected, resized or deleted (-1: the top one); a block's count
};

// Edits one after the other: `first`, then from step `switchAt` on `then`
// (-1: the two in turns), each `cycle` times (step % 7) thicker.
struct Sequence {
    const char *name;
    int steps;
    Edit first, then;
    int switchAt = 0;
    double cycle = 0;
    bool twoWayTime = false;

    Edit at(int step) const
    {
        Edit e = (switchAt > 0 && step >= switchAt) || (switchAt < 0 && step % 2 == 1) ? then : first;
        e.thickness += cycle * (step % 7);
        return e;
    }
};

void apply(Section &s, const Edit &e, toolkit::Random &random)
{
    IntervalValues v;
    v.thickness = e.thickness;
    switch (e.kind) {
    case Edit::Base:
    case Edit::Top:
    case Edit::Below: {
        const AddPlace place = e.kind == Edit::Base ? AddPlace::Base
            : e.kind == Edit::Top                   ? AddPlace::Top
                                                    : AddPlace::Below;
        ASSERT_TRUE(
            addInterval(s, interval{}, place, e.interval < 0 ? s.nIntervals() : e.interval, v, random));
        break;
    }
    case Edit::Update:
        ASSERT_TRUE(updateInterval(s, e.interval, v, random));
        break;
    case Edit::Delete:
        ASSERT_EQ(deleteInterval(s, e.interval), 0);
        break;
    case Edit::Block: {
        std::vector<interval> block(size_t(e.interval));
        for (interval &iv : block)
            iv.thickness = e.thickness;
        ASSERT_EQ(insertIntervalsAtBase(s, block), e.interval);
        break;
    }
    }
}

} // namespace

// A geologist logging a core downward adds bed after bed at the base: the
// samples above keep the heights they were typed with, however many beds of
// whatever thickness go in, come out or change below them.
TEST(IntervalEdits, SamplesKeepTheirTypedHeightsThroughManyEditsBelowThem)
{
    const Sequence sequences[] = {
        {"beds of 0.37 at the base", 300, {Edit::Base, 0.37}, {}},
        {"beds of 0.13 at the base", 400, {Edit::Base, 0.13}, {}},
        {"beds of 1.07 at the base, in two-way time", 200, {Edit::Base, 1.07}, {}, 0, 0, true},
        {"beds of 1.07 at the base and of 0.1 under the top bed",
         300,
         {Edit::Base, 1.07},
         {Edit::Below, 0.1, -1},
         -1},
        {"the bottom bed resized", 300, {Edit::Update, 9.75}, {}, 0, 0.37},
        {"beds of 0.37 added, then taken away from the base",
         400,
         {Edit::Base, 0.37},
         {Edit::Delete, 0, 1},
         250},
        {"blocks of ten beds of 0.1 under the section", 60, {Edit::Block, 0.1, 10}, {}},
        {"beds on top, which move nothing", 100, {Edit::Top, 0.13}, {}},
    };
    for (const auto &sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        toolkit::SeededRandom random(7);
        // A bed of 9.75 under a bed of 2.
        Section s;
        StandardDataTypes(s);
        for (double t : {9.75, 2.0}) {
            interval iv;
            iv.thickness = t;
            iv.velocity = 2500;
            iv.thickMS = twoWayTimeMs(t, iv.velocity);
            s.intervals.push_back(iv);
        }
        s.hasVelocity = sequence.twoWayTime;
        s.myPlot.twoWayTime = sequence.twoWayTime;
        // Samples as the page stores them: one typed within its interval,
        // one by its height above the section base, one whose heights a
        // file gave apart (it lies 5.25 above its interval's base, outside
        // it). The last, added after one in the bed below, is out of order.
        const auto sample = [&](qint64 k, double above, double within) {
            Sample x;
            x.Interval_num = k;
            x.DistAboveBase = above;
            x.distWithinInverval = within;
            s.samples.push_back(x);
        };
        sample(2, heightAboveSectionBase(s, 2, 0.2), 0.2);
        sample(2, 11.3, heightWithinInterval(s, 2, 11.3));
        sample(2, 15, 0.2);
        sample(1, heightAboveSectionBase(s, 1, 3.33), 3.33);
        sample(2, heightAboveSectionBase(s, 2, 1.07), 1.07);
        const std::vector<double> within = s.samples.withinIntervals();
        ASSERT_EQ(within[1], 1.55);
        const double offset = heightWithinInterval(s, 2, 15);
        ASSERT_EQ(offset, 5.25);

        for (int step = 0; step < sequence.steps; ++step) {
            apply(s, sequence.at(step), random);
            ASSERT_EQ(s.nSamples(), 5);
            for (qint64 n = 1; n <= 5; ++n) {
                const qint64 k = s.sampleInterval(n);
                SCOPED_TRACE(testing::Message()
                             << "step " << step + 1 << ", sample " << n << " in interval " << k);
                ASSERT_EQ(s.samples.withinIntervals()[size_t(n - 1)], within[size_t(n - 1)]);
                if (n == 3)
                    ASSERT_EQ(heightWithinInterval(s, k, s.sampleHeight(n)), offset);
                else
                    ASSERT_EQ(s.sampleHeight(n), heightAboveSectionBase(s, k, within[size_t(n - 1)]));
            }
        }
    }
}

namespace {

// Beds of the thicknesses below, repeating, `count` of them.
const double beds[] = {0.37, 0.13, 1.07, 0.1, 2.25};
Section bedsOf(int count)
{
    Section s;
    StandardDataTypes(s);
    for (int i = 0; i < count; ++i) {
        interval iv;
        iv.thickness = beds[i % 5];
        s.intervals.push_back(iv);
    }
    return s;
}

} // namespace

// A long column edited here and there: the samples that stand on their
// bases, their heights read from the column as it stands, have the heights
// that each edit would have worked out for them from the column before it,
// bit for bit, and the column draws them within a rounding of those. One
// copy stands its samples on their bases at the first edit and keeps them
// so; the other stores every sample as it stands after each edit, so that
// the next works each out afresh. Samples come and go among the moved ones.
TEST(IntervalEdits, SamplesOnTheirBasesHaveTheHeightsEachEditWorksOut)
{
    Section later = bedsOf(120);
    const auto typed = [](qint64 k, double above, double within) {
        Sample x;
        x.Interval_num = k;
        x.DistAboveBase = above;
        x.distWithinInverval = within;
        return x;
    };
    // A sample in most intervals, typed within it; two whose heights a file
    // gave apart; the last added after them, out of order.
    for (qint64 k = 1; k <= 120; ++k)
        if (k % 7 != 3)
            later.samples.push_back(typed(k, heightAboveSectionBase(later, k, 0.05), 0.05));
    later.samples.insert(later.samples.begin() + 40, typed(later.sampleInterval(40), 31.5, 0.02));
    later.samples.insert(later.samples.begin() + 80, typed(later.sampleInterval(80), 12.25, 0.03));
    later.samples.push_back(typed(10, heightAboveSectionBase(later, 10, 0.07), 0.07));
    Section atOnce = later;
    const auto isApart = [](const Section &s, qint64 j) {
        const double within = s.samples.withinIntervals()[size_t(j - 1)];
        return within == 0.02 || within == 0.03;
    };
    const double offsets[] = {heightWithinInterval(later, later.sampleInterval(41), 31.5),
                              heightWithinInterval(later, later.sampleInterval(81), 12.25)};
    // The edits keep the two apart.
    const auto holdsApart = [&](const Section &s, qint64 k) {
        for (qint64 j = 1; j <= s.nSamples(); ++j)
            if (s.sampleInterval(j) == k && isApart(s, j))
                return true;
        return false;
    };

    toolkit::SeededRandom pick(11), random(7), random2(7);
    const auto column = [](const Section &s) {
        double size = 0;
        for (const interval &iv : s.intervals)
            size += iv.thickness;
        return size;
    };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step + 1);
        const qint64 n = later.nIntervals();
        const qint64 k = pick.InRange(1, n);
        const qint64 kind = pick.InRange(0, 6);
        IntervalValues v;
        v.thickness = beds[pick.InRange(0, 4)];
        for (auto *s : {&later, &atOnce}) {
            toolkit::Random &r = s == &later ? static_cast<toolkit::Random &>(random) : random2;
            switch (kind) {
            case 0:
                updateInterval(*s, k, v, r);
                break;
            case 1:
                ASSERT_TRUE(addInterval(*s, interval{}, AddPlace::Base, 0, v, r));
                break;
            case 2:
                ASSERT_TRUE(addInterval(*s, interval{}, AddPlace::Below, k, v, r));
                break;
            case 3:
                if (n > 60 && !holdsApart(*s, k))
                    deleteInterval(*s, k);
                break;
            case 4: {
                // A sample typed into interval k, among those of its place.
                const std::vector<qint64> &places = s->samples.intervals();
                const auto at = std::upper_bound(places.begin(), places.end() - 1, k) - places.begin();
                s->samples.insert(s->samples.begin() + at,
                                  typed(k, heightAboveSectionBase(*s, k, 0.01), 0.01));
                break;
            }
            case 5: {
                const qint64 j = k % (s->nSamples() - 1) + 1;
                if (s->nSamples() > 20 && !isApart(*s, j))
                    s->samples.erase(s->samples.begin() + (j - 1));
                break;
            }
            case 6:
                // A sample's note edited: it alone is worked out.
                s->samples.change(size_t(k % s->nSamples()), [](Sample &x) { x.description += u'.'; });
                break;
            }
        }
        atOnce.samples.changeEach([](Sample &) { return true; });
        for (qint64 j = 1; j <= atOnce.nSamples(); ++j)
            ASSERT_FALSE(atOnce.samples.standsOnBase(size_t(j - 1)));
        ASSERT_EQ(later.nSamples(), atOnce.nSamples());
        if (step % 20 != 19)
            continue;
        const double slack = 1e-9 * column(later);
        for (qint64 j = 1; j <= later.nSamples(); ++j) {
            SCOPED_TRACE(testing::Message() << "sample " << j);
            ASSERT_EQ(later.sampleInterval(j), atOnce.sampleInterval(j));
            ASSERT_EQ(later.sampleHeight(j), atOnce.sampleHeight(j));
            ASSERT_NEAR(later.drawnSampleHeight(j), later.sampleHeight(j), slack);
        }
    }
    // Read all at once, they are the same again; typed samples stand on
    // their bases as typed there, and the two apart keep their offsets.
    qint64 onBase = 0;
    for (qint64 j = 1; j <= later.nSamples(); ++j)
        onBase += later.samples.standsOnBase(size_t(j - 1)) ? 1 : 0;
    EXPECT_GT(onBase, later.nSamples() / 2);
    const std::vector<double> heights = later.samples.heights();
    EXPECT_EQ(heights, atOnce.samples.heights());
    later.samples.settle();
    EXPECT_EQ(later.samples.drawnHeights(), heights);
    int apart = 0;
    for (qint64 j = 1; j <= later.nSamples(); ++j) {
        const qint64 k = later.sampleInterval(j);
        const double within = later.samples.withinIntervals()[size_t(j - 1)];
        if (isApart(later, j))
            EXPECT_EQ(heightWithinInterval(later, k, later.sampleHeight(j)), offsets[apart++])
                << "sample " << j;
        else
            EXPECT_EQ(later.sampleHeight(j), heightAboveSectionBase(later, k, within)) << "sample " << j;
    }
    EXPECT_EQ(apart, 2);
}

// Edits at many places of a column whose samples stand on their bases, with
// nothing read between them, bring the tops the paint keeps up to date in
// place: no edit leaves a copy of the column behind it, and the samples'
// heights are read from the column as it stands after the last.
TEST(IntervalEdits, EditsBelowSamplesKeepNoCopyOfTheColumn)
{
    Section s = bedsOf(3000);
    for (qint64 k = 1; k <= s.nIntervals(); ++k) {
        Sample x;
        x.Interval_num = k;
        x.distWithinInverval = 0.05;
        x.DistAboveBase = heightAboveSectionBase(s, k, 0.05);
        s.samples.push_back(x);
    }
    toolkit::SeededRandom random(3);
    const KeptTops *kept = keptTops(s).get();
    for (int edit = 0; edit < 16; ++edit) {
        SCOPED_TRACE(testing::Message() << "edit " << edit + 1);
        const qint64 k = 1 + (edit * 977) % (s.nIntervals() - 1);
        IntervalValues v;
        v.thickness = beds[(edit + 2) % 5] + 0.5;
        switch (edit % 3) {
        case 0:
            ASSERT_TRUE(updateInterval(s, k, v, random));
            break;
        case 1:
            ASSERT_TRUE(addInterval(s, interval{}, AddPlace::Below, k, v, random));
            break;
        case 2:
            ASSERT_TRUE(deleteInterval(s, k));
            break;
        }
        EXPECT_EQ(keptTops(s).get(), kept);
    }
    // The first edit stood every sample it moved on its base.
    EXPECT_TRUE(s.samples.standsOnBase(size_t(s.nSamples() - 1)));
    for (qint64 j = 1; j <= s.nSamples(); ++j) {
        const qint64 k = s.sampleInterval(j);
        ASSERT_EQ(s.sampleHeight(j), heightAboveSectionBase(s, k, 0.05)) << "sample " << j;
    }
}
