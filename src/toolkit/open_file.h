#pragma once
// Opening a file that the user named, with the reason when it cannot be.

#include <QFile>
#include <QString>

#include <optional>

namespace toolkit {

// The largest file each reader takes, in bytes. A reader holds its whole file
// in memory (and its text, twice the size, beside it), so a file of many
// gigabytes picked by mistake would end the program; each limit lies far
// beyond any real file of its kind.
namespace maxFileSize {
constexpr qint64 kMiB = qint64(1) << 20;
// The memory one reading of a section table may take: half of a machine of
// 8 GB, so that the windows already open keep theirs.
constexpr qint64 kReadMemory = 4096 * kMiB;
// The most memory a byte of a section table costs at the peak of its
// reading: its text, the rows it becomes and, while it is decoded, the byte
// itself. bench_read_peak_memory holds the reader to it.
constexpr qint64 kSectionTablePeakPerByte = 16;
// 256 MB: some 800,000 intervals, each with a sample and every field filled.
constexpr qint64 sectionTable = kReadMemory / kSectionTablePeakPerByte;
// A spreadsheet of a million rows of fifteen columns is about 100 MB.
constexpr qint64 columnFile = 1024 * kMiB;
// A table of a million types is about 50 MB.
constexpr qint64 typeTable = 256 * kMiB;
// A few thousand lines at the most.
constexpr qint64 preferences = 64 * kMiB;
} // namespace maxFileSize

/// Opens the file for reading, but only a regular file or a link to one, of
/// at most maxBytes: a named pipe would wait for a writer, a device would
/// never end and a larger file would not fit in memory, so none of them is
/// opened at all. The file is judged again by what was opened, and opened so
/// that no read waits: a file that would keep a read waiting (/proc/kmsg)
/// fails that read at once instead of freezing the program. On failure, why,
/// in the system's words where it has them ("No such file or directory",
/// "Permission denied", "Is a directory"), else notRegularFile() or
/// tooLarge(). Every reader of a file the user named opens it here.
std::optional<QString> openForReading(QFile &file, qint64 maxBytes);

/// The reason openForReading gives for a pipe, a device or a socket.
QString notRegularFile();

/// The reason openForReading gives for a file of `size` bytes where at most
/// `maxBytes` are read: "File too large: 8.0 GB, at most 256 MB can be read".
QString tooLarge(qint64 size, qint64 maxBytes);

/// The system's words for an error number (errno), as strerror gives them.
QString systemErrorText(int error);

} // namespace toolkit
