#include "model/latlon_utm.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <vector>

namespace {

constexpr double kDegreesPerRadian = 57.2957795131;

struct Grid {
    double easting = 0;
    double northing = 0;
    qint64 zone = 0;
    qint64 band = 0;
    qint64 grid = -1;
    double meridianDegrees = 0;
};

Grid convert(double lon, double lat)
{
    Grid g;
    qint64 zone[3] = {-7, -7, -7};
    LatLon_UTM::ll2utm(lon, lat, g.easting, g.northing, zone, false);
    g.grid = zone[0];
    g.zone = zone[1];
    g.band = zone[2];
    double cm = -1;
    qint64 again[3] = {0, 0, 0};
    LatLon_UTM::get_grid_zone(lon, lat, again, cm, false);
    g.meridianDegrees = cm * kDegreesPerRadian;
    return g;
}

// A point projected in the zone an earlier point (the base) was given.
Grid convertInZoneOf(double lon, double lat, double baseLon, double baseLat)
{
    Grid g = convert(baseLon, baseLat);
    qint64 zone[3] = {0, 0, 0};
    double e = 0, n = 0;
    LatLon_UTM::ll2utm(baseLon, baseLat, e, n, zone, false);
    LatLon_UTM::ll2utm(lon, lat, g.easting, g.northing, zone, true);
    EXPECT_EQ(zone[1], g.zone) << "the given zone is kept";
    EXPECT_EQ(zone[0], g.grid) << "and so is its grid";
    return g;
}

} // namespace

TEST(LatLonUtm, ZonesBandsAndFalseNorthing)
{
    const Grid centre = convert(3, 0);
    EXPECT_EQ(centre.zone, 31);
    EXPECT_EQ(centre.band, 10);
    EXPECT_NEAR(centre.easting, 500000, 1e-6);
    EXPECT_EQ(centre.northing, 0);
    EXPECT_EQ(convert(-120, 0).northing, 0) << "latitude 0 keeps northing 0";

    EXPECT_EQ(convert(180, 10).zone, 61);
    EXPECT_EQ(convert(0, 10).zone, 31);
    EXPECT_EQ(convert(-180, 10).zone, 1);

    const Grid south = convert(10, -0.0000001);
    EXPECT_EQ(south.band, 9);
    EXPECT_LT(south.northing, 10000000);
    EXPECT_GT(south.northing, 10000000 - 1);

    EXPECT_EQ(convert(10, 84).band, 20);
    EXPECT_EQ(convert(10, -80).band, 0);
    EXPECT_EQ(convert(10, 88).band, 21);
    EXPECT_EQ(convert(10, -88).band, -1);

    // A zone number given by the caller is kept and decides the meridian,
    // with the UTM formulas even beyond 84°N.
    qint64 given[3] = {0, 32, 0};
    double e = 0, n = 0;
    LatLon_UTM::ll2utm(9, 10, e, n, given, true);
    EXPECT_EQ(given[1], 32);
    EXPECT_NEAR(e, 500000, 1e-6);
    EXPECT_NEAR(n, convert(3, 10).northing, 1e-6);
    LatLon_UTM::ll2utm(9, 85, e, n, given, true);
    EXPECT_NEAR(e, 500000, 1e-6);
    EXPECT_GT(n, 9000000) << "UTM, not the cap's 2000000 offsets";
}

TEST(LatLonUtm, NorwayAndSvalbardMoveOnlyTheMeridian)
{
    const Grid bergen = convert(5, 60);
    EXPECT_EQ(bergen.zone, 31);
    EXPECT_NEAR(bergen.meridianDegrees, 7.5, 1e-9);
    EXPECT_NEAR(convert(2, 60).meridianDegrees, 1.5, 1e-9);

    const Grid longyearbyen = convert(15, 78);
    EXPECT_EQ(longyearbyen.zone, 33);
    EXPECT_NEAR(longyearbyen.easting, 500000, 1e-6);

    const Grid west = convert(5, 78);
    const Grid east = convert(38, 78);
    EXPECT_EQ(west.zone, 31);
    EXPECT_EQ(east.zone, 37);
    EXPECT_NEAR(west.easting, east.easting, 1e-6);
    EXPECT_NEAR(west.northing, east.northing, 1e-6);

    // The caps begin beyond the limits: exactly 84°N and 80°S are still UTM.
    EXPECT_LT(convert(10, 84).easting, 1000000);
    EXPECT_GT(convert(10, -80).northing, 1000000);
    EXPECT_LT(convert(10, -80).northing, 10000000);
}

TEST(LatLonUtm, PolarCapsMirrorEachOther)
{
    const Grid n = convert(0, 85);
    const Grid s = convert(0, -85);
    EXPECT_NEAR(n.easting, 2000000, 1e-6);
    EXPECT_NEAR(s.easting, 2000000, 1e-6);
    EXPECT_LT(n.northing, 2000000);
    EXPECT_GT(s.northing, 2000000);
    EXPECT_NEAR(2000000 - n.northing, s.northing - 2000000, 1e-6);
}

// The conversion against PROJ's cs2cs, on the same ellipsoid and with the
// zone and central meridian our conversion chose for each point.
TEST(LatLonUtm, AgreesWithProjWithinOneMillimetre)
{
    const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    // scripts/deps installs it: a missing oracle is a broken set-up, not a pass.
    ASSERT_FALSE(cs2cs.isEmpty()) << "cs2cs (Debian package proj-bin) is not installed; "
                                     "run scripts/deps";

    struct Point {
        double lon, lat;
        // Projected in the zone this point was given, when there is one.
        double baseLon = std::nan(""), baseLat = std::nan("");
        Grid grid() const
        {
            return std::isnan(baseLon) ? convert(lon, lat) : convertInZoneOf(lon, lat, baseLon, baseLat);
        }
    };
    std::vector<Point> points;
    // Across both hemispheres, in several zones, on and off the central meridian.
    // Near 70.6° the meridian-arc series (terms up to e^6) is furthest from
    // PROJ's exact arc, about 0.95 mm: the worst case of the whole UTM range.
    for (double zoneCentre : {-177.0, -123.0, -75.0, -3.0, 3.0, 33.0, 117.0, 177.0})
        for (double offset : {-2.9, -1.5, 0.0, 0.7, 2.9})
            for (double lat : {-79.9, -60.0, -33.3, -0.5, 0.0, 0.5, 21.0, 45.0, 55.0, 70.6, 71.9, 83.9})
                points.push_back({zoneCentre + offset, lat});
    // Southwest Norway and Svalbard, on both sides of every boundary of the
    // widened zones.
    for (double lon : {0.5, 2.9, 3.1, 5.0, 8.0, 11.9})
        for (double lat : {56.1, 60.0, 63.9})
            points.push_back({lon, lat});
    for (double lon : {0.5, 4.5, 8.9, 9.1, 15.0, 20.9, 21.1, 27.0, 32.9, 33.1, 37.5, 41.9})
        for (double lat : {72.1, 76.0, 79.9, 83.9})
            points.push_back({lon, lat});
    // The polar caps.
    for (double lon : {-179.0, -90.0, -45.0, 0.0, 30.0, 90.0, 135.0, 180.0})
        for (double lat : {84.1, 86.0, 89.9, -80.1, -85.0, -89.9})
            points.push_back({lon, lat});
    // Points given the zone of a base close by, across each edge where they
    // would be given another meridian or a cap of their own: the base's
    // projection holds for both.
    const Point inZoneOfBase[] = {
        {21.00028, 78.20003, 20.99972, 78.2},
        {20.99972, 78.2, 21.00028, 78.20003},
        {9.0003, 76.0, 8.9997, 76.0},
        {33.0003, 79.0, 32.9997, 79.0},
        {3.00012, 60.00003, 2.99988, 60.0},
        {2.99988, 60.0, 3.00012, 60.00003},
        {12.00012, 60.0, 11.99988, 60.0},
        {5.0, 64.00005, 5.0, 63.99995},
        {5.99988, 72.00005, 5.99988, 71.99995},
        {30.0001, 84.00006, 30.0, 83.99994},
        {-60.0001, 84.00006, -60.0, 83.99994},
        {30.0, 83.99994, 30.0001, 84.00006},
        {-60.0001, -80.00006, -60.0, -79.99994},
        {-60.0, -79.99994, -60.0001, -80.00006},
        {6.0004, 45.2003, 5.9995, 45.2},
        // Across the 180th meridian, where zone 60 meets zone 1.
        {-179.9997, 10.0, 179.9997, 10.0},
        {179.9997, -17.0, -179.9997, -17.0},
        {180.0, 65.0, 179.9997, 65.0},
        {-179.9997, 65.0, 180.0, 65.0},
    };
    points.insert(points.end(), std::begin(inZoneOfBase), std::end(inZoneOfBase));

    // Group the points by the projection PROJ must use, one cs2cs run each.
    const QString ellipsoid = QStringLiteral("+a=6378137 +b=6356752.31425 +no_defs");
    std::map<QString, std::vector<Point>> byProjection;
    for (const Point &p : points) {
        const Grid g = p.grid();
        // The latitude that chose the grid: the base's, for a given zone.
        const double lat = std::isnan(p.baseLat) ? p.lat : p.baseLat;
        QString projection;
        if (lat > 84)
            projection = QStringLiteral("+proj=stere +lat_0=90 +lon_0=0 +k=0.994 "
                                        "+x_0=2000000 +y_0=2000000");
        else if (lat < -80)
            projection = QStringLiteral("+proj=stere +lat_0=-90 +lon_0=0 +k=0.994 "
                                        "+x_0=2000000 +y_0=2000000");
        else
            projection = QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=0.9996 +x_0=500000 "
                                        "+y_0=%2")
                             .arg(g.meridianDegrees, 0, 'g', 17)
                             .arg(p.lat < 0 ? 10000000 : 0);
        byProjection[projection].push_back(p);
    }

    int compared = 0;
    for (const auto &[projection, group] : byProjection) {
        QStringList args{QStringLiteral("-f"), QStringLiteral("%.6f")};
        args += (QStringLiteral("+proj=longlat ") + ellipsoid).split(QLatin1Char(' '));
        args << QStringLiteral("+to");
        args += (projection + QLatin1Char(' ') + ellipsoid).split(QLatin1Char(' '));
        QByteArray input;
        for (const Point &p : group)
            input += QByteArray::number(p.lon, 'g', 17) + ' ' + QByteArray::number(p.lat, 'g', 17)
                + '\n';

        QProcess proc;
        proc.start(cs2cs, args);
        ASSERT_TRUE(proc.waitForStarted(10000)) << "cs2cs did not start";
        proc.write(input);
        proc.closeWriteChannel();
        ASSERT_TRUE(proc.waitForFinished(30000)) << "cs2cs did not finish";
        ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().constData();
        const QList<QByteArray> lines = proc.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(size_t(lines.size()), group.size()) << projection.toStdString();

        for (size_t i = 0; i < group.size(); ++i) {
            const QList<QByteArray> fields = lines[qsizetype(i)].simplified().split(' ');
            ASSERT_GE(fields.size(), 2) << lines[qsizetype(i)].constData();
            bool okE = false, okN = false;
            const double projE = fields[0].toDouble(&okE);
            const double projN = fields[1].toDouble(&okN);
            ASSERT_TRUE(okE && okN) << lines[qsizetype(i)].constData();
            const Grid g = group[i].grid();
            EXPECT_NEAR(g.easting, projE, 0.001)
                << "lon " << group[i].lon << " lat " << group[i].lat << " "
                << projection.toStdString();
            EXPECT_NEAR(g.northing, projN, 0.001)
                << "lon " << group[i].lon << " lat " << group[i].lat << " "
                << projection.toStdString();
            ++compared;
        }
    }
    EXPECT_EQ(compared, int(points.size()));
}

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <cpuid.h>

namespace {

// Whether the processor reports which register states are in use (XGETBV
// with ECX = 1), so that a dirty upper half of the vector registers shows.
bool reportsStateInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(0xd, 1, &a, &b, &c, &d) && (a & 4u) != 0;
}

// Leaves the upper half of a vector register dirty, as Qt's string hashing
// does, then projects; true when the upper halves are still in use after.
bool upperStateInUseAfterProjection()
{
    asm volatile("vpcmpeqd %%ymm15, %%ymm15, %%ymm15" ::: "xmm15");
    qint64 zone[3] = {0, 0, 0};
    double e = 0, n = 0;
    LatLon_UTM::ll2utm(-105.25, 40.5, e, n, zone, false);
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4u) != 0; // bit 2: the upper halves of the AVX registers
}

} // namespace

TEST(LatLonUtm, ProjectsWithTheUpperVectorStateCleared)
{
    // Every caller (the reader's rows, the calculator, the imports) comes
    // from code that may have left it dirty; the maths library's AVX sine
    // then pays a switch of register state on every call.
    if (!reportsStateInUse())
        GTEST_SKIP() << "the processor does not report the vector state in use";
    EXPECT_FALSE(upperStateInUseAfterProjection());
}
#endif
