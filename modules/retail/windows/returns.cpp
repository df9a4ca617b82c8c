// The retail return: its configuration, and the sales of its warehouse that it takes its lines from.
#include "modules/retail/windows/returns.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "runtime/forms/field_names.h"

#include <QLineEdit>
#include <QToolButton>

namespace pellora::retail {

namespace {

const QString kVipLookup = QStringLiteral("TbsVIPCustomers:vipID:vipNo:name");
const QString kOrganizationLookup = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");
const QString kWarehouseLookup = QStringLiteral("TstWarehouses:warehouseID:warehouseNo:warehouseName");
const QString kEmployeeLookup = QStringLiteral("TbsEmployees:empID:empNo:empName");

/// The header's places: three columns of three rows below the number and the date; from the tenth on, the footer
/// below the lines, to which the bill moves whatever stands lower than its lines' frame.
QRect HeaderCell(int place)
{
    constexpr int kLefts[] = {95, 350, 605};
    constexpr int kHeaderCells = 9;
    if (place >= kHeaderCells)
        return {kLefts[(place - kHeaderCells) % 3], 420, 160, 16};
    return {kLefts[place % 3], 132 + place / 3 * 28, 160, 16};
}

/// The field at its place in the header, which is also its place in the tab order.
FieldSpec At(FieldSpec field, int place)
{
    field.order = place;
    field.bounds = HeaderCell(place);
    return field;
}

/// The remaining quantity of each line of a sale that has not all come back, in the order of the sale, with the unit
/// of its product: the till stores none of its own.
const QString kSaleLines =
    QStringLiteral("Select B.styleID,B.colorID,B.sizeID,C.groupID,C.ingredientID,B.unitID,A.slID,A.itemNo,A.productID,"
                   "(A.qty-A.qtyRejected) as qty,A.qtyRejected,A.brandPrice,A.unitPrice,A.actPrice,A.discount,A.remark "
                   "From %TableName% A, TbsProducts B, TbsStyles C Where A.productID=B.productID And "
                   "B.styleID=C.styleID And A.%FieldName%=%FieldValue% And A.qty - A.qtyRejected > 0 "
                   "Order By A.itemNo");

} // namespace

void TfrmTrtRejects::Init()
{
    TfrmBill::Init();
    Describe(
        {.tableName = "TrtRejects",
         .keyField = "rejectID",
         .codeField = "rejectNo",
         .dateField = "dateRejected",
         .orgField = "orgID",
         .wareHouseField = "warehouseID",
         .fields = {At(Lookup("vipID", kVipLookup), 0),
                    At(Lookup("orgID", kOrganizationLookup, FieldMark::ReadOnly), 1),
                    At(Lookup("warehouseID", kWarehouseLookup, FieldMark::ReadOnly), 2),
                    At(Lookup("rejectReasonID", "TbsRejectReasons:rejectReasonID:rejectReasonNo:rejectReasonName"), 3),
                    At(Decimal("amountRejected"), 4), At(Decimal("amountDeducted", FieldMark::ReadOnly), 5),
                    At(Text("remark"), 6),
                    At(Lookup("status", "TscStatus:status:status:statusName", FieldMark::ReadOnly), 9),
                    At(Lookup("operator", kEmployeeLookup), 10),
                    At(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 11)},
         .columns = {{"dateRejected", 80},
                     {"vipID", 120},
                     {"orgID", 120},
                     {"warehouseID", 120},
                     {"amountRejected", 80},
                     {"remark", 100}}});
    SetDetailTableName("TrtRejectDetails");
    SetBillCode("RR");
    TBillOptions options = Options();
    options.Add(boInventory);
    options.Add(boIn);
    SetOptions(options);
    SetQtyField("qty");
    TqxGrid& list = *MasterGrid();
    list.Columns(1)->SetWidth(120);
    ShowLookedUp(list, "vipID", kVipLookup);
    ShowLookedUp(list, "orgID", kOrganizationLookup);
    ShowLookedUp(list, "warehouseID", kWarehouseLookup);
    if (TqxColumn* amount = ListColumnOf(list, "amountRejected")) {
        amount->SetIsCurrency(true);
        amount->SetSumOn(true);
    }

    TqxGrid& grid = *Grid();
    TqxColumn& style = *grid.Columns(1);
    style.SetFieldName("styleID");
    style.SetDisplayFieldName("styleNo");
    style.SetCodeFieldName("styleName");
    style.SetLookupTable("TbsStyles");
    style.SetLookUpKeyField("styleID");
    style.SetWidth(150);

    TqxColumn& unit = *grid.AddColumn();
    unit.SetFieldName("unitID");
    unit.SetLookupTable("TbsUnits");
    unit.SetLookUpKeyField("unitID");
    unit.SetCodeFieldName("unitNo");
    unit.SetDisplayFieldName("unitName");
    unit.SetWidth(70);
    unit.SetAllowNull(false);

    TqxColumn& quantity = *grid.AddColumn();
    quantity.SetFieldName("qty");
    quantity.SetWidth(60);
    quantity.SetColumnType(ctQty);
    quantity.SetData(AData());
    quantity.SetIsInteger(true);
    quantity.SetSumOn(true);
    quantity.SetAllowNull(false);

    TqxColumn& price = *grid.AddColumn();
    price.SetFieldName("unitPrice");
    price.SetWidth(60);
    price.SetIsCurrency(true);
    price.SetAllowNull(false);

    TqxColumn& amount = *grid.AddColumn();
    amount.SetFieldName("amount");
    // Quantity x price, by the columns of this layout.
    amount.SetFormula("[C3]*[C4]");
    amount.SetSumOn(true);
    amount.SetReadOnly(true);
    amount.SetIsMutiCurrency(true);

    TqxColumn& sale = *grid.AddColumn();
    sale.SetFieldName("slID");
    sale.SetIsGuid(true);
    sale.SetReadOnly(true);
    sale.SetWidth(-1);
    TqxColumn& number = *grid.AddColumn();
    number.SetFieldName("slNo");
    number.SetWidth(100);
    number.SetReadOnly(true);
    TqxColumn& remark = *grid.AddColumn();
    remark.SetFieldName("remark");
    remark.SetWidth(100);

    // The sales of the return's warehouse, which have no bill window of their own.
    SetSourceBill({.tableName = "TrtSale",
                   .keyField = "slID",
                   .codeField = "slNo",
                   .detailTableName = "TrtSaleDetails",
                   .columns = {{"dateSelled", 130}, {"vipID", 100}, {"qtyTotal", 60}, {"remark", 120}},
                   .lookups = {{"vipID", kVipLookup}},
                   .lineColumns = {{.fieldName = "unitPrice", .width = 70, .money = true}}});
    SetMasterCommand("Select * From TrtSale Where warehouseID=%warehouseID%");
    SetDetailCommand(kSaleLines);
    SetSourceFieldList("qty,styleID,unitID,qty,unitPrice,taxRate,discount");
    SetDestFieldList("qty,styleID,unitID,qty,unitPrice,taxRate,discount,slID,slNo");
    spbSelectBill()->setText("选择零售单(&S)");
    SetHasBillSelected(true);
}

void TfrmTrtRejects::spbSelectBillClick()
{
    const auto* warehouse = findChild<QLineEdit*>(kEditPrefix + "warehouseID");
    if (warehouse == nullptr || KeyHint(*warehouse).trimmed().isEmpty()) {
        ShowHintMessage("请先选择仓库");
        throw SilentAbort();
    }
    TfrmBill::spbSelectBillClick();
}

} // namespace pellora::retail
