// The analyses: in/out quantities and the stock per grouping, the sale analysis per period, the stock distribution by
// size position and purchases against sales per organisation. They are called with the tenant first, which must be
// the connection's; the user's scope still holds, as in every report.
//
// A grouping is one of the texts that the windows send, each a list of the goods' attributes; it is matched against
// the known ones and never put into SQL. Every attribute is a column of the product, its style, its code tables or
// the warehouse, with what its rows are grouped and ordered by, so that a grouping's rows come by code, a style's by
// colour and size order.

#include "server/reports/line_sources.h"
#include "server/reports/purchase_lines.h"
#include "server/reports/report.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "platform/values/timestamp.h"

#include <QHash>
#include <QRegularExpression>

#include <functional>
#include <set>

namespace pellora::server {
namespace {

using namespace reports;

/// What a row shows in its first column for goods without the attribute: the grid takes an empty first cell for the
/// end of its rows.
constexpr char kUnnamed[] = "未指定";

/// One attribute of the goods or of the line: its value, what its rows are grouped by besides it (the record's key,
/// and what it is ordered by), and its order. The SQL is over the line "l" and the aliases of Joins().
struct Attribute {
    QString name;
    QString sql;
    QString group;
    QString sort;
    FieldType type = FieldType::Text;
};

/// The number and the name of a code table that `alias` joins, whose key `keyAlias` holds: the rows of either come by
/// the number, then the key.
void AddCoded(std::vector<Attribute>& attributes, const QString& alias, const QString& stem, QString keyAlias = {})
{
    if (keyAlias.isEmpty())
        keyAlias = alias;
    const QString number = alias + "." + stem + "No";
    const QString key = keyAlias + "." + stem + "ID";
    const QString sort = QString("COALESCE(%1, ''), COALESCE(%2, '')").arg(number, key);
    attributes.push_back({stem + "No", number, key, sort});
    attributes.push_back({stem + "Name", alias + "." + stem + "Name", key + ", " + number, sort});
}

/// The key of a code table that `alias` joins, as `owner` holds it: its rows come by the table's number.
void AddKeyed(std::vector<Attribute>& attributes, const QString& owner, const QString& alias, const QString& stem)
{
    const QString number = alias + "." + stem + "No";
    const QString key = owner + "." + stem + "ID";
    attributes.push_back({stem + "ID", key, number, QString("COALESCE(%1, ''), COALESCE(%2, '')").arg(number, key)});
}

const std::vector<Attribute>& Attributes()
{
    static const std::vector<Attribute> attributes = [] {
        std::vector<Attribute> all;
        AddCoded(all, "p", "product");
        AddKeyed(all, "p", "s", "style");
        AddCoded(all, "s", "style");
        AddKeyed(all, "p", "c", "color");
        AddCoded(all, "c", "color");
        // Sizes come in their own order.
        all.insert(all.end(), {
                                  {"sizeID", "p.sizeID", "z.orderBy, z.SizeNo",
                                   "COALESCE(z.orderBy, 0), COALESCE(z.SizeNo, ''), COALESCE(p.sizeID, '')"},
                                  {"sizeNo", "z.SizeNo", "z.SizeID, z.orderBy",
                                   "COALESCE(z.orderBy, 0), COALESCE(z.SizeNo, ''), COALESCE(z.SizeID, '')"},
                                  {"sizeName", "z.SizeName", "z.SizeID, z.orderBy, z.SizeNo",
                                   "COALESCE(z.orderBy, 0), COALESCE(z.SizeNo, ''), COALESCE(z.SizeID, '')"},
                              });
        AddCoded(all, "k", "class");
        AddKeyed(all, "s", "g", "group");
        AddCoded(all, "g", "group");
        AddCoded(all, "i", "ingredient");
        AddCoded(all, "b", "brand");
        all.insert(all.end(),
                   {
                       {"year", "s.\"year\"", "", "COALESCE(s.\"year\", '')"},
                       {"clothCode", "s.clothCode", "", "COALESCE(s.clothCode, '')"},
                       {"gender", "CASE s.gender WHEN 1 THEN '男' WHEN 2 THEN '女' ELSE '不区分' END", "s.gender",
                        "COALESCE(s.gender, 0)"},
                       {"seasonName", "se.seasonName", "se.seasonID, se.seasonNo",
                        "COALESCE(se.seasonNo, ''), COALESCE(se.seasonID, '')"},
                       {"purchasePrice", "s.purchasePrice", "", "COALESCE(s.purchasePrice, 0)", FieldType::Money},
                   });
        AddCoded(all, "w", "warehouse");
        AddCoded(all, "o", "org");
        // The line names the employee.
        AddCoded(all, "e", "emp", "l");
        all.insert(
            all.end(),
            {
                // A wholesale line's customer, or a till sale's VIP.
                {"customerNo", "COALESCE(cu.customerNo, vp.vipNo)", "l.customerID, l.vipID, cu.customerNo, vp.vipNo",
                 "COALESCE(cu.customerNo, vp.vipNo, ''), COALESCE(l.customerID, ''), COALESCE(l.vipID, '')"},
                {"customerName", "COALESCE(cu.customerNameBrief, vp.name)",
                 "l.customerID, l.vipID, cu.customerNo, vp.vipNo, cu.customerNameBrief, vp.name",
                 "COALESCE(cu.customerNo, vp.vipNo, ''), COALESCE(l.customerID, ''), COALESCE(l.vipID, '')"},
            });
        return all;
    }();
    return attributes;
}

// clang-format off
/// The tables that attributes read, each joined once after those it stands on.
const std::pair<const char*, const char*> kJoins[] = {
    {"p", "LEFT JOIN TbsProducts p ON p.productID = l.productID"},
    {"s", "LEFT JOIN TbsStyles s ON s.styleID = p.styleID"},
    {"k", "LEFT JOIN TbsClasses k ON k.classID = s.classID"},
    {"g", "LEFT JOIN TbsGroups g ON g.groupID = s.groupID"},
    {"b", "LEFT JOIN TbsBrands b ON b.brandID = s.brandID"},
    {"i", "LEFT JOIN TbsIngredients i ON i.ingredientID = s.ingredientID"},
    {"se", "LEFT JOIN TbsSeasons se ON se.seasonID = s.seasonID"},
    {"c", "LEFT JOIN TbsColors c ON c.colorID = p.colorID"},
    {"z", "LEFT JOIN TbsSizes z ON z.SizeID = p.sizeID"},
    {"w", "LEFT JOIN TstWarehouses w ON w.warehouseID = l.warehouseID"},
    {"o", "LEFT JOIN TbsOrganizations o ON o.orgID = l.orgID"},
    {"e", "LEFT JOIN TbsEmployees e ON e.empID = l.empID"},
    {"cu", "LEFT JOIN TslCustomers cu ON cu.customerID = l.customerID"},
    {"vp", "LEFT JOIN TbsVipCustomers vp ON vp.vipID = l.vipID"},
};
// clang-format on

/// The aliases that a table's alias stands on.
QStringList Beneath(const QString& alias)
{
    if (alias == u"s" || alias == u"c" || alias == u"z")
        return {"p"};
    if (alias == u"k" || alias == u"g" || alias == u"b" || alias == u"i" || alias == u"se")
        return {"p", "s"};
    return {};
}

const Attribute& AttributeNamed(QStringView name)
{
    for (const Attribute& attribute : Attributes())
        if (SameText(attribute.name, name))
            return attribute;
    throw Error(QString("分析没有字段 %1").arg(name));
}

/// The items of an SQL list, split at the commas outside brackets.
QStringList Items(const QString& list)
{
    QStringList items;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= list.size(); ++i) {
        if (i == list.size() || (list[i] == u',' && depth == 0)) {
            if (const QString item = list.mid(start, i - start).trimmed(); !item.isEmpty())
                items << item;
            start = i + 1;
        } else if (list[i] == u'(') {
            ++depth;
        } else if (list[i] == u')') {
            --depth;
        }
    }
    return items;
}

/// The rows of a grouping: its fields in the order of the result, each under the name that the grouping gives it.
struct GroupField {
    QString name;
    const Attribute* attribute;
};
using Grouping = std::vector<GroupField>;

Grouping GroupingOf(const QString& text)
{
    Grouping fields;
    for (const QString& name : text.split(u',', Qt::SkipEmptyParts))
        fields.push_back({name.trimmed(), &AttributeNamed(name.trimmed())});
    return fields;
}

/// The grouping that the argument names, out of those that the window offers; none for an empty argument. Anything
/// else is refused.
Grouping ChosenGrouping(const Report& report, const QStringList& known)
{
    QString text = report.Text(u"@groupBy");
    text.remove(u' ');
    if (text.isEmpty())
        return {};
    for (const QString& grouping : known)
        if (SameText(grouping, text))
            return GroupingOf(grouping);
    throw Error(QString("参数 @groupBy 的值“%1”不是已知的汇总方式").arg(text));
}

/// A grouping as SQL: the fields' columns, the first never empty, what the rows are grouped and ordered by, and the
/// joins that all of it needs after the line "l".
struct GroupedSql {
    std::vector<Column> columns;
    QString groupBy;
    QString orderBy;
    QString joins;
};

/// What the first column of a grouping shows for goods without its attribute.
enum class FirstCell {
    /// `kUnnamed`, where the window's first column is the grouping's.
    Named,
    /// What the goods hold, empty for none, where the window shows a column of its own first.
    AsStored,
};

/// `order` orders the rows in place of the fields themselves; `more` are further aliases that the caller reads.
GroupedSql Grouped(const Grouping& fields, const Grouping& order = {}, const QStringList& more = {},
                   FirstCell firstCell = FirstCell::Named)
{
    GroupedSql grouped;
    QStringList groupBy, orderBy, aliases = more;
    static const QRegularExpression alias(R"(\b([a-z]{1,2})\.)");
    const auto uses = [&](const QString& sql) {
        for (const QRegularExpressionMatch& match : alias.globalMatch(sql))
            aliases << match.captured(1);
    };
    const auto add = [](QStringList& list, const QString& items) {
        for (const QString& item : Items(items))
            if (!list.contains(item))
                list << item;
    };
    for (const GroupField& field : fields) {
        const Attribute& attribute = *field.attribute;
        const QString& sql = attribute.sql;
        const bool first =
            firstCell == FirstCell::Named && grouped.columns.empty() && attribute.type == FieldType::Text;
        grouped.columns.push_back(
            {field.name, first ? "COALESCE(NULLIF(" + sql + ", ''), '" + kUnnamed + "')" : sql, attribute.type});
        groupBy << sql;
        add(groupBy, attribute.group);
        uses(sql + " " + attribute.group + " " + attribute.sort);
    }
    for (const GroupField& field : order.empty() ? fields : order) {
        add(orderBy, field.attribute->sort);
        add(groupBy, field.attribute->group);
        add(groupBy, field.attribute->sql);
        uses(field.attribute->sql + " " + field.attribute->group + " " + field.attribute->sort);
    }
    QStringList needed;
    for (const QString& each : aliases)
        needed << Beneath(each) << each;
    QStringList joins;
    for (const auto& [name, join] : kJoins)
        if (needed.contains(QLatin1String(name)))
            joins << join;
    grouped.groupBy = groupBy.join(", ");
    grouped.orderBy = orderBy.join(", ");
    grouped.joins = joins.join(" ");
    return grouped;
}

/// The rows of a table that `keep` accepts, in their order.
Table Keep(const Table& table, const std::function<bool(int row)>& keep)
{
    Table kept(table.Fields());
    for (int row = 0; row < table.RowCount(); ++row)
        if (keep(row))
            kept.AppendRow(table.RowValues(row));
    return kept;
}

/// The stock reports' scope: the warehouses of `@warehouseType` and `@orgWarehouseID` that the user may see, and the
/// goods of the attributes chosen.
void StockScope(Report& report)
{
    report.UserWarehouses("l.warehouseID");
    report.WarehouseScope("l.warehouseID");
    report.ProductAttributes("l.productID");
}

// In and out.

/// A quantity column of in and out: the bills whose entries it counts, as a condition on the journal's entry "l".
struct Movement {
    const char* name;
    QString entries;
};

/// The kinds of bill that have a column of their own; any other kind's entries count as other stock-in or -out.
const QStringList kOwnKinds{"TprReceival", "TdsReceival", "TslRejects",       "TdsRejectReceival", "TrtRejects",
                            "TslDelivery", "TdsDelivery", "TprRejects",       "TdsRejectDelivery", "TrtSale",
                            "TstStockIn",  "TstStockOut", "TstStockTransfer", "TstInventoryAdjust"};

QString Kind(const char* table)
{
    return QString("l.billTable = '%1'").arg(QLatin1String(table));
}

QString OtherKinds()
{
    return "l.billTable NOT IN ('" + kOwnKinds.join("', '") + "')";
}

const std::vector<Movement>& Ins()
{
    static const std::vector<Movement> movements{
        {"qtyPRin", Kind("TprReceival")},
        {"qtyDSin", Kind("TdsReceival")},
        {"qtyIn", "(" + Kind("TstStockIn") + " OR (" + OtherKinds() + " AND l.qty > 0))"},
        {"qtySLin", Kind("TslRejects")},
        {"qtyRJin", Kind("TdsRejectReceival")},
        {"qtyRTin", Kind("TrtRejects")},
        {"qtyTRin", "(" + Kind("TstStockTransfer") + " AND l.qty > 0)"},
        {"qtyProfit", "(" + Kind("TstInventoryAdjust") + " AND l.qty > 0)"},
    };
    return movements;
}

const std::vector<Movement>& Outs()
{
    static const std::vector<Movement> movements{
        {"qtySLout", Kind("TslDelivery")},
        {"qtyDSout", Kind("TdsDelivery")},
        {"qtyOut", "(" + Kind("TstStockOut") + " OR (" + OtherKinds() + " AND l.qty < 0))"},
        {"qtyPRout", Kind("TprRejects")},
        {"qtyRJout", Kind("TdsRejectDelivery")},
        {"qtyRTout", Kind("TrtSale")},
        {"qtyTRout", "(" + Kind("TstStockTransfer") + " AND l.qty < 0)"},
        {"qtyLoss", "(" + Kind("TstInventoryAdjust") + " AND l.qty < 0)"},
    };
    return movements;
}

/// What each group had before the first day, what came in and went out by kind of bill within the period, and what
/// it had after the last day: every entry counts in one column, so opening + in - out = closing.
Table InOut(Report& report)
{
    StockScope(report);
    const std::optional<QDate> first = report.Date(u"@dateBegin");
    if (const std::optional<QDate> last = report.Date(u"@dateEnd"))
        report.Where("l.billDate < ?", {DateText(last->addDays(1))});
    const QString within = first ? "l.billDate >= ?" : "1 = 1";
    std::vector<Value> date;
    if (first)
        date.emplace_back(DateText(*first));

    std::vector<Column> quantities{
        Whole("qtyBegin", first ? "SUM(CASE WHEN l.billDate < ? THEN l.qty ELSE 0 END)" : "0", date)};
    const auto side = [&](const std::vector<Movement>& movements, const QString& sign, const char* total) {
        QStringList sum;
        std::vector<Value> values;
        for (const Movement& movement : movements) {
            const QString sql =
                "SUM(CASE WHEN " + within + " AND " + movement.entries + " THEN " + sign + "l.qty ELSE 0 END)";
            quantities.push_back(Whole(movement.name, sql, date));
            sum << sql;
            values.insert(values.end(), date.begin(), date.end());
        }
        quantities.push_back(Whole(total, sum.join(" + "), values));
    };
    side(Ins(), "", "qtyInTotal");
    side(Outs(), "-", "qtyOutTotal");
    quantities.push_back(Whole("qtyEnd", "SUM(l.qty)"));

    static const QStringList known{"year,clothCode,seasonName,styleName,productName,className,groupName",
                                   "styleNo,styleName",
                                   "classNo,className",
                                   "groupNo,groupName",
                                   "sizeNo,sizeName",
                                   "colorNo,colorName",
                                   "ingredientNo,ingredientName",
                                   "brandNo,brandName",
                                   "year",
                                   "clothCode",
                                   "seasonName",
                                   "warehouseNo,warehouseName"};
    const GroupedSql grouped = Grouped(ChosenGrouping(report, known));
    const Table rows = report.Select(With(grouped.columns, quantities), "FROM TstStockJournal l " + grouped.joins,
                                     grouped.groupBy, grouped.orderBy);
    // Goods that neither had stock at the start nor moved within the period have no row.
    const int begin = rows.FieldIndex(QStringLiteral("qtyBegin"));
    return Keep(rows, [&](int row) {
        for (int field = begin; field < rows.Fields().size(); ++field)
            if (rows.At(row, field).Int() != 0)
                return true;
        return false;
    });
}

// The stock.

/// The present stock per grouping and warehouse. Grouped by style, a row is one style, colour, size and warehouse,
/// and a style's rows come together, by colour and size.
Table StockAnalysis(Report& report)
{
    StockScope(report);
    report.Where("l.qty <> 0");
    static const QString byStyle =
        "styleID,sizeID,colorID,styleNo,styleName,year,seasonName,clothCode,className,groupName,warehouseName";
    static const QStringList known{"productNo,productName,styleNo,sizeName,colorName,warehouseName",
                                   byStyle,
                                   "classNo,className,warehouseName",
                                   "groupNo,groupName,warehouseName",
                                   "sizeNo,sizeName,warehouseName",
                                   "colorNo,colorName,warehouseName",
                                   "ingredientNo,ingredientName,warehouseName",
                                   "brandNo,brandName,warehouseName",
                                   "year,warehouseName",
                                   "clothCode,warehouseName",
                                   "seasonName,warehouseName",
                                   "warehouseNo,warehouseName"};
    const Grouping grouping = ChosenGrouping(report, known);
    const bool styles = !grouping.empty() && SameText(grouping.front().name, u"styleID");
    const GroupedSql grouped =
        Grouped(grouping, styles ? GroupingOf("styleID,colorID,sizeID,warehouseName") : Grouping{});
    return report.Select(With(grouped.columns, {Whole("qty", "SUM(l.qty)")}), "FROM TstInventory l " + grouped.joins,
                         grouped.groupBy, grouped.orderBy);
}

/// The stock at the end day of each product in each warehouse, with what the window lays out by size position.
Table InventoryDistribution(Report& report)
{
    StockScope(report);
    if (const std::optional<QDate> last = report.Date(u"@dateEnd"))
        report.Where("l.billDate < ?", {DateText(last->addDays(1))});
    static const QString fixed =
        "year,seasonName,groupID,styleNo,purchasePrice,productName,sizeID,ColorName,warehouseName";
    Grouping grouping = ChosenGrouping(report, {fixed});
    if (grouping.empty())
        grouping = GroupingOf(fixed);
    // The window's first column is the row's number, and its year column shows the style's year as it stands.
    const GroupedSql grouped =
        Grouped(grouping, GroupingOf("styleNo,colorName,warehouseName,sizeID,productName"), {}, FirstCell::AsStored);
    const Table rows = report.Select(With(grouped.columns, {Whole("qty", "SUM(l.qty)")}),
                                     "FROM TstStockJournal l " + grouped.joins, grouped.groupBy, grouped.orderBy);
    const int qty = rows.FieldIndex(QStringLiteral("qty"));
    return Keep(rows, [&](int row) { return rows.At(row, qty).Int() != 0; });
}

// What was sold.

/// The sale lines of wholesale or of the till, or both, as one source with `empID` (a wholesale bill's operator, a till
/// sale's salesperson), `customerID` (wholesale), `vipID` (the till), `productID`, `qty`, `amount` (before tax; what
/// was paid at the till) and `cost`, signed.
QString SoldLines(bool wholesale, bool retail)
{
    static const std::vector<SourceColumn> columns{
        {"empID", "h.operator"}, {"customerID", "h.customerID"}, {"vipID", "NULL"},        {"productID", "d.productID"},
        {"qty", "d.qty", true},  {"amount", "d.Damount", true},  {"cost", "d.cost", true},
    };
    const std::map<QString, QString> till{
        {"empID", "h.seller"}, {"customerID", "NULL"}, {"vipID", "h.vipID"}, {"amount", "d.amount"}};
    std::map<QString, QString> tillReturn = till;
    tillReturn["empID"] = "(SELECT s.seller FROM TrtSale s WHERE s.slID = d.slID)";
    std::vector<SourceKind> kinds;
    if (wholesale) {
        kinds.push_back({.header = "TslDelivery", .billType = "销售发货单"});
        kinds.push_back({.header = "TslRejects", .sign = -1, .billType = "销售退货单"});
    }
    if (retail) {
        kinds.push_back({.header = "TrtSale", .billType = "零售单", .columns = till});
        kinds.push_back({.header = "TrtRejects", .sign = -1, .billType = "零售退货单", .columns = tillReturn});
    }
    return LineSource(kinds, columns);
}

/// The kinds of period of the sale analysis, and the caption of each period.
enum class PeriodKind { Day, Week, Month, Quarter, Year };

QDate PeriodStart(PeriodKind kind, QDate day)
{
    switch (kind) {
    case PeriodKind::Day:
        return day;
    case PeriodKind::Week:
        return day.addDays(1 - day.dayOfWeek());
    case PeriodKind::Month:
        return QDate(day.year(), day.month(), 1);
    case PeriodKind::Quarter:
        return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
    case PeriodKind::Year:
        return QDate(day.year(), 1, 1);
    }
    return day;
}

QDate NextPeriod(PeriodKind kind, QDate start)
{
    switch (kind) {
    case PeriodKind::Day:
        return start.addDays(1);
    case PeriodKind::Week:
        return start.addDays(7);
    case PeriodKind::Month:
        return start.addMonths(1);
    case PeriodKind::Quarter:
        return start.addMonths(3);
    case PeriodKind::Year:
        return start.addYears(1);
    }
    return start.addDays(1);
}

/// "2025-06-02", "25年第23周" (the week from Monday, numbered as the calendar's weeks), "2025-06", "2025Q2", "2025".
QString PeriodCaption(PeriodKind kind, QDate start)
{
    switch (kind) {
    case PeriodKind::Day:
        return start.toString(Qt::ISODate);
    case PeriodKind::Week: {
        int year = 0;
        const int week = start.weekNumber(&year);
        return QString("%1年第%2周").arg(year % 100, 2, 10, QChar('0')).arg(week, 2, 10, QChar('0'));
    }
    case PeriodKind::Month:
        return start.toString("yyyy-MM");
    case PeriodKind::Quarter:
        return QString("%1Q%2").arg(start.year()).arg((start.month() - 1) / 3 + 1);
    case PeriodKind::Year:
        return QString::number(start.year());
    }
    return {};
}

/// The periods of a range, every one of them, in order.
class Periods {
public:
    Periods(PeriodKind kind, QDate first, QDate last) : m_kind(kind)
    {
        if (!first.isValid() || !last.isValid())
            return;
        for (QDate start = PeriodStart(kind, first); start <= last; start = NextPeriod(kind, start)) {
            m_index.insert(start.toJulianDay(), static_cast<int>(m_captions.size()));
            m_captions << PeriodCaption(kind, start);
        }
    }

    const QStringList& Captions() const { return m_captions; }
    /// The period of a day of the range.
    int IndexOf(QDate day) const { return m_index.value(PeriodStart(m_kind, day).toJulianDay(), -1); }

private:
    PeriodKind m_kind;
    QStringList m_captions;
    QHash<qint64, int> m_index;
};

/// The groupings of the sale analysis, by the position of the window's list: a code and a name, or a year, a
/// gender or a season alone.
const QStringList kSaleGroupings{"productNo,productName",
                                 "styleNo,styleName",
                                 "classNo,className",
                                 "groupNo,groupName",
                                 "brandNo,brandName",
                                 "ingredientNo,ingredientName",
                                 "year",
                                 "gender",
                                 "colorNo,colorName",
                                 "sizeNo,sizeName",
                                 "seasonName",
                                 "orgNo,orgName",
                                 "empNo,empName",
                                 "customerNo,customerName"};

/// What each group sold in each period of the range, and in all: quantity, amount and profit (the amount less the
/// goods' cost at the moving average). Every period of the range has its column, whether anything was sold in it or
/// not; an open end of the range is the first or last day on which something was sold.
Table SaleAnalysis(Report& report)
{
    const std::optional<int> saleType = report.Choice(u"@saleType", {"零售", "批发", "所有"});
    const std::optional<int> dateRange = report.Choice(u"@dateRange", {"每日", "每周", "月度", "季度", "年度"});
    const std::optional<int> groupBy =
        report.Choice(u"@groupBy", {"货品", "款式", "类别", "组别", "品牌", "成分", "年份", "性别", "颜色", "尺码",
                                    "季节", "机构", "员工", "客户"});
    const int type = saleType.value_or(2);
    const auto kind = static_cast<PeriodKind>(dateRange.value_or(1));

    report.UserScope("l.orgID");
    report.OrganisationTypes("l.orgID", u"@orgTypeID");
    report.Organisations("l.orgID", u"@orgID");
    report.Keys("l.empID", u"@empID");
    report.Keys("l.vipID", u"@customerID");
    report.ProductAttributes("l.productID");
    report.Period("l.billDate", u"@dateStarted", u"@dateTo");

    const Grouping grouping = GroupingOf(kSaleGroupings[groupBy.value_or(0)]);
    const GroupedSql grouped = Grouped(grouping);
    const QString from = "FROM " + SoldLines(type != 0, type != 1) + " l " + grouped.joins;

    const QString day = "SUBSTR(l.billDate, 1, 10)";
    std::optional<QDate> first = report.Date(u"@dateStarted");
    std::optional<QDate> last = report.Date(u"@dateTo");
    if (!first || !last) {
        const Table range = report.Select({Text("first", "MIN(" + day + ")"), Text("last", "MAX(" + day + ")")},
                                          "FROM " + SoldLines(type != 0, type != 1) + " l", "", "");
        if (!first)
            first = QDate::fromString(range.At(0, 0).Text(), Qt::ISODate);
        if (!last)
            last = QDate::fromString(range.At(0, 1).Text(), Qt::ISODate);
    }
    const Periods periods(kind, *first, *last);

    const Table sums =
        report.Select(With(grouped.columns, {Text("day", day), Whole("qty", "SUM(l.qty)"),
                                             Amount("amount", "SUM(l.amount)"), Amount("cost", "SUM(l.cost)")}),
                      from, grouped.groupBy + ", " + day, grouped.orderBy);

    QList<Field> fields;
    for (int field = 0; field < static_cast<int>(grouping.size()); ++field)
        fields.append(sums.Fields()[field]);
    for (const QString& caption : periods.Captions())
        fields.append({.name = caption, .type = FieldType::Integer});
    // Names that no table uses, so that the dictionary titles them as the window's empty grid does.
    fields.append({.name = "qtySum", .type = FieldType::Integer});
    fields.append({.name = "amountSum", .type = FieldType::Money});
    fields.append({.name = "profitSum", .type = FieldType::Money});
    Table result(fields);

    const int labels = static_cast<int>(grouping.size());
    const int totals = labels + static_cast<int>(periods.Captions().size());
    const int dayField = sums.FieldIndex(QStringLiteral("day"));
    QHash<QString, int> rows;
    for (int row = 0; row < sums.RowCount(); ++row) {
        QStringList label;
        for (int field = 0; field < labels; ++field)
            label << sums.At(row, field).Text();
        const QString key = label.join(QChar(0x1f));
        auto found = rows.find(key);
        if (found == rows.end()) {
            std::vector<Value> values(fields.size());
            for (int field = 0; field < labels; ++field)
                values[field] = sums.At(row, field);
            values[totals] = qint64(0);
            values[totals + 1] = Money();
            values[totals + 2] = Money();
            found = rows.insert(key, result.AppendRow(values));
        }
        const int target = *found;
        const qint64 qty = sums.At(row, dayField + 1).Int();
        const Money amount = sums.At(row, dayField + 2).Amount();
        const Money cost = sums.At(row, dayField + 3).Amount();
        if (const int period = periods.IndexOf(QDate::fromString(sums.At(row, dayField).Text(), Qt::ISODate));
            period >= 0)
            result.Set(target, labels + period, result.At(target, labels + period).Int() + qty);
        result.Set(target, totals, result.At(target, totals).Int() + qty);
        result.Set(target, totals + 1, result.At(target, totals + 1).Amount() + amount);
        result.Set(target, totals + 2, result.At(target, totals + 2).Amount() + amount - cost);
    }
    return result;
}

// Bought against sold.

/// What each group was bought (receipts less returns to suppliers) and sold within the period, and what each
/// organisation sold of it, in a column "O" + the organisation's number for each that sold any of the result's goods.
/// `@saleType` 0 counts wholesale and the till, 1 wholesale alone, 2 the till alone.
Table PurchaseAndSale(Report& report)
{
    const int type = report.Choice(u"@saleType", {"所有", "批发", "零售"}).value_or(0);
    report.UserScope("l.orgID");
    report.ProductAttributes("l.productID");
    report.Period("l.billDate");

    static const QStringList known{"styleNo,colorName,sizeName",
                                   "styleNo,styleName",
                                   "classNo,className",
                                   "groupNo,groupName",
                                   "sizeNo,sizeName",
                                   "colorNo,colorName",
                                   "ingredientNo,ingredientName",
                                   "brandNo,brandName",
                                   "year",
                                   "clothCode",
                                   "seasonName"};
    const Grouping grouping = ChosenGrouping(report, known);
    // Grouped by goods, a row is one product, and a style's rows come together by colour and size order.
    const bool goods = grouping.size() == 3;
    const GroupedSql grouped = Grouped(grouping, goods ? GroupingOf("styleNo,colorID,sizeID") : Grouping{}, {"o"});
    const QString lines = "(SELECT x.orgID, x.billDate, x.productID, x.qty AS qtyBought, 0 AS qtySold, 0 AS sold "
                          "FROM " +
                          PurchaseLines() + " x UNION ALL SELECT y.orgID, y.billDate, y.productID, 0, y.qty, 1 FROM " +
                          SoldLines(type != 2, type != 1) + " y)";
    const Table sums = report.Select(
        With(grouped.columns, {Text("orgNo", "o.orgNo"), Whole("qtyBought", "SUM(l.qtyBought)"),
                               Whole("qtySold", "SUM(l.qtySold)"), Whole("sold", "SUM(l.sold)")}),
        "FROM " + lines + " l " + grouped.joins,
        grouped.groupBy.isEmpty() ? "o.orgID, o.orgNo" : grouped.groupBy + ", o.orgID, o.orgNo", grouped.orderBy);

    const int labels = static_cast<int>(grouping.size());
    const int orgNo = sums.FieldIndex(QStringLiteral("orgNo"));
    std::set<QString, decltype([](const QString& a, const QString& b) { return CompareText(a, b) < 0; })> sellers;
    for (int row = 0; row < sums.RowCount(); ++row)
        if (sums.At(row, orgNo + 3).Int() > 0 && !sums.At(row, orgNo).Text().isEmpty())
            sellers.insert(sums.At(row, orgNo).Text());

    QList<Field> fields{{.name = "NoID", .type = FieldType::Integer}};
    for (int field = 0; field < labels; ++field)
        fields.append(sums.Fields()[field]);
    fields.append({.name = "qtyProcurement", .type = FieldType::Integer});
    QHash<QString, int> sellerField;
    for (const QString& seller : sellers) {
        sellerField.insert(seller.toLower(), static_cast<int>(fields.size()));
        fields.append({.name = "O" + seller, .type = FieldType::Integer});
    }
    const int sold = static_cast<int>(fields.size());
    fields.append({.name = "qtySale", .type = FieldType::Integer});
    Table result(fields);

    QHash<QString, int> rows;
    for (int row = 0; row < sums.RowCount(); ++row) {
        QStringList label;
        for (int field = 0; field < labels; ++field)
            label << sums.At(row, field).Text();
        const QString key = label.join(QChar(0x1f));
        auto found = rows.find(key);
        if (found == rows.end()) {
            std::vector<Value> values(fields.size());
            values[0] = qint64(result.RowCount() + 1);
            for (int field = 0; field < labels; ++field)
                values[field + 1] = sums.At(row, field);
            values[labels + 1] = qint64(0);
            values[sold] = qint64(0);
            found = rows.insert(key, result.AppendRow(values));
        }
        const int target = *found;
        const qint64 bought = sums.At(row, orgNo + 1).Int();
        const qint64 quantity = sums.At(row, orgNo + 2).Int();
        result.Set(target, labels + 1, result.At(target, labels + 1).Int() + bought);
        result.Set(target, sold, result.At(target, sold).Int() + quantity);
        if (sums.At(row, orgNo + 3).Int() > 0)
            if (const auto seller = sellerField.find(sums.At(row, orgNo).Text().toLower()); seller != sellerField.end())
                result.Set(target, *seller, result.At(target, *seller).Int() + quantity);
    }
    return result;
}

/// The goods' attributes after the scope, as the stock analyses take them.
constexpr char kStockAttributes[] =
    "@styleID,@classID,@groupID,@ingredientID,@brandID,@year,@clothCode,@season,@sizeID,@colorID,@groupBy,@messageNo";

} // namespace

void RegisterAnalysisReports(Procedures& procedures)
{
    const QString attributes = QString::fromLatin1(kStockAttributes);
    RegisterReport(procedures, "SPstInOutQuery",
                   "@aspID,@warehouseType,@orgWarehouseID,@dateBegin,@dateEnd," + attributes, InOut);
    RegisterReport(procedures, "SPanStockAnalysis", "@aspID,@warehouseType,@orgWarehouseID, " + attributes,
                   StockAnalysis);
    RegisterReport(procedures, "SPanSaleAnalysis",
                   "@aspID,@dateStarted,@dateTo,@empID,@customerID,@orgID,@orgTypeID,@styleID,@classID,@groupID,"
                   "@ingredientID,@brandID,@sizeID,@colorID,@year,@clothCode,@season,@saleType,@dateRange,@groupBy,"
                   "@messageNo",
                   SaleAnalysis);
    RegisterReport(procedures, "SPstInventroyDistribute",
                   "@aspID,@warehouseType,@orgWarehouseID,@dateEnd," + attributes, InventoryDistribution);
    RegisterReport(procedures, "SPstPrSlQuery",
                   "@aspID,@dateBegin,@dateEnd,@saleType,@styleID,@classID,@groupID,@ingredientID,@brandID,@year,"
                   "@clothCode,@seasonID,@sizeID,@colorID,@groupBy,@messageNo",
                   PurchaseAndSale);
}

} // namespace pellora::server
