// The stock package: warehouses and the organisations that use them, and the types of stock-in and stock-out. Each
// window is registered under its class name for as long as the package is loaded.

#include "modules/stock/stock_tables.h"
#include "modules/stock/warehouse_orgs.h"

#include "runtime/forms/class_registry.h"

namespace pellora::stock {
namespace {

const StockTableRegistrations tables;
const FormRegistration<TfrmTstWarehouseOrgs> warehouseOrgs{"TfrmTstWarehouseOrgs"};

} // namespace
} // namespace pellora::stock
