#pragma once

#include <QStyledItemDelegate>

namespace pellora {

class TqxGrid;

/// Paints the data cells of a grid, so that the cost of painting follows the cells in view and not the rows held.
/// The grid does its own editing, so the delegate makes no editors.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(TqxGrid& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

private:
    TqxGrid& m_grid;
};

} // namespace pellora
