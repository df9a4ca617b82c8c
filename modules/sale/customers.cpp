/*
 * Describes the customer and customer type windows as data, then adds in code what depends on the
 * moment. Init hands over the fields and list columns, FormShow decides on each showing whether
 * the two balances may be typed, and AfterSetData copies a chosen type's discount into the
 * customer. The editors are found by object name, "edt" followed by the field name, so renaming a
 * field here means renaming it in those searches too.
 */
#include "modules/sale/customers.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "modules/sale/list_columns.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>

namespace pellora {

DocumentSpec CustomerTypes()
{
    return {.tableName = "TslCustomerTypes",
            .keyField = "CustomerTypeID",
            .codeField = "CustomerTypeNo",
            .fields = {ReadOnly("CustomerTypeNo"), Required("CustomerTypename"), Text("remark"), Text("discount"),
                       ReadOnly("creator"), ReadOnly("dateCreated")},
            .columns = {{"CustomerTypeName", 200}, {"discount", 100}}};
}

TfrmTslCustomerTypes::TfrmTslCustomerTypes(QWidget* owner) : TfrmSpecDocument(CustomerTypes(), owner) {}

void TfrmTslCustomerTypes::Init()
{
    TfrmSpecDocument::Init();
    // Set after the base's Init, so that this width is the last one given.
    MasterGrid()->Columns(1)->SetWidth(120);
}

void TfrmTslCustomers::Init()
{
    TfrmDocument::Init();
    // The contact fields hold a person's name beside the number, so they take any text.
    Describe(
        {.tableName = "TslCustomers",
         .keyField = "customerID",
         .codeField = "customerNo",
         .fields = {Required("customerNo"), Required("customerNameBrief"), Text("customerNameFull"),
                    Lookup("customerTypeID", "TslCustomerTypes:customerTypeID:customerTypeNo:customerTypeName"),
                    Lookup("salesPerson", "TbsEmployees:empID:empNo:empName"), Decimal("depositSL"),
                    Decimal("creditLimit"), Text("bossAndTel"), Whole("discount"), Text("linkManAndTel"), Whole("tel"),
                    Whole("fax"), Text("email"), Text("URL"), Whole("postcode"), Text("address"),
                    Text("deliveryAddress"), Text("remark")},
         .columns = {{"customerNameBrief", 150}, {"creditLimit", 100}, {"depositSL", 100}, {"customerTypeID", 80}}});
    MasterGrid()->Columns(1)->SetWidth(80);
    // A sum of credit limits says nothing, so only the prepayment balance below is totalled.
    sale::ShowMoney(*MasterGrid(), "creditLimit", sale::Totalled::No);
    sale::ShowMoney(*MasterGrid(), "depositSL", sale::Totalled::Yes);
    ShowLookedUp(*MasterGrid(), "customerTypeID", "TslCustomerTypes:customerTypeID:customerTypeNo:customerTypeName");
}

void TfrmTslCustomers::FormShow()
{
    TfrmDocument::FormShow();
    // Without a cache this is false and both balances stay open for typing.
    const bool enabled = Cache() != nullptr && Cache()->GetConfig().isEnabled;
    for (const char* field : {"edtdepositSL", "edtcreditLimit"})
        if (auto* edit = findChild<QLineEdit*>(field))
            edit->setReadOnly(enabled);
}

void TfrmTslCustomers::AfterSetData(QObject& sender)
{
    TfrmDocument::AfterSetData(sender);
    // Other editors report here too; only the one serving the customer type field goes further.
    auto* editor = qobject_cast<TqxInplaceEdit*>(&sender);
    if (editor == nullptr || editor->ParentControl() == nullptr ||
        editor->ParentControl()->objectName().compare("edtcustomerTypeID", Qt::CaseInsensitive) != 0)
        return;
    DataSet* types = Cache() != nullptr ? Cache()->DataSets("TslCustomerTypes") : nullptr;
    auto* discount = findChild<QLineEdit*>("edtdiscount");
    if (types == nullptr || discount == nullptr)
        return;
    // The lookup goes past any filter on the cached types, so a type hidden by one still yields
    // its discount.
    const Value found = types->Unfiltered().Lookup("customerTypeID", KeyHint(*editor->ParentControl()), "discount");
    // A type that is not found, or has no discount, leaves the box as it was.
    if (!found.IsNull())
        discount->setText(found.Text().trimmed());
}

} // namespace pellora
