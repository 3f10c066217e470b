#pragma once
// The model behind the preview grid of the "Parse Text File" dialog: the
// rows of a column file with a check box each. The cells stay places in the
// file's text (columns::PreviewTable) and become texts only when the view
// shows them, so a file of many thousand lines opens at once.

#include "import/columns/column_scan.h"

#include <QAbstractTableModel>

#include <vector>

namespace columnsui {

class PreviewModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PreviewModel(QObject *parent = nullptr);

    // Replaces every row in one reset; every row starts checked.
    void setTable(columns::PreviewTable table);
    const columns::PreviewTable &table() const { return table_; }

    // One check box per row, in column 0.
    const std::vector<bool> &checks() const { return checked_; }
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    columns::PreviewTable table_;
    std::vector<bool> checked_;
};

} // namespace columnsui
