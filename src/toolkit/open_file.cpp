#include "toolkit/open_file.h"

#include <QLocale>

#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace toolkit {

QString notRegularFile() { return QStringLiteral("Is not a regular file"); }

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
    if (!S_ISREG(st.st_mode))
        return notRegularFile();
    return std::nullopt;
}

} // namespace
#endif

std::optional<QString> openForReading(QFile &file, qint64 maxBytes)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(file.fileName());
    // A look first, so that no device or pipe is so much as opened.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return systemErrorText(errno);
    if (auto why = notARegularFile(st))
        return why;
    // Then the file is judged again by the descriptor opened, so that nothing
    // put in the name's place after the look is read: opened without waiting,
    // a named pipe with no writer is opened to be refused, and reads that
    // would wait (on /proc/kmsg, a regular file of size 0) fail at once.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemErrorText(errno);
    auto why = ::fstat(fd, &st) != 0 ? std::optional(systemErrorText(errno)) : notARegularFile(st);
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
        return notRegularFile();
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
