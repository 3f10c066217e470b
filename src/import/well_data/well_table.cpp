#include "import/well_data/well_table.h"

#include "toolkit/text.h"

#include <QStringEncoder>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace welldata {

namespace {

bool isBlank(QChar c) { return c != u'\t' && c.isSpace(); }

QStringView trimmedOfBlanks(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
}

// The most bytes and rows a grid holds: its rows are found by 32-bit places
// in its text, and the sheet's view counts rows in an int.
constexpr qint64 kMaxGridBytes = std::numeric_limits<quint32>::max();
constexpr qint64 kMaxGridRows = INT_MAX - 1;

// Appends a line to the grid's text as UTF-8; false when the text would
// outgrow what the grid can hold.
bool appendUtf8(QByteArray &text, QStringView line)
{
    const qint64 old = text.size();
    if (old + 3 * qint64(line.size()) > kMaxGridBytes)
        return false;
    // Room for the worst case, then cut to what the encoder wrote; the
    // capacity grows geometrically, so this stays linear.
    text.resize(qsizetype(old + 3 * qint64(line.size())));
    QStringEncoder encoder(QStringEncoder::Utf8);
    char *end = encoder.appendToBuffer(text.data() + old, line);
    text.resize(end - text.constData());
    return true;
}

} // namespace

// ---- the grid --------------------------------------------------------------------------

WellGrid::WellGrid(const std::vector<QStringList> &rows)
{
    starts_.reserve(rows.size() + 1);
    starts_.push_back(0);
    for (const QStringList &cells : rows) {
        appendUtf8(text_, cells.join(u'\t'));
        starts_.push_back(quint32(text_.size()));
    }
}

QByteArray WellGrid::rowText(qint64 row) const
{
    const quint32 a = starts_[size_t(row)];
    const quint32 b = starts_[size_t(row) + 1];
    return QByteArray::fromRawData(text_.constData() + a, qsizetype(b - a));
}

qint64 WellGrid::cellCount(qint64 row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const QByteArray line = rowText(row);
    qint64 n = line.count('\t') + 1;
    for (auto it = typed_.constBegin(); it != typed_.constEnd(); ++it)
        if (qint64(it.key() >> 32) == row)
            n = std::max(n, qint64(it.key() & 0xFFFFFFFFu) + 1);
    return n;
}

QString WellGrid::cell(qint64 row, qint64 column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return QString();
    if (!typed_.isEmpty()) {
        const auto it = typed_.constFind(key(row, column));
        if (it != typed_.constEnd())
            return *it;
    }
    const char *p = text_.constData() + starts_[size_t(row)];
    const char *end = text_.constData() + starts_[size_t(row) + 1];
    for (qint64 c = 0; c < column; ++c) {
        const void *tab = std::memchr(p, '\t', size_t(end - p));
        if (!tab)
            return QString();
        p = static_cast<const char *>(tab) + 1;
    }
    const void *tab = std::memchr(p, '\t', size_t(end - p));
    const char *cellEnd = tab ? static_cast<const char *>(tab) : end;
    return QString::fromUtf8(p, cellEnd - p);
}

QStringList WellGrid::rowCells(qint64 row) const
{
    QStringList cells;
    const qint64 n = cellCount(row);
    for (qint64 c = 0; c < n; ++c)
        cells.append(cell(row, c));
    return cells;
}

void WellGrid::setCell(qint64 row, qint64 column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kMaxWellColumns)
        return;
    typed_.insert(key(row, column), text);
}

qint64 WellGrid::heldBytes() const
{
    qint64 n = text_.capacity() + qint64(starts_.capacity() * sizeof(quint32));
    for (auto it = typed_.constBegin(); it != typed_.constEnd(); ++it)
        n += qint64(sizeof(quint64)) + it->capacity() * 2;
    return n;
}

// ---- the paste ---------------------------------------------------------------------------

PastedTable parseWellTable(QStringView text)
{
    PastedTable table;
    WellGrid &grid = table.grid;
    // Enough for a text of ASCII lines at once.
    grid.text_.reserve(qsizetype(std::min<qint64>(text.size(), kMaxGridBytes)));
    grid.starts_.push_back(0);
    const auto refuse = [&](const QString &why) {
        table = PastedTable();
        table.error = why;
        return table;
    };

    toolkit::LineReader reader(text);
    bool first = true;
    while (!reader.atEnd()) {
        const QStringView line = trimmedOfBlanks(reader.next());
        const bool firstLine = first;
        first = false;
        if (line.isEmpty())
            continue;
        const qint64 n = qint64(line.count(u'\t')) + 1;
        if (n > kMaxWellColumns)
            return refuse(QStringLiteral("Line %1 of the pasted text has %2 columns, but the sheet "
                                         "can assign at most %3. Paste only the columns that hold "
                                         "the well's data. Nothing was pasted.")
                              .arg(reader.lineNumber())
                              .arg(n)
                              .arg(kMaxWellColumns));
        // A spreadsheet copies its empty rows as TABs alone: no row, like a blank line,
        // rather than a row whose empty top would read as 0.
        if (std::all_of(line.begin(), line.end(), [](QChar c) { return c == u'\t' || c.isSpace(); }))
            continue;
        if (grid.rowCount() >= kMaxGridRows || !appendUtf8(grid.text_, line))
            return refuse(QStringLiteral("The pasted text is too large for the sheet's grid. "
                                         "Nothing was pasted."));
        grid.starts_.push_back(quint32(grid.text_.size()));
        if (firstLine)
            table.firstLineCells = n;
        table.widestCells = std::max(table.widestCells, n);
    }
    grid.text_.squeeze();
    grid.starts_.shrink_to_fit();
    return table;
}

} // namespace welldata
