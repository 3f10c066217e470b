#pragma once
// The list box of the platform layer: rows of text cells under column
// headings, shown by a QTableView. Rebuilding a list is one model reset
// (setRows); nothing makes an item per cell. Row selection belongs to the
// view, so the selection helpers below take the view.
//
// Beyond plain text cells a list can have one check-box column, editable
// columns and cell background colours; edits made by the user are reported by
// cellEdited.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>

#include <vector>

class QTableView;

namespace toolkit {

class ListboxModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ListboxModel(QObject *parent = nullptr);
    explicit ListboxModel(const QStringList &headings, QObject *parent = nullptr);

    // ---- columns ------------------------------------------------------------
    // Sets the headings and with them the number of columns. The rows are
    // kept, each cut or padded to the new number of cells.
    void setHeadings(const QStringList &headings);
    QStringList headings() const { return headings_; }
    QString heading(int column) const;
    void setHeading(int column, const QString &text); // ignored outside the columns

    // ---- rows -----------------------------------------------------------------
    // Replaces every row in one model reset. Each row is cut or padded to the
    // number of columns; check boxes are cleared and backgrounds removed.
    void setRows(std::vector<QStringList> rows);
    void clear();                                  // removes every row
    void appendRow(const QStringList &cells = {}); // one row at the end
    QStringList rowCells(int row) const;           // empty outside the rows

    // Cell text; reading outside the table gives the empty text, writing
    // outside it does nothing.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);

    // ---- check-box column ------------------------------------------------------
    void setCheckColumn(int column); // -1: none
    int checkColumn() const { return checkColumn_; }
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);

    // ---- editable cells -----------------------------------------------------------
    void setColumnEditable(int column, bool editable);
    bool isColumnEditable(int column) const;

    // ---- cell backgrounds ------------------------------------------------------------
    // An invalid colour removes the cell's own background.
    void setCellBackground(int row, int column, const QColor &colour);
    QColor cellBackground(int row, int column) const;

    // ---- QAbstractTableModel ------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The user changed the text or the check box of a cell.
    void cellEdited(int row, int column);

private:
    bool inTable(int row, int column) const;
    void fitRow(QStringList &cells) const;
    static quint64 key(int row, int column)
    {
        return (quint64(quint32(row)) << 32) | quint32(column);
    }

    QStringList headings_;
    std::vector<QStringList> rows_;
    std::vector<char> checked_; // one per row
    int checkColumn_ = -1;
    std::vector<char> editable_; // one per column
    QHash<quint64, QColor> backgrounds_;
};

// How a list box looks and behaves; applied once by setUpListbox.
struct ListboxOptions {
    QStringList headings;
    std::vector<int> widthPercents;  // per column, of the list's inner width
    bool multipleSelection = false;  // several rows at once, else at most one
    bool resizableColumns = true;    // the user can drag a heading's border
    bool dottedColumnLines = true;   // thin dotted lines between the cells
};

// Gives the view a new ListboxModel with the options' headings and sets the
// view up as a list box: whole-row selection, no sorting, no row dragging, no
// editing unless the model makes a column editable, no horizontal scroll bar,
// a vertical one while the rows do not fit. Returns the model.
ListboxModel *setUpListbox(QTableView *view, const ListboxOptions &options);
// The same for a list whose rows come from a model of the caller's (one that
// answers data() from its own records rather than holding texts); the model
// gives the headings. The view takes the model over when it has no parent.
void setUpListbox(QTableView *view, QAbstractItemModel *model, const ListboxOptions &options);

// The list box model behind a view set up by setUpListbox (nullptr if none).
ListboxModel *listboxModel(const QTableView *view);

// Row selection of the view; rows outside the list count as unselected and
// selecting them does nothing.
bool isRowSelected(const QTableView *view, int row);
void setRowSelected(QTableView *view, int row, bool selected);
void deselectAllRows(QTableView *view);
int lowestSelectedRow(const QTableView *view); // -1 when none is selected
std::vector<int> selectedRows(const QTableView *view); // ascending
// The number (from 1) of the highest record among nRecords whose row is
// selected; 0 for none.
qint64 highestSelectedRecord(const QTableView *view, qint64 nRecords);

// The first row shown (the vertical scroll position).
int scrollPosition(const QTableView *view);
void setScrollPosition(QTableView *view, int row);

} // namespace toolkit
