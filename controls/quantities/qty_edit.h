#pragma once

#include "controls/editors/inplace_edit.h"
#include "controls/grid/column.h"
#include "controls/quantities/qty_matrix.h"

namespace pellora {

/// The pop-up editor of one style's quantities as a matrix: its colours down, the sizes of its size group across, a
/// total for each colour and for each size. OK writes the matrix back into the bill's detail records, one per product,
/// and gives the receiving grid's edit box the style's total, which the grid takes when the user leaves the cell.
///
/// A key typed into a cell whose colour and size make no product is refused with "货品未定义". Enter is OK and Escape
/// Cancel, also while a cell is being typed into. Read-only, the matrix can be looked at and closed, and OK changes
/// nothing.
///
/// When the data names the records of the grid's rows (TQtyEditData::rowRecords), the matrix shows the cells of the
/// row that opened it, and OK hands each cell to them: the bill that keeps those records applies its own rules.
///
/// Colours and sizes are known by key throughout, so two with one name keep their own quantities. The shared tables
/// and the details keep their cursors and filters.
class TqxQtyEdit : public TqxInplaceEdit {
    Q_OBJECT

public:
    explicit TqxQtyEdit(QWidget* owner);

    /// The seven tables at once; none is owned.
    void SetData(const TQtyEditData& data) { m_data = data; }
    const TQtyEditData& Data() const { return m_data; }
    void SetStyles(DataSet* rows) { m_data.styles = rows; }
    void SetProducts(DataSet* rows) { m_data.products = rows; }
    /// The bill's detail records, which OK writes.
    void SetDetails(DataSet* rows) { m_data.details = rows; }
    void SetStyleColors(DataSet* rows) { m_data.styleColors = rows; }
    void SetGroupSizes(DataSet* rows) { m_data.groupSizes = rows; }
    void SetColors(DataSet* rows) { m_data.colors = rows; }
    void SetSizes(DataSet* rows) { m_data.sizes = rows; }

    const QString& StyleID() const { return m_styleID; }
    void SetStyleID(const QString& style) { m_styleID = style; }
    /// Shows only this colour of the style, and touches only its records; empty for all colours.
    const QString& ColorID() const { return m_colorID; }
    void SetColorID(const QString& color) { m_colorID = color; }
    /// The field of the details that holds the quantity, usually that of the quantity column.
    const QString& QtyField() const { return m_qtyField; }
    void SetQtyField(const QString& field) { m_qtyField = field; }
    /// The grid whose edit box receives the total. Without one, OK writes nothing back but tells the owner.
    TqxGrid* Grid() const { return m_target; }
    void SetGrid(TqxGrid* grid) { m_target = grid; }
    /// The row of the receiving grid that the matrix stands for, as the row records know it.
    int Row() const { return m_row; }
    void SetRow(int row) { m_row = row; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    /// What the matrix shows, by key.
    const QtyMatrix& Matrix() const { return m_matrix; }
    TqxGrid* MatrixGrid() const { return m_grid; }
    /// The grid columns of the matrix: a size's, from its position; and the colours' totals.
    int SizeCol(int size) const { return size + 1; }
    int TotalCol() const { return static_cast<int>(m_matrix.Sizes().size()) + 1; }
    int ColorRow(int color) const { return color + 1; }
    /// The cells that hold a quantity, by key, in the matrix's order: colours, and the sizes of each.
    std::vector<TQtyCell> Quantities() const;
    /// The style's total: the matrix's grand total.
    QString Total() const;

    /// Builds the matrix and fills it from the details, with the current cell on the first colour's first size.
    void Popup() override;
    void DoEvent() override;

private:
    void CheckProduct(QChar& key);

    TQtyEditData m_data;
    QString m_styleID;
    QString m_colorID;
    QString m_qtyField;
    QPointer<TqxGrid> m_target;
    int m_row = 0;
    bool m_readOnly = false;

    QtyMatrix m_matrix;
    TqxGrid* m_grid = nullptr;
};

} // namespace pellora
