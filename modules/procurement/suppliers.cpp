#include "modules/procurement/suppliers.h"

#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

namespace pellora {

DocumentSpec SupplierTypes()
{
    return {.tableName = "TprSupplierTypes",
            .keyField = "SupplierTypeID",
            .codeField = "SupplierTypeNo",
            .fields = {Required("SupplierTypeNo"), Required("SupplierTypeName"), Text("remark"), ReadOnly("creator"),
                       ReadOnly("dateCreated"), ReadOnly("status")},
            .columns = {{"SupplierTypeName", 200}}};
}

TfrmTprSupplierTypes::TfrmTprSupplierTypes(QWidget* owner) : TfrmSpecDocument(SupplierTypes(), owner) {}

void TfrmTprSupplierTypes::Init()
{
    TfrmSpecDocument::Init();
    MasterGrid()->Columns(1)->SetWidth(120);
}

void TfrmTprSuppliers::Init()
{
    TfrmDocument::Init();
    // The contact fields hold a person's name beside the number, so they take any text. The opening balance comes
    // last, so that no gap is left among the fields once the system is in use and it is hidden.
    Describe({.tableName = "TprSuppliers",
              .keyField = "supplierID",
              .codeField = "supplierNo",
              .fields = {Required("supplierNo"), Required("supplierNameBrief"), Text("supplierNameFull"),
                         Lookup("supplierTypeID", "TprSupplierTypes:supplierTypeID:supplierTypeNo:supplierTypeName"),
                         Lookup("operator", "TbsEmployees:empID:empNo:empName"), Whole("tel"), Whole("fax"),
                         Text("bossAndTel"), Text("linkManAndTel"), Text("email"), Text("URL"), Whole("postcode"),
                         Text("address"), Text("remark"), Decimal("amountPayable")},
              .columns = {{"supplierNameBrief", 100}, {"supplierTypeID", 80}}});
    MasterGrid()->Columns(1)->SetWidth(80);
    ShowLookedUp(*MasterGrid(), "supplierTypeID", "TprSupplierTypes:supplierTypeID:supplierTypeNo:supplierTypeName");
}

void TfrmTprSuppliers::FormShow()
{
    TfrmDocument::FormShow();
    const bool enabled = Cache() != nullptr && Cache()->GetConfig().isEnabled;
    for (const char* prefix : {"edt", "dsc", "shp"})
        if (auto* control = findChild<QWidget*>(prefix + QStringLiteral("amountPayable")))
            control->setVisible(!enabled);
}

} // namespace pellora
