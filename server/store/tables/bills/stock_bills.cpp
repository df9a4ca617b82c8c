#include "server/store/tables/bills/vocabulary.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

using namespace bills;

// The bills that move or value stock inside one organisation, without a partner. A line's `amountStocked` is its
// quantity x price and `difference` the window's formula, both worked out by the server; `cost` is the value of the
// goods that the audited line moved.
std::vector<TableSpec> StockBillTables()
{
    const TableSpec in = Header("TstStockIn", "siID", "siNo", "dateIn",
                                {Ref("warehouseID"), Ref("orgID"), Ref("siTypeID"), Text("remark")});
    const TableSpec out = Header("TstStockOut", "soID", "soNo", "dateOut",
                                 {Ref("warehouseID"), Ref("orgID"), Ref("soTypeID"), Text("remark")});
    const TableSpec transfer =
        Header("TstStockTransfer", "stID", "stNo", "dateTransfered",
               {Warehouse("warehouseIDout"), Warehouse("warehouseIDin"), Ref("orgID"), Text("remark")});
    const TableSpec take = Header("TstInventoryAdjust", "iaID", "iaNo", "dateAdjusted",
                                  {Ref("warehouseID"), Ref("orgID"), Text("remark")});
    const TableSpec cost =
        Header("TstCostAdjust", "caID", "caNo", "dateAdjusted", {Ref("warehouseID"), Ref("orgID"), Text("remark")});
    return {
        in,
        Lines("TstStockInDetails", "siDetailID", in,
              PricedGoods("qtyIn", "stockPrice", "amountStocked", {Booked("cost"), Text("remark")})),
        out,
        Lines("TstStockOutDetails", "soDetailID", out,
              PricedGoods("qtyOut", "stockPrice", "amountStocked", {Booked("cost"), Text("remark")})),
        transfer,
        Lines("TstStockTransferDetails", "stDetailID", transfer,
              PricedGoods("qty", "stockPrice", "amountStocked", {Booked("cost"), Text("remark")})),
        take,
        // The book quantity comes with the counted one when the window imported the stock; a line typed by hand has
        // none, and the audit takes the stock of that moment, which an undo clears again.
        Lines("TstInventoryAdjustDetails", "iaDetailID", take,
              {Ref("productID"), Ref("unitID"), Quantity("qtyAct"), Quantity("qtyAccount").Default({}),
               Whole("difference").Kept(), Booked("cost"), Flag("qtyAccountBooked").Kept(), Text("remark")}),
        cost,
        // Entered per product: the value of its stock becomes its quantity x `costPriceAfter`.
        Lines("TstCostAdjustDetails", "caDetailID", cost,
              {Ref("productID"), Ref("unitID"), Amount("costPriceBefore"), Amount("costPriceAfter"),
               Booked("difference"), Booked("cost"), Text("remark")}),
    };
}

} // namespace pellora::server::tables
