// The samples' order kept with the section: after any edit it is the order a
// fresh sort gives, whether the edit kept the order (and the kept one took
// the new heights) or broke it; and an order a caller holds stays as it was.

#include "plot/sample_order.h"

#include "model/column_tops.h"
#include "model/interval_editing.h"
#include "plot/column_geometry.h"
#include "plot/column_picture.h"
#include "toolkit/random.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QtNumeric>

#include <gtest/gtest.h>

namespace {

// What an order says, however it is kept: its entries from the lowest up
// (height, sample), its runs merged. Each run's highest sample in runs of
// its entries spread over it is checked on the way.
using Said = std::vector<std::pair<double, qint64>>;

Said saidBy(const model::Section &s, const model::SampleOrder &order)
{
    Said said;
    for (const plot::OrderedRun &run : plot::orderedRuns(s, order)) {
        Said entries;
        for (size_t k = 0; k < run.size(); ++k)
            entries.emplace_back(run[k], run.numberAt(k));
        for (size_t first = 0; first < run.size(); first += 37) {
            const size_t last = std::min(run.size(), first + 100);
            qint64 highest = 0;
            for (size_t k = first; k < last; ++k)
                highest = std::max(highest, entries[k].second);
            EXPECT_EQ(run.highestIn(first, last), highest) << "entries " << first << " to " << last;
        }
        // Merged as sorted runs: a run out of order leaves the whole out of order.
        Said both;
        std::merge(said.begin(), said.end(), entries.begin(), entries.end(), std::back_inserter(both));
        said = std::move(both);
    }
    EXPECT_EQ(said.size(), order.size());
    return said;
}

// The order of the samples as a sort of their heights on the axis in use
// gives it, made here apart from the program's order.
Said freshOrder(const model::Section &s)
{
    const model::Tops &tops = model::keptTops(s)->tops;
    Said said;
    for (qint64 j = 1; j <= s.nSamples(); ++j)
        if (const std::optional<double> v = plot::sampleHeightInUse(s, tops, j); v && std::isfinite(*v))
            said.emplace_back(*v, j);
    std::sort(said.begin(), said.end());
    return said;
}

void expectSame(const model::Section &s, const model::SampleOrder &kept, const Said &fresh)
{
    EXPECT_EQ(saidBy(s, kept), fresh);
}

// An order held is left as it was.
void expectUnchanged(const model::SampleOrder &held, const model::SampleOrder &before)
{
    EXPECT_EQ(held.numbers, before.numbers);
    EXPECT_EQ(held.heights, before.heights);
    EXPECT_EQ(held.blockHighest, before.blockHighest);
    EXPECT_EQ(held.samplesOwnOrder, before.samplesOwnOrder);
    EXPECT_EQ(held.ownCount, before.ownCount);
    EXPECT_EQ(held.apart, before.apart);
}

// `count` intervals 1 thick, sample j in interval j at height j - 0.5.
model::Section sampleInEveryInterval(int count)
{
    model::Section s;
    for (int i = 1; i <= count; ++i) {
        model::interval iv;
        iv.thickness = 1;
        s.intervals.push_back(iv);
        model::Sample smp;
        smp.Interval_num = i;
        smp.distWithinInverval = 0.5;
        smp.DistAboveBase = i - 0.5;
        s.samples.push_back(smp);
    }
    return s;
}

void changeThickness(model::Section &s, qint64 k, double thickness)
{
    model::IntervalValues v;
    v.thickness = thickness;
    v.type = 0;
    toolkit::SeededRandom random(1);
    model::updateInterval(s, k, v, random);
}

// An interval 2 thick inserted below interval k.
void insertIntervalBelow(model::Section &s, qint64 k)
{
    model::IntervalValues v;
    v.thickness = 2;
    v.type = 0;
    toolkit::SeededRandom random(2);
    model::addInterval(s, s.intervalAt(k), model::AddPlace::Below, k, v, random);
}

model::Sample sampleAt(qint64 interval, double height)
{
    model::Sample smp;
    smp.Interval_num = interval;
    smp.DistAboveBase = height;
    return smp;
}

} // namespace

// The edits a user makes between two paints. Each is the order a fresh sort
// gives, made in the memory of the order kept before: a sample added is put
// in its place by a search, one moved is taken out and put back, and no
// paint takes the order's memory afresh. With 40 samples an edit reaches few
// enough to take them all out and put them back; with 400 those it reaches
// are followed in their places, read in runs of neighbours.
TEST(SampleOrder, AnEditChangesTheKeptOrderInItsOwnMemory)
{
    const auto none = [](model::Section &) {};
    const struct {
        const char *edit;
        std::function<void(model::Section &)> before; // made before the order is kept
        std::function<void(model::Section &)> make;
    } cases[] = {
        {"a sample added among the others", none,
         [](model::Section &s) { s.samples.insert(s.samples.cbegin() + 20, sampleAt(20, 19.75)); }},
        {"a sample added below the others", none,
         [](model::Section &s) { s.samples.insert(s.samples.cbegin(), sampleAt(1, 0.1)); }},
        {"a sample added above the others", none,
         [](model::Section &s) { s.samples.insert(s.samples.cend(), sampleAt(40, 39.9)); }},
        {"a sample added at the height of another", none,
         [](model::Section &s) { s.samples.insert(s.samples.cbegin() + 5, sampleAt(10, 9.5)); }},
        {"a sample added in no interval, then one in an interval", none,
         [](model::Section &s) {
             s.samples.insert(s.samples.cbegin() + 3, sampleAt(0, 2.0));
             s.samples.insert(s.samples.cbegin() + 30, sampleAt(29, 28.25));
         }},
        {"a sample moved up past others", none,
         [](model::Section &s) { s.changeSample(5, [](model::Sample &e) { e.DistAboveBase = 30.2; }); }},
        {"a sample moved down past others", none,
         [](model::Section &s) { s.changeSample(35, [](model::Sample &e) { e.DistAboveBase = 0.2; }); }},
        {"a sample moved out of every interval", none,
         [](model::Section &s) { s.changeSample(12, [](model::Sample &e) { e.Interval_num = 0; }); }},
        {"a sample deleted", none, [](model::Section &s) { s.samples.erase(s.samples.cbegin() + 17); }},
        {"an interval holding a sample deleted", none,
         [](model::Section &s) { model::deleteInterval(s, 8); }},
        {"an interval holding two samples deleted",
         [](model::Section &s) { s.samples.insert(s.samples.cbegin() + 8, sampleAt(8, 7.75)); },
         [](model::Section &s) { model::deleteInterval(s, 8); }},
        {"an interval inserted below samples", none, [](model::Section &s) { insertIntervalBelow(s, 10); }},
        {"a thickness changed below samples", none, [](model::Section &s) { changeThickness(s, 10, 2); }},
        {"a thickness changed below a sample with no height",
         [](model::Section &s) { s.changeSample(30, [](model::Sample &e) { e.DistAboveBase = qQNaN(); }); },
         [](model::Section &s) { changeThickness(s, 10, 2); }},
        {"a sample in no interval deleted, those above it lifted",
         [](model::Section &s) { s.changeSample(5, [](model::Sample &e) { e.Interval_num = 0; }); },
         [](model::Section &s) {
             changeThickness(s, 10, 2);
             s.samples.erase(s.samples.cbegin() + 4);
         }},
        {"the top interval gone, with a sample low in the list in it",
         [](model::Section &s) {
             s.changeSample(3, [n = s.nIntervals()](model::Sample &e) { e.Interval_num = n; });
         },
         [](model::Section &s) { s.intervals.pop_back(); }},
        {"every sample lifted, then one below the top deleted", none,
         [](model::Section &s) {
             s.samples.changePlaces([](size_t) { return true; },
                                    [](double &height, qint64 &, size_t) {
                                        height += 0.25;
                                        return true;
                                    });
             s.samples.erase(s.samples.cend() - 3);
         }},
        {"the samples from the 30th up lifted, then one added just above the 30th", none,
         [](model::Section &s) {
             s.samples.changePlaces([](size_t at) { return at >= 29; },
                                    [](double &height, qint64 &, size_t) {
                                        height += 0.25;
                                        return true;
                                    });
             s.samples.insert(s.samples.cbegin() + 30, sampleAt(30, 29.9));
         }},
        {"every sample lifted, one of them back in its interval",
         [](model::Section &s) { s.changeSample(30, [](model::Sample &e) { e.Interval_num = 0; }); },
         [](model::Section &s) {
             s.samples.changePlaces([](size_t) { return true; },
                                    [](double &height, qint64 &interval, size_t at) {
                                        interval = qint64(at) + 1;
                                        height += 0.25;
                                        return true;
                                    });
         }},
    };
    for (const int samples : {40, 400}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.edit) + ", " + std::to_string(samples) + " samples");
            model::Section s = sampleInEveryInterval(samples);
            // The highest listed first, every other one below it: the
            // samples' own order is far from their order by height, which is
            // kept in arrays.
            const model::Sample highest = s.sampleAt(s.nSamples());
            s.samples.erase(s.samples.cend() - 1);
            s.samples.insert(s.samples.cbegin(), highest);
            c.before(s);
            const model::SampleOrder *kept = plot::keptSampleOrder(s, model::keptTops(s)->tops).get();
            ASSERT_FALSE(kept->samplesOwnOrder);
            const double *heights = kept->heights.data();
            const qint64 *numbers = kept->numbers.data();
            c.make(s);
            const auto after = plot::keptSampleOrder(s, model::keptTops(s)->tops);
            expectSame(s, *after, freshOrder(s));
            EXPECT_EQ(after.get(), kept);
            EXPECT_EQ(after->heights.data(), heights);
            EXPECT_EQ(after->numbers.data(), numbers);
        }
    }
}

namespace {

// 400 edits at random of a section of 40 intervals and 200 samples, the
// samples listed at random or by height; after
// each, the order kept is the one a fresh sort gives. Returns after how many
// the order was the samples' own with some set apart.
int editAtRandom(bool listedByHeight)
{
    int withApart = 0;
    std::mt19937 gen(11);
    auto pick = [&gen](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    const auto opened = [&] {
        model::Section s;
        for (int i = 0; i < 40; ++i) {
            model::interval iv;
            iv.thickness = 1 + pick(3);
            iv.thickMS = 2 + pick(5);
            iv.velocity = 1000;
            s.intervals.push_back(iv);
        }
        std::vector<model::Sample> samples;
        for (int j = 0; j < 200; ++j) {
            model::Sample smp;
            smp.Interval_num = 1 + pick(40);
            smp.distWithinInverval = 0.25 * pick(4);
            smp.DistAboveBase = (*model::keptThicknessTops(s))[size_t(smp.Interval_num - 1)]
                + smp.distWithinInverval;
            samples.push_back(smp);
        }
        // Listed by height, most samples follow each other in the list as in
        // the order, and an edit's samples are followed in long runs.
        if (listedByHeight)
            std::stable_sort(samples.begin(), samples.end(),
                             [](const model::Sample &a, const model::Sample &b) {
                                 return a.DistAboveBase < b.DistAboveBase;
                             });
        s.samples = samples;
        s.hasVelocity = true;
        return s;
    };
    model::Section s = opened();
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Listed by height, the section is opened afresh now and then: its
        // samples are their own order, and the edits that follow set some
        // apart from it, more and more, until it is merged into arrays.
        if (listedByHeight && step % 25 == 24)
            s = opened();
        // Held across the edit: what a caller holds does not change under it.
        const auto held = pick(4) == 0 ? plot::keptSampleOrder(s, model::keptTops(s)->tops) : nullptr;
        const model::SampleOrder before = held ? *held : model::SampleOrder{};
        const qint64 n = s.nIntervals();
        switch (pick(11)) {
        case 0: { // a thickness below samples: they all move by as much
            model::IntervalValues v;
            v.thickness = 1 + pick(3);
            v.type = 0;
            const qint64 k = 1 + pick(int(n));
            toolkit::SeededRandom random(1);
            model::updateInterval(s, k, v, random);
            break;
        }
        case 1: // a sample moved: the order may break
            s.changeSample(1 + pick(int(s.nSamples())), [&](auto &e) { e.DistAboveBase = 0.5 * pick(200); });
            break;
        case 2: // a sample's text: nothing moves
            s.changeSample(1 + pick(int(s.nSamples())),
                           [&](auto &e) { e.description = QStringLiteral("grey"); });
            break;
        case 3: // a sample out of every interval, or back in one
            s.changeSample(1 + pick(int(s.nSamples())),
                           [&](auto &e) { e.Interval_num = pick(3) ? 1 + pick(int(n)) : 0; });
            break;
        case 4:
            s.myPlot.twoWayTime = !s.myPlot.twoWayTime;
            break;
        case 5: // two samples trade places in the list
        {
            const qint64 a = 1 + pick(int(s.nSamples())), b = 1 + pick(int(s.nSamples()));
            const model::Sample first = s.sampleAt(a);
            s.changeSample(a, [&](model::Sample &e) { e = s.sampleAt(b); });
            s.changeSample(b, [&](model::Sample &e) { e = first; });
        } break;
        case 6: { // a sample comes in among the others, or one goes
            const auto at = s.samples.cbegin() + pick(int(s.nSamples()));
            if (pick(2)) {
                model::Sample smp;
                smp.Interval_num = 1 + pick(int(n) + 1); // at times one above the top
                smp.DistAboveBase = 0.5 * pick(200);
                s.samples.insert(at, smp);
            } else if (s.nSamples() > 1) {
                s.samples.erase(at);
            }
            break;
        }
        case 7: // the top interval goes, or one more comes: the samples of
                // the interval above the top are drawn or not
            if (pick(2) && n > 1)
                s.intervals.pop_back();
            else
                s.intervals.push_back(s.intervals.front());
            break;
        case 8: // the interval of a sample deleted: its samples go, those above move down
            if (n > 2 && s.nSamples() > 50) {
                const qint64 k = s.sampleInterval(1 + pick(int(s.nSamples())));
                model::deleteInterval(s, s.hasInterval(k) ? k : 1 + pick(int(n)));
            }
            break;
        case 9: { // an interval inserted: the samples above move up
            model::IntervalValues v;
            v.thickness = 1 + pick(3);
            v.type = 0;
            toolkit::SeededRandom random(2);
            model::addInterval(s, s.intervalAt(1 + pick(int(n))), model::AddPlace::Below, 1 + pick(int(n)), v,
                               random);
            break;
        }
        default: // nothing changed since the last call
            break;
        }
        const auto kept = plot::keptSampleOrder(s, model::keptTops(s)->tops);
        expectSame(s, *kept, freshOrder(s));
        withApart += kept->samplesOwnOrder && !kept->apart.empty() ? 1 : 0;
        if (held)
            expectUnchanged(*held, before);
        if (testing::Test::HasFailure())
            return withApart;
    }
    return withApart;
}

} // namespace

TEST(SampleOrder, EqualsAFreshSortAfterEveryEdit)
{
    for (const bool listedByHeight : {false, true}) {
        SCOPED_TRACE(listedByHeight ? "samples listed by height" : "samples listed at random");
        const int withApart = editAtRandom(listedByHeight);
        // Listed by height, the edits also meet the samples' own order with
        // some set apart, and change it.
        if (listedByHeight) {
            EXPECT_GT(withApart, 20);
        }
    }
}

// Samples listed from the base up are their own order by height: it stays so,
// with no array, through the edits that keep it. An edit that puts a few out
// of place, or where they cannot be drawn, sets those apart and keeps the
// own order for the others; one that puts many out of place leaves arrays.
// Either way the order is the one a fresh sort gives.
TEST(SampleOrder, SamplesListedByHeightAreTheirOwnOrderButForThoseAnEditPutsOutOfPlace)
{
    using Apart = std::optional<std::vector<qint64>>; // none: arrays, no own order
    const Apart none = std::vector<qint64>{};
    const struct {
        const char *edit;
        std::function<void(model::Section &)> make;
        Apart setApart;
    } cases[] = {
        {"a thickness below half of them", [](model::Section &s) { changeThickness(s, 200, 3); }, none},
        {"a thickness that brings them below the one under them",
         [](model::Section &s) {
             s.changeSample(199, [](model::Sample &e) { e.DistAboveBase = 199.2; });
             changeThickness(s, 199, 0.1);
         },
         std::vector<qint64>{200}},
        {"an interval holding a sample deleted", [](model::Section &s) { model::deleteInterval(s, 200); },
         none},
        {"an interval inserted below half of them", [](model::Section &s) { insertIntervalBelow(s, 200); },
         none},
        {"a sample added in its place",
         [](model::Section &s) { s.samples.insert(s.samples.cbegin() + 100, sampleAt(101, 100.25)); }, none},
        {"a sample added last, low down",
         [](model::Section &s) { s.samples.insert(s.samples.cend(), sampleAt(3, 2.75)); },
         std::vector<qint64>{401}},
        {"a sample moved low",
         [](model::Section &s) { s.changeSample(300, [](model::Sample &e) { e.DistAboveBase = 5.25; }); },
         std::vector<qint64>{300}},
        {"a sample taken out of every interval",
         [](model::Section &s) { s.changeSample(300, [](model::Sample &e) { e.Interval_num = 0; }); },
         std::vector<qint64>{300}},
        {"the top interval gone, its sample with it left in the list",
         [](model::Section &s) { s.intervals.pop_back(); }, std::vector<qint64>{400}},
        {"the top interval gone, and a sample lower down changed",
         [](model::Section &s) {
             s.changeSample(100, [](model::Sample &e) { e.description = QStringLiteral("grey"); });
             s.intervals.pop_back();
         },
         std::vector<qint64>{400}},
        {"a sample with no height",
         [](model::Section &s) { s.changeSample(10, [](model::Sample &e) { e.DistAboveBase = qQNaN(); }); },
         std::vector<qint64>{10}},
        {"the highest samples moved an interval up, the last above the top",
         [](model::Section &s) {
             s.samples.changePlaces([](size_t at) { return at >= 390; },
                                    [](double &height, qint64 &interval, size_t) {
                                        height += 1;
                                        interval += 1;
                                        return true;
                                    });
         },
         std::vector<qint64>{400}},
        {"samples at one height, in the order of their numbers",
         [](model::Section &s) {
             s.samples.changePlaces([](size_t at) { return at >= 100 && at < 110; },
                                    [](double &height, qint64 &, size_t) { return height = 100.5, true; });
         },
         none},
        {"many samples moved to the base",
         [](model::Section &s) {
             s.samples.changePlaces([](size_t at) { return at >= 350; },
                                    [](double &height, qint64 &, size_t) { return height -= 350, true; });
         },
         std::nullopt},
    };
    for (const bool twoWayTime : {false, true})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.edit) + (twoWayTime ? ", in two-way time" : ""));
            model::Section s = sampleInEveryInterval(400);
            if (twoWayTime) {
                for (qint64 k = 1; k <= s.nIntervals(); ++k)
                    s.changeInterval(k, [k](model::interval &iv) { iv.thickMS = 2 + double(k % 3); });
                s.hasVelocity = true;
                s.myPlot.twoWayTime = true;
            }
            ASSERT_TRUE(plot::keptSampleOrder(s, model::keptTops(s)->tops)->samplesOwnOrder);
            c.make(s);
            const auto after = plot::keptSampleOrder(s, model::keptTops(s)->tops);
            // (In two-way time a sample lies where its interval and its
            // height within it put it: a height above the base moves none.)
            if (!twoWayTime) {
                EXPECT_EQ(after->samplesOwnOrder, c.setApart.has_value());
                if (c.setApart) {
                    EXPECT_EQ(after->apart, *c.setApart);
                }
            }
            // Only samples set apart are in the arrays beside the own order.
            if (after->samplesOwnOrder) {
                for (const qint64 j : after->numbers)
                    EXPECT_TRUE(std::binary_search(after->apart.begin(), after->apart.end(), j)) << j;
            }
            expectSame(s, *after, freshOrder(s));
            // The next edit starts from what this one left.
            changeThickness(s, 50, 1.5);
            expectSame(s, *plot::keptSampleOrder(s, model::keptTops(s)->tops), freshOrder(s));
        }
}

// Samples listed from the base up, about six to a pixel row of the fitted
// column, and one added last, low down, on the row of others: the column
// draws it in place of the one on top there before, as the highest numbered
// of its row, and the other rows as they were.
TEST(SampleOrder, TheSampleSetApartIsDrawnOnTopOfItsPixelRow)
{
    model::Section s = sampleInEveryInterval(4000);
    const plot::ColumnView view; // fitted to the canvas
    const plot::RandomInt none = [](qint64, qint64) { return qint64(0); };
    const plot::ColumnPicture before = plot::buildColumn(s, view, none);
    ASSERT_TRUE(before.drawn);
    s.samples.insert(s.samples.cend(), sampleAt(100, 99.75));
    const plot::ColumnPicture after = plot::buildColumn(s, view, none);
    ASSERT_EQ(plot::keptSampleOrder(s, model::keptTops(s)->tops)->apart, std::vector<qint64>{4001});

    // Sample j lies at j - 0.5, the one added at 99.75.
    const auto rowOf = [&](double v) {
        return std::floor(plot::heightToY(v, view.H, after.scaleFactor, after.scrollY));
    };
    std::vector<qint64> expected;
    for (const qint64 j : before.rowSamples)
        if (rowOf(double(j) - 0.5) != rowOf(99.75))
            expected.push_back(j);
    expected.push_back(4001);
    std::vector<qint64> drawn = after.rowSamples;
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(before.scaleFactor, after.scaleFactor);
}
