#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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

std::pair<int, QString> runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, QString()};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace testsupport
