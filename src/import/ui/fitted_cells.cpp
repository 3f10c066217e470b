#include "import/ui/fitted_cells.h"

#include "toolkit/text.h"

namespace importui {

void fitTextToCell(QStyleOptionViewItem &option)
{
    // A text is laid out whole before it is elided: what cannot show is
    // dropped first. The ellipsis Qt draws where the rest does not fit shows
    // that it goes on.
    const qsizetype fits = qsizetype(std::max(option.rect.width(), 0)) / 2 + 2;
    if (option.text.size() > fits)
        option.text = toolkit::shownPart(option.text, fits - 1) + QChar(0x2026);
}

void FittedCells::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    fitTextToCell(*option);
}

} // namespace importui
