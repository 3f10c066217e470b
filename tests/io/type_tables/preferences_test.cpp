// The preferences file: its exact layout, round trips, and the broken files
// that must never reach a window.

#include "io/type_tables/preferences.h"

#include <QLocale>

#include <gtest/gtest.h>

using typetables::Preferences;

namespace {

// Checks the preferences text in both directions. A section built by hand is written and compared
// with a literal file, changed sections go out and come back through the reader, and single lines
// of that literal are swapped to see which variants the reader takes and which it refuses, with
// the reason it gives. Values pass from a model::Section through writePreferences to bytes, and
// from bytes through readPreferences to an optional Preferences, which preferencesOf makes
// comparable with the section. The round trip changes the default locale, which is process-wide,
// and puts it back before its first assertion.
model::Lithology lith(const char *name, const char *type, const char *group, double width,
                      model::Color colour)
{
    model::Lithology t;
    t.name = QString::fromUtf8(name);
    t.type = QString::fromUtf8(type);
    t.group = QString::fromUtf8(group);
    t.width = width;
    t.kolor = colour;
    return t;
}

// A new window after the built-in defaults, written out by hand.
model::Section defaultWindow()
{
    // The four flags, roughness, thVar and SampleTypes are not set here, so they keep what
    // model::Section starts with. The exact-layout test therefore also pins those starting values:
    // True, False, True, False, 5, 24 and an empty list.
    model::Section s;
    s.lithType = {lith("Conglomerate", "siliciclastic", "conglomerates", 80, model::makeColor(128, 0, 0)),
                  lith("Sandstone", "siliciclastic", "sandstones", 65, model::makeColor(255, 128, 0)),
                  lith("Siltstone", "siliciclastic", "mudrocks", 50, model::makeColor(64, 0, 128)),
                  lith("Shale", "siliciclastic", "mudrocks", 35, model::makeColor(51, 51, 51)),
                  lith("Gap", "", "", 35, model::makeColor(255, 255, 255, 255))};
    s.baseBoundaryTypes = {"", "Sharp", "Erosional", "Gradational"};
    s.GrainSzClastics = {"clay", "silt", "vf", "f", "m", "c", "vc", "gran", "pebb", "cobb", "boul"};
    s.GrainSzCarb = {"mud", "wacke", "pack", "grain", "rud & bound"};
    return s;
}

const char *const kDefaultFile =
    "BrevanVadiZar 2.0 Prefs Format\nTrue\nFalse\nTrue\nFalse\n5\n24\n5\n"
    "Conglomerate\tsiliciclastic\tconglomerates\t80\t128000000000\n"
    "Sandstone\tsiliciclastic\tsandstones\t65\t255128000000\n"
    "Siltstone\tsiliciclastic\tmudrocks\t50\t064000128000\n"
    "Shale\tsiliciclastic\tmudrocks\t35\t051051051000\n"
    "Gap\t\t\t35\t255255255255\n"
    "0\n4\n\nSharp\nErosional\nGradational\n"
    "5\nmud\nwacke\npack\ngrain\nrud & bound\n"
    "11\nclay\nsilt\nvf\nf\nm\nc\nvc\ngran\npebb\ncobb\nboul\n";

QByteArray replaceLine(QByteArray text, int lineIndex, const QByteArray &with)
{
    QList<QByteArray> lines = text.split('\n');
    lines[lineIndex] = with;
    return lines.join('\n');
}

} // namespace

TEST(PreferencesFile, DefaultWindowWritesTheExactLayout)
{
    EXPECT_EQ(typetables::writePreferences(defaultWindow()), QByteArray(kDefaultFile));
}

TEST(PreferencesFile, RoundTripKeepsEveryCarriedValueWhateverTheLocale)
{
    // German writes a decimal comma, so 7.25, 0.1 and 37.5 would come out unreadable if the writer
    // followed the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    model::Section s = defaultWindow();
    s.blackBorder = false;
    s.outlineOnly = true;
    s.raggedEdge = false;
    s.plotSchematic = true;
    s.roughness = 7.25;
    s.thVar = 0.1;
    s.lithType.push_back(lith("Kalk stein ", "carbonate", "limestones", 37.5,
                              model::makeColor(1, 2, 3, 128)));
    // Each sample type has a line to itself, so its blanks and even a TAB survive, unlike a TAB in
    // a lithology field, where it would start a new field.
    s.SampleTypes = {"rock", " spaced ", "with\ttab"};
    s.GrainSzClastics << ""; // the file then ends in an empty line
    const QByteArray bytes = typetables::writePreferences(s);
    QLocale::setDefault(QLocale::c());

    const auto read = typetables::readPreferences(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, typetables::preferencesOf(s));

    // Other line ends read the same.
    QByteArray crlf = bytes;
    crlf.replace("\n", "\r\n");
    QByteArray cr = bytes;
    cr.replace('\n', '\r');
    EXPECT_EQ(typetables::readPreferences(crlf), read);
    EXPECT_EQ(typetables::readPreferences(cr), read);

    // No lithology types: the count 0 is followed by the sample types.
    s.lithType.clear();
    const auto empty = typetables::readPreferences(typetables::writePreferences(s));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->lithType.empty());
    EXPECT_EQ(empty->SampleTypes, s.SampleTypes);
}

TEST(PreferencesFile, TabsAndLineEndsCannotBreakTheLayout)
{
    model::Section s = defaultWindow();
    // The pair CR LF becomes one blank, not two. Had any of these characters been written as it
    // is, the lines after it would shift and the later counts would be read from the wrong place.
    s.lithType[0].name = "Con\tglo\r\nmerate";
    s.lithType[0].group = "a\nb";
    s.SampleTypes = {"two\nlines", "cr\rhere"};
    const auto read = typetables::readPreferences(typetables::writePreferences(s));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->lithType.size(), 5u);
    EXPECT_EQ(read->lithType[0].name, QStringLiteral("Con glo merate"));
    EXPECT_EQ(read->lithType[0].group, QStringLiteral("a b"));
    EXPECT_EQ(read->lithType[1].name, QStringLiteral("Sandstone"));
    EXPECT_EQ(read->SampleTypes, (QStringList{"two lines", "cr here"}));
    EXPECT_EQ(read->GrainSzClastics.size(), 11);
}

TEST(PreferencesFile, AcceptedVariants)
{
    const QByteArray base(kDefaultFile);
    // Header word alone or with another version.
    for (const char *header : {"BrevanVadiZar", "BrevanVadiZar 3.1 Other"})
        EXPECT_TRUE(typetables::readPreferences(replaceLine(base, 0, header))) << header;
    // Lines after the last list are ignored.
    EXPECT_TRUE(typetables::readPreferences(base + "extra\nlines\n"));

    // Booleans: a leading "T" is true, anything else false.
    const auto flags = typetables::readPreferences(replaceLine(replaceLine(base, 1, "Tx"), 3, "yes"));
    ASSERT_TRUE(flags);
    EXPECT_TRUE(flags->blackBorder);
    EXPECT_FALSE(flags->raggedEdge);

    // A nine-digit colour takes its transparency from its last three digits;
    // a sixth field is ignored.
    const auto odd = typetables::readPreferences(
        replaceLine(base, 8, "Conglomerate\tsiliciclastic\tconglomerates\t80\t255128064\tmore"));
    ASSERT_TRUE(odd);
    // The digits 064 serve twice here, as blue and as transparency.
    EXPECT_EQ(odd->lithType[0].kolor, model::makeColor(255, 128, 64, 64));

    // Bytes that are not UTF-8 are Windows-1252, as another program may save
    // the file; a byte-order mark is no part of the header.
    const auto cp1252 = typetables::readPreferences(replaceLine(base, 16, "Sh\xe9rp \x96"));
    ASSERT_TRUE(cp1252);
    EXPECT_EQ(cp1252->baseBoundaryTypes.at(1), QString::fromUtf8("Sh\xc3\xa9rp \xe2\x80\x93"));
    EXPECT_TRUE(typetables::readPreferences("\xEF\xBB\xBF" + base));
}

TEST(PreferencesFile, BrokenFilesAreRefusedWhole)
{
    const QByteArray base(kDefaultFile);
    QByteArray truncatedInLastList = base;
    truncatedInLastList.chop(QByteArray("boul\n").size());
    const QString header = QStringLiteral("its first line does not begin with \"BrevanVadiZar\"");
    const QString colour = QStringLiteral(
        "line 9: the colour is not four numbers from 0 to 255, three digits each");
    const auto count = [](int line) {
        return QStringLiteral("line %1 is not a count of the lines after it").arg(line);
    };
    const auto number = [](int line) { return QStringLiteral("line %1 is not a number").arg(line); };
    // Most cases spoil one line of a good file. A count is held against the lines that remain: 40
    // lithologies at index 7 fail because only 29 lines follow, and 2000000000 must be refused the
    // same way. Numbers must be finite, so 1e999, which overflows a double, fails like nan.
    const struct {
        const char *what;
        QByteArray bytes;
        QString why; // the line that refuses the file, as the user is told
    } cases[] = {
        {"empty file", "", header},
        {"foreign header", replaceLine(base, 0, "OtherProgram 2.0 Prefs Format"), header},
        {"header after a blank", replaceLine(base, 0, " BrevanVadiZar 2.0 Prefs Format"), header},
        {"header alone", "BrevanVadiZar 2.0 Prefs Format\n", "it ends at line 1, before its last list"},
        {"ends before thVar", "BrevanVadiZar 2.0 Prefs Format\nTrue\nFalse\nTrue\nFalse\n5\n",
         "it ends at line 6, before its last list"},
        {"ends inside the last list", truncatedInLastList, count(26)},
        {"negative lithology count", replaceLine(base, 7, "-1"), count(8)},
        {"absurd lithology count", replaceLine(base, 7, "2000000000"), count(8)},
        {"lithology count beyond the file", replaceLine(base, 7, "40"), count(8)},
        {"absurd sample-type count", replaceLine(base, 13, "2000000000"), count(14)},
        {"colour component above 255", replaceLine(base, 8, "C\ts\tg\t80\t256000000000"), colour},
        {"transparency above 255", replaceLine(base, 8, "C\ts\tg\t80\t000000000999"), colour},
        {"colour too short", replaceLine(base, 8, "C\ts\tg\t80\t12345"), colour},
        {"colour with a sign", replaceLine(base, 8, "C\ts\tg\t80\t-12000000000"), colour},
        {"width not a number", replaceLine(base, 8, "C\ts\tg\twide\t128000000000"),
         "line 9: the width is not a number"},
        {"four fields", replaceLine(base, 8, "C\ts\tg\t80"), "line 9 has fewer than five fields"},
        {"decimal comma", replaceLine(base, 5, "5,5"), number(6)},
        {"empty roughness", replaceLine(base, 5, ""), number(6)},
        {"non-finite thVar", replaceLine(base, 6, "1e999"), number(7)},
        {"nan roughness", replaceLine(base, 5, "nan"), number(6)},
        {"count with a blank", replaceLine(base, 14, " 4"), count(15)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(typetables::readPreferences(c.bytes, &why));
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(why.toStdString(), c.why.toStdString());
    }
}
