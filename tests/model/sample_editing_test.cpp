/*
 * These tests pin down how a height maps to an interval and how committing or deleting a sample
 * keeps a section's records in step. Samples, intervals and selections are numbered from 1, with
 * interval 1 at the bottom, and 0 stands for none. The height tests compare the search with worked
 * cases and with a plain loop, then check that two-way times stay out of it. The commit tests
 * share a fixture in which each sample exists twice, as a record in the section and as an ID
 * listed by its interval; they check that both sides change together, or not at all on a refusal.
 */
#include "model/sample_editing.h"

#include "model/computations.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The first thickness becomes interval 1, the lowest: {2, 3} gives interval 1 from 0 to 2 and
// interval 2 from 2 to 5.
model::Section sectionOf(const std::vector<double> &thicknesses)
{
    model::Section s;
    for (double t : thicknesses) {
        model::interval iv;
        iv.thickness = t;
        iv.thickMS = 1000.0 * t; // two-way times far from the thicknesses
        s.intervals.push_back(iv);
    }
    return s;
}

// Makes the record only. A caller that wants the interval to list the ID must add it to that
// interval's Samples as well.
model::Sample sampleIn(qint64 interval, const QString &id)
{
    model::Sample smp;
    smp.Interval_num = interval;
    smp.ID = id;
    return smp;
}

// The search as a loop over intervals, each top summed afresh: the meaning
// that the bisection must keep.
std::optional<model::HeightInColumn> naiveLocate(const model::Section &s, double d)
{
    for (qint64 i = 1; i <= s.nIntervals(); ++i) {
        const double top = model::thicknessToTop(s, i);
        const double base = top - s.intervalAt(i).thickness;
        // Both ends count as inside, and the loop climbs from the bottom, so a shared boundary
        // goes to the lower interval: with {2, 3}, d = 2 returns interval 1 at 2 before interval 2
        // at 0 is tried. A negative thickness puts the base above the top, so such an interval
        // matches nothing.
        if (d <= top && d >= base)
            return model::HeightInColumn{i, d - base};
    }
    return std::nullopt;
}

TEST(SampleHeights, LocateHeightFindsTheLowerIntervalOnBoundaries)
{
    struct Case {
        std::vector<double> thicknesses;
        double d;
        qint64 interval; // 0: none
        double within;
    };
    // Intervals of zero thickness are the delicate rows. In {2, 0, 3} the height 2 stops at
    // interval 1, before the empty interval 2; in {0, 2} the height 0 belongs to the empty
    // interval 1 itself; in {2, 0, 0, 3} the height 2.5 must pass two empty ones to reach interval
    // 4.
    const Case cases[] = {
        {{2, 3}, 1, 1, 1},     {{2, 3}, 2, 1, 2},      {{2, 3}, 2.5, 2, 0.5},
        {{2, 3}, 5, 2, 3},     {{2, 3}, 0, 1, 0},      {{2, 3}, 5.1, 0, 0},
        {{2, 3}, -1, 0, 0},    {{}, 0, 0, 0},          {{2, 0, 3}, 2, 1, 2},
        {{0, 2}, 0, 1, 0},     {{2, 0, 0, 3}, 2.5, 4, 0.5},
        {{2, 3, 4}, 9, 3, 4},  {{2, 3, 4}, 4.999, 2, 2.999},
    };
    for (const Case &c : cases) {
        const model::Section s = sectionOf(c.thicknesses);
        const auto found = model::locateHeight(s, c.d);
        SCOPED_TRACE(testing::Message() << "d=" << c.d << " intervals=" << c.thicknesses.size());
        if (c.interval == 0) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->interval, c.interval);
        EXPECT_DOUBLE_EQ(found->withinInterval, c.within);
    }
}

TEST(SampleHeights, BisectionAgreesWithTheIntervalByIntervalSearch)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> count(0, 12);
    std::uniform_int_distribution<int> thick(-1, 6); // -1 only in some sections
    for (int round = 0; round < 400; ++round) {
        std::vector<double> t(size_t(count(rng)));
        const bool allowNegative = round % 4 == 0;
        for (double &x : t) {
            const int v = thick(rng);
            // Thicknesses are multiples of 0.5, which doubles hold exactly, so sums and boundary
            // comparisons carry no rounding. A drawn -1 becomes -0.5 in every fourth round, which
            // makes the tops fall at that interval, and 0 in the others.
            x = (v < 0 && !allowNegative) ? 0.0 : v * 0.5;
        }
        const model::Section s = sectionOf(t);
        const model::Tops tops(model::intervalHeights(s, false));
        // Every top and base, and points just beside them.
        std::vector<double> heights = {-0.25};
        // An offset of 0.25 is half the smallest nonzero thickness, so the points beside a top
        // fall strictly inside a neighbouring interval or outside the column, not on another
        // boundary.
        for (double top : tops)
            for (double d : {top - 0.25, top, top + 0.25})
                heights.push_back(d);
        for (double d : heights) {
            const auto fast = model::locateHeight(s, tops, d);
            const auto slow = naiveLocate(s, d);
            // This has to stop the test on a mismatch, because the block below reads both results
            // after checking only the fast one.
            ASSERT_EQ(fast.has_value(), slow.has_value()) << "round " << round << " d=" << d;
            if (fast) {
                EXPECT_EQ(fast->interval, slow->interval) << "round " << round << " d=" << d;
                EXPECT_DOUBLE_EQ(fast->withinInterval, slow->withinInterval);
            }
        }
    }
}

TEST(SampleHeights, TwoWayTimeDoesNotChangeHeights)
{
    model::Section s = sectionOf({10, 4});
    s.hasVelocity = true;
    s.myPlot.twoWayTime = true;
    // Guards the test's own premise: if the plot's sum equalled the thickness, the checks below
    // could pass even with times mixed in.
    ASSERT_NE(model::CummThicknessToInt(s, 1), model::thicknessToTop(s, 1)); // the plot sums times

    EXPECT_DOUBLE_EQ(model::intervalBase(s, 2), 10);
    EXPECT_DOUBLE_EQ(model::heightAboveSectionBase(s, 2, 3), 13);
    const auto found = model::locateHeight(s, 12);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->interval, 2);
    EXPECT_DOUBLE_EQ(found->withinInterval, 2);

    // Numbers that name no interval.
    EXPECT_DOUBLE_EQ(model::intervalBase(s, 0), 0);
    EXPECT_DOUBLE_EQ(model::intervalBase(s, 3), 0);
    // An interval number past the end has base 0, so the height within comes back unchanged: 0 +
    // 1.5.
    EXPECT_DOUBLE_EQ(model::heightAboveSectionBase(s, 3, 1.5), 1.5);
}

// Both the duplicate check and the order ignore case: "charcoal" is refused beside "Charcoal", and
// "fossil" sorts before "Rock", although capitals come first by character code. The return value
// tells whether the list grew.
TEST(SampleTypes, GrowOnceAndStaySorted)
{
    model::Section s;
    s.SampleTypes = {QStringLiteral("Rock"), QStringLiteral("fossil")};
    EXPECT_TRUE(model::addSampleType(s, QStringLiteral("Charcoal")));
    EXPECT_FALSE(model::addSampleType(s, QStringLiteral("charcoal")));
    EXPECT_TRUE(model::addSampleType(s, QString()));
    EXPECT_FALSE(model::addSampleType(s, QString()));
    EXPECT_EQ(s.SampleTypes, (QStringList{QString(), QStringLiteral("Charcoal"),
                                          QStringLiteral("fossil"), QStringLiteral("Rock")}));
}

// ---- commit and delete -------------------------------------------------------------

class SampleCommit : public ::testing::Test {
protected:
    // The column spans 0 to 2, 2 to 5 and 5 to 9. Sample A lies in interval 1, B and C in interval
    // 2, and interval 3 starts empty; each ID is also listed by hand, since adding the record does
    // not do it.
    void SetUp() override
    {
        s = sectionOf({2, 3, 4});
        const std::pair<qint64, const char *> stored[] = {{1, "A"}, {2, "B"}, {2, "C"}};
        for (const auto &[interval, id] : stored) {
            s.samples.push_back(sampleIn(interval, QString::fromLatin1(id)));
            s.changeInterval(interval, [&](auto &e) { e.Samples << QString::fromLatin1(id); });
        }
    }
    model::SampleEntry entry(qint64 interval, const QString &id) const
    {
        model::SampleEntry e;
        e.Interval_num = interval;
        e.ID = id;
        e.Type = QStringLiteral("Rock");
        // The two heights agree only in interval 2, whose base is 2: 2 + 1 = 3. Committed to
        // another interval, the pair conflicts and one of them has to give way.
        e.DistAboveBase = 3;
        e.distWithinInverval = 1;
        e.day = 7;
        e.month = 3;
        e.year = 2024;
        return e;
    }
    QStringList ids() const
    {
        QStringList out;
        for (const auto &smp : s.samples)
            out << smp.ID;
        return out;
    }
    model::Section s;
};

TEST_F(SampleCommit, NewSampleGoesBeforeTheSelectedOneOrAtTheEnd)
{
    qint64 selected = 2;
    // Passing a Sample as the third argument asks for a new record, while std::nullopt updates the
    // selected one. The new N takes place 2, pushing B to 3, so the unchanged selection now names
    // N.
    ASSERT_EQ(model::commitSample(s, selected, model::Sample{}, entry(3, QStringLiteral("N"))),
              model::CommitOutcome::Committed);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(ids(), (QStringList{"A", "N", "B", "C"}));
    EXPECT_EQ(s.intervalAt(3).Samples, QStringList{"N"});
    EXPECT_EQ(s.SampleTypes, QStringList{"Rock"});

    selected = 0;
    ASSERT_EQ(model::commitSample(s, selected, model::Sample{}, entry(1, QStringLiteral("M"))),
              model::CommitOutcome::Committed);
    // With nothing selected the sample is appended, and the selection moves to it: four samples
    // before, so number 5.
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(ids(), (QStringList{"A", "N", "B", "C", "M"}));

    // A selection past the end appends as well.
    selected = 99;
    ASSERT_EQ(model::commitSample(s, selected, model::Sample{}, entry(1, QStringLiteral("P"))),
              model::CommitOutcome::Committed);
    EXPECT_EQ(selected, 6);
}

TEST_F(SampleCommit, CopiesTheEntryAndKeepsAnEmptyPosition)
{
    s.changeSample(1, [&](auto &e) { e.longitude = 12.5; });
    s.changeSample(1, [&](auto &e) { e.latitude = -3; });
    s.changeSample(1, [&](auto &e) { e.elevation = 44; });
    qint64 selected = 1;
    model::SampleEntry e = entry(1, QStringLiteral("A"));
    // Only the latitude is filled in, so it replaces -3, while the longitude and elevation left
    // unset in the entry keep the stored 12.5 and 44.
    e.latitude = 45.25;
    e.description = QStringLiteral("two\nlines");
    ASSERT_EQ(model::commitSample(s, selected, std::nullopt, e), model::CommitOutcome::Committed);
    const model::Sample &smp = s.sampleAt(1);
    EXPECT_EQ(smp.longitude, 12.5);
    EXPECT_EQ(smp.latitude, 45.25);
    EXPECT_EQ(smp.elevation, 44);
    // One truth: a pair that disagrees is made one as a table's is. The
    // height within (1) alone places the sample in interval 1, 2 thick, so
    // the height above the section base (3) follows it.
    EXPECT_EQ(smp.DistAboveBase, 1);
    EXPECT_EQ(smp.distWithinInverval, 1);
    EXPECT_EQ(smp.year, 2024);
    EXPECT_EQ(smp.description, QStringLiteral("two\nlines"));
    // Committing the same page again links the ID once; an elevation typed is stored.
    e.elevation = 1700;
    ASSERT_EQ(model::commitSample(s, selected, std::nullopt, e), model::CommitOutcome::Committed);
    EXPECT_EQ(s.sampleAt(1).elevation, 1700);
    EXPECT_EQ(s.intervalAt(1).Samples, QStringList{"A"});
}

TEST_F(SampleCommit, RefusesWithoutTargetOrInterval)
{
    const model::Section before = s;
    qint64 selected = 0;
    EXPECT_EQ(model::commitSample(s, selected, std::nullopt, entry(1, "X")), model::CommitOutcome::NoSample);
    selected = 4;
    EXPECT_EQ(model::commitSample(s, selected, std::nullopt, entry(1, "X")), model::CommitOutcome::NoSample);
    // Below, at none, and one past the last of three intervals. Interval 0 is refused here because
    // sample 1 lies in an interval; a sample already in none may keep it, as the next test shows.
    for (qint64 interval : {qint64(0), qint64(-1), qint64(4)}) {
        selected = 1;
        EXPECT_EQ(model::commitSample(s, selected, std::nullopt, entry(interval, "X")),
                  model::CommitOutcome::NoInterval);
        selected = 0;
        EXPECT_EQ(model::commitSample(s, selected, model::Sample{}, entry(interval, "X")),
                  model::CommitOutcome::NoInterval);
        EXPECT_EQ(selected, 0);
    }
    EXPECT_EQ(ids(), (QStringList{"A", "B", "C"}));
    // The entry's type "Rock" was not recorded either, so a refusal leaves the type list untouched
    // too.
    EXPECT_TRUE(s.SampleTypes.isEmpty());
    for (qint64 i = 1; i <= 3; ++i)
        EXPECT_EQ(s.intervalAt(i).Samples, before.intervalAt(i).Samples);
}

// A sample in no interval, as field tables hold them: listed with an empty
// interval cell, updated in place while its interval row stays blank, and
// linked into no interval; it can be placed in one like any other.
TEST_F(SampleCommit, ASampleInNoIntervalCanBeUpdatedAndStaysInNone)
{
    s.samples.push_back(sampleIn(0, QStringLiteral("S9")));
    const auto rows = model::sampleListRows(s);
    ASSERT_EQ(rows.size(), 4u);
    // Rows count from 0 and samples from 1, so rows[3] is sample 4.
    EXPECT_EQ(rows[3].interval, QString());
    EXPECT_EQ(rows[1].interval, QStringLiteral("2"));

    qint64 selected = 4;
    model::SampleEntry e = entry(0, QStringLiteral("S9"));
    e.description = QStringLiteral("not yet placed");
    ASSERT_EQ(model::commitSample(s, selected, std::nullopt, e), model::CommitOutcome::Committed);
    EXPECT_EQ(s.sampleAt(4).Interval_num, 0);
    EXPECT_EQ(s.sampleAt(4).description, QStringLiteral("not yet placed"));
    // No interval base to work from: both heights stay as entered.
    EXPECT_EQ(s.sampleAt(4).DistAboveBase, 3);
    EXPECT_EQ(s.sampleAt(4).distWithinInverval, 1);
    for (qint64 i = 1; i <= 3; ++i)
        EXPECT_FALSE(s.intervalAt(i).Samples.contains(QStringLiteral("S9")));

    ASSERT_EQ(model::commitSample(s, selected, std::nullopt, entry(3, QStringLiteral("S9"))),
              model::CommitOutcome::Committed);
    EXPECT_EQ(s.sampleAt(4).Interval_num, 3);
    EXPECT_EQ(s.intervalAt(3).Samples, QStringList{"S9"});
    ASSERT_EQ(model::commitSample(s, selected, std::nullopt, entry(2, QStringLiteral("S9"))),
              model::CommitOutcome::Committed);
    // Here the height above the section base decides: 3 less interval 2's base of 2 leaves 1.
    EXPECT_EQ(s.sampleAt(4).distWithinInverval, 1) << "3 above the section base, 1 above interval 2's base";
}

TEST_F(SampleCommit, MovingOrRenamingDropsTheOldLink)
{
    qint64 selected = 1;
    model::commitSample(s, selected, std::nullopt, entry(3, QStringLiteral("A"))); // moved 1 -> 3
    EXPECT_TRUE(s.intervalAt(1).Samples.isEmpty());
    EXPECT_EQ(s.intervalAt(3).Samples, QStringList{"A"});

    selected = 2;
    model::commitSample(s, selected, std::nullopt, entry(2, QStringLiteral("B2"))); // renamed
    // The old ID is taken out and the new one appended, so B2 ends up after C instead of in B's
    // former place.
    EXPECT_EQ(s.intervalAt(2).Samples, (QStringList{"C", "B2"}));

    // Another sample of the former interval with the same ID keeps it listed.
    s.samples.push_back(sampleIn(2, QStringLiteral("c")));
    // Sample 3 is C. Once it leaves interval 2, the sample "c" still lies there, and since IDs
    // match without regard to case, the listed "C" stays for it.
    selected = 3;
    model::commitSample(s, selected, std::nullopt, entry(1, QStringLiteral("C")));
    EXPECT_EQ(s.intervalAt(2).Samples, (QStringList{"C", "B2"}));
    EXPECT_EQ(s.intervalAt(1).Samples, QStringList{"C"});
}

TEST_F(SampleCommit, DeleteRemovesTheSampleAndItsLink)
{
    EXPECT_FALSE(model::deleteSample(s, 0));
    EXPECT_FALSE(model::deleteSample(s, 4));
    EXPECT_EQ(s.nSamples(), 3);

    // Removing B moves C down to number 2, which is why the deletions below reuse the same number.
    ASSERT_TRUE(model::deleteSample(s, 2));
    EXPECT_EQ(ids(), (QStringList{"A", "C"}));
    EXPECT_EQ(s.intervalAt(2).Samples, QStringList{"C"});

    // A twin ID in the same interval stays listed until the last one goes.
    s.samples.push_back(sampleIn(2, QStringLiteral("C")));
    // One listed "C" now stands for two records, as the twin was added without a link. The first
    // deletion leaves the other record at number 2 and keeps the ID; the second finds no match
    // left and drops it.
    ASSERT_TRUE(model::deleteSample(s, 2));
    EXPECT_EQ(s.intervalAt(2).Samples, QStringList{"C"});
    ASSERT_TRUE(model::deleteSample(s, 2));
    EXPECT_TRUE(s.intervalAt(2).Samples.isEmpty());
}

} // namespace
