#pragma once
// What the column import and the well import show the user of the text they
// read: the cells of their grids, cut to what a grid can show, and after a
// run the rows they passed over and the cells they could not read, named by
// row number and text, a few of each and the rest counted, so that a grid
// or a message stays quick and short however large the file.

#include "toolkit/text.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <vector>

namespace importreport {

// The rows (or lines) a report names: how many, and the first few of them
// by the number the grid or the text shows (from 1).
struct RowList {
    qint64 count = 0;
    std::vector<qint64> first; // at most kRowsNamed, ascending
    qint64 lastAdded = 0;
    static constexpr size_t kRowsNamed = toolkit::kLinesNamed;
    /// Adds a row after those added; the row added last is not added again,
    /// so a row with several cells to tell of is named once.
    void add(qint64 rowNumber);
};

/// Rows passed over because their length cell (thickness, top) holds no
/// number, or a number too large to use (toolkit::isTooLargeNumber): each
/// told in its own words, as the reader of section tables tells them.
struct SkippedRows {
    RowList noNumber, tooLarge;
    /// Adds a row after those added, by what its length cell holds.
    void add(QStringView cell, qint64 rowNumber);
    /// A line for each kind: "2 rows were not imported because the tops
    /// column holds no number there (rows 3 and 4)." with `notDone` "not
    /// imported" and `column` "tops"; empty when none.
    QStringList report(const QString &notDone, const QString &column) const;
    /// "row 2 holds no number and rows 3 and 4 hold a number too large to use".
    QString why() const;
};

/// A cell's text as a grid shows it: whole when it is no longer than
/// toolkit::kShownCharacters (more than a column as wide as a screen holds),
/// else toolkit::shownPart of its first kShownCharacters - 1 characters and
/// "…", so that a cell of megabytes is shaped and drawn in the time of a
/// short one. What is stored stays whole.
QString shownCell(QStringView text);

/// Texts (cells) a report names at most; the rest are counted.
constexpr size_t kTextsNamed = 5;

/// "1 row", "3 rows".
QString rowsCount(qint64 count);

/// The first kTextsNamed of `count` entries, each as `name(i)` gives it,
/// and the rest counted with the rows they lie in (`moreRows`, each row
/// counted once): "a, b, c, d, e and 2 more in 5 rows". `counted` words
/// those rows in another unit ("in 5 intervals").
template <typename Name>
QString namedFew(size_t count, Name &&name, qint64 moreRows, QString (*counted)(qint64) = rowsCount);
/// The same for entries without rows: "a, b, c, d, e and 2 more".
template <typename Name>
QString namedFew(size_t count, Name &&name);

/// "row 4", "rows 4, 7 and 9", "rows 4, 5, ... 13 and 20 more".
QString rowNumbers(const RowList &rows);
/// "a", "a and b", "a, b and c".
using toolkit::listed;
/// "1 row was", "3 rows were".
QString rowsText(qint64 count);

/// Number cells that hold something other than one number ("1,5", "12.5m",
/// "#VALUE!", "1e400"): the import reads each as an empty cell and names it,
/// a number too large to use (toolkit::isTooLargeNumber) apart from text
/// that is no number. Of each, the first kTextsNamed pairs of field and text
/// are kept, in the order they first appear, with the rows that hold each;
/// the cells of any other pair are counted with their rows, so that a file
/// of a million bad cells is told in a few words and kept in a few bytes.
class UnreadCells {
public:
    /// `field` names the column ("Dip"); `row` is the number the grid shows,
    /// never below the row of the cell added before.
    void add(const QString &field, const QString &text, qint64 row);
    /// A time-of-day cell that holds no time of day ("25:00", "2948"): told
    /// apart from the number cells, whatever its text.
    void addNoTimeOfDay(const QString &field, const QString &text, qint64 row);
    /// A number cell read whole (toolkit::parseReal); none when it is empty
    /// or holds something other than one number, and then a cell that is
    /// not empty is added.
    std::optional<double> read(const QString &field, QStringView text, qint64 row);
    bool empty() const { return noNumber_.empty() && noTimeOfDay_.empty() && tooLarge_.empty(); }
    /// "These cells hold no number and were read as empty: Dip "12°" (row 4)
    /// and ...", the first kTextsNamed pairs named and the other cells
    /// counted ("and 44 more cells in 7 rows"), and a line alike for the
    /// cells that hold no time of day and for those that hold a number too
    /// large to use; empty when none.
    QString report() const;

private:
    struct Entry {
        QString field;
        QString text;
        RowList rows;
    };
    struct Cells {
        std::vector<Entry> named; // at most kTextsNamed
        qint64 moreCells = 0;     // the cells of the other pairs
        RowList moreRows;         // and their rows
        bool empty() const { return named.empty(); }
        void add(const QString &field, const QString &text, qint64 row);
        QString texts() const; // "Dip "12°" (row 4), ... and 2 more cells in 1 row"
    };
    Cells noNumber_, noTimeOfDay_, tooLarge_;
};

template <typename Name>
QString namedFew(size_t count, Name &&name, qint64 moreRows, QString (*counted)(qint64))
{
    QStringList texts;
    for (size_t i = 0; i < std::min(count, kTextsNamed); ++i)
        texts << name(i);
    if (count > kTextsNamed)
        texts << QStringLiteral("%1 more in %2").arg(count - kTextsNamed).arg(counted(moreRows));
    return listed(texts);
}

template <typename Name>
QString namedFew(size_t count, Name &&name)
{
    QStringList texts;
    for (size_t i = 0; i < std::min(count, kTextsNamed); ++i)
        texts << name(i);
    if (count > kTextsNamed)
        texts << QStringLiteral("%1 more").arg(count - kTextsNamed);
    return listed(texts);
}

} // namespace importreport
