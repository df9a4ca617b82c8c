// qxProcurement: buying from the chain's suppliers, their types, the purchase order, receipt and return, and the
// purchase reports.

#include "modules/procurement/purchase_bills.h"
#include "modules/procurement/reports/purchase_reports.h"
#include "modules/procurement/suppliers.h"
#include "runtime/forms/class_registry.h"

namespace pellora {
namespace {

const FormRegistration<TfrmTprSupplierTypes> supplierTypes{"TfrmTprSupplierTypes"};
const FormRegistration<TfrmTprSuppliers> suppliers{"TfrmTprSuppliers"};
const FormRegistration<TfrmTprOrders> orders{"TfrmTprOrders"};
const FormRegistration<TfrmTprReceival> receipts{"TfrmTprReceival"};
const FormRegistration<TfrmTprRejects> returns{"TfrmTprRejects"};
const FormRegistration<TfrmSPprFormBrowse> billList{"TfrmSPprFormBrowse"};
const FormRegistration<TfrmSPprPriceContrast> priceContrast{"TfrmSPprPriceContrast"};
const ReportRegistrations reports{procurement::PurchaseReports()};

} // namespace
} // namespace pellora
