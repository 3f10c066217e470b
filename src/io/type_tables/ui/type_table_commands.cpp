// Export, import, copy and paste of the lithology and formation types tables.

#include "io/type_tables/type_tables.h"
#include "model/table_budget.h"
#include "section_window/column_canvas.h"
#include "section_window/list_models.h"
#include "section_window/window1.h"
#include "toolkit/logging.h"
#include "toolkit/open_file.h"
#include "toolkit/out_of_memory.h"
#include "toolkit/save_file.h"
#include "toolkit/text.h"
#include "toolkit/ui/clipboard.h"
#include "toolkit/ui/prompts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <new>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// Saves a table chosen through the save dialog; false when cancelled or
// failed. `what` names the table in the message of a failed save
// ("lithology types").
bool exportTable(Window1 *w, const QString &what, const QString &proposedName, const QString &text)
{
    const QString path = toolkit::prompts().saveFile(w, kPlainText, proposedName);
    if (path.isEmpty())
        return false;
    if (const auto error = toolkit::saveWholeFile(path, text.toUtf8())) {
        qCWarning(lcIo).noquote() << "Types table not saved to" << path << "-" << *error;
        toolkit::prompts().message(w,
                                   QStringLiteral("The %1 could not be saved to \"%2\" (%3). "
                                                  "Any file already there was left unchanged.")
                                       .arg(what, QFileInfo(path).fileName(), *error));
        return false;
    }
    toolkit::rememberFileFolder(path);
    return true;
}

} // namespace

QString Window1::writeLithTypes() const
{
    return typetables::writeTypeTable(section.lithType, typetables::TableKind::Lithology);
}

QString Window1::writeFMTypes() const
{
    return typetables::writeTypeTable(section.FmType, typetables::TableKind::Formation);
}

bool Window1::FileExportLithologyTypes_Action()
{
    return exportTable(this, QStringLiteral("lithology types"), QStringLiteral("Lithology Types.txt"),
                       writeLithTypes());
}

bool Window1::FileExportFormationTypes_Action()
{
    if (section.FmType.empty()) {
        toolkit::prompts().message(
            this, QStringLiteral("You have not defined any formations. There is nothing to export."));
        return false;
    }
    return exportTable(this, QStringLiteral("formation types"), QStringLiteral("Formation Types.txt"),
                       writeFMTypes());
}

bool Window1::EditCopyLithologies_Action()
{
    toolkit::setClipboardText(writeLithTypes());
    return true;
}

namespace {

// The table in the file, or why it could not be read. A file of an allowed
// size may still not fit in the memory left: that is a refusal like any
// other, never the end of the program.
std::optional<typetables::TypeTable> readTableFile(QFile &file, QString &why)
{
    try {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            why = file.errorString();
            return std::nullopt;
        }
        return typetables::readTypeTableFile(bytes);
    } catch (const std::bad_alloc &) {
        why = toolkit::systemErrorText(ENOMEM);
        return std::nullopt;
    }
}

} // namespace

std::optional<typetables::PreparedTypes>
Window1::ReadLithTypesFile(const QString &path,
                           const std::function<bool(const typetables::RenameQuestion &)> &approve,
                           QString *refusal, QString *notice)
{
    const auto refuse = [&](const QString &message) -> std::optional<typetables::PreparedTypes> {
        if (refusal)
            *refusal = message;
        return std::nullopt;
    };
    const auto notRead = [&](const QString &why) {
        qCWarning(lcIo).noquote() << "Types table" << path << "not read:" << why;
        return refuse(QStringLiteral("\"%1\" could not be read: %2. Nothing was changed.")
                          .arg(QFileInfo(path).fileName(), why));
    };
    QFile file(path);
    if (const auto why = toolkit::openForReading(file, toolkit::maxFileSize::typeTable))
        return notRead(*why);
    QString why;
    const auto table = readTableFile(file, why);
    file.close(); // not held open while the user is asked
    if (!why.isEmpty())
        return notRead(why);
    if (!table) {
        qCWarning(lcIo).noquote() << "Types table" << path
                                  << "refused: not a lithology or formation types table";
        return refuse(QStringLiteral("File does not have the correct Format for a lithology types file. "
                                     "Nothing was changed."));
    }
    // Everything the table needs is made before the section changes, and
    // before anything is asked: a table the section cannot take is refused
    // without a question about what it would rename.
    auto prepared = toolkit::prepare([&] {
        auto made = typetables::prepareTypeTable(section, *table);
        if (made && notice)
            *notice = typetables::importNoticeText(*table, made->types);
        return made;
    });
    if (!prepared) {
        qCWarning(lcIo).noquote() << "Types table" << path
                                  << "refused: it has no type for a lithology the intervals use";
        return refuse(QStringLiteral("The file has fewer lithology types than the section's intervals use. "
                                     "Nothing was changed."));
    }
    // Every interval writes its type's name and width: a longer name or a
    // width of more digits grows the saved table in each of them.
    if (const auto tooLarge = model::tooLargeToReadBack(
            prepared->tableSize,
            table->kind == typetables::TableKind::Lithology
                ? QStringLiteral("The lithology types were not imported. Nothing was changed.")
                : QStringLiteral("The formation types were not imported. Nothing was changed."))) {
        qCWarning(lcIo).noquote() << "Types table" << path
                                  << "refused: the section would be too large to open again once saved";
        return refuse(*tooLarge);
    }
    // Intervals keep their place in the table: ask before the names they
    // show change, and change nothing when the user declines.
    const auto question = toolkit::prepare(
        [&] { return typetables::renameQuestion(typetables::lithologyNameChanges(section, *table)); });
    if (question && !approve(*question))
        return refuse(QString());
    return prepared;
}

bool Window1::FileImportLithologytypes_Action()
{
    const QString path = toolkit::prompts().openFile(this, kPlainText);
    if (path.isEmpty())
        return false;
    const auto approve = [this](const typetables::RenameQuestion &question) {
        toolkit::ConfirmRequest request;
        request.icon = toolkit::ConfirmIcon::Caution;
        request.message = question.message;
        request.explanation = question.explanation;
        request.actionButton = QStringLiteral("Import");
        request.cancelButton = QStringLiteral("Cancel");
        return toolkit::prompts().confirm(this, request) == toolkit::ConfirmAnswer::Action;
    };
    QString refusal;
    QString notice;
    std::optional<typetables::PreparedTypes> prepared = ReadLithTypesFile(path, approve, &refusal, &notice);
    if (!prepared) {
        if (!refusal.isEmpty()) // empty: the user declined the renaming
            toolkit::prompts().message(this, refusal);
        return false;
    }
    {
        sectionlists::SectionChange change(*this);
        typetables::commitTypeTable(section, *prepared);
        // Intervals keep their place in the table, so the names the list
        // shows for them change with it. The interval on the page, or one
        // being added, keeps what was chosen for it, grain sizes included,
        // until it is stored. The rows stay.
        refreshIntervalsListBox(RowChange::Changed, 1, nIntervals());
        rebuildLithPopupKeepingEntry(nullptr);
        Q_EMIT typeTablesChanged();
        if (nIntervals() >= 1)
            Canvas1()->update();
    }
    toolkit::rememberFileFolder(path);
    if (!notice.isEmpty())
        toolkit::prompts().message(this, notice);
    return true;
}

bool Window1::EditPasteLithologies_Action()
{
    const QString text = toolkit::clipboardText();
    auto pasted = toolkit::prepare([&] { return typetables::readPastedLithologies(text); });
    if (!pasted) {
        qCWarning(lcIo) << "Pasted lithology types refused: not a lithology types table";
        toolkit::prompts().message(this, QStringLiteral("The text on the clipboard does not have the "
                                                        "correct format for a lithology type file."));
        return false;
    }
    // The merged table and where each type goes are made before the section
    // changes.
    typetables::PreparedLithologies prepared = toolkit::prepare(
        [&] { return typetables::preparePastedLithologies(section, std::move(*pasted)); });
    // The intervals of a type the table updates write its new width, and
    // their grain sizes by its new class.
    if (const auto tooLarge = model::tooLargeToReadBack(
            prepared.tableSize,
            QStringLiteral("The lithology types were not pasted. Nothing was changed."))) {
        qCWarning(lcIo)
            << "Pasted lithology types refused: the section would be too large to open again once "
               "saved";
        toolkit::prompts().message(this, *tooLarge);
        return false;
    }
    {
        sectionlists::SectionChange change(*this);
        typetables::commitLithologies(section, prepared);
        // A lithology chosen for an interval not yet stored stays the same lithology.
        if (tempInterval)
            model::remapInterval(*tempInterval, model::TypeTable::Lithology, prepared.map);
        rebuildLithPopupKeepingEntry(&prepared.map);
        Canvas1()->update();
        Q_EMIT typeTablesChanged();
    }
    return true;
}
