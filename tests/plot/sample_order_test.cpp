// The samples' order kept with the section: after any edit it is the order a
// fresh sort gives, whether the edit kept the order (and the kept one took
// the new heights) or broke it; and an order a caller holds stays as it was.

#include "plot/sample_order.h"

#include "model/column_tops.h"
#include "model/interval_editing.h"
#include "toolkit/random.h"

#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

// The order a section that kept nothing gives.
model::SampleOrder freshOrder(const model::Section &s)
{
    model::Section copy = s;
    copy.sampleOrderCache = {};
    return *plot::keptSampleOrder(copy, model::keptTops(copy)->tops);
}

void expectSame(const model::SampleOrder &kept, const model::SampleOrder &fresh)
{
    EXPECT_EQ(kept.numbers, fresh.numbers);
    EXPECT_EQ(kept.heights, fresh.heights);
    EXPECT_EQ(kept.blockHighest, fresh.blockHighest);
}

} // namespace

TEST(SampleOrder, EqualsAFreshSortAfterEveryEdit)
{
    std::mt19937 gen(11);
    auto pick = [&gen](int count) { return std::uniform_int_distribution<int>(0, count - 1)(gen); };
    model::Section s;
    for (int i = 0; i < 40; ++i) {
        model::interval iv;
        iv.thickness = 1 + pick(3);
        iv.thickMS = 2 + pick(5);
        iv.velocity = 1000;
        s.intervals.push_back(iv);
    }
    for (int j = 0; j < 200; ++j) {
        model::Sample smp;
        smp.Interval_num = 1 + pick(40);
        smp.distWithinInverval = 0.25 * pick(4);
        smp.DistAboveBase = (*model::keptThicknessTops(s))[size_t(smp.Interval_num - 1)]
            + smp.distWithinInverval;
        s.samples.push_back(smp);
    }
    s.hasVelocity = true;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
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
        expectSame(*plot::keptSampleOrder(s, model::keptTops(s)->tops), freshOrder(s));
        if (held)
            expectSame(*held, before);
        if (testing::Test::HasFailure())
            return;
    }
}
