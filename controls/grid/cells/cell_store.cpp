/*
 * Resizes, shifts and empties the column vectors that hold the cell texts. Every change of shape
 * leaves each column m_rowCount long, because Contains checks a row against that one count before
 * a column is indexed.
 */
#include "controls/grid/cells/cell_store.h"

#include <algorithm>

namespace pellora {

void CellStore::SetColCount(int count)
{
    m_columns.resize(std::max(count, 0), std::vector<QString>(m_rowCount));
}

void CellStore::SetRowCount(int count)
{
    m_rowCount = std::max(count, 0);
    for (std::vector<QString>& column : m_columns)
        column.resize(m_rowCount);
}

void CellStore::InsertColumn(int col)
{
    // With 5 columns, 9 becomes 5 and appends, while -1 becomes 0 and inserts in front.
    col = std::clamp(col, 0, ColCount());
    m_columns.insert(m_columns.begin() + col, std::vector<QString>(m_rowCount));
}

void CellStore::RemoveRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    for (std::vector<QString>& column : m_columns)
        column.erase(column.begin() + row);
    --m_rowCount;
}

std::vector<QString> CellStore::RowTexts(int row) const
{
    std::vector<QString> texts;
    texts.reserve(m_columns.size());
    for (int col = 0; col < ColCount(); ++col)
        texts.push_back(At(col, row));
    return texts;
}

void CellStore::Clear(int firstCol, int lastCol, int firstRow, int lastRow)
{
    // After the cut a range may end before it starts, as rows 6 to 5 do, and then nothing is
    // emptied.
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, ColCount() - 1);
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, m_rowCount - 1);
    for (int col = firstCol; col <= lastCol; ++col) {
        for (int row = firstRow; row <= lastRow; ++row)
            m_columns[col][row].clear();
    }
}

} // namespace pellora
