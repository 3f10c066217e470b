#pragma once
// Paths that name no readable regular file, one of each kind a user can pick
// (a folder, a named pipe, a link to a device, a socket, a link to a file of
// the kernel's, a file without read permission, nothing at all), each with the
// reason a reader must give for it. Linux only.
//
// A reader that opened the pipe would wait for a writer for ever, and one that
// read the device would fill the memory: neither fault may hang or starve the
// tests. While the files exist, a thread plays the writer to any reader that
// has the pipe open, so that it reads an empty file instead of waiting, and
// notes that it did; while a Reading guard lives, the memory is capped, so that
// reading the device fails at once.

#include "toolkit/open_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// While it lives, the process cannot grow by more than `bytes` beyond what
// it maps now (a lower limit already set stays), so that a test can meet an
// allocation that fails.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(qint64 bytes)
    {
        ::getrlimit(RLIMIT_AS, &old_);
        rlimit capped = old_;
        const rlim_t cap = inUse() + rlim_t(bytes);
        if (old_.rlim_cur == RLIM_INFINITY || old_.rlim_cur > cap)
            capped.rlim_cur = cap;
        ::setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { ::setrlimit(RLIMIT_AS, &old_); }
    AddressSpaceCap(const AddressSpaceCap &) = delete;
    AddressSpaceCap &operator=(const AddressSpaceCap &) = delete;

private:
    static rlim_t inUse()
    {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        return pages * rlim_t(::sysconf(_SC_PAGESIZE));
    }
    rlimit old_{};
};

struct UnreadableKind {
    const char *what;
    QString path;
    QString why; // the reason the reader gives, in the system's words where it has them
};

class UnreadableFiles {
public:
    // Makes the files in `folder` (which must exist), or in a folder of its own.
    explicit UnreadableFiles(const QString &folder = QString())
        : folder_(folder.isEmpty() ? own_.path() : folder)
    {
        const QDir dir(folder_);
        // Another user must reach the folder to meet the unreadable file.
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
        const QString sub = dir.filePath(QStringLiteral("folder.txt"));
        const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
        const QString device = dir.filePath(QStringLiteral("zeros.txt"));
        const QString locked = dir.filePath(QStringLiteral("locked.txt"));
        const QString socket = dir.filePath(QStringLiteral("socket.txt"));
        const QString kernel = dir.filePath(QStringLiteral("kernel.txt"));
        EXPECT_TRUE(dir.mkpath(sub));
        EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
        makeSocket(socket);
        EXPECT_TRUE(QFile::link(QStringLiteral("/proc/version"), kernel));
        {
            std::ofstream f(QFile::encodeName(locked).constData());
            f << "No.\tLithology\tType\tRed\tGreen\tBlue\tWidth\n";
        }
        ::chmod(QFile::encodeName(locked).constData(), 0);
        kinds_ = {
            {"a folder", sub, toolkit::systemErrorText(EISDIR)},
            {"a named pipe", pipe, toolkit::notRegularFile(toolkit::NotRegular::Pipe)},
            {"a link to /dev/zero", device, toolkit::notRegularFile(toolkit::NotRegular::Device)},
            {"a socket", socket, toolkit::notRegularFile(toolkit::NotRegular::Socket)},
            {"a link to /proc/version", kernel, toolkit::onKernelFileSystem(QStringLiteral("proc"))},
            {"a file without read permission", locked, toolkit::systemErrorText(EACCES)},
            {"nothing", dir.filePath(QStringLiteral("missing.txt")), toolkit::systemErrorText(ENOENT)},
        };
        pipes_.push_back(QFile::encodeName(pipe));
        writer_ = std::thread([this] { playTheWriter(); });
    }
    ~UnreadableFiles()
    {
        stop_ = true;
        writer_.join();
    }
    UnreadableFiles(const UnreadableFiles &) = delete;
    UnreadableFiles &operator=(const UnreadableFiles &) = delete;

    const std::vector<UnreadableKind> &kinds() const { return kinds_; }
    // Plays the writer also to a pipe at `path`, where a test may move the pipe.
    void watchPipeAt(const QString &path)
    {
        const std::lock_guard lock(mutex_);
        pipes_.push_back(QFile::encodeName(path));
    }
    // Whether any reader opened the pipe (and was then given an empty file).
    bool pipeWasOpened() const { return pipeOpened_; }

    // While it lives, the calling thread meets file permissions as another
    // user would (root reads every file whatever its permissions), and the
    // process cannot grow by more than a gigabyte.
    class Reading {
    public:
        Reading()
        {
            if (::geteuid() == 0) {
                // nobody, of no group of root's
                ::setfsgid(65534);
                ::setfsuid(65534);
                asOther_ = true;
            }
        }
        ~Reading()
        {
            if (asOther_) {
                ::setfsuid(::geteuid());
                ::setfsgid(::getegid());
            }
        }
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;

    private:
        const AddressSpaceCap cap_{qint64(1) << 30};
        bool asOther_ = false;
    };

private:
    static void makeSocket(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd); // the socket's file stays
    }

    void playTheWriter()
    {
        // Opening the writing end without waiting succeeds only while a
        // reader has the pipe open; closing it ends that reader's file.
        while (!stop_) {
            {
                const std::lock_guard lock(mutex_);
                for (const QByteArray &pipe : pipes_) {
                    struct stat st {};
                    if (::stat(pipe.constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                        continue; // moved away, or something else in its place
                    const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        pipeOpened_ = true;
                        ::close(fd);
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QTemporaryDir own_;
    QString folder_;
    std::vector<UnreadableKind> kinds_;
    std::mutex mutex_;
    std::vector<QByteArray> pipes_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pipeOpened_{false};
    std::thread writer_;
};

} // namespace testsupport
