/*
 * Builds the text of the sources that purchase reports select from. Each function pairs output
 * column names with the SQL that yields them, names one header table per bill type, and hands both
 * to LineSource or BillSource with the caller's choice of bills. An entry can carry its own sign
 * and its own expression for a shared column.
 */
#include "server/reports/purchase_lines.h"

namespace pellora::server::reports {

QString PurchaseLines(Bills bills)
{
    static const std::vector<SourceColumn> columns{
        {"supplierID", "h.supplierID"}, {"warehouseID", "h.warehouseID"}, {"productID", "d.productID"},
        {"unitID", "d.unitID"},         {"qty", "d.qty", true},           {"unitPrice", "d.unitPrice"},
        {"discount", "d.discount"},     {"taxRate", "d.taxRate"},         {"Damount", "d.Damount", true},
        {"Tamount", "d.Tamount", true}, {"amount", "d.amount", true},     {"cost", "d.cost", true},
        {"sourceID", "d.prOrderID"},    {"remark", "d.remark"},
    };
    return LineSource(
        {{.header = "TprReceival", .billType = kPurchaseReceipt},
         {.header = "TprRejects", .sign = -1, .billType = kPurchaseReturn, .columns = {{"sourceID", "d.receivalID"}}}},
        columns, bills);
}

QString PurchaseOrderLines(Bills bills)
{
    // Without the COALESCE an order line never received would hold NULL, and a filter such as
    // qtyReceived < qty would drop it instead of listing it as unfinished.
    static const std::vector<SourceColumn> columns{
        {"supplierID", "h.supplierID"},
        {"operator", "h.operator"},
        {"requiredDate", "h.requiredDate"},
        {"amountBilled", "h.amountBilled"},
        {"productID", "d.productID"},
        {"unitID", "d.unitID"},
        {"qty", "d.qty"},
        {"amount", "d.amount"},
        {"qtyReceived", "COALESCE(d.qtyReceived, 0)"},
    };
    return LineSource({{.header = "TprOrders", .billType = kPurchaseOrder}}, columns, bills);
}

QString PurchaseBills(Bills bills)
{
    static const std::vector<SourceColumn> columns{
        {"supplierID", "h.supplierID"},
        // An open bill's total is worked out by its audit; the list prices its lines meanwhile (PriceOpenBills).
        {"amountBilled", "CASE WHEN h.status IN ('C', 'R', 'A', 'M') THEN h.amountBilled END", true},
        {"remark", "h.remark"},
    };
    // A payment takes its money from h.amountPaying and so goes around the status CASE of the
    // shared column: it shows its amount in whatever status it stands.
    return BillSource(
        {{.header = "TprOrders", .billType = kPurchaseOrder},
         {.header = "TprReceival", .billType = kPurchaseReceipt},
         {.header = "TprRejects", .sign = -1, .billType = kPurchaseReturn},
         {.header = "TacPaying", .billType = kSupplierPayment, .columns = {{"amountBilled", "h.amountPaying"}}}},
        columns, bills);
}

} // namespace pellora::server::reports
