#include "server/reports/report.h"
#include "server/reports/retail_lines.h"

#include "platform/values/timestamp.h"

namespace pellora::server {
namespace {

using namespace reports;

/// The orders of a ranking, as the window's list offers them: by amount, or by quantity.
const QStringList kRankings{"金额", "数量"};

/// The organisations and days of the common head of every shop report.
void ShopScope(Report& report, const QString& organisation, const QString& date)
{
    report.Scope(organisation);
    report.Period(date);
}

/// The place of each row in the ranking that "@orderBy" chooses, the larger first; ties go by code and key.
Column Place(Report& report, const QString& amount, const QString& quantity, const QString& code)
{
    const QString by = report.Choice(u"@orderBy", kRankings).value_or(0) == 0 ? amount : quantity;
    return Whole("isOrderBy", "ROW_NUMBER() OVER (ORDER BY " + by + " DESC, " + code + ")");
}

/// A bill of the shop, open or audited, one row each.
Table BillAll(Report& report)
{
    ShopScope(report, "l.orgID", "l.billDate");
    report.BillType("l.billType", u"@BillName", RetailBillTypes());
    report.Contains("l.billNo", u"@BillNo");
    return report.Select({Text("BillID", "l.BillID"), Text("billType", "l.billType"), Day("billDate", "l.billDate"),
                          Text("BillNo", "l.billNo"), Text("orgName", "o.orgName"),
                          Amount("amountBilled", "l.amountBilled"), Text("remark", "l.remark")},
                         "FROM " + RetailBills() + " l LEFT JOIN TbsOrganizations o ON o.orgID = l.orgID", "",
                         "l.billDate, l.billNo, l.BillID");
}

// What a cashier owes is the running total of his entries in the partner journal: billed by till sales and floats,
// offset by returns, settled by hand-ins.
constexpr char kOwed[] = "j.amountBilled - j.amountSettled - j.amountOffset";
constexpr char kBorrowed[] = "CASE WHEN j.billTable = 'TrtCashierBorrowing' THEN j.amountBilled ELSE 0 END";
constexpr char kGathered[] =
    "CASE WHEN j.billTable IN ('TrtSale', 'TrtRejects') THEN j.amountBilled - j.amountOffset ELSE 0 END";
constexpr char kReturned[] = "CASE WHEN j.billTable = 'TrtCashierReturning' THEN j.amountSettled ELSE 0 END";

/// The cashiers' entries of the chosen organisations up to the last day: what came before the first day is what
/// they owed when the period began. Returns the first day as the entries' dates compare with it; with none, nothing
/// came before.
Value CashierEntries(Report& report)
{
    report.Scope("j.orgID");
    report.Keys("j.cashierID", u"@empID");
    report.Where("j.cashierID IS NOT NULL");
    if (const std::optional<QDate> last = report.Date(u"@dateEnd"))
        report.Where("j.billDate < ?", {DateText(last->addDays(1))});
    const std::optional<QDate> first = report.Date(u"@dateBegin");
    return first ? Value(DateText(*first)) : Value(QString());
}

/// Each cashier's account of the period: what he owed before it, was handed, took and handed in, and owes at its end.
Table CashierWorks(Report& report)
{
    const Value first = CashierEntries(report);
    const auto inPeriod = [](const QString& amount) {
        return "SUM(CASE WHEN j.billDate >= ? THEN " + amount + " ELSE 0 END)";
    };
    return report.Select(
        {Text("empID", "j.cashierID"), Text("empNo", "e.empNo"), Text("cashier", "e.empName"),
         Amount("amountLast", QString("SUM(CASE WHEN j.billDate < ? THEN ") + kOwed + " ELSE 0 END)", {first}),
         Amount("amountBorrowed", inPeriod(kBorrowed), {first}), Amount("amountGathered", inPeriod(kGathered), {first}),
         Amount("amountReturned", inPeriod(kReturned), {first}), Amount("amountOwed", QString("SUM(") + kOwed + ")")},
        "FROM TacPartnerJournal j LEFT JOIN TbsEmployees e ON e.empID = j.cashierID", "j.cashierID, e.empNo, e.empName",
        "COALESCE(e.empNo, ''), j.cashierID");
}

/// The cashiers' bills of the period, each with what its cashier owes once it is booked.
Table CashierWorkDetails(Report& report)
{
    const Value first = CashierEntries(report);
    // The running total starts from the cashier's first entry, so the query reads the entries before the period too
    // and keeps only the period's rows.
    const Table entries = report.Select(
        {Text("BillID", "j.billID"),
         Text("billType", "CASE j.billTable WHEN 'TrtSale' THEN '零售单' WHEN 'TrtRejects' THEN '零售退货单' WHEN "
                          "'TrtCashierBorrowing' THEN '收银借款' WHEN 'TrtCashierReturning' THEN '收银缴款' ELSE "
                          "j.billTable END"),
         Day("billDate", "j.billDate"), Text("billNo", "j.billNo"), Amount("amountBorrowed", kBorrowed),
         Amount("amountGathered", kGathered), Amount("amountReturned", kReturned),
         Amount("amountOwed", QString("SUM(") + kOwed +
                                  ") OVER (PARTITION BY j.cashierID ORDER BY j.billDate, j.billNo, j.billID, "
                                  "j.partnerJournalID ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)"),
         Whole("inPeriod", "CASE WHEN j.billDate >= ? THEN 1 ELSE 0 END", {first})},
        "FROM TacPartnerJournal j", "", "j.billDate, j.billNo, j.billID, j.partnerJournalID");
    QList<Field> fields = entries.Fields();
    const int inPeriod = static_cast<int>(fields.size()) - 1;
    fields.removeLast();
    Table rows(fields);
    for (int row = 0; row < entries.RowCount(); ++row)
        if (entries.At(row, inPeriod).Int() == 1) {
            std::vector<Value> values = entries.RowValues(row);
            values.pop_back();
            rows.AppendRow(values);
        }
    return rows;
}

/// The shop's lines with their products.
QString ProductLines()
{
    return "FROM " + RetailLines() + " l LEFT JOIN TbsProducts p ON p.productID = l.productID";
}

/// What each product sold for, cost and earned; the ratio is the profit in percent of the amount, to 0.01.
Table GrossProfit(Report& report)
{
    ShopScope(report, "l.orgID", "l.billDate");
    report.ProductAttributes("l.productID");
    // A product's key leads the row, as the grid needs a first column that is never empty.
    return report.Select({Text("billNo", "l.productID"), Text("barcode", "p.barcode"),
                          Text("productName", "p.productName"), Text("unitName", "p.unitName"),
                          Whole("qty", "SUM(l.qty)"), Amount("amount", "SUM(l.amount)"),
                          Amount("amountCost", "SUM(l.cost)"), Amount("profit", "SUM(l.amount - l.cost)"),
                          Amount("profitRatio", "CASE WHEN SUM(l.amount) = 0 THEN 0 ELSE "
                                                "ROUND(SUM(l.amount - l.cost) * 10000.0 / SUM(l.amount)) * 100 END")},
                         ProductLines(), "l.productID, p.productNo, p.barcode, p.productName, p.unitName",
                         "COALESCE(p.productNo, ''), l.productID");
}

/// The salespersons ranked by what they sold, less what came back of their sales.
Table SalespersonPerformance(Report& report)
{
    ShopScope(report, "l.orgID", "l.billDate");
    report.Keys("l.seller", u"@empID");
    report.Where("l.seller IS NOT NULL AND l.seller <> ''");
    return report.Select({Place(report, "SUM(l.amount)", "SUM(l.qty)", "COALESCE(e.empNo, ''), l.seller"),
                          Text("empNo", "e.empNo"), Text("seller", "e.empName"), Whole("qty", "SUM(l.qty)"),
                          Amount("amount", "SUM(l.amount)")},
                         "FROM " + RetailLines() + " l LEFT JOIN TbsEmployees e ON e.empID = l.seller",
                         "l.seller, e.empNo, e.empName", "1");
}

/// The products ranked by what the shops sold of them.
Table SalesList(Report& report)
{
    ShopScope(report, "l.orgID", "l.billDate");
    report.ProductAttributes("l.productID");
    return report.Select({Place(report, "SUM(l.amount)", "SUM(l.qty)", "COALESCE(p.productNo, ''), l.productID"),
                          Text("productNo", "p.productNo"), Text("productName", "p.productName"),
                          Whole("qty", "SUM(l.qty)"), Amount("amount", "SUM(l.amount)")},
                         ProductLines(), "l.productID, p.productNo, p.productName", "1");
}

/// The lines that name a VIP customer, of the chosen customers and types.
QString VipLines(Report& report)
{
    ShopScope(report, "l.orgID", "l.billDate");
    report.Where("l.vipID IS NOT NULL AND l.vipID <> ''");
    report.Keys("l.vipID", u"@vipID");
    report.Keys("v.vipTypeID", u"@vipTypeID");
    return "FROM " + RetailLines() +
           " l LEFT JOIN TbsVipCustomers v ON v.vipID = l.vipID LEFT JOIN TbsVIPtypes t ON t.vipTypeID = v.vipTypeID";
}

/// What the goods came to at their brand price, what prices, discounts and marks took off, and what was paid.
std::vector<Column> VipAmounts()
{
    return {Whole("qty", "SUM(l.qty)"), Amount("amount", "SUM(l.listAmount)"),
            Amount("amountDeducted", "SUM(l.listAmount - l.amount)"), Amount("actTotal", "SUM(l.amount)")};
}

/// What each VIP customer bought, less what came back.
Table VipSales(Report& report)
{
    const QString from = VipLines(report);
    return report.Select(With({Text("vipID", "l.vipID"), Text("vipTypeName", "t.vipTypeName"), Text("vipNo", "v.vipNo"),
                               Text("vipName", "v.name")},
                              VipAmounts()),
                         from, "l.vipID, t.vipTypeName, v.vipNo, v.name", "COALESCE(v.vipNo, ''), l.vipID");
}

/// The VIP customers' sales and returns, one row each.
Table VipSaleDetails(Report& report)
{
    const QString from = VipLines(report);
    return report.Select(With({Text("BillID", "l.BillID"), Text("billType", "l.billType"),
                               Text("vipTypeName", "t.vipTypeName"), Day("billDate", "l.billDate")},
                              VipAmounts()),
                         from, "l.BillID, l.billType, l.billNo, l.billDate, t.vipTypeName",
                         "l.billDate, l.billNo, l.BillID");
}

constexpr char kHead[] = "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,";
constexpr char kProductFilters[] =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,";

} // namespace

void RegisterRetailReports(Procedures& procedures)
{
    const QString head = kHead;
    RegisterReport(procedures, "SPrtBillAll", head + "@BillName,@BillNo,@messageNo", BillAll);
    RegisterReport(procedures, "SPrtCashierWorkDetails", head + "@empID,@messageNo", CashierWorkDetails);
    RegisterReport(procedures, "SPrtCashierWorks", head + "@empID,@messageNo", CashierWorks);
    RegisterReport(procedures, "SPrtGrossProfit", head + "@productID," + kProductFilters + "@messageNo", GrossProfit);
    RegisterReport(procedures, "SPrtSalespersonPerformance", head + "@empID,@orderBy,@messageNo",
                   SalespersonPerformance);
    RegisterReport(procedures, "SPrtVIPsaleDetails", head + "@vipTypeID,@vipID,@messageNo", VipSaleDetails);
    RegisterReport(procedures, "SPrtVIPsales", head + "@vipTypeID,@vipID,@messageNo", VipSales);
    RegisterReport(procedures, "SPrtSalesList", head + "@productID,@orderBy," + kProductFilters + "@messageNo",
                   SalesList);
}

} // namespace pellora::server
