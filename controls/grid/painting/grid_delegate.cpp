#include "controls/grid/painting/grid_delegate.h"

#include "controls/grid/grid.h"
#include "controls/grid/painting/cell_painter.h"

#include <QLineEdit>

namespace pellora {

GridDelegate::GridDelegate(TqxGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // The current cell is outlined while the grid has the focus and no edit box stands on it.
    const bool focusFrame =
        col == m_grid.Col() && row == m_grid.Row() && m_grid.hasFocus() && !m_grid.EditBox()->isVisible();
    PaintCell(*painter, m_grid, option.rect, col, row, focusFrame);
}

} // namespace pellora
