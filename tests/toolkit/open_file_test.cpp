// Opening a file the user named: only a regular file, or a link to one, is
// opened; anything else is refused with the reason, before anything waits.

#include "toolkit/open_file.h"

#include "support/unreadable_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

TEST(OpenForReading, OpensRegularFilesAndSaysWhyForEverythingElse)
{
    QTemporaryDir dir;
    testsupport::UnreadableFiles files(dir.path());
    const QString present = dir.filePath(QStringLiteral("present.txt"));
    {
        QFile f(present);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text\n");
        f.setPermissions(f.permissions() | QFile::ReadOther);
    }
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(present, link));

    std::vector<testsupport::UnreadableKind> cases = files.kinds();
    cases.push_back({"a regular file", present, QString()});
    cases.push_back({"a link to a regular file", link, QString()});
    cases.push_back({"a file of the kernel's", QStringLiteral("/proc/self/status"),
                     toolkit::onKernelFileSystem(QStringLiteral("proc"))});
    cases.push_back({"a link to nothing", dir.filePath(QStringLiteral("dangling.txt")),
                     toolkit::systemErrorText(ENOENT)});
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.txt")), cases.back().path));
    for (const testsupport::UnreadableKind &c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(c.path);
        std::optional<QString> why;
        {
            const testsupport::UnreadableFiles::Reading reading;
            why = toolkit::openForReading(file, toolkit::maxFileSize::typeTable);
        }
        EXPECT_EQ(why.value_or(QString()), c.why);
        EXPECT_EQ(file.isOpen(), c.why.isEmpty());
        if (file.isOpen()) {
            EXPECT_EQ(file.readAll(), "text\n");
        }
    }
    EXPECT_FALSE(files.pipeWasOpened());
}

// A file larger than its reader takes is refused by its size before a byte is
// read: a sparse file of many gigabytes costs the test nothing.
TEST(OpenForReading, RefusesAFileLargerThanItsReaderTakes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.txt"));
    constexpr qint64 limit = 1000;
    const struct {
        qint64 size;
        QString why;
    } cases[] = {
        {limit, QString()},
        {limit + 1, QStringLiteral("File too large: 1001 bytes, at most 1000 bytes can be read")},
        {qint64(8) << 30, QStringLiteral("File too large: 8.0 GB, at most 1000 bytes can be read")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(f.resize(c.size));
        }
        QFile file(path);
        EXPECT_EQ(toolkit::openForReading(file, limit).value_or(QString()), c.why);
        EXPECT_EQ(file.isOpen(), c.why.isEmpty());
    }
    EXPECT_EQ(toolkit::tooLarge(qint64(3) << 30, toolkit::maxFileSize::sectionTable),
              QStringLiteral("File too large: 3.0 GB, at most 640 MB can be read"));
}

// What is read is the file that was opened, not the one the name showed a
// moment before: a pipe moved into the name's place between a look and an
// open is refused as any pipe is. And what is opened never waits on a read,
// as /proc/kmsg, a regular file of size 0, would for ever.
TEST(OpenForReading, JudgesTheFileItOpenedAndNeverWaitsOnARead)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("swapped.txt")));
    const QByteArray regular = QFile::encodeName(dir.filePath(QStringLiteral("regular.txt")));
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt")));
    const QByteArray next = QFile::encodeName(dir.filePath(QStringLiteral("next.txt")));
    {
        QFile f(QFile::decodeName(regular));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text\n");
    }
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // A writer that never writes: a reader that opened the pipe would wait
    // on its first read for ever.
    const int writer = ::open(pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::link(regular.constData(), path.constData()), 0);

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (bool toPipe = true; !stop; toPipe = !toPipe) {
            ::link(toPipe ? pipe.constData() : regular.constData(), next.constData());
            ::rename(next.constData(), path.constData());
        }
    });
    int regularsOpened = 0, pipesOpened = 0, refused = 0, waitingReads = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int i = 0; i < 20000 && std::chrono::steady_clock::now() < until; ++i) {
        QFile file(QFile::decodeName(path));
        if (const auto why = toolkit::openForReading(file, 1000)) {
            EXPECT_EQ(*why, toolkit::notRegularFile(toolkit::NotRegular::Pipe));
            ++refused;
            continue;
        }
        struct stat st {};
        EXPECT_EQ(::fstat(file.handle(), &st), 0);
        ++(S_ISREG(st.st_mode) ? regularsOpened : pipesOpened);
        if ((::fcntl(file.handle(), F_GETFL) & O_NONBLOCK) == 0)
            ++waitingReads;
    }
    stop = true;
    swapper.join();
    ::close(writer);
    EXPECT_EQ(pipesOpened, 0);
    EXPECT_EQ(waitingReads, 0) << "a read of what was opened could wait";
    EXPECT_GT(regularsOpened, 0);
    EXPECT_GT(refused, 0);
}
