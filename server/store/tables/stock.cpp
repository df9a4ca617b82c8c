#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

std::vector<TableSpec> StockTables()
{
    return {
        MasterData("TstWarehouses",
                   {Key("warehouseID"), Code("warehouseNo"), Name("warehouseName"), Name("head"), Phone("tel"),
                    Text("address", 200), Text("remark")},
                   Cached()),
        // One row lets one organisation use one warehouse.
        Tenant("TstWarehouseOrgs", {Key("warehouseOrgID"), Status(), Ref("WareHouseID"), Ref("OrgID")}, Cached()),
        MasterData("TstStockInTypes", {Key("siTypeID"), Code("siTypeNo"), Name("siTypeName"), Text("remark")},
                   Cached()),
        MasterData("TstStockOutTypes", {Key("soTypeID"), Code("soTypeNo"), Name("soTypeName"), Text("remark")},
                   Cached()),
        // The stock of one product in one warehouse: its quantity and average cost are the server's, from the audited
        // bills; its limits are the user's. A new row may bring the cost it starts from.
        Tenant("TstInventory",
               {Key("InventoryID"), Ref("warehouseID"), Ref("productID"), Ref("unitID"), Whole("qty").Kept(),
                Whole("minQty"), Whole("maxQty"), Amount("stockPrice").Kept(),
                // The value of the goods, whose average the cost price is: the sum of the row's stock journal.
                Amount("amountStocked").Kept()},
               {.clientWritable = {"stockPrice"}}),
    };
}

} // namespace pellora::server::tables
