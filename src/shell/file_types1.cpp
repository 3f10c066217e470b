#include "shell/file_types1.h"

namespace FileTypes1 {
namespace {

QList<FileType> &types()
{
    static QList<FileType> list;
    return list;
}

} // namespace

void Initialize()
{
    if (!types().isEmpty())
        return;
    types().append({QStringLiteral("text/plain"),
                    {QStringLiteral(".txt"), QStringLiteral(".text"), QStringLiteral(".csv"),
                     QStringLiteral(".asc")}});
}

const QList<FileType> &registered() { return types(); }

QString dialogFilter(const QString &typeName)
{
    for (const FileType &t : types()) {
        if (t.name.compare(typeName, Qt::CaseInsensitive) != 0)
            continue;
        QStringList patterns;
        for (const QString &ext : t.extensions)
            patterns << QLatin1Char('*') + ext;
        return QStringLiteral("%1 (%2)").arg(t.name, patterns.join(QLatin1Char(' ')));
    }
    return QStringLiteral("All files (*)");
}

} // namespace FileTypes1
