// File > "Export for SedLog": the interval table as comma-separated text for
// SedLog, saved to a file of the user's choice.

#include "export/sedlog/sedlog_export.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/save_file.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/prompts.h"

#include <QFileInfo>

QString Window1::writeSedLogFile()
{
    return QString::fromUtf8(sedlog::writeSedLog(section));
}

bool Window1::FileExportforSedLog_Action()
{
    // A table of no interval is a header alone: nothing worth a file.
    if (nIntervals() < 1)
        return false;
    const QString path = toolkit::prompts().saveFile(this, QStringLiteral("text/plain"),
                                                     QStringLiteral("Sedlog Export.csv"));
    if (path.isEmpty())
        return false;

    // The whole text exists before the file is touched, and the old file is
    // replaced only once every byte is on disk.
    std::optional<QString> error;
    {
        const toolkit::BusyCursor busy;
        error = toolkit::saveWholeFile(path, sedlog::writeSedLog(section));
    }
    if (error) {
        qCWarning(lcExport).noquote() << "SedLog export not saved to" << path << "-" << *error;
        toolkit::prompts().message(this, QStringLiteral("The SedLog export could not be saved to \"%1\" (%2). "
                                                        "Any file already there was left unchanged.")
                                             .arg(QFileInfo(path).fileName(), *error));
        return false;
    }
    toolkit::rememberFileFolder(path);
    return true;
}
