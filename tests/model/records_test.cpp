/*
 * Pins the values a fresh interval, plot and section start with, how text is read as a flag, and
 * how a colour packs its four bytes.
 */
#include "model/records.h"
#include "model/section.h"

#include <gtest/gtest.h>

TEST(Records, NewRecordsHoldTheirCreationValues)
{
    model::interval i;
    EXPECT_TRUE(i.checked);
    EXPECT_TRUE(i.Samples.isEmpty());
    EXPECT_EQ(i.GS_base, 0);
    EXPECT_EQ(i.GS_top, 0);
    EXPECT_EQ(i.baseBoundary, 0);
    EXPECT_EQ(i.velocity, 0);
    EXPECT_EQ(i.thickMS, 0);
    EXPECT_TRUE(i.name.isEmpty());
    model::Plot p;
    // Joined with &&, so a failure does not tell which of the flags was off.
    EXPECT_TRUE(p.section && p.samples && p.legend && p.labels);
    EXPECT_FALSE(p.twoWayTime);
    EXPECT_EQ(p.scale, 1.0);
    model::Section s;
    EXPECT_EQ(s.nIntervals(), 0);
    EXPECT_EQ(s.units, QStringLiteral("m"));
    EXPECT_EQ(s.filterIntervals, std::vector<bool>(5, false));
    EXPECT_EQ(s.filterLines, std::vector<bool>(5, false));
    EXPECT_EQ(s.roughness, 5);
    EXPECT_EQ(s.thVar, 24);
    EXPECT_EQ(s.leftSide, 80);
    EXPECT_TRUE(s.blackBorder && s.raggedEdge && s.colorByLithology);
    EXPECT_FALSE(s.plotSchematic || s.outlineOnly || s.hasVelocity);
}

// Case does not matter and nothing is trimmed: "t" is true, but " True" is false because its first
// character is a space. Empty text is false as well.
TEST(Records, GetBoolFromTextLooksAtTheFirstLetter)
{
    EXPECT_TRUE(General::getBoolFromText(QStringLiteral("True")));
    EXPECT_TRUE(General::getBoolFromText(QStringLiteral("t")));
    EXPECT_FALSE(General::getBoolFromText(QString()));
    EXPECT_FALSE(General::getBoolFromText(QStringLiteral("False")));
    EXPECT_FALSE(General::getBoolFromText(QStringLiteral(" True")));
}

TEST(Records, ColoursKeepTheirTransparencyByte)
{
    // Transparency goes in the top byte, then red, green and blue: 0x40, 1, 2, 3 make 0x40010203.
    const model::Color c = model::makeColor(1, 2, 3, 0x40);
    EXPECT_EQ(c, 0x40010203u);
    EXPECT_EQ(model::colorRed(c), 1);
    EXPECT_EQ(model::colorTransparency(c), 0x40);
}
