/*
 * Checks the rock vocabularies of the model: the defaults a section is filled with, the built-in
 * table of 90 rows, and the lookups that turn a name into a class, group, colour or list index.
 * The section tests call StandardDataTypes first, because the index lookups return positions in
 * the lists it fills. The built-in table is checked twice, as parsed rows and as the raw JSON
 * resource, which covers keys and key order that the rows don't show.
 */
#include "model/vocabularies.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using model::Color;
using model::makeColor;

// Three lists are seeded before the call so that three behaviours can be told apart: lithType is
// appended to, baseBoundaryTypes is replaced, and SampleTypes is left alone.
TEST(StandardDataTypes, FillsTheDefaultTypesAndVocabularies)
{
    model::Section s;
    s.lithType.push_back(model::Lithology{}); // appended to, not emptied
    s.baseBoundaryTypes = QStringList{QStringLiteral("old")};
    s.SampleTypes = QStringList{QStringLiteral("kept")};
    model::StandardDataTypes(s);

    struct Expected {
        const char *name, *lithClass, *group;
        Color colour;
        double width;
    };
    // The top byte of a colour is its transparency, 0 for opaque. Gap therefore has 255 there, and
    // its lower 24 bits alone would read as plain white.
    const Expected expected[] = {
        {"Conglomerate", "siliciclastic", "conglomerates", 0x00800000u, 80},
        {"Sandstone", "siliciclastic", "sandstones", 0x00FF8000u, 65},
        {"Siltstone", "siliciclastic", "mudrocks", 0x00400080u, 50},
        {"Shale", "siliciclastic", "mudrocks", 0x00333333u, 35},
        {"Gap", "", "", 0xFFFFFFFFu, 35},
    };
    // One seeded entry plus five defaults. This must stop the test on failure, since the loop
    // indexes up to entry 5.
    ASSERT_EQ(s.lithType.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        const model::Lithology &l = s.lithType[i + 1];
        EXPECT_EQ(l.name, QLatin1String(expected[i].name));
        EXPECT_EQ(l.type, QLatin1String(expected[i].lithClass));
        EXPECT_EQ(l.group, QLatin1String(expected[i].group));
        EXPECT_EQ(l.kolor, expected[i].colour) << l.name.toStdString();
        EXPECT_EQ(l.width, expected[i].width);
    }
    EXPECT_NE(s.lithType[5].kolor, makeColor(255, 255, 255)) << "Gap is transparent, not white";
    EXPECT_EQ(model::colorTransparency(s.lithType[5].kolor), 255);

    EXPECT_EQ(s.filterIntervals, std::vector<bool>(5, true));
    // The empty first entry matters: it makes index 0 mean no named contact and puts Sharp at 1,
    // as the contact lookups expect.
    EXPECT_EQ(s.baseBoundaryTypes,
              (QStringList{"", "Sharp", "Erosional", "Gradational"}));
    EXPECT_EQ(s.GrainSzClastics, (QStringList{"clay", "silt", "vf", "f", "m", "c", "vc", "gran",
                                              "pebb", "cobb", "boul"}));
    EXPECT_EQ(s.GrainSzCarb, (QStringList{"mud", "wacke", "pack", "grain", "rud & bound"}));
    EXPECT_EQ(s.SampleTypes, QStringList{QStringLiteral("kept")});
}

TEST(BuiltInLithologies, HoldsTheNinetyRowsInOrder)
{
    const auto &rows = model::builtInLithologies();
    ASSERT_EQ(rows.size(), 90u);
    EXPECT_EQ(rows.front().name, QStringLiteral("siliciclastic"));
    EXPECT_EQ(rows[9].name, QStringLiteral("sandstone"));
    EXPECT_EQ(rows.back().name, QStringLiteral("tillite"));
    EXPECT_EQ(&rows, &model::builtInLithologies()) << "parsed once and kept";

    std::map<QString, int> classes;
    const QRegularExpression colour(QStringLiteral("^#[0-9A-F]{6}$"));
    for (const auto &row : rows) {
        ++classes[row.type];
        EXPECT_TRUE(colour.match(row.color).hasMatch()) << row.color.toStdString();
    }
    // The counts add up to 90. Comparing whole maps also catches a misspelt class, which would
    // appear as an extra key.
    EXPECT_EQ(classes, (std::map<QString, int>{{"siliciclastic", 31}, {"carbonate", 33},
                                               {"evaporite", 5}, {"organic", 6}, {"chemical", 9},
                                               {"sedimentary", 1}, {"regolith", 5}}));

    // The keys nothing reads stay within their ranges, in every object, and
    // every object carries its eight keys in the same order.
    QFile file(QStringLiteral(":/lithologies.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 90);
    // Starting from 0 with a strict comparison demands positive, ascending ids without duplicates.
    // Gaps are allowed: 90 rows end at id 182.
    qint64 previousId = 0;
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        const QString name = o.value(QLatin1String("name")).toString();
        EXPECT_EQ(o.value(QLatin1String("class")).toString(), QStringLiteral("sedimentary"));
        const qint64 id = o.value(QLatin1String("lith_id")).toInteger();
        EXPECT_GT(id, previousId) << name.toStdString();
        previousId = id;
        const qint64 fill = o.value(QLatin1String("fill")).toInteger();
        // A missing key would also read as 0 and pass here; the pattern match on the raw text
        // below is what proves the key is present.
        EXPECT_TRUE(fill == 0 || (fill >= 101 && fill <= 714)) << fill;
        const qint64 tUnits = o.value(QLatin1String("t_units")).toInteger();
        EXPECT_TRUE(tUnits >= 0 && tUnits <= 10699) << tUnits;
    }
    EXPECT_EQ(array.first().toObject().value(QLatin1String("lith_id")).toInteger(), 1);
    EXPECT_EQ(previousId, 182);
    // Key order has to be checked on the bytes, because QJsonObject sorts its keys. Only the group
    // may be empty, and blanks between keys would break the match.
    const QRegularExpression object(QStringLiteral(
        R"(\{"lith_id":\d+,"name":"[^"]+","type":"[^"]+","group":"[^"]*","class":"[^"]+",)"
        R"("color":"[^"]+","fill":\d+,"t_units":\d+\})"));
    EXPECT_EQ(QString::fromUtf8(bytes).count(object), 90);
}

TEST(FindInMacroVovorDB, MatchesWholeNamesWithoutRegardToCase)
{
    struct Case {
        const char *name, *lithClass, *group;
        Color colour;
    };
    const Case cases[] = {
        {"Sandstone", "siliciclastic", "sandstones", 0xFFD500},
        {"sand", "siliciclastic", "unconsolidated", 0xFFCA00}, // row 3, not row 10
        {"LIMESTONE", "carbonate", "", 0x4C71F1},
        {"coal", "organic", "", 0x000000},
        {"tillite", "siliciclastic", "", 0xE08D02},
        {"graywacke", "siliciclastic", "sandstones", 0xFFDF00},
        {"mixed carbonate-siliciclastic", "carbonate", "", 0x0000FF},
        // Misses: part of a name, a leading blank, the empty text.
        {"sandstones", "", "", 0xFFFEFE},
        {" sandstone", "", "", 0xFFFEFE},
        {"sandstone ", "", "", 0xFFFEFE},
        {"", "", "", 0xFFFEFE},
    };
    for (const Case &c : cases) {
        // The outputs start with values no row has, so a lookup that leaves them untouched on a
        // miss fails. A miss must clear both texts and set 0xFFFEFE.
        QString lithClass = QStringLiteral("stale"), group = QStringLiteral("stale");
        Color colour = 0x12345678;
        model::findInMacroVovorDB(QString::fromLatin1(c.name), lithClass, group, colour);
        EXPECT_EQ(lithClass, QLatin1String(c.lithClass)) << c.name;
        EXPECT_EQ(group, QLatin1String(c.group)) << c.name;
        EXPECT_EQ(colour, c.colour) << c.name << " (opaque)";
    }
}

TEST(VocabularyLookups, BasalContactsAndGrainSizes)
{
    model::Section s;
    model::StandardDataTypes(s);

    const std::pair<const char *, qint64> contacts[] = {
        {"_", 0}, {"", 0}, {"Sharp", 1}, {"sHARP", 1}, {"Gradational", 3}, {"erosional", 2},
    };
    for (const auto &[name, index] : contacts)
        EXPECT_EQ(model::extractBasalBoundary(s, QString::fromLatin1(name)), index) << name;
    EXPECT_EQ(s.baseBoundaryTypes.size(), 4);

    // An unknown contact is appended once, then found like the built-in ones.
    EXPECT_EQ(model::extractBasalBoundary(s, QStringLiteral("Faulted")), 4);
    // The match ignores case, so no second entry is added and the spelling first given stays in
    // the list.
    EXPECT_EQ(model::extractBasalBoundary(s, QStringLiteral("faulted")), 4);
    EXPECT_EQ(s.baseBoundaryTypes.size(), 5);
    EXPECT_EQ(s.baseBoundaryTypes.last(), QStringLiteral("Faulted"));
    // A leading blank makes a different name.
    EXPECT_EQ(model::extractBasalBoundary(s, QStringLiteral(" Sharp")), 5);

    struct GrainCase {
        const char *name, *lithClass;
        qint64 index;
    };
    // No name at all gives -1, while an unknown name gives 0, the same index as clay or mud. Only
    // the carbonate class, in any case, selects the carbonate list; other classes use the clastic
    // one. So "grain" is 3 for carbonate but unknown, hence 0, for siliciclastic.
    const GrainCase grains[] = {
        {"_", "carbonate", -1},      {"", "siliciclastic", -1},
        {"vf", "siliciclastic", 2},  {"VF", "siliciclastic", 2},
        {"pebb", "", 8},             {"boul", "", 10},
        {"grain", "carbonate", 3},   {"grain", "Carbonate", 3},
        {"grain", "siliciclastic", 0}, {"rud & bound", "carbonate", 4},
        {"mud", "carbonate", 0},     {"f", "evaporite", 3},
        {"boulder", "siliciclastic", 0}, {" vf", "siliciclastic", 0},
    };
    // Copied before the unknown names "boulder" and " vf" are looked up, so that appending them,
    // as the contact lookup does, would show.
    const QStringList clasticsBefore = s.GrainSzClastics;
    for (const GrainCase &g : grains)
        EXPECT_EQ(model::extractGrainSize(s, QString::fromLatin1(g.name),
                                          QString::fromLatin1(g.lithClass)),
                  g.index)
            << g.name << " / " << g.lithClass;
    EXPECT_EQ(s.GrainSzClastics, clasticsBefore) << "grain-size lists are never extended";
}
