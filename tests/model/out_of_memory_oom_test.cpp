// The model's changes under an allocation that fails: a list gives elements
// back without allocating, and Delete Selected Interval's change either
// throws with the section as it was or is made whole.

#include "model/interval_editing.h"
#include "model/section.h"
#include "support/failing_new.h"
#include "support/section_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

using testsupport::FailingAllocation;
using testsupport::sectionSnapshot;
using testsupport::sectionWithSamples;

namespace {

// Runs `change` on a fresh section with its k-th allocation failing, for
// k = 1, 2, ... until a run makes no more allocations than k - 1: after each
// failed run the section is as it was; after the run that completes, as
// `expected` says.
void everyFailure(const std::function<void(model::Section &)> &change,
                  const std::function<void(const model::Section &)> &expected)
{
    for (std::size_t k = 1;; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
        model::Section s = sectionWithSamples();
        const QString before = sectionSnapshot(s);
        bool threw = false;
        bool reached = false;
        {
            FailingAllocation failing(k);
            try {
                change(s);
            } catch (const std::bad_alloc &) {
                threw = true;
            }
            reached = failing.reached();
        }
        EXPECT_EQ(threw, reached);
        if (!reached) {
            expected(s);
            return;
        }
        EXPECT_EQ(sectionSnapshot(s), before);
        ASSERT_LT(k, 10000u);
    }
}

} // namespace

TEST(OutOfMemory, ListsGiveElementsBackWithoutAllocating)
{
    // Each step also gets an empty section made beforehand (making one
    // allocates).
    const std::function<void(model::Section &, model::Section &)> steps[] = {
        [](model::Section &s, model::Section &) { s.intervals.erase(s.intervals.cbegin() + 1); },
        [](model::Section &s, model::Section &) {
            s.samples.erase(s.samples.cbegin() + 2, s.samples.cbegin() + 4);
        },
        [](model::Section &s, model::Section &) { s.intervals.pop_back(), s.samples.pop_back(); },
        [](model::Section &s, model::Section &) { s.intervals.clear(), s.samples.clear(); },
        [](model::Section &s, model::Section &empty) { s = std::move(empty); },
        [](model::Section &s, model::Section &empty) { empty = std::move(s); },
    };
    for (const auto &step : steps) {
        model::Section s = sectionWithSamples();
        // The same again once places were given back (the second erase finds
        // the first's place in the pool).
        s.intervals.erase(s.intervals.cbegin());
        s.samples.erase(s.samples.cbegin());
        model::Section empty;
        {
            FailingAllocation failing(1);
            step(s, empty);
            EXPECT_FALSE(failing.reached()) << failing.count() << " allocation(s)";
        }
    }
}

TEST(OutOfMemory, DeleteIntervalWithSamplesIsWholeOrNothing)
{
    everyFailure([](model::Section &s) { ASSERT_EQ(model::deleteInterval(s, 3), 2); },
                 [](const model::Section &s) {
                     ASSERT_EQ(s.nIntervals(), 4);
                     ASSERT_EQ(s.nSamples(), 4);
                     EXPECT_EQ(s.sampleAt(2).ID, QStringLiteral("S3"));
                     EXPECT_EQ(s.sampleInterval(3), 3); // S5, from interval 4
                     EXPECT_DOUBLE_EQ(s.sampleHeight(3), 2 + 0.25 + 0.4);
                 });
}

TEST(OutOfMemory, InsertingIntervalsIsWholeOrNothing)
{
    everyFailure(
        [](model::Section &s) {
            std::vector<model::interval> block(3);
            for (model::interval &iv : block)
                iv.thickness = 2, iv.notes = QStringLiteral("new");
            ASSERT_EQ(model::insertIntervalsAtBase(s, std::move(block)), 3);
        },
        [](const model::Section &s) {
            ASSERT_EQ(s.nIntervals(), 8);
            EXPECT_EQ(s.sampleInterval(1), 4);
            EXPECT_DOUBLE_EQ(s.sampleHeight(1), 6.25);
        });
}
