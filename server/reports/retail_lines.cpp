#include "server/reports/retail_lines.h"

#include <QStringList>

namespace pellora::server::reports {
namespace {

/// A sale line's brand price, or what it was sold at where the till knew none.
QString ListPrice(const QString& line)
{
    return "CASE WHEN " + line + ".brandPrice > 0 THEN " + line + ".brandPrice ELSE " + line + ".unitPrice END";
}

} // namespace

QString RetailLines()
{
    static const std::vector<SourceColumn> columns{
        {"vipID", "h.vipID"},         {"seller", "h.seller"},
        {"productID", "d.productID"}, {"qty", "d.qty", true},
        {"amount", "d.amount", true}, {"listAmount", "d.qty * (" + ListPrice("d") + ")", true},
        {"cost", "d.cost", true},
    };
    // A return line belongs to its sale's line of the same item and product; without one, its own price stands.
    const QString saleLine = "FROM TrtSaleDetails s WHERE s.slID = d.slID AND s.itemNo = d.slItemNo AND "
                             "s.productID = d.productID";
    return LineSource({{.header = "TrtSale", .billType = "零售单"},
                       {.header = "TrtRejects",
                        .sign = -1,
                        .billType = "零售退货单",
                        .columns = {{"seller", "(SELECT s.seller FROM TrtSale s WHERE s.slID = d.slID)"},
                                    {"listAmount", "d.qty * COALESCE((SELECT MAX(" + ListPrice("s") + ") " + saleLine +
                                                       "), d.unitPrice)"}}}},
                      columns);
}

QString RetailBills()
{
    static const std::vector<SourceColumn> columns{{"amountBilled", "h.total", true}, {"remark", "h.remark"}};
    // What the cashier owes less by a return: its money, or the lines' total when that is 0, as the books take it;
    // an open return's lines have no amount of their own yet.
    const QString returned = "CASE WHEN h.amountRejected <> 0 THEN h.amountRejected ELSE (SELECT COALESCE(SUM(r.qty * "
                             "r.unitPrice), 0) FROM TrtRejectDetails r WHERE r.rejectID = h.rejectID) END";
    return BillSource(
        {{.header = "TrtSale", .billType = "零售单"},
         {.header = "TrtRejects", .sign = -1, .billType = "零售退货单", .columns = {{"amountBilled", returned}}},
         {.header = "TrtCashierBorrowing", .billType = "收银借款", .columns = {{"amountBilled", "h.amountBorrowed"}}},
         {.header = "TrtCashierReturning", .billType = "收银缴款", .columns = {{"amountBilled", "h.amountReturned"}}}},
        columns, Bills::All);
}

const QStringList& RetailBillTypes()
{
    static const QStringList types{"所有单据", "零售单", "零售退货单", "收银借款", "收银缴款"};
    return types;
}

} // namespace pellora::server::reports
