// File > Open and the reading of a section data file into its window: the
// window asks and commits, the table reader does the reading.

#include "app/doc_window_and_menu.h"
#include "io/section_table/section_table_reader.h"
#include "model/table_budget.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "shell/main_menu_bar.h"
#include "toolkit/logging.h"
#include "toolkit/open_file.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/text.h"
#include "toolkit/ui/busy_cursor.h"
#include "toolkit/ui/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <cerrno>
#include <new>

namespace {

// A recovery file is read like any other, but its name never names the section.
bool isRecoveryFile(const QString &fileName)
{
    return toolkit::sameText(fileName, u"RecoveryFile")
        || toolkit::sameText(fileName, u"RecoveryFile.txt");
}

} // namespace

bool Window1::FileOpen_Action()
{
    const QString path = toolkit::prompts().openFile(this, QStringLiteral("text/plain"));
    if (path.isEmpty())
        return false;
    // The Windows-menu entry takes the file's name once the reading succeeded.
    return ReadData(path);
}

// A check of a header line: the section and its unit stay as they are (the
// reader takes the table's unit when it commits).
qint64 Window1::getDataFileVersion(const QString &header) const
{
    return sectiontable::dataFileVersion(header);
}

std::optional<sectiontable::ReadMode> Window1::askAppendOrReplace()
{
    bool append = appendFile;
    if (nIntervals() >= 1 || nSamples() >= 1) {
        toolkit::ConfirmRequest question;
        question.icon = toolkit::ConfirmIcon::Caution;
        question.message = QStringLiteral(
            "You have already entered some data. Do you want to append the new data or replace "
            "the old data?");
        question.explanation = QStringLiteral(
            "Appended data are always added to the TOP of the existing section. Click Cancel if "
            "you don't want to leave the already entered data unchanged and especially if you "
            "want to save the save the data before replacing it. ");
        question.actionButton = QStringLiteral("Append");
        question.alternateButton = QStringLiteral("Replace");
        switch (toolkit::prompts().confirm(this, question)) {
        case toolkit::ConfirmAnswer::Action:
            append = true;
            break;
        case toolkit::ConfirmAnswer::Alternate:
            append = false;
            break;
        case toolkit::ConfirmAnswer::Cancel:
            return std::nullopt;
        }
        appendFile = append;
    }
    return append ? sectiontable::ReadMode::Append : sectiontable::ReadMode::Replace;
}

bool Window1::readThenAsk(const std::function<sectiontable::ReadOutcome(sectiontable::ReadMode)> &read,
                          sectiontable::ReadOutcome &outcome, sectiontable::ReadMode &mode)
{
    using sectiontable::ReadMode;
    // The last answer is the likeliest next one: read in its mode first, so
    // that the table is read once unless the user answers otherwise. A table
    // that cannot be read is refused without a question; one refused only for
    // what this mode made of it (a length converted into the section's unit,
    // a total on top of the old section) is asked about first, so that a
    // table the other mode reads is never refused unasked.
    mode = appendFile ? ReadMode::Append : ReadMode::Replace;
    outcome = read(mode);
    if (!outcome && !outcome.failure.dependsOnMode)
        return true;
    const std::optional<ReadMode> chosen = askAppendOrReplace();
    if (!chosen)
        return false;
    if (*chosen != mode) {
        mode = *chosen;
        // The first reading's section goes before the second is read: both
        // at once would take twice the memory a reading may take.
        outcome = sectiontable::ReadOutcome();
        outcome = read(mode);
    }
    return true;
}

void Window1::commitRead(sectiontable::ReadResult &&read, sectiontable::ReadMode mode,
                         const QString &fileName)
{
    // The lists are told before the section changes, and read it anew after.
    sectionlists::SectionChange change(*this);
    change.reload(ListboxIntervals());
    change.reload(ListboxSamples());
    section = std::move(read.section);
    // The size of its saved table is the size the reading counted, so that
    // a file File > Open took may grow by what still reads back, and the
    // first edit's check of it costs no walk.
    if (read.tableSize)
        model::keepTableSize(section, *read.tableSize);
    else
        model::tableSize(section);

    if (mode == sectiontable::ReadMode::Replace) {
        // Nothing selected or being added may point into the old section,
        // and the pages no longer show or offer to add anything of it.
        intervalToDisplay = 0;
        sampleToDisplay = 0;
        addingInterval = false;
        tempInterval.reset();
        addingSample = false;
        tempSample.reset();
        PushButtonCancel()->hide();
        PushButtonUpDateInt()->setText(QStringLiteral("Update Interval"));
        PushButtonUpDateSample()->setText(QStringLiteral("Update Sample"));
        ClearWholeIntervalPage();
        ClearSampleDetails();
    }

    FillIntervalsListBox();
    FillSamplesListBox();
    if (!fileName.isEmpty()) {
        setWindowTitle(fileName);
        if (WindowMenuItem *entry = DocWindowAndMenu1::entryOf(this))
            entry->setText(fileName);
    }
    // The lithology and formation types were replaced or grew.
    Q_EMIT typeTablesChanged();
    Canvas1()->update();
}

bool Window1::ReadData(const QString &path)
{
    fileToOpen = path;
    if (path.isEmpty())
        return false;
    const QString fileName = QFileInfo(path).fileName();

    // The file is opened before anything is asked: a file that cannot be
    // opened needs no decision about the section.
    QFile file(path);
    if (const auto why = toolkit::openForReading(file, toolkit::maxFileSize::sectionTable)) {
        qCWarning(lcIo).noquote() << "Section data table" << path << "not read:" << *why;
        toolkit::prompts().message(
            this, QStringLiteral("\"%1\" could not be read: %2.").arg(fileName, *why));
        return false;
    }

    // The table is read before anything is asked: a file that cannot be
    // read is refused without a question about the section.
    // A file is read again from its start when the answer asks for the other
    // mode (only a regular file is opened, so it can go back).
    // A file of an allowed size may still not fit in the memory left: that
    // is a refusal like any other, never the end of the program.
    const auto readFile = [&](sectiontable::ReadMode m) {
        toolkit::BusyCursor busy;
        const auto cannotRead = [](const QString &why) {
            return sectiontable::ReadOutcome{{}, {sectiontable::ReadError::CannotRead, 0, why}};
        };
        if (!file.seek(0))
            return cannotRead(file.errorString());
        try {
            return sectiontable::readSectionTable(file, section, m);
        } catch (const std::bad_alloc &) {
            return cannotRead(toolkit::systemErrorText(ENOMEM));
        }
    };
    sectiontable::ReadOutcome outcome;
    sectiontable::ReadMode mode = sectiontable::ReadMode::Replace;
    if (!readThenAsk(readFile, outcome, mode))
        return false;
    file.close();
    const bool append = mode == sectiontable::ReadMode::Append;
    if (!outcome) {
        // The section, the title and the Windows menu stay as they were.
        qCWarning(lcIo).noquote() << "Section data table" << path
                                  << "refused:" << sectiontable::failureText(outcome.failure);
        toolkit::prompts().message(this, sectiontable::readFailureMessage(fileName, outcome.failure));
        return false;
    }

    // The wait lasts until the window shows what was read, lists and all.
    std::optional<toolkit::BusyCursor> busy(std::in_place);
    sectiontable::ReadResult &read = *outcome.result;
    const QString notes = toolkit::prepare([&] {
        const bool recovery = isRecoveryFile(fileName);
        QString title = read.sectionName.value_or(section.projectTitle);
        if (!append) {
            if (!recovery) {
                title = fileName;
                read.section.savedState = true;
            }
        } else if (!recovery) {
            title += QLatin1Char('+') + fileName;
        }
        read.section.projectTitle = title;
        return sectiontable::readNotesText(read);
    });
    commitRead(std::move(read), mode, fileName);
    toolkit::rememberFileFolder(path);
    busy.reset();
    // What was not read as it stood is not dropped in silence.
    if (!notes.isEmpty())
        toolkit::prompts().message(this, QStringLiteral("\"%1\" was opened, but %2.").arg(fileName, notes));
    return true;
}
