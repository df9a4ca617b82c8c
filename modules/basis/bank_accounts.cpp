#include "modules/basis/bank_accounts.h"

#include "runtime/cache/cache.h"

#include <QLabel>
#include <QLineEdit>

namespace pellora::basis {

TfrmTbsBankAccounts::TfrmTbsBankAccounts(QWidget* owner) : TfrmDocument(owner) {}

void TfrmTbsBankAccounts::Init()
{
    TfrmDocument::Init();
    Describe(
        {.tableName = "TbsBankAccounts",
         .keyField = "accountID",
         .fields = {Required("accountNo"), Decimal("balance", FieldMark::ReadOnly), Required("bank"), Text("remark"),
                    ReadOnly("creator"), DateEdit("dateCreated", "Date", FieldMark::ReadOnly), ReadOnly("status")},
         .columns = {{"bank", 200}, {"accountNo", 200}, {"remark", 200}}});
}

void TfrmTbsBankAccounts::FormShow()
{
    TfrmDocument::FormShow();
    if (Cache() == nullptr || !Cache()->GetConfig().isEnabled)
        return;
    for (const char* name : {"dscbalance", "edtbalance", "shpbalance"}) {
        if (auto* control = findChild<QWidget*>(name))
            control->hide();
    }
    for (const char* name : {"edtaccountNo", "shpaccountNo"}) {
        if (auto* control = findChild<QWidget*>(name))
            control->resize(415, control->height());
    }
}

} // namespace pellora::basis
