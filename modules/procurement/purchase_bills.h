#pragma once

#include "shell/bill/bill.h"

namespace pellora {

/// What the three purchase bills share: a new bill belongs to the user's organisation, and a style typed into a line
/// brings its purchase price when the configuration's `defaultPrice` is on. No price list is consulted: what the
/// chain pays a supplier is the style's own.
class TfrmPurchaseBill : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;

    /// After the inherited fields: the user's organisation.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// The style's purchase price into the line's unit price (FillPurchasePrice()), then the inherited reaction.
    void OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value) override;

protected:
    /// The columns of every purchase bill's lines after the style: unit, quantity, price, tax rate, discount and the
    /// amount. `quantityWidth` is the quantity's and the price's width.
    void AddLineColumns(int styleWidth, int quantityWidth);
};

/// A purchase bill that moves goods, whose lines come from source bills of its supplier: picking asks for the
/// supplier first, and the related topics offer the goods' distribution over the warehouses.
class TfrmSupplierSourcedBill : public TfrmPurchaseBill {
    Q_OBJECT

public:
    using TfrmPurchaseBill::TfrmPurchaseBill;
    /// Without a supplier there is nothing to pick from: the user is told to choose one, and no picker opens.
    void spbSelectBillClick() override;

protected:
    /// Where the bill is kept and how its goods move.
    struct StockBillSpec {
        QString tableName;
        QString keyField;
        QString codeField;
        QString dateField;
        QString detailTableName;
        QString billCode;
        TBillOption direction;
    };
    /// The receipt's and the return's description: the bill's table with the organisation and the warehouse, its
    /// `fields`, and the list of the organisation, the warehouse and the settle method after the supplier, each shown
    /// by its record; lines in a stock direction counted by `qty`.
    void DescribeStockBill(const StockBillSpec& spec, std::vector<FieldSpec> fields);
    /// Lines come from the supplier's audited bills of `className` (in `table`) by `detailCommand`: the quantity,
    /// the style, unit, price, tax rate and discount, then the picked bill's `key` and `number`.
    void PickFrom(const QString& className, const QString& table, const QString& detailCommand, const QString& key,
                  const QString& number);
    /// Offers the stock distribution under the related topics.
    void AddDistributeTopic();
    /// Opens the stock distribution beside the bill, when the user may use it.
    void mntDistributeClick();

private:
    /// Whether a supplier is chosen; tells the user to choose one when not.
    bool SupplierChosen();
};

/// The purchase order: what the chain orders from a supplier, with the deposit paid ahead. Receipts pick their lines
/// from it once it is audited, and the server keeps on each line what has been received.
class TfrmTprOrders : public TfrmPurchaseBill {
    Q_OBJECT

public:
    using TfrmPurchaseBill::TfrmPurchaseBill;
    void Init() override;
};

/// The receipt of goods into a warehouse, picked from the supplier's audited orders or typed. Its audit brings the
/// goods into stock at their cost before tax, and bills the chain for them: what is not paid with it is payable.
class TfrmTprReceival : public TfrmSupplierSourcedBill {
    Q_OBJECT

public:
    using TfrmSupplierSourcedBill::TfrmSupplierSourcedBill;
    void Init() override;
};

/// The return of received goods to the supplier, picked from the supplier's audited receipts. Its type says whether
/// the supplier pays the goods back in money ("退现款") or they are offset against what is payable ("冲应付款"); the
/// pop-up offers only those two.
class TfrmTprRejects : public TfrmSupplierSourcedBill {
    Q_OBJECT

public:
    using TfrmSupplierSourcedBill::TfrmSupplierSourcedBill;
    void Init() override;
    /// Narrows the return types to the two that a return to a supplier has.
    void BeforeGetData(const TFieldInfo& fieldInfo) override;
    /// A refund in money opens the money fields; an offset closes and empties them.
    void EditExist(const TFieldInfo& fieldInfo) override;

protected:
    void FormShow() override;
    /// Puts back the return types' filter as the window found it.
    bool FormClose() override;

private:
    /// The shared cached return types, narrowed while the window is open.
    DataSet* m_rejectTypes = nullptr;
    QString m_rejectTypesFilter;
};

} // namespace pellora
