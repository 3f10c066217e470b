// Whole-file saves that fail while the bytes are written, as on a full disk:
// the system's reason, and the old file as it was. A limit on the size of
// the files the test may write stands in for the full disk: the system
// refuses the write past it as it refuses a write past the free space.

#include "toolkit/save_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

namespace {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the refusal, not the end of the test
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

// Less than a write buffer, and many MB: the first once failed as a success
// that left a cut file in place of the old one, the second with "Unknown error".
TEST(SaveWholeFile, AWriteTheSystemRefusesKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("section.txt"));
    for (const qsizetype size : {qsizetype(5000), qsizetype(3 << 20)}) {
        SCOPED_TRACE(size);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old content\n");
        }
        std::optional<QString> error;
        {
            FileSizeLimit limit(1000);
            error = toolkit::saveWholeFile(path, QByteArray(size, 'x'));
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, qt_error_string(EFBIG));
        EXPECT_EQ(contentOf(path), QByteArray("old content\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // Without the limit the same bytes are written whole.
    EXPECT_EQ(toolkit::saveWholeFile(path, QByteArray(5000, 'x')), std::nullopt);
    EXPECT_EQ(contentOf(path), QByteArray(5000, 'x'));
}
