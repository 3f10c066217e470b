#pragma once
// What the kernel says of the memory an address lies in (/proc/self/smaps,
// Linux only): whether it is named for transparent huge pages.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdint>

namespace testsupport {

/// 1 when the mapping that holds `p` is named for huge pages
/// (madvise MADV_HUGEPAGE: "hg" in its VmFlags), 0 when it is not (or is
/// named against them, "nh"), -1 when the kernel does not say.
inline int hugePagesNamed(const void *p)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    bool inside = false;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-'), space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.left(space).contains(':')) {
            // "start-end perms ...": the first line of a mapping.
            const std::uintptr_t start = line.left(dash).toULongLong(nullptr, 16);
            const std::uintptr_t end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            inside = start <= at && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).split(' ').contains("hg") ? 1 : 0;
        }
    }
    return -1;
}

} // namespace testsupport
