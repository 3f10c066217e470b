#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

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

std::pair<int, QString> testsupport::longestNumber(const QByteArray &text)
{
    static const QRegularExpression number(QStringLiteral(R"re([0-9]+(?:\.[0-9]+)?)re"));
    std::pair<int, QString> longest{0, QString()};
    for (auto it = number.globalMatch(QString::fromUtf8(text)); it.hasNext();) {
        const QString found = it.next().captured();
        QString digits = found;
        digits.remove(u'.');
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.size() > longest.first)
            longest = {int(digits.size()), found};
    }
    return longest;
}
