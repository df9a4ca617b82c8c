// The distribution reports: the bills that move goods between the chain's own organisations, one row per bill (or,
// for the plans' execution, per plan line), with the quantities that the later stages carried back. A request counts
// as approved once an audited approval draws on it; a delivery's goods are under way until receivals bring them in.

#include "server/reports/distribution_lines.h"
#include "server/reports/report.h"

#include "platform/values/timestamp.h"
#include "server/store/database.h"

namespace pellora::server {
namespace {

using namespace reports;

/// The items of the reports' radio groups: everything, those that are so, those that are not.
const QStringList kYesNo{"全显", "是", "否"};

constexpr char kAudited[] = "('C', 'R', 'A', 'M')";

/// "1" for yes, "2" for no; nothing when the call shows all.
std::optional<bool> YesNo(const Report& report, QStringView parameter)
{
    const std::optional<int> chosen = report.Choice(parameter, kYesNo);
    if (chosen.value_or(0) == 0)
        return std::nullopt;
    return *chosen == 1;
}

/// Keeps the rows for which `exists` holds when the call says yes, and the others when it says no.
void Whether(Report& report, QStringView parameter, const QString& exists, const std::vector<Value>& values = {})
{
    const std::optional<bool> yes = YesNo(report, parameter);
    if (!yes)
        return;
    const QString condition = (*yes ? "EXISTS (" : "NOT EXISTS (") + exists + ")";
    report.Where(condition, values);
}

/// A bill between two organisations concerns both: a user sees it when either end lies in the subtree of the user's
/// own, so that a shop sees what is sent or answered to it as well as what it sends or asks for. The chosen
/// organisations and types, where the procedure declares them, are those of the end `from` that the bill starts at,
/// by which the report lists its bills.
void MoveScope(Report& report, const QString& from, const QString& to)
{
    report.UserScope(QStringList{from, to});
    if (report.Declares(u"@orgTypeID"))
        report.OrganisationTypes(from, u"@orgTypeID");
    if (report.Declares(u"@orgIDselected"))
        report.Organisations(from, u"@orgIDselected");
}

/// The names of the organisations and employees that a source's rows name.
QString Named(const QString& source, const QStringList& organisations)
{
    QString from = "FROM " + source + " l LEFT JOIN TbsEmployees e ON e.empID = l.operatorID";
    for (int i = 0; i < organisations.size(); ++i)
        from += QString(" LEFT JOIN TbsOrganizations o%1 ON o%1.orgID = l.%2").arg(i).arg(organisations[i]);
    return from;
}

/// A request's approvals: `header`'s audited bills whose lines draw on the request of the row.
struct Approvals {
    QString header;
    QString key;
    QString number;
    QString date;
    QString lines;
    QString requestKey;

    QString Of(const QString& select) const
    {
        return "SELECT " + select + " FROM " + header + " r WHERE r.status IN " + kAudited + " AND r." + key +
               " IN (SELECT rd." + key + " FROM " + lines + " rd WHERE rd." + requestKey + " = l.BillID)";
    }
};

/// The requests, one row per bill: what was asked for, at what amount, and who approved it first.
Table Requests(Report& report, const QString& header, const Approvals& approvals, const QString& numberName,
               bool withApproved)
{
    MoveScope(report, "l.orgIDapplying", "l.orgIDapplied");
    report.Period("l.billDate");
    report.ProductAttributes("l.productID");
    report.Contains("l.billNo", u"@BillNo");
    Whether(report, u"@isCheck", approvals.Of("1"));
    const QString replied = "(SELECT re.empName FROM TbsEmployees re WHERE re.empID = (" + approvals.Of("r.operator") +
                            " ORDER BY r." + approvals.date + ", r." + approvals.number + " LIMIT 1))";
    std::vector<Column> columns{Text("BillID", "l.BillID"),
                                Day("dateApplying", "l.billDate"),
                                Text(numberName, "l.billNo"),
                                Text("orgIDapplying", "o0.orgName"),
                                Text("operatorApplying", "e.empName"),
                                Text("operatorReplied", replied),
                                Whole("qtyApplying", "SUM(l.qtyApplying)"),
                                Amount("amountApplying", "SUM(l.amountApplying)")};
    if (withApproved)
        columns.push_back(Whole("qtyApproved", "SUM(l.qtyApproved)"));
    return report.Select(columns, Named(RequestLines(header), {"orgIDapplying"}),
                         "l.BillID, l.billDate, l.billNo, o0.orgName, e.empName", "l.billDate, l.billNo, l.BillID");
}

Table ComplementDetails(Report& report)
{
    return Requests(report, "TdsComplement",
                    {"TdsComplementReply", "complementReplyID", "complementReplyNo", "dateReplied",
                     "TdsComplementReplyDetails", "complementID"},
                    "complementNo", true);
}

Table RejectDetails(Report& report)
{
    return Requests(
        report, "TdsRejects",
        {"TdsRejectReply", "rejectReplyID", "rejectReplyNo", "dateReplied", "TdsRejectReplyDetails", "rejectID"},
        "rejectNo", false);
}

/// The distribution deliveries, one row per bill, from the chosen warehouses.
Table DeliveryDetails(Report& report)
{
    MoveScope(report, "l.orgIDout", "l.orgIDin");
    report.Period("l.billDate");
    report.Keys("l.warehouseIDout", u"@warehouseIDout");
    report.Contains("l.billNo", u"@BillNo");
    return report.Select(
        {Text("BillID", "l.BillID"), Day("dateDelivered", "l.billDate"), Text("deliveryNo", "l.billNo"),
         Text("orgIDdelivered", "o0.orgName"), Text("warehouseIDdelivered", "w.warehouseName"),
         Text("operatorDelivered", "e.empName"), Whole("qtyDelivered", "SUM(l.qtyDelivered)"),
         Amount("amountDelivered", "SUM(l.amountDelivered)")},
        Named(DeliveryLines("TdsDelivery"), {"orgIDout"}) +
            " LEFT JOIN TstWarehouses w ON w.warehouseID = l.warehouseIDout",
        "l.BillID, l.billDate, l.billNo, o0.orgName, w.warehouseName, e.empName", "l.billDate, l.billNo, l.BillID");
}

/// The distribution plans, one row per bill, between the chosen organisations, for the chosen day of arrival.
Table DistributionDetails(Report& report)
{
    MoveScope(report, "l.orgIDout", "l.orgIDin");
    report.Organisations("l.orgIDout", u"@orgIDout");
    report.Organisations("l.orgIDin", u"@orgIDin");
    report.Period("l.billDate");
    report.Period("l.datePlanned", u"@datePlanned", u"@datePlanned");
    report.Contains("l.billNo", u"@BillNo");
    return report.Select({Text("BillID", "l.BillID"), Day("datePlanning", "l.billDate"),
                          Text("distributionNo", "l.billNo"), Day("datePlanned", "l.datePlanned"),
                          Text("orgIDout", "o0.orgName"), Text("orgIDin", "o1.orgName"), Text("operator", "e.empName"),
                          Amount("totalPlanned", "SUM(l.amountPlanned)"), Text("remark", "l.remark")},
                         Named(PlanLines(), {"orgIDout", "orgIDin"}),
                         "l.BillID, l.billDate, l.billNo, l.datePlanned, o0.orgName, o1.orgName, e.empName, l.remark",
                         "l.billDate, l.billNo, l.BillID");
}

/// Each plan line and how much of it has been delivered; `@isBreakup` keeps the lines delivered in full, or the
/// others.
Table DistributionStatus(Report& report)
{
    MoveScope(report, "l.orgIDout", "l.orgIDin");
    report.Period("l.billDate");
    report.ProductAttributes("l.productID");
    report.Contains("l.billNo", u"@BillNo");
    if (const std::optional<bool> whole = YesNo(report, u"@isBreakup"))
        report.Where(*whole ? "l.qtyDelivered >= l.qtyPlanned" : "l.qtyDelivered < l.qtyPlanned");
    return report.Select({Text("BillID", "l.BillID"), Day("datePlanning", "l.billDate"),
                          Text("distributionNo", "l.billNo"), Text("productName", "p.productName"),
                          Text("unitName", "COALESCE(u.UnitName, p.unitName)"), Whole("qtyPlanned", "l.qtyPlanned"),
                          Amount("amountPlanned", "l.amountPlanned"), Whole("qtyDelivered", "l.qtyDelivered"),
                          Whole("qtyUnDelivered", "l.qtyPlanned - l.qtyDelivered")},
                         Named(PlanLines(), {}) + " LEFT JOIN TbsProducts p ON p.productID = l.productID"
                                                  " LEFT JOIN TbsUnits u ON u.UnitID = l.unitID",
                         "", "l.billDate, l.billNo, l.BillID, l.itemNo");
}

/// A delivery's lines that still have goods under way, among the chosen products: `detail` is the lines' table and
/// `key` the bill's key in it.
std::pair<QString, std::vector<Value>> UnderWay(const Report& report, const QString& detail, const QString& key)
{
    QString lines =
        "SELECT 1 FROM " + detail + " x WHERE x." + key + " = l.BillID AND x.qtyDelivered > COALESCE(x.qtyReceived, 0)";
    std::vector<Value> values;
    const QStringList products = report.Keys(u"@productID");
    if (!products.isEmpty()) {
        QStringList marks;
        for (const QString& product : products) {
            marks << "?";
            values.emplace_back(product);
        }
        lines += " AND x.productID IN (" + marks.join(", ") + ")";
    }
    return {lines, values};
}

/// The day a delivery is expected to arrive: the day it left and the days on the road.
QString ExpectedArrival(const Report& report)
{
    if (report.GetDatabase().GetDialect() == Dialect::Postgres)
        return "to_char(CAST(substr(l.billDate, 1, 10) AS date) + CAST(l.underwayDays AS integer), 'YYYY-MM-DD')";
    return "date(substr(l.billDate, 1, 10), '+' || l.underwayDays || ' days')";
}

/// The quantities of a delivery: sent, received and what is left.
std::vector<Column> Quantities(const QString& left)
{
    return {Whole("qtyDelivered", "SUM(l.qtyDelivered)"), Whole("qtyReceived", "SUM(l.qtyReceived)"),
            Whole(left, "SUM(l.qtyDelivered - l.qtyReceived)")};
}

/// What the reports of deliveries, down the chain or back up it, are asked first: the scope of both organisations,
/// the period, the goods, the bill's number and the two organisations.
void DeliveryConditions(Report& report)
{
    MoveScope(report, "l.orgIDout", "l.orgIDin");
    report.Period("l.billDate");
    report.ProductAttributes("l.productID");
    report.Contains("l.billNo", u"@BillNo");
    report.Organisations("l.orgIDout", u"@orgIDout");
    report.Organisations("l.orgIDin", u"@orgIDin");
}

/// The distribution deliveries and what of them is still under way, one row per bill. A delivery is past its
/// expected arrival when that day is before the period's last day, or before today when the period has no end.
Table OnTheWays(Report& report)
{
    DeliveryConditions(report);
    const QString arrival = ExpectedArrival(report);
    if (const std::optional<bool> late = YesNo(report, u"@isProlepsis")) {
        const QDate asOf = report.Date(u"@dateEnd").value_or(QDate::currentDate());
        report.Where(arrival + (*late ? " < ?" : " >= ?"), {DateText(asOf)});
    }
    const auto [underWay, products] = UnderWay(report, "TdsDeliveryDetails", "deliveryID");
    Whether(report, u"@isqtyWay", underWay, products);
    return report.Select(
        With({Text("BillID", "l.BillID"), Day("dateDelivered", "l.billDate"), Text("BillNo", "l.billNo"),
              Day("dateProlepsis", arrival), Text("orgIDout", "o0.orgName"), Text("orgIDin", "o1.orgName")},
             Quantities("qtyWay")),
        Named(DeliveryLines("TdsDelivery"), {"orgIDout", "orgIDin"}),
        "l.BillID, l.billDate, l.billNo, l.underwayDays, o0.orgName, o1.orgName", "l.billDate, l.billNo, l.BillID");
}

/// The return deliveries and what of them has been received, one row per bill; `@isStatus` keeps the bills received
/// in full, or the others.
Table RejectDeliveryDetails(Report& report)
{
    DeliveryConditions(report);
    if (const std::optional<bool> whole = YesNo(report, u"@isStatus")) {
        const auto [underWay, products] = UnderWay(report, "TdsRejectDeliveryDetails", "rejectDeliveryID");
        const QString condition = (*whole ? "NOT EXISTS (" : "EXISTS (") + underWay + ")";
        report.Where(condition, products);
    }
    return report.Select(
        With({Text("BillID", "l.BillID"), Day("dateDelivered", "l.billDate"), Text("BillNo", "l.billNo"),
              Text("orgIDout", "o0.orgName"), Text("orgIDin", "o1.orgName")},
             Quantities("qtyUnReceived")),
        Named(DeliveryLines("TdsRejectDelivery"), {"orgIDout", "orgIDin"}),
        "l.BillID, l.billDate, l.billNo, o0.orgName, o1.orgName", "l.billDate, l.billNo, l.BillID");
}

} // namespace

void RegisterDistributionReports(Procedures& procedures)
{
    RegisterReport(procedures, "SPdsComplementDetails",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@BillNo,@isCheck,@messageNo",
                   ComplementDetails);
    RegisterReport(procedures, "SPdsDeliveryDetails",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@warehouseIDout,@BillNo,@messageNo",
                   DeliveryDetails);
    RegisterReport(procedures, "SPdsDistributionDetails",
                   "@userName,@orgIDout,@orgIDin,@dateBegin,@dateEnd,@datePlanned,@BillNo,@messageNo",
                   DistributionDetails);
    RegisterReport(procedures, "SPdsDistributionStatus",
                   "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@isBreakup,@messageNo", DistributionStatus);
    RegisterReport(procedures, "SPdsOnTheWays",
                   "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,@isProlepsis,@isqtyWay,"
                   "@messageNo",
                   OnTheWays);
    RegisterReport(procedures, "SPdsRejectDetails",
                   "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@BillNo,@isCheck,@messageNo",
                   RejectDetails);
    RegisterReport(procedures, "SPdsRejectDeliveryDetails",
                   "@userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,@isStatus,@messageNo",
                   RejectDeliveryDetails);
}

} // namespace pellora::server
