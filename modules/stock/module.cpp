// The stock package: warehouses and the organisations that use them, the types of stock-in and stock-out, the stock
// bills and the stock reports. Each window is registered under its class name for as long as the package is loaded.

#include "modules/stock/reports/stock_reports.h"
#include "modules/stock/stock_bills.h"
#include "modules/stock/stock_tables.h"
#include "modules/stock/warehouse_orgs.h"

#include "runtime/forms/class_registry.h"

namespace pellora::stock {
namespace {

const StockTableRegistrations tables;
const FormRegistration<TfrmTstWarehouseOrgs> warehouseOrgs{"TfrmTstWarehouseOrgs"};
const FormRegistration<TfrmTstStockIn> stockIn{"TfrmTstStockIn"};
const FormRegistration<TfrmTstStockOut> stockOut{"TfrmTstStockOut"};
const FormRegistration<TfrmTstStockTransfer> transfer{"TfrmTstStockTransfer"};
const FormRegistration<TfrmTstInventoryAdjust> stockTake{"TfrmTstInventoryAdjust"};
const FormRegistration<TfrmTstCostAdjust> costAdjust{"TfrmTstCostAdjust"};
const ReportRegistrations reports{StockReports()};

} // namespace
} // namespace pellora::stock
