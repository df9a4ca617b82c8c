// The eight kinds of alert: each reads the calling user's settings of its kind and lists what needs attention now.
//
// A kind that the user has switched off, or never set, lists nothing. A kind watches the organisation of the user's
// employee, or with its scope widened everything below it too; stock belongs to the warehouses of those
// organisations. What is due falls due on a day (an order's required or delivery date, a delivery's day plus the
// days it may take), and the alert fires from that day shifted by the user's `days` on: before it for a negative
// number, after it for a positive one. `diffDays` counts the days since the due day, negative while it is still to
// come.

#include "server/reports/report.h"

#include "platform/error.h"
#include "platform/values/timestamp.h"
#include "server/store/tables/alert_kinds.h"

#include <algorithm>

namespace pellora::server {
namespace {

using reports::Amount;
using reports::Column;
using reports::Day;
using reports::Report;
using reports::Subtree;
using reports::Text;
using reports::WarehousesOf;
using reports::Whole;

/// What a user has set for one kind of alert.
struct Settings {
    bool isEnabled = false;
    bool onlyOwnOrganisation = true;
    int days = 0;
    /// Orders and receivables count above it; nothing counts below zero.
    Money amount;
};

/// The user's settings of the kind whose settings the table holds: off when the user never set it.
Settings SettingsOf(const Report& report, QStringView table)
{
    const tables::AlertKind* kind = tables::AlertKindOf(table);
    if (!kind)
        throw Error(QString("%1 不是报警设置表").arg(table));
    QString columns = "isEnabled, isOnlyThisOrg";
    QList<Field> fields{{.name = "isEnabled", .type = FieldType::Boolean},
                        {.name = "isOnlyThisOrg", .type = FieldType::Boolean}};
    if (kind->HasDays()) {
        columns += ", days";
        fields.append({.name = "days", .type = FieldType::Integer});
    }
    if (kind->HasAmount()) {
        columns += ", amount";
        fields.append({.name = "amount", .type = FieldType::Money});
    }
    const Table rows = report.GetDatabase().Query("SELECT " + columns + " FROM " + QString::fromUtf16(kind->table) +
                                                      " WHERE UserID = ?",
                                                  {report.Text(u"@userID")}, fields);
    if (rows.RowCount() == 0)
        return {};
    Settings settings{.isEnabled = rows.At(0, "isEnabled").Bool(),
                      .onlyOwnOrganisation = rows.At(0, "isOnlyThisOrg").Bool()};
    if (kind->HasDays())
        settings.days = static_cast<int>(rows.At(0, "days").Int());
    if (kind->HasAmount())
        settings.amount = std::max(rows.At(0, "amount").Amount(), Money());
    return settings;
}

/// The keys that the query selects, each once, in their order; a query of one column.
QStringList Keys(Database& database, const QString& sql, const std::vector<Value>& values)
{
    const Table rows = database.Query(sql, values, {{.name = "key"}});
    QStringList keys;
    for (int row = 0; row < rows.RowCount(); ++row)
        if (const QString key = rows.At(row, 0).Text(); !key.isEmpty() && !keys.contains(key))
            keys << key;
    return keys;
}

/// "column IN (?, ?)" over the keys, which it appends to `values`; a condition that nothing meets for none.
QString In(const QString& column, const QStringList& keys, std::vector<Value>& values)
{
    return keys.isEmpty() ? "1 = 0" : column + " IN (" + Report::Placeholders(keys, values) + ")";
}

/// The organisations that the user's alert watches: that of the user's employee, and unless the user chose it alone
/// everything below it at any depth. A kind that is off, or a user without an organisation, watches none; its query
/// then lists no rows under the kind's columns.
QStringList WatchedOrganisations(const Report& report, const Settings& settings)
{
    if (!settings.isEnabled)
        return {};
    const QString own = "SELECT e.orgID FROM TscUsers u JOIN TbsEmployees e ON e.empID = u.empID WHERE u.userID = ?";
    return Keys(report.GetDatabase(), settings.onlyOwnOrganisation ? own : Subtree(own), {report.Text(u"@userID")});
}

/// The warehouses of the watched organisations: each one's own, and those assigned to it.
QStringList WatchedWarehouses(const Report& report, const Settings& settings)
{
    const QStringList organisations = WatchedOrganisations(report, settings);
    if (organisations.isEmpty())
        return {};
    std::vector<Value> values;
    const QString marks = Report::Placeholders(organisations, values);
    // The organisations stand twice: for their own warehouses and for those assigned to them.
    std::vector<Value> twice = values;
    twice.insert(twice.end(), values.begin(), values.end());
    return Keys(report.GetDatabase(), WarehousesOf(marks), twice);
}

/// Adds the condition that the column is one of the keys.
void WhereIn(Report& report, const QString& column, const QStringList& keys)
{
    std::vector<Value> values;
    const QString condition = In(column, keys, values);
    report.Where(condition, std::move(values));
}

/// The rows of `found` whose due day, shifted by `days`, has come. The due day is the date in its last field, plus
/// the days in the field `added` where one is named; the last field gives way to `diffDays`, the days since it.
Table DueFrom(const Table& found, QDate today, int days, const QString& added = {})
{
    QList<Field> fields = found.Fields();
    const int dateField = static_cast<int>(fields.size()) - 1;
    fields.removeLast();
    fields.append({.name = "diffDays", .type = FieldType::Integer});
    Table due(fields);
    for (int row = 0; row < found.RowCount(); ++row) {
        QDate dueDay = found.At(row, dateField).Date();
        if (!added.isEmpty())
            dueDay = dueDay.addDays(found.At(row, added).Int());
        if (!dueDay.isValid() || dueDay.addDays(days) > today)
            continue;
        std::vector<Value> values = found.RowValues(row);
        values.back() = Value(dueDay.daysTo(today));
        due.AppendRow(values);
    }
    return due;
}

/// Audited orders, not closed, with a line that later bills have not taken whole, from their date shifted by the
/// user's days on, and above the user's amount.
Table OverdueOrders(Report& report, const QString& table, const Settings& settings)
{
    const bool purchase = table == u"TprOrders";
    const QString key = purchase ? "prOrderID" : "slOrderID";
    const QString number = purchase ? "prOrderNo" : "slOrderNo";
    const QString due = purchase ? "requiredDate" : "deliveryDate";
    const QString lines = purchase ? "TprOrderDetails" : "TslOrderDetails";
    const QString taken = purchase ? "qtyReceived" : "qtyDelivered";
    const QString partner = purchase ? "supplierNameBrief" : "customerNameBrief";

    WhereIn(report, "h.orgID", WatchedOrganisations(report, settings));
    report.Where("h.status IN ('C', 'R')");
    report.Where("h." + due + " <= ?", {DateText(report.Today().addDays(-settings.days))});
    if (settings.amount > Money())
        report.Where("h.amountBilled > ?", {settings.amount});
    report.Where("EXISTS (SELECT 1 FROM " + lines + " d WHERE d." + key + " = h." + key + " AND COALESCE(d." + taken +
                 ", 0) < d.qty)");
    const Table found = report.Select(
        {Text(key, "h." + key), Text(number, "h." + number), Text(partner, "p." + partner),
         Day("dateOrdered", "h.dateOrdered"), Day(due, "h." + due), Text("orgName", "o.orgName"),
         Amount("total", "h.amountBilled"), Amount("deposit", "h.deposit"), Day("dueDay", "h." + due)},
        "FROM " + table + " h LEFT JOIN " +
            (purchase ? "TprSuppliers p ON p.supplierID" : "TslCustomers p ON p.customerID") + " = h." +
            (purchase ? "supplierID" : "customerID") + " LEFT JOIN TbsOrganizations o ON o.orgID = h.orgID",
        "", "h." + due + ", h." + number + ", h." + key);
    return DueFrom(found, report.Today(), settings.days);
}

Table Procurement(Report& report)
{
    return OverdueOrders(report, "TprOrders", SettingsOf(report, u"TalProcurement"));
}

Table Sale(Report& report)
{
    return OverdueOrders(report, "TslOrders", SettingsOf(report, u"TalSale"));
}

/// Audited deliveries with more receivable than the user's amount, from the day on which their money was due, the
/// delivery's day and its `gatheringLimit`, shifted by the user's days.
Table Gathering(Report& report)
{
    const Settings settings = SettingsOf(report, u"TalGathering");
    WhereIn(report, "h.orgID", WatchedOrganisations(report, settings));
    report.Where("h.status IN ('C', 'R')");
    report.Where("h.amountReceivable > ?", {settings.amount});
    const Table found =
        report.Select({Text("deliveryID", "h.deliveryID"), Text("deliveryNo", "h.deliveryNo"),
                       Text("customerNameBrief", "c.customerNameBrief"), Day("dateDelivered", "h.dateDelivered"),
                       Text("orgName", "o.orgName"), Amount("amountBilled", "h.amountBilled"),
                       Amount("amountGathered", "h.amountGathered"), Amount("amountReceivable", "h.amountReceivable"),
                       Amount("amountRejected", "h.amountRejected"),
                       Whole("gatheringLimit", "COALESCE(h.gatheringLimit, 0)"), Day("dueDay", "h.dateDelivered")},
                      "FROM TslDelivery h LEFT JOIN TslCustomers c ON c.customerID = h.customerID "
                      "LEFT JOIN TbsOrganizations o ON o.orgID = h.orgID",
                      "", "h.dateDelivered, h.deliveryNo, h.deliveryID");
    return DueFrom(found, report.Today(), settings.days, "gatheringLimit");
}

/// Audited distribution deliveries with goods still under way once the days that they may take on the road, shifted
/// by the user's days, are over. A delivery concerns both its sender and its receiver.
Table Distribution(Report& report)
{
    const Settings settings = SettingsOf(report, u"TalDistribution");
    const QStringList organisations = WatchedOrganisations(report, settings);
    std::vector<Value> values;
    const QString sender = In("h.orgIDdelivered", organisations, values);
    const QString receiver = In("h.orgIDreceived", organisations, values);
    report.Where("(" + sender + " OR " + receiver + ")", std::move(values));
    report.Where("h.status IN ('C', 'R')");
    report.Where("EXISTS (SELECT 1 FROM TdsDeliveryDetails d WHERE d.deliveryID = h.deliveryID AND "
                 "COALESCE(d.qtyReceived, 0) < d.qtyDelivered)");
    const Table found = report.Select(
        {Text("deliveryID", "h.deliveryID"), Text("deliveryNo", "h.deliveryNo"),
         Day("dateDelivered", "h.dateDelivered"), Text("orgNameFrom", "f.orgName"), Text("orgNameTo", "t.orgName"),
         Amount("totalDelivered",
                "(SELECT SUM(d.amountDelivered) FROM TdsDeliveryDetails d WHERE d.deliveryID = h.deliveryID)"),
         Whole("underwayDays", "COALESCE(h.underwayDays, 0)"), Day("dueDay", "h.dateDelivered")},
        "FROM TdsDelivery h LEFT JOIN TbsOrganizations f ON f.orgID = h.orgIDdelivered "
        "LEFT JOIN TbsOrganizations t ON t.orgID = h.orgIDreceived",
        "", "h.dateDelivered, h.deliveryNo, h.deliveryID");
    return DueFrom(found, report.Today(), settings.days, "underwayDays");
}

/// The stock rows of the watched warehouses that meet the condition, by warehouse and product.
Table Stock(Report& report, const QString& table, const QString& condition, bool shortfall)
{
    WhereIn(report, "i.warehouseID", WatchedWarehouses(report, SettingsOf(report, table)));
    report.Where(condition);
    std::vector<Column> columns{Text("warehouseName", "w.warehouseName"), Text("productNo", "p.productNo"),
                                Text("productName", "p.productName"), Whole("qty", "i.qty"),
                                Whole("minQty", "COALESCE(i.minQty, 0)")};
    if (shortfall)
        columns.push_back(Whole("subQty", "i.minQty - i.qty"));
    return report.Select(columns,
                         "FROM TstInventory i JOIN TstWarehouses w ON w.warehouseID = i.warehouseID "
                         "JOIN TbsProducts p ON p.productID = i.productID",
                         "", "w.warehouseNo, w.warehouseID, p.productNo, p.productID");
}

Table LowInventory(Report& report)
{
    return Stock(report, "TalLowInventory", "i.minQty > 0 AND i.qty < i.minQty", true);
}

Table NegativeInventory(Report& report)
{
    return Stock(report, "TalNegativeInventory", "i.qty < 0", false);
}

/// The sizes that a watched warehouse does not hold (none, or below none) of a style and colour of which it holds
/// other sizes: the products of that style and colour, with or without a stock row there.
Table DiscreteSizes(Report& report)
{
    WhereIn(report, "held.warehouseID", WatchedWarehouses(report, SettingsOf(report, u"TalDiscreteSizes")));
    report.Where("COALESCE(i.qty, 0) <= 0");
    return report.Select(
        {Text("warehouseName", "w.warehouseName"), Text("productNo", "p.productNo"),
         Text("productName", "p.productName"), Whole("qty", "COALESCE(i.qty, 0)"),
         Whole("minQty", "COALESCE(i.minQty, 0)")},
        "FROM (SELECT DISTINCT s.warehouseID, sp.styleID, COALESCE(sp.colorID, '') AS colorID FROM TstInventory s "
        "JOIN TbsProducts sp ON sp.productID = s.productID WHERE s.qty > 0) held "
        "JOIN TstWarehouses w ON w.warehouseID = held.warehouseID "
        "JOIN TbsProducts p ON p.styleID = held.styleID AND COALESCE(p.colorID, '') = held.colorID "
        "LEFT JOIN TstInventory i ON i.warehouseID = held.warehouseID AND i.productID = p.productID",
        "", "w.warehouseNo, w.warehouseID, p.productNo, p.productID");
}

/// The next birthday on or after `today` of someone born on `born`. Who was born on 29 February has it on the 28th
/// in the years without one.
QDate NextBirthday(QDate born, QDate today)
{
    const auto inYear = [&](int year) {
        const QDate day(year, born.month(), born.day());
        return day.isValid() ? day : QDate(year, born.month(), born.day() - 1);
    };
    const QDate thisYear = inYear(today.year());
    return thisYear >= today ? thisYear : inYear(today.year() + 1);
}

/// The watched organisations' VIP customers whose birthday comes from today to today + the user's days, across the
/// new year too, the nearest first. What they bought is what their till sales have booked to them.
Table Birthdays(Report& report)
{
    const Settings settings = SettingsOf(report, u"TalBirthdays");
    WhereIn(report, "v.orgID", WatchedOrganisations(report, settings));
    report.Where("v.dob IS NOT NULL");
    const Table found = report.Select(
        {Text("vipID", "v.vipID"), Text("vipNo", "v.vipNo"), Text("name", "v.name"),
         Amount("totalConsumed", "v.totalConsumed"), Whole("sex", "v.sex"), Day("dob", "v.dob"),
         Day("dateLastConsumed", "v.dateLastConsumed"), Text("orgName", "o.orgName"), Text("title", "v.title")},
        "FROM TbsVipCustomers v LEFT JOIN TbsOrganizations o ON o.orgID = v.orgID", "", "v.vipNo, v.vipID");

    const QDate today = report.Today();
    const QDate last = today.addDays(std::max(settings.days, 0));
    struct Coming {
        QDate birthday;
        int row;
    };
    std::vector<Coming> coming;
    for (int row = 0; row < found.RowCount(); ++row)
        if (const QDate birthday = NextBirthday(found.At(row, "dob").Date(), today); birthday <= last)
            coming.push_back({birthday, row});
    // Rows of one birthday stay in the order of their numbers.
    std::ranges::stable_sort(coming, {}, &Coming::birthday);

    // The windows' radio group of a person's sex.
    const QStringList sexes{"男", "女"};
    Table birthdays({{.name = "vipID"},
                     {.name = "vipNo"},
                     {.name = "name"},
                     {.name = "totalConsumed", .type = FieldType::Money},
                     {.name = "sex"},
                     {.name = "dob", .type = FieldType::Date},
                     {.name = "diffDays", .type = FieldType::Integer},
                     {.name = "dateLastConsumed", .type = FieldType::Date},
                     {.name = "orgName"},
                     {.name = "title"}});
    for (const auto& [birthday, row] : coming) {
        const Value sex = found.At(row, "sex");
        birthdays.AppendRow(
            {found.At(row, "vipID"), found.At(row, "vipNo"), found.At(row, "name"), found.At(row, "totalConsumed"),
             sex.IsNull() || sex.Int() < 0 || sex.Int() >= sexes.size() ? Value() : Value(sexes[sex.Int()]),
             found.At(row, "dob"), Value(birthday.daysTo(today)), found.At(row, "dateLastConsumed"),
             found.At(row, "orgName"), found.At(row, "title")});
    }
    return birthdays;
}

} // namespace

void RegisterAlerts(Procedures& procedures)
{
    const QString parameters = "@userID,@messageNo";
    reports::RegisterReport(procedures, "SPalProcurement", parameters, Procurement);
    reports::RegisterReport(procedures, "SPalSale", parameters, Sale);
    reports::RegisterReport(procedures, "SPalGathering", parameters, Gathering);
    reports::RegisterReport(procedures, "SPalDistribution", parameters, Distribution);
    reports::RegisterReport(procedures, "SPalLowInventory", parameters, LowInventory);
    reports::RegisterReport(procedures, "SPalNegativeInventory", parameters, NegativeInventory);
    reports::RegisterReport(procedures, "SPalDiscreteSizes", parameters, DiscreteSizes);
    reports::RegisterReport(procedures, "SPalBirthdays", parameters, Birthdays);
}

} // namespace pellora::server
