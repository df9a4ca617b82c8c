/*
 * Builds the SQL text that the stock reports splice into their FROM clauses and select lists;
 * nothing here runs a query. Each source function pairs a default column list with one entry per
 * bill header, and an entry's own columns replace defaults of the same name. The sources over many
 * kinds take them from the bill kinds' registry, so a new kind that moves stock joins them without
 * a change here. One table of texts serves both the C++ lookup and the SQL expression, which keeps
 * a bill's type the same in either.
 */
#include "server/reports/stock_lines.h"

#include "server/books/bill_kinds.h"

#include <QStringList>

#include <functional>

#include <utility>

namespace pellora::server::reports {
namespace {

/// The text that reports give the bills of each kind that moves stock, by its header. A transfer stands under the
/// side that sends; the journal's entries that bring its goods in are "货品调入单".
const std::pair<const char*, const char*> kStockBillTypes[] = {
    {"TprReceival", "采购收货单"},       {"TprRejects", "采购退货单"},
    {"TslDelivery", "销售发货单"},       {"TslRejects", "销售退货单"},
    {"TstStockIn", "其它入库单"},        {"TstStockOut", "其它出库单"},
    {"TstStockTransfer", "货品调出单"},  {"TstInventoryAdjust", "盘点单"},
    {"TstCostAdjust", "成本调整单"},     {"TrtSale", "零售单"},
    {"TrtRejects", "零售退货单"},        {"TdsDelivery", "配送发货单"},
    {"TdsReceival", "配送收货单"},       {"TdsRejectDelivery", "退货发货单"},
    {"TdsRejectReceival", "退货收货单"}, {"TacMoneyAdjustment", "金额调整单"},
};
constexpr char kTransferIn[] = "货品调入单";
/// A kind that moves stock and is missing above still shows under a plain name.
constexpr char kOtherBill[] = "其它单据";

// Takes the first match in the table, so "TrtSale" gives "零售单", and falls back to the plain name
// instead of failing.
QString TypeOf(const QString& header)
{
    for (const auto& [table, type] : kStockBillTypes)
        if (header == QLatin1String(table))
            return QString::fromUtf8(type);
    return QString::fromUtf8(kOtherBill);
}

/// The kinds of bill that move stock, each under its type's text.
std::vector<SourceKind> StockKinds(const std::function<std::map<QString, QString>(const books::BillKind&)>& columns)
{
    std::vector<SourceKind> kinds;
    for (const books::BillKind& kind : books::BillKinds())
        if (kind.MovesStock())
            kinds.push_back({.header = kind.header, .billType = TypeOf(kind.header), .columns = columns(kind)});
    return kinds;
}

} // namespace

QString StockInOutLines()
{
    static const std::vector<SourceColumn> columns{
        {"warehouseID", "h.warehouseID"}, {"productID", "d.productID"},  {"unitID", "d.unitID"},
        {"qty", "d.qtyIn", true},         {"unitPrice", "d.stockPrice"}, {"amount", "d.amountStocked", true},
    };
    // The flag `true` above marks the columns that `sign` turns: a stock-out line with qtyOut 5
    // and amountStocked 50 comes out as qty -5 and amount -50. A sum over both kinds is then the
    // net movement.
    return LineSource(
        {{.header = "TstStockIn", .billType = TypeOf("TstStockIn")},
         {.header = "TstStockOut", .sign = -1, .billType = TypeOf("TstStockOut"), .columns = {{"qty", "d.qtyOut"}}}},
        columns);
}

QString TransferLines()
{
    // Nothing is signed here, since one line is both an outflow and an inflow; the reports choose
    // the side by warehouse.
    static const std::vector<SourceColumn> columns{
        {"warehouseIDout", "h.warehouseIDout"},
        {"warehouseIDin", "h.warehouseIDin"},
        {"productID", "d.productID"},
        {"unitID", "d.unitID"},
        {"qty", "d.qty"},
        {"stockPrice", "d.stockPrice"},
        {"amountStocked", "d.amountStocked"},
    };
    return LineSource({{.header = "TstStockTransfer", .billType = TypeOf("TstStockTransfer")}}, columns);
}

QString StockTakeLines()
{
    // Without the COALESCE, a line counted as 7 with no book quantity would compare with NULL and
    // show no profit; with it, the profit is 7.
    static const std::vector<SourceColumn> columns{
        {"warehouseID", "h.warehouseID"}, {"productID", "d.productID"},
        {"unitID", "d.unitID"},           {"qtyAccount", "COALESCE(d.qtyAccount, 0)"},
        {"qtyAct", "d.qtyAct"},
    };
    return LineSource({{.header = "TstInventoryAdjust", .billType = TypeOf("TstInventoryAdjust")}}, columns);
}

QString StockBills()
{
    static const std::vector<SourceColumn> columns{
        {"customerID", "CAST(NULL AS TEXT)"},
        {"supplierID", "CAST(NULL AS TEXT)"},
        {"operatorID", "h.operator"},
    };
    return BillSource(StockKinds([](const books::BillKind& kind) {
                          std::map<QString, QString> own;
                          // A kind with any other partner keeps both NULL defaults, so its row
                          // still joins by bill and gives its operator.
                          if (kind.partner == "customerID" || kind.partner == "supplierID")
                              own[kind.partner] = "h." + kind.partner;
                          return own;
                      }),
                      columns);
}

QString TaxedStockLines()
{
    // The NULL key matches no journal entry, so every kind must put its own line key in its place.
    static const std::vector<SourceColumn> columns{
        {"lineID", "NULL"},
        {"taxRate", "d.taxRate"},
        {"discount", "d.discount"},
    };
    std::vector<SourceKind> kinds;
    for (const books::BillKind& kind : books::BillKinds())
        if (kind.MovesStock() && kind.pricing == books::Pricing::Taxed)
            kinds.push_back(
                {.header = kind.header, .billType = TypeOf(kind.header), .columns = {{"lineID", "d." + kind.lineKey}}});
    return LineSource(kinds, columns);
}

QString StockBillType(const QString& entry)
{
    // This case must stay ahead of the table's, which also matches transfers: an entry of qty 3
    // reads "货品调入单", while one of -3 falls through to "货品调出单". `entry` goes into the SQL as it
    // stands, so it must be a table alias.
    QString sql = "CASE WHEN " + entry + ".billTable = 'TstStockTransfer' AND " + entry + ".qty > 0 THEN '" +
                  QString::fromUtf8(kTransferIn) + "'";
    for (const auto& [table, type] : kStockBillTypes)
        sql += QString(" WHEN %1.billTable = '%2' THEN '%3'").arg(entry, QLatin1String(table), QString::fromUtf8(type));
    return sql + " ELSE '" + QString::fromUtf8(kOtherBill) + "' END";
}

} // namespace pellora::server::reports
