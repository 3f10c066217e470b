#include "thickness/formulas.h"

#include "model/latlon_utm.h"
#include "support/test_support.h"

#include <QStandardPaths>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

model::geoPoint gpsPoint(double e, double n, double elevation)
{
    model::geoPoint p;
    p.utmE = e;
    p.utmN = n;
    p.elevation = elevation;
    p.hz_error = 5;
    p.vt_error = 10;
    return p;
}

} // namespace

// Worked numbers: the divisor 57.2957795131 and the order of the products
// decide the last digits, which is why exact values are expected.
TEST(ThicknessFormulas, TapeAgainstWorkedNumbers)
{
    struct Case {
        double base, top, azimuth, slope, strike, dip;
        double expected;
    };
    const Case cases[] = {
        {2.5, 12.5, 135, 10, 45, 30, 6.427876096863743},
        {12.5, 2.5, 135, 10, 45, 30, 6.427876096863743}, // base and top swapped
        {0, 10, 90, 0, 0, 30, 4.9999999999986},          // not 5: K is not 180/pi
        {0, 1, 315, -10, 45, 30, 0.6427876096863744},    // the tape runs the other way
        {0, 10, 45, 0, 90, 60, 6.123724356955318},
        {3, 1, 200, -20, 10, 80, 0.4401761540694174},
        {0, 10, 0, 0, 0, 30, 0.0},                       // along the strike
        {4, 4, 135, 10, 45, 30, 0.0},                    // top equal to base
    };
    for (const Case &c : cases) {
        const double t = thickness::tapeThickness(c.base, c.top, c.azimuth, c.slope, c.strike, c.dip);
        EXPECT_DOUBLE_EQ(t, c.expected) << c.base << " " << c.top << " az " << c.azimuth << " slope "
                                        << c.slope << " strike " << c.strike << " dip " << c.dip;
        EXPECT_GE(t, 0.0);
    }
}

TEST(ThicknessFormulas, JacobStaffAndEyeHeight)
{
    EXPECT_DOUBLE_EQ(thickness::jacobStaffThickness(1.5, 4), 6.0);
    EXPECT_DOUBLE_EQ(thickness::jacobStaffThickness(1.5, 1.3), 1.9500000000000002);
    EXPECT_DOUBLE_EQ(thickness::jacobStaffThickness(-1.5, -2), 3.0);

    struct Case {
        double height, count, dip, expected;
    };
    const Case cases[] = {
        {1.6, 10, 60, 8.000000000004478},
        {2, 5, 30, 8.660254037845194},
        {1.6, 10, 30, 13.85640646055231},
        {1.6, 2, 60, 1.6000000000008958},
        {1.6, 10, 90, 7.756553678260812e-12}, // 90/K falls just short of a right angle
        {1.6, 10, -30, 13.85640646055231},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(thickness::eyeHeightThickness(c.height, c.count, c.dip), c.expected)
            << c.height << " x " << c.count << " dip " << c.dip;
    EXPECT_LT(thickness::eyeHeightThickness(1.6, 10, 100), 0.0);
}

// Elevation differences in each unit: metres everywhere but in feet sections,
// and the error always scaled into the section unit.
TEST(ThicknessFormulas, GpsElevationDifferenceInEachUnit)
{
    struct Case {
        double strike, dip, baseElev, topElev;
        const char *units;
        double thickness, error;
    };
    const double root300 = std::sqrt(300.0);
    const Case cases[] = {
        {0, 30, 100, 110, "m", 8.660254037844386, root300},
        {0, 30, 100, 110, "ft", 8.660254037844386, root300 * 3.28083989},
        {0, 0, 100, 112.5, "m", 12.5, root300},
        {0, 0, 0, 1.5, "cm", 150.0, 100 * root300},
        {0, 0, 0, 1, "in", 39.3700787, 39.3700787 * root300},
        {0, 0, 100, 130, "ft", 29.999999999999996, root300 * 3.28083989},
        {0, 0, 100, 100, "m", 0.0, root300},
        {0, 0, 112.5, 100, "", 12.5, root300}, // unknown unit: metres
    };
    for (const Case &c : cases) {
        const thickness::GpsThickness r = thickness::gpsThickness(
            c.strike, c.dip, gpsPoint(500000, 4000000, c.baseElev), gpsPoint(500000, 4000000, c.topElev),
            QString::fromLatin1(c.units));
        EXPECT_NEAR(r.thickness, c.thickness, 1e-9) << c.units << " " << c.baseElev << "->" << c.topElev;
        EXPECT_NEAR(r.error, c.error, 1e-9) << c.units;
    }

    // Horizontal offsets count through the bedding's attitude.
    const model::geoPoint base = gpsPoint(500000, 4000000, 100);
    const model::geoPoint top = gpsPoint(500010, 4000000, 110);
    EXPECT_NEAR(thickness::gpsThickness(0, 45, base, top, QStringLiteral("m")).thickness,
                std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(thickness::gpsThickness(180, 45, base, top, QStringLiteral("m")).thickness, 0.0, 1e-9)
        << "both points in one bed";
    EXPECT_DOUBLE_EQ(thickness::gpsThickness(0, 45, top, base, QStringLiteral("m")).thickness,
                     thickness::gpsThickness(0, 45, base, top, QStringLiteral("m")).thickness);
}

// A traverse across a zone boundary (6°E, 180°), the equator, the edge of a
// widened zone or the edge of a polar cap is measured in one grid, the base's.
// PROJ's cs2cs projects both ends with the base's projection, and the
// thickness must match.
TEST(ThicknessFormulas, GpsTraverseInTheGridOfItsBase)
{
    const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    ASSERT_FALSE(cs2cs.isEmpty()) << "cs2cs (Debian package proj-bin) is not installed; "
                                     "run scripts/deps";

    const QString north = QStringLiteral("+proj=stere +lat_0=90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000");
    const QString south = QStringLiteral(
        "+proj=stere +lat_0=-90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000");
    auto utm = [](double meridian, double falseNorthing) {
        return QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=0.9996 +x_0=500000 +y_0=%2")
            .arg(meridian)
            .arg(falseNorthing);
    };
    struct Case {
        double baseLon, baseLat, topLon, topLat;
        QString projection; // the base's
    };
    // clang-format off
    const Case cases[] = {
        {5.9995, 45.2, 6.0004, 45.2003, utm(3, 0)},                 // zone 31 into 32
        {6.0004, 45.2003, 5.9995, 45.2, utm(9, 0)},                 // and back, from zone 32
        {-72.0003, -0.0002, -71.9996, 0.0003, utm(-75, 10000000)},  // across the equator
        {-72.0003, 0.0003, -71.9996, -0.0002, utm(-75, 0)},
        // Some 13 m, each across an edge where the top alone would be given
        // another meridian or the polar cap.
        {20.99972, 78.2, 21.00028, 78.20003, utm(15, 0)},           // Svalbard, 21°E
        {21.00028, 78.20003, 20.99972, 78.2, utm(27, 0)},
        {2.99988, 60.0, 3.00012, 60.00003, utm(1.5, 0)},            // south-west Norway, 3°E
        {3.00012, 60.00003, 2.99988, 60.0, utm(7.5, 0)},
        {11.99988, 60.0, 12.00012, 60.00003, utm(7.5, 0)},          // its east edge
        {30.0, 83.99994, 30.0001, 84.00006, utm(27, 0)},            // 84°N
        {-60.0, 83.99994, -60.0001, 84.00006, utm(-57, 0)},
        {30.0001, 84.00006, 30.0, 83.99994, north},                 // from the cap
        {-60.0, -79.99994, -60.0001, -80.00006, utm(-57, 10000000)}, // 80°S
        {-60.0001, -80.00006, -60.0, -79.99994, south},
        {179.9997, -16.8, -179.9997, -16.80003, utm(177, 10000000)}, // Fiji, across 180°
        {-179.9997, 65.5, 179.9997, 65.50003, utm(-177, 0)},         // the Bering Strait
    };
    // clang-format on
    for (const Case &c : cases) {
        QTemporaryFile input;
        ASSERT_TRUE(input.open());
        input.write(QByteArray::number(c.baseLon, 'g', 17) + ' ' + QByteArray::number(c.baseLat, 'g', 17)
                    + '\n' + QByteArray::number(c.topLon, 'g', 17) + ' '
                    + QByteArray::number(c.topLat, 'g', 17) + '\n');
        input.close();
        const QString ellipsoid = QStringLiteral("+a=6378137 +b=6356752.31425 +no_defs");
        QStringList args{QStringLiteral("-f"), QStringLiteral("%.6f")};
        args += (QStringLiteral("+proj=longlat ") + ellipsoid).split(QLatin1Char(' '));
        args << QStringLiteral("+to");
        args += (c.projection + QLatin1Char(' ') + ellipsoid).split(QLatin1Char(' '));
        args << input.fileName();
        const auto [code, out] = testsupport::runTool(cs2cs, args);
        ASSERT_EQ(code, 0);
        const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << out.toStdString();
        auto parsed = [](const QString &line, double elevation) {
            const QStringList f = line.simplified().split(QLatin1Char(' '));
            return gpsPoint(f.value(0).toDouble(), f.value(1).toDouble(), elevation);
        };
        const model::geoPoint projBase = parsed(lines[0], 1000);
        const model::geoPoint projTop = parsed(lines[1], 1020);

        model::geoPoint base;
        base.longitude = c.baseLon;
        base.latitude = c.baseLat;
        base.elevation = 1000;
        base.hz_error = 5;
        base.vt_error = 10;
        model::geoPoint top = base;
        top.longitude = c.topLon;
        top.latitude = c.topLat;
        top.elevation = 1020;
        thickness::projectPair(base, top);
        EXPECT_NEAR(top.utmE - base.utmE, projTop.utmE - projBase.utmE, 0.002) << c.baseLon;
        EXPECT_NEAR(top.utmN - base.utmN, projTop.utmN - projBase.utmN, 0.002) << c.baseLat;

        for (double strike : {0.0, 35.0, 120.0}) {
            const double ours = thickness::gpsThickness(strike, 40, base, top, QStringLiteral("m")).thickness;
            const double oracle =
                thickness::gpsThickness(strike, 40, projBase, projTop, QStringLiteral("m")).thickness;
            EXPECT_NEAR(ours, oracle, 0.002) << "strike " << strike << " from " << c.baseLon << ","
                                             << c.baseLat;
            EXPECT_LT(ours, 150.0) << "a traverse of some 100 m at most";
        }
    }
}
