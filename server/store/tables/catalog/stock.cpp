#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Warehouses and the organisations they serve, stock-in and stock-out types and bills, transfers, stock-take, cost
// adjustment and the stock reports. Their codes begin with "E", and with "A" for warehouses, their organisations and
// the stock-in and stock-out types.
std::vector<CatalogProgram> StockPrograms()
{
    return {
        Form("A01", "仓库资料", "TstWarehouses", kTableFunctions),
        // The assignment is one change of the whole table, made and sent at once.
        Form("A18", "机构仓库", "TstWarehouseOrgs", "F04"),
        Form("A19", "入库类别", "TstStockInTypes", kTableFunctions),
        Form("A20", "出库类别", "TstStockOutTypes", kTableFunctions),
        Form("E03", "其它入库", "TstStockIn", kBillFunctions),
        Form("E04", "其它出库", "TstStockOut", kBillFunctions),
        Form("E05", "仓库调拨", "TstStockTransfer", kBillFunctions),
        Form("E06", "库存盘点", "TstInventoryAdjust", kBillFunctions),
        Form("E07", "成本调整", "TstCostAdjust", kBillFunctions),
        Report("E15", "其它出入库汇总", "SPstStockInAndOut"),
        Report("E16", "其它出入库明细", "SPstStockInAndOutDetails"),
        Report("E17", "调拨汇总", "SPstStockTransfer"),
        Report("E18", "调拨明细", "SPstStockTransferDetails"),
        Report("E19", "类别库存汇总", "SPstInventoryClassified"),
        Report("E20", "类别库存明细", "SPstInventoryClassifiedDetails"),
        Report("E21", "盘点明细", "SPstInventoryAdjustDetails"),
        Report("E22", "货品进销存汇总", "SPstInventory"),
        Report("E23", "货品进出明细", "SPstInventoryDetails"),
    };
}

} // namespace pellora::server::tables
