#pragma once

#include <QString>

#include <vector>

namespace pellora {

/// The texts of a grid's cells, addressed by column and row as the grid numbers them, titles in row 0.
///
/// Stored by column, so that a column is read and summed in one stride. A cell outside the grid reads as empty.
class CellStore {
public:
    int ColCount() const { return static_cast<int>(m_columns.size()); }
    int RowCount() const { return m_rowCount; }
    void SetColCount(int count);
    void SetRowCount(int count);

    const QString& At(int col, int row) const
    {
        static const QString kEmpty;
        return Contains(col, row) ? m_columns[col][row] : kEmpty;
    }
    /// Outside the grid, nothing happens.
    void Set(int col, int row, QString text)
    {
        if (Contains(col, row))
            m_columns[col][row] = std::move(text);
    }
    bool Contains(int col, int row) const { return col >= 0 && col < ColCount() && row >= 0 && row < m_rowCount; }

    /// A new empty column at this place; those after it move right.
    void InsertColumn(int col);
    /// Removes the row; those below it move up.
    void RemoveRow(int row);
    /// The texts of a row, by column.
    std::vector<QString> RowTexts(int row) const;
    /// Empties the cells of these columns in these rows, both ranges inclusive.
    void Clear(int firstCol, int lastCol, int firstRow, int lastRow);

private:
    std::vector<std::vector<QString>> m_columns;
    int m_rowCount = 0;
};

} // namespace pellora
