// File > Parse Column and the reading of a two-column unit file: the window
// asks for the file and shows the outcome; the scan, the import and the unit
// file reader do the work.

#include "import/columns/column_scan.h"
#include "import/columns/ui/parse_text_file_window.h"
#include "import/columns/unit_file.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "toolkit/dates.h"
#include "toolkit/logging.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/prompts.h"

#include <QFileInfo>

#include <optional>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

} // namespace

namespace columnsui {

// First half of an import's update of the lists, called while the section still holds its old
// contents; refreshAfterImport is the second half. The samples list takes part only when the
// section has samples, the same test as there.
void announceImport(Window1 &w, sectionlists::SectionChange &change)
{
    change.reload(w.ListboxIntervals());
    if (w.nSamples() > 0)
        change.reload(w.ListboxSamples());
}

// Second half, called once the new intervals are in the section. With interval 3 on show and 5
// placed at the base, intervalToDisplay becomes 8, the same interval as before; a value of 0 is
// left alone.
void refreshAfterImport(Window1 &w, qint64 placedAtBase, bool typesOrUnitChanged)
{
    // The interval on show moved up with every interval under it.
    if (placedAtBase > 0 && w.intervalToDisplay > 0)
        w.intervalToDisplay += placedAtBase;
    w.FillIntervalsListBox();
    if (w.nSamples() > 0)
        w.FillSamplesListBox();
    if (typesOrUnitChanged)
        Q_EMIT w.typeTablesChanged();
    w.Canvas1()->update();
}

} // namespace columnsui

bool Window1::FileParseColumn_Action()
{
    const QString path = toolkit::prompts().openFile(this, kPlainText);
    if (path.isEmpty())
        return false;
    // Held in an optional so that the cursor can be ended before any message or dialog opens, not
    // only at the end of the method.
    std::optional<toolkit::BusyCursor> busy(std::in_place);
    // A file of an allowed size may still not fit in the memory left.
    const columns::ColumnFileText file = toolkit::prepare([&] { return columns::readTextFile(path); });
    busy.reset();
    switch (file.problem) {
    case columns::FileProblem::None:
        break;
    case columns::FileProblem::CannotOpen:
        toolkit::prompts().message(this,
                                   QStringLiteral("\"%1\" could not be read: %2. Nothing was imported.")
                                       .arg(QFileInfo(path).fileName(), file.why));
        return false;
    case columns::FileProblem::NotText:
        toolkit::prompts().message(this, QStringLiteral("This file is not a text file. Nothing was imported."));
        return false;
    }
    // Reached only by a file that was read as text, so a refused file does not change the
    // remembered folder.
    toolkit::rememberFileFolder(path);
    ParseTextFileWindow *dialog = ParseTextFileWindow::instance(this);
    dialog->ParseTextFile(file.text, file.replaced);
    toolkit::runModal(dialog);
    // True means that the dialog was shown, whether the user then imported or cancelled.
    return true;
}

void Window1::parseColumn()
{
    // Every unit of one run carries the moment the run began.
    const double now = toolkit::nowSeconds();
    toolkit::prompts().message(
        this, QStringLiteral("Right now, this reads a file with just two columns separated by tabs: the "
                             "first column has the name of the unit and the second has the thickness of "
                             "the unit. The section order is top to bottom.\n\nIf you don't have a file in "
                             "teh appropriate format, press the Cancel button in the file open dialog."));
    const QString path = toolkit::prompts().openFile(this, kPlainText);
    if (path.isEmpty())
        return;
    const columns::ColumnFileText file = columns::readTextFile(path);
    // Stays empty both when the file was not read and when readUnitFile refuses it. The two cases
    // share one message below, and only the second is logged here.
    std::optional<std::vector<columns::UnitLine>> units;
    if (file.problem == columns::FileProblem::None)
        units = columns::readUnitFile(file.text);
    if (!units) {
        if (file.problem == columns::FileProblem::None)
            qCWarning(lcImport).noquote()
                << "Unit file" << path << "refused: empty, or a line has no thickness that is a number";
        toolkit::prompts().message(this, QStringLiteral("This file is not of the appropriate format"));
        return;
    }
    toolkit::rememberFileFolder(path);
    // Counted before insertUnits, which may append types: a larger count afterwards is what makes
    // refreshAfterImport emit typeTablesChanged.
    const qint64 typesBefore = nLithologyTypes();
    // The order matters from here: the lists are told, the units go in, then the lists are filled
    // again.
    sectionlists::SectionChange change(*this);
    columnsui::announceImport(*this, change);
    const qint64 placed = columns::insertUnits(section, *units, now);
    columnsui::refreshAfterImport(*this, placed, nLithologyTypes() > typesBefore);
    setWindowTitle(QFileInfo(path).fileName());
}
