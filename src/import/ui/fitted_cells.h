#pragma once
// The grids of the column and well imports draw a cell cut to what its
// column can show, so that a cell of a long line is shaped like a short one.

#include <QStyledItemDelegate>

namespace importui {

/// Cuts the option's text to what its rectangle can show, with "…" where
/// it was cut: no glyph is taken as narrower than 2 pixels.
void fitTextToCell(QStyleOptionViewItem &option);

/// A delegate that draws every cell's text fitted to its cell.
class FittedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace importui
