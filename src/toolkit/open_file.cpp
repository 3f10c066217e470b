#include "toolkit/open_file.h"

#include <QLocale>

#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#else
#include <QFileInfo>
#endif

namespace toolkit {

QString notRegularFile(NotRegular kind)
{
    switch (kind) {
    case NotRegular::Pipe:
        return QStringLiteral("Is a named pipe, not a regular file");
    case NotRegular::Device:
        return QStringLiteral("Is a device, not a regular file");
    case NotRegular::Socket:
        return QStringLiteral("Is a socket, not a regular file");
    case NotRegular::Other:
        break;
    }
    return QStringLiteral("Is not a regular file");
}

QString onKernelFileSystem(const QString &fileSystem)
{
    return QStringLiteral("Is on the kernel's %1 file system, whose files are made as they are read")
        .arg(fileSystem);
}

QString tooLarge(qint64 size, qint64 maxBytes)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("File too large: %1, at most %2 can be read")
        .arg(c.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat),
             c.formattedDataSize(maxBytes, 0, QLocale::DataSizeTraditionalFormat));
}

QString systemErrorText(int error) { return QString::fromStdString(std::generic_category().message(error)); }

#ifdef Q_OS_UNIX
namespace {

// Why a file of this kind is not opened, or read; the links were followed,
// so a link to a regular file is one.
std::optional<QString> notARegularFile(const struct stat &st)
{
    // A folder is refused in the system's words, which the user meets
    // everywhere else.
    if (S_ISDIR(st.st_mode))
        return systemErrorText(EISDIR);
    if (S_ISFIFO(st.st_mode))
        return notRegularFile(NotRegular::Pipe);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return notRegularFile(NotRegular::Device);
    if (S_ISSOCK(st.st_mode))
        return notRegularFile(NotRegular::Socket);
    if (!S_ISREG(st.st_mode))
        return notRegularFile(NotRegular::Other);
    return std::nullopt;
}

#ifdef Q_OS_LINUX
// The kernel's own file systems show regular files that hold nothing until
// they are read and are made, or used up, by the reading: /proc/kmsg gives
// the kernel's messages to the one reader that takes them, and keeps a read
// waiting for the next. None of them is a table, so none is read.
std::optional<QString> kernelFileSystem(const struct statfs &fs)
{
    static constexpr struct {
        unsigned long magic;
        const char *name;
    } kKernelFileSystems[] = {
        {PROC_SUPER_MAGIC, "proc"},       {SYSFS_MAGIC, "sysfs"},
        {DEBUGFS_MAGIC, "debugfs"},       {TRACEFS_MAGIC, "tracefs"},
        {SECURITYFS_MAGIC, "securityfs"}, {SELINUX_MAGIC, "selinuxfs"},
        {SMACK_MAGIC, "smackfs"},         {CGROUP_SUPER_MAGIC, "cgroup"},
        {CGROUP2_SUPER_MAGIC, "cgroup2"}, {BPF_FS_MAGIC, "bpf"},
        {PSTOREFS_MAGIC, "pstore"},       {EFIVARFS_MAGIC, "efivarfs"},
        {BINFMTFS_MAGIC, "binfmt_misc"},  {NSFS_MAGIC, "nsfs"},
        {0x62656570, "configfs"}, // not in every <linux/magic.h>
        {0x65735543, "fusectl"},
    };
    const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
    for (const auto &kernel : kKernelFileSystems)
        if (type == kernel.magic)
            return onKernelFileSystem(QString::fromLatin1(kernel.name));
    return std::nullopt;
}
#endif

} // namespace
#endif

std::optional<QString> openForReading(QFile &file, qint64 maxBytes)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(file.fileName());
    // A look first, so that no device, pipe or file of the kernel's is so
    // much as opened.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return systemErrorText(errno);
    if (auto why = notARegularFile(st))
        return why;
#ifdef Q_OS_LINUX
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) == 0)
        if (auto why = kernelFileSystem(fs))
            return why;
#endif
    // Then the file is judged again by the descriptor opened, so that nothing
    // put in the name's place after the look is read: opened without waiting,
    // a named pipe with no writer is opened to be refused, and a read that
    // would wait (on a file some other system put in the name's place) fails
    // at once.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemErrorText(errno);
    auto why = ::fstat(fd, &st) != 0 ? std::optional(systemErrorText(errno)) : notARegularFile(st);
#ifdef Q_OS_LINUX
    if (!why)
        why = ::fstatfs(fd, &fs) != 0 ? std::optional(systemErrorText(errno)) : kernelFileSystem(fs);
#endif
    if (!why && st.st_size > maxBytes)
        why = tooLarge(st.st_size, maxBytes);
    if (!why && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        why = file.errorString();
    if (why)
        ::close(fd);
    return why;
#else
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return systemErrorText(ENOENT);
    if (info.isDir())
        return systemErrorText(EISDIR);
    if (!info.isFile())
        return notRegularFile(NotRegular::Other);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Measured once open: the file the size belongs to is the one then read.
    if (const qint64 size = file.size(); size > maxBytes) {
        file.close();
        return tooLarge(size, maxBytes);
    }
    return std::nullopt;
#endif
}

} // namespace toolkit
