// The column's tops kept with the section: after any edit, read, unit or
// velocity change, equal bit for bit to a fresh sum, and summed again only
// when something changed.

#include "model/column_tops.h"

#include "io/section_table/section_table_reader.h"
#include "io/section_table/section_table_writer.h"
#include "model/computations.h"
#include "model/interval_editing.h"
#include "model/vocabularies.h"
#include "plot/column_hit.h"
#include "toolkit/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

namespace {

bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Six intervals, or enough for the tops to be summed in several runs.
model::Section startSection(int count = 6)
{
    model::Section s;
    model::StandardDataTypes(s);
    for (int i = 0; i < count; ++i) {
        model::interval iv;
        iv.thickness = count > 6 ? 0.1 * (1 + i % 37) : 1 + i;
        iv.type = i % s.nLithologyTypes();
        s.intervals.push_back(iv);
    }
    return s;
}

// Random edits of a section, each as the program makes it: through the model,
// through a read committed by assignment, or by writing into an interval as
// a window does.
class Editor {
public:
    // A resize leaves at least `fewest` intervals of a section that had them.
    explicit Editor(unsigned seed, int fewest = 0)
        : fewest_(fewest)
        , gen_(seed)
        , random_(seed)
    {}

    // Applies one edit and says which.
    std::string edit(model::Section &s)
    {
        const qint64 n = s.nIntervals();
        switch (pick(18)) {
        case 0: {
            if (n == 0)
                return "update (none)";
            model::updateInterval(s, 1 + pick(int(n)), values(), random_);
            return "updateInterval";
        }
        case 1: {
            const auto place = std::array{model::AddPlace::Top, model::AddPlace::Base,
                                          model::AddPlace::Below}[size_t(pick(3))];
            model::addInterval(s, model::interval(), place, n ? 1 + pick(int(n)) : 0, values(), random_);
            return "addInterval";
        }
        case 2:
            if (n > 0)
                model::deleteInterval(s, 1 + pick(int(n)));
            return "deleteInterval";
        case 3: {
            std::vector<model::interval> block(size_t(1 + pick(4)));
            for (model::interval &iv : block)
                iv.thickness = length();
            model::insertIntervalsAtBase(s, block);
            return "insertIntervalsAtBase";
        }
        case 4: {
            static const char *units[] = {"m", "cm", "ft", "in"};
            const QString to = QString::fromLatin1(units[pick(4)]);
            model::convertUnits(s, s.units, to);
            s.units = to;
            return "convertUnits";
        }
        case 5:
            if (n > 0)
                s.changeInterval(1 + pick(int(n)),
                                 [&](auto &e) { e.velocity = pick(3) ? 1000 + pick(5000) : 0; });
            s.hasVelocity = pick(4) != 0;
            model::extrapolateVelocities(s);
            return "velocities";
        case 6:
            s.myPlot.twoWayTime = !s.myPlot.twoWayTime;
            return "two-way time switch";
        case 7:
            s.hasVelocity = !s.hasVelocity;
            return "hasVelocity";
        case 8: {
            // Save Data, then File > Open appending or replacing.
            const QString text = sectiontable::formatDataTable(s);
            const auto mode = pick(2) ? sectiontable::ReadMode::Append : sectiontable::ReadMode::Replace;
            sectiontable::ReadOutcome out = sectiontable::readSectionTable(QStringView(text), s, mode);
            if (out)
                s = std::move(out.result->section);
            return "read";
        }
        case 9:
            if (n > 0)
                s.changeInterval(1 + pick(int(n)), [&](auto &e) { e.thickness = length(); });
            return "thickness written";
        case 10:
            if (n > 0)
                s.intervals.change(size_t(pick(int(n))),
                                   [&](auto &e) { e.thickMS = pick(8) ? length() : HUGE_VAL; });
            return "thickMS written";
        case 11:
            s.intervals.changeEach([](model::interval &iv) { return iv.thickness *= 2, true; });
            return "every thickness doubled";
        case 12: {
            // A copy edited and put back, and one section swapped for another.
            model::Section copy = s;
            if (copy.nIntervals() > 0)
                copy.intervals.change(copy.intervals.size() - 1, [&](auto &e) { e.thickness += 1; });
            s = copy;
            return "copy assigned";
        }
        case 13: {
            model::Section other = s;
            other.intervals.push_back(model::interval());
            other.intervals.change(other.intervals.size() - 1, [&](auto &e) { e.thickness = length(); });
            std::swap(s, other);
            return "swapped";
        }
        case 14:
            if (n > 1)
                s.intervals = std::vector<model::interval>(s.intervals.rbegin(), s.intervals.rend());
            return "reversed";
        case 15: {
            // Several edits of a few intervals between two paints.
            for (int k = pick(4); k >= 0; --k) {
                const size_t size = s.intervals.size();
                const size_t at = size_t(pick(int(size) + 1));
                switch (pick(5)) {
                case 0:
                    if (at < size)
                        s.intervals.change(at, [&](auto &e) { e.thickness = length(); });
                    break;
                case 1: {
                    std::vector<model::interval> block(size_t(1 + pick(3)));
                    for (model::interval &iv : block)
                        iv.thickness = length();
                    s.intervals.insert(s.intervals.cbegin() + std::ptrdiff_t(at), block.begin(), block.end());
                    break;
                }
                case 2:
                    if (at < size)
                        s.intervals.erase(s.intervals.cbegin() + std::ptrdiff_t(at),
                                          s.intervals.cbegin()
                                              + std::ptrdiff_t(std::min(size, at + 1 + pick(3))));
                    break;
                case 3:
                    s.intervals.push_back(model::interval());
                    s.intervals.change(s.intervals.size() - 1, [&](auto &e) { e.thickMS = length(); });
                    s.intervals.change(s.intervals.size() - 1, [&](auto &e) { e.thickness = length(); });
                    break;
                default:
                    if (size > 0)
                        s.intervals.pop_back();
                    break;
                }
            }
            return "edits of a few intervals";
        }
        default: {
            const int fewest = n >= fewest_ ? fewest_ : 0;
            s.intervals.resize(size_t(fewest + pick(int(n) - fewest + 2)));
            return "resized";
        }
        }
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen_); }
    double length()
    {
        switch (pick(7)) {
        case 0:
            return 0;
        case 3: // a negative thickness makes the column go down somewhere
            return pick(4) == 0 ? -double(1 + pick(5)) : 0.5;
        case 1:
            return 1e-9 * (1 + pick(100));
        case 2:
            return 1e12 * (1 + pick(100));
        default:
            return std::uniform_real_distribution<double>(0.01, 30)(gen_);
        }
    }
    model::IntervalValues values()
    {
        model::IntervalValues v;
        v.thickness = length();
        if (pick(2))
            v.velocity = double(pick(4000));
        v.type = 0;
        return v;
    }

    int fewest_;
    std::mt19937 gen_;
    toolkit::SeededRandom random_;
};

// The kept runs' lengths are those of all the intervals, taken in turn.
void expectLengthsOfAll(const model::KeptTops &kept, const std::vector<double> &sizes,
                        const std::vector<double> &velocities)
{
    model::LengthSummary all;
    for (size_t i = 0; i < sizes.size(); ++i)
        all.add(i, sizes[i], velocities[i]);
    const model::LengthSummary runs = kept.lengths();
    size_t counted = 0;
    for (const auto &run : kept.lengthRuns)
        counted += run.count;
    ASSERT_EQ(counted, sizes.size());
    ASSERT_EQ(runs.usable, all.usable);
    ASSERT_NEAR(runs.total, all.total, 1e-12 * all.total);
    ASSERT_EQ(runs.thickest[0], all.thickest[0]);
    ASSERT_EQ(runs.thickest[1], all.thickest[1]);
    ASSERT_EQ(runs.thickestAt, all.thickestAt);
    ASSERT_EQ(runs.slowest[0], all.slowest[0]);
    ASSERT_EQ(runs.slowest[1], all.slowest[1]);
    ASSERT_EQ(runs.slowestAt, all.slowestAt);
}

// A click finds, from the tops kept through the edits, the interval that
// the plain rule names: the highest whose span (top - height, top] holds the
// height clicked. Heights probed: at, just below and just above the top and
// the base of some intervals (the first, the last, a few picked), and beyond
// both ends of the column.
void expectHitsAsTheRuleNames(const model::Section &s, const model::KeptTops &kept, unsigned seed)
{
    const qint64 n = s.nIntervals();
    const auto top = [&](qint64 i) { return kept.tops[size_t(i)]; };
    const auto height = [&](qint64 i) { return model::heightInUse(s, s.intervalAt(i)); };
    std::vector<qint64> probed;
    for (qint64 i = 1; i <= std::min<qint64>(n, 3); ++i)
        probed.insert(probed.end(), {i, n + 1 - i});
    std::mt19937 gen(seed);
    for (int k = 0; k < 12 && n > 0; ++k)
        probed.push_back(std::uniform_int_distribution<qint64>(1, n)(gen));
    std::vector<double> heights = {-1.0, HUGE_VAL, -HUGE_VAL, std::nan("")};
    if (n > 0)
        heights.push_back(top(n) + 1);
    for (qint64 i : probed) {
        for (double edge : {top(i), top(i) - height(i)})
            heights.insert(heights.end(),
                           {edge, std::nextafter(edge, -HUGE_VAL), std::nextafter(edge, HUGE_VAL)});
    }
    for (double v : heights) {
        qint64 rule = 0;
        for (qint64 i = 1; i <= n; ++i)
            if (top(i) - height(i) < v && v <= top(i))
                rule = i;
        ASSERT_EQ(plot::intervalAt(s, kept, v), rule) << "at " << v;
    }
}

} // namespace

TEST(KeptTops, EqualAFreshSumAfterEveryChange)
{
    struct Start {
        unsigned seed;
        int intervals, steps;
    };
    // A small section that edits grow and empty, and one of three runs of
    // tops whose edits fall in any of them.
    for (const Start start : {Start{1, 6, 1500}, Start{2, 6, 1500}, Start{3, 6, 1500}, Start{4, 2500, 400}}) {
        const unsigned seed = start.seed;
        Editor editor(seed, start.intervals > 6 ? 2 * int(model::Tops::kRun) : 0);
        model::Section s = startSection(start.intervals);
        for (int step = 0; step < start.steps; ++step) {
            // Kept before the edit, so that a stale one would show.
            const std::shared_ptr<const model::KeptTops> before = model::keptTops(s);
            const std::vector<double> beforeTops = before->tops.toVector();
            const std::string what = editor.edit(s);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + what);

            const std::vector<double> fresh = model::cumulativeTops(s);
            const std::shared_ptr<const model::KeptTops> kept = model::keptTops(s);
            ASSERT_TRUE(sameBits(kept->tops.toVector(), fresh));
            ASSERT_EQ(kept->ascending, std::is_sorted(fresh.begin(), fresh.end()));
            expectHitsAsTheRuleNames(s, *kept, seed + unsigned(step));
            std::vector<double> sizes, velocities;
            for (const model::interval &iv : std::as_const(s).intervals) {
                sizes.push_back(std::abs(iv.thickness));
                velocities.push_back(iv.velocity);
            }
            expectLengthsOfAll(*kept, sizes, velocities);
            // What an earlier call gave stays as it was.
            ASSERT_TRUE(sameBits(before->tops.toVector(), beforeTops));
            if (start.intervals > 6) {
                ASSERT_GT(s.nIntervals(), qint64(model::Tops::kRun)); // still more than one run
            }
        }
    }
}

// Reading the section, through a const or a non-const section or a copy,
// sums nothing again.
// The intervals hand out nothing to write through, even from a non-const
// section: a reference kept across a read of the kept tops would leave them
// stale under the new revision. Writes go through the list.
static_assert(
    std::is_same_v<decltype(std::declval<model::Section &>().intervalAt(1)), const model::interval &>);
// A sample is read as a copy, put together from its record and its place
// (sample_list.h), const: nothing to write through either.
static_assert(std::is_same_v<decltype(std::declval<model::Section &>().sampleAt(1)), const model::Sample>);
static_assert(std::is_same_v<decltype(std::declval<model::IntervalList &>()[0]), const model::interval &>);
static_assert(std::is_same_v<decltype(std::declval<model::IntervalList &>().at(0)), const model::interval &>);
static_assert(
    std::is_same_v<decltype(std::declval<model::IntervalList &>().front()), const model::interval &>);
static_assert(
    std::is_same_v<decltype(std::declval<model::IntervalList &>().back()), const model::interval &>);
static_assert(
    std::is_same_v<decltype(*std::declval<model::IntervalList &>().begin()), const model::interval &>);
static_assert(
    std::is_same_v<decltype(*std::declval<model::IntervalList &>().rbegin()), const model::interval &>);
static_assert(
    std::is_same_v<decltype(std::declval<model::IntervalList &>().emplace_back()), const model::interval &>);

// The tops read while an interval is being changed are not the ones kept
// after the change: three 1 m intervals, the middle one set to 10 m.
TEST(KeptTops, ReadDuringAChangeIsNotKeptAfterIt)
{
    model::Section s;
    model::StandardDataTypes(s);
    for (int i = 0; i < 3; ++i) {
        model::interval iv;
        iv.thickness = 1;
        s.intervals.push_back(iv);
    }
    EXPECT_EQ(model::keptTops(s)->total(), 3);
    s.changeInterval(2, [&s](model::interval &iv) {
        EXPECT_EQ(model::keptTops(s)->total(), 3); // the change is not made yet
        iv.thickness = 10;
    });
    EXPECT_EQ(model::keptTops(s)->total(), 12);
    EXPECT_EQ(model::keptTops(s)->tops.toVector(), (std::vector<double>{0, 1, 11, 12}));

    // A change that throws half way is still a change.
    EXPECT_THROW(s.changeInterval(1,
                                  [](model::interval &iv) {
                                      iv.thickness = 5;
                                      throw std::runtime_error("half way");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(model::keptTops(s)->total(), 16);
    EXPECT_THROW(s.intervals.changeEach([](model::interval &iv) -> bool {
        iv.thickness = 2;
        throw std::runtime_error("half way");
    }),
                 std::runtime_error);
    EXPECT_EQ(model::keptTops(s)->total(), 2 + 10 + 1);
}

TEST(KeptTops, SummedOncePerChange)
{
    model::Section s = startSection();
    const auto first = model::keptTops(s);
    double sum = 0;
    for (const model::interval &iv : s.intervals)
        sum += iv.thickness;
    sum += s.intervalAt(2).thickness + s.intervals[3].thickness + s.intervals.back().thickness;
    EXPECT_EQ(model::keptTops(s), first);
    EXPECT_EQ(first->total(), sum - 2 - 4 - 6);
    const model::Section copy = s;
    EXPECT_EQ(model::keptTops(copy), first);

    // A change through the list counts, whether or not it changed a value.
    s.changeInterval(1, [](model::interval &) {});
    const auto second = model::keptTops(s);
    EXPECT_NE(second, first);
    EXPECT_EQ(model::keptTops(s), second);
    s.myPlot.twoWayTime = true;
    s.hasVelocity = true;
    EXPECT_NE(model::keptTops(s), second);
    // The copy made before keeps its own.
    EXPECT_EQ(model::keptTops(copy), first);
}

// A section of many runs: insertions and removals anywhere, alone and in
// blocks, renew only the runs they reach, and the runs stay those of all the
// intervals.
TEST(KeptTops, LengthRunsFollowInsertionsAndRemovals)
{
    std::mt19937 gen(5);
    auto pick = [&gen](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    auto interval = [&] {
        model::interval iv;
        iv.thickness = pick(5) == 0 ? 1e6 * (1 + pick(9)) : 0.5 * (1 + pick(9));
        iv.velocity = pick(3) == 0 ? 0 : 100.0 * (1 + pick(50));
        return iv;
    };
    model::Section s;
    for (int i = 0; i < 5000; ++i)
        s.intervals.push_back(interval());
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        model::keptTops(s);
        const int n = int(s.nIntervals());
        switch (pick(4)) {
        case 0:
            s.intervals.change(size_t(pick(n)), [](model::interval &iv) { iv = model::interval(); });
            break;
        case 1: {
            std::vector<model::interval> block(size_t(1 + pick(3) * pick(800)));
            for (model::interval &iv : block)
                iv = interval();
            s.intervals.insert(s.intervals.cbegin() + pick(n + 1), block.begin(), block.end());
            break;
        }
        default: {
            if (n < 2000)
                break;
            const int at = pick(n);
            s.intervals.erase(s.intervals.cbegin() + at,
                              s.intervals.cbegin() + std::min(n, at + 1 + pick(3) * pick(700)));
            break;
        }
        }
        std::vector<double> sizes, velocities;
        for (const model::interval &iv : std::as_const(s).intervals) {
            sizes.push_back(std::abs(iv.thickness));
            velocities.push_back(iv.velocity);
        }
        const auto kept = model::keptTops(s);
        expectLengthsOfAll(*kept, sizes, velocities);
        if (testing::Test::HasFatalFailure())
            return;
        // Runs of about the same length: none empty, and not many more than
        // an even split would give.
        for (const auto &run : kept->lengthRuns)
            ASSERT_GT(run.count, 0u);
        ASSERT_LE(kept->lengthRuns.size(), 4 * sizes.size() / model::KeptTops::kLengthRun + 4);
    }
}
