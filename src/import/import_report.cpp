#include "import/import_report.h"

#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace importreport {

void RowList::add(qint64 rowNumber)
{
    if (count > 0 && rowNumber == lastAdded)
        return;
    ++count;
    lastAdded = rowNumber;
    if (first.size() < kRowsNamed)
        first.push_back(rowNumber);
}

QString shownCell(QStringView text)
{
    if (text.size() <= toolkit::kShownCharacters)
        return text.toString();
    // Only the start of a long cell is copied.
    const QString start = text.first(toolkit::kShownCharacters).toString();
    return toolkit::shownPart(start, toolkit::kShownCharacters - 1) + QChar(0x2026);
}

QString rowNumbers(const RowList &rows)
{
    QStringList numbers;
    for (qint64 n : rows.first)
        numbers << QString::number(n);
    const qint64 more = rows.count - qint64(rows.first.size());
    if (more > 0)
        numbers << QStringLiteral("%1 more").arg(more);
    return (numbers.size() == 1 ? QStringLiteral("row ") : QStringLiteral("rows ")) + listed(numbers);
}

QString rowsCount(qint64 count)
{
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}

QString rowsText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 row was") : QStringLiteral("%1 rows were").arg(count);
}

void UnreadCells::add(const QString &field, const QString &text, qint64 row)
{
    const QString key = field + u'\t' + text;
    auto found = at_.constFind(key);
    if (found == at_.constEnd()) {
        entries_.push_back({field, text, {}});
        found = at_.insert(key, entries_.size() - 1);
    }
    // A row is named once for a text, though several of its fields hold it.
    entries_[*found].rows.add(row);
}

std::optional<double> UnreadCells::read(const QString &field, QStringView text, qint64 row)
{
    const std::optional<double> value = toolkit::parseReal(text);
    if (!value && !text.trimmed().isEmpty())
        add(field, text.toString(), row);
    return value;
}

QString UnreadCells::report() const
{
    if (entries_.empty())
        return QString();
    const QString texts = namedFew(
        entries_.size(),
        [&](size_t i) {
            const Entry &e = entries_[i];
            return QStringLiteral("%1 %2 (%3)").arg(e.field, toolkit::quotedText(e.text), rowNumbers(e.rows));
        },
        [&](size_t i) { return entries_[i].rows.count; });
    return QStringLiteral("These cells hold no number and were read as empty: %1.").arg(texts);
}

} // namespace importreport
