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
// The memory one reading of a section table may take at its peak: half of a
// machine of 8 GB, so that the windows already open keep theirs.
constexpr qint64 kReadMemory = 4096 * kMiB;
// What a reading of a section table takes at its peak, held by
// bench_read_peak_memory: for each byte of the table (its bytes and text,
// and the strings and types its cells become: a lithology, formation or
// sample type of its own costs its text three times), and for each line of
// interval rows and of sample rows (the records a row becomes, and the types
// and names a row of texts of its own adds). The reader refuses a table that
// these figures put above kReadMemory before it builds a row.
constexpr qint64 kSectionTablePeakPerByte = 6;
constexpr qint64 kSectionTablePeakPerIntervalLine = 1150;
constexpr qint64 kSectionTablePeakPerSampleLine = 500;
// And for each sample ID in an interval's "Samples" cell, which becomes a
// string of its own in the interval's list: a cell of many short IDs costs
// far more than its bytes; and for each sample row, whose ID the reading
// links into its interval's list where the list lacks it.
constexpr qint64 kSectionTablePeakPerSampleId = 64;
// Within kReadMemory for its bytes alone (4 GB / 6 is some 680 MB), so that a
// file that is no table (a header, then a gigabyte of NUL bytes) is refused
// before a byte is read. A section of a million intervals, each with a sample
// and every field filled, is saved as about 340 MB.
constexpr qint64 sectionTable = 640 * kMiB;
static_assert(sectionTable * kSectionTablePeakPerByte <= kReadMemory);
// A spreadsheet of a million rows of fifteen columns is about 100 MB.
constexpr qint64 columnFile = 1024 * kMiB;
// A table of a million types is about 50 MB.
constexpr qint64 typeTable = 256 * kMiB;
// A few thousand lines at the most.
constexpr qint64 preferences = 64 * kMiB;
} // namespace maxFileSize

/// Opens the file for reading, but only a regular file or a link to one, of
/// at most maxBytes, and on Linux none of the kernel's own file systems: a
/// named pipe would wait for a writer, a device would never end, a larger
/// file would not fit in memory and a file of the kernel's is made, or used
/// up, by reading it, so none of them is opened at all. The file is judged
/// again by what was opened, and opened so that no read waits: a file that
/// would keep a read waiting fails that read at once instead of freezing the
/// program. On failure, why,
/// in the system's words where it has them ("No such file or directory",
/// "Permission denied", "Is a directory"), else notRegularFile(),
/// onKernelFileSystem() or tooLarge(). Every reader of a file the user named
/// opens it here.
std::optional<QString> openForReading(QFile &file, qint64 maxBytes);

/// What a file that is not a regular one is.
enum class NotRegular { Pipe, Device, Socket, Other };
/// The reason openForReading gives for a pipe, a device or a socket, naming
/// which: "Is a named pipe, not a regular file".
QString notRegularFile(NotRegular kind);
/// The reason openForReading gives for a file on one of the kernel's own file
/// systems (Linux: proc, sysfs, debugfs and the like), which are regular files
/// only in name: /proc/kmsg gives up the kernel's messages to its reader.
QString onKernelFileSystem(const QString &fileSystem);

/// The reason openForReading gives for a file of `size` bytes where at most
/// `maxBytes` are read: "File too large: 8.0 GB, at most 256 MB can be read".
QString tooLarge(qint64 size, qint64 maxBytes);

/// The system's words for an error number (errno), as strerror gives them.
QString systemErrorText(int error);

} // namespace toolkit
