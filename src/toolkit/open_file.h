#pragma once
// Opening a file that the user named, with the reason when it cannot be.

#include <QFile>
#include <QString>

#include <optional>

namespace toolkit {

/// Opens the file for reading. On failure, why, in the system's words: "No
/// such file or directory", "Permission denied", "Is a directory".
std::optional<QString> openForReading(QFile &file);

} // namespace toolkit
