// Opening a file the user named: the system's reason when it cannot be.

#include "toolkit/open_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

TEST(OpenForReading, SaysWhyInTheSystemsWords)
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.txt"));
    const QString locked = dir.filePath(QStringLiteral("locked.txt"));
    for (const QString &path : {present, locked}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text\n");
    }
    QFile::setPermissions(locked, QFile::WriteOwner);

    struct Case {
        QString path;
        std::optional<QString> why;
    };
    std::vector<Case> cases = {
        {present, std::nullopt},
        {dir.filePath(QStringLiteral("missing.txt")), qt_error_string(ENOENT)},
        {dir.path(), qt_error_string(EISDIR)},
    };
    if (::geteuid() != 0) // permissions stop everyone but root
        cases.push_back({locked, qt_error_string(EACCES)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file(c.path);
        EXPECT_EQ(toolkit::openForReading(file), c.why);
        EXPECT_EQ(file.isOpen(), !c.why.has_value());
    }
}
