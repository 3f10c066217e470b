#include "model/interval_editing.h"
#include "model/table_budget.h"
#include "model/type_editing.h"
#include "toolkit/numbers.h"

#include <vector>

#include <gtest/gtest.h>

using namespace model;

TEST(TypeEditing, AddedLithologyTypeGrowsTheFilterFlagsWithTheTable)
{
    Section s;
    s.filterIntervals.clear();
    Lithology a;
    a.name = QStringLiteral("sand");
    s.lithType = {a, a, a};
    EXPECT_EQ(addLithologyType(s, a), 3);
    ASSERT_EQ(s.filterIntervals.size(), 4u);
    EXPECT_TRUE(s.filterIntervals[3]);
}

TEST(IntervalBlocks, InsertingAtTheBaseKeepsEverySampleOnItsInterval)
{
    Section s;
    interval old;
    old.thickness = 4;
    old.name = QStringLiteral("old");
    s.intervals = {old};
    Sample sample;
    sample.Interval_num = 1;
    sample.DistAboveBase = 1.5;
    Sample inNone; // in no interval: left where it is, as adding an interval leaves it
    inNone.DistAboveBase = 0.5;
    s.samples = {sample, inNone};

    interval a, b;
    a.thickness = 2;
    b.thickness = 3;
    std::vector<interval> block = {a, b};
    EXPECT_EQ(insertIntervalsAtBase(s, block), 2);
    ASSERT_EQ(s.nIntervals(), 3);
    EXPECT_EQ(s.intervalAt(3).name, QStringLiteral("old"));
    EXPECT_EQ(s.sampleAt(1).Interval_num, 3);
    EXPECT_DOUBLE_EQ(s.sampleAt(1).DistAboveBase, 6.5);
    EXPECT_EQ(s.sampleAt(2).Interval_num, 0);
    EXPECT_DOUBLE_EQ(s.sampleAt(2).DistAboveBase, 0.5);
    EXPECT_EQ(insertIntervalsAtBase(s, {}), 0);
    EXPECT_EQ(s.sampleAt(1).Interval_num, 3);
}

// A block of many beds lifts the samples by its height, not by a running sum
// that drifts in its last digits (999.89999999998611 for 9,999 beds of 0.1).
TEST(IntervalBlocks, ABlockOfManyBedsLiftsTheSamplesByItsHeight)
{
    Section s;
    interval old;
    old.thickness = 1;
    s.intervals = {old};
    Sample sample;
    sample.Interval_num = 1;
    sample.distWithinInverval = sample.DistAboveBase = 0.2;
    s.samples = {sample};
    interval bed;
    bed.thickness = 0.1;
    std::vector<interval> block(9999, bed);
    ASSERT_EQ(insertIntervalsAtBase(s, block), 9999);
    EXPECT_EQ(toolkit::decimalText(s.sampleAt(1).DistAboveBase), QStringLiteral("1000.1"));
    EXPECT_EQ(s.sampleAt(1).distWithinInverval, 0.2);
}

namespace {

Lithology typeNamed(const char *name, double width = 50)
{
    Lithology l;
    l.name = QString::fromLatin1(name);
    l.width = width;
    return l;
}

// A section with the named types in `table` and one interval per index.
Section sectionWith(TypeTable table, std::initializer_list<const char *> names,
                    std::initializer_list<qint64> intervalTypes)
{
    Section s;
    s.lithType = {typeNamed("gap"), typeNamed("shale")};
    s.filterIntervals = {true, false};
    std::vector<Lithology> &types = table == TypeTable::Lithology ? s.lithType : s.FmType;
    types.clear();
    for (const char *n : names)
        types.push_back(typeNamed(n));
    if (table == TypeTable::Lithology) {
        s.filterIntervals.assign(types.size(), true);
        s.filterIntervals.back() = false; // the last type's flag shows where flags go
    }
    for (qint64 t : intervalTypes) {
        interval iv;
        if (table == TypeTable::Lithology) {
            iv.type = t;
        } else {
            iv.FMType = t;
            iv.name = hasType(s, table, t) ? s.FmType[size_t(t)].name : QString();
        }
        s.intervals.push_back(iv);
    }
    return s;
}

QStringList namesOf(const Section &s, TypeTable table)
{
    QStringList out;
    for (const Lithology &l : typesOf(s, table))
        out << l.name;
    return out;
}

std::vector<qint64> indexesOf(const Section &s, TypeTable table)
{
    std::vector<qint64> out;
    for (const interval &iv : s.intervals)
        out.push_back(table == TypeTable::Lithology ? iv.type : iv.FMType);
    return out;
}

} // namespace

TEST(TypeEditing, RenameOrMergeKeepsEveryIntervalOnItsType)
{
    struct Case {
        const char *what;
        qint64 chosen;
        const char *name;
        bool merged;
        qint64 typeIndex;
        QStringList names;
        std::vector<qint64> indexes;
    };
    // Types A, B, C, D; intervals of types 0, 1, 2, 3.
    const Case cases[] = {
        {"rename", 1, "E", false, 1, {"A", "E", "C", "D"}, {0, 1, 2, 3}},
        {"own name in other letters only renames", 1, "b", false, 1, {"A", "b", "C", "D"}, {0, 1, 2, 3}},
        {"merge into a later type", 1, "D", true, 2, {"A", "C", "D"}, {0, 2, 1, 2}},
        {"merge into an earlier type", 2, "a", true, 0, {"A", "B", "D"}, {0, 1, 0, 2}},
        {"merge the last type", 3, "B", true, 1, {"A", "B", "C"}, {0, 1, 2, 1}},
    };
    for (const TypeTable table : {TypeTable::Lithology, TypeTable::Formation}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            Section s = sectionWith(table, {"A", "B", "C", "D"}, {0, 1, 2, 3});
            const auto outcome = renameOrMergeType(s, table, c.chosen, QString::fromLatin1(c.name));
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->merged, c.merged);
            EXPECT_EQ(outcome->typeIndex, c.typeIndex);
            EXPECT_EQ(namesOf(s, table), c.names);
            EXPECT_EQ(indexesOf(s, table), c.indexes);
            if (table == TypeTable::Lithology) {
                EXPECT_EQ(s.filterIntervals.size(), s.lithType.size());
                EXPECT_EQ(s.filterIntervals.back(), c.merged && c.chosen == 3)
                    << "the flags move with their types";
            }
        }
    }
}

// The size a rename or merge would leave, worked out before it, is what a
// count of the section gives after it: the rows of the type write the name
// they take, and their grain sizes as the list of the class they end up in
// names them; a formation's intervals write its name, one without stays so.
TEST(TypeEditing, TheSizeARenameLeavesIsWhatACountGivesAfterIt)
{
    const struct {
        const char *what;
        TypeTable table;
        qint64 chosen;
        const char *name;
    } cases[] = {
        {"a longer name", TypeTable::Lithology, 1, "Bedded sandstone of the lower unit"},
        {"a shorter name", TypeTable::Lithology, 2, "c"},
        {"a clastic type merged into a carbonate", TypeTable::Lithology, 1, "carbonate MUDSTONE"},
        {"a carbonate merged into a clastic type", TypeTable::Lithology, 2, "a"},
        {"a formation renamed", TypeTable::Formation, 0, "Alpha Formation"},
        {"a formation merged", TypeTable::Formation, 2, "b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Types A, B, C (a carbonate among lithologies), D; intervals of A,
        // B, B, C and one without a formation (index 0, empty name); every
        // interval with both grain sizes.
        Section s = sectionWith(c.table, {"A", "B", "Carbonate mudstone", "D"}, {0, 1, 1, 2, 0});
        if (c.table == TypeTable::Lithology)
            s.lithType[2].type = QStringLiteral("carbonate");
        s.GrainSzClastics = {QStringLiteral("clay"), QStringLiteral("very coarse sand")};
        s.GrainSzCarb = {QStringLiteral("mud"), QStringLiteral("boundstone and rudstone")};
        s.intervals.changeEach([](interval &iv) { return iv.GS_top = 1, iv.GS_base = 0, true; });
        s.intervals.change(4, [](interval &iv) { iv.name.clear(); });
        const TableSize before = tableSize(s);
        const TableSize after = tableSizeAfterRename(s, c.table, c.chosen, QString::fromLatin1(c.name));
        EXPECT_NE(after, before);
        ASSERT_TRUE(renameOrMergeType(s, c.table, c.chosen, QString::fromLatin1(c.name)));
        EXPECT_EQ(after, countTableSize(s));
    }
}

TEST(TypeEditing, FormationNamesFollowOnlyTheirOwnType)
{
    // Formation types A and B; intervals of A, of B, and one without a
    // formation (index 0, empty name).
    Section s = sectionWith(TypeTable::Formation, {"A", "B"}, {0, 1, 0});
    s.intervals.change(2, [&](auto &e) { e.name.clear(); });
    auto outcome = renameOrMergeType(s, TypeTable::Formation, 0, QStringLiteral("Alpha"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(s.intervals[0].name, QStringLiteral("Alpha"));
    EXPECT_EQ(s.intervals[1].name, QStringLiteral("B"));
    EXPECT_EQ(s.intervals[2].name, QString()) << "no formation stays no formation";

    // Merging A into B: A's interval takes the entered text, B's keeps its own.
    s.intervals.change(1, [&](auto &e) { e.name = QStringLiteral("B (lower)"); });
    outcome = renameOrMergeType(s, TypeTable::Formation, 0, QStringLiteral("b"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->merged);
    EXPECT_EQ(namesOf(s, TypeTable::Formation), QStringList{QStringLiteral("B")});
    EXPECT_EQ(indexesOf(s, TypeTable::Formation), (std::vector<qint64>{0, 0, 0}));
    EXPECT_EQ(s.intervals[0].name, QStringLiteral("b"));
    EXPECT_EQ(s.intervals[1].name, QStringLiteral("B (lower)"));
    EXPECT_EQ(s.intervals[2].name, QString());
    EXPECT_EQ(s.lithType.size(), 2u) << "the lithology table is not touched";

    // No type at the index: nothing changes.
    EXPECT_FALSE(renameOrMergeType(s, TypeTable::Formation, 1, QStringLiteral("x")));
    EXPECT_FALSE(renameOrMergeType(s, TypeTable::Formation, -1, QStringLiteral("x")));
    EXPECT_EQ(namesOf(s, TypeTable::Formation), QStringList{QStringLiteral("B")});
}

TEST(TypeEditing, DeletionRefusesAndRenumbers)
{
    struct Case {
        const char *what;
        TypeTable table;
        std::initializer_list<const char *> names;
        std::initializer_list<qint64> uses;
        qint64 chosen;
        std::optional<DeleteRefusal> refusal;
        QStringList after;
        std::vector<qint64> indexes;
    };
    const Case cases[] = {
        {"unused type in the middle", TypeTable::Lithology, {"A", "B", "C", "D"}, {0, 3, 3}, 1,
         std::nullopt, {"A", "C", "D"}, {0, 2, 2}},
        {"the last entry lowers nothing", TypeTable::Lithology, {"A", "B", "C"}, {0, 1}, 2,
         std::nullopt, {"A", "B"}, {0, 1}},
        {"a type in use", TypeTable::Lithology, {"A", "B", "C", "D"}, {0, 3, 3}, 3,
         DeleteRefusal::TypeInUse, {"A", "B", "C", "D"}, {0, 3, 3}},
        {"the only lithology type", TypeTable::Lithology, {"A"}, {0}, 0,
         DeleteRefusal::LastLithologyType, {"A"}, {0}},
        {"no such type", TypeTable::Lithology, {"A", "B"}, {}, 2, DeleteRefusal::NoSuchType, {"A", "B"}, {}},
        {"formation down to none", TypeTable::Formation, {"F"}, {}, 0, std::nullopt, {}, {}},
        {"formation in use", TypeTable::Formation, {"F", "G"}, {1}, 1, DeleteRefusal::TypeInUse,
         {"F", "G"}, {1}},
        {"no selection", TypeTable::Formation, {"F"}, {}, -1, DeleteRefusal::NoSuchType, {"F"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Section s = sectionWith(c.table, c.names, c.uses);
        EXPECT_EQ(deletionRefusal(s, c.table, c.chosen), c.refusal);
        const auto map = deleteType(s, c.table, c.chosen);
        EXPECT_EQ(map.has_value(), !c.refusal.has_value());
        EXPECT_EQ(namesOf(s, c.table), c.after);
        EXPECT_EQ(indexesOf(s, c.table), c.indexes);
        EXPECT_EQ(s.filterIntervals.size(), s.lithType.size());
    }

    // Fewer than two lithology types refuse a formation deletion too.
    Section one = sectionWith(TypeTable::Formation, {"F", "G"}, {});
    one.lithType.resize(1);
    EXPECT_EQ(deletionRefusal(one, TypeTable::Formation, 0), DeleteRefusal::LastLithologyType);
}

TEST(TypeEditing, DeletingAFormationLeavesOtherIntervalsNamesAlone)
{
    // An interval of formation G happens to carry the name of F, the type
    // being deleted: it keeps its name and moves down with G.
    Section s = sectionWith(TypeTable::Formation, {"F", "G"}, {1, 1});
    s.intervals.change(1, [&](auto &e) { e.name = QStringLiteral("F"); });
    const auto map = deleteType(s, TypeTable::Formation, 0);
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (TypeIndexMap{-1, 0}));
    EXPECT_EQ(indexesOf(s, TypeTable::Formation), (std::vector<qint64>{0, 0}));
    EXPECT_EQ(s.intervals[0].name, QStringLiteral("G"));
    EXPECT_EQ(s.intervals[1].name, QStringLiteral("F"));
}

TEST(TypeEditing, DetachedIntervalsFollowTheSameMap)
{
    const TypeIndexMap map{0, -1, 1, 2};
    interval pending;
    pending.type = 3;
    pending.FMType = 1;
    remapInterval(pending, TypeTable::Lithology, map);
    EXPECT_EQ(pending.type, 2);
    EXPECT_EQ(pending.FMType, 1) << "the other table's index stays";
    pending.type = 1; // a deleted type: nothing to go to, left as it was
    remapInterval(pending, TypeTable::Lithology, map);
    EXPECT_EQ(pending.type, 1);
    pending.type = 9; // named no type before
    remapInterval(pending, TypeTable::Lithology, map);
    EXPECT_EQ(pending.type, 9);
}

TEST(TypeEditing, UnitChangeConvertsOnlyDataBetweenTwoUnits)
{
    Section s;
    EXPECT_FALSE(unitChangeConverts(s, QStringLiteral("m"), QStringLiteral("ft")));
    s.samples.resize(1);
    EXPECT_TRUE(unitChangeConverts(s, QStringLiteral("m"), QStringLiteral("ft")));
    EXPECT_FALSE(unitChangeConverts(s, QStringLiteral("ft"), QStringLiteral("ft")));

    EXPECT_EQ(rescaledLengthText(QStringLiteral("2.5"), 100), QStringLiteral("250"));
    EXPECT_EQ(rescaledLengthText(QStringLiteral(" 10 "), 0.3048), QStringLiteral("3.048"));
    for (const char *kept : {"", "abc", "1,5", "1e999"})
        EXPECT_EQ(rescaledLengthText(QString::fromLatin1(kept), 100), QString::fromLatin1(kept));
}
