/*
 * Stores the texts, check marks and cell colours of a table and supplies them to a QTableView,
 * then sets up such a view and reads or changes its selection and scroll position. Rows have as
 * many cells as there are headings, and the check marks run parallel to the rows, so an index that
 * passes inTable can be used on both. Program changes enter through methods such as setRows,
 * setCell and setChecked, which send just the model's own signals. Edits from the view enter
 * through setData, which also sends cellEdited. The selection helpers go through the view's
 * selection model, so they have an effect only once the view has a model.
 */
#include "toolkit/ui/listbox_model.h"

#include "toolkit/text.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace toolkit {

ListboxModel::ListboxModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ListboxModel::ListboxModel(const QStringList &headings, QObject *parent)
    : QAbstractTableModel(parent)
    , headings_(headings)
    , editable_(size_t(headings.size()), 0)
{
}

// ---- columns ---------------------------------------------------------------

void ListboxModel::setHeadings(const QStringList &headings)
{
    beginResetModel();
    headings_ = headings;
    // Columns that remain keep their editable flag; added ones start as not editable.
    editable_.resize(size_t(headings_.size()), 0);
    if (checkColumn_ >= headings_.size())
        checkColumn_ = -1;
    // fitRow measures against headings_, so the new headings must already be in place here.
    for (QStringList &cells : rows_)
        fitRow(cells);
    // The low 32 bits of a key are the column, so the cast recovers it: with 4 columns left, a
    // colour at row 2, column 5 is dropped and one at column 3 stays.
    backgrounds_.removeIf([n = headings_.size()](const QHash<quint64, QColor>::iterator it) {
        return qsizetype(quint32(it.key())) >= n;
    });
    endResetModel();
}

QString ListboxModel::heading(int column) const
{
    return column >= 0 && column < headings_.size() ? headings_.at(column) : QString();
}

void ListboxModel::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= headings_.size() || headings_.at(column) == text)
        return;
    headings_[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

// ---- rows --------------------------------------------------------------------

void ListboxModel::fitRow(QStringList &cells) const
{
    // With 3 headings, a row of 5 cells loses its last two and a row of 1 gains two empty ones.
    // This is what lets cell() and data() call at(column) after checking only against the
    // headings.
    const qsizetype n = headings_.size();
    if (cells.size() > n)
        cells.resize(n);
    while (cells.size() < n)
        cells.append(QString());
}

void ListboxModel::setRows(std::vector<QStringList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    for (QStringList &cells : rows_)
        if (cells.size() != headings_.size())
            fitRow(cells);
    // The marks belong to row numbers, not to row contents, so they start afresh with one entry
    // for each new row.
    checked_.assign(rows_.size(), 0);
    backgrounds_.clear();
    endResetModel();
}

void ListboxModel::clear()
{
    setRows({});
}

void ListboxModel::appendRow(const QStringList &cells)
{
    // The new row's number is the old row count, and the view must be told of it before rows_
    // grows. The check mark is added before endInsertRows, because the view may ask for the row's
    // data from then on.
    const int row = int(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    QStringList fitted = cells;
    fitRow(fitted);
    rows_.push_back(std::move(fitted));
    checked_.push_back(0);
    endInsertRows();
}

QStringList ListboxModel::rowCells(int row) const
{
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)] : QStringList();
}

bool ListboxModel::inTable(int row, int column) const
{
    return row >= 0 && size_t(row) < rows_.size() && column >= 0 && column < headings_.size();
}

QString ListboxModel::cell(int row, int column) const
{
    return inTable(row, column) ? rows_[size_t(row)].at(column) : QString();
}

void ListboxModel::setCell(int row, int column, const QString &text)
{
    if (!inTable(row, column))
        return;
    QString &target = rows_[size_t(row)][column];
    // An unchanged text sends no signal, which spares the view a repaint.
    if (target == text)
        return;
    target = text;
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

// ---- check-box column ----------------------------------------------------------

void ListboxModel::setCheckColumn(int column)
{
    // A column outside the table counts as no check-box column.
    if (column < -1 || column >= headings_.size())
        column = -1;
    // A reset makes an attached view drop its selection, so setting the same column again must not
    // cause one.
    if (column == checkColumn_)
        return;
    beginResetModel();
    checkColumn_ = column;
    endResetModel();
}

bool ListboxModel::isChecked(int row) const
{
    return row >= 0 && size_t(row) < checked_.size() && checked_[size_t(row)];
}

void ListboxModel::setChecked(int row, bool checked)
{
    if (row < 0 || size_t(row) >= checked_.size() || bool(checked_[size_t(row)]) == checked)
        return;
    checked_[size_t(row)] = checked;
    // The mark is stored even while no column shows check boxes, and appears once setCheckColumn
    // names one; until then there is no cell to repaint.
    if (checkColumn_ >= 0) {
        const QModelIndex i = index(row, checkColumn_);
        Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
    }
}

void ListboxModel::setAllChecked(bool checked)
{
    // One signal covers the whole column instead of one for each row. Without rows there is no
    // valid index to report, hence the test for an empty list.
    std::fill(checked_.begin(), checked_.end(), char(checked));
    if (checkColumn_ >= 0 && !rows_.empty())
        Q_EMIT dataChanged(index(0, checkColumn_), index(int(rows_.size()) - 1, checkColumn_),
                           {Qt::CheckStateRole});
}

// ---- editable cells ----------------------------------------------------------------

void ListboxModel::setColumnEditable(int column, bool editable)
{
    if (column >= 0 && size_t(column) < editable_.size())
        editable_[size_t(column)] = editable;
}

bool ListboxModel::isColumnEditable(int column) const
{
    return column >= 0 && size_t(column) < editable_.size() && editable_[size_t(column)];
}

// ---- cell backgrounds ----------------------------------------------------------------

void ListboxModel::setCellBackground(int row, int column, const QColor &colour)
{
    if (!inTable(row, column))
        return;
    // Setting a valid colour always repaints the cell; an invalid one does so only if there was a
    // colour to remove.
    if (colour.isValid())
        backgrounds_.insert(key(row, column), colour);
    else if (!backgrounds_.remove(key(row, column)))
        return;
    const QModelIndex i = index(row, column);
    Q_EMIT dataChanged(i, i, {Qt::BackgroundRole});
}

QColor ListboxModel::cellBackground(int row, int column) const
{
    return inTable(row, column) ? backgrounds_.value(key(row, column)) : QColor();
}

// ---- QAbstractTableModel ------------------------------------------------------------

int ListboxModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell is being asked for its children, and cells in a table have none.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ListboxModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(headings_.size());
}

QVariant ListboxModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !inTable(index.row(), index.column()))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // A view lays out what it shows; a cell wider than a screen shows its beginning.
        return toolkit::shownPart(rows_[size_t(index.row())].at(index.column()));
    // An editor gets the full text, not the shortened one. Otherwise committing an edit of a long
    // cell would store only its beginning.
    case Qt::EditRole:
        return rows_[size_t(index.row())].at(index.column());
    case Qt::CheckStateRole:
        // An empty answer for the other columns makes the view draw no check box there.
        if (index.column() == checkColumn_)
            return checked_[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::BackgroundRole:
        if (!backgrounds_.isEmpty()) {
            const auto it = backgrounds_.constFind(key(index.row(), index.column()));
            if (it != backgrounds_.constEnd())
                return *it;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

bool ListboxModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !inTable(index.row(), index.column()))
        return false;
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::CheckStateRole && column == checkColumn_) {
        // Only Qt::Checked sets the mark; a partially checked value counts as unchecked.
        const bool checked = value.toInt() == Qt::Checked;
        if (bool(checked_[size_t(row)]) != checked) {
            checked_[size_t(row)] = checked;
            Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        }
        // Sent after the value is stored, so a receiver already reads the new state. It is also
        // sent when the value was the same as before. A receiver may call setChecked or setCell
        // without triggering it again, as those do not send it.
        Q_EMIT cellEdited(row, column);
        return true;
    }
    if (role == Qt::EditRole && isColumnEditable(column)) {
        const QString text = value.toString();
        QString &target = rows_[size_t(row)][column];
        if (target != text) {
            target = text;
            Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        }
        Q_EMIT cellEdited(row, column);
        return true;
    }
    return false;
}

Qt::ItemFlags ListboxModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // checkColumn_ is -1 when there is none, which no valid index's column equals.
    if (index.column() == checkColumn_)
        f |= Qt::ItemIsUserCheckable;
    if (isColumnEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ListboxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section);
    return QVariant();
}

// ---- the view ---------------------------------------------------------------------

ListboxModel *setUpListbox(QTableView *view, const ListboxOptions &options)
{
    // The view is the parent, so the model is destroyed with it or when a later set-up replaces
    // it.
    auto *model = new ListboxModel(options.headings, view);
    setUpListbox(view, model, options);
    return model;
}

void setUpListbox(QTableView *view, QAbstractItemModel *model, const ListboxOptions &options)
{
    if (!model->parent())
        model->setParent(view);
    // setModel does not delete the model it replaces, so the old one is fetched first. One owned
    // by the view is deleted later from the event loop; one with another parent, or none, is left
    // alone.
    QAbstractItemModel *old = view->model();
    view->setModel(model);
    if (old && old->parent() == view)
        old->deleteLater();

    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(options.multipleSelection ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    // These triggers open an editor only on cells whose flags include ItemIsEditable, so other
    // columns stay read-only.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    view->setSortingEnabled(false);
    view->setDragEnabled(false);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setDropIndicatorShown(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setTabKeyNavigation(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setShowGrid(options.dottedColumnLines);
    view->setGridStyle(Qt::DotLine);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);

    // Rows of one fixed height keep a rebuild of many rows cheap.
    QHeaderView *rowsHeader = view->verticalHeader();
    rowsHeader->hide();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeader->setMinimumSectionSize(1);
    rowsHeader->setDefaultSectionSize(view->fontMetrics().height() + 4);

    QHeaderView *headings = view->horizontalHeader();
    headings->setSectionsClickable(false);
    headings->setSectionsMovable(false);
    headings->setHighlightSections(false);
    headings->setStretchLastSection(true);
    headings->setSectionResizeMode(options.resizableColumns ? QHeaderView::Interactive
                                                            : QHeaderView::Fixed);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths are worked out once, from the view's width at this moment, so the view should have
    // its size before the call. At 302 pixels with a frame of 1, inner is 300 and 33 percent gives
    // 99. Surplus percentages are ignored, and the last column stretches over whatever remains.
    const int inner = std::max(0, view->width() - 2 * view->frameWidth());
    for (size_t c = 0; c < options.widthPercents.size() && c < size_t(model->columnCount()); ++c)
        headings->resizeSection(int(c), inner * options.widthPercents[c] / 100);
}

ListboxModel *listboxModel(const QTableView *view)
{
    // The cast also gives nullptr when the view shows a model of another class, such as one
    // supplied by the caller.
    return view ? qobject_cast<ListboxModel *>(view->model()) : nullptr;
}

namespace {
bool hasRow(const QTableView *view, int row)
{
    return view && view->model() && row >= 0 && row < view->model()->rowCount();
}
} // namespace

bool isRowSelected(const QTableView *view, int row)
{
    if (!hasRow(view, row) || !view->selectionModel())
        return false;
    return view->selectionModel()->isRowSelected(row, QModelIndex());
}

void setRowSelected(QTableView *view, int row, bool selected)
{
    if (!hasRow(view, row) || !view->selectionModel())
        return;
    const QModelIndex first = view->model()->index(row, 0);
    // Rows widens the single index in column 0 to the whole row.
    auto flags = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                 | QItemSelectionModel::Rows;
    // Selecting through the selection model bypasses the view's selection mode, so the single-row
    // limit is kept here: with row 2 selected, selecting row 5 first clears row 2.
    if (selected && view->selectionMode() == QAbstractItemView::SingleSelection)
        flags |= QItemSelectionModel::Clear;
    view->selectionModel()->select(first, flags);
}

void deselectAllRows(QTableView *view)
{
    // Removes the selection but leaves the current cell where it is.
    if (view && view->selectionModel())
        view->selectionModel()->clearSelection();
}

std::vector<int> selectedRows(const QTableView *view)
{
    std::vector<int> rows;
    if (!view || !view->selectionModel())
        return rows;
    for (const QItemSelectionRange &range : view->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    // Ranges come in no fixed order and can share a row: 7 to 8 followed by 2 to 3 becomes 2, 3,
    // 7, 8. unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

qint64 highestSelectedRecord(const QTableView *view, qint64 nRecords)
{
    const std::vector<int> rows = selectedRows(view);
    // Rows count from 0 and records from 1. With rows 2, 5 and 9 selected and 6 records, row 9
    // would be record 10 and is skipped, and row 5 gives 6.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it + 1 <= nRecords)
            return *it + 1;
    return 0;
}

int lowestSelectedRow(const QTableView *view)
{
    if (!view || !view->selectionModel())
        return -1;
    int lowest = -1;
    // The top of a range is its lowest row, so comparing the tops is enough and no list of rows is
    // built.
    for (const QItemSelectionRange &range : view->selectionModel()->selection())
        if (lowest < 0 || range.top() < lowest)
            lowest = range.top();
    return lowest;
}

int scrollPosition(const QTableView *view)
{
    if (!view || !view->model() || view->model()->rowCount() == 0)
        return 0;
    // rowAt takes a height within the visible area and gives -1 when no row lies there, which
    // becomes 0.
    return std::max(0, view->rowAt(0));
}

void setScrollPosition(QTableView *view, int row)
{
    if (!view || !view->model())
        return;
    const int n = view->model()->rowCount();
    // Without rows the clamp below would have an upper bound of -1, under its lower bound, which
    // std::clamp does not allow.
    if (n == 0)
        return;
    row = std::clamp(row, 0, n - 1);
    // Near the end of the list the scroll range runs out before the row reaches the top, so
    // scrollPosition can then report a smaller row than the one asked for.
    view->scrollTo(view->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

} // namespace toolkit
