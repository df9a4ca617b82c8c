// The stock reports: balances and movements out of the stock journal, and the lines of the bills that move goods
// inside one organisation. A journal entry is positive when goods come in and negative when they leave, and its cost
// is the value that moved with them, so a period's opening, what came in and went out, and its closing always agree.

#include "server/reports/line_sources.h"
#include "server/reports/report.h"
#include "server/reports/stock_lines.h"

#include "platform/values/timestamp.h"

namespace pellora::server {
namespace {

using namespace reports;

/// The movements' list: every bill, or the stock-takes alone.
const QStringList kMovementBillTypes{"所有单据", "盘点单"};
/// The row of a product's movements that holds what it had before the first day.
constexpr char kOpening[] = "期初";

constexpr char kProductUnit[] = "COALESCE(pu.UnitName, p.unitName)";

/// The journal's entries, with their product and its unit.
QString Journal()
{
    return "FROM TstStockJournal j LEFT JOIN TbsProducts p ON p.productID = j.productID"
           " LEFT JOIN TbsUnits pu ON pu.UnitID = p.unitID";
}

/// Before the first day: an SQL condition on the entry's date and its value. Without a first day nothing is before.
std::pair<QString, std::vector<Value>> Before(const Report& report)
{
    if (const std::optional<QDate> first = report.Date(u"@dateBegin"))
        return {"j.billDate < ?", {DateText(*first)}};
    return {"1 = 0", {}};
}

/// The entries up to the last day, and within the user's and the chosen organisations: a balance reads everything
/// before the period too.
void UpToTheLastDay(Report& report)
{
    report.Scope("j.orgID");
    if (const std::optional<QDate> last = report.Date(u"@dateEnd"))
        report.Where("j.billDate < ?", {DateText(last->addDays(1))});
}

/// The opening, what came in and went out within the period, and the closing, in quantity and value. An entry comes
/// in when its quantity is positive, or when it moves value alone and that is positive; every other entry goes out.
std::vector<Column> Balances(const Report& report)
{
    const auto opening = Before(report);
    const QString& before = opening.first;
    const std::vector<Value>& date = opening.second;
    const QString in = "(j.qty > 0 OR (j.qty = 0 AND j.cost > 0))";
    const auto within = [&](const QString& sql) {
        return "SUM(CASE WHEN " + before + " THEN 0 WHEN " + in + " THEN " + sql + " ELSE 0 END)";
    };
    const auto without = [&](const QString& sql) {
        return "SUM(CASE WHEN " + before + " OR " + in + " THEN 0 ELSE " + sql + " END)";
    };
    return {
        Whole("qtyLast", "SUM(CASE WHEN " + before + " THEN j.qty ELSE 0 END)", date),
        Amount("amountLast", "SUM(CASE WHEN " + before + " THEN j.cost ELSE 0 END)", date),
        Whole("qtyInThis", within("j.qty"), date),
        Amount("amountInThis", within("j.cost"), date),
        Whole("qtyOutThis", without("-j.qty"), date),
        Amount("amountOutThis", without("-j.cost"), date),
        Whole("qtyCloseThis", "SUM(j.qty)"),
        Amount("amountCloseThis", "SUM(j.cost)"),
    };
}

/// The value per piece of a quantity, to 0.0001; none for no quantity.
QString PerPiece(const QString& value, const QString& quantity)
{
    return "ROUND(" + value + " * 1.0 / NULLIF(" + quantity + ", 0))";
}

/// Each product's stock: what it had before the first day, what came in and went out, and what it had after the last.
Table Inventory(Report& report)
{
    UpToTheLastDay(report);
    report.Keys("j.warehouseID", u"@warehouseID");
    report.ProductAttributes("j.productID");
    return report.Select(With({Text("productID", "j.productID"), Text("productNo", "p.productNo"),
                               Text("productName", "p.productName"), Text("unitName", kProductUnit)},
                              Balances(report)),
                         Journal(), "j.productID, p.productNo, p.productName, pu.UnitName, p.unitName",
                         "COALESCE(p.productNo, ''), j.productID");
}

/// The same per class of the products' styles. Goods whose style names no class are in none.
Table InventoryClassified(Report& report)
{
    UpToTheLastDay(report);
    report.Keys("j.warehouseID", u"@warehouseID");
    report.ProductAttributes("j.productID");
    return report.Select(
        With({Text("classID", "k.classID"), Text("classNo", "k.classNo"), Text("className", "k.className")},
             Balances(report)),
        Journal() + " JOIN TbsStyles s ON s.styleID = p.styleID JOIN TbsClasses k ON k.classID = s.classID",
        "k.classID, k.classNo, k.className", "COALESCE(k.classNo, ''), k.classID");
}

/// The stock of a class's products, bill by bill within the period, after a row of what each had before it: the
/// rows of a product add up to its closing.
Table InventoryClassifiedDetails(Report& report)
{
    UpToTheLastDay(report);
    report.ProductAttributes("j.productID");
    const auto [before, date] = Before(report);
    return report.Select(
        {Text("billNo", "CASE WHEN " + before + " THEN '" + QString::fromUtf8(kOpening) + "' ELSE j.billNo END", date),
         Text("productName", "p.productName"), Text("unitName", kProductUnit), Whole("qty", "SUM(j.qty)"),
         Amount("unitPrice", PerPiece("SUM(j.cost)", "SUM(j.qty)")), Amount("amountStocked", "SUM(j.cost)")},
        Journal(), "1, j.productID, p.productNo, p.productName, pu.UnitName, p.unitName",
        "COALESCE(p.productNo, ''), j.productID, MIN(j.billDate), 1");
}

/// Each movement of goods within the period, by bill: its type, partner and operator, the quantity that came in or
/// went out and its value, and the line's tax and discount where it has them.
Table InventoryDetails(Report& report)
{
    report.Scope("j.orgID");
    report.Period("j.billDate");
    report.ProductAttributes("j.productID");
    const QString type = StockBillType("j");
    report.BillType(type, u"@nameOrder", kMovementBillTypes);
    return report.Select({Text("BillID", "j.billID"), Text("billType", type),
                          Text("supplierCustomer", "COALESCE(c.customerNameBrief, s.supplierNameBrief)"),
                          Text("Operator", "e.empName"), Day("billDate", "j.billDate"), Text("billNo", "j.billNo"),
                          Whole("qty", "j.qty"), Amount("unitPrice", PerPiece("j.cost", "j.qty")),
                          Whole("taxRate", "t.taxRate"), Amount("discount", "t.discount"), Amount("amount", "j.cost")},
                         "FROM TstStockJournal j LEFT JOIN " + StockBills() +
                             " b ON b.billTable = j.billTable AND b.BillID = j.billID"
                             " LEFT JOIN " +
                             TaxedStockLines() +
                             " t ON t.billTable = j.billTable AND t.lineID = j.lineID"
                             " LEFT JOIN TslCustomers c ON c.customerID = b.customerID"
                             " LEFT JOIN TprSuppliers s ON s.supplierID = b.supplierID"
                             " LEFT JOIN TbsEmployees e ON e.empID = b.operatorID"
                             " LEFT JOIN TbsProducts p ON p.productID = j.productID",
                         "", "j.billDate, j.billNo, j.billID, COALESCE(p.productNo, ''), j.productID, j.lineID, j.qty");
}

/// The lines of stock-takes: what the books held, what was counted, and the difference found or missing.
Table InventoryAdjustDetails(Report& report)
{
    report.Scope("l.orgID");
    report.Period("l.billDate");
    report.Keys("l.warehouseID", u"@warehouseID");
    report.ProductAttributes("l.productID");
    return report.Select(
        {Text("billNo", "l.billNo"), Text("productNo", "p.productNo"), Text("productName", "p.productName"),
         Text("unitName", "COALESCE(u.UnitName, p.unitName)"), Whole("qtyAccount", "l.qtyAccount"),
         Whole("qtyAct", "l.qtyAct"),
         Whole("qtyProfit", "CASE WHEN l.qtyAct > l.qtyAccount THEN l.qtyAct - l.qtyAccount ELSE 0 END"),
         Whole("qtyLoss", "CASE WHEN l.qtyAccount > l.qtyAct THEN l.qtyAccount - l.qtyAct ELSE 0 END")},
        "FROM " + StockTakeLines() +
            " l LEFT JOIN TbsProducts p ON p.productID = l.productID"
            " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID",
        "", "l.billDate, l.billNo, l.BillID, l.itemNo");
}

QString StockInOutNamed()
{
    return "FROM " + StockInOutLines() + " l LEFT JOIN TbsProducts p ON p.productID = l.productID";
}

/// The other stock-ins less the other stock-outs of each product.
Table StockInAndOut(Report& report)
{
    report.Scope("l.orgID");
    report.Period("l.billDate");
    report.ProductAttributes("l.productID");
    return report.Select(
        {Text("productID", "l.productID"), Text("productNo", "p.productNo"), Text("productName", "p.productName"),
         Text("unitName", kProductUnit), Whole("qty", "SUM(l.qty)"), Amount("amount", "SUM(l.amount)")},
        StockInOutNamed() + " LEFT JOIN TbsUnits pu ON pu.UnitID = p.unitID",
        "l.productID, p.productNo, p.productName, pu.UnitName, p.unitName", "COALESCE(p.productNo, ''), l.productID");
}

/// Their lines, one row each, by day and bill.
Table StockInAndOutDetails(Report& report)
{
    report.Scope("l.orgID");
    report.Period("l.billDate");
    report.ProductAttributes("l.productID");
    return report.Select({Text("BillID", "l.BillID"), Text("billType", "l.billType"),
                          Text("unitName", "COALESCE(u.UnitName, p.unitName)"), Whole("qty", "l.qty"),
                          Amount("unitPrice", "l.unitPrice"), Amount("amount", "l.amount")},
                         StockInOutNamed() + " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID", "",
                         "l.billDate, l.billNo, l.BillID, l.itemNo");
}

QString TransferLinesNamed()
{
    return "FROM " + TransferLines() +
           " l LEFT JOIN TbsProducts p ON p.productID = l.productID"
           " LEFT JOIN TstWarehouses wi ON wi.warehouseID = l.warehouseIDin"
           " LEFT JOIN TstWarehouses wo ON wo.warehouseID = l.warehouseIDout";
}

/// What each transfer moved of each product, from one warehouse into the other.
Table StockTransfer(Report& report)
{
    report.Scope("l.orgID");
    report.Period("l.billDate");
    report.Keys("l.warehouseIDout", u"@warehouseIDout");
    report.Keys("l.warehouseIDin", u"@warehouseIDin");
    report.ProductAttributes("l.productID");
    return report.Select({Text("billNo", "l.billNo"), Text("productNo", "p.productNo"),
                          Text("warehouseIDin", "wi.warehouseName"), Text("warehouseIDout", "wo.warehouseName"),
                          Whole("qtyIn", "SUM(l.qty)"), Whole("qtyOut", "SUM(l.qty)")},
                         TransferLinesNamed(),
                         "l.BillID, l.billNo, l.billDate, l.productID, p.productNo, wi.warehouseName, wo.warehouseName",
                         "l.billDate, l.billNo, l.BillID, COALESCE(p.productNo, ''), l.productID");
}

/// The transfers' lines. With a warehouse chosen, a line counts in where its goods enter it and out where they leave
/// it; without, each line is both.
Table StockTransferDetails(Report& report)
{
    report.Scope("l.orgID");
    report.Period("l.billDate");
    report.ProductAttributes("l.productID");
    const QStringList warehouses = report.Keys(u"@warehouseID");
    QString chosen;
    std::vector<Value> keys;
    for (const QString& warehouse : warehouses) {
        chosen += chosen.isEmpty() ? "?" : ", ?";
        keys.emplace_back(warehouse);
    }
    const auto side = [&](const QString& warehouse, const QString& sql) {
        return warehouses.isEmpty() ? sql
                                    : "CASE WHEN " + warehouse + " IN (" + chosen + ") THEN " + sql + " ELSE 0 END";
    };
    if (!warehouses.isEmpty()) {
        std::vector<Value> twice = keys;
        twice.insert(twice.end(), keys.begin(), keys.end());
        const QString condition = "(l.warehouseIDin IN (" + chosen + ") OR l.warehouseIDout IN (" + chosen + "))";
        report.Where(condition, std::move(twice));
    }
    return report.Select(
        {Text("billNo", "l.billNo"), Text("productName", "p.productName"),
         Text("unitName", "COALESCE(u.UnitName, p.unitName)"), Whole("qtyIn", side("l.warehouseIDin", "l.qty"), keys),
         Whole("qtyOut", side("l.warehouseIDout", "l.qty"), keys), Amount("stockPrice", "l.stockPrice"),
         Amount("amountIn", side("l.warehouseIDin", "l.amountStocked"), keys),
         Amount("amountOut", side("l.warehouseIDout", "l.amountStocked"), keys)},
        TransferLinesNamed() + " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID", "",
        "l.billDate, l.billNo, l.BillID, l.itemNo");
}

/// The product's attributes after the period and the organisations, as most stock reports take them.
constexpr char kProductFilters[] =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo";

QString Head(const QString& more)
{
    return "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd," + more;
}

} // namespace

void RegisterStockReports(Procedures& procedures)
{
    const QString filters = QString::fromLatin1(kProductFilters);
    RegisterReport(procedures, "SPstInventory", Head("@productID,@warehouseID," + filters), Inventory);
    RegisterReport(procedures, "SPstInventoryAdjustDetails", Head("@productID,@warehouseID,@messageNo"),
                   InventoryAdjustDetails);
    RegisterReport(procedures, "SPstInventoryClassified", Head("@classID,@warehouseID,@messageNo"),
                   InventoryClassified);
    RegisterReport(procedures, "SPstInventoryClassifiedDetails", Head("@classID,@productID,@messageNo"),
                   InventoryClassifiedDetails);
    RegisterReport(procedures, "SPstInventoryDetails", Head("@productID,@nameOrder," + filters), InventoryDetails);
    RegisterReport(procedures, "SPstStockInAndOut", Head("@productID," + filters), StockInAndOut);
    RegisterReport(procedures, "SPstStockInAndOutDetails", Head("@productID," + filters), StockInAndOutDetails);
    RegisterReport(procedures, "SPstStockTransfer", Head("@productID,@warehouseIDout,@warehouseIDin," + filters),
                   StockTransfer);
    RegisterReport(procedures, "SPstStockTransferDetails", Head("@productID,@warehouseID," + filters),
                   StockTransferDetails);
}

} // namespace pellora::server
