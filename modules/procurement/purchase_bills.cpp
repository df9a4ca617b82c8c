// The purchase order, the receipt of goods and the return to the supplier: their headers, lines and lists, the
// purchase price that typed lines take, the source bills that receipts and returns pick from, and the return types.
#include "modules/procurement/purchase_bills.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/field_names.h"
#include "shell/main/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <optional>

namespace pellora {
namespace {

// Where the header's fields stand: three columns of fields below the bill's number and date, and the operator and
// the checker among the lines, from where the bill base moves them into the band below them.
constexpr int kHeaderHeight = 140;
// The footer fields use these lefts too, so a bill can have at most three of them, while the
// header fields wrap to a new row after every third.
constexpr int kFieldLefts[] = {90, 355, 620};
constexpr int kFieldTop = 130;
constexpr int kFieldRowHeight = 25;
constexpr int kFieldWidth = 150;
constexpr int kFooterTop = 400;

const QString kSuppliers = QStringLiteral("TprSuppliers:supplierID:supplierNo:supplierNameBrief");
const QString kOrganizationLookup = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");
const QString kWarehouses = QStringLiteral("TstWarehouses:warehouseID:warehouseNo:warehouseName");
const QString kSettleMethods = QStringLiteral("TbsSettleMethods:methodID:methodNo:methodName");
const QString kEmployees = QStringLiteral("TbsEmployees:empID:empNo:empName");
/// The receipt and the return show an account by its number, with the bank as its name.
const QString kAccountsByNumber = QStringLiteral("TbsBankAccounts:accountID:accountNo:bank");

/// The header's fields in tab order, placed in the three columns; a footer field goes below the lines.
class HeaderFields {
public:
    // Places the field by how many header fields came before it, so the order of the calls decides
    // both the tab order and the position. The fourth field has m_placed 3, which gives column 0
    // and row 1, and so stands at 90, 155.
    void Add(FieldSpec field)
    {
        // The tab order counts header and footer fields together, while m_placed counts the header
        // fields alone. A footer field therefore leaves no gap in the columns.
        field.order = m_order++;
        const int column = m_placed % 3;
        const int row = m_placed / 3;
        ++m_placed;
        field.bounds = {kFieldLefts[column], kFieldTop + row * kFieldRowHeight, kFieldWidth, 16};
        m_fields.push_back(std::move(field));
    }
    // Call this after the last Add, or the footer comes before header fields in the tab order. The
    // left edge is read straight from kFieldLefts without wrapping, so a fourth footer field would
    // read past its end.
    void AddFooter(FieldSpec field)
    {
        field.order = m_order++;
        field.bounds = {kFieldLefts[m_footers++], kFooterTop, kFieldWidth, 16};
        m_fields.push_back(std::move(field));
    }
    // Hands the fields over by moving them out, so it is called once, when the list is complete.
    std::vector<FieldSpec> Take() { return std::move(m_fields); }

private:
    std::vector<FieldSpec> m_fields;
    int m_order = 0;
    int m_placed = 0;
    int m_footers = 0;
};

/// The user who entered the bill, and the one who audited it, whom the server writes.
void AddOperatorAndChecker(HeaderFields& fields)
{
    fields.AddFooter(Lookup("operator", kEmployees));
    fields.AddFooter(Lookup("checker", kEmployees, FieldMark::ReadOnly));
}

/// The list's columns after the bill's number, date and supplier, whose lookup columns show the record they name.
void DescribeList(TfrmDocument& window, const std::vector<std::pair<QString, QString>>& lookups)
{
    // Describe has to run first, because it names the columns that the lookups are attached to
    // here.
    TqxGrid& list = *window.MasterGrid();
    list.Columns(1)->SetWidth(120);
    ShowLookedUp(list, "supplierID", kSuppliers);
    for (const auto& [field, lookup] : lookups)
        ShowLookedUp(list, field, lookup);
}

/// The header's fields that the receipt and the return start with: the supplier, the organisation, the warehouse and
/// how the money goes.
HeaderFields StockBillFields()
{
    // These five fields fill the first row and two places of the second. The first field that a
    // caller adds lands at 620, 155, and the next one starts the third row at 90, 180.
    HeaderFields fields;
    fields.Add(Lookup("supplierID", kSuppliers, FieldMark::Required));
    // Read-only because a new bill takes its organisation from the user in InsertSystemField.
    fields.Add(Lookup("orgID", kOrganizationLookup, FieldMark::ReadOnly));
    fields.Add(Lookup("warehouseID", kWarehouses, FieldMark::Required));
    fields.Add(Lookup("methodID", kSettleMethods));
    fields.Add(Lookup("accountID", kAccountsByNumber));
    return fields;
}

// A return to a supplier is either paid back in money or offset against what is payable.
const QString kSupplierRejectTypes = QStringLiteral(" rejectTypeNo = '0001' or rejectTypeNo = '0002'");
// Both texts are compared with what the reject type field shows, so they must match the type names
// in TbsRejectTypes exactly. A renamed type would no longer switch the payment fields.
const QString kRefund = QStringLiteral("退现款");
const QString kOffset = QStringLiteral("冲应付款");

// Appends the column at the right end, so the order of the calls decides the number by which a
// formula refers to it. A width of 0 leaves the width that the grid gives a new column, and -1 is
// passed for key columns that stay hidden.
TqxColumn& AddColumn(TqxGrid& grid, const QString& field, int width = 0)
{
    TqxColumn& column = *grid.AddColumn();
    column.SetFieldName(field);
    if (width != 0)
        column.SetWidth(width);
    return column;
}

/// What later bills have taken of a line, which the server keeps: shown and added up, never typed.
void AddCarriedColumn(TqxGrid& grid, const QString& field, TQtyEditData* data)
{
    TqxColumn& carried = AddColumn(grid, field, 60);
    carried.SetColumnType(ctQty);
    carried.SetReadOnly(true);
    carried.SetSumOn(true);
    carried.SetData(data);
}

} // namespace

void TfrmPurchaseBill::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    // The inherited fields come first, so the user's organisation is what remains in orgID.
    // Without a cache the field keeps whatever the inherited call left there.
    TfrmBill::InsertSystemField(dataSet, keyField);
    if (Cache() != nullptr)
        dataSet.Set("orgID", Cache()->OrgID());
}

void TfrmPurchaseBill::OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value)
{
    // Runs for every cell that the grid reports, as nothing is filtered here. The price is filled
    // in before the inherited reaction, which then finds the line with its price.
    FillPurchasePrice(grid, col, row, "unitPrice");
    TfrmBill::OnSetDetailGridCell(grid, col, row, value);
}

// Call this before any other line column is added. The style takes column 1, which the grid
// already has, and then come the unit 2, quantity 3, price 4, tax rate 5, discount 6 and amount 7.
// The amount's formula relies on these numbers.
void TfrmPurchaseBill::AddLineColumns(int styleWidth, int quantityWidth)
{
    TqxGrid& grid = *Grid();
    TqxColumn& style = *grid.Columns(1);
    style.SetFieldName("styleID");
    style.SetDisplayFieldName("styleNo");
    style.SetCodeFieldName("styleName");
    style.SetLookupTable("TbsStyles");
    style.SetWidth(styleWidth);

    TqxColumn& unit = AddColumn(grid, "unitID");
    unit.SetLookupTable("TbsUnits");
    unit.SetCodeFieldName("unitNo");
    unit.SetDisplayFieldName("unitName");
    unit.SetAllowNull(false);

    TqxColumn& quantity = AddColumn(grid, "qty", quantityWidth);
    quantity.SetColumnType(ctQty);
    quantity.SetSumOn(true);
    quantity.SetAllowNull(false);
    quantity.SetData(AData());

    TqxColumn& price = AddColumn(grid, "unitPrice", quantityWidth);
    price.SetIsCurrency(true);
    price.SetAllowNull(false);

    TqxColumn& taxRate = AddColumn(grid, "taxRate");
    taxRate.SetIsPercent(true);
    // With this default and the discount's 100, a line on which neither is typed amounts to
    // quantity times price.
    taxRate.SetDefaultValue("0");

    TqxColumn& discount = AddColumn(grid, "discount");
    discount.SetIsPercent(true);
    discount.SetDefaultValue("100");

    // Quantity x price x (1 + tax rate / 100) x discount / 100, the percents whole: "100" is no discount.
    TqxColumn& amount = AddColumn(grid, "amount");
    // C3 is the quantity, C4 the price, C5 the tax rate and C6 the discount. Ten pieces at 20 with
    // 13 percent tax and a discount of 90 come to 200 x 1.13 x 0.9 = 203.4. A column inserted
    // before these would shift the numbers without any error.
    amount.SetFormula("[C3]*[C4]*(1+[C5]/100)*[C6]/100");
    amount.SetSumOn(true);
    amount.SetIsMutiCurrency(true);
}

// What the receipt and the return have in common. The key, code and date fields, the tables, the
// bill code and the direction come from the spec, while the organisation, warehouse and quantity
// fields are fixed, so both tables must use those names.
void TfrmSupplierSourcedBill::DescribeStockBill(const StockBillSpec& spec, std::vector<FieldSpec> fields)
{
    Describe(
        {.tableName = spec.tableName,
         .keyField = spec.keyField,
         .codeField = spec.codeField,
         .dateField = spec.dateField,
         .orgField = "orgID",
         .wareHouseField = "warehouseID",
         .fields = std::move(fields),
         .columns = {{spec.dateField, 80}, {"supplierID", 80}, {"orgID", 80}, {"wareHouseID", 80}, {"methodID", 80}}});
    DescribeList(*this, {
                            {"orgID", "TbsOrganizations:orgID:orgNO:orgName"},
                            {"wareHouseID", "TstWarehouses:wareHouseID:wareHouseNO:wareHouseName"},
                            {"methodID", "TbsSettleMethods:methodID:methodNO:methodName"},
                        });
    SetDetailTableName(spec.detailTableName);
    SetBillCode(spec.billCode);
    // Starts from the options already set, so that those of the inherited Init survive. The
    // purchase order adds neither of the two below, as it moves no stock.
    TBillOptions options = Options();
    options.Add(boInventory);
    options.Add(spec.direction);
    SetOptions(options);
    SetQtyField("qty");
    SetHeaderHeight(kHeaderHeight);
}

// The key and number are the line fields that remember the source bill, so each must also be a
// column of the lines. The detail command brings placeholders of its own for the table, the field
// and its value.
void TfrmSupplierSourcedBill::PickFrom(const QString& className, const QString& table, const QString& detailCommand,
                                       const QString& key, const QString& number)
{
    static const QString kPicked = QStringLiteral("qty,styleID,unitID,qty,unitPrice,taxRate,discount");
    SetSelectBillClassName(className);
    // The supplier's placeholder stays in the text and is filled at the pick. This is why
    // spbSelectBillClick insists on a supplier first: without one the condition would have no key
    // to compare with.
    SetMasterCommand("Select * From " + table + " Where supplierID=%supplierID% and status in ('C','R')");
    SetDetailCommand(detailCommand);
    SetSourceFieldList(kPicked);
    SetDestFieldList(kPicked + "," + key + "," + number);
}

void TfrmSupplierSourcedBill::AddDistributeTopic()
{
    auto* distribute = new QAction("库存分布", popTopicGroup());
    distribute->setObjectName("mntDistribute");
    popTopicGroup()->addAction(distribute);
    // Passing this window as the context ends the connection when the window is destroyed, so the
    // captured pointer cannot outlive it.
    connect(distribute, &QAction::triggered, this, [this] { Guarded([&] { mntDistributeClick(); }); });
    spbGo()->show();
}

void TfrmSupplierSourcedBill::mntDistributeClick()
{
    // Beside the bill, which stays usable.
    if (auto* main = qobject_cast<TfrmMain*>(Data()))
        main->ShowBeside("J03");
}

bool TfrmSupplierSourcedBill::SupplierChosen()
{
    // The key behind the editor counts, not its text: a name typed without a record being found is
    // no choice. A header without this editor is treated as having no supplier.
    const auto* supplier = FindControl<QLineEdit*>(*this, "edtsupplierID");
    if (supplier != nullptr && !KeyHint(*supplier).trimmed().isEmpty())
        return true;
    ShowHintMessage("请先选择供应商");
    return false;
}

void TfrmSupplierSourcedBill::spbSelectBillClick()
{
    // Without a supplier the click ends quietly after the hint, and no exception is thrown.
    if (SupplierChosen())
        TfrmPurchaseBill::spbSelectBillClick();
}

void TfrmTprOrders::Init()
{
    TfrmPurchaseBill::Init();
    // Nine header fields fill three full rows at 130, 155 and 180. The operator and the checker
    // follow as tab positions 9 and 10.
    HeaderFields fields;
    fields.Add(Lookup("supplierID", kSuppliers, FieldMark::Required));
    fields.Add(Lookup("orgID", kOrganizationLookup, FieldMark::ReadOnly));
    fields.Add(DateEdit("requiredDate", "Date", FieldMark::Required));
    fields.Add(Lookup("methodID", kSettleMethods));
    // The order shows an account by its bank, with the account's number as its name.
    fields.Add(Lookup("accountID", "TbsBankAccounts:accountID:bank:accountNo"));
    fields.Add(Decimal("deposit"));
    fields.Add(Text("remark"));
    fields.Add(Lookup("packageID", "TbsPackages:packageID:packageNo:packageName"));
    fields.Add(Lookup("status", "TscStatus:status:status:statusName", FieldMark::ReadOnly));
    AddOperatorAndChecker(fields);
    Describe({.tableName = "TprOrders",
              .keyField = "prOrderID",
              .codeField = "prOrderNo",
              .dateField = "dateOrdered",
              .fields = fields.Take(),
              .columns = {{"dateOrdered", 80}, {"supplierID", 80}, {"requiredDate", 120}, {"orgID", 80}}});
    DescribeList(*this, {{"orgID", kOrganizationLookup}});
    SetDetailTableName("TprOrderDetails");
    SetBillCode("PO");
    SetHeaderHeight(kHeaderHeight);

    AddLineColumns(150, 60);
    TqxGrid& grid = *Grid();
    // The receipt's pick subtracts this quantity. Of 100 ordered with 60 received it offers 40,
    // and a line received in full is left out.
    AddCarriedColumn(grid, "qtyReceived", AData());
    AddColumn(grid, "remark", 100);
}

void TfrmTprReceival::Init()
{
    TfrmSupplierSourcedBill::Init();
    HeaderFields fields = StockBillFields();
    fields.Add(Decimal("amountThisTime"));
    fields.Add(Text("remark"));
    fields.Add(Lookup("status", "TscStatus:status:status:statusName", FieldMark::ReadOnly));
    AddOperatorAndChecker(fields);
    DescribeStockBill({.tableName = "TprReceival",
                       .keyField = "receivalID",
                       .codeField = "receivalNo",
                       .dateField = "receivalDate",
                       .detailTableName = "TprReceivalDetails",
                       .billCode = "PA",
                       .direction = boIn},
                      fields.Take());

    AddLineColumns(150, 60);
    TqxGrid& grid = *Grid();
    // Plays the same part for the return, whose pick offers the received quantity less this one.
    AddCarriedColumn(grid, "qtyRejected", AData());
    // The order's key travels hidden with each line and its number is shown beside it. Both names
    // are passed to PickFrom below and must stay the same there.
    TqxColumn& order = AddColumn(grid, "prOrderID", -1);
    order.SetIsGuid(true);
    AddColumn(grid, "prOrderNo", 130).SetReadOnly(true);
    AddColumn(grid, "remark", 100);

    // Lines come from the supplier's audited orders, as much of each as is still to be received.
    PickFrom("TfrmTprOrders", "TprOrders",
             " Select B.styleID,B.colorID,B.sizeID,C.groupID,A.prOrderID,A.itemNo, A.productID, "
             "A.unitID,A.qty-A.qtyReceived as qty, A.qtyReceived, A.unitPrice, A.taxRate, A.disCount, "
             "A.amount, A.remark  From %TableName% A, TbsProducts B, TbsStyles C Where "
             "A.productID=B.productID And B.styleID=C.styleID And A.%FieldName%=%FieldValue% And A.qty - "
             "A.qtyReceived > 0",
             "prOrderID", "prOrderNo");
    SetHasBillSelected(true);
    spbSelectBill()->setText("采购订单(&S)");
    AddDistributeTopic();
}

void TfrmTprRejects::Init()
{
    TfrmSupplierSourcedBill::Init();
    HeaderFields fields = StockBillFields();
    fields.Add(Decimal("amountHasRejected"));
    fields.Add(Lookup("rejectTypeID", "TbsRejectTypes:rejectTypeID:rejectTypeNo:rejectTypeName", FieldMark::Required));
    fields.Add(Lookup("rejectReasonID", "TbsRejectReasons:rejectReasonID:rejectReasonNo:rejectReasonName"));
    fields.Add(Text("remark"));
    AddOperatorAndChecker(fields);
    DescribeStockBill({.tableName = "TprRejects",
                       .keyField = "rejectID",
                       .codeField = "rejectNo",
                       .dateField = "dateRejected",
                       .detailTableName = "TprRejectDetails",
                       .billCode = "PR",
                       .direction = boOut},
                      fields.Take());

    AddLineColumns(160, 70);
    TqxGrid& grid = *Grid();
    // Links the line to its receipt by the hidden key, as the receipt's lines are linked to their
    // order.
    TqxColumn& receipt = AddColumn(grid, "receivalID", -1);
    receipt.SetIsGuid(true);
    AddColumn(grid, "receivalNo", 120).SetReadOnly(true);
    AddColumn(grid, "remark", 120);

    // Lines come from the supplier's audited receipts, as much of each as has not gone back yet.
    PickFrom("TfrmTprReceival", "TprReceival",
             " Select B.styleID,B.colorID,B.sizeID,C.groupID,A.receivalID,A.itemNo, A.productID, "
             "A.unitID,A.qty-A.qtyRejected as qty, A.qtyRejected, A.unitPrice, A.taxRate, A.disCount, "
             "A.amount,A.prOrderID,A.prOrderNo,A.poItemNo,A.remark  From %TableName% A, TbsProducts B, "
             "TbsStyles C Where A.productID=B.productID And B.styleID=C.styleID And "
             "A.%FieldName%=%FieldValue% And A.qty - A.qtyRejected > 0",
             "receivalID", "receivalNo");
    AddDistributeTopic();
}

void TfrmTprRejects::FormShow()
{
    TfrmSupplierSourcedBill::FormShow();
    if (Cache() != nullptr && Cache()->IsCache("TbsRejectTypes")) {
        // The cached table is shared with other windows, so its filter is noted before the lookup
        // narrows it, and FormClose puts it back. If the table is not cached, the pointer stays
        // null and both steps are skipped.
        m_rejectTypes = Cache()->DataSets("TbsRejectTypes");
        m_rejectTypesFilter = m_rejectTypes->FilterText();
    }
    spbSelectBill()->setText("采购收货(&S)");
    SetHasBillSelected(true);
}

void TfrmTprRejects::BeforeGetData(const TFieldInfo& fieldInfo)
{
    // Narrowed before the inherited call, so that the data it fetches already holds only the two
    // supplier types. The filter then stays until the window closes.
    if (m_rejectTypes != nullptr && fieldInfo.FieldName.compare(u"rejectTypeID", Qt::CaseInsensitive) == 0)
        m_rejectTypes->SetFilter(kSupplierRejectTypes);
    TfrmSupplierSourcedBill::BeforeGetData(fieldInfo);
}

void TfrmTprRejects::EditExist(const TFieldInfo& fieldInfo)
{
    if (fieldInfo.FieldName.compare(u"rejectTypeID", Qt::CaseInsensitive) == 0) {
        const auto* type = FindControl<QLineEdit*>(*this, "edtrejectTypeID");
        const QString shown = type != nullptr ? type->text().trimmed() : QString();
        // Any other text, including an empty field, leaves the payment fields as they are.
        if (shown == kRefund || shown == kOffset) {
            const bool refund = shown == kRefund;
            for (const char* name : {"edtmethodID", "edtaccountID"}) {
                auto* edit = FindControl<QLineEdit*>(*this, name);
                if (edit == nullptr)
                    continue;
                edit->setEnabled(refund);
                if (!refund) {
                    // The key is cleared along with the text. Otherwise the field would look empty
                    // while still holding the method or account chosen before.
                    SetKeyHint(*edit, {});
                    edit->clear();
                }
            }
            for (const char* name : {"spbMethodID", "spbaccountID"})
                if (auto* button = FindControl<QToolButton*>(*this, name))
                    button->setEnabled(refund);
            if (auto* amount = FindControl<QLineEdit*>(*this, "edtamountHasRejected")) {
                amount->setEnabled(refund);
                // An offset pays nothing back; a refund is typed anew.
                if (!refund)
                    amount->setText("0");
            }
        }
    }
    // The inherited handling comes last and for every field, so it finds the payment fields
    // already adjusted.
    TfrmSupplierSourcedBill::EditExist(fieldInfo);
}

bool TfrmTprRejects::FormClose()
{
    // A refused close leaves the window in use, so the narrowed filter must remain.
    if (!TfrmSupplierSourcedBill::FormClose())
        return false;
    if (m_rejectTypes != nullptr)
        m_rejectTypes->SetFilter(m_rejectTypesFilter);
    return true;
}

} // namespace pellora
