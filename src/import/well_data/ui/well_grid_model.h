#pragma once
// The model behind the grid of the "Add Well Data" sheet: the pasted rows
// (welldata::WellGrid) under a number of columns without heading texts. Each
// row holds only its own cells and a cell beyond them reads as empty, so a
// wide line costs no more than its own text. Every cell can be edited.

#include "import/well_data/well_table.h"

#include <QAbstractTableModel>

namespace welldataui {

class WellGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit WellGridModel(int columns, QObject *parent = nullptr);

    // Replaces every row in one reset, under the given number of columns.
    void setGrid(welldata::WellGrid grid, int columns);
    const welldata::WellGrid &grid() const { return grid_; }

    // A cell's text; the empty text outside the table and beyond a row's cells.
    QString cell(int row, int column) const;
    // The cells a row holds (not padded to the columns).
    QStringList rowCells(int row) const { return grid_.rowCells(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    welldata::WellGrid grid_;
    int columns_ = 0;
};

} // namespace welldataui
