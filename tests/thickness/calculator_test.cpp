#include "thickness/calculator.h"

#include <gtest/gtest.h>

#include <functional>

using thickness::Readings;

namespace {

Readings tapeReadings()
{
    Readings r;
    r.strike = QStringLiteral("45");
    r.dip = QStringLiteral("30");
    r.tapeBase = QStringLiteral("2.5");
    r.tapeTop = QStringLiteral("12.5");
    r.tapeAz = QStringLiteral("135");
    r.tapeSlope = QStringLiteral("10");
    return r;
}

// Base and top at one place, the top 10 higher.
Readings gpsReadings()
{
    Readings r;
    r.strike = QStringLiteral("0");
    r.dip = QStringLiteral("30");
    r.gpsBaseLong = QStringLiteral("-105.2");
    r.gpsBaseLat = QStringLiteral("39.7");
    r.gpsBaseElev = QStringLiteral("100");
    r.gpsTopLong = QStringLiteral("-105.2");
    r.gpsTopLat = QStringLiteral("39.7");
    r.gpsTopElev = QStringLiteral("110");
    return r;
}

struct Points {
    model::geoPoint start, end;
    Points()
    {
        start.hz_error = end.hz_error = 5;
        start.vt_error = end.vt_error = 10;
    }
};

} // namespace

TEST(ThicknessCalculator, ResultLinePatterns)
{
    EXPECT_EQ(thickness::resultLine(6.427876096863743, QStringLiteral("m")), "Thickness = 6.43 m");
    EXPECT_EQ(thickness::resultLine(0.6427876096863744, QStringLiteral("m")), "Thickness = .64 m");
    EXPECT_EQ(thickness::resultLine(4.9999999999986, QStringLiteral("ft")), "Thickness = 5.0 ft");
    EXPECT_EQ(thickness::gpsResultLine({0.64, 17.320508075688775}, QStringLiteral("m")),
              QString::fromUtf8("Thickness = 0.64 \u00B1 17.32 m"));
}

// While readings are typed, a page shows the result OK would store.
TEST(ThicknessCalculator, LiveResultOfEachPage)
{
    Points p;
    const QString m = QStringLiteral("m");
    EXPECT_EQ(thickness::pageDisplay(tapeReadings(), thickness::TapePage, m, p.start, p.end).line,
              "Thickness = 6.43 m");

    const thickness::Display gps = thickness::pageDisplay(gpsReadings(), thickness::GpsPage, m, p.start,
                                                          p.end);
    EXPECT_EQ(gps.line, QString::fromUtf8("Thickness = 8.66 \u00B1 17.32 m"));
    EXPECT_TRUE(gps.noteVisible);
    EXPECT_NEAR(gps.thickness, 8.660254037844386, 1e-9);
    EXPECT_EQ(p.start.elevation, 100);
    EXPECT_EQ(p.end.elevation, 110);
    EXPECT_EQ(p.end.longitude, -105.2);
    EXPECT_NE(p.start.utmE, 0);
    EXPECT_EQ(p.start.hz_error, 5) << "the receiver errors stay";
    EXPECT_EQ(
        thickness::pageDisplay(gpsReadings(), thickness::GpsPage, QStringLiteral("ft"), p.start, p.end).line,
        QString::fromUtf8("Thickness = 8.66 \u00B1 56.83 ft"));

    Readings staff;
    staff.staffLength = QStringLiteral("0.25");
    staff.staffNum = QStringLiteral("2");
    EXPECT_EQ(thickness::pageDisplay(staff, thickness::JacobStaffPage, m, p.start, p.end).line,
              "Thickness = .5 m")
        << "no strike or dip needed";
    staff.staffNum = QStringLiteral("1.3");
    staff.staffLength = QStringLiteral("1.5");
    EXPECT_EQ(thickness::pageDisplay(staff, thickness::JacobStaffPage, m, p.start, p.end).line,
              "Thickness = 1.95 m");
    EXPECT_FALSE(thickness::pageDisplay(staff, thickness::JacobStaffPage, m, p.start, p.end).noteVisible);

    Readings eye;
    eye.eyeHeight = QStringLiteral("1.6");
    eye.eyeHeightNum = QStringLiteral("10");
    eye.dip = QStringLiteral("30");
    eye.strike = QStringLiteral("1");
    EXPECT_EQ(thickness::pageDisplay(eye, thickness::EyeHeightPage, m, p.start, p.end).line,
              "Thickness = 13.86 m");
}

// A page whose readings OK would refuse shows no thickness, whatever it
// showed before: a half-typed or wrong number, a missing reading, a result
// of 0 or one that rounds to 0.0, a top at latitude or longitude 0.
TEST(ThicknessCalculator, NoResultWhereOkWouldRefuse)
{
    struct Case {
        int page;
        QString Readings::*field;
        const char *text;
    };
    // clang-format off
    const Case cases[] = {
        {thickness::TapePage, &Readings::tapeBase, ""},
        {thickness::TapePage, &Readings::tapeSlope, "-"},
        {thickness::TapePage, &Readings::strike, "."},
        {thickness::TapePage, &Readings::dip, "1e"},
        {thickness::TapePage, &Readings::tapeTop, " "},
        {thickness::TapePage, &Readings::tapeTop, "12a"},
        {thickness::TapePage, &Readings::tapeTop, "2.5"},       // top equal to base
        {thickness::GpsPage, &Readings::gpsTopElev, "100"},     // one point
        {thickness::GpsPage, &Readings::gpsBaseLat, "95"},
        {thickness::GpsPage, &Readings::gpsTopLat, "0"},        // a receiver without a fix
        {thickness::GpsPage, &Readings::strike, ""},
        {thickness::JacobStaffPage, &Readings::staffNum, "x"},
        {thickness::JacobStaffPage, &Readings::staffLength, "1,5"},
        {thickness::EyeHeightPage, &Readings::dip, "90"},       // 7.8e-12, stored as 0.0
        {thickness::EyeHeightPage, &Readings::dip, "100"},
    };
    // clang-format on
    for (const Case &c : cases) {
        Readings r = c.page == thickness::GpsPage ? gpsReadings() : tapeReadings();
        r.staffLength = QStringLiteral("1.5");
        r.staffNum = QStringLiteral("4");
        r.eyeHeight = QStringLiteral("1.6");
        r.eyeHeightNum = QStringLiteral("10");
        Points p;
        ASSERT_TRUE(thickness::checkCommit(r, c.page, QStringLiteral("m"), p.start, p.end).commit);
        r.*c.field = QString::fromUtf8(c.text);
        const thickness::Display d = thickness::pageDisplay(r, c.page, QStringLiteral("m"), p.start, p.end);
        EXPECT_EQ(d.line, "Thickness = ") << c.page << " \"" << c.text << "\"";
        EXPECT_FALSE(d.noteVisible) << c.page << " \"" << c.text << "\"";
    }
}

TEST(ThicknessCalculator, PrefillFromTheSectionWindow)
{
    thickness::SectionOffer offer;
    offer.strike = QStringLiteral("120");
    offer.dip = QStringLiteral("35");
    offer.prevStrike = 45;
    offer.prevDip = 10;
    offer.longTop = QStringLiteral("-105.1");
    offer.latBase = QStringLiteral("39.5");
    offer.elevation = QStringLiteral("1650");
    offer.eyeHeight = 0.5;
    offer.staffLength = 2;
    Readings r = thickness::prefill(offer);
    EXPECT_EQ(r.strike, "120");
    EXPECT_EQ(r.dip, "35");
    EXPECT_EQ(r.gpsTopLong, "-105.1");
    EXPECT_EQ(r.gpsBaseLat, "39.5");
    EXPECT_EQ(r.gpsBaseElev, "1650");
    EXPECT_EQ(r.gpsBaseLong, "");
    EXPECT_EQ(r.gpsTopElev, "") << "the top elevation has no source";
    EXPECT_EQ(r.eyeHeight, ".5");
    EXPECT_EQ(r.staffLength, "2.0");
    EXPECT_TRUE(r.tapeBase.isEmpty() && r.staffNum.isEmpty() && r.eyeHeightNum.isEmpty());

    offer.dip.clear(); // the previous pair, never half of each
    r = thickness::prefill(offer);
    EXPECT_EQ(r.strike, "45");
    EXPECT_EQ(r.dip, "10");
    offer.prevStrike = 0; // 0 counts as none
    offer.prevDip = 20;
    offer.eyeHeight = 0;
    r = thickness::prefill(offer);
    EXPECT_EQ(r.strike, "");
    EXPECT_EQ(r.dip, "");
    EXPECT_EQ(r.eyeHeight, "");
    offer.prevStrike = 12.3456789;
    r = thickness::prefill(offer);
    EXPECT_EQ(r.strike, "12.3456789");
    EXPECT_EQ(r.dip, "20");
}

TEST(ThicknessCalculator, CommitOfEachPage)
{
    Points p;
    thickness::CommitCheck check = thickness::checkCommit(tapeReadings(), thickness::TapePage,
                                                          QStringLiteral("m"), p.start, p.end);
    ASSERT_TRUE(check.commit);
    EXPECT_DOUBLE_EQ(check.commit->thickness, 6.427876096863743);
    EXPECT_EQ(check.commit->thicknessText, "6.43");
    EXPECT_EQ(check.commit->method, "Tape Measure");
    EXPECT_TRUE(check.commit->storesThickness);
    EXPECT_EQ(check.commit->prevStrike, 45);
    EXPECT_EQ(check.commit->prevDip, 30);

    EXPECT_EQ(check.commit->line, "Thickness = 6.43 m");

    check = thickness::checkCommit(gpsReadings(), thickness::GpsPage, QStringLiteral("m"), p.start, p.end);
    ASSERT_TRUE(check.commit);
    EXPECT_EQ(check.commit->line, QString::fromUtf8("Thickness = 8.66 \u00B1 17.32 m"));
    EXPECT_EQ(check.commit->method, "GPS Thickness");
    EXPECT_EQ(check.commit->thicknessText, "8.66");
    EXPECT_TRUE(check.commit->copiesPositions);

    Readings staff;
    staff.staffLength = QStringLiteral("1.5");
    staff.staffNum = QStringLiteral("4");
    check = thickness::checkCommit(staff, thickness::JacobStaffPage, QStringLiteral("m"), p.start, p.end);
    ASSERT_TRUE(check.commit) << "strike and dip may be empty";
    EXPECT_EQ(check.commit->thicknessText, "6.0");
    EXPECT_EQ(check.commit->method, "Jacob Staff");
    EXPECT_FALSE(check.commit->storesThickness);
    EXPECT_EQ(check.commit->staffLength, 1.5);
    EXPECT_FALSE(check.commit->eyeHeight);
    EXPECT_EQ(check.commit->prevStrike, 0);

    Readings eye;
    eye.strike = QStringLiteral("10");
    eye.dip = QStringLiteral("60");
    eye.eyeHeight = QStringLiteral("1.6");
    eye.eyeHeightNum = QStringLiteral("10");
    check = thickness::checkCommit(eye, thickness::EyeHeightPage, QStringLiteral("m"), p.start, p.end);
    ASSERT_TRUE(check.commit);
    EXPECT_EQ(check.commit->thicknessText, "8.0");
    EXPECT_EQ(check.commit->method, "Eye Height");
    EXPECT_EQ(check.commit->eyeHeight, 1.6);
    EXPECT_FALSE(check.commit->storesThickness);
}

// Every refusal names what is wrong; nothing is handed on. Every field of
// every page is read by the interval page's rule: a box with something in it
// that is not wholly one finite number, or a position out of range, is named.
TEST(ThicknessCalculator, CommitRefusals)
{
    struct Case {
        const char *what;
        int page;
        std::function<void(Readings &)> change;
        QString message;
    };
    auto staff = [](Readings &r) {
        r.staffLength = QStringLiteral("1.5");
        r.staffNum = QStringLiteral("4");
    };
    auto eye = [](Readings &r) {
        r = tapeReadings();
        r.eyeHeight = QStringLiteral("1.6");
        r.eyeHeightNum = QStringLiteral("10");
    };
    const QString strikeDip = QString::fromUtf8(thickness::kStrikeDipMessage);
    const QString missing = QString::fromUtf8(thickness::kMissingReadingsMessage);
    const QString none = QString::fromUtf8(thickness::kNoThicknessMessage);
    auto noNumber = [](const char *label, const char *text) {
        return QStringLiteral("%1: \"%2\" is not a number.")
            .arg(QString::fromUtf8(label), QString::fromUtf8(text));
    };
    auto tooLarge = [](const char *label, const char *text) {
        return QStringLiteral("%1: \"%2\" is a number too large to use.")
            .arg(QString::fromUtf8(label), QString::fromUtf8(text));
    };
    auto outside = [](const char *label, const char *text, const char *bound) {
        return QStringLiteral("%1: \"%2\" is not between -%3 and %3.")
            .arg(QString::fromUtf8(label), QString::fromUtf8(text), QString::fromUtf8(bound));
    };
    // clang-format off
    const Case cases[] = {
        {"tape without dip", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.dip.clear(); }, strikeDip},
        {"tape with a blank strike", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.strike = QStringLiteral("  "); }, strikeDip},
        {"eye height without strike", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.strike.clear(); }, strikeDip},
        {"tape reading missing", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeTop.clear(); }, missing},
        {"GPS top elevation missing", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsTopElev.clear(); }, missing},
        {"staff count missing", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffNum.clear(); }, missing},
        {"staff length blanks", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffLength = QStringLiteral("  "); }, missing},
        {"missing before wrong", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeAz = QStringLiteral("abc"); r.tapeTop.clear(); }, missing},
        // With every box filled, the wrong one is named.
        {"staff length with a comma", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffLength = QStringLiteral("1,5"); }, noNumber("Length of staff", "1,5")},
        {"staff count a letter", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffNum = QStringLiteral("x"); }, noNumber("Number of staff lengths", "x")},
        {"staff with a wrong strike", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.strike = QStringLiteral("abc"); }, noNumber("Strike", "abc")},
        {"eye height with a comma", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.eyeHeight = QStringLiteral("1,6"); }, noNumber("Height of eye", "1,6")},
        {"eye count NaN", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.eyeHeightNum = QStringLiteral("NaN"); }, noNumber("Number of eye heights", "NaN")},
        {"eye dip beyond the doubles", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.dip = QStringLiteral("1e400"); }, tooLarge("Dip", "1e400")},
        {"tape slope half typed", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeSlope = QStringLiteral("-"); }, noNumber("Tape slope", "-")},
        {"tape azimuth abc", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeAz = QStringLiteral("abc"); }, noNumber("Tape azimuth", "abc")},
        {"tape base with a comma", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeBase = QStringLiteral("2,5"); }, noNumber("Reading on tape at the base", "2,5")},
        {"tape top infinite", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeTop = QStringLiteral("1e400"); }, tooLarge("Reading on tape at the top", "1e400")},
        {"strike half typed", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.strike = QStringLiteral("."); }, noNumber("Strike", ".")},
        {"GPS latitude with a comma", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsTopLat = QStringLiteral("39,7"); }, noNumber("Top latitude", "39,7")},
        {"GPS elevation NaN", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsBaseElev = QStringLiteral("NaN"); }, noNumber("Base elevation", "NaN")},
        {"GPS latitude 95", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsBaseLat = QStringLiteral("95"); }, outside("Base latitude", "95", "90")},
        {"GPS longitude 400", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsTopLong = QStringLiteral("400"); }, outside("Top longitude", "400", "360")},
        // Numbers that give no thickness.
        {"negative count", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffNum = QStringLiteral("-2"); }, none},
        {"dip above 90", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.dip = QStringLiteral("100"); }, none},
        {"dip of 90 rounds to 0.0", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.dip = QStringLiteral("90"); }, none},
        {"tape top equal to base", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeTop = r.tapeBase; }, none},
        {"GPS one point", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsTopElev = r.gpsBaseElev; }, none},
        {"tape beyond the doubles", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeTop = QStringLiteral("1e308"); r.tapeBase = QStringLiteral("-1e308"); r.tapeSlope = QStringLiteral("0"); }, none},
    };
    // clang-format on
    for (const Case &c : cases) {
        Readings r;
        c.change(r);
        Points p;
        const thickness::CommitCheck check = thickness::checkCommit(r, c.page, QStringLiteral("m"), p.start, p.end);
        EXPECT_FALSE(check.commit) << c.what;
        EXPECT_EQ(check.message, c.message) << c.what;
        if (c.message != none) {
            EXPECT_EQ(p.end.latitude, 0) << c.what << ": the GPS points wait for every reading";
        }
    }
}
