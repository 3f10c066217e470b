#include "import/import_report.h"

#include "toolkit/text.h"

#include <algorithm>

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
    if (text.size() <= kShownCellChars)
        return text.toString();
    return text.first(kShownCellChars - 1).toString() + QChar(0x2026);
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

QString UnreadCells::report() const
{
    if (entries_.empty())
        return QString();
    QStringList texts;
    qint64 moreRows = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        if (i < kTextsNamed)
            texts << QStringLiteral("%1 %2 (%3)").arg(e.field, quotedText(e.text), rowNumbers(e.rows));
        else
            moreRows += e.rows.count;
    }
    if (const size_t more = entries_.size() - std::min(entries_.size(), kTextsNamed))
        texts << QStringLiteral("%1 more in %2").arg(more).arg(rowsCount(moreRows));
    return QStringLiteral("These cells hold no number and were read as empty: %1.").arg(listed(texts));
}

} // namespace importreport
