#pragma once
// Filling the pop-ups of the interval and sample pages from code. Code setting
// a row is no choice of the user's, so no change handler runs; a handler that
// is meant to run is called by name where that matters.

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace pagecontrols {

// Selects a row, or none for an index the pop-up does not have.
inline void selectRow(QComboBox *box, qint64 row)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(row >= 0 && row < box->count() ? int(row) : -1);
}

// Replaces the rows and selects `row` (none for -1). Qt selects the first row
// as soon as a pop-up gains one; a pop-up left without a choice must show none.
inline void fillRows(QComboBox *box, const QStringList &rows, qint64 row = -1)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(rows);
    selectRow(box, row);
}

} // namespace pagecontrols
