#pragma once

// The quantities that went in and out of the chosen warehouses in a period, and the stock they hold now, each
// grouped by one attribute of the goods.

#include "controls/grid/column.h"
#include "controls/quantities/qty_matrix.h"
#include "modules/analysis/analysis_query.h"

#include <QHash>

namespace pellora {

/// The in/out quantities: the grouping's columns, then one whole-number column for each quantity the procedure
/// returns (every field after the first whose name begins with "qty").
class TfrmSPstInOutQuery : public analysis::TfrmAnalysisQuery {
    Q_OBJECT

public:
    explicit TfrmSPstInOutQuery(QWidget* owner = nullptr);

    /// After the base's: the subtree's warehouses, and the seasons' names on the empty grid.
    void FormShow() override;

protected:
    void DefineColumns(TqxGrid& grid) override;
};

/// The quantities that one grid row of the stock analysis stands for, by colour and size: the sum over the records
/// folded into it, whatever warehouse each comes from. The matrix of the row only shows them.
class StyleRunQuantities : public TQtyRowRecords {
public:
    void Clear() { m_rows.clear(); }
    void Add(int row, const QString& colorID, const QString& sizeID, qint64 qty);
    QString CellQuantity(int row, const QString& colorID, const QString& sizeID) override;
    void SetCellQuantity(int row, const TQtyCell& cell, std::optional<qint64> qty) override;

private:
    static QString CellKey(const QString& colorID, const QString& sizeID);

    QHash<int, QHash<QString, qint64>> m_rows;
};

/// The present stock per warehouse. Grouped by style, the procedure's rows of one style, colour, size and warehouse
/// fold into one row per run of the style, whose quantity opens the style's colour-by-size matrix.
class TfrmSPanStockAnalysis : public analysis::TfrmAnalysisQuery {
    Q_OBJECT

public:
    explicit TfrmSPanStockAnalysis(QWidget* owner = nullptr);

    /// After the base's: the user's warehouse as the scope, and the cached tables behind the matrix.
    void FormShow() override;
    /// The grouping's columns; grouped by style the window folds the rows itself, otherwise the base binds them.
    void FillGrid() override;

    /// The tables that the quantity matrix of a row reads.
    const TQtyEditData& AData() const { return m_qtyData; }

protected:
    void DefineColumns(TqxGrid& grid) override;

private:
    void FoldByStyle(TqxGrid& grid);

    TQtyEditData m_qtyData;
    StyleRunQuantities m_runQuantities;
};

} // namespace pellora
