// The sale delivery: its configuration, and the credit limit and prepayment rules of its save.
#include "modules/sale/sale_bill_parts.h"
#include "modules/sale/sale_bills.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/error.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace pellora {

using namespace sale;

namespace {

/// The settle method that pays a delivery out of the customer's prepayment, by its shown name.
constexpr char kFromPrepayment[] = "销售预收款";

// Shows the reason and then leaves by exception, so a save that calls this never reaches the
// inherited save, while its scope guards still run.
[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

} // namespace

void TfrmTslDelivery::FormCreate()
{
    TfrmSaleBill::FormCreate();
    spbSelectBill()->setText("销售订单(&S)");
    SetHasBillSelected(true);
    spbGo()->show();
}

void TfrmTslDelivery::Init()
{
    TfrmSaleBill::Init();
    Describe(
        {.tableName = "TslDelivery",
         .keyField = "deliveryID",
         .codeField = "deliveryNo",
         .dateField = "dateDelivered",
         .orgField = "orgID",
         .wareHouseField = "warehouseID",
         .fields =
             Placed({Ordered(Lookup("customerID", kCustomerLookup, FieldMark::Required), 0),
                     Ordered(Lookup("orgID", kOrganizationLookup), 1),
                     Ordered(Lookup("warehouseID", kWarehouseLookup, FieldMark::Required), 2),
                     Ordered(Lookup("methodID", kMethodLookup), 3), Ordered(Lookup("accountID", kAccountLookup), 4),
                     Ordered(Decimal("amountThisTime"), 5), Ordered(Whole("gatheringLimit", FieldMark::Required), 6),
                     Ordered(Text("remark"), 7), Ordered(Lookup("status", kStatusLookup, FieldMark::ReadOnly), 10),
                     Ordered(Lookup("operator", kEmployeeLookup), 11),
                     Ordered(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 12)}),
         .columns = {{"dateDelivered", 80}, {"customerID", 80}, {"orgID", 80}, {"wareHouseID", 80}, {"methodID", 80}}});
    SetDetailTableName("TslDeliveryDetails");
    SetBillCode("SD");
    // The two options are added to those already set, so whatever the inherited Init() chose is
    // kept.
    TBillOptions options = Options();
    options.Add(boInventory);
    options.Add(boOut);
    SetOptions(options);
    SetQtyField("qty");
    ShowGoodsBillList(*MasterGrid());

    TqxGrid& grid = *Grid();
    TqxColumn& rejected = *grid.AddColumn();
    QuantityColumn(rejected, "qtyRejected", *this);
    rejected.SetReadOnly(true);
    // These two columns carry the order that a line came from; their names must match the last two
    // of the destination fields below.
    SourceColumns(grid, "slOrderID", "slOrderNo");
    TextColumn(grid, "remark", 100);

    // Only the open quantity of the customer's audited or accepted orders.
    SetSelectBillClassName("TfrmTslOrders");
    // The query needs the customer's key, which is why spbSelectBillClick() refuses to go on
    // without one.
    SetMasterCommand("Select * From TslOrders Where customerID=%customerID% and status in ('C','R')");
    // The open quantity is returned under the name qty: of 100 ordered and 40 delivered, 60 are
    // offered, and a line delivered in full drops out. The amount returned is still that of the
    // whole order line; it is not among the source fields, and the delivery's own formula works it
    // out.
    SetDetailCommand("Select B.styleID,B.colorID,B.sizeID,C.groupID,A.slOrderID,A.itemNo,A.productID,A.unitID,"
                     "(A.qty-A.qtyDelivered) as qty,A.qtyDelivered,A.unitPrice,A.taxRate,A.discount,A.amount,A.remark"
                     "   From %TableName% A, TbsProducts B, TbsStyles C Where A.productID=B.productID And "
                     "B.styleID=C.styleID And A.%FieldName%=%FieldValue% And A.qty-A.qtyDelivered > 0");
    SetSourceFieldList("qty,styleID,unitID,qty,unitPrice,taxRate,discount");
    // The first seven names agree one for one with the source fields; the order's key and number
    // follow them.
    SetDestFieldList("qty,styleID,unitID,qty,unitPrice,taxRate,discount,slOrderID,slOrderNo");
}

void TfrmTslDelivery::AfterSetData(QObject& sender)
{
    TfrmSaleBill::AfterSetData(sender);
    TakeCustomerDiscount(sender);
}

void TfrmTslDelivery::spbSelectBillClick()
{
    CheckCustomerChosen();
    TfrmSaleBill::spbSelectBillClick();
}

Money TfrmTslDelivery::AmountThisTime() const
{
    const QLineEdit* edit = FieldEdit("amountThisTime");
    // Save() itself may have padded this text with blanks, which the trim takes off again.
    const QString text = edit != nullptr ? edit->text().trimmed() : QString();
    if (text.isEmpty())
        return {};
    const std::optional<Money> amount = Money::Parse(text);
    if (!amount)
        throw Error(QString("“%1”不是有效的金额").arg(text));
    return *amount;
}

void TfrmTslDelivery::Save()
{
    // While browsing, or without a cache to read limits and balances from, the rules below are
    // passed over and the inherited save decides alone.
    if (State() == TqxState::isBrowser || Cache() == nullptr) {
        TfrmSaleBill::Save();
        return;
    }
    TqxGrid& grid = *Grid();
    // A value still being typed in a cell must reach the grid before the sum is refreshed, and
    // both must come before BillTotal(), or the rules would test an outdated total.
    grid.ApplyEditText();
    grid.RefreshSum();
    // The balances that the server books with each audit; offline the cached ones hold.
    RefreshCustomers(false);
    // Both stay zero when the customer is not found. A bill with any unpaid part then exceeds the
    // limit if that is enforced, and a positive total cannot be paid from the prepayment.
    Money creditLimit;
    Money prepayment;
    if (DataSet* customers = Cache()->DataSets("TslCustomers")) {
        const DataSet all = customers->Unfiltered();
        if (const std::optional<Row> customer = all.Find("customerID", CustomerKey())) {
            creditLimit = customer->Get("creditLimit").Amount();
            prepayment = customer->Get("depositSL").Amount();
        }
    }
    // With a limit of 5000 and a total of 8000, paying 2000 now leaves 6000 and is refused; paying
    // 3000 leaves exactly 5000 and passes.
    const Money total = BillTotal();
    const Money thisTime = AmountThisTime();
    // The limit holds the part of this bill that is left unpaid.
    if (Cache()->GetConfig().exceedCredit && creditLimit < total - thisTime)
        Refuse("超出信誉额度、不能做单");

    // The account is required only while this save runs.
    const auto ordinary = qScopeGuard([this] { MarkRequired("accountID", false); });
    // The method is recognised by the text shown in its editor, so that name must equal the
    // constant exactly for the prepayment rules to apply.
    const QLineEdit* method = FieldEdit("methodID");
    if (method != nullptr && method->text() == kFromPrepayment) {
        // The mark must be set before the inherited save, whose check of required fields reads it.
        // The guard above takes it back however this method ends, by a refusal too.
        MarkRequired("accountID", true);
        // The whole total counts as paid now: 1250.5 is written as "1250.50" with one blank before
        // it, to fill eight characters.
        if (QLineEdit* amount = FieldEdit("amountThisTime"))
            amount->setText(total.Fixed(2).rightJustified(8));
        if (QLineEdit* limit = FieldEdit("gatheringLimit"))
            limit->setText("0");
        // A prepayment equal to the total is enough.
        if (prepayment < total)
            Refuse("销售预收款余额不足、请通知客户充值");
    }
    TfrmSaleBill::Save();
}

void TfrmTslDelivery::Confirm()
{
    // The refresh must follow the inherited step, or it would fetch the balances from before the
    // audit. It renews the whole table, where Save() asks only for an update.
    TfrmSaleBill::Confirm();
    RefreshCustomers(true);
}

void TfrmTslDelivery::ShowSetting()
{
    ShowSettingAndJ03();
}

} // namespace pellora
