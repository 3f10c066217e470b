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

// While readings are typed, a page shows its result once all its readings
// are numbers; anything else keeps the line as it is.
TEST(ThicknessCalculator, LiveResultOfEachPage)
{
    Points p;
    EXPECT_EQ(thickness::tapeDisplay(tapeReadings(), QStringLiteral("m")).line, "Thickness = 6.43 m");

    const thickness::Display gps = thickness::gpsDisplay(gpsReadings(), QStringLiteral("m"), p.start, p.end);
    EXPECT_EQ(gps.line, QString::fromUtf8("Thickness = 8.66 \u00B1 17.32 m"));
    EXPECT_EQ(gps.noteVisible, true);
    EXPECT_EQ(p.start.elevation, 100);
    EXPECT_EQ(p.end.elevation, 110);
    EXPECT_EQ(p.end.longitude, -105.2);
    EXPECT_NE(p.start.utmE, 0);
    EXPECT_EQ(p.start.hz_error, 5) << "the receiver errors stay";
    EXPECT_EQ(thickness::gpsDisplay(gpsReadings(), QStringLiteral("ft"), p.start, p.end).line,
              QString::fromUtf8("Thickness = 8.66 \u00B1 56.83 ft"));

    Readings staff;
    staff.staffLength = QStringLiteral("0.25");
    staff.staffNum = QStringLiteral("2");
    EXPECT_EQ(thickness::pageDisplay(staff, thickness::JacobStaffPage, QStringLiteral("m"), p.start, p.end).line,
              "Thickness = .5 m")
        << "no strike or dip needed";
    staff.staffNum = QStringLiteral("1.3");
    staff.staffLength = QStringLiteral("1.5");
    EXPECT_EQ(thickness::pageDisplay(staff, thickness::JacobStaffPage, QStringLiteral("m"), p.start, p.end).line,
              "Thickness = 1.95 m");

    Readings eye;
    eye.eyeHeight = QStringLiteral("1.6");
    eye.eyeHeightNum = QStringLiteral("10");
    eye.dip = QStringLiteral("30");
    EXPECT_FALSE(thickness::pageDisplay(eye, thickness::EyeHeightPage, QStringLiteral("m"), p.start, p.end).line)
        << "the eye-height page needs a strike as well";
    eye.strike = QStringLiteral("1");
    EXPECT_EQ(thickness::pageDisplay(eye, thickness::EyeHeightPage, QStringLiteral("m"), p.start, p.end).line,
              "Thickness = 13.86 m");
    eye.dip = QStringLiteral("90");
    EXPECT_EQ(thickness::pageDisplay(eye, thickness::EyeHeightPage, QStringLiteral("m"), p.start, p.end).line,
              "Thickness = .0 m");
    eye.dip = QStringLiteral("100");
    EXPECT_FALSE(thickness::pageDisplay(eye, thickness::EyeHeightPage, QStringLiteral("m"), p.start, p.end).line);

    // Strike and dip on the tape and GPS pages rerun those pages.
    EXPECT_EQ(thickness::pageDisplay(tapeReadings(), thickness::TapePage, QStringLiteral("m"), p.start, p.end).line,
              "Thickness = 6.43 m");
    EXPECT_TRUE(thickness::pageDisplay(gpsReadings(), thickness::GpsPage, QStringLiteral("m"), p.start, p.end).line);
}

TEST(ThicknessCalculator, HalfTypedOrMissingReadingsKeepTheLine)
{
    const QString typing[] = {QString(), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("1e"),
                              QStringLiteral(" "), QStringLiteral("12a")};
    for (const QString &text : typing) {
        for (QString Readings::*field : {&Readings::tapeBase, &Readings::tapeSlope, &Readings::strike, &Readings::dip}) {
            Readings r = tapeReadings();
            r.*field = text;
            const thickness::Display d = thickness::tapeDisplay(r, QStringLiteral("m"));
            EXPECT_FALSE(d.line) << "\"" << text.toStdString() << "\"";
            EXPECT_FALSE(d.noteVisible);
        }
        for (QString Readings::*field : {&Readings::gpsTopElev, &Readings::gpsBaseLat, &Readings::strike}) {
            Points p;
            Readings r = gpsReadings();
            r.*field = text;
            const thickness::Display d = thickness::gpsDisplay(r, QStringLiteral("m"), p.start, p.end);
            EXPECT_FALSE(d.line) << "\"" << text.toStdString() << "\"";
            EXPECT_FALSE(d.noteVisible) << "the note stays as it is";
            EXPECT_EQ(p.start.longitude, 0) << "the points are not touched";
            EXPECT_EQ(p.end.utmN, 0);
        }
    }

    // A staff count that is no number reads as 0: nothing to show.
    Points p;
    Readings staff;
    staff.staffLength = QStringLiteral("1.5");
    staff.staffNum = QStringLiteral("x");
    EXPECT_FALSE(thickness::pageDisplay(staff, thickness::JacobStaffPage, QStringLiteral("m"), p.start, p.end).line);
    // Strike or dip emptied on the GPS page: the shown result stays.
    Readings gps = gpsReadings();
    gps.dip.clear();
    EXPECT_FALSE(thickness::pageDisplay(gps, thickness::GpsPage, QStringLiteral("m"), p.start, p.end).noteVisible);
}

TEST(ThicknessCalculator, GpsWithoutResultHidesTheNote)
{
    Points p;
    Readings same = gpsReadings();
    same.gpsTopElev = same.gpsBaseElev; // one point: thickness 0
    thickness::Display d = thickness::gpsDisplay(same, QStringLiteral("m"), p.start, p.end);
    EXPECT_FALSE(d.line);
    EXPECT_EQ(d.noteVisible, false);

    Readings equator = gpsReadings();
    equator.gpsTopLat = QStringLiteral("0");
    equator.gpsBaseLat = QStringLiteral("0");
    d = thickness::gpsDisplay(equator, QStringLiteral("m"), p.start, p.end);
    EXPECT_FALSE(d.line) << "a top at latitude 0 shows nothing";
    EXPECT_EQ(d.noteVisible, false);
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

    check = thickness::checkCommit(gpsReadings(), thickness::GpsPage, QStringLiteral("m"), p.start, p.end);
    ASSERT_TRUE(check.commit);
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

// Every refusal names what is wrong; nothing is handed on.
TEST(ThicknessCalculator, CommitRefusals)
{
    struct Case {
        const char *what;
        int page;
        std::function<void(Readings &)> change;
        const char *message;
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
    const Case cases[] = {
        {"tape without dip", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.dip.clear(); }, thickness::kStrikeDipMessage},
        {"eye height without strike", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.strike.clear(); }, thickness::kStrikeDipMessage},
        {"tape reading missing", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeTop.clear(); }, thickness::kMissingReadingsMessage},
        {"tape slope half typed", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeSlope = QStringLiteral("-"); }, thickness::kMissingReadingsMessage},
        {"strike half typed", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.strike = QStringLiteral("."); }, thickness::kMissingReadingsMessage},
        {"GPS top elevation missing", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsTopElev.clear(); }, thickness::kMissingReadingsMessage},
        {"GPS latitude no number", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsTopLat = QStringLiteral("39,7"); }, thickness::kMissingReadingsMessage},
        {"staff count missing", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffNum.clear(); }, thickness::kMissingReadingsMessage},
        {"staff count a letter", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffNum = QStringLiteral("x"); }, thickness::kNoThicknessMessage},
        {"staff length blanks", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffLength = QStringLiteral("  "); }, thickness::kNoThicknessMessage},
        {"negative count", thickness::JacobStaffPage, [&](Readings &r) { staff(r); r.staffNum = QStringLiteral("-2"); }, thickness::kNoThicknessMessage},
        {"dip above 90", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.dip = QStringLiteral("100"); }, thickness::kNoThicknessMessage},
        {"dip of 90 rounds to 0.0", thickness::EyeHeightPage, [&](Readings &r) { eye(r); r.dip = QStringLiteral("90"); }, thickness::kNoThicknessMessage},
        {"tape top equal to base", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeTop = r.tapeBase; }, thickness::kNoThicknessMessage},
        {"GPS one point", thickness::GpsPage, [](Readings &r) { r = gpsReadings(); r.gpsTopElev = r.gpsBaseElev; }, thickness::kNoThicknessMessage},
        {"tape beyond the doubles", thickness::TapePage, [](Readings &r) { r = tapeReadings(); r.tapeTop = QStringLiteral("1e308"); r.tapeBase = QStringLiteral("-1e308"); r.tapeSlope = QStringLiteral("0"); }, thickness::kNoThicknessMessage},
    };
    for (const Case &c : cases) {
        Readings r;
        c.change(r);
        Points p;
        const thickness::CommitCheck check = thickness::checkCommit(r, c.page, QStringLiteral("m"), p.start, p.end);
        EXPECT_FALSE(check.commit) << c.what;
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.what;
    }
}
