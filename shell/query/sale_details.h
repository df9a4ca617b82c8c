#pragma once

// The sale viewer: till sales and their lines, which the till shows for a recall and the reports for a sale they
// list.

#include "runtime/forms/basic.h"

#include <memory>

class QPushButton;

namespace pellora {

class DataSet;
class TqxGrid;

/// Till sales and their lines, one above the other: the held sales that the till recalls, today's stored sales, or a
/// sale that a report lists. Selecting a sale in the upper grid shows its lines in the lower one; on show the first
/// sale is selected. The caller sets the caption and both data sets, which it keeps, shows it modally and, for a
/// recall, reads the sale shown (SelectedSale()) and the lower grid. The lines are shown through a copy of their own:
/// the lines' filter and cursor stay as the caller left them, while the sales' cursor stands on the sale selected.
class TfrmRetailDetails : public TfrmBasic {
    Q_OBJECT

public:
    explicit TfrmRetailDetails(QWidget* owner = nullptr);
    ~TfrmRetailDetails() override;

    void FormCreate() override;

    /// The sales: `slID`, `slNo`, `dateSelled`, `actTotal`, `amountCash`, `amountBank`, `amountCard`, `amountBill`,
    /// `remark`.
    void SetMDataSet(DataSet* sales);
    /// Their lines: `slID`, `productID`, `productNo`, `productName`, `brandPrice`, `disCount`, `actPrice`,
    /// `unitPrice`, `qty`, `remark`. The amount of a line is its actual price times its quantity.
    void SetDDataSet(DataSet* lines);
    /// Whether "确定(&Y)" closed it, rather than "关闭(&N)" or Escape.
    bool ResultOK() const { return m_resultOK; }
    /// The key of the sale whose lines the lower grid shows: the one selected, or the first when none was; empty
    /// when there is no sale.
    QString SelectedSale() const { return m_selected; }

    /// Rows 1 to RowCount - 3 hold the sales, one each, and the lines of the sale shown.
    TqxGrid* UpperGrid() const { return m_upper; }
    TqxGrid* LowerGrid() const { return m_lower; }

protected:
    void FormKeyDown(QKeyEvent& key) override;
    void showEvent(QShowEvent* event) override;

private:
    /// Fills both grids afresh and selects the first sale.
    void FormShow();
    /// The upper grid's row selection: shows the lines of the sale in that row.
    void OnSelectGridCell(int row, bool& canSelect);
    void ShowSale(int row);
    void spbOKClick();
    void spbCancleClick();

    DataSet* m_sales = nullptr;
    DataSet* m_lines = nullptr;
    /// The lines of the sale shown.
    std::unique_ptr<DataSet> m_saleLines;
    TqxGrid* m_upper = nullptr;
    TqxGrid* m_lower = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_selected;
    bool m_resultOK = false;
};

/// Shows the stored till sale of the key and its lines in the sale viewer, modally in front of `owner`, which holds
/// the cache; "没有找到这张零售单" when the server has no such sale.
void ShowTillSale(TfrmBasic& owner, const QString& sale);

} // namespace pellora
