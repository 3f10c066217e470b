#pragma once
// The program's registry of file types. A file dialog is restricted to a type
// by naming it: the type's name is the dialog's filter.

#include <QList>
#include <QString>
#include <QStringList>

namespace FileTypes1 {

struct FileType {
    QString name;
    QString extensions; // ";"-separated, as registered
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false;
    QString conformsTo;
    QString uti; // empty on the types that have none
    // What a file dialog offers of the type: a caption a person reads
    // ("Text files") and the extensions of the files the program works with,
    // which for plain text leaves out the source-code kinds registered with it.
    QString dialogCaption;
    QString dialogExtensions; // ";"-separated; empty: all registered extensions

    QStringList extensionList() const;
    // The text form of a type is its name.
    QString toString() const { return name; }
};

// Builds and registers the thirteen types; start-up calls it once, and a
// second call changes nothing.
void Initialize();

// Every registered type in the order of registration.
const QList<const FileType *> &pAllFileTypes();

// One accessor per type; each returns the same object on every call, nullptr
// before Initialize.
const FileType *Text();
const FileType *TextTabSeparatedValues();
const FileType *Pdf();
const FileType *ImagePict();
const FileType *Untitled();
const FileType *ApplicationText();
const FileType *ImageSvg();
const FileType *Png();
const FileType *Jpeg();
const FileType *ImageTiff();
const FileType *TextHtml();
const FileType *TextKML();
const FileType *ImageEmf();

// The registered type of that name (letter case disregarded), or nullptr.
const FileType *find(const QString &typeName);
// The file-dialog filters for a type name: the type's caption with its data-file
// patterns, then every file ("Text files (*.txt *.csv);;All files (*)"); a name
// no type carries gives "<name> (*)" before every file.
QString dialogFilter(const QString &typeName);

} // namespace FileTypes1
