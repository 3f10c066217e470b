#include "section_window/list_models.h"

#include "model/column_tops.h"
#include "model/interval_editing.h"
#include "model/sample_editing.h"
#include "section_window/window1.h"
#include "toolkit/text.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace sectionlists {

namespace {

// Qt counts rows in an int; a section that held more would show its first rows.
int rowsFor(qint64 records) { return int(std::clamp<qint64>(records, 0, std::numeric_limits<int>::max())); }

// The role the lists' rows change in, made once at start. The lists are told
// of a change while it is under way, where a failed allocation must end the
// program by its guard; a list of roles made there from braces would crash
// instead, as Qt's list does not check the memory it is given.
const QList<int> kDisplayRole{Qt::DisplayRole};

} // namespace

// ---- rows of records ---------------------------------------------------------

RecordListModel::RecordListModel(const model::Section &section, const QStringList &headings, QObject *parent)
    : QAbstractTableModel(parent)
    , section_(section)
    , headings_(headings)
{}

QString RecordListModel::heading(int column) const
{
    return column >= 0 && column < headings_.size() ? headings_.at(column) : QString();
}

void RecordListModel::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= headings_.size() || headings_.at(column) == text)
        return;
    headings_[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void RecordListModel::aboutToReload()
{
    if (resetBegun_ || announced_)
        return;
    beginResetModel();
    resetBegun_ = true;
}

void RecordListModel::reload()
{
    if (!resetBegun_)
        beginResetModel();
    rows_ = rowsFor(records());
    announced_.reset();
    resetBegun_ = false;
    endResetModel();
}

void RecordListModel::endAnnounced()
{
    if (resetBegun_)
        reload();
    else if (announced_ && announced_->change == RowChange::Inserted)
        inserted();
    else if (announced_)
        removed();
}

void RecordListModel::tailChanged(int fromRow, int firstColumn, int lastColumn)
{
    fromRow = std::max(fromRow, 0);
    if (fromRow < rows_ && firstColumn <= lastColumn)
        Q_EMIT dataChanged(index(fromRow, firstColumn), index(rows_ - 1, lastColumn), kDisplayRole);
}

void RecordListModel::apply(RowChange change, qint64 first, qint64 count)
{
    switch (change) {
    case RowChange::Inserted:
        if (announced_ || count > 0)
            inserted();
        return;
    case RowChange::Removed:
        if (announced_ || count > 0)
            removed();
        return;
    case RowChange::Changed:
        if (count > 0)
            changed(first, first + count - 1);
        return;
    }
}

void RecordListModel::aboutTo(RowChange change, qint64 first, qint64 count)
{
    if (announced_ || resetBegun_ || change == RowChange::Changed)
        return;
    const int from = int(std::clamp<qint64>(first - 1, 0, rows_));
    if (change == RowChange::Inserted) {
        const int added = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max() - rows_));
        if (added <= 0)
            return;
        beginInsertRows(QModelIndex(), from, from + added - 1);
        announced_ = Announced{change, from, added};
    } else {
        const int gone = int(std::clamp<qint64>(count, 0, rows_ - from));
        if (gone <= 0)
            return;
        beginRemoveRows(QModelIndex(), from, from + gone - 1);
        announced_ = Announced{change, from, gone};
    }
}

void RecordListModel::inserted()
{
    if (!announced_ || announced_->change != RowChange::Inserted)
        return reload();
    const Announced a = *std::exchange(announced_, std::nullopt);
    rows_ += a.count;
    endInsertRows();
    if (rows_ != rowsFor(records()))
        return reload(); // not the change announced
    // The rows above were renumbered, and a running total moved with them.
    tailChanged(a.from + a.count, 0, columnCount() - 1);
}

void RecordListModel::removed()
{
    if (!announced_ || announced_->change != RowChange::Removed)
        return reload();
    const Announced a = *std::exchange(announced_, std::nullopt);
    rows_ -= a.count;
    endRemoveRows();
    if (rows_ != rowsFor(records()))
        return reload();
    tailChanged(a.from, 0, columnCount() - 1);
}

void RecordListModel::changed(qint64 first, qint64 last)
{
    if (rowsFor(records()) != rows_)
        return reload();
    const qint64 top = std::min<qint64>(last, rows_);
    const qint64 bottom = std::max<qint64>(first, 1);
    if (bottom > top)
        return;
    Q_EMIT dataChanged(index(int(bottom - 1), 0), index(int(top - 1), columnCount() - 1), kDisplayRole);
    if (runningColumn() >= 0)
        tailChanged(int(top), runningColumn(), runningColumn());
}

QString RecordListModel::cell(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= headings_.size() || row >= records())
        return QString();
    return text(qint64(row) + 1, column);
}

QStringList RecordListModel::rowCells(int row) const
{
    QStringList cells;
    if (row < 0 || row >= rows_)
        return cells;
    for (int c = 0; c < headings_.size(); ++c)
        cells << cell(row, c);
    return cells;
}

int RecordListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(headings_.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    // A view lays out what it shows: a name a megabyte long shows its beginning.
    return toolkit::shownPart(cell(index.row(), index.column()));
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section);
    return QVariant();
}

// ---- the interval list ----------------------------------------------------------

qint64 IntervalListModel::records() const { return section_.nIntervals(); }

QString IntervalListModel::text(qint64 n, int column) const
{
    // The running total is a length whatever the plot shows; the tops are
    // summed once per change of the intervals, not once per row.
    const auto tops = model::keptThicknessTops(section_);
    const double cumulative = size_t(n) < tops->size() ? (*tops)[size_t(n)] : 0.0;
    const model::IntervalListRow row = model::intervalListRow(section_, n, cumulative);
    switch (column) {
    case 0:
        return row.number;
    case 1:
        return row.thickness;
    case 2:
        return row.cumulative;
    case 3:
        return row.typeName;
    default:
        return QString();
    }
}

// ---- the sample list -----------------------------------------------------------------

qint64 SampleListModel::records() const { return section_.nSamples(); }

QString SampleListModel::text(qint64 n, int column) const
{
    const model::SampleListRow row = model::sampleListRow(section_, n);
    switch (column) {
    case 0:
        return row.number;
    case 1:
        return row.ID;
    case 2:
        return row.interval;
    case 3:
        return row.height;
    case 4:
        return row.Type;
    default:
        return QString();
    }
}

// ---- the interval pop-up -----------------------------------------------------------------

void IntervalChoiceModel::setIntervals(qint64 n) { setRows(rowsFor(std::max<qint64>(n, 0) + 1)); }

void IntervalChoiceModel::clear() { setRows(0); }

void IntervalChoiceModel::setRows(int rows)
{
    // Row k's text depends on k alone: rows that stay need no signal.
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

int IntervalChoiceModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

QVariant IntervalChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return index.row() == 0 ? QString() : QString::number(index.row());
}

RecordListModel *recordListModel(const QTableView *view)
{
    return view ? qobject_cast<RecordListModel *>(view->model()) : nullptr;
}

namespace {

void announceRows(QTableView *view, RowChange change, qint64 first, qint64 count)
{
    if (RecordListModel *rows = recordListModel(view)) {
        const QSignalBlocker quiet(view->selectionModel());
        rows->aboutTo(change, first, count);
    }
}

void announceReload(QTableView *view)
{
    if (RecordListModel *rows = recordListModel(view)) {
        const QSignalBlocker quiet(view->selectionModel());
        rows->aboutToReload();
    }
}

} // namespace

SectionChange::SectionChange(Window1 &)
    : exceptions_(std::uncaught_exceptions())
{}

SectionChange::~SectionChange()
{
    if (std::uncaught_exceptions() > exceptions_)
        return;
    for (QTableView *view : views_) {
        RecordListModel *rows = recordListModel(view);
        if (rows && rows->announcing()) {
            const QSignalBlocker quiet(view->selectionModel());
            rows->endAnnounced();
        }
    }
}

void SectionChange::remember(QTableView *view)
{
    for (QTableView *&kept : views_) {
        if (kept == view)
            return;
        if (!kept) {
            kept = view;
            return;
        }
    }
}

void SectionChange::rows(QTableView *view, RowChange change, qint64 first, qint64 count)
{
    remember(view);
    announceRows(view, change, first, count);
}

void SectionChange::reload(QTableView *view)
{
    remember(view);
    announceReload(view);
}

// ---- rows laid out while shown ----------------------------------------------------------

namespace {

// Gives the rows' header of the list view it is installed on the model back
// before the view is shown.
class RowsWhileShown : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *view = static_cast<QTableView *>(watched);
        QHeaderView *rows = view->verticalHeader();
        if (event->type() == QEvent::Show && rows->model() != view->model()) {
            rows->setModel(view->model());
            // As the table view set it up: the rows' header shares the
            // view's selection.
            rows->setSelectionModel(view->selectionModel());
            // Each setModel left the header a selection model of its own
            // (one for no model, one for the rows), which it never deletes:
            // without this every hide and show would leave two behind.
            deleteSelectionModelsMadeBy(rows);
        }
        return false;
    }

private:
    static void deleteSelectionModelsMadeBy(QHeaderView *rows)
    {
        const QList<QItemSelectionModel *> made = rows->findChildren<QItemSelectionModel *>(
            Qt::FindDirectChildrenOnly);
        for (QItemSelectionModel *m : made)
            if (m != rows->selectionModel())
                delete m;
    }
};

} // namespace

void layOutRowsOnlyWhileShown(QTableView *view)
{
    auto *follower = new RowsWhileShown(view);
    view->installEventFilter(follower);
    // Connected after the header, so that the header has seen that the rows
    // are about to go, and lets go of the model before they are gone.
    QObject::connect(view->model(), &QAbstractItemModel::rowsAboutToBeRemoved, follower, [view] {
        QHeaderView *rows = view->verticalHeader();
        if (!view->isVisible() && rows->model() == view->model())
            rows->setModel(nullptr);
    });
}

// ---- number columns ------------------------------------------------------------------------

void fitNumberColumn(QTableView *view, int column, qint64 largest)
{
    if (!view || largest < 1)
        return;
    // As the item view lays its text out: a margin on either side of the
    // text, and the grid line.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int needed = view->fontMetrics().horizontalAdvance(QString::number(largest)) + 2 * margin + 2;
    if (view->columnWidth(column) < needed)
        view->horizontalHeader()->resizeSection(column, needed);
}

} // namespace sectionlists
