#pragma once
// Opening a file that the user named, with the reason when it cannot be.

#include <QFile>
#include <QString>

#include <optional>

namespace toolkit {

/// Opens the file for reading, but only a regular file or a link to one: a
/// named pipe would wait for a writer, a device would never end, so neither is
/// opened at all. On failure, why, in the system's words where it has them
/// ("No such file or directory", "Permission denied", "Is a directory"), else
/// notRegularFile(). Every reader of a file the user named opens it here.
std::optional<QString> openForReading(QFile &file);

/// The reason openForReading gives for a pipe, a device or a socket.
QString notRegularFile();

} // namespace toolkit
