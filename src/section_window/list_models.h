#pragma once
// The models behind the section window's interval list, sample list and the
// sample page's interval pop-up. They hold no texts: each cell is made from
// the section when a view asks for it, so a list of a million intervals costs
// what its visible rows cost. An edit tells its model which rows it
// inserted, removed or changed, and the views redo only those.
//
// Each model keeps its own row count, which follows the section only through
// the calls below: a view must see the rows change between the begin and end
// signals of the change, never behind its back. As Qt asks, an insertion or
// removal is announced before the section changes (aboutTo, which sends the
// begin signal, while the rows still read as they were) and ended after it
// (apply); one that was not announced ends in a reset.

#include "model/section.h"
#include "toolkit/out_of_memory.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <optional>

class QTableView;
class Window1;

namespace sectionlists {

// How an edit of a few records changed a list's rows.
enum class RowChange { Inserted, Removed, Changed };

// Rows of one record each (an interval, a sample), record n in row n - 1.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    RecordListModel(const model::Section &section, const QStringList &headings, QObject *parent);

    QString heading(int column) const;
    void setHeading(int column, const QString &text); // ignored outside the columns
    QStringList headings() const { return headings_; }

    // Every row read again, as many as the section now holds: one reset,
    // begun by aboutToReload before the section changed when it was called,
    // otherwise now.
    void reload();
    void aboutToReload();
    // Before the section changes: `count` records will come in (Inserted)
    // or go (Removed) from number `first` on. Nothing for Changed.
    void aboutTo(RowChange change, qint64 first, qint64 count);
    // Whether a change was announced (aboutTo, aboutToReload) and not yet
    // ended; endAnnounced ends it as it was announced (a count that does not
    // follow ends in a reset), or the reset announced.
    bool announcing() const { return announced_.has_value() || resetBegun_; }
    void endAnnounced();
    // After the change aboutTo announced: the section holds the new records
    // (no longer holds the removed ones), and the records above them were
    // renumbered. Unannounced, a reset.
    void inserted();
    void removed();
    // Records first to last (numbers, clamped to the rows) changed.
    void changed(qint64 first, qint64 last);
    // After the section changed: the end of the insertion or removal
    // announced, or a change of `count` records from number `first` on
    // (nothing for none).
    void apply(RowChange change, qint64 first, qint64 count);

    // The text of one cell, "" outside the rows.
    QString cell(int row, int column) const;
    QStringList rowCells(int row) const; // empty outside the rows

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // The number of records the section holds now.
    virtual qint64 records() const = 0;
    // The text of record n (1..records()) in a column.
    virtual QString text(qint64 n, int column) const = 0;
    // A column whose cells also follow every record below them (a running
    // total); -1 none.
    virtual int runningColumn() const { return -1; }

    const model::Section &section_;

private:
    void tailChanged(int fromRow, int firstColumn, int lastColumn);

    // An insertion or removal announced and not yet ended.
    struct Announced {
        RowChange change;
        int from, count;
    };

    QStringList headings_;
    int rows_ = 0;
    std::optional<Announced> announced_;
    bool resetBegun_ = false;
};

// The interval list: number, thickness, running thickness from the base and
// the lithology or formation name (model::intervalListRow).
class IntervalListModel : public RecordListModel {
    Q_OBJECT

public:
    using RecordListModel::RecordListModel;

protected:
    qint64 records() const override;
    QString text(qint64 n, int column) const override;
    int runningColumn() const override { return 2; }
};

// The sample list: number, ID, interval, height above the section base and
// type (model::sampleListRow).
class SampleListModel : public RecordListModel {
    Q_OBJECT

public:
    using RecordListModel::RecordListModel;

protected:
    qint64 records() const override;
    QString text(qint64 n, int column) const override;
};

// The rows of the sample page's interval pop-up: none at all, or a blank row
// and then one row per interval, "1" to n, so that row k is interval k.
class IntervalChoiceModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setIntervals(qint64 n); // the blank row and n rows
    void clear();                // no row at all

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void setRows(int rows);
    int rows_ = 0;
};

// The interval or sample list model behind a view (nullptr if none).
RecordListModel *recordListModel(const QTableView *view);

// One change of a window's section, as the window's lists and its commands
// see it. Made before the section changes, it marks a change as begun
// (toolkit::ChangeBegun: from then on a failed allocation ends the program
// rather than be reported over a half-changed section). What the
// change will do to a list's rows is announced through it, before the
// section changes; when it goes, every announcement not yet ended by the
// list's refresh is ended (in a reset where the rows do not follow), also on
// an early return. Unwound by a throw it leaves the lists alone and ends the
// program.
class SectionChange {
public:
    explicit SectionChange(Window1 &w);
    ~SectionChange();
    SectionChange(const SectionChange &) = delete;
    SectionChange &operator=(const SectionChange &) = delete;

    // Announces to the view's list, before the section changes, the rows
    // the change will insert or remove (RecordListModel::aboutTo), or a
    // reset, while the view's selection stays quiet: the rows' moves are no
    // choice of the user's.
    void rows(QTableView *view, RowChange change, qint64 first, qint64 count);
    void reload(QTableView *view);

private:
    void remember(QTableView *view);

    toolkit::ChangeBegun begun_;          // goes last, after the lists were told
    std::array<QTableView *, 2> views_{}; // allocating nothing to remember
    int exceptions_;
};

// Lays out the view's rows only while it is shown. Qt's header of a table's
// rows walks every row on each removal of one (Qt 6.4): at a million
// intervals that costs milliseconds per list and per edit, paid again for
// each list behind a page the user is not looking at. When rows are about to
// go from a hidden view, its row header lets go of the model; before the
// view is shown again it takes the model back and lays out the rows anew,
// all of one height, which costs one pass over them. A hidden view whose
// rows only change or come in keeps its header as it is. The view itself,
// its selection and its columns follow the model throughout. The view's
// model must be set.
void layOutRowsOnlyWhileShown(QTableView *view);

// Widens a number column so that the text of `largest` is shown whole; a
// column already wide enough keeps its width.
void fitNumberColumn(QTableView *view, int column, qint64 largest);

} // namespace sectionlists
