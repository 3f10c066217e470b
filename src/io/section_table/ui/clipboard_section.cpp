// Edit > Copy Section and Paste Section: the section travels between windows,
// and to and from other programs, as the text of a section data table on the
// clipboard. The paste is read by the table reader, as File > Open reads a
// file, and committed to the window the same way.

#include "io/section_table/section_table_reader.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/prompts.h"

namespace {
const QString kCannotRead = QStringLiteral("Brevan Vadizar cannot read the information on the clipboard");
} // namespace

bool Window1::EditCopySection_Action()
{
    const toolkit::BusyCursor busy;
    toolkit::setClipboardText(writeDataTable());
    return true;
}

bool Window1::EditPasteSection_Action()
{
    ImportFromClipboard();
    return true;
}

void Window1::ImportFromClipboard()
{
    const QString text = toolkit::clipboardText();
    const sectiontable::TableHead head = sectiontable::readTableHead(text);
    // A section name line names the section as soon as it is seen, whether
    // or not the rest of the text can be read.
    if (head.sectionName)
        section.projectTitle = *head.sectionName;
    if (head.version < 1) {
        qCWarning(lcIo) << "Pasted section refused: the clipboard holds no section data table";
        toolkit::prompts().message(this, kCannotRead);
        return;
    }

    const std::optional<sectiontable::ReadMode> mode = askAppendOrReplace();
    if (!mode)
        return;
    sectiontable::ReadOutcome outcome;
    {
        const toolkit::BusyCursor busy;
        outcome = sectiontable::readSectionTable(text, section, *mode, sectiontable::TableSource::Clipboard);
    }
    if (!outcome) {
        // Nothing of the table is kept; the user learns where it went wrong.
        qCWarning(lcIo).noquote() << "Pasted section refused:" << sectiontable::failureText(outcome.failure);
        toolkit::prompts().message(this, kCannotRead + QStringLiteral(": ")
                                             + sectiontable::failureText(outcome.failure) + u'.');
        return;
    }
    // No file: the window keeps its title and its Windows-menu entry.
    const toolkit::BusyCursor busy;
    commitRead(std::move(*outcome.result), *mode, QString());
}
