/*
 * Turns descriptions of bill kinds into SQL: each kind becomes one SELECT, and the SELECTs are
 * joined by UNION ALL into a parenthesised derived table. Table and key names come from the books'
 * description of the kind. PriceOpenBills works apart from this, on the rows of a finished list,
 * reading and pricing the lines of bills that have no amount yet.
 */
#include "server/reports/line_sources.h"

#include "platform/error.h"
#include "server/books/amounts.h"
#include "server/books/bill.h"
#include "server/books/bill_kinds.h"

#include <QStringList>

namespace pellora::server::reports {
namespace {

const books::BillKind& KindOf(const QString& header)
{
    const books::BillKind* kind = books::KindOfHeader(header);
    if (!kind)
        throw Error("表 " + header + " 不是单据");
    return *kind;
}

/// A text of the product's own, such as a bill type, as an SQL literal.
QString Literal(const QString& text)
{
    // The text is spliced into the statement, not bound as a value, so a quote inside it would end
    // the literal early.
    if (text.contains(u'\''))
        throw Error("单据类别“" + text + "”中不能有引号");
    return "'" + text + "'";
}

// UNION ALL matches columns by position, so every branch must emit the same columns in the same
// order. A kind's own expression therefore replaces the family's in place, found by name.
QString Branch(const SourceKind& source, const std::vector<SourceColumn>& columns, Bills bills, bool lines)
{
    const books::BillKind& kind = KindOf(source.header);
    QStringList select{Literal(kind.header) + " AS billTable",    "h." + kind.key + " AS BillID",
                       Literal(source.billType) + " AS billType", "h." + kind.number + " AS billNo",
                       "h." + kind.date + " AS billDate",         "h.status AS status",
                       "h." + kind.organisation + " AS orgID"};
    if (lines)
        select << "d.itemNo AS itemNo";
    for (const SourceColumn& column : columns) {
        const auto own = source.columns.find(column.name);
        const QString sql = own != source.columns.end() ? own->second : column.sql;
        // The sign also applies to a kind's own expression. The brackets negate a compound one
        // whole: `a - b` becomes `-(a - b)`, not `-a - b`.
        select << (column.isSigned && source.sign < 0 ? "-(" + sql + ")" : sql) + " AS " + column.name;
    }
    QString branch = "SELECT " + select.join(", ") + " FROM " + kind.header + " h";
    // An inner join: a bill without lines gives no row here, though it does when `lines` is false.
    if (lines)
        branch += " JOIN " + kind.lines + " d ON d." + kind.key + " = h." + kind.key;
    if (bills == Bills::Audited)
        branch += " WHERE h.status IN ('C', 'R', 'A', 'M')";
    return branch;
}

QString Source(const std::vector<SourceKind>& kinds, const std::vector<SourceColumn>& columns, Bills bills, bool lines)
{
    QStringList branches;
    for (const SourceKind& kind : kinds)
        branches << Branch(kind, columns, bills, lines);
    // UNION ALL keeps equal rows, which UNION would merge. `kinds` must hold at least one kind, or
    // the brackets stay empty.
    return "(" + branches.join(" UNION ALL ") + ")";
}

/// The total with tax that an open bill's lines come to, priced as its audit will price them.
Money OpenTotal(Database& database, const QString& header, const Value& key)
{
    const books::BillKind& kind = *books::KindOfHeader(header);
    std::vector<books::PricedLine> priced;
    for (const books::BillLine& line : books::ReadLines(database, kind, key))
        priced.push_back({.row = books::RowOf(kind, line),
                          .quantity = line.quantity,
                          .price = line.price,
                          .taxRate = line.taxRate,
                          .discount = line.discount});
    Money total;
    for (const books::LineAmounts& amounts : books::PriceLines(priced))
        total += amounts.Total();
    return total;
}

} // namespace

QString LineSource(const std::vector<SourceKind>& kinds, const std::vector<SourceColumn>& columns, Bills bills)
{
    return Source(kinds, columns, bills, true);
}

QString BillSource(const std::vector<SourceKind>& kinds, const std::vector<SourceColumn>& columns, Bills bills)
{
    return Source(kinds, columns, bills, false);
}

QString SaleLines(Bills bills)
{
    // Prices and rates are left unsigned, so a return of 3 at 10 shows qty -3 and unitPrice 10;
    // summed with a delivery of 8 it leaves 5.
    static const std::vector<SourceColumn> columns{
        {"customerID", "h.customerID"}, {"warehouseID", "h.warehouseID"}, {"productID", "d.productID"},
        {"unitID", "d.unitID"},         {"qty", "d.qty", true},           {"unitPrice", "d.unitPrice"},
        {"discount", "d.discount"},     {"taxRate", "d.taxRate"},         {"Damount", "d.Damount", true},
        {"Tamount", "d.Tamount", true}, {"amount", "d.amount", true},     {"cost", "d.cost", true},
        {"sourceID", "d.slOrderID"},    {"remark", "d.remark"},
    };
    return LineSource(
        {{.header = "TslDelivery", .billType = "销售发货单"},
         {.header = "TslRejects", .sign = -1, .billType = "销售退货单", .columns = {{"sourceID", "d.deliveryID"}}}},
        columns, bills);
}

void PriceOpenBills(Database& database, Table& bills, const std::map<QString, std::pair<QString, int>>& headers)
{
    // Only an empty amount is filled, so a stored one is never overwritten. Each row filled costs
    // its own reading of the bill's lines.
    for (int row = 0; row < bills.RowCount(); ++row)
        if (const auto kind = headers.find(bills.At(row, "billType").Text());
            kind != headers.end() && bills.At(row, "amountBilled").IsNull()) {
            const Money total = OpenTotal(database, kind->second.first, bills.At(row, "BillID"));
            // OpenTotal knows no sign, so it is applied here: a total of 113 under sign -1 is set
            // as -113.
            bills.Set(row, "amountBilled", kind->second.second < 0 ? -total : total);
        }
}

} // namespace pellora::server::reports
