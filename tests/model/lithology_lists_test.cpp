/*
 * Checks the built-in lithology table from its two sides. The pick lists narrow it step by step,
 * from a class to its groups and from class and group to names with their colours; the search goes
 * the other way, from typed text to one entry that tells its class, group and colour. Both depend
 * on the order of the table, which sets the order of the lists and decides which of several
 * matching names is found.
 */
#include "model/lithology_lists.h"

#include <gtest/gtest.h>

using namespace model;

TEST(LithologyLists, NestedPickListsInFirstSeenOrder)
{
    EXPECT_EQ(lithologyClasses(),
              (QStringList{"siliciclastic", "carbonate", "evaporite", "organic", "chemical",
                           "sedimentary", "regolith"}));
    // The empty entry is a group like the others, holding the names that have none: it can be
    // passed on to lithologyNames, as is done for "carbonate" below.
    EXPECT_EQ(lithologyGroups("siliciclastic"),
              (QStringList{"", "unconsolidated", "mudrocks", "sandstones", "conglomerates"}));
    EXPECT_EQ(lithologyGroups("carbonate"), (QStringList{"", "Dunham", "Folk"}));
    EXPECT_EQ(lithologyGroups("organic"), (QStringList{"", "unconsolidated"}));
    // A null QString equals an empty one, so this expects exactly one entry, the empty group.
    for (const char *single : {"evaporite", "chemical", "sedimentary", "regolith"})
        EXPECT_EQ(lithologyGroups(QString::fromLatin1(single)), QStringList{QString()}) << single;

    EXPECT_EQ(lithologyNames("organic", "unconsolidated").names, QStringList{"gyttja"});
    EXPECT_EQ(lithologyNames("sedimentary", "").names, QStringList{"sedimentary"});
    const LithologyNames sandstones = lithologyNames("siliciclastic", "sandstones");
    ASSERT_EQ(sandstones.names.size(), 7);
    // Names and colours are parallel lists; an index found in one is used in the other, so their
    // sizes must agree first.
    ASSERT_EQ(sandstones.colours.size(), 7u);
    const qsizetype grey = sandstones.names.indexOf("greywacke");
    const qsizetype gray = sandstones.names.indexOf("graywacke");
    // indexOf gives -1 for a missing name, which as a size_t would index far past the colours,
    // hence ASSERT and not EXPECT.
    ASSERT_GE(grey, 0);
    ASSERT_GE(gray, 0);
    // Two spellings of one rock must be drawn alike.
    EXPECT_EQ(sandstones.colours[size_t(grey)], sandstones.colours[size_t(gray)]);

    const LithologyNames carbonates = lithologyNames("carbonate", "");
    EXPECT_EQ(carbonates.names.size(), 14);
    EXPECT_EQ(carbonates.names.value(0), QStringLiteral("mixed carbonate-siliciclastic"));
    EXPECT_EQ(carbonates.colours.at(0), makeColor(0, 0, 255));
    const LithologyNames conglomerates = lithologyNames("siliciclastic", "conglomerates");
    const qsizetype breccia = conglomerates.names.indexOf("breccia");
    ASSERT_GE(breccia, 0);
    EXPECT_EQ(conglomerates.colours[size_t(breccia)], makeColor(255, 181, 0));
    EXPECT_TRUE(lithologyNames("nonsense", "").names.isEmpty());
}

TEST(LithologyLists, FirstNameThatBeginsWithTheTypedText)
{
    struct Case {
        const char *typed;
        const char *hit; // nullptr: a miss
    };
    // The typed text must be the start of a name, whatever its case: "sandst" finds "sandstone",
    // but "sandstones" is longer than that name and misses. Spaces are not trimmed, and empty text
    // finds nothing although every name begins with it.
    const Case cases[] = {
        {"s", "siliciclastic"}, {"sand", "sand"}, {"SaNd", "sand"}, {"sandst", "sandstone"},
        {"lime", "lime mudstone"}, {"LIME", "lime mudstone"}, {" sand", nullptr},
        {"sandstones", nullptr}, {"limex", nullptr}, {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto hit = firstLithologyStartingWith(QString::fromLatin1(c.typed));
        // Stops here on a mismatch, so that c.hit is not null where it is read below.
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        if (hit) {
            EXPECT_EQ(hit->name, QString::fromLatin1(c.hit));
        }
    }
    const auto lime = firstLithologyStartingWith("lime");
    ASSERT_TRUE(lime);
    EXPECT_EQ(lime->lithClass, QStringLiteral("carbonate"));
    EXPECT_EQ(lime->group, QStringLiteral("Dunham"));
    EXPECT_EQ(lime->colour, makeColor(17, 26, 251));
    const auto marl = firstLithologyStartingWith("marl");
    ASSERT_TRUE(marl);
    EXPECT_EQ(marl->group, QString());
}
