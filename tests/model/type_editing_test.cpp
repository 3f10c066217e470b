#include "model/interval_editing.h"
#include "model/type_editing.h"

#include <gtest/gtest.h>

using namespace model;

TEST(TypeEditing, AddedLithologyTypeGrowsTheFilterFlagsWithTheTable)
{
    Section s;
    s.filterIntervals.clear();
    Lithology a;
    a.name = QStringLiteral("sand");
    s.lithType = {a, a, a};
    EXPECT_EQ(addLithologyType(s, a), 3);
    ASSERT_EQ(s.filterIntervals.size(), 4u);
    EXPECT_TRUE(s.filterIntervals[3]);
}

TEST(IntervalBlocks, InsertingAtTheBaseKeepsEverySampleOnItsInterval)
{
    Section s;
    interval old;
    old.thickness = 4;
    old.name = QStringLiteral("old");
    s.intervals = {old};
    Sample sample;
    sample.Interval_num = 1;
    sample.DistAboveBase = 1.5;
    s.samples = {sample};

    interval a, b;
    a.thickness = 2;
    b.thickness = 3;
    EXPECT_EQ(insertIntervalsAtBase(s, {a, b}), 2);
    ASSERT_EQ(s.nIntervals(), 3);
    EXPECT_EQ(s.intervalAt(3).name, QStringLiteral("old"));
    EXPECT_EQ(s.sampleAt(1).Interval_num, 3);
    EXPECT_DOUBLE_EQ(s.sampleAt(1).DistAboveBase, 6.5);
    EXPECT_EQ(insertIntervalsAtBase(s, {}), 0);
    EXPECT_EQ(s.sampleAt(1).Interval_num, 3);
}
