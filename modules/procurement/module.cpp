// qxProcurement: the purchase side of the chain's partners, its suppliers and their types.

#include "modules/procurement/suppliers.h"
#include "runtime/forms/class_registry.h"

namespace pellora {
namespace {

const FormRegistration<TfrmTprSupplierTypes> supplierTypes{"TfrmTprSupplierTypes"};
const FormRegistration<TfrmTprSuppliers> suppliers{"TfrmTprSuppliers"};

} // namespace
} // namespace pellora
