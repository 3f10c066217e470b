#pragma once
// The program's registry of file types; a file type's name is the filter of
// the file dialogs that name it.

#include <QString>
#include <QStringList>

namespace FileTypes1 {

struct FileType {
    QString name;
    QStringList extensions; // with their leading dot
};

// Registers the program's file types; called once at start-up.
void Initialize();
const QList<FileType> &registered();
// The file-dialog filter for a registered type, "All files (*)" for an unknown one.
QString dialogFilter(const QString &typeName);

} // namespace FileTypes1
