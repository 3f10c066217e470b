#pragma once
// Writing a whole file so that a failure never destroys the old one.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace toolkit {

/// Writes bytes to path through QSaveFile: the old file is replaced only once
/// every byte is written. Returns an error text on failure: the system's
/// reason, or, where the file could be written but its folder allows no new
/// file (which the save needs beside the old one), a text that says so.
std::optional<QString> saveWholeFile(const QString &path, const QByteArray &bytes);

/// Takes a file's bytes a chunk at a time, in order; false when it took
/// none of this one (the file refused it): no chunk may follow.
using ChunkSink = std::function<bool(QByteArrayView chunk)>;
/// The same save for bytes made as they are written: `write` hands them to
/// the sink it is given, a chunk at a time, and stops when the sink returns
/// false. The old file is replaced only once `write` has returned and every
/// chunk is written; a refused chunk, or an exception out of `write`, leaves
/// it as it was.
std::optional<QString> saveFileInChunks(const QString &path,
                                        const std::function<void(const ChunkSink &)> &write);

} // namespace toolkit
