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
        {"one byte beyond ASCII", "caf\xE9\n", "caf\xC3\xA9\n"},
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
        // A clipboard drops a last NUL byte: the byte before it is read whole.
        {"UTF-16 short of its last NUL byte",
         QByteArray("\xFF\xFE"
                    "a\0\n",
                    5),
         "a\n"},
        {"UTF-16 big endian short of a NUL byte",
         QByteArray("\xFE\xFF"
                    "\0a\0\t\n",
                    7),
         "a\t\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolkit::decodeOutsideText(c.bytes), QString::fromUtf8(c.text)) << c.what;
}

// In Windows-1252 an accented capital or "ß" before a quote, a dash or a
// no-break space forms a pair of UTF-8 by chance: such a pair makes no text
// UTF-8, where a Latin-1 letter, a longer sequence or a word of pairs does.
TEST(OutsideText, ChancePairsOfWindows1252DoNotMakeATextUtf8)
{
    const QString bad = QString(QChar::ReplacementCharacter);
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\"\u00D8\" and a no-break space",
         "\xD8\xA0"
         "5 m gr\xE8s",
         QString::fromUtf8("\xC3\x98\xC2\xA0"
                           "5 m gr\xC3\xA8s")},
        {"\"GR\u00C8\u2019S\"",
         "GR\xC8\x92S r\xE9"
         "cif",
         QString::fromUtf8("GR\xC3\x88\xE2\x80\x99S r\xC3\xA9"
                           "cif")},
        {"\"Fu\u00DF\u201C\"",
         "\x84"
         "Fu\xDF\x93 \xE0",
         QString::fromUtf8("\xE2\x80\x9E"
                           "Fu\xC3\x9F\xE2\x80\x9C \xC3\xA0")},
        {"a pair beyond Latin Extended-A", "\xC6\x80 \xE9",
         QString::fromUtf8("\xC3\x86\xE2\x82\xAC \xC3\xA9")},
        // Evidence of UTF-8 beside the chance pair: the text is UTF-8, the
        // pair reads as UTF-8 and the stray byte is replaced.
        {"a Latin-1 letter of UTF-8 too", "\xC3\xA9 GR\xC8\x92S \xE9",
         QString::fromUtf8("\xC3\xA9 GR\xC8\x92S ") + bad},
        {"the last letter of Latin Extended-A", "\xC5\xBF \xE9", QString::fromUtf8("\xC5\xBF ") + bad},
        {"a dash of UTF-8", "\xE2\x80\x93 \xE9", QString::fromUtf8("\xE2\x80\x93 ") + bad},
        {"a Cyrillic word", "\xD0\x93\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xB0 \xB0",
         QString::fromUtf8("\xD0\x93\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xB0 ") + bad},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolkit::decodeOutsideText(c.bytes), c.text) << c.what;
}

// A text that holds one character of UTF-8 beyond ASCII is UTF-8, however
// many of its bytes are not: each byte (or cut sequence) that is not is
// replaced and its line told, as LineReader numbers lines. Only a text with no
// such character is Windows-1252.
TEST(OutsideText, AFewBytesThatAreNotUtf8AreReplacedAndTheirLinesTold)
{
    const QString bad = QString(QChar::ReplacementCharacter);
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
        std::vector<qint64> lines;
    } cases[] = {
        {"one Windows-1252 byte among UTF-8",
         "Gr\xC3\xA8s\nr\xC3\xA9"
         "cif\nnote \xE9t\xE9\n",
         QString::fromUtf8("Gr\xC3\xA8s\nr\xC3\xA9"
                           "cif\nnote ")
             + bad + u't' + bad + u'\n',
         {3}},
        {"cut inside a character",
         "\xC2\xB1\t\xC2\xB1\n1\t2\n3\xC3",
         QString::fromUtf8("\xC2\xB1\t\xC2\xB1\n1\t2\n3") + bad,
         {3}},
        {"every line end",
         "\xC3\xA9\xC3\xA9\r\n\xE9\r\r\xE9\n",
         QString::fromUtf8("\xC3\xA9\xC3\xA9\r\n") + bad + QStringLiteral("\r\r") + bad + u'\n',
         {2, 4}},
        {"overlong, surrogate, beyond U+10FFFF, a lone continuation",
         QByteArray("\xE2\x80\x93").repeated(10) + "\n\xC0\xAF\n\xED\xA0\x80\n\xF4\x90\x80\x80\n\x80",
         QString(10, QChar(0x2013)) + u'\n' + bad + bad + u'\n' + bad + bad + bad + u'\n' + bad + bad + bad
             + bad + u'\n' + bad,
         {2, 3, 4, 5}},
        {"a sequence cut by a line end",
         "\xC3\xA9\xE2\x80\n\xC3\xA9",
         QString::fromUtf8("\xC3\xA9") + bad + QString::fromUtf8("\n\xC3\xA9"),
         {1}},
        // More bytes that are not UTF-8 than characters that are: still
        // UTF-8, as Windows-1252 text almost never holds a character of
        // UTF-8 by chance.
        {"\"Gr\u00E8s\", \"r\u00E9cif \u00E0 45\u00B0\" and nine stray bytes",
         "Gr\xC3\xA8s\tr\xC3\xA9"
         "cif \xC3\xA0 45\xC2\xB0\n"
         "\xE9t\xE9 \xE0 l'\xEEle\n"
         "\x96 \x93"
         "a\x94 \x80\xB0\n",
         QString::fromUtf8("Gr\xC3\xA8s\tr\xC3\xA9"
                           "cif \xC3\xA0 45\xC2\xB0\n")
             + bad + u't' + bad + u' ' + bad + QStringLiteral(" l'") + bad + QStringLiteral("le\n") + bad
             + u' ' + bad + u'a' + bad + u' ' + bad + bad + u'\n',
         {2, 3}},
        {"a pair that looks like UTF-8 among Windows-1252",
         "\xC3\xA9 \xE9 \xE8.",
         QString::fromUtf8("\xC3\xA9 ") + bad + u' ' + bad + u'.',
         {1}},
        {"UTF-8 throughout", "\xC3\xA9\n", QString::fromUtf8("\xC3\xA9\n"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        toolkit::ReplacedBytes replaced;
        replaced.lines = {99}; // whatever it held is replaced
        replaced.lineCount = 1;
        EXPECT_EQ(toolkit::decodeOutsideText(c.bytes, &replaced), c.text);
        EXPECT_EQ(toolkit::decodeOutsideText(c.bytes), c.text);
        EXPECT_EQ(replaced.lines, c.lines);
        EXPECT_EQ(replaced.lineCount, qint64(c.lines.size()));
    }

    // Lines are counted to the end, the first of them kept.
    QByteArray many;
    for (int i = 0; i < 1500; ++i)
        many += "\xC3\xA9\xC3\xA9\xE9\n";
    toolkit::ReplacedBytes replaced;
    const QString text = toolkit::decodeOutsideText(many, &replaced);
    EXPECT_EQ(text.count(QChar::ReplacementCharacter), 1500);
    EXPECT_EQ(replaced.lineCount, 1500);
    ASSERT_EQ(replaced.lines.size(), toolkit::ReplacedBytes::kLinesKept);
    EXPECT_EQ(replaced.lines.front(), 1);
    EXPECT_EQ(replaced.lines.back(), qint64(toolkit::ReplacedBytes::kLinesKept));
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
