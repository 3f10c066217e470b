// Arrays in large pages: what they hold is what a std::vector holds, small
// ones are left to the usual allocator, large ones start on a large page.

#include "toolkit/memory.h"

#include <QtGlobal>

#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

TEST(LargePages, VectorsHoldTheirElementsAndLargeOnesStartOnALargePage)
{
    std::vector<qint64, toolkit::LargePageAllocator<qint64>> v;
    for (qint64 i = 0; i < 1000000; ++i) // grows through small and large arrays
        v.push_back(i);
    EXPECT_EQ(std::accumulate(v.begin(), v.end(), qint64(0)), qint64(1000000) * 999999 / 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % toolkit::kLargePage, 0u);
    v.resize(10);
    v.shrink_to_fit(); // back to a small array
    EXPECT_EQ(v.back(), 9);

    std::vector<double> plain;
    toolkit::reserveLargePages(plain, 1000000);
    EXPECT_GE(plain.capacity(), 1000000u);
    plain.assign(3, 1.5);
    toolkit::reserveLargePages(plain, 2000000); // holds elements: left alone
    EXPECT_LT(plain.capacity(), 2000000u);
    EXPECT_EQ(plain, std::vector<double>(3, 1.5));
}
