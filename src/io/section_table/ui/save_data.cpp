// File > "Save Data": the section data table written to a file of the user's
// choice.

#include "io/section_table/section_table_writer.h"
#include "section_window/window1.h"
#include "toolkit/ui/prompts.h"

#include <QFileInfo>
#include <QSaveFile>

QString Window1::writeDataTable()
{
    return sectiontable::writeDataTable(section);
}

bool Window1::FileSave_Action()
{
    const QString path = toolkit::prompts().saveFile(this, QStringLiteral("text/plain"),
                                                     QStringLiteral("Export to Brevan Mobile.txt"));
    if (path.isEmpty())
        return false;

    // The whole text exists before the file is touched, and QSaveFile only
    // replaces the old file once every byte is on disk.
    const QByteArray bytes = sectiontable::writeDataTableUtf8(section);
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size()
        && file.commit();
    if (!saved) {
        const QString reason = file.errorString();
        file.cancelWriting();
        toolkit::prompts().message(this, QStringLiteral("The data could not be saved to \"%1\" (%2). "
                                                        "Any file already there was left unchanged.")
                                             .arg(QFileInfo(path).fileName(), reason));
        return false;
    }
    return true;
}
