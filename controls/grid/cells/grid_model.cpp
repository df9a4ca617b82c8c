/*
 * Answers Qt's views from the grid and stores no cell text itself, shifting model numbers by one
 * to reach grid numbers. Titles and row numbers come from grid row 0 and column 0 through
 * headerData. Changed texts are announced by CellsChanged, which shifts the other way.
 */
#include "controls/grid/cells/grid_model.h"

#include "controls/grid/grid.h"

#include <algorithm>

namespace pellora {

GridModel::GridModel(TqxGrid& grid) : QAbstractTableModel(&grid), m_grid(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : std::max(m_grid.LastDataRow(), 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_grid.ColCount() - 1, 0);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.CellText(col, row);
    case Qt::EditRole:
        return m_grid.Cells(col, row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_grid.GetColumns(col)->Alignment() | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? m_grid.CellText(section + 1, 0) : m_grid.CellText(0, section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::CellsChanged(int firstCol, int lastCol, int firstRow, int lastRow)
{
    const int rows = rowCount();
    const int cols = columnCount();
    // With 10 model rows, grid rows 1 to 12 become model rows 0 to 9. Column 0 alone becomes first
    // 0 and last -1, so no signal goes out for cells that have no model index.
    firstRow = std::max(firstRow, 1) - 1;
    lastRow = std::min(lastRow - 1, rows - 1);
    firstCol = std::max(firstCol, 1) - 1;
    lastCol = std::min(lastCol - 1, cols - 1);
    if (firstRow <= lastRow && firstCol <= lastCol)
        emit dataChanged(index(firstRow, firstCol), index(lastRow, lastCol), {Qt::DisplayRole});
}

} // namespace pellora
