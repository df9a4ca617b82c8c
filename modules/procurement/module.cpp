// qxProcurement: buying from the chain's suppliers, their types, and the purchase order, receipt and return.

#include "modules/procurement/purchase_bills.h"
#include "modules/procurement/suppliers.h"
#include "runtime/forms/class_registry.h"

namespace pellora {
namespace {

const FormRegistration<TfrmTprSupplierTypes> supplierTypes{"TfrmTprSupplierTypes"};
const FormRegistration<TfrmTprSuppliers> suppliers{"TfrmTprSuppliers"};
const FormRegistration<TfrmTprOrders> orders{"TfrmTprOrders"};
const FormRegistration<TfrmTprReceival> receipts{"TfrmTprReceival"};
const FormRegistration<TfrmTprRejects> returns{"TfrmTprRejects"};

} // namespace
} // namespace pellora
