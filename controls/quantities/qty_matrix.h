#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pellora {

class DataSet;
struct TQtyEditData;

/// One cell of a colour-by-size matrix that holds a quantity.
struct TQtyCell {
    QString colorID;
    QString sizeID;
    /// Empty when the style has no product in this colour and size.
    QString productID;
    /// As typed: a whole number.
    QString qty;
};

/// The records behind one row of a bill's grid, as the bill keeps them. The quantity editor of the row reads its cells
/// and writes them back through this, and the bill's own rules decide how a cell's quantity is spread over the row's
/// records of its product, and whether a cell emptied or set to 0 keeps its record.
class TQtyRowRecords {
public:
    virtual ~TQtyRowRecords() = default;
    /// What the row's cell of a colour and a size shows; empty when the row holds no record of that product.
    virtual QString CellQuantity(int row, const QString& colorID, const QString& sizeID) = 0;
    /// Brings the row's records of the cell's product in step with the cell: `qty` is what it holds now, none when it
    /// was emptied. The cell always has a product.
    virtual void SetCellQuantity(int row, const TQtyCell& cell, std::optional<qint64> qty) = 0;

protected:
    TQtyRowRecords() = default;
    TQtyRowRecords(const TQtyRowRecords&) = default;
    TQtyRowRecords& operator=(const TQtyRowRecords&) = default;
};

/// The colour-by-size matrix of one style: its colours down, the sizes of its size group across, each known by its
/// key, and the product of every cell. It reads the shared tables of TQtyEditData through views of its own, so their
/// cursors, filters and orders stay as they were, and it reads and writes the quantities of a bill's detail records.
/// It needs no window: the quantity editor shows it.
class QtyMatrix {
public:
    struct Member {
        QString key;
        QString name;
    };

    QtyMatrix() = default;
    /// The style's colours (only `colorID` when one is given) and sizes in their order. Nothing when the data lacks a
    /// table or the style is not among the styles. Throws Error when a table lacks a field the matrix reads.
    QtyMatrix(const TQtyEditData& data, const QString& styleID, const QString& colorID = {});

    bool HasStyle() const { return m_hasStyle; }
    const QString& StyleID() const { return m_styleID; }
    /// The style's size group.
    const QString& GroupID() const { return m_groupID; }
    const std::vector<Member>& Colors() const { return m_colors; }
    const std::vector<Member>& Sizes() const { return m_sizes; }
    /// The product of a cell, by the positions of its colour and size; empty when there is none.
    QString Product(int color, int size) const;

    /// The filter of the detail records that the matrix shows: the style's, and the colour's when one was given.
    QString DetailFilter() const;
    /// The quantity of every cell in the detail records, by colour and then size; empty where there is no record.
    std::vector<std::vector<QString>> Quantities(const DataSet& details, const QString& qtyField) const;

    /// Brings the detail records in step with the cells, given as (colour, size) -> text: an empty cell or "0" deletes
    /// its record, another quantity changes the record or adds one, also "0" for a cell without a record. The records
    /// of other styles and colours are not touched, and the details' filter and current row stay as they were.
    ///
    /// Every cell is checked before anything is written: a text that is no whole number, or a quantity in a cell
    /// without a product, throws Error and changes nothing.
    void WriteBack(DataSet& details, const QString& qtyField,
                   const std::function<QString(int color, int size)>& cell) const;
    /// Checks every cell as WriteBack() does, then hands each cell that has a product to `write`, in the matrix's
    /// order, with its quantity: none when the cell is empty. A quantity in a cell without a product throws Error, and
    /// nothing is handed on.
    void WriteCells(const std::function<QString(int color, int size)>& cell,
                    const std::function<void(const TQtyCell& cell, std::optional<qint64> qty)>& write) const;

private:
    /// The cell's text as a whole number, none when it is empty; throws Error when it is no whole number.
    std::optional<qint64> Parsed(int color, int size, const QString& text) const;
    static QString CellKey(const QString& colorID, const QString& sizeID);

    bool m_hasStyle = false;
    QString m_styleID;
    QString m_colorID;
    QString m_groupID;
    std::vector<Member> m_colors;
    std::vector<Member> m_sizes;
    /// The style's products by CellKey().
    QHash<QString, QString> m_products;
};

} // namespace pellora
