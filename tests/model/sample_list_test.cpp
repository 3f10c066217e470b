// The samples' list keeps each sample's height and interval beside its
// record: whatever the list is asked to do, a sample reads back whole, and
// every change gives the list a new revision that tells what changed.

#include "model/sample_list.h"
#include "model/section.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr model::JournalReader Reader = model::JournalReader::SampleOrder;

// A sample read whole is a copy: a write to it would store nothing, so it
// must not compile.
template <typename Read>
concept WritableRead = requires(Read &&read)
{
    std::forward<Read>(read).ID = QString();
};
static_assert(WritableRead<model::Sample>); // the check itself works
static_assert(!WritableRead<decltype(std::declval<const model::SampleList &>()[0])>);
static_assert(!WritableRead<decltype(std::declval<const model::SampleList &>().at(0))>);
static_assert(!WritableRead<decltype(std::declval<const model::SampleList &>().front())>);
static_assert(!WritableRead<decltype(std::declval<const model::SampleList &>().back())>);
static_assert(!WritableRead<decltype(std::declval<model::Section &>().sampleAt(1))>);

// A column of intervals 1 thick for a list to stand on.
struct UnitColumn : model::SampleColumn {
    std::shared_ptr<const model::Tops> tops = std::make_shared<const model::Tops>(
        std::vector<double>(20, 1.0));
    std::shared_ptr<const model::Tops> thicknessTops() const override { return tops; }
};

model::Sample sample(int k)
{
    model::Sample s;
    s.ID = QStringLiteral("S%1").arg(k);
    s.description = QStringLiteral("note %1").arg(k);
    s.DistAboveBase = 0.5 * k;
    s.Interval_num = k % 7;
    s.distWithinInverval = 0.25 * k;
    s.longitude = k;
    return s;
}

void expectSame(const model::SampleList &list, const std::vector<model::Sample> &want)
{
    ASSERT_EQ(list.size(), want.size());
    ASSERT_EQ(list.heights().size(), want.size());
    ASSERT_EQ(list.intervals().size(), want.size());
    ASSERT_EQ(list.withinIntervals().size(), want.size());
    size_t i = 0;
    for (const model::Sample &got : list) {
        const model::Sample &w = want[i];
        ASSERT_EQ(got.ID, w.ID) << i;
        ASSERT_EQ(got.description, w.description) << i;
        ASSERT_EQ(got.DistAboveBase, w.DistAboveBase) << i;
        ASSERT_EQ(got.Interval_num, w.Interval_num) << i;
        ASSERT_EQ(got.distWithinInverval, w.distWithinInverval) << i;
        ASSERT_EQ(got.longitude, w.longitude) << i;
        ASSERT_EQ(list.heights()[i], w.DistAboveBase) << i;
        ASSERT_EQ(list.intervals()[i], w.Interval_num) << i;
        ASSERT_EQ(list.withinIntervals()[i], w.distWithinInverval) << i;
        ++i;
    }
}

} // namespace

TEST(SampleList, EverySampleReadsBackWholeThroughEveryCall)
{
    std::mt19937 gen(3);
    const auto pick = [&gen](int n) { return int(gen() % unsigned(n)); };
    model::SampleList list = {sample(1), sample(2), sample(3)};
    std::vector<model::Sample> want = {sample(1), sample(2), sample(3)};
    int made = 3;
    for (int step = 0; step < 2000; ++step) {
        const quint64 before = list.revision();
        const int n = int(want.size());
        const int at = pick(n + 1);
        const int what = pick(9);
        SCOPED_TRACE(testing::Message() << "step " << step << " what " << what << " at " << at);
        bool changes = n > 0; // whether the call must give a new revision
        switch (what) {
        case 0:
            list.push_back(sample(++made));
            want.push_back(sample(made));
            changes = true;
            break;
        case 1:
            list.insert(list.cbegin() + at, sample(++made));
            want.insert(want.begin() + at, sample(made));
            changes = true;
            break;
        case 2:
            if (n > 0) {
                const int to = std::min(n, at + 1 + pick(3));
                const int from = std::min(at, n - 1);
                list.erase(list.cbegin() + from, list.cbegin() + to);
                want.erase(want.begin() + from, want.begin() + to);
            }
            break;
        case 3:
            if (n > 0) {
                list.change(size_t(at % n), [](model::Sample &s) {
                    s.description += QStringLiteral("!");
                    s.distWithinInverval += 0.5;
                    s.DistAboveBase += 1;
                    s.Interval_num += 1;
                });
                model::Sample &w = want[size_t(at % n)];
                w.description += QStringLiteral("!");
                w.distWithinInverval += 0.5;
                w.DistAboveBase += 1;
                w.Interval_num += 1;
            }
            break;
        case 4:
            list.changeSome([at](size_t i) { return int(i) >= at; },
                            [](model::Sample &s, size_t) { return s.ID += QStringLiteral("x"), s.Interval_num -= 1, true; });
            for (size_t i = size_t(at); i < want.size(); ++i)
                want[i].ID += QStringLiteral("x"), want[i].Interval_num -= 1;
            changes = at < n;
            break;
        case 5:
            list.changePlaces([at](size_t i) { return int(i) < at; }, [](double &height, qint64 &interval, size_t) {
                height -= 2;
                interval *= 2;
                return true;
            });
            for (size_t i = 0; i < size_t(at) && i < want.size(); ++i)
                want[i].DistAboveBase -= 2, want[i].Interval_num *= 2;
            changes = at > 0 && n > 0;
            break;
        case 6:
            if (n > 0) {
                list.pop_back();
                want.pop_back();
            }
            break;
        case 7:
            list.resize(size_t(at + pick(3)), sample(++made));
            want.resize(list.size(), sample(made));
            changes = true;
            break;
        default: {
            const model::SampleList copy = list;
            list = {};
            EXPECT_TRUE(list.empty());
            list = copy; // the same samples: the copy's revision
            changes = false;
            break;
        }
        }
        expectSame(list, want);
        if (changes) {
            EXPECT_NE(list.revision(), before);
        }
    }
}

// A command makes room for the one sample it adds before it changes
// anything. Room made one at a time in a full list must grow as push_back
// grows it: made exactly, every later add would copy every array of the list.
TEST(SampleList, RoomMadeForOneAtATimeGrowsLikePushBack)
{
    model::SampleList list;
    list.reserve(1000);
    for (int k = 0; k < 1000; ++k)
        list.push_back(sample(k));
    ASSERT_EQ(list.capacity(), list.size()); // full, as a read can leave it
    int moved = 0;
    for (int k = 1000; k < 3000; ++k) {
        const double *heights = list.withinIntervals().data();
        const size_t capacity = list.capacity();
        list.makeRoom(1);
        list.push_back(sample(k));
        moved += list.withinIntervals().data() != heights || list.capacity() != capacity;
    }
    EXPECT_LE(moved, 4);
}

TEST(SampleList, MovingPlacesTellsWhichSamplesChanged)
{
    model::SampleList list;
    for (int k = 1; k <= 10; ++k)
        list.push_back(sample(k));
    list.restartJournal(Reader);
    const quint64 since = list.revision();
    // Samples 4 to 7 (places 3 to 6) move; the others are offered and refused.
    list.changePlaces([](size_t) { return true; }, [](double &height, qint64 &, size_t i) {
        if (i < 3 || i > 6)
            return false;
        height += 10;
        return true;
    });
    const auto change = list.changeSince(since, Reader);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->from, 3u);
    EXPECT_EQ(change->to, 7u);
    EXPECT_EQ(change->shift, 0);
    EXPECT_EQ(list[3].DistAboveBase, 12.0);
    EXPECT_EQ(list[3].ID, QStringLiteral("S4")); // the record is the same

    // Nothing moved: the same revision.
    const quint64 now = list.revision();
    list.changePlaces([](size_t) { return true; }, [](double &, qint64 &, size_t) { return false; });
    EXPECT_EQ(list.revision(), now);
}

TEST(SampleList, AChangeThatThrowsKeepsWhatItWroteAndIsAChange)
{
    model::SampleList list = {sample(1), sample(2)};
    const quint64 before = list.revision();
    EXPECT_THROW(list.change(1,
                             [](model::Sample &s) {
                                 s.DistAboveBase = 40;
                                 s.ID = QStringLiteral("half");
                                 throw std::runtime_error("half way");
                             }),
                 std::runtime_error);
    EXPECT_NE(list.revision(), before);
    EXPECT_EQ(list[1].DistAboveBase, 40.0);
    EXPECT_EQ(list.heights()[1], 40.0);
    EXPECT_EQ(list[1].ID, QStringLiteral("half"));
    EXPECT_EQ(list.change(0, [](model::Sample &s) { return s.ID; }), QStringLiteral("S1"));

    // Moving places: what was moved before the throw, and the sample being
    // moved, are a change.
    list.restartJournal(Reader);
    const quint64 moving = list.revision();
    EXPECT_THROW(list.changePlaces([](size_t) { return true; },
                                   [](double &height, qint64 &, size_t i) -> bool {
                                       height += 1;
                                       if (i == 1)
                                           throw std::runtime_error("half way");
                                       return true;
                                   }),
                 std::runtime_error);
    EXPECT_NE(list.revision(), moving);
    const auto change = list.changeSince(moving, Reader);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->from, 0u);
    EXPECT_EQ(change->to, 2u);
    EXPECT_EQ(list.heights()[1], 41.0);
}

// How many samples from the first have ascending intervals is told from what
// was kept of it whenever a call could tell; after any call the answer is a
// fresh look's.
TEST(SampleList, TellsHowManyOfItsIntervalsAscendAfterEveryCall)
{
    const UnitColumn column;
    std::mt19937 gen(5);
    auto pick = [&gen](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    model::SampleList list;
    list.standOn(&column);
    for (int k = 0; k < 30; ++k) {
        model::Sample s = sample(k);
        s.Interval_num = k / 3;
        list.push_back(s);
    }
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        // Asked at times only: a call must also keep the answer it was not asked for.
        if (pick(3) == 0) {
            ASSERT_EQ(list.ascendingCount(),
                      size_t(std::is_sorted_until(list.intervals().begin(), list.intervals().end())
                             - list.intervals().begin()));
        }
        // Where it is known how far the drawn heights never fall, they do
        // not; the paint, which looks, tells it now and then.
        const std::vector<double> &drawn = list.drawnHeights();
        if (const std::optional<size_t> up = list.knownDrawnAscendingCount()) {
            ASSERT_TRUE(std::is_sorted(drawn.begin(), drawn.begin() + std::ptrdiff_t(*up))) << *up;
        }
        if (pick(4) == 0)
            list.noteDrawnAscending(size_t(std::is_sorted_until(drawn.begin(), drawn.end()) - drawn.begin()));
        const size_t n = list.size();
        switch (pick(8)) {
        case 0: { // one comes in, often where it keeps them ascending, or after all
            const size_t at = pick(4) ? size_t(pick(int(n) + 1)) : n;
            model::Sample s = sample(step);
            s.Interval_num = pick(8) ? (at > 0 ? list.intervals()[at - 1] : 0) : pick(12);
            list.insert(list.cbegin() + std::ptrdiff_t(at), s);
            break;
        }
        case 1: // one or a few go
            if (n > 20) {
                const size_t at = size_t(pick(int(n) - 3));
                list.erase(list.cbegin() + std::ptrdiff_t(at),
                           list.cbegin() + std::ptrdiff_t(at + 1 + pick(3)));
            }
            break;
        case 2: // the intervals from some place on shift up together, at times down
        {
            const size_t from = size_t(pick(int(n) + 1));
            const qint64 d = pick(8) ? pick(2) : -1, lowest = pick(12);
            list.changePlacesFrom(
                from, [&](size_t i) { return list.intervals()[i] >= lowest; },
                [d](double &, qint64 &interval, size_t) {
                    interval += d;
                    return d != 0;
                });
        } break;
        case 3: // one place changes, through the walk of every sample, at times not at all
        {
            // Mostly to the interval of the sample below, which keeps them ascending.
            const size_t at = size_t(pick(int(n) + 1));
            const qint64 v = pick(4) && at > 0 && at < n ? list.intervals()[at - 1] : pick(12);
            list.changePlaces([at](size_t i) { return i == at; },
                              [v](double &, qint64 &interval, size_t) {
                                  interval = v;
                                  return true;
                              });
            break;
        }
        case 4: // one sample changes whole
        {
            const size_t at = size_t(pick(int(n)));
            const qint64 v = pick(4) && at > 0 ? list.intervals()[at - 1] : pick(12);
            list.change(at, [v](model::Sample &s) { s.Interval_num = v; });
            break;
        }
        case 6: // a run of the ascending ones lifted together, up or down, to their end at times
        {
            const size_t ascending = list.ascendingCount();
            const size_t from = size_t(pick(int(ascending) + 1));
            const size_t to = pick(2) ? ascending : from + size_t(pick(int(ascending - from) + 1));
            const std::vector<double> heights = list.heights();
            const std::vector<qint64> intervals = list.intervals();
            const qint64 d = pick(3) - 1;
            list.liftAscending(from, to, 0.5, d);
            for (size_t i = 0; i < n; ++i) {
                const bool lifted = i >= from && i < to;
                ASSERT_EQ(list.heights()[i], heights[i] + (lifted ? 0.5 : 0.0)) << i;
                ASSERT_EQ(list.intervals()[i], intervals[i] + (lifted ? d : 0)) << i;
            }
            break;
        }
        case 7: // the samples of an interval and above moved by an edit below them
        {
            const qint64 lowest = pick(12), d = pick(3) - 1;
            const std::optional<size_t> known = list.knownDrawnAscendingCount();
            const size_t ascending = list.ascendingCount();
            const std::vector<double> drawnBefore = list.drawnHeights();
            const std::vector<qint64> intervals = list.intervals();
            // Some stand on their bases, as a reader leaves them.
            for (size_t i = 0; i < n; ++i)
                if (pick(2))
                    list.standOnBase(i);
            std::vector<bool> onBase(n);
            for (size_t i = 0; i < n; ++i)
                onBase[i] = list.standsOnBase(i);
            model::CompensatedSum change;
            change.add(0.25 * (pick(9) - 4));
            list.moveSamplesAbove(lowest, d, *column.tops, change, 100);
            bool placed = false;
            for (size_t i = 0; i < n; ++i) {
                const bool moved = intervals[i] >= lowest;
                ASSERT_EQ(list.intervals()[i], intervals[i] + (moved ? d : 0)) << i;
                if (moved && onBase[i]) {
                    ASSERT_EQ(list.drawnHeights()[i], drawnBefore[i] + change.value()) << i;
                } else if (!moved) {
                    ASSERT_EQ(list.drawnHeights()[i], drawnBefore[i]) << i;
                }
                placed = placed || (moved && !onBase[i] && i < ascending);
            }
            // Known before and reaching past the lifted ones, it stays known
            // unless one of them was placed exactly.
            if (known && *known >= ascending && ascending == n && !placed) {
                ASSERT_TRUE(list.knownDrawnAscendingCount());
            }
            break;
        }
        case 5: // sorted again, now and then
            if (pick(2) == 0) {
                std::vector<model::Sample> all(list.begin(), list.end());
                std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
                    return a.Interval_num < b.Interval_num;
                });
                list = all;
            }
            break;
        }
    }
}

// Lifted for the column by one number, the samples that stand on their
// bases keep their order among themselves: how far the drawn heights are
// known to ascend stays known, ending sooner only where the lifted ones meet
// the others.
TEST(SampleList, ALiftForTheColumnKeepsKnownHowFarTheDrawnHeightsAscend)
{
    struct Case {
        size_t noted;
        qint64 lowest; // sample k + 1 lies in interval k + 1
        double lift;
        std::optional<size_t> known; // after the lift
    };
    const Case cases[] = {
        {10, 5, 1, 10},          // up: still in order with the one below
        {10, 5, -2, 4},          // down below the one under them
        {10, 1, -5, 10},         // all of them
        {10, 5, -0.5, 10},       // down, still above the one below
        {6, 5, 1, std::nullopt}, // past what was known: not known
        {10, 11, 1, 10},         // none lifted: no change of the list
    };
    const UnitColumn column;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from interval " << c.lowest << " by " << c.lift);
        model::SampleList list;
        list.standOn(&column);
        for (int k = 0; k < 10; ++k) {
            model::Sample s = sample(k);
            s.Interval_num = k + 1;
            s.DistAboveBase = k;
            s.distWithinInverval = 0;
            list.push_back(s);
            list.standOnBase(size_t(k));
        }
        list.noteDrawnAscending(c.noted);
        model::CompensatedSum change;
        change.add(c.lift);
        list.moveSamplesAbove(c.lowest, 0, *column.tops, change, 12);
        EXPECT_EQ(list.knownDrawnAscendingCount(), c.known);
        const std::vector<double> &drawn = list.drawnHeights();
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(drawn[i], double(i) + (qint64(i) + 1 >= c.lowest ? c.lift : 0.0)) << i;
    }
}
