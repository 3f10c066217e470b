// Local dates and times, dates read from text, and the replaceable clocks.

#include "toolkit/dates.h"

#include "support/time_zone_guard.h"

#include <QByteArray>
#include <QString>

#include <ctime>

#include <gtest/gtest.h>

using namespace toolkit;

namespace {

using InTimeZone = TimeZoneGuard;

// Checks the conversions between seconds since 1970 and local calendar fields in both directions,
// the reading of clock times, and the swapping of the clock and tick source. Results of the date
// conversions depend on the time zone, so tests that expect exact moments set a zone first. Text
// that cannot be read is expected as an empty optional, not as zero, because 0.0 is itself a valid
// moment.
TEST(Dates, TextReadsAsUtcMomentsInUtc)
{
    InTimeZone utc("UTC0");
    EXPECT_EQ(secondsFromDateText(u"1970-01-01 00:00:00"), 0.0);
    EXPECT_EQ(secondsFromDateText(u"2000-02-29 12:00:00"), 951825600.0);
    EXPECT_EQ(secondsFromDateText(u"2000-2-29"), 951782400.0);
    EXPECT_EQ(secondsFromDateText(u" 2000-02-29  12:00:00 "), 951825600.0);
    EXPECT_EQ(localDateParts(-0.5), (DateParts{1969, 12, 31, 23, 59, 59}));
}

TEST(Dates, TextThatNamesNoDateGivesNothing)
{
    // A date may stand without a time, but a time that is given needs all three fields, so "10:00"
    // after the date is refused.
    for (const char16_t *bad :
         {u"2023-02-30", u"2023-13-01", u"2023-00-10", u"0-0-0", u"2023-01-01 24:00:00",
          u"2023-01-01 10:60:00", u"2023/01/01", u"2023-01-01T10:00:00", u"2023-01-01 10:00",
          u"2023-01-01 10:00:00 x", u"-2023-01-01", u"2023-01", u"", u"_", u"2023-+1-01"})
        EXPECT_EQ(secondsFromDateText(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

TEST(Dates, LocalPartsRoundTripAcrossSummerTime)
{
    // A POSIX rule, so no time-zone database is needed: Central Europe.
    InTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    const auto july = secondsFromDateText(u"2023-07-15 09:05:03");
    ASSERT_TRUE(july);
    EXPECT_EQ(*july, 1689404703.0); // 07:05:03 UTC
    EXPECT_EQ(localDateParts(*july), (DateParts{2023, 7, 15, 9, 5, 3}));

    // Every few hours over two years, through both changes of each year.
    const double start = *secondsFromDateText(u"2022-01-01");
    // The step is 11831 seconds, which does not divide a day evenly, so the time of day tested
    // shifts from one day to the next.
    for (double s = start; s < start + 2 * 365 * 86400.0; s += 3 * 3600 + 17 * 60 + 11) {
        const auto parts = localDateParts(s);
        ASSERT_TRUE(parts);
        const auto back = secondsFromLocalParts(*parts);
        ASSERT_TRUE(back);
        // The repeated hour in autumn may come back as its first occurrence.
        EXPECT_EQ(localDateParts(*back), parts);
    }

    // 02:30 does not exist on 26 March 2023: it reads as 03:30 summer time.
    EXPECT_EQ(secondsFromDateText(u"2023-03-26 02:30:00"), secondsFromDateText(u"2023-03-26 03:30:00"));
    // This time occurs twice that night, so only a result is required, not which of the two.
    EXPECT_TRUE(secondsFromDateText(u"2023-10-29 02:30:00"));
}

TEST(Dates, ImpossibleMomentsGiveNoParts)
{
    EXPECT_EQ(localDateParts(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    // 1e20 seconds is beyond a 64-bit integer, so the range has to be checked before any
    // conversion to one.
    EXPECT_EQ(localDateParts(1e20), std::nullopt);
    EXPECT_EQ(localDateParts(-1e20), std::nullopt);
}

TEST(Dates, ClockAndTicksCanBeReplaced)
{
    setClock([] { return 1234.0; });
    setTickSource([] { return 60.0; });
    EXPECT_EQ(nowSeconds(), 1234.0);
    EXPECT_EQ(ticks(), 60.0);
    // A null function brings the real source back; without this, later callers in the process
    // would still get 1234 and 60.
    setClock(nullptr);
    setTickSource(nullptr);
    // 1.6e9 seconds falls in September 2020, far above the replaced 1234.
    EXPECT_GT(nowSeconds(), 1.6e9);
    const double t1 = ticks();
    // Two readings in a row may be equal, hence not strictly greater.
    EXPECT_GE(ticks(), t1);
}

} // namespace

// Unlike the date reader, this one refuses surrounding spaces. Seconds may be left out and single
// digits are accepted: "9:5:7" gives 32400 + 300 + 7 = 32707.
TEST(Dates, ClockTimesWithinOneDay)
{
    const struct {
        const char16_t *text;
        std::optional<int> seconds;
    } cases[] = {
        {u"00:00:00", 0},       {u"0:00", 0},           {u"9:5:7", 9 * 3600 + 5 * 60 + 7},
        {u"23:59:59", 86399},   {u"12:30", 45000},      {u"24:00:00", std::nullopt},
        {u"25:99", std::nullopt}, {u"12:60", std::nullopt}, {u"12:00:60", std::nullopt},
        {u"", std::nullopt},    {u"12", std::nullopt},  {u"1:2:3:4", std::nullopt},
        {u"123:00", std::nullopt}, {u" 12:00", std::nullopt}, {u"12::00", std::nullopt},
        {u"noon", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(secondsOfDayFromText(c.text), c.seconds) << QString::fromUtf16(c.text).toStdString();
}
