#include "toolkit/save_file.h"
#include "toolkit/open_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace toolkit {

namespace {

// The file's error text, or the system's reason where Qt has none to give:
// the new file is made unnamed and named only at the commit, and a name too
// long for that reaches the user as "Unknown error".
QString reason(const QSaveFile &file, int error)
{
    const QString why = file.errorString();
    if (error != 0 && (why.isEmpty() || why == QFile().errorString()))
        return systemErrorText(error);
    return why;
}

// Why the new file could not be begun. It is made beside the old one and
// replaces it at the end, so a folder that allows no new files refuses the
// save even where the file itself could be written, and the system's
// "Permission denied" sends the user to the file. Writing over the old file
// in place instead would lose it when the write fails, so the save is
// refused and the folder named.
QString notBegun(const QSaveFile &file, const QString &path, int error)
{
    if (error == EACCES || error == EPERM) {
        QFile existing(path);
        // Opened to append, the file is not changed; closed at once.
        if (existing.exists() && existing.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return QStringLiteral("the folder \"%1\" does not allow new files: the file itself could "
                                  "be written, but a save writes the new file beside it first and "
                                  "replaces the old one only when the new one is whole")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        }
    }
    return reason(file, error);
}

QString givenUp(QSaveFile &file, int error)
{
    const QString why = reason(file, error);
    file.cancelWriting();
    return why;
}

} // namespace

std::optional<QString> saveWholeFile(const QString &path, const QByteArray &bytes)
{
    return saveFileInChunks(path, [&](const ChunkSink &sink) { sink(QByteArrayView(bytes)); });
}

std::optional<QString> saveFileInChunks(const QString &path,
                                        const std::function<void(const ChunkSink &)> &write)
{
    // Unbuffered: a write that fills the disk stores what fits and says
    // nothing, and only the write after it is refused, with the system's
    // reason (a buffer would hide that reason behind "Unknown error"). So the
    // bytes go straight to the file until all are written or one is refused.
    // errno is cleared before each step and read just after it: a step that
    // fails leaves the system's reason there. A QSaveFile not committed
    // (a refusal, an exception) removes its new file and leaves the old one.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return notBegun(file, path, errno);
    std::optional<QString> refused;
    write([&](QByteArrayView chunk) {
        if (refused)
            return false;
        for (qsizetype done = 0; done < chunk.size();) {
            errno = 0;
            const qint64 n = file.write(chunk.data() + done, chunk.size() - done);
            if (n <= 0) {
                refused = givenUp(file, errno);
                return false;
            }
            done += qsizetype(n);
        }
        return true;
    });
    if (refused)
        return refused;
    errno = 0;
    if (!file.commit())
        return reason(file, errno);
    return std::nullopt;
}

} // namespace toolkit
