#pragma once
// The well data table as the user pastes it into the "Add Well Data" sheet:
// tab-separated text, one formation top per line, cut into rows of cells.
// Nothing here reads numbers or recognises a heading line; the sheet's grid
// holds the cells as they were pasted and the conversion reads the grid.

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace welldata {

struct PastedTable {
    // One row per line that holds more than blanks, in the order of the text.
    std::vector<QStringList> rows;
    // Cells of the text's first line; 0 when that line is empty.
    qint64 firstLineCells = 0;
    // Cells of the widest row.
    qint64 widestCells = 0;

    /// A first line with cells sets the grid's columns afresh; otherwise the
    /// grid keeps its columns and only widens for a wider row.
    qint64 columnCount(qint64 current) const
    {
        return firstLineCells > 0 ? widestCells : std::max(current, widestCells);
    }
    /// Whether the paste sets the grid's columns (and so the column pop-ups).
    bool setsColumns(qint64 current) const
    {
        return firstLineCells > 0 || widestCells > current;
    }
};

/// Cuts pasted text into rows of cells.
/// Lines end at LF, CRLF or a lone CR. Each line loses the blanks at both of
/// its ends (a TAB is never trimmed: it separates cells, empty ones included);
/// a line left empty gives no row. The cells are the texts between TABs,
/// each kept exactly as it stands.
PastedTable parseWellTable(QStringView text);

} // namespace welldata
