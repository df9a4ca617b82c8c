// The sale return: its configuration, and how its return type settles it.
#include "modules/sale/sale_bill_parts.h"
#include "modules/sale/sale_bills.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QToolButton>

namespace pellora {

using namespace sale;

namespace {

constexpr char kRejectTypes[] = "TbsRejectTypes";
/// The three return types that the rules below know, by number: "退现款", "冲销售预收款" and "冲应收款".
constexpr char kKnownTypes[] = " rejectTypeNo='0001' or rejectTypeNo='0003' or rejectTypeNo='0004'";

/// Types that pay money back or keep it as prepayment, by their shown names: the account and amount are the user's.
bool PaysMoney(const QString& type)
{
    // The names are compared exactly, so callers trim the editor's text first. A type that matches
    // neither this function nor OffsetsReceivable leaves the money fields as they are.
    return type == u"退现款" || type == u"冲销售预收款";
}

/// The type that offsets the receivable: no money moves.
bool OffsetsReceivable(const QString& type)
{
    return type == u"冲应收款";
}

} // namespace

// Describes the bill and its editors, then how lines are taken over from deliveries. The base runs
// first, and the options below are added to those it has set.
void TfrmTslRejects::Init()
{
    TfrmSaleBill::Init();
    Describe(
        {.tableName = "TslRejects",
         .keyField = "rejectID",
         .codeField = "rejectNo",
         .dateField = "dateRejected",
         .orgField = "orgID",
         .wareHouseField = "warehouseID",
         .fields = Placed(
             {Ordered(Lookup("customerID", kCustomerLookup, FieldMark::Required), 0),
              Ordered(Lookup("orgID", kOrganizationLookup), 1),
              Ordered(Lookup("warehouseID", kWarehouseLookup, FieldMark::Required), 2),
              Ordered(Lookup("methodID", kMethodLookup), 3), Ordered(Lookup("accountID", kAccountLookup), 4),
              Ordered(Decimal("amountHasRejected"), 5),
              Ordered(Lookup("rejectTypeID", "TbsRejectTypes:rejectTypeID:rejectTypeNo:rejectTypeName",
                             FieldMark::Required),
                      6),
              Ordered(Lookup("rejectReasonID", "TbsRejectReasons:rejectReasonID:rejectReasonNo:rejectReasonName"), 7),
              Ordered(Text("remark"), 8), Ordered(Lookup("operator", kEmployeeLookup), 12),
              Ordered(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 13)}),
         .columns = {{"dateRejected", 80}, {"customerID", 80}, {"orgID", 80}, {"wareHouseID", 80}, {"methodID", 80}}});
    SetDetailTableName("TslRejectDetails");
    SetBillCode("SR");
    TBillOptions options = Options();
    options.Add(boInventory);
    options.Add(boIn);
    SetOptions(options);
    SetQtyField("qty");
    ShowGoodsBillList(*MasterGrid());

    TqxGrid& grid = *Grid();
    SourceColumns(grid, "deliveryID", "deliveryNo");
    TextColumn(grid, "remark", 100);

    // Only what is not yet returned of the customer's audited or accepted deliveries.
    SetSelectBillClassName("TfrmTslDelivery");
    SetMasterCommand("Select * From TslDelivery Where customerID=%customerID% and status in ('C','R')");
    // The line's open quantity is offered as qty: of 10 delivered with 4 returned, 6 are offered.
    // A line returned in full gives 0 and is dropped by the last condition.
    SetDetailCommand("Select B.styleID,B.colorID,B.sizeID,C.groupID,A.deliveryID,A.itemNo,A.productID,A.unitID,"
                     "(A.qty-A.qtyRejected) as qty,A.qtyRejected,A.unitPrice,A.taxRate,A.discount,A.amount,"
                     "A.slOrderID,A.slOrderNo,A.soItemNo,A.remark   From %TableName% A, TbsProducts B, TbsStyles C "
                     "Where A.productID=B.productID And B.styleID=C.styleID And A.%FieldName%=%FieldValue% And "
                     "A.qty-A.qtyRejected > 0");
    SetSourceFieldList("qty,styleID,unitID,qty,unitPrice,taxRate,discount");
    SetDestFieldList("qty,styleID,unitID,qty,unitPrice,taxRate,discount,deliveryID,deliveryNo");
}

void TfrmTslRejects::FormShow()
{
    TfrmSaleBill::FormShow();
    spbSelectBill()->setText("销售发货(&S)");
    SetHasBillSelected(true);
    spbGo()->show();
    // Stays null without a cache; BeforeGetData and RestoreRejectTypes then leave the return types
    // alone.
    m_rejectTypes = Cache() != nullptr ? Cache()->DataSets(kRejectTypes) : nullptr;
}

// Narrows the return types just before their list is filled. The filter found there is remembered
// only on the first call since the last restore. A second opening without a choice in between
// would otherwise remember the narrowed filter as the one to put back.
void TfrmTslRejects::BeforeGetData(const TFieldInfo& fieldInfo)
{
    TfrmSaleBill::BeforeGetData(fieldInfo);
    if (m_rejectTypes == nullptr || fieldInfo.FieldName.compare(u"rejectTypeID", Qt::CaseInsensitive) != 0)
        return;
    // The table is shared: what it was filtered by before is put back once the type is chosen.
    if (!m_foundFilter)
        m_foundFilter = m_rejectTypes->FilterText();
    m_rejectTypes->SetFilter(kKnownTypes);
}

// The sender is the drop-down list, so the field is told by the name of the editor it belongs to.
// Choices in other lists leave the narrowed filter in place.
void TfrmTslRejects::AfterSetData(QObject& sender)
{
    TfrmSaleBill::AfterSetData(sender);
    auto* list = qobject_cast<TqxLookUpList*>(&sender);
    if (list != nullptr && list->ParentControl() != nullptr &&
        list->ParentControl()->objectName().compare(u"edtrejectTypeID", Qt::CaseInsensitive) == 0)
        RestoreRejectTypes();
}

// Can be called at any time and more than once: after the first call nothing is remembered, and
// the next opening of the list reads the filter afresh. An empty filter counts as found too, since
// the optional tells it apart from none.
void TfrmTslRejects::RestoreRejectTypes()
{
    if (m_rejectTypes != nullptr && m_foundFilter)
        m_rejectTypes->SetFilter(*m_foundFilter);
    m_foundFilter.reset();
}

// Covers a list that was opened without a type being chosen. When the base refuses to close, the
// window lives on and the filter is left as it is.
bool TfrmTslRejects::FormClose()
{
    if (!TfrmSaleBill::FormClose())
        return false;
    RestoreRejectTypes();
    return true;
}

// Follows a change of the return type: a paying type opens the method, account and amount, and the
// offsetting type locks and empties them. The base is called last for every field, so it finds
// these editors already settled.
void TfrmTslRejects::EditExist(const TFieldInfo& fieldInfo)
{
    if (fieldInfo.FieldName.compare(u"rejectTypeID", Qt::CaseInsensitive) == 0) {
        const QLineEdit* typeEdit = FieldEdit("rejectTypeID");
        const QString type = typeEdit != nullptr ? typeEdit->text().trimmed() : QString();
        QLineEdit* method = FieldEdit("methodID");
        QLineEdit* account = FieldEdit("accountID");
        QLineEdit* amount = FieldEdit("amountHasRejected");
        // Locks or opens an editor together with its drop-down button, since a read-only editor
        // alone would leave the button usable.
        const auto moneyEditable = [&](bool on) {
            for (QLineEdit* edit : {method, account})
                if (edit != nullptr)
                    edit->setReadOnly(!on);
            for (const char* button : {"spbmethodID", "spbaccountID"})
                if (auto* pop = findChild<QToolButton*>(button))
                    pop->setEnabled(on);
            // Of the three money fields only the account becomes required; the method may stay
            // blank.
            MarkRequired("accountID", on);
            if (amount != nullptr)
                amount->setReadOnly(!on);
        };
        if (PaysMoney(type)) {
            moneyEditable(true);
        } else if (OffsetsReceivable(type)) {
            moneyEditable(false);
            // The key hint is cleared along with the text, so that no key of an earlier choice
            // stays behind an editor that looks empty.
            for (QLineEdit* edit : {method, account}) {
                if (edit == nullptr)
                    continue;
                edit->clear();
                SetKeyHint(*edit, {});
            }
            if (amount != nullptr)
                amount->setText(Money().Fixed(2).rightJustified(8));
        }
    }
    TfrmSaleBill::EditExist(fieldInfo);
}

// For a paying type the amount is set to the bill's total at each save outside browsing, over
// whatever the editor held. The order counts: the cell still being typed in is applied, then the
// sums are refreshed, and only then is the total read.
void TfrmTslRejects::Save()
{
    if (State() != TqxState::isBrowser) {
        Grid()->ApplyEditText();
        Grid()->RefreshSum();
        const QLineEdit* type = FieldEdit("rejectTypeID");
        QLineEdit* amount = FieldEdit("amountHasRejected");
        if (type != nullptr && amount != nullptr && PaysMoney(type->text().trimmed()))
            amount->setText(BillTotal().Fixed(2).rightJustified(8));
    }
    TfrmSaleBill::Save();
}

// The customers are reloaded after the base has confirmed the bill; if the base throws, they are
// not.
void TfrmTslRejects::Confirm()
{
    TfrmSaleBill::Confirm();
    RefreshCustomers(true);
}

void TfrmTslRejects::ShowSetting()
{
    ShowSettingAndJ03();
}

// The check comes first because the command that lists the deliveries selects them by customerID.
void TfrmTslRejects::spbSelectBillClick()
{
    CheckCustomerChosen();
    TfrmSaleBill::spbSelectBillClick();
}

} // namespace pellora
