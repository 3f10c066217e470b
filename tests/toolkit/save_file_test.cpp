// Whole-file saves that fail while the bytes are written, as on a full disk:
// the system's reason, and the old file as it was. A limit on the size of
// the files the test may write stands in for the full disk: the system
// refuses the write past it as it refuses a write past the free space.
// A folder that allows no new files refuses a save even of a writable file,
// and the reason names the folder.

#include "toolkit/open_file.h"
#include "toolkit/save_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/fsuid.h>
#endif

#include <cerrno>
#include <csignal>
#include <new>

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

// File permissions as an ordinary user meets them. The superuser passes
// every permission check, so a test run as root checks files as "nobody"
// (Linux changes the file-system user of this thread only).
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
#ifdef __linux__
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
            changed_ = true;
        }
#endif
    }
    ~AsOrdinaryUser()
    {
#ifdef __linux__
        if (changed_) {
            setfsuid(0);
            setfsgid(0);
        }
#endif
    }
    bool works() const { return changed_ || geteuid() != 0; }

private:
    bool changed_ = false;
};

// Takes the write permission off a folder for the life of the object.
class FolderWithoutNewFiles {
public:
    explicit FolderWithoutNewFiles(const QString &folder)
        : path_(QFile::encodeName(folder))
    {
        EXPECT_EQ(chmod(path_.constData(), 0555), 0);
    }
    ~FolderWithoutNewFiles() { chmod(path_.constData(), 0755); }

private:
    QByteArray path_;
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
        EXPECT_EQ(*error, toolkit::systemErrorText(EFBIG));
        EXPECT_EQ(contentOf(path), QByteArray("old content\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // Without the limit the same bytes are written whole.
    EXPECT_EQ(toolkit::saveWholeFile(path, QByteArray(5000, 'x')), std::nullopt);
    EXPECT_EQ(contentOf(path), QByteArray(5000, 'x'));
}

// The file may be written but its folder allows no new file: the save, which
// writes the new file beside the old one first, is refused with a reason that
// says so, and the old file stays as it was.
TEST(SaveWholeFile, AFolderWithoutNewFilesIsNamedAsTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kept")));
    const QString folder = dir.filePath(QStringLiteral("kept"));
    const QString path = folder + QStringLiteral("/log.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\n");
    }
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0666), 0);
    const FolderWithoutNewFiles closed(folder);
    std::optional<QString> error;
    {
        AsOrdinaryUser user;
        if (!user.works())
            GTEST_SKIP() << "permissions cannot be checked as an ordinary user here";
        error = toolkit::saveWholeFile(path, "new content\n");
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->toStdString(),
              QStringLiteral("the folder \"%1\" does not allow new files: the file itself could be "
                             "written, but a save writes the new file beside it first and "
                             "replaces the old one only when the new one is whole")
                  .arg(folder)
                  .toStdString());
    EXPECT_EQ(contentOf(path), QByteArray("old content\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A file that is not there gets the system's own reason.
    {
        AsOrdinaryUser user;
        error = toolkit::saveWholeFile(folder + QStringLiteral("/new.csv"), "new content\n");
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, toolkit::systemErrorText(EACCES));
}

// Bytes made as they are written: a chunk the system refuses stops the
// writing (no chunk is offered after it) and, as an exception out of the
// writing does, leaves the old file as it was and nothing beside it; chunks
// all taken make the file.
TEST(SaveFileInChunks, ARefusedChunkOrAnExceptionKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("section.txt"));
    const auto writeOld = [&] {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old content\n");
    };
    const QByteArray chunk(4000, 'x');
    const auto tenChunks = [&](int &offered) {
        return [&](const toolkit::ChunkSink &sink) {
            for (int k = 0; k < 10; ++k) {
                ++offered;
                if (!sink(QByteArrayView(chunk)))
                    return;
            }
        };
    };
    writeOld();
    int offered = 0;
    std::optional<QString> error;
    {
        FileSizeLimit limit(10000); // the third chunk is refused
        error = toolkit::saveFileInChunks(path, tenChunks(offered));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, toolkit::systemErrorText(EFBIG));
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(contentOf(path), QByteArray("old content\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    EXPECT_THROW(toolkit::saveFileInChunks(path,
                                           [&](const toolkit::ChunkSink &sink) {
                                               sink(QByteArrayView(chunk));
                                               throw std::bad_alloc();
                                           }),
                 std::bad_alloc);
    EXPECT_EQ(contentOf(path), QByteArray("old content\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    offered = 0;
    EXPECT_EQ(toolkit::saveFileInChunks(path, tenChunks(offered)), std::nullopt);
    EXPECT_EQ(offered, 10);
    EXPECT_EQ(contentOf(path), chunk.repeated(10));
}
