/*
 * Collects the rows and cells an import could not use and words them for its messages. Rows and
 * cells are added during the reading, and the report functions afterwards turn what was gathered
 * into sentences. Both collectors rest on RowList, which keeps the first few row numbers and
 * merely counts the others, so the lists stay small for a large file. Both also keep numbers that
 * are too large apart from text that is no number.
 */
#include "import/import_report.h"

#include "toolkit/numbers.h"
#include "toolkit/text.h"

#include <algorithm>
#include <utility>

namespace importreport {

void RowList::add(qint64 rowNumber)
{
    // Only the row added last is compared: 3, 3, 4 counts two rows, but 3, 4, 3 counts three, so
    // rows must come in order. The test of count keeps the starting value of lastAdded from
    // swallowing a first row numbered 0.
    if (count > 0 && rowNumber == lastAdded)
        return;
    ++count;
    lastAdded = rowNumber;
    if (first.size() < kRowsNamed)
        first.push_back(rowNumber);
}

// Whatever is not too large lands in noNumber, even a good number, so this is for cells already
// found unusable.
void SkippedRows::add(QStringView cell, qint64 rowNumber)
{
    (toolkit::isTooLargeNumber(cell) ? tooLarge : noNumber).add(rowNumber);
}

namespace {

// What a length cell holds that is not used: "no number", or a number too
// large to use.
const std::pair<RowList SkippedRows::*, QLatin1String> kSkippedKinds[] = {
    {&SkippedRows::noNumber, QLatin1String("no number")},
    {&SkippedRows::tooLarge, toolkit::kTooLargeNumber},
};

} // namespace

QStringList SkippedRows::report(const QString &notDone, const QString &column) const
{
    QStringList lines;
    // Each entry pairs a member list with its wording; the order of the table is the order of the
    // lines.
    for (const auto &[rows, holds] : kSkippedKinds)
        if ((this->*rows).count > 0)
            lines << QStringLiteral("%1 %2 because the %3 column holds %4 there (%5).")
                         .arg(rowsText((this->*rows).count), notDone, column, holds, rowNumbers(this->*rows));
    return lines;
}

QString SkippedRows::why() const
{
    QStringList parts;
    for (const auto &[rows, holds] : kSkippedKinds)
        if ((this->*rows).count > 0)
            parts << QStringLiteral("%1 %2 %3")
                         .arg(rowNumbers(this->*rows),
                              (this->*rows).count == 1 ? QStringLiteral("holds") : QStringLiteral("hold"),
                              holds);
    return listed(parts);
}

QString shownCell(QStringView text)
{
    if (text.size() <= toolkit::kShownCharacters)
        return text.toString();
    // Only the start of a long cell is copied.
    const QString start = text.first(toolkit::kShownCharacters).toString();
    // One character is given up to make room for the ellipsis.
    return toolkit::shownPart(start, toolkit::kShownCharacters - 1) + QChar(0x2026);
}

QString rowNumbers(const RowList &rows)
{
    QStringList numbers;
    for (qint64 n : rows.first)
        numbers << QString::number(n);
    // With 12 rows counted and 10 of them kept, this is 2.
    const qint64 more = rows.count - qint64(rows.first.size());
    if (more > 0)
        numbers << QStringLiteral("%1 more").arg(more);
    // Rows left over add an entry of their own, so a single entry means a single row. An empty
    // list would give a bare "rows ", which is why callers test the count first.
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

void UnreadCells::Cells::add(const QString &field, const QString &text, qint64 row)
{
    // A plain search is enough, as at most kTextsNamed entries are kept.
    const auto found = std::find_if(named.begin(), named.end(),
                                    [&](const Entry &e) { return e.text == text && e.field == field; });
    if (found != named.end()) {
        // A pair that is already named goes on gathering rows after the list is full.
        found->rows.add(row);
    } else if (named.size() < kTextsNamed) {
        named.push_back({field, text, {}});
        named.back().rows.add(row);
    } else {
        // Cells and rows are counted separately: two further cells in row 7 make moreCells 2 but
        // moreRows.count 1, told as "2 more cells in 1 row".
        ++moreCells;
        moreRows.add(row);
    }
}

QString UnreadCells::Cells::texts() const
{
    QStringList texts;
    // The three strings go in with one arg call, which fills all the markers in a single pass, so
    // a cell text that itself contains "%1" is shown as it stands.
    for (const Entry &e : named)
        texts << QStringLiteral("%1 %2 (%3)").arg(e.field, toolkit::quotedText(e.text), rowNumbers(e.rows));
    if (moreCells > 0)
        texts << QStringLiteral("%1 more %2 in %3")
                     .arg(moreCells)
                     .arg(moreCells == 1 ? QStringLiteral("cell") : QStringLiteral("cells"),
                          rowsCount(moreRows.count));
    return listed(texts);
}

void UnreadCells::add(const QString &field, const QString &text, qint64 row)
{
    (toolkit::isTooLargeNumber(text) ? tooLarge_ : noNumber_).add(field, text, row);
}

void UnreadCells::addNoTimeOfDay(const QString &field, const QString &text, qint64 row)
{
    noTimeOfDay_.add(field, text, row);
}

std::optional<double> UnreadCells::read(const QString &field, QStringView text, qint64 row)
{
    const std::optional<double> value = toolkit::parseReal(text);
    // A cell that is empty or holds only spaces also gives no value, but it is not reported.
    if (!value && !text.trimmed().isEmpty())
        add(field, text.toString(), row);
    return value;
}

QString UnreadCells::report() const
{
    // Each kind that has cells adds one line, so with none the join gives an empty string.
    QStringList lines;
    if (!noNumber_.empty())
        lines << QStringLiteral("These cells hold no number and were read as empty: %1.")
                     .arg(noNumber_.texts());
    if (!noTimeOfDay_.empty())
        lines << QStringLiteral("These cells hold no time of day and were read as empty: %1.")
                     .arg(noTimeOfDay_.texts());
    if (!tooLarge_.empty())
        lines << QStringLiteral("These cells hold %1 and were read as empty: %2.")
                     .arg(toolkit::kTooLargeNumber, tooLarge_.texts());
    return lines.join(u'\n');
}

} // namespace importreport
