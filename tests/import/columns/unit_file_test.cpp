/*
 * Checks how a tab-separated list of units is read, how a lithology is guessed from a unit's name,
 * and how the units are added to a section. The last test follows the whole path: readUnitFile()
 * turns text into units, and insertUnits() places them beneath the intervals already there and
 * adds the lithology types the section lacks. The default types must be loaded first, because the
 * expected type numbers count on from them.
 */
#include "import/columns/unit_file.h"
#include "model/vocabularies.h"
#include "support/time_zone_guard.h"
#include "toolkit/dates.h"

#include <gtest/gtest.h>

#include <array>

using namespace columns;

TEST(UnitFile, EveryLineNeedsANameATabAndAThickness)
{
    // Spaces around a name are kept, fields after the second are dropped, and the last line break
    // opens no fourth unit. Negative and zero thicknesses are accepted here.
    const auto good = readUnitFile(u" Grey shale \t12.5\tignored\nsand\t-3\r\nlast\t0\n");
    ASSERT_TRUE(good.has_value());
    ASSERT_EQ(good->size(), 3u);
    EXPECT_EQ((*good)[0].name, QStringLiteral(" Grey shale "));
    EXPECT_EQ((*good)[0].thickness, 12.5);
    EXPECT_EQ((*good)[1].thickness, -3);

    const char *bad[] = {
        "",                      // an empty file is one empty line
        "a\t1\nno tab\n",        // a line without a thickness
        "a\t1\n\nb\t2\n",        // an empty line in the middle
        "a\tmetres\n",           // letters
        "a\t\t5\n",              // an empty second field
        "a\t1e999\n",            // no finite number
    };
    for (const char *text : bad)
        EXPECT_FALSE(readUnitFile(QString::fromLatin1(text)).has_value()) << text;
}

TEST(UnitFile, GuessesByTheOrderOfTheWordsNotTheirPlace)
{
    // Words are tried in a fixed order, so "shale" wins over the "Sandstone" written before it.
    // They match inside longer words: "Basalt" contains "salt" and gives halite, while "Shaly"
    // does not contain "shale" and leaves siltstone to match.
    const std::pair<const char *, const char *> cases[] = {
        {"Grey shale", "shale"},
        {"SHALE", "shale"},
        {"Sandstone with shale partings", "shale"},
        {"siltstone and sandstone", "sandstone"},
        {"dolomite and limestone", "limestone"},
        {"salty dolomite", "dolomite"},
        {"Basalt", "halite"},
        {"Shaly siltstone", "siltstone"},
        {"Dolostone", "unspecified"},
        {"", "unspecified"},
    };
    for (const auto &[unit, name] : cases)
        EXPECT_EQ(guessUnitLithology(QString::fromLatin1(unit)).name, QString::fromLatin1(name)) << unit;
    EXPECT_EQ(guessUnitLithology(QStringLiteral("Saltstone")).lithClass, QStringLiteral("evaporite"));
}

TEST(UnitFile, UnitsGoUnderTheSectionAndSamplesStayOnTheirIntervals)
{
    TimeZoneGuard zone("UTC0");
    const double now = *toolkit::secondsFromLocalParts({2022, 8, 9, 10, 11, 12});
    model::Section s;
    model::StandardDataTypes(s);
    model::interval p;
    p.thickness = 4;
    p.notes = QStringLiteral("P");
    s.intervals.push_back(p);
    model::Sample sample;
    sample.Interval_num = 1;
    sample.DistAboveBase = 1.5;
    s.samples.push_back(sample);

    const auto units = readUnitFile(u"Red shale\t1\nlimestone\t2\nGrey limestone\t3\nMudstone\t4\n");
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(insertUnits(s, *units, now), 4);

    ASSERT_EQ(s.nIntervals(), 5);
    QStringList notes;
    for (const model::interval &iv : s.intervals)
        notes << iv.notes;
    // Intervals are stored from the base up while the file runs downwards, so its last line comes
    // first here.
    EXPECT_EQ(notes, (QStringList{"Mudstone", "Grey limestone", "limestone", "Red shale", "P"}));
    EXPECT_EQ(s.samples[0].Interval_num, 5);
    // The sample moves up by all that was added beneath it: 1 + 2 + 3 + 4 + 1.5 = 11.5.
    EXPECT_EQ(s.samples[0].DistAboveBase, 11.5);

    // "shale" is the default "Shale"; limestone and unspecified are added once.
    ASSERT_EQ(s.lithType.size(), 7u);
    EXPECT_EQ(s.intervals[3].type, 3);
    EXPECT_EQ(s.intervals[2].type, 5);
    EXPECT_EQ(s.intervals[1].type, 5);
    EXPECT_EQ(s.intervals[0].type, 6);
    EXPECT_EQ(s.lithType[5].name, QStringLiteral("limestone"));
    EXPECT_EQ(s.lithType[5].type, QStringLiteral("carbonate"));
    EXPECT_EQ(s.lithType[5].kolor, model::makeColor(0x4C, 0x71, 0xF1));
    EXPECT_EQ(s.lithType[6].name, QStringLiteral("unspecified"));
    EXPECT_EQ(s.lithType[6].kolor, model::makeColor(0xFF, 0xFE, 0xFE));
    EXPECT_EQ(s.filterIntervals.size(), 7u);
    // Interval numbers start at 1, so 1 to 4 are the new units and 5 is the old interval.
    for (qint64 i = 1; i <= 4; ++i) {
        const model::interval &iv = s.intervalAt(i);
        EXPECT_EQ(iv.GS_base, -1);
        EXPECT_EQ(iv.GS_top, -1);
        EXPECT_EQ(iv.weight, s.lithType[size_t(iv.type)].width);
        EXPECT_EQ(iv.seconds, now);
        EXPECT_EQ((std::array<qint64, 3>{iv.year, iv.month, iv.day}), (std::array<qint64, 3>{2022, 8, 9}));
    }
}
