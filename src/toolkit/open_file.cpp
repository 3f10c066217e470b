#include "toolkit/open_file.h"

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QFileInfo>
#endif

namespace toolkit {

QString notRegularFile() { return QStringLiteral("Is not a regular file"); }

namespace {

// Why the path names nothing that may be opened for reading; the links are
// followed, so a link to a regular file is one.
std::optional<QString> notARegularFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return qt_error_string(errno);
    // Qt refuses a folder in words of its own; the system's are the ones the
    // user meets everywhere else.
    if (S_ISDIR(st.st_mode))
        return qt_error_string(EISDIR);
    if (!S_ISREG(st.st_mode))
        return notRegularFile();
#else
    const QFileInfo info(path);
    if (!info.exists())
        return qt_error_string(ENOENT);
    if (info.isDir())
        return qt_error_string(EISDIR);
    if (!info.isFile())
        return notRegularFile();
#endif
    return std::nullopt;
}

} // namespace

std::optional<QString> openForReading(QFile &file)
{
    if (auto why = notARegularFile(file.fileName()))
        return why;
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return std::nullopt;
}

} // namespace toolkit
