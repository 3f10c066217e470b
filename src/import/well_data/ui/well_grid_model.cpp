/*
 * Serves a pasted table to a view as a flat, editable grid. Reads go through cell(), which applies
 * the column limit; edits go through setData() into the same stored grid, and setGrid() swaps rows
 * and column count together.
 */
#include "import/well_data/ui/well_grid_model.h"

#include "import/import_report.h"

namespace welldataui {

WellGridModel::WellGridModel(int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , columns_(columns)
{}

void WellGridModel::setGrid(welldata::WellGrid grid, int columns)
{
    // Rows and column count both change inside the reset, so views drop their old indexes and
    // selection and ask for both sizes afresh.
    beginResetModel();
    grid_ = std::move(grid);
    columns_ = columns;
    endResetModel();
}

QString WellGridModel::cell(int row, int column) const
{
    // Text past the column count is hidden, not removed: with 3 columns, a row's fourth cell reads
    // as empty here while rowCells() still returns it.
    return column < columns_ ? grid_.cell(row, column) : QString();
}

int WellGridModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, so a valid parent gives 0, as Qt expects of a table.
    return parent.isValid() ? 0 : int(grid_.rowCount());
}

int WellGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_; }

QVariant WellGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // A long pasted cell is cut before the view shapes it; an edit starts
    // from the whole text.
    if (role == Qt::DisplayRole)
        return importreport::shownCell(cell(index.row(), index.column()));
    return cell(index.row(), index.column());
}

bool WellGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() >= columns_ || index.row() >= rowCount())
        return false;
    const QString text = value.toString();
    // Unchanged text still counts as success, but writes nothing and sends no signal.
    if (grid_.cell(index.row(), index.column()) != text) {
        grid_.setCell(index.row(), index.column(), text);
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

Qt::ItemFlags WellGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsEditable;
}

QVariant WellGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The columns have no heading texts: the pop-ups name them by number.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_)
        return QString();
    return QVariant();
}

} // namespace welldataui
