// Arrays on huge pages: they hold what a std::vector holds; from 2 MiB on,
// where the kernel offers huge pages, they start on a huge page and lie in
// memory named for them where huge pages gain (or, switched off, named
// against them); smaller ones, and every one where the kernel offers none,
// are left to the usual allocator.

#include "toolkit/huge_pages.h"

#include "support/memory_maps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <numeric>

#include <gtest/gtest.h>

namespace {

bool onHugePageBoundary(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p) % toolkit::kHugePage == 0;
}

// A virtio balloon's features, bit 0 first: free page reporting is bit 5.
constexpr char kReporting[] = "0110010100000000000000000000000010000000\n";
constexpr char kNotReporting[] = "0110000100000000000000000000000010000000\n";

} // namespace

TEST(HugePages, VectorsHoldTheirElementsAndLargeOnesLieOnNamedHugePages)
{
    toolkit::HugePageVector<qint64> v;
    for (qint64 i = 0; i < 1000000; ++i) // grows through small and large arrays
        v.push_back(i);
    EXPECT_EQ(std::accumulate(v.begin(), v.end(), qint64(0)), qint64(1000000) * 999999 / 2);
    if (toolkit::hugePagesOffered()) {
        EXPECT_TRUE(onHugePageBoundary(v.data()));
        // Named against them where they were measured to cost more.
        EXPECT_EQ(testsupport::hugePagesNamed(v.data() + v.size() - 1), toolkit::hugePagesGain() ? 1 : 0);
    }
    v.resize(10);
    v.shrink_to_fit(); // back to a small array
    EXPECT_EQ(v.back(), 9);
}

TEST(HugePages, SwitchedOffArraysAreNamedAgainstThem)
{
    if (!toolkit::hugePagesOffered())
        GTEST_SKIP() << "the kernel offers no transparent huge pages";
    toolkit::setHugePageAdvice(toolkit::HugePageAdvice::Never);
    const toolkit::HugePageVector<double> off(3 << 20, 1.0);
    toolkit::setHugePageAdvice(toolkit::HugePageAdvice::Always);
    const toolkit::HugePageVector<double> on(3 << 20, 2.0);
    toolkit::setHugePageAdvice(toolkit::HugePageAdvice::AsMeasured);
    EXPECT_EQ(testsupport::hugePagesNamed(off.data()), 0);
    EXPECT_EQ(testsupport::hugePagesNamed(on.data()), 1);
    EXPECT_EQ(off.back() + on.back(), 3.0);
}

TEST(HugePages, ThePlacementFollowsTheKernelsSetting)
{
    using P = toolkit::LargeArrayPlacement;
    constexpr std::size_t large = toolkit::kHugePage, small = toolkit::kHugePage - 1;
    const struct {
        const char *enabled; // the text of .../transparent_hugepage/enabled, "" where there is none
        std::size_t bytes;
        P placement;
    } cases[] = {
        {"always [madvise] never", large, P::HugePages},
        {"[always] madvise never\n", large, P::HugePages},
        {"always madvise [never]", large, P::Plain},
        {"always madvise [never]\n", 100 * large, P::Plain},
        {"", large, P::Plain},
        {"madvise", large, P::Plain}, // no mode chosen
        {"always [madvise] never", small, P::Plain},
    };
    for (const auto &c : cases) {
        const bool offered = toolkit::hugePagesOfferedBy(c.enabled);
        EXPECT_EQ(toolkit::largeArrayPlacement(c.bytes, offered), c.placement)
            << '"' << c.enabled << "\" " << c.bytes << " bytes";
    }
}

TEST(HugePages, TheyAreAdvisedOnlyWhereTheyGain)
{
    EXPECT_TRUE(toolkit::freeMemoryReportedBy(kReporting));
    EXPECT_FALSE(toolkit::freeMemoryReportedBy("0110000100000000000000000000000010000000"));
    EXPECT_FALSE(toolkit::freeMemoryReportedBy("01100"));
    EXPECT_FALSE(toolkit::freeMemoryReportedBy(""));

    const struct {
        bool offered, reportedToHost;
        double freshPageMicroseconds;
        bool gain;
    } cases[] = {
        {true, false, 0.3, true},                          // memory the host keeps: one fault for 512
        {true, true, 3.1, false},                          // small pages from memory the host still holds
        {true, true, 7.9, false}, {true, true, 8.0, true}, // small pages the host maps anew as well
        {true, true, 14.0, true}, {false, false, 14.0, false}, {false, true, 14.0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolkit::hugePagesGainBy(c.offered, c.reportedToHost, c.freshPageMicroseconds), c.gain)
            << c.offered << ' ' << c.reportedToHost << ' ' << c.freshPageMicroseconds;
}

TEST(HugePages, FreeMemoryIsReportedWhereAnyBalloonSaysSo)
{
    // A driver's folder as sysfs lists it: one folder per balloon.
    QTemporaryDir driver;
    ASSERT_TRUE(driver.isValid());
    const auto balloon = [&](const QString &name, const char *features) {
        ASSERT_TRUE(QDir(driver.path()).mkpath(name));
        QFile file(driver.filePath(name + QStringLiteral("/features")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write(features), 0);
    };
    const QByteArray folder = QFile::encodeName(driver.path());
    const auto reported = [&] { return toolkit::freeMemoryReportedUnder(folder.constData()); };

    EXPECT_FALSE(toolkit::freeMemoryReportedUnder((folder + "/absent").constData())) << "no driver";
    EXPECT_FALSE(reported()) << "no balloon";
    balloon(QStringLiteral("virtio0"), kNotReporting);
    balloon(QStringLiteral("driver_override"), kReporting); // not a balloon
    EXPECT_FALSE(reported());
    balloon(QStringLiteral("virtio3"), kReporting);
    EXPECT_TRUE(reported());
}
