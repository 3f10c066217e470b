// The model's changes under an allocation that fails: a list gives elements
// back without allocating, and Delete Selected Interval's change and the
// column import either throw with the section as it was or are made whole.

#include "import/columns/column_import.h"
#include "import/columns/column_scan.h"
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
// run that throws the section is as it was; after one that completes, as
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
        ASSERT_LT(k, 10000u);
        // A failure taken in its stride (a nothrow request with a way
        // around it, as a stable sort's buffer) is no failure of the change.
        if (!threw) {
            expected(s);
            if (!reached)
                return;
            continue;
        }
        const QString after = sectionSnapshot(s);
        EXPECT_TRUE(after == before) << qPrintable(after);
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
            ASSERT_EQ(model::insertIntervalsAtBase(s, block), 3);
        },
        [](const model::Section &s) {
            ASSERT_EQ(s.nIntervals(), 8);
            EXPECT_EQ(s.sampleInterval(1), 4);
            EXPECT_DOUBLE_EQ(s.sampleHeight(1), 6.25);
        });
}

TEST(OutOfMemory, InsertingManyIntervalsIsWholeOrNothing)
{
    // Enough for the list to make its room in several blocks: a failure of
    // any of them gives back those made before it.
    constexpr qint64 n = 40000;
    everyFailure(
        [](model::Section &s) {
            std::vector<model::interval> block(n);
            for (model::interval &iv : block)
                iv.thickness = 0.5;
            ASSERT_EQ(model::insertIntervalsAtBase(s, block), n);
        },
        [](const model::Section &s) {
            ASSERT_EQ(s.nIntervals(), n + 5);
            EXPECT_EQ(s.sampleInterval(1), n + 1);
            EXPECT_DOUBLE_EQ(s.intervalAt(n).thickness, 0.5);
        });
}

TEST(OutOfMemory, ColumnImportIsWholeOrNothing)
{
    // New types, a new contact, grain sizes and notes, from the top down
    // (under the old intervals) and from the base up (on top of them).
    const QString text = QStringLiteral("Unit\tLithology\tThick\tContact\tGS\tNotes\n"
                                        "A\tMarl\t2\tWavy\tf\tgrey\n"
                                        "B\tSandstone\t1.5\tSharp\tm\tcross-bedded\n"
                                        "C\tTuffite\t0.5\t\t\tash\n");
    const columns::PreviewTable grid(text, columns::scanColumns(text));
    const std::vector<bool> checked(size_t(grid.rowCount()), true);
    for (const bool topToBottom : {true, false}) {
        SCOPED_TRACE(topToBottom ? "top to bottom" : "base to top");
        columns::ImportSettings settings;
        settings.columns.lithology = 2;
        settings.columns.thickness = 3;
        settings.columns.basalBoundary = 4;
        settings.columns.grainSizeTop = 5;
        settings.notesText = QStringLiteral("6");
        settings.topToBottom = topToBottom;
        everyFailure(
            [&](model::Section &s) {
                const columns::ImportResult result = columns::importRows(s, grid, checked, settings);
                ASSERT_TRUE(result.error.isEmpty()) << qPrintable(result.error);
            },
            [&](const model::Section &s) {
                ASSERT_EQ(s.nIntervals(), 8);
                EXPECT_GT(s.nLithologyTypes(), 1);
                EXPECT_DOUBLE_EQ(s.intervalAt(8).top, 9);
                EXPECT_EQ(s.sampleInterval(1), topToBottom ? 4 : 1);
            });
    }
}
