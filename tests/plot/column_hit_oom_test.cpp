// A click on the column makes nothing: the interval under it is found in the
// tops the paint already keeps, also for the first click after the section
// was opened or edited. Something made there would be made over the whole
// column (megabytes at a million intervals) and thrown away by the next edit.

#include "model/column_tops.h"
#include "model/interval_editing.h"
#include "plot/column_hit.h"
#include "support/failing_new.h"

#include <gtest/gtest.h>

using testsupport::FailingAllocation;

namespace {

// The hit at v with any allocation failing; -1 when one was asked for.
qint64 hitWithoutAllocating(const model::Section &s, double v)
{
    const auto kept = model::keptTops(s);
    FailingAllocation failing(1);
    try {
        const qint64 hit = plot::intervalAt(s, *kept, v);
        return failing.reached() ? -1 : hit;
    } catch (const std::bad_alloc &) {
        return -1;
    }
}

} // namespace

TEST(ColumnHitMemory, FirstClicksAfterOpeningAndAfterEditsAllocateNothing)
{
    model::Section s;
    for (int i = 0; i < 5000; ++i) {
        model::interval iv;
        iv.thickness = 1; // interval k spans (k - 1, k]
        s.intervals.push_back(iv);
    }
    EXPECT_EQ(hitWithoutAllocating(s, 2500.5), 2501);

    s.changeInterval(100, [](auto &e) { e.thickness = 2; }); // all above rise by 1
    EXPECT_EQ(hitWithoutAllocating(s, 2500.5), 2500);
    EXPECT_EQ(hitWithoutAllocating(s, 99.5), 100);

    s.intervals.erase(s.intervals.cbegin() + 10); // interval 11 goes: all above fall by 1
    EXPECT_EQ(hitWithoutAllocating(s, 2500.5), 2500);

    s.intervals.insert(s.intervals.cbegin(), model::interval{}); // one of no thickness at the base
    EXPECT_EQ(hitWithoutAllocating(s, 2500.5), 2501);
    EXPECT_EQ(hitWithoutAllocating(s, 0.5), 2);
}
