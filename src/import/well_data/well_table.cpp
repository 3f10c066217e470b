#include "import/well_data/well_table.h"

#include "toolkit/text.h"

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

} // namespace

PastedTable parseWellTable(QStringView text)
{
    PastedTable table;
    toolkit::LineReader reader(text);
    bool first = true;
    while (!reader.atEnd()) {
        const QStringView line = trimmedOfBlanks(reader.next());
        const bool firstLine = first;
        first = false;
        if (line.isEmpty())
            continue;
        QStringList cells;
        for (QStringView cell : line.split(u'\t'))
            cells.append(cell.toString());
        const qint64 n = cells.size();
        if (firstLine)
            table.firstLineCells = n;
        table.widestCells = std::max(table.widestCells, n);
        table.rows.push_back(std::move(cells));
    }
    return table;
}

} // namespace welldata
