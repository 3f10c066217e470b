#pragma once
// A column text file as File > Parse Column shows it: the scan that finds the
// delimiter, the width of the widest line and a date-and-time column, and the
// rows of the preview grid made from it. Text in, plain values out; the
// dialog only puts them into its controls.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace columns {

// The fields of a line that the dialog offers at most.
constexpr qint64 kMaxFields = 60;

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
};

ColumnScan scanColumns(QStringView text);

// Columns of the preview grid: the row-number column, one per field and,
// with a date-and-time column, four for its year, month, day and time.
// Never fewer than 1.
qint64 gridColumnCount(const ColumnScan &scan);

// The rows every assignment pop-up offers: "" (no column), then the number
// of every grid column after the row-number column.
QStringList assignmentRows(const ColumnScan &scan);

// A date text "Y-M-D[ time]" cut into its parts.
struct DateTextParts {
    QString year, month, day, time;
};
DateTextParts cutDateText(QStringView dateText);

// Every line of the text as one row of the preview grid, each exactly
// gridColumnCount() cells long: the row number in cell 0, then the line's
// fields split at the scan's delimiter and trimmed, then the date parts.
// An empty text still gives one (empty) row.
std::vector<QStringList> previewRows(QStringView text, const ColumnScan &scan);

// ---- reading the file --------------------------------------------------------

enum class FileProblem {
    None,
    CannotOpen, // missing, unreadable or a folder
    NotText,    // holds NUL bytes: a binary file or UTF-16 text
};

struct ColumnFileText {
    QString text;
    FileProblem problem = FileProblem::None;
};

// Reads a whole file a user picked as text (UTF-8, else Windows-1252).
ColumnFileText readTextFile(const QString &path);

} // namespace columns
