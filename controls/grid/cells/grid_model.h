#pragma once

#include <QAbstractTableModel>

namespace pellora {

class TqxGrid;

/// The grid's data rows and scrolling columns as Qt's views see them: model row r is grid row r + 1 and model column
/// c is grid column c + 1, since the titles, the row numbers and the pinned totals are drawn around the rows in view.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(TqxGrid& grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The views learn of a change of the rows or columns in view, which the grid has already made.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsertRows(int first, int last) { beginInsertRows({}, first, last); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int first, int last) { beginRemoveRows({}, first, last); }
    void EndRemoveRows() { endRemoveRows(); }
    /// Cells of the grid changed, both ranges inclusive and in grid numbers.
    void CellsChanged(int firstCol, int lastCol, int firstRow, int lastRow);

private:
    TqxGrid& m_grid;
};

} // namespace pellora
