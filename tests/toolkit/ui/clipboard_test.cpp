// Text and PDF data on the clipboard.

#include "toolkit/ui/clipboard.h"

#include <gtest/gtest.h>

using namespace toolkit;

namespace {

TEST(Clipboard, TextAndPdfDataReplaceEachOther)
{
    setClipboardText(QStringLiteral("Interval\t2.5\n"));
    EXPECT_TRUE(clipboardHasText());
    EXPECT_EQ(clipboardText(), QStringLiteral("Interval\t2.5\n"));

    const QByteArray pdf("%PDF-1.4 bytes\0with a zero", 26);
    setClipboardData(pdf, QStringLiteral("com.adobe.pdf"));
    EXPECT_EQ(clipboardData(QStringLiteral("com.adobe.pdf")), pdf);
    EXPECT_EQ(clipboardData(QStringLiteral("application/pdf")), pdf);
    EXPECT_FALSE(clipboardHasText());
    EXPECT_TRUE(clipboardData(QStringLiteral("image/png")).isEmpty());

    setClipboardText(QString());
    EXPECT_TRUE(clipboardData(QStringLiteral("com.adobe.pdf")).isEmpty());
}

// Another program's "Unicode text" is UTF-16 after its byte-order mark; the
// X11 clipboard drops a last NUL byte, leaving the last character's other
// byte alone, before which big endian holds the NUL. The text is read whole
// all the same.
TEST(Clipboard, UnicodeTextThatLostItsLastNulByteIsReadWhole)
{
    const QByteArray little("\xFF\xFE"
                            "a\0\t\0\xE9\0\n",
                            9);
    const QByteArray big("\xFE\xFF"
                         "\0a\0\t\0\xE9\n",
                         9);
    for (const QByteArray &bytes : {little, big}) {
        setClipboardData(bytes, QStringLiteral("text/plain"));
        ReplacedBytes replaced;
        EXPECT_EQ(clipboardText(&replaced), QStringLiteral("a\t\u00E9\n"));
        EXPECT_EQ(replaced.lineCount, 0);
    }
    setClipboardText(QString());
}

} // namespace
