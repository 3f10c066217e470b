// The text rules every reader shares: decoding of outside text and name keys.

#include "toolkit/text.h"

#include <gtest/gtest.h>

namespace {

TEST(OutsideText, Utf16ByItsMarkElseUtf8ElseWindows1252AndNoByteOrderMark)
{
    const struct {
        const char *what;
        QByteArray bytes;
        const char *text; // UTF-8
    } cases[] = {
        {"UTF-8", "Kalk \xC2\xB1 \xE2\x80\x93 \xF0\x9F\x98\x80",
         "Kalk \xC2\xB1 \xE2\x80\x93 \xF0\x9F\x98\x80"},
        {"UTF-8 after a mark",
         "\xEF\xBB\xBF"
         "a\xC3\xA9",
         "a\xC3\xA9"},
        {"Windows-1252", "\xB1 \x96 \x80 \xE9", "\xC2\xB1 \xE2\x80\x93 \xE2\x82\xAC \xC3\xA9"},
        {"Windows-1252 after a mark",
         "\xEF\xBB\xBF"
         "\xE9",
         "\xC3\xA9"},
        {"bytes Windows-1252 leaves open", "\x81\x9D\xFF", "\xC2\x81\xC2\x9D\xC3\xBF"},
        {"a UTF-8 sequence cut short", "ab\xC3", "ab\xC3\x83"},
        {"a mark alone", "\xEF\xBB\xBF", ""},
        {"nothing", "", ""},
        // A spreadsheet's "Unicode text": UTF-16 after its mark, either order.
        {"UTF-16 little endian",
         QByteArray("\xFF\xFE"
                    "a\0\t\0\xE9\0\n\0",
                    10),
         "a\t\xC3\xA9\n"},
        {"UTF-16 big endian",
         QByteArray("\xFE\xFF"
                    "\0a\0\t\x20\xAC",
                    8),
         "a\t\xE2\x82\xAC"},
        {"a UTF-16 mark alone", "\xFF\xFE", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolkit::decodeOutsideText(c.bytes), QString::fromUtf8(c.text)) << c.what;
}

TEST(NameKeys, EqualExactlyWhenSameTextHolds)
{
    const QStringList names = {"Shale", "SHALE", "shale ", "Stra\xC3\x9F" "e", "STRASSE", "\xC3\x89tage",
                               "\xC3\xA9TAGE", "\xCE\xA3\xCE\xB9", "\xCF\x83\xCE\xB9", "\xCF\x82\xCE\xB9", ""};
    for (const QString &a : names)
        for (const QString &b : names)
            EXPECT_EQ(toolkit::nameKey(a) == toolkit::nameKey(b), toolkit::sameText(a, b))
                << a.toStdString() << " / " << b.toStdString();
}

} // namespace

// A view shows a name's beginning, cut where no display could show more,
// never inside a character that takes two UTF-16 units.
TEST(ShownPart, KeepsShortTextsAndCutsLongOnesWhole)
{
    EXPECT_EQ(toolkit::shownPart(QStringLiteral("Sandstone"), 20), QStringLiteral("Sandstone"));
    EXPECT_EQ(toolkit::shownPart(QStringLiteral("Sandstone"), 4), QStringLiteral("Sand"));
    const QString clef = QString::fromUtf8("ab\xF0\x9D\x84\x9E"); // "ab" and U+1D11E
    EXPECT_EQ(toolkit::shownPart(clef, 3), QStringLiteral("ab")) << "the pair stays whole or goes";
    EXPECT_EQ(toolkit::shownPart(clef, 4), clef);
    const QString huge = QStringLiteral("Dakota ") + QString(1'000'000, u'x');
    const QString shown = toolkit::shownPart(huge);
    EXPECT_EQ(shown.size(), toolkit::kShownCharacters);
    EXPECT_TRUE(huge.startsWith(shown));
}
