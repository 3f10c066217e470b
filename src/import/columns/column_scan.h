#pragma once
// A column text file as File > Parse Column shows it: the scan that finds the
// delimiter, the width of the widest line and a date-and-time column, and the
// rows of the preview grid made from it. Text in, plain values out; the
// dialog only puts them into its controls.

#include "toolkit/huge_pages.h"
#include "toolkit/text.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace columns {

// The fields of a line that the dialog offers at most.
constexpr qint64 kMaxFields = 60;

// A delimiter or a line break within a quoted cell (see PreviewTable) splits
// nothing, in the scan as in the grid.
struct ColumnScan {
    // "\t", "," or " ": the delimiter most lines use (ties go to TAB, then
    // comma, then blank); empty when no line has one.
    QString delimiter;
    // The row-number column plus one per field of the widest line, as the
    // delimiter splits it; at most kMaxFields + 1, and 0 without a delimiter.
    qint64 nColumns = 0;
    // The first line holds "Date & time" (letter case ignored).
    bool hasDateTime = false;
    // The field of the first line (from 1) holding that label; 0 when no
    // single field holds it (a blank-separated line splits the label).
    qint64 dateTimeField = 0;
    // Some line has more fields than the dialog offers.
    bool tooManyFields = false;
    // Records of the text: the rows of the preview (an empty text is one).
    // A record is a line, or several when a quoted cell holds line breaks.
    qint64 lines = 0;
};

ColumnScan scanColumns(QStringView text);

/// Columns of the preview grid: the row-number column, one per field and,
/// with a date-and-time column, four for its year, month, day and time.
/// Never fewer than 1.
qint64 gridColumnCount(const ColumnScan &scan);

/// The rows every assignment pop-up offers: "" (no column), then the number
/// of every grid column after the row-number column.
QStringList assignmentRows(const ColumnScan &scan);

// A date text "Y-M-D[ time]" cut into its parts.
struct DateTextParts {
    QString year, month, day, time;
};
DateTextParts cutDateText(QStringView dateText);

// The preview grid: every record of the text as one row, each
// gridColumnCount() cells wide: the row number in cell 0, then the record's
// fields split at the scan's delimiter and trimmed, then the date parts, at
// most 63 texts. A field that begins with a double quote runs to its closing
// quote, delimiters and line breaks within it included, and shows without
// its enclosing quotes, "" inside read as one quote, as spreadsheets write a
// cell that holds the delimiter or a line break; each line break in it is
// one "\n". A record is one line, or more when such a cell runs across line
// breaks; a quote that no later quote closes is text as it stands on its
// own line. A row's number is that of its record's first line in the file.
// An empty text still gives one (empty) row.
//
// The cells are kept as places in the text and made into texts only when
// read, so that a file of many thousand lines is ready at once.
class PreviewTable {
public:
    PreviewTable() = default;
    PreviewTable(QString text, const ColumnScan &scan);

    qint64 rowCount() const { return rows_; }
    qint64 columnCount() const { return columns_; }
    /// The empty text outside the table.
    QString cell(qint64 row, qint64 column) const;
    /// A data cell's text (column from 1) as a view into the table, valid
    /// while the table lives: what a reader that keeps nothing, or only the
    /// start of a long cell, takes without a copy. Empty outside the table
    /// and in column 0.
    QStringView cellView(qint64 row, qint64 column) const;
    QStringList rowCells(qint64 row) const;
    /// The number (from 1) of the file line on which row `row` begins: the
    /// number the grid shows and messages name.
    qint64 lineNumber(qint64 row) const;
    /// The number of the file line on which row `row` ends: above
    /// lineNumber(row) when a quoted cell took the row across line breaks.
    qint64 lastLineNumber(qint64 row) const;
    /// The first row whose number is `line` or more; rowCount() when none.
    qint64 firstRowFrom(qint64 line) const;

private:
    // A cell's text: a start from 0 is a place in its row's record, counted
    // from the record's start in text_ (rowStarts_); a start from -1 to -4
    // names a fixed heading, one at or below kFirstBuilt an entry of
    // built_. Eight bytes a cell keep the spans of a million rows of 34
    // cells at a quarter of a gigabyte. A cell that stands more than 2^31
    // characters into its record, or is longer than 2^32, is built instead.
    // (Every built text takes at least two characters of the text, so their
    // number stays far within 2^31 for any text that fits in memory.)
    static constexpr qint32 kFirstBuilt = -5;
    struct Span {
        qint32 start = 0;
        quint32 length = 0;
    };
    QString text_;
    qint64 rows_ = 0;
    qint64 columns_ = 1;
    // columns_ - 1 per row: a quarter of a gigabyte for a million rows, on
    // huge pages where the kernel offers them.
    toolkit::HugePageVector<Span> spans_;
    std::vector<qsizetype> rowStarts_; // where each row's record starts in text_
    // The first line of every row; empty while every row is one line.
    std::vector<qint64> firstLines_;
    qint64 lines_ = 1; // lines of the text: the last row ends on this one
    // Texts of quoted cells that do not stand in the text as they show
    // ("" inside, or text after the closing quote).
    std::vector<QString> built_;
};

// ---- reading the file --------------------------------------------------------

enum class FileProblem {
    None,
    CannotOpen, // missing, unreadable, a folder, a pipe or a device
    NotText,    // decodes to NUL characters: a binary file
};

struct ColumnFileText {
    QString text;
    FileProblem problem = FileProblem::None;
    QString why; // CannotOpen: the reason, in the system's words where it has them
    toolkit::ReplacedBytes replaced; // lines whose bytes could not be read as text
};

/// Reads a whole file a user picked as text (toolkit::decodeOutsideText).
ColumnFileText readTextFile(const QString &path);

} // namespace columns
