#include "import/columns/containing_index.h"
#include "model/vocabularies.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace columns;

namespace {

// The rule the index answers, by a walk of every name.
qint64 firstByWalk(const std::vector<QString> &names, const QString &text)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].contains(text, Qt::CaseInsensitive))
            return qint64(i);
    return -1;
}

} // namespace

TEST(ContainingIndex, FindsTheFirstTypeWhoseNameHoldsTheText)
{
    // The default types: Conglomerate, Sandstone, Siltstone, Shale, Gap.
    model::Section s;
    model::StandardDataTypes(s);
    ASSERT_EQ(s.lithType[1].name, QStringLiteral("Sandstone"));
    ASSERT_EQ(s.lithType[4].name, QStringLiteral("Gap"));
    struct Case {
        const char *text;
        qint64 type;
    };
    const Case cases[] = {
        {"Sandstone", 1},   // the whole name
        {"sand", 1},        // a piece of it, another case
        {"SILTST", 2},      //
        {"stone", 1},       // Sandstone and Siltstone hold it: the earlier wins
        {"a", 0},           // Conglomerate, Sandstone, Shale and Gap: the first
        {"e", 0},           //
        {"gap", 4},         //
        {"Gap fill", -1},   // longer than the name that holds its start
        {"Granite", -1},    // in no name
        {"Sandstones", -1}, //
        {"ates", -1},       // "ate" ends Conglomerate: no "s" follows it there
        {"lomerate", 0},    // the end of a name
    };
    TypeFinder finder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(finder.typeContaining(s, QString::fromLatin1(c.text)), c.type);
    }
}

TEST(ContainingIndex, TakesInTypesAppendedAfterASearch)
{
    model::Section s;
    model::StandardDataTypes(s);
    TypeFinder finder;
    EXPECT_EQ(finder.typeContaining(s, u"granite"), -1);
    model::Lithology granite;
    granite.name = QStringLiteral("Pink GRANITE");
    s.lithType.push_back(granite);
    const qint64 added = qint64(s.lithType.size()) - 1;
    // A text no type held before finds the new one; an answer found earlier
    // stays, as an appended type comes after it.
    EXPECT_EQ(finder.typeContaining(s, u"granite"), added);
    EXPECT_EQ(finder.typeContaining(s, u"pink"), added);
    EXPECT_EQ(finder.typeContaining(s, u"stone"), 1);
    EXPECT_EQ(finder.typeContaining(s, u"k g"), added);
    EXPECT_EQ(finder.typeContaining(s, u"nite "), -1);
}

TEST(ContainingIndex, AgreesWithAWalkOfEveryName)
{
    // Names of few letters share many pieces, which is where the index
    // splits its states; letters outside ASCII fold as QString folds them
    // (final sigma, a letter outside the basic plane as two code units).
    const std::vector<QString> letters = {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b"),
                                          QStringLiteral("s"), QStringLiteral(" "), QStringLiteral("ß"),
                                          QStringLiteral("Σ"), QStringLiteral("σ"), QStringLiteral("ς"),
                                          QStringLiteral("𐐀"), QStringLiteral("𐐨")};
    std::mt19937 random(12345);
    const auto word = [&](int most) {
        QString w;
        for (int n = int(random() % unsigned(most + 1)); n > 0; --n)
            w += letters[random() % letters.size()];
        return w;
    };
    for (int trial = 0; trial < 20; ++trial) {
        ContainingIndex index;
        std::vector<QString> names;
        for (int k = 0; k < 40; ++k) {
            names.push_back(word(10));
            index.add(names.back());
            for (int q = 0; q < 20; ++q) {
                const QString text = word(5);
                ASSERT_EQ(index.firstContaining(text), firstByWalk(names, text))
                    << "text \"" << text.toStdString() << "\" after " << names.size() << " names";
            }
        }
    }
    EXPECT_EQ(ContainingIndex().firstContaining(u"a"), -1);
    EXPECT_EQ(ContainingIndex().firstContaining(u""), -1);
}
