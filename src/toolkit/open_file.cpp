#include "toolkit/open_file.h"

#include <QFileInfo>

#include <cerrno>

namespace toolkit {

std::optional<QString> openForReading(QFile &file)
{
    // Qt refuses a folder in words of its own; the system's are the ones the
    // user meets everywhere else.
    if (QFileInfo(file.fileName()).isDir())
        return qt_error_string(EISDIR);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return std::nullopt;
}

} // namespace toolkit
