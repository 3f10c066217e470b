#pragma once
// The well data table as the user pastes it into the "Add Well Data" sheet:
// tab-separated text, one formation top per line, cut into rows of cells.
// Nothing here reads numbers or recognises a heading line; the sheet's grid
// holds the cells as they were pasted and the conversion reads the grid.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace welldata {

struct PastedTable;
PastedTable parseWellTable(QStringView text);

// Most columns the sheet can assign: its column pop-ups offer them by number.
constexpr qint64 kMaxWellColumns = 60;

/// The cells of the sheet's grid. Each row holds the cells its line held, no
/// more: a cell beyond a row's end reads as the empty text, so that one wide
/// line does not widen every other row. The rows are kept as the UTF-8 text
/// of their lines, back to back, and a cell is cut from its row when read;
/// the cells the user typed are kept beside them.
class WellGrid {
public:
    WellGrid() = default;
    /// A grid of the given rows (each a row's cells, none holding a TAB).
    WellGrid(const std::vector<QStringList> &rows); // NOLINT: a grid is its rows

    qint64 rowCount() const { return qint64(starts_.empty() ? 0 : starts_.size() - 1); }
    /// The cells row (from 0) holds: those of its line, and any typed beyond.
    qint64 cellCount(qint64 row) const;
    /// A cell's text; the empty text outside the rows and beyond a row's cells
    /// (a column of -1 included).
    QString cell(qint64 row, qint64 column) const;
    /// Every cell of a row, as many as cellCount says.
    QStringList rowCells(qint64 row) const;
    /// Replaces a cell's text (a row's cells reach up to it); nothing outside
    /// the rows or for a negative column.
    void setCell(qint64 row, qint64 column, const QString &text);
    /// The bytes the grid holds, for checking that it stays near the size of
    /// the text it was made from.
    qint64 heldBytes() const;

private:
    friend PastedTable parseWellTable(QStringView text);
    static quint64 key(qint64 row, qint64 column) { return (quint64(row) << 32) | quint64(column); }
    QByteArray rowText(qint64 row) const;

    QByteArray text_;               // the rows' lines, UTF-8, back to back
    std::vector<quint32> starts_;   // row r is text_[starts_[r], starts_[r + 1])
    QHash<quint64, QString> typed_; // cells the user changed, by row and column
};

struct PastedTable {
    // One row per line that holds more than blanks, in the order of the text.
    WellGrid grid;
    // Cells of the text's first line; 0 when that line is empty.
    qint64 firstLineCells = 0;
    // Cells of the widest row.
    qint64 widestCells = 0;
    // Why the text cannot go into the grid (too many columns, too large);
    // the grid is then empty and the sheet stays as it was.
    QString error;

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
/// each kept exactly as it stands. A line of more than kMaxWellColumns cells
/// refuses the whole text with a message naming the line (the grid is then
/// empty), as does a text too large to hold.
PastedTable parseWellTable(QStringView text);

} // namespace welldata
