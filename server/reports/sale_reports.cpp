#include "server/reports/line_sources.h"
#include "server/reports/report.h"

#include "platform/values/timestamp.h"
#include "server/books/amounts.h"
#include "server/books/bill.h"
#include "server/books/bill_kinds.h"

#include <map>
#include <optional>

namespace pellora::server {
namespace {

using namespace reports;

/// The lines' bill types, as the line reports' list offers them.
const QStringList kSaleBillTypes{"所有单据", "销售发货单", "销售退货单"};

/// What a report shows of a sale line besides its own columns: its customer "c", product "p" and organisation "o".
enum SaleNames { kCustomer = 1, kProduct = 2, kOrganisation = 4, kAllNames = 7 };

/// The sale lines with the names that the report shows. A summary joins only what it groups by: the database does
/// not leave out a join that nothing reads, and over a million lines each costs a look-up per line.
QString SaleLinesNamed(int names = kAllNames)
{
    QString from = "FROM " + SaleLines() + " l";
    if (names & kCustomer)
        from += " LEFT JOIN TslCustomers c ON c.customerID = l.customerID";
    if (names & kProduct)
        from += " LEFT JOIN TbsProducts p ON p.productID = l.productID";
    if (names & kOrganisation)
        from += " LEFT JOIN TbsOrganizations o ON o.orgID = l.orgID";
    return from;
}

/// The organisations and days of the common head of every sale report.
void SaleScope(Report& report)
{
    report.Scope("l.orgID");
    report.Period("l.billDate");
}

std::vector<Column> Amounts()
{
    return {Amount("Damount", "SUM(l.Damount)"), Amount("Tamount", "SUM(l.Tamount)"),
            Amount("DTamount", "SUM(l.amount)")};
}

/// What each customer was sold, less what came back.
Table CustomerSale(Report& report)
{
    SaleScope(report);
    report.Keys("l.customerID", u"@customerID");
    return report.Select(With({Text("customerID", "l.customerID"), Text("customerNo", "c.customerNo"),
                               Text("customerNameBrief", "c.customerNameBrief")},
                              Amounts()),
                         SaleLinesNamed(kCustomer), "l.customerID, c.customerNo, c.customerNameBrief",
                         "COALESCE(c.customerNo, ''), l.customerID");
}

/// The lines of the customer sales, one row each, by day and bill.
Table CustomerSaleDetails(Report& report)
{
    SaleScope(report);
    report.Keys("l.customerID", u"@customerID");
    report.ProductAttributes("l.productID");
    report.BillType("l.billType", u"@nameorder", kSaleBillTypes);
    report.Contains("l.billNo", u"@orderno");
    return report.Select({Text("BillID", "l.BillID"), Text("billType", "l.billType"), Text("productNo", "p.productNo"),
                          Text("productName", "p.productName"), Text("orgName", "o.orgName"),
                          Day("billDate", "l.billDate"), Text("billNo", "l.billNo"),
                          Text("unitName", "COALESCE(u.UnitName, p.unitName)"), Amount("unitPrice", "l.unitPrice"),
                          Whole("qty", "l.qty"), Whole("taxRate", "l.taxRate"), Amount("discount", "l.discount"),
                          Amount("Damount", "l.Damount"), Amount("Tamount", "l.Tamount"),
                          Amount("DTamount", "l.amount")},
                         SaleLinesNamed() + " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID", "",
                         "l.billDate, l.billNo, l.BillID, l.itemNo");
}

/// What was sold of each product, less what came back.
Table ProductSale(Report& report)
{
    SaleScope(report);
    report.ProductAttributes("l.productID");
    return report.Select(
        With({Text("productID", "l.productID"), Text("productNo", "p.productNo"), Text("productName", "p.productName")},
             Amounts()),
        SaleLinesNamed(kProduct), "l.productID, p.productNo, p.productName", "COALESCE(p.productNo, ''), l.productID");
}

/// Profit over amount in percent, to a hundredth, 0 where nothing was sold; both are sums of the rows grouped.
QString ProfitRatio(const QString& profit, const QString& amount)
{
    // Amounts are counts of ten-thousandths, and so is the percentage that comes back.
    return "CASE WHEN " + amount + " = 0 THEN 0 ELSE CAST(ROUND((" + profit + ") * 10000.0 / (" + amount +
           ")) AS BIGINT) * 100 END";
}

/// What was sold before tax, what it cost, the profit and its ratio, summed over the rows grouped.
std::vector<Column> Profits(const QString& amountName)
{
    return {Amount(amountName, "SUM(l.Damount)"), Amount("amountCost", "SUM(l.cost)"),
            Amount("profit", "SUM(l.Damount - l.cost)"),
            Amount("profitRatio", ProfitRatio("SUM(l.Damount - l.cost)", "SUM(l.Damount)"))};
}

/// The bills that the bill list offers, by the text that it gives their type; the orders come with "所有单据" alone.
const QStringList kAllBillTypes{"所有单据", "销售发货单", "销售退货单", "收款单"};

/// The line total of an audited bill; an open one has none yet, since the audit prices its lines.
QString LinesTotal(const QString& lines, const QString& key)
{
    return "CASE WHEN h.status IN ('C', 'R', 'A', 'M') THEN (SELECT COALESCE(SUM(t.amount), 0) FROM " + lines +
           " t WHERE t." + key + " = h." + key + ") END";
}

/// Every sale order, delivery, return and receipt, open or audited, one row per bill with its total: a return's
/// negative, a receipt's the money received.
QString SaleBills()
{
    static const std::vector<SourceColumn> columns{
        {"customerID", "h.customerID"}, {"amountBilled", "", true}, {"remark", "h.remark"}};
    return BillSource(
        {{.header = "TslOrders",
          .billType = "销售订单",
          .columns = {{"amountBilled", LinesTotal("TslOrderDetails", "slOrderID")}}},
         {.header = "TslDelivery",
          .billType = "销售发货单",
          .columns = {{"amountBilled", LinesTotal("TslDeliveryDetails", "deliveryID")}}},
         {.header = "TslRejects",
          .sign = -1,
          .billType = "销售退货单",
          .columns = {{"amountBilled", LinesTotal("TslRejectDetails", "rejectID")}}},
         {.header = "TacGathering", .billType = "收款单", .columns = {{"amountBilled", "h.amountGathering"}}}},
        columns, Bills::All);
}

/// The audited sale lines with the sale order that each comes from: a delivery line's own, a return line's through
/// the delivery line that it returns (by item number and product, or else by product alone).
QString OrderedSaleLines()
{
    static const std::vector<SourceColumn> columns{
        {"orderID", "d.slOrderID"}, {"Damount", "d.Damount", true}, {"cost", "d.cost", true}};
    const auto delivered = [](const QString& line) {
        return "(SELECT MIN(s.slOrderID) FROM TslDeliveryDetails s WHERE s.deliveryID = d.deliveryID AND s.productID = "
               "d.productID" +
               line + ")";
    };
    const QString returned = "COALESCE(" + delivered(" AND s.itemNo = d.sdItemNo") + ", " + delivered("") + ")";
    return LineSource(
        {{.header = "TslDelivery", .billType = "销售发货单"},
         {.header = "TslRejects", .sign = -1, .billType = "销售退货单", .columns = {{"orderID", returned}}}},
        columns);
}

/// The lines of the audited sale orders, with what the deliveries have taken of each.
QString OrderLines()
{
    static const std::vector<SourceColumn> columns{{"productID", "d.productID"},
                                                   {"unitID", "d.unitID"},
                                                   {"qty", "d.qty"},
                                                   {"amount", "d.amount"},
                                                   {"qtyDelivered", "COALESCE(d.qtyDelivered, 0)"}};
    return LineSource({{.header = "TslOrders", .billType = "销售订单"}}, columns);
}

/// What was outstanding on each delivery at the end of the day `last` (every entry when there is none): what the
/// delivery billed, less what was paid with it, settled on it or offset by returns, by the bills dated up to that day.
/// The partner journal names the delivery as the source of each of those entries.
std::pair<QString, std::vector<Value>> OutstandingAt(const std::optional<QDate>& last)
{
    QString sql = "(SELECT j.sourceID, SUM(j.amountBilled - j.amountSettled - j.amountOffset) AS owed "
                  "FROM TacPartnerJournal j WHERE j.sourceTable = 'TslDelivery'";
    std::vector<Value> values;
    if (last) {
        sql += " AND j.billDate < ?";
        values.emplace_back(DateText(last->addDays(1)));
    }
    return {sql + " GROUP BY j.sourceID)", values};
}

/// What was outstanding on each customer's audited deliveries at `@dateEnd`, by the days from the delivery to that
/// day: money that came in later still counts as owed. Without an end, what is outstanding now is aged to today. The
/// newest bucket takes a delivery dated after that day too, so that `total` is their sum.
Table AgingAnalysis(Report& report)
{
    report.Scope("h.orgID");
    report.Period("h.dateDelivered");
    report.Keys("h.customerID", u"@customerID");
    report.Where("h.status IN ('C', 'R', 'A', 'M') AND o.owed <> 0");
    const std::optional<QDate> last = report.Date(u"@dateEnd");
    const QDate end = last.value_or(QDate::currentDate());
    // Days from `fewest` to `most` after the delivery; a bound that is not given leaves that side open.
    const auto aged = [&](const QString& name, std::optional<int> fewest, std::optional<int> most) {
        QStringList conditions;
        std::vector<Value> values;
        if (most) {
            conditions << "h.dateDelivered >= ?";
            values.emplace_back(DateText(end.addDays(-*most)));
        }
        if (fewest) {
            conditions << "h.dateDelivered < ?";
            values.emplace_back(DateText(end.addDays(1 - *fewest)));
        }
        return Amount(name, "SUM(CASE WHEN " + conditions.join(" AND ") + " THEN o.owed ELSE 0 END)",
                      std::move(values));
    };
    const auto [outstanding, values] = OutstandingAt(last);
    return report.Select(
        {Text("customerNameBrief", "COALESCE(c.customerNameBrief, c.customerNo, h.customerID)"),
         Amount("total", "SUM(o.owed)"), aged("date130", std::nullopt, 30), aged("date3160", 31, 60),
         aged("date6190", 61, 90), aged("date91180", 91, 180), aged("date181270", 181, 270),
         aged("date271365", 271, 365), aged("date366730", 366, 730), aged("over731", 731, std::nullopt)},
        "FROM TslDelivery h JOIN " + outstanding +
            " o ON o.sourceID = h.deliveryID LEFT JOIN TslCustomers c ON c.customerID = h.customerID",
        "h.customerID, c.customerNo, c.customerNameBrief", "COALESCE(c.customerNo, ''), h.customerID", values);
}

/// Every sale-side bill, open ones too, by day and number.
Table BillAll(Report& report)
{
    SaleScope(report);
    report.Keys("l.customerID", u"@customerID");
    report.BillType("l.billType", u"@nameOrder", kAllBillTypes);
    report.Contains("l.billNo", u"@orderNo");
    Table bills =
        report.Select({Text("BillID", "l.BillID"), Text("billType", "l.billType"), Day("billDate", "l.billDate"),
                       Text("orgName", "COALESCE(o.orgName, l.orgID)"), Text("billNo", "l.billNo"),
                       Amount("amountBilled", "l.amountBilled"), Text("remark", "l.remark")},
                      "FROM " + SaleBills() + " l LEFT JOIN TbsOrganizations o ON o.orgID = l.orgID", "",
                      "l.billDate, l.billNo, l.BillID");
    PriceOpenBills(
        report.GetDatabase(), bills,
        {{"销售订单", {"TslOrders", +1}}, {"销售发货单", {"TslDelivery", +1}}, {"销售退货单", {"TslRejects", -1}}});
    return bills;
}

/// The profit on each product: what it was sold for before tax, less what the goods cost.
Table GrossProfit(Report& report)
{
    SaleScope(report);
    report.ProductAttributes("l.productID");
    return report.Select(With({Text("productID", "l.productID"), Text("productNo", "p.productNo"),
                               Text("productName", "p.productName"), Text("unitname", "p.unitName")},
                              Profits("amount")),
                         SaleLinesNamed(kProduct), "l.productID, p.productNo, p.productName, p.unitName",
                         "COALESCE(p.productNo, ''), l.productID");
}

/// The profit on each sale line.
Table GrossProfitDetails(Report& report)
{
    SaleScope(report);
    report.Keys("l.customerID", u"@customerID");
    report.ProductAttributes("l.productID");
    return report.Select(
        {Text("BillID", "l.BillID"), Text("billType", "l.billType"), Day("billDate", "l.billDate"),
         Text("billNo", "l.billNo"), Text("orgName", "o.orgName"), Text("customerNameBrief", "c.customerNameBrief"),
         Whole("qty", "l.qty"), Amount("unitPrice", "l.unitPrice"),
         Amount("costPrice", "CASE WHEN l.qty = 0 THEN 0 ELSE CAST(ROUND(l.cost * 1.0 / l.qty) AS BIGINT) END"),
         Amount("amount", "l.Damount"), Amount("amountCost", "l.cost"), Amount("profit", "l.Damount - l.cost")},
        SaleLinesNamed(), "", "l.billDate, l.billNo, l.BillID, l.itemNo");
}

/// The profit of each day.
Table GrossProfitDaily(Report& report)
{
    SaleScope(report);
    const QString day = "SUBSTR(l.billDate, 1, 10)";
    return report.Select(With({Day("billDate", day)}, Profits("amount")), "FROM " + SaleLines() + " l", day, day);
}

/// The profit of each sale order: its deliveries less what came back of them, against what the goods cost.
Table OrderProfitAnalysis(Report& report)
{
    report.Scope("h.orgID");
    report.Period("h.dateOrdered");
    report.Keys("h.customerID", u"@customerID");
    report.Contains("h.slOrderNo", u"@slOrderNo");
    report.Where("h.status IN ('C', 'R', 'A', 'M')");
    return report.Select(With({Text("billID", "h.slOrderID"), Text("billNo", "h.slOrderNo"),
                               Text("customerNameBrief", "c.customerNameBrief")},
                              Profits("amountBilled")),
                         "FROM TslOrders h JOIN " + OrderedSaleLines() +
                             " l ON l.orderID = h.slOrderID LEFT JOIN TslCustomers c ON c.customerID = h.customerID",
                         "h.slOrderID, h.slOrderNo, h.dateOrdered, c.customerNameBrief",
                         "h.dateOrdered, h.slOrderNo, h.slOrderID");
}

/// The lines of the sale orders, with what has been delivered of each and what is still to come.
Table OrderStatus(Report& report)
{
    SaleScope(report);
    report.ProductAttributes("l.productID");
    report.Contains("l.billNo", u"@orderNo");
    if (const std::optional<int> status = report.Choice(u"@status", {"全部显示", "已完成", "未完成"}); status > 0)
        report.Where(*status == 1 ? "l.qtyDelivered >= l.qty" : "l.qtyDelivered < l.qty");
    return report.Select(
        {Text("BillID", "l.BillID"), Day("billDate", "l.billDate"), Text("billNo", "l.billNo"),
         Text("productNo", "p.productNo"), Text("productName", "p.productName"),
         Text("unitName", "COALESCE(u.UnitName, p.unitName)"), Whole("qty", "l.qty"), Amount("amount", "l.amount"),
         Whole("qtyFulfill", "l.qtyDelivered"),
         Whole("qtyUnFulfill", "CASE WHEN l.qtyDelivered < l.qty THEN l.qty - l.qtyDelivered ELSE 0 END")},
        "FROM " + OrderLines() +
            " l LEFT JOIN TbsProducts p ON p.productID = l.productID"
            " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID",
        "", "l.billDate, l.billNo, l.BillID, l.itemNo");
}

/// The lines of the product sales, one row each, by day and bill.
Table ProductSaleDetails(Report& report)
{
    SaleScope(report);
    report.Keys("l.customerID", u"@customerID");
    report.ProductAttributes("l.productID");
    report.BillType("l.billType", u"@nameorder", kSaleBillTypes);
    report.Contains("l.billNo", u"@orderno");
    return report.Select({Text("BillID", "l.BillID"), Text("billType", "l.billType"),
                          Text("customerNo", "c.customerNo"), Text("customerNameBrief", "c.customerNameBrief"),
                          Text("orgName", "o.orgName"), Day("billDate", "l.billDate"), Text("billNo", "l.billNo"),
                          Text("unitName", "COALESCE(u.UnitName, p.unitName)"), Amount("unitPrice", "l.unitPrice"),
                          Whole("qty", "l.qty"), Amount("discount", "l.discount"), Whole("taxRate", "l.taxRate"),
                          Amount("Damount", "l.Damount"), Amount("Tamount", "l.Tamount"),
                          Amount("DTamount", "l.amount")},
                         SaleLinesNamed() + " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID", "",
                         "l.billDate, l.billNo, l.BillID, l.itemNo");
}

} // namespace

void RegisterSaleReports(Procedures& procedures)
{
    RegisterReport(procedures, "SPslCustomerSale",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo", CustomerSale);
    RegisterReport(procedures, "SPslCustomerSaleDetails",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@productID,@nameorder,"
                   "@orderno,@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                   "@sizeID,@colorID,@messageNo",
                   CustomerSaleDetails);
    RegisterReport(procedures, "SPslProductSale",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,@groupID,"
                   "@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo",
                   ProductSale);

    // What the product filters add to a head that every sale report shares.
    const QString head = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
    const QString attributes = "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                               "@sizeID,@colorID,@messageNo";
    RegisterReport(procedures, "SPslAgingAnalysis", head + "@customerID,@messageNo", AgingAnalysis);
    RegisterReport(procedures, "SPslBillAll", head + "@customerID,@nameOrder,@orderNo,@messageNo", BillAll);
    RegisterReport(procedures, "SPslProductSaleDetails",
                   head + "@customerID,@productID,@nameorder,@orderno," + attributes, ProductSaleDetails);
    RegisterReport(procedures, "SPslGrossProfit", head + "@productID," + attributes, GrossProfit);
    RegisterReport(procedures, "SPslGrossProfitDetails", head + "@customerID,@productID," + attributes,
                   GrossProfitDetails);
    RegisterReport(procedures, "SPslGrossProfitDaily", head + "@messageNo", GrossProfitDaily);
    RegisterReport(procedures, "SPslOrderProfitAnalysis", head + "@customerID,@slOrderNo,@messageNo",
                   OrderProfitAnalysis);
    RegisterReport(procedures, "SPslOrderStatus", head + "@productID,@orderNo,@status," + attributes, OrderStatus);
}

} // namespace pellora::server
