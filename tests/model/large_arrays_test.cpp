// The section's large arrays lie on huge pages where the kernel offers them
// (toolkit/huge_pages.h): the records of a list of many intervals, past its
// first small blocks, and the list's places (named for them here whatever
// this machine was measured to gain).

#include "model/interval_list.h"
#include "toolkit/huge_pages.h"

#include "support/memory_maps.h"

#include <gtest/gtest.h>

TEST(LargeArrays, TheRecordsAndThePlacesOfALargeListLieOnHugePages)
{
    if (!toolkit::hugePagesOffered())
        GTEST_SKIP() << "the kernel offers no transparent huge pages";
    constexpr size_t n = 300000; // about 100 MB of records
    toolkit::setHugePageAdvice(toolkit::HugePageAdvice::Always);
    model::IntervalList intervals;
    intervals.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        model::interval iv;
        iv.thickness = 0.5 + double(i % 7);
        intervals.push_back(iv);
    }
    toolkit::setHugePageAdvice(toolkit::HugePageAdvice::AsMeasured);
    for (const size_t i : {n / 2, n - 1})
        EXPECT_EQ(testsupport::hugePagesNamed(&intervals[i]), 1) << "record " << i;
    EXPECT_EQ(testsupport::hugePagesNamed(&*intervals.begin().slot()), 1) << "places";
    EXPECT_EQ(intervals[n - 1].thickness, 0.5 + double((n - 1) % 7));
}
