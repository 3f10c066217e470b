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

} // namespace
