#pragma once

// The report procedures: each is one query over the books, registered with the parameter list that the client's call
// text gives after the procedure's name, and answered with the columns that the report's window shows.
//
//     Table CustomerSale(Report& report)
//     {
//         report.Scope("l.orgID");
//         report.Period("l.billDate");
//         report.Keys("l.customerID", u"@customerID");
//         return report.Select({Text("customerID", "l.customerID"), Text("customerNo", "c.customerNo"),
//                               Amount("Damount", "SUM(l.Damount)")},
//                              "FROM " + SaleLines() + " l LEFT JOIN TslCustomers c ON c.customerID = l.customerID",
//                              "l.customerID, c.customerNo", "c.customerNo, l.customerID");
//     }
//
//     RegisterReport(procedures, "SPslCustomerSale",
//                    "@userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo", CustomerSale);

#include "server/service/procedures.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <optional>

namespace pellora::server {

/// Registers every report procedure of the product.
void RegisterReports(Procedures& procedures);

// The reports of each module, in the files of server/reports/.
void RegisterSaleReports(Procedures& procedures);
void RegisterRetailReports(Procedures& procedures);
void RegisterPurchaseReports(Procedures& procedures);
void RegisterStockReports(Procedures& procedures);
void RegisterDistributionReports(Procedures& procedures);
void RegisterAccountReports(Procedures& procedures);
void RegisterAnalysisReports(Procedures& procedures);
void RegisterAlerts(Procedures& procedures);

namespace reports {

/// A column of a report's result: the name under which the client's grid shows it, the SQL that gives it, and its
/// type, in which the value is read back (an amount exactly, a date without its time of day). The SQL's "?" take
/// `values`, as an opening balance sums what came before the first day:
///
///     Whole("qtyBegin", "SUM(CASE WHEN j.billDate < ? THEN j.qty ELSE 0 END)", {DateText(first)})
struct Column {
    QString name;
    QString sql;
    FieldType type = FieldType::Text;
    std::vector<Value> values = {};
};

inline Column Text(const QString& name, const QString& sql, std::vector<Value> values = {})
{
    return {name, sql, FieldType::Text, std::move(values)};
}
inline Column Amount(const QString& name, const QString& sql, std::vector<Value> values = {})
{
    return {name, sql, FieldType::Money, std::move(values)};
}
inline Column Whole(const QString& name, const QString& sql, std::vector<Value> values = {})
{
    return {name, sql, FieldType::Integer, std::move(values)};
}
inline Column Day(const QString& name, const QString& sql, std::vector<Value> values = {})
{
    return {name, sql, FieldType::Date, std::move(values)};
}
/// The columns, then `more`.
inline std::vector<Column> With(std::vector<Column> columns, const std::vector<Column>& more)
{
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

/// The organisations of a subtree, as a query of one column `orgID`: the seeds that the query `seeds` selects, and
/// everything under them, at any depth. A tree with a cycle in it still ends, since each organisation is taken once.
QString Subtree(const QString& seeds);
/// The warehouses of the organisations that the query `organisations` selects, as a query of one column: each one's
/// own, and those assigned to it. The query stands twice in it, so its values are bound twice.
QString WarehousesOf(const QString& organisations);

/// One call of a report procedure: its arguments, read by the names of its declared parameters, and the conditions
/// that its filters add to its one query, every value bound.
///
/// Made for each call, it refuses, with a reason in Chinese, a call that gives more arguments than the procedure
/// declares, a connection that has recorded no login, and a call that names another user ("@userName", "@userID")
/// or another tenant ("@aspID") than the connection's. An argument that the call leaves out is empty, and an empty
/// argument restricts nothing.
class Report {
public:
    /// `parameters` is the declared list, as the client's call text gives it after the procedure's name.
    Report(ProcedureCall& call, const QString& procedure, const QString& parameters);

    // Reading arguments. `parameter` is a declared name, such as u"@customerID", without regard to case; a name that
    // the procedure does not declare is a fault of the procedure, and throws.

    /// Whether the procedure declares the parameter, for filters that serve procedures with and without it.
    bool Declares(QStringView parameter) const;
    /// The argument, trimmed; empty when the call left it out.
    QString Text(QStringView parameter) const;
    /// The keys of a key argument, which may be several joined by commas; none when it is empty. A quote in it is
    /// refused.
    QStringList Keys(QStringView parameter) const;
    /// A date written 2024-05-07, 2024-5-7 or 20240507 (a time of day after it is ignored); none when empty. What is
    /// no date is refused.
    std::optional<QDate> Date(QStringView parameter) const;
    /// The position of an item of the window's list, which the argument gives by its position or by its text; none
    /// when empty. Anything else is refused.
    std::optional<int> Choice(QStringView parameter, const QStringList& items) const;

    // Filters: each adds a condition on a column (an SQL expression of the query's FROM), bound to its argument; an
    // empty argument adds none.

    /// Any condition, with its "?" values in order.
    void Where(const QString& condition, std::vector<Value> values = {});
    /// The days of `@dateBegin` to `@dateEnd`, both whole, on a column of dates or moments. Either end may be empty.
    void Period(const QString& column, QStringView begin = u"@dateBegin", QStringView end = u"@dateEnd");
    /// The organisations that the call may see and chose: the user's scope, then "@orgTypeID" and "@orgIDselected"
    /// where the procedure declares them.
    void Scope(const QString& organisationColumn);
    /// The user's scope alone: an administrator sees every organisation, anyone else the subtree of the user's own.
    void UserScope(const QString& organisationColumn);
    /// The same for rows that name several organisations, such as the two ends of a move of goods: a row is in the
    /// user's scope when any of them is.
    void UserScope(const QStringList& organisationColumns);
    /// The same for stock, which belongs to its warehouse: an administrator sees every warehouse, anyone else those
    /// of the subtree of the user's organisation (their own and those assigned to them).
    void UserWarehouses(const QString& warehouseColumn);
    /// The chosen organisations, each standing for its subtree, at any depth.
    void Organisations(const QString& organisationColumn, QStringView parameter);
    /// The organisations of the chosen types.
    void OrganisationTypes(const QString& organisationColumn, QStringView parameter);
    /// The column is one of the chosen keys.
    void Keys(const QString& column, QStringView parameter);
    /// The column contains the text, without regard to case, as a bill number typed in part.
    void Contains(const QString& column, QStringView parameter);
    /// The product's attributes that the procedure declares: "@productID", "@styleID", "@classID", "@groupID",
    /// "@brandID", "@ingredientID", "@season" or "@seasonID", "@sizeID", "@colorID" (keys), "@yearFrom", "@yearTo",
    /// "@year", "@clothCode" and "@gender" (the style's own values).
    void ProductAttributes(const QString& productColumn);
    /// The warehouses of `@warehouseType`: 0 the warehouse that "@orgWarehouseID" names, 1 the organisation's own
    /// (its warehouse and those assigned to it), 2 those of its subtree.
    void WarehouseScope(const QString& warehouseColumn, QStringView type = u"@warehouseType",
                        QStringView chosen = u"@orgWarehouseID");
    /// A bill type from the window's list, whose first item ("所有单据") means all; the column holds the type's text.
    void BillType(const QString& column, QStringView parameter, const QStringList& items);

    /// Runs "SELECT columns from WHERE conditions GROUP BY groupBy ORDER BY orderBy" (an empty `groupBy` groups
    /// nothing) and returns the rows under the columns' names and types, in their order. The columns' values are
    /// bound first, then `fromValues` for the "?" of `from` (a derived table's bounds), then the conditions'.
    Table Select(const std::vector<Column>& columns, const QString& from, const QString& groupBy,
                 const QString& orderBy, const std::vector<Value>& fromValues = {}) const;

    Database& GetDatabase() const { return m_call.writer.GetDatabase(); }
    /// The server's date when the call came.
    QDate Today() const { return m_call.today; }

    /// "?, ?, ?" for the keys, which it appends to the values.
    static QString Placeholders(const QStringList& keys, std::vector<Value>& values);

private:
    int Position(QStringView parameter) const;

    ProcedureCall& m_call;
    QString m_procedure;
    QStringList m_parameters;
    QStringList m_conditions;
    std::vector<Value> m_values;
};

using ReportBody = std::function<Table(Report& report)>;

/// Registers a report procedure, which only reads, under its name with its declared parameters.
void RegisterReport(Procedures& procedures, const QString& name, const QString& parameters, ReportBody body);

} // namespace reports
} // namespace pellora::server
