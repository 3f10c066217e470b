// Where the large arrays go is decided where memory may already be short
// (the first large array, where no App decided it first): with any of its
// allocations failing, the decision throws nothing, leaves nothing open and
// gives the careful answer.

#include "toolkit/huge_pages.h"

#include "support/failing_new.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::FailingAllocation;

namespace {

qsizetype openFiles() { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size(); }

} // namespace

TEST(HugePagesOom, TheBalloonsAreReadWithNothingLeftOpen)
{
    QTemporaryDir driver;
    ASSERT_TRUE(driver.isValid());
    ASSERT_TRUE(QDir(driver.path()).mkpath(QStringLiteral("virtio0")));
    QFile features(driver.filePath(QStringLiteral("virtio0/features")));
    ASSERT_TRUE(features.open(QIODevice::WriteOnly));
    ASSERT_GT(features.write("0110000100000000000000000000000010000000\n"), 0); // no reporting
    features.close();
    const QByteArray folder = QFile::encodeName(driver.path());

    const qsizetype before = openFiles();
    for (std::size_t k = 1;; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
        bool reported = false, reached = false;
        {
            FailingAllocation failing(k);
            reported = toolkit::freeMemoryReportedUnder(folder.constData());
            reached = failing.reached();
        }
        EXPECT_EQ(openFiles(), before);
        // A listing that could not be had counts free memory as reported.
        EXPECT_EQ(reported, reached);
        if (!reached)
            break;
        ASSERT_LT(k, 100u);
    }
}
