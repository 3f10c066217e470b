#include "import/import_report.h"

#include "toolkit/numbers.h"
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
    const auto found = std::find_if(named_.begin(), named_.end(),
                                    [&](const Entry &e) { return e.text == text && e.field == field; });
    if (found != named_.end()) {
        found->rows.add(row);
    } else if (named_.size() < kTextsNamed) {
        named_.push_back({field, text, {}});
        named_.back().rows.add(row);
    } else {
        ++moreCells_;
        moreRows_.add(row);
    }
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
    if (named_.empty())
        return QString();
    QStringList texts;
    for (const Entry &e : named_)
        texts << QStringLiteral("%1 %2 (%3)").arg(e.field, toolkit::quotedText(e.text), rowNumbers(e.rows));
    if (moreCells_ > 0)
        texts << QStringLiteral("%1 more %2 in %3")
                     .arg(moreCells_)
                     .arg(moreCells_ == 1 ? QStringLiteral("cell") : QStringLiteral("cells"),
                          rowsCount(moreRows_.count));
    return QStringLiteral("These cells hold no number and were read as empty: %1.").arg(listed(texts));
}

} // namespace importreport
