#pragma once
// Writing a whole file so that a failure never destroys the old one.

#include <QByteArray>
#include <QString>

#include <optional>

namespace toolkit {

/// Writes bytes to path through QSaveFile: the old file is replaced only once
/// every byte is written. Returns an error text on failure: the system's
/// reason, or, where the file could be written but its folder allows no new
/// file (which the save needs beside the old one), a text that says so.
std::optional<QString> saveWholeFile(const QString &path, const QByteArray &bytes);

} // namespace toolkit
