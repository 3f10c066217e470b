#include "toolkit/open_file.h"

#include <QLocale>

#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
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

namespace {

// Why the path names nothing that may be opened for reading; the links are
// followed, so a link to a regular file is one.
std::optional<QString> notARegularFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return systemErrorText(errno);
    // Qt refuses a folder in words of its own; the system's are the ones the
    // user meets everywhere else.
    if (S_ISDIR(st.st_mode))
        return systemErrorText(EISDIR);
    if (!S_ISREG(st.st_mode))
        return notRegularFile();
#else
    const QFileInfo info(path);
    if (!info.exists())
        return systemErrorText(ENOENT);
    if (info.isDir())
        return systemErrorText(EISDIR);
    if (!info.isFile())
        return notRegularFile();
#endif
    return std::nullopt;
}

} // namespace

std::optional<QString> openForReading(QFile &file, qint64 maxBytes)
{
    if (auto why = notARegularFile(file.fileName()))
        return why;
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Measured once open: the file the size belongs to is the one then read.
    if (const qint64 size = file.size(); size > maxBytes) {
        file.close();
        return tooLarge(size, maxBytes);
    }
    return std::nullopt;
}

} // namespace toolkit
