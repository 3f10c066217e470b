#include "support/test_support.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QString fixturePath(const QString &name)
{
    return QDir(QStringLiteral(BV_FIXTURES_DIR)).filePath(name);
}

QByteArray readFixture(const QString &name)
{
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testsupport
