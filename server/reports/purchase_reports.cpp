#include "server/reports/purchase_lines.h"
#include "server/reports/report.h"

#include <map>

namespace pellora::server {
namespace {

using namespace reports;

/// The purchase bills of the bill list, as its window's list offers them.
const QStringList& BillTypes()
{
    static const QStringList types{"所有单据", kPurchaseOrder, kPurchaseReceipt, kPurchaseReturn, kSupplierPayment};
    return types;
}

/// The bills of the line reports, as their list offers them.
const QStringList& LineBillTypes()
{
    static const QStringList types{"所有单据", kPurchaseReceipt, kPurchaseReturn};
    return types;
}

/// The receipt and return lines with what the reports show of their supplier, product and organisation.
QString LinesNamed()
{
    return "FROM " + PurchaseLines() +
           " l LEFT JOIN TprSuppliers c ON c.supplierID = l.supplierID"
           " LEFT JOIN TbsProducts p ON p.productID = l.productID"
           " LEFT JOIN TbsOrganizations o ON o.orgID = l.orgID";
}

/// The organisations and days of the common head of every purchase report.
void PurchaseScope(Report& report, const QString& dateColumn = QStringLiteral("l.billDate"))
{
    report.Scope("l.orgID");
    report.Period(dateColumn);
}

std::vector<Column> Amounts()
{
    return {Amount("Damount", "SUM(l.Damount)"), Amount("Tamount", "SUM(l.Tamount)"),
            Amount("DTamount", "SUM(l.amount)")};
}

/// A line's price, quantity, discount, tax and amounts, as both line reports end.
std::vector<Column> LineFigures()
{
    return {Amount("unitPrice", "l.unitPrice"), Whole("qty", "l.qty"),          Amount("discount", "l.discount"),
            Whole("taxRate", "l.taxRate"),      Amount("Damount", "l.Damount"), Amount("Tamount", "l.Tamount"),
            Amount("DTamount", "l.amount")};
}

/// The conditions of both line reports.
void LineConditions(Report& report)
{
    PurchaseScope(report);
    report.Keys("l.supplierID", u"@supplierID");
    report.ProductAttributes("l.productID");
    report.BillType("l.billType", u"@nameorder", LineBillTypes());
    report.Contains("l.billNo", u"@orderno");
}

constexpr char kLineOrder[] = "l.billDate, l.billNo, l.BillID, l.itemNo";

/// Every purchase bill of the period, open ones too, by day and number.
Table FormBrowse(Report& report)
{
    PurchaseScope(report);
    report.Keys("l.supplierID", u"@supplierID");
    report.BillType("l.billType", u"@nameOrder", BillTypes());
    report.Contains("l.billNo", u"@orderNo");
    Table bills =
        report.Select({Text("BillID", "l.BillID"), Text("billType", "l.billType"), Text("prOrderNo", "l.billNo"),
                       Day("dateOrdered", "l.billDate"), Text("orgName", "o.orgName"),
                       Amount("amountBilled", "l.amountBilled"), Text("remark", "l.remark")},
                      "FROM " + PurchaseBills(Bills::All) + " l LEFT JOIN TbsOrganizations o ON o.orgID = l.orgID", "",
                      "l.billDate, l.billNo, l.BillID, l.billType");
    PriceOpenBills(report.GetDatabase(), bills,
                   {{kPurchaseOrder, {"TprOrders", +1}},
                    {kPurchaseReceipt, {"TprReceival", +1}},
                    {kPurchaseReturn, {"TprRejects", -1}}});
    return bills;
}

/// The lines of the orders, with what has been received of each and what is still to come.
Table FormExecution(Report& report)
{
    PurchaseScope(report);
    report.ProductAttributes("l.productID");
    report.Contains("l.billNo", u"@orderno");
    if (const std::optional<int> status = report.Choice(u"@status", {"全部显示", "已完成", "未完成"}); status == 1)
        report.Where("l.qtyReceived >= l.qty");
    else if (status == 2)
        report.Where("l.qtyReceived < l.qty");
    return report.Select(
        {Text("BillID", "l.BillID"), Day("dateOrdered", "l.billDate"), Text("prOrderNo", "l.billNo"),
         Text("productName", "p.productName"), Text("unitName", "COALESCE(u.UnitName, p.unitName)"),
         Whole("qty", "l.qty"), Amount("amount", "l.amount"), Whole("qtyFulfill", "l.qtyReceived"),
         Whole("qtyUnFulfill", "CASE WHEN l.qty > l.qtyReceived THEN l.qty - l.qtyReceived ELSE 0 END")},
        "FROM " + PurchaseOrderLines() +
            " l LEFT JOIN TbsProducts p ON p.productID = l.productID LEFT JOIN TbsUnits u ON u.UnitID = l.unitID",
        "", kLineOrder);
}

/// The orders still open whose goods are expected within the period, with what of them has not come.
Table ProcurementDue(Report& report)
{
    PurchaseScope(report, "l.requiredDate");
    report.Keys("l.supplierID", u"@supplierID");
    report.Keys("l.operator", u"@empID");
    report.Contains("l.billNo", u"@orderNo");
    // A closed order ("M") wants nothing more, and one received whole ("A") has nothing to come.
    report.Where("l.status IN ('C', 'R')");
    report.Where("EXISTS (SELECT 1 FROM TprOrderDetails x WHERE x.prOrderID = l.BillID"
                 " AND COALESCE(x.qtyReceived, 0) < x.qty)");
    return report.Select(
        {Text("BillID", "l.BillID"), Day("dateOrdered", "l.billDate"), Text("prOrderNo", "l.billNo"),
         Day("dateReceived", "l.requiredDate"), Text("supplierNameBrief", "c.supplierNameBrief"),
         Whole("qty", "SUM(l.qty)"), Whole("qtyReceived", "SUM(l.qtyReceived)"),
         Whole("qtyUnReceived", "SUM(CASE WHEN l.qty > l.qtyReceived THEN l.qty - l.qtyReceived ELSE 0 END)"),
         Text("empName", "e.empName"), Amount("amountBilled", "MAX(l.amountBilled)")},
        "FROM " + PurchaseOrderLines() +
            " l LEFT JOIN TprSuppliers c ON c.supplierID = l.supplierID"
            " LEFT JOIN TbsEmployees e ON e.empID = l.operator",
        "l.BillID, l.billDate, l.billNo, l.requiredDate, c.supplierNameBrief, e.empName",
        "l.billDate, l.billNo, l.BillID");
}

/// What was bought of each class of products, less what went back.
Table ProductClass(Report& report)
{
    PurchaseScope(report);
    report.ProductAttributes("l.productID");
    // A product whose style names no class is counted apart, under a code that is never empty.
    return report.Select(With({Text("classNo", "COALESCE(k.classNo, '-')"),
                               Text("className", "COALESCE(k.className, '未分类')"), Whole("qty", "SUM(l.qty)")},
                              Amounts()),
                         LinesNamed() + " LEFT JOIN TbsStyles s ON s.styleID = p.styleID"
                                        " LEFT JOIN TbsClasses k ON k.classID = s.classID",
                         "s.classID, k.classNo, k.className", "COALESCE(k.classNo, ''), s.classID");
}

/// What was bought of each supplier, less what went back.
Table SupplierProcurement(Report& report)
{
    PurchaseScope(report);
    report.Keys("l.supplierID", u"@supplierID");
    return report.Select(With({Text("supplierID", "l.supplierID"), Text("supplierNo", "c.supplierNo"),
                               Text("supplierNameBrief", "c.supplierNameBrief")},
                              Amounts()),
                         LinesNamed(), "l.supplierID, c.supplierNo, c.supplierNameBrief",
                         "COALESCE(c.supplierNo, ''), l.supplierID");
}

/// The receipt and return lines, for a supplier's summary.
Table SupplierProcurementDetails(Report& report)
{
    LineConditions(report);
    return report.Select(
        With({Text("BillID", "l.BillID"), Text("billType", "l.billType"), Text("productNo", "p.productNo"),
              Text("productName", "p.productName"), Text("orgName", "o.orgName"), Day("receivalDate", "l.billDate"),
              Text("receivalNo", "l.billNo"), Text("unitName", "COALESCE(u.UnitName, p.unitName)")},
             LineFigures()),
        LinesNamed() + " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID", "", kLineOrder);
}

/// What was bought of each product, less what went back.
Table ProductProcurement(Report& report)
{
    PurchaseScope(report);
    report.ProductAttributes("l.productID");
    return report.Select(
        With({Text("productID", "l.productID"), Text("productNo", "p.productNo"), Text("productName", "p.productName")},
             Amounts()),
        LinesNamed(), "l.productID, p.productNo, p.productName", "COALESCE(p.productNo, ''), l.productID");
}

/// The receipt and return lines, for a product's summary.
Table ProductProcurementDetails(Report& report)
{
    LineConditions(report);
    return report.Select(
        With({Text("BillID", "l.BillID"), Text("billType", "l.billType"), Text("supplierNo", "c.supplierNo"),
              Text("supplierNameBrief", "c.supplierNameBrief"), Text("orgName", "o.orgName"),
              Day("receivalDate", "l.billDate"), Text("receivalNo", "l.billNo")},
             LineFigures()),
        LinesNamed(), "", kLineOrder);
}

/// The highest, lowest and average price that each supplier charged for each style, colour and size received: one row
/// per product, and three columns per supplier, named by the price and the supplier's number ("priceMax" + number),
/// the suppliers in the order of their numbers. A supplier that sent none of a product leaves its columns empty there.
Table PriceContrast(Report& report)
{
    PurchaseScope(report);
    report.Keys("l.supplierID", u"@supplierID");
    report.ProductAttributes("l.productID");
    report.Where("l.billType = ?", {QString(kPurchaseReceipt)});
    const Table prices = report.Select(
        {Text("product", "COALESCE(p.styleID, '') || '/' || COALESCE(p.colorID, '') || '/' || COALESCE(p.sizeID, '')"),
         Text("styleNo", "st.styleNo"), Text("colorName", "co.colorName"), Text("sizeName", "sz.SizeName"),
         Text("supplierNo", "c.supplierNo"), Amount("priceMax", "MAX(l.unitPrice)"),
         Amount("priceMin", "MIN(l.unitPrice)"), Amount("priceSum", "SUM(l.unitPrice)"), Whole("lines", "COUNT(*)")},
        LinesNamed() + " LEFT JOIN TbsStyles st ON st.styleID = p.styleID"
                       " LEFT JOIN TbsColors co ON co.colorID = p.colorID"
                       " LEFT JOIN TbsSizes sz ON sz.SizeID = p.sizeID",
        "p.styleID, st.styleNo, p.colorID, co.colorNo, co.colorName, p.sizeID, sz.SizeNo, sz.SizeName, l.supplierID, "
        "c.supplierNo",
        "COALESCE(st.styleNo, ''), p.styleID, COALESCE(co.colorNo, ''), p.colorID, COALESCE(sz.SizeNo, ''), p.sizeID, "
        "COALESCE(c.supplierNo, ''), l.supplierID");

    // The suppliers, each once, in the order of their numbers.
    std::map<QString, int> suppliers;
    for (int row = 0; row < prices.RowCount(); ++row)
        suppliers.emplace(prices.At(row, "supplierNo").Text(), 0);
    QList<Field> fields{{.name = "orderBy"}, {.name = "styleNo"}, {.name = "colorName"}, {.name = "sizeName"}};
    for (auto& [number, first] : suppliers) {
        first = int(fields.size());
        for (const char* kind : {"priceMax", "priceMin", "priceAvg"})
            fields.append({.name = kind + number, .type = FieldType::Money});
    }

    // The grouped rows come product by product, each product's suppliers together.
    Table result(fields);
    int row = -1;
    QString product;
    for (int line = 0; line < prices.RowCount(); ++line) {
        const auto at = [&](const char* field) { return prices.At(line, field); };
        if (row < 0 || at("product").Text() != product) {
            product = at("product").Text();
            row = result.AppendRow({Value(QString("%1").arg(result.RowCount() + 1, 6, 10, QChar('0'))), at("styleNo"),
                                    at("colorName"), at("sizeName")});
        }
        const int first = suppliers.at(at("supplierNo").Text());
        result.Set(row, first, at("priceMax"));
        result.Set(row, first + 1, at("priceMin"));
        result.Set(row, first + 2, Value(at("priceSum").Amount().Scaled(1, at("lines").Int(), 2)));
    }
    return result;
}

} // namespace

void RegisterPurchaseReports(Procedures& procedures)
{
    const QString attributes = "@styleID,@classID,@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,"
                               "@sizeID,@colorID,@messageNo";
    RegisterReport(procedures, "SPprFormBrowse",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@nameOrder,@orderNo,"
                   "@messageNo",
                   FormBrowse);
    RegisterReport(procedures, "SPprFormExecution",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@orderno,@status," + attributes,
                   FormExecution);
    RegisterReport(procedures, "SPprPriceContrast",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@productID," + attributes,
                   PriceContrast);
    RegisterReport(procedures, "SPprProcurementDue",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@empID,@orderNo,@messageNo",
                   ProcurementDue);
    RegisterReport(procedures, "SPprProductClass",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@classID,@messageNo", ProductClass);
    RegisterReport(procedures, "SPprSupplierProcurement",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@messageNo",
                   SupplierProcurement);
    RegisterReport(procedures, "SPprSupplierProcurementDetails",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@productID,@nameorder,"
                   "@orderno," +
                       attributes,
                   SupplierProcurementDetails);
    RegisterReport(procedures, "SPprProductProcurement",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID," + attributes,
                   ProductProcurement);
    RegisterReport(procedures, "SPprProductProcurementDetails",
                   "@userID,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@supplierID,@productID,@nameorder,@orderno," +
                       attributes,
                   ProductProcurementDetails);
}

} // namespace pellora::server
