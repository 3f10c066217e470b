// Edit > Copy Section and Paste Section: the section travels between windows,
// and to and from other programs, as the text of a section data table on the
// clipboard. The paste is read by the table reader, as File > Open reads a
// file, and committed to the window the same way.

#include "io/section_table/section_table_reader.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/out_of_memory.h"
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
    toolkit::ReplacedBytes replaced;
    const QString text = toolkit::clipboardText(&replaced);
    const sectiontable::TableHead head = toolkit::prepare([&] { return sectiontable::readTableHead(text); });
    if (head.version < 1) {
        qCWarning(lcIo) << "Pasted section refused: the clipboard holds no section data table";
        toolkit::prompts().message(this, kCannotRead);
        return;
    }

    // Read first, as File > Open does, by the same reader: a paste that
    // cannot be read is refused before anything is asked, and changes
    // nothing (not even the section's name).
    const auto readPaste = [&](sectiontable::ReadMode m) {
        const toolkit::BusyCursor busy;
        return toolkit::prepare([&] { return sectiontable::readSectionTable(text, section, m); });
    };
    sectiontable::ReadOutcome outcome;
    sectiontable::ReadMode mode = sectiontable::ReadMode::Replace;
    if (!readThenAsk(readPaste, outcome, mode))
        return;
    if (!outcome) {
        // Nothing of the table is kept; the user learns where it went wrong.
        qCWarning(lcIo).noquote() << "Pasted section refused:" << sectiontable::failureText(outcome.failure);
        toolkit::prompts().message(this, kCannotRead + QStringLiteral(": ")
                                             + sectiontable::failureText(outcome.failure) + u'.');
        return;
    }
    // A section name line names the section; with no file, the window keeps
    // its title and its Windows-menu entry.
    const QString notes = toolkit::prepare([&] {
        if (outcome.result->sectionName)
            outcome.result->section.projectTitle = *outcome.result->sectionName;
        // The clipboard's bytes were decoded here, not by the reader.
        outcome.result->replacedBytes = std::move(replaced);
        return sectiontable::readNotesText(*outcome.result);
    });
    {
        const toolkit::BusyCursor busy;
        commitRead(std::move(*outcome.result), mode, QString());
    }
    if (!notes.isEmpty())
        toolkit::prompts().message(this, QStringLiteral("The section was pasted, but %1.").arg(notes));
}
