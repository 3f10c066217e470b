#include "toolkit/save_file.h"

#include <QSaveFile>

namespace toolkit {

namespace {

QString givenUp(QSaveFile &file)
{
    const QString error = file.errorString();
    file.cancelWriting();
    return error;
}

} // namespace

std::optional<QString> saveWholeFile(const QString &path, const QByteArray &bytes)
{
    // Unbuffered: a write that fills the disk stores what fits and says
    // nothing, and only the write after it is refused, with the system's
    // reason (a buffer would hide that reason behind "Unknown error"). So the
    // bytes go straight to the file until all are written or one is refused.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return givenUp(file);
        done += n;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace toolkit
