/*
 * Describes the bank account document and, once the system is enabled, takes the balance out of
 * the window and widens the account number into its place.
 */
#include "modules/basis/bank_accounts.h"

#include "runtime/cache/cache.h"

#include <QLabel>
#include <QLineEdit>

namespace pellora::basis {

TfrmTbsBankAccounts::TfrmTbsBankAccounts(QWidget* owner) : TfrmDocument(owner) {}

void TfrmTbsBankAccounts::Init()
{
    TfrmDocument::Init();
    Describe({.tableName = "TbsBankAccounts",
              .keyField = "accountID",
              // The balance stands beside the account number, whose box takes its place once the system is in use;
              // read-only, it comes last in the tab order.
              .fields = {Required("accountNo"),
                         {.fieldName = "balance",
                          .tag = kTagFloat,
                          .mark = FieldMark::ReadOnly,
                          .order = 6,
                          .bounds = {405, 140, 190, 16}},
                         Required("bank"),
                         Text("remark"),
                         ReadOnly("creator"),
                         DateEdit("dateCreated", "Date", FieldMark::ReadOnly),
                         ReadOnly("status")},
              .columns = {{"bank", 200}, {"accountNo", 200}, {"remark", 200}}});
}

// Runs after the base's FormShow and changes the layout only when there is a cache whose
// configuration is enabled; otherwise the balance stays visible.
void TfrmTbsBankAccounts::FormShow()
{
    TfrmDocument::FormShow();
    if (Cache() == nullptr || !Cache()->GetConfig().isEnabled)
        return;
    // The balance's three controls are looked up by name, and one that is not found is skipped.
    for (const char* name : {"dscbalance", "edtbalance", "shpbalance"}) {
        if (auto* control = findChild<QWidget*>(name))
            control->hide();
    }
    // Only the width changes; each control keeps its own height and position.
    for (const char* name : {"edtaccountNo", "shpaccountNo"}) {
        if (auto* control = findChild<QWidget*>(name))
            control->resize(415, control->height());
    }
}

} // namespace pellora::basis
