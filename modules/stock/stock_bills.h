#pragma once

// The bills that move or correct stock inside one organisation, without a partner: other stock-in and stock-out,
// the transfer between two warehouses, the stock-take and the cost-price adjustment. The bill base numbers, saves,
// audits and prints them; what each adds is its configuration and the few rules of its own. The server books the
// stock when a bill is audited: these windows never write it.

#include "shell/bill/bill.h"

namespace pellora::stock {

/// The bills that move goods, entered by style: stock-in, stock-out and transfer. A style typed while the
/// configuration fills default prices brings its purchase price as the stock price, and the grid's settings lead on
/// to the stock distribution.
class TfrmStockMove : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;

    /// After the inherited fields: the user's warehouse, organisation and employee.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// The default stock price of a typed style, by the purchase bills' rule (FillPurchasePrice()), then the inherited
    /// reaction, always.
    void OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value) override;
    /// The column settings, then the stock distribution where the user may open it.
    void ShowSetting() override;

protected:
    /// The configuration that the three share, for Init() after the inherited one: the header's fields from the
    /// warehouse on (`headFields`, then the remark and the common tail) and the detail columns around `qtyField`.
    void Configure(const QString& table, const QString& key, const QString& number, const QString& date,
                   const QString& billCode, TBillOption direction, const QString& qtyField,
                   const QString& wareHouseField, std::vector<FieldSpec> headFields);
};

/// "E03": other stock-in, subject to the maximum-stock check.
class TfrmTstStockIn : public TfrmStockMove {
    Q_OBJECT

public:
    using TfrmStockMove::TfrmStockMove;
    void Init() override;
};

/// "E04": other stock-out, subject to the negative- and minimum-stock checks.
class TfrmTstStockOut : public TfrmStockMove {
    Q_OBJECT

public:
    using TfrmStockMove::TfrmStockMove;
    void Init() override;
};

/// "E05": a transfer from one of the user's warehouses into any warehouse of the chain, never the same one.
class TfrmTstStockTransfer : public TfrmStockMove {
    Q_OBJECT

public:
    using TfrmStockMove::TfrmStockMove;
    void Init() override;
    /// The out-warehouse is offered from the user's warehouses, the in-warehouse from all of the chain's.
    void BeforeGetData(const TFieldInfo& fieldInfo) override;
    /// The same warehouse on both sides is refused, and the in-warehouse emptied.
    void AfterSetData(QObject& sender) override;

protected:
    /// Keeps the user's view of the warehouses, which the in-warehouse's pop-up widens.
    void FormShow() override;
    /// Gives the warehouses their view back.
    bool FormClose() override;

private:
    DataSet* m_warehouses = nullptr;
    QString m_ownWarehouses;
};

/// "E06": the stock-take, which may be entered before the system is enabled, since it records the opening stock. A
/// new count can start from the book stock of its warehouse.
class TfrmTstInventoryAdjust : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;
    void Init() override;
    /// After the inherited fields: the user's warehouse, organisation and employee.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// After the inherited insert: the book stock of the user's warehouse, when the user has one and wants it.
    void Insert() override;
    /// A warehouse picked offers its book stock; a style picked before any warehouse is refused.
    void AfterSetData(QObject& sender) override;

    /// Asks whether to start from the book stock of the warehouse, and fills the lines with it: counted and book
    /// quantity both the stock, the difference 0. Nothing changes when the user declines or the stock cannot be read.
    void FillInventory(const QString& wareHouseID);
};

/// "E07": the cost-price adjustment, entered per product: the stock's present cost price comes with the product, and
/// the user types the new one.
class TfrmTstCostAdjust : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;
    void Init() override;
    /// After the inherited fields: the user's warehouse, organisation and employee.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// A product picked in the lines: refused when an earlier line holds it, else its unit and present cost price.
    void AfterSetData(QObject& sender) override;
};

} // namespace pellora::stock
