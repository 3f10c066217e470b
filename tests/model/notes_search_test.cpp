// Find in Notes: interval notes first, then sample descriptions, each search
// going on after the last hit.

#include "model/notes_search.h"

#include <gtest/gtest.h>

namespace {

model::Section notedSection()
{
    model::Section s;
    for (const char *notes : {"Ammonite bed", "", "cross-bedded; ammonites"}) {
        model::interval iv;
        iv.notes = QString::fromLatin1(notes);
        s.intervals.push_back(iv);
    }
    for (const char *description : {"shell hash", "AMMONITE fragment"}) {
        model::Sample smp;
        smp.description = QString::fromLatin1(description);
        s.samples.push_back(smp);
    }
    return s;
}

TEST(FindNextInNotes, IntervalsFirstThenSamplesEachAfterTheLastHit)
{
    const model::Section s = notedSection();
    struct Case {
        const char *text;
        qint64 lastInterval, lastSample;
        std::optional<std::pair<bool, qint64>> hit; // in a sample?, number
    };
    const Case cases[] = {
        {"ammonite", 0, 0, std::pair{false, 1}},
        {"ammonite", 1, 0, std::pair{false, 3}},
        {"ammonite", 3, 0, std::pair{true, 2}},
        {"ammonite", 3, 2, std::nullopt},
        {"hash", -5, -5, std::pair{true, 1}}, // a position below 0 starts at the first
        {"ammonite", 99, 99, std::nullopt},   // positions past the end find nothing
        {"", 0, 0, std::nullopt},
        {"trilobite", 0, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto hit = model::findNextInNotes(s, QString::fromLatin1(c.text), c.lastInterval, c.lastSample);
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.text << " after " << c.lastInterval << "/" << c.lastSample;
        if (hit) {
            EXPECT_EQ(hit->inSample, c.hit->first) << c.text;
            EXPECT_EQ(hit->number, c.hit->second) << c.text;
        }
    }
}

} // namespace
