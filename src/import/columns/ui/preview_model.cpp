/*
 * Serves a scanned column file to a grid view as rows that can be ticked. The cells stay in the
 * table and the ticks in a vector of flags beside it; setTable replaces both together, so flag i
 * belongs to row i. The view reads them through data(), and a click on a check box comes back
 * through setData to setChecked, which changes one flag and tells the view.
 */
#include "import/columns/ui/preview_model.h"

#include "import/import_report.h"

namespace columnsui {

PreviewModel::PreviewModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void PreviewModel::setTable(columns::PreviewTable table)
{
    beginResetModel();
    table_ = std::move(table);
    // Sized from table_, since the argument has been moved from by now.
    checked_.assign(size_t(table_.rowCount()), true);
    endResetModel();
}

bool PreviewModel::isChecked(int row) const
{
    // A row outside the table, such as -1, counts as unchecked.
    return row >= 0 && size_t(row) < checked_.size() && checked_[size_t(row)];
}

void PreviewModel::setChecked(int row, bool checked)
{
    // A value that is already set returns here too, so dataChanged goes out for real changes only.
    if (row < 0 || size_t(row) >= checked_.size() || checked_[size_t(row)] == checked)
        return;
    checked_[size_t(row)] = checked;
    const QModelIndex i = index(row, 0);
    Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(table_.rowCount());
}

int PreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(table_.columnCount());
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // A cell of a long line is cut before the view shapes it.
        return index.column() == 0 ? table_.cell(index.row(), 0)
                                   : importreport::shownCell(table_.cellView(index.row(), index.column()));
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

bool PreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Qt::Checked alone ticks the row; a partial state would clear it.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PreviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The file's own first line names the columns; only the check-box
    // column has a heading.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Row #") : QString();
    return QVariant();
}

} // namespace columnsui
