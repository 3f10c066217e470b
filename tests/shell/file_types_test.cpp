// The file-type registry and the dialog filters built from it.

#include "shell/file_types1.h"

#include <gtest/gtest.h>

TEST(FileTypesTest, ThirteenTypesRegisteredOnceInOrder)
{
    FileTypes1::Initialize();
    // A second call must leave the registry as it is. If it registered the types again, the size
    // checked below would be 26 rather than 13.
    FileTypes1::Initialize();
    const auto &all = FileTypes1::pAllFileTypes();
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all.first()->name, QStringLiteral("text/plain"));
    EXPECT_EQ(all.last()->name, QStringLiteral("Image/emf"));
    EXPECT_EQ(all.first(), FileTypes1::Text());
    // These compare pointers, not contents: the accessor has to hand out the same object on
    // repeated calls, and that object is the one held first in the list.
    EXPECT_EQ(FileTypes1::Text(), FileTypes1::Text());
    EXPECT_EQ(FileTypes1::ImageSvg()->toString(), QStringLiteral("image/svg"));
    EXPECT_EQ(FileTypes1::Pdf()->macType, QStringLiteral("PDF "));
    EXPECT_EQ(FileTypes1::ImageEmf()->macType, QStringLiteral("EMF"));
    for (const FileTypes1::FileType *t : {FileTypes1::TextTabSeparatedValues(), FileTypes1::Untitled(),
                                          FileTypes1::ApplicationText()})
        EXPECT_TRUE(t->uti.isEmpty()) << t->name.toStdString();
    EXPECT_EQ(FileTypes1::TextKML()->uti, FileTypes1::Text()->uti);
    const FileTypes1::FileType *untitled = FileTypes1::Untitled();
    EXPECT_TRUE(untitled->extensions.isEmpty() && untitled->macType.isEmpty() && untitled->macCreator.isEmpty());
    for (const FileTypes1::FileType *t : all) {
        EXPECT_TRUE(t->imported);
        EXPECT_TRUE(t->mimeType.isEmpty() && t->conformsTo.isEmpty());
    }
}

TEST(FileTypesTest, DialogFiltersFromTheRegisteredExtensions)
{
    FileTypes1::Initialize();
    // Readable captions and the data files' extensions (no source code),
    // then every file.
    EXPECT_EQ(FileTypes1::dialogFilter(QStringLiteral("text/plain")),
              QStringLiteral("Text files (*.txt *.csv);;All files (*)"));
    // The registry itself keeps every extension it registers.
    EXPECT_TRUE(FileTypes1::Text()->extensionList().contains(QStringLiteral(".mak")));
    // Names match without regard to case; "svg" is registered without its point.
    EXPECT_EQ(FileTypes1::dialogFilter(QStringLiteral("IMAGE/SVG")),
              QStringLiteral("SVG files (*.svg);;All files (*)"));
    // The filter is compared as one whole string, so the order of the patterns and the single
    // blanks between them count as well as the set of extensions.
    EXPECT_EQ(FileTypes1::dialogFilter(QStringLiteral("image/jpeg")),
              QStringLiteral("JPEG images (*.jfif *.jpe *.jpeg *.jpg);;All files (*)"));
    // Two ways of having no pattern: Untitled adds no entry of its own and leaves just the closing
    // one, while PDF keeps its caption with a bare star. A name that is not registered gives a
    // null pointer from find, so callers have to check the result.
    EXPECT_EQ(FileTypes1::dialogFilter(QStringLiteral("Untitled")), QStringLiteral("All files (*)"));
    EXPECT_EQ(FileTypes1::dialogFilter(QStringLiteral("PDF")), QStringLiteral("PDF (*);;All files (*)"));
    EXPECT_EQ(FileTypes1::find(QStringLiteral("nothing")), nullptr);
}
