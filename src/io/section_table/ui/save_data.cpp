// File > "Save Data": the section data table written to a file of the user's
// choice.

#include "io/section_table/section_table_writer.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/save_file.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/prompts.h"

#include <QFileInfo>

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

    // Written in chunks as the table is made, so that a million intervals
    // never hold the whole text in memory; the old file is replaced only once
    // every byte is on disk.
    std::optional<QString> error;
    {
        toolkit::BusyCursor busy;
        error = toolkit::saveFileInChunks(
            path, [&](const toolkit::ChunkSink &sink) { sectiontable::writeDataTableChunks(section, sink); });
    }
    if (error) {
        qCWarning(lcIo).noquote() << "Section data table not saved to" << path << "-" << *error;
        toolkit::prompts().message(this, QStringLiteral("The data could not be saved to \"%1\" (%2). "
                                                        "Any file already there was left unchanged.")
                                             .arg(QFileInfo(path).fileName(), *error));
        return false;
    }
    toolkit::rememberFileFolder(path);
    return true;
}
