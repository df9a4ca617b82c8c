/*
 * Turns the arguments of a procedure call into the conditions of one SQL query and runs it.
 * RegisterReport wraps a report body so that a call first builds a Report, whose constructor
 * checks the call, and then runs the body on it. The body calls filter methods, which read
 * arguments by parameter name and add SQL to m_conditions and the bound values to m_values. Select
 * joins those conditions with AND, so filters must be set before it. Marks are bound by position,
 * so values must be gathered in the order their question marks stand in the text.
 */
#include "server/reports/report.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "platform/values/timestamp.h"

#include <algorithm>

namespace pellora::server {

void RegisterReports(Procedures& procedures)
{
    RegisterSaleReports(procedures);
    RegisterRetailReports(procedures);
    RegisterPurchaseReports(procedures);
    RegisterStockReports(procedures);
    RegisterDistributionReports(procedures);
    RegisterAccountReports(procedures);
    RegisterAnalysisReports(procedures);
    RegisterAlerts(procedures);
}

namespace reports {
namespace {

// A name's place in this list is the place of its argument in the call. An empty list or a
// trailing comma yields an empty name and throws. A repeated name throws too, since Position stops
// at the first match and would never reach the second.
QStringList ParseParameters(const QString& procedure, const QString& parameters)
{
    QStringList names;
    for (const QString& each : parameters.split(u',')) {
        const QString name = each.trimmed();
        if (name.size() < 2 || !name.startsWith(u'@') || names.contains(name, Qt::CaseInsensitive))
            throw Error(QString("报表 %1 的参数表“%2”无效").arg(procedure, parameters));
        names << name;
    }
    return names;
}

bool IsAdministrator(Database& database, const Value& user)
{
    const Table rows = database.Query("SELECT isAdmin FROM TscUsers WHERE userID = ?", {user},
                                      {{.name = "isAdmin", .type = FieldType::Boolean}});
    // A user with no row in TscUsers counts as no administrator, so the scope conditions still
    // apply.
    return rows.RowCount() > 0 && rows.At(0, 0).Bool();
}

} // namespace

// `seeds` is a SELECT of organisations, and the result is those with everything below them: with C
// under B under A, seeding A gives A, B and C. UNION, unlike UNION ALL, drops organisations
// already found, so a loop among the parents still ends.
QString Subtree(const QString& seeds)
{
    return "WITH RECURSIVE tree(orgID) AS (" + seeds +
           " UNION SELECT o.orgID FROM TbsOrganizations o JOIN tree t ON o.parentOrgID = t.orgID) "
           "SELECT orgID FROM tree";
}

// The text of `organisations` is pasted in twice, so any question marks in it double and the
// caller must bind its values twice. A warehouse found both ways comes out once.
QString WarehousesOf(const QString& organisations)
{
    return "SELECT warehouseID FROM TbsOrganizations WHERE orgID IN (" + organisations +
           ") AND warehouseID IS NOT NULL UNION SELECT WareHouseID FROM TstWarehouseOrgs WHERE OrgID IN (" +
           organisations + ")";
}

Report::Report(ProcedureCall& call, const QString& procedure, const QString& parameters)
    : m_call(call), m_procedure(procedure), m_parameters(ParseParameters(procedure, parameters))
{
    // Only a surplus is refused here; a call with fewer arguments than the list declares goes on.
    if (call.arguments.size() > static_cast<size_t>(m_parameters.size()))
        throw Error(QString("报表 %1 只有 %2 个参数，调用却给了 %3 个")
                        .arg(procedure)
                        .arg(m_parameters.size())
                        .arg(call.arguments.size()));
    // This must come before the checks below, which dereference call.user, as the scope methods do
    // later.
    if (!call.user)
        throw Error("请先登录，再查询报表");
    // The client names its user in the call; a name that is not the login's would show that user's rows to anyone.
    for (const QStringView named : {u"@userName", u"@userID"})
        if (Declares(named) && !SameText(Text(named), call.user->Text()))
            throw Error(QString("报表 %1 只能以登录的用户查询").arg(procedure));
    if (Declares(u"@aspID") && !SameText(Text(u"@aspID"), call.writer.AspID()))
        throw Error(QString("报表 %1 只能查询当前连接的公司").arg(procedure));
}

// An undeclared parameter throws, so a filter for a parameter that only some reports have must ask
// Declares first.
int Report::Position(QStringView parameter) const
{
    for (int i = 0; i < m_parameters.size(); ++i)
        if (SameText(m_parameters[i], parameter))
            return i;
    throw Error(QString("报表 %1 没有参数 %2").arg(m_procedure, parameter));
}

bool Report::Declares(QStringView parameter) const
{
    return std::ranges::any_of(m_parameters, [&](const QString& name) { return SameText(name, parameter); });
}

// Trimming makes an argument of blanks the same as an empty one, which the filters take as no
// restriction.
QString Report::Text(QStringView parameter) const
{
    return m_call.Argument(Position(parameter)).Text().trimmed();
}

QStringList Report::Keys(QStringView parameter) const
{
    const QString text = Text(parameter);
    if (text.contains(u'\'') || text.contains(u'"'))
        throw Error(QString("参数 %1 的值“%2”中有引号，不是一组代码").arg(parameter, text));
    QStringList keys;
    // Blank entries are dropped: "S1, ,S2," gives S1 and S2. Repeated keys stay, which does no
    // harm inside IN.
    for (const QString& each : text.split(u',', Qt::SkipEmptyParts))
        if (const QString key = each.trimmed(); !key.isEmpty())
            keys << key;
    return keys;
}

std::optional<QDate> Report::Date(QStringView parameter) const
{
    const QString text = Text(parameter);
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Timestamp> moment = Timestamp::Parse(text);
    if (!moment)
        throw Error(QString("参数 %1 的值“%2”不是日期").arg(parameter, text));
    // The time of day is dropped here, so a period runs over whole days.
    return moment->Date();
}

std::optional<int> Report::Choice(QStringView parameter, const QStringList& items) const
{
    const QString text = Text(parameter);
    if (text.isEmpty())
        return std::nullopt;
    // A number is tried as a position from 0 before the text is compared with the items. With
    // three items "2" picks the last, while "3" is out of range and throws unless an item reads
    // just so.
    bool number = false;
    const int position = text.toInt(&number);
    if (number && position >= 0 && position < items.size())
        return position;
    for (int i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return i;
    throw Error(QString("参数 %1 的值“%2”不是“%3”中的一项").arg(parameter, text, items.join(u',')));
}

// Conditions are later joined with AND as they stand, so one that contains OR must bring its own
// brackets. Its values must follow the order of its question marks.
void Report::Where(const QString& condition, std::vector<Value> values)
{
    m_conditions << condition;
    for (Value& value : values)
        m_values.push_back(std::move(value));
}

// Two keys give "?, ?" and append two values. No keys would give an empty IN list, so callers
// return before this when nothing is chosen.
QString Report::Placeholders(const QStringList& keys, std::vector<Value>& values)
{
    QStringList marks;
    for (const QString& key : keys) {
        marks << "?";
        values.emplace_back(key);
    }
    return marks.join(", ");
}

void Report::Period(const QString& column, QStringView begin, QStringView end)
{
    // Dates and moments are texts that sort as they read, so a moment of the last day is before the next day.
    if (const std::optional<QDate> first = Date(begin))
        Where(column + " >= ?", {DateText(*first)});
    // An end of 31 January becomes "before 1 February", which keeps a bill made that evening. An
    // empty end leaves the period open.
    if (const std::optional<QDate> last = Date(end))
        Where(column + " < ?", {DateText(last->addDays(1))});
}

// The user's own limit is set whatever the call asks for. The chosen types and organisations are
// joined to it with AND, so they can narrow it but never widen it.
void Report::Scope(const QString& organisationColumn)
{
    UserScope(organisationColumn);
    if (Declares(u"@orgTypeID"))
        OrganisationTypes(organisationColumn, u"@orgTypeID");
    if (Declares(u"@orgIDselected"))
        Organisations(organisationColumn, u"@orgIDselected");
}

void Report::UserScope(const QString& organisationColumn)
{
    UserScope(QStringList{organisationColumn});
}

void Report::UserScope(const QStringList& organisationColumns)
{
    Database& database = GetDatabase();
    if (IsAdministrator(database, *m_call.user))
        return;
    // Without a column there would be nothing to limit the rows by, so the report stops.
    // Administrators have returned already and do not meet this check.
    if (organisationColumns.isEmpty())
        throw Error(QString("报表 %1 没有指明机构范围所依的列").arg(m_procedure));
    // A user without an organisation sees none.
    const QString subtree =
        Subtree("SELECT e.orgID FROM TscUsers u JOIN TbsEmployees e ON e.empID = u.empID WHERE u.userID = ?");
    QStringList any;
    std::vector<Value> values;
    for (const QString& column : organisationColumns) {
        any << column + " IN (" + subtree + ")";
        // Each column's condition repeats the subtree with its one question mark, so the user is
        // bound once per column.
        values.push_back(*m_call.user);
    }
    // AND binds tighter than OR, so without the brackets a row matching one column could slip past
    // the other conditions.
    Where(any.size() == 1 ? any.front() : "(" + any.join(" OR ") + ")", std::move(values));
}

void Report::UserWarehouses(const QString& warehouseColumn)
{
    if (IsAdministrator(GetDatabase(), *m_call.user))
        return;
    const QString own = Subtree("SELECT e.orgID FROM TscUsers u JOIN TbsEmployees e ON e.empID = u.empID WHERE "
                                "u.userID = ?");
    // The user is bound twice because WarehousesOf repeats the subtree text.
    Where(warehouseColumn + " IN (" + WarehousesOf(own) + ")", {*m_call.user, *m_call.user});
}

// A chosen organisation brings in all those below it, and no choice adds no condition.
void Report::Organisations(const QString& organisationColumn, QStringView parameter)
{
    const QStringList keys = Keys(parameter);
    if (keys.isEmpty())
        return;
    std::vector<Value> values;
    const QString seeds = "SELECT orgID FROM TbsOrganizations WHERE orgID IN (" + Placeholders(keys, values) + ")";
    const QString condition = organisationColumn + " IN (" + Subtree(seeds) + ")";
    Where(condition, std::move(values));
}

// Unlike Organisations, this takes just the organisations of the chosen types, not those below
// them.
void Report::OrganisationTypes(const QString& organisationColumn, QStringView parameter)
{
    const QStringList keys = Keys(parameter);
    if (keys.isEmpty())
        return;
    std::vector<Value> values;
    const QString condition = organisationColumn + " IN (SELECT orgID FROM TbsOrganizations WHERE orgTypeID IN (" +
                              Placeholders(keys, values) + "))";
    Where(condition, std::move(values));
}

void Report::Keys(const QString& column, QStringView parameter)
{
    const QStringList keys = Keys(parameter);
    if (keys.isEmpty())
        return;
    std::vector<Value> values;
    const QString condition = column + " IN (" + Placeholders(keys, values) + ")";
    Where(condition, std::move(values));
}

void Report::Contains(const QString& column, QStringView parameter)
{
    QString text = Text(parameter);
    if (text.isEmpty())
        return;
    // The escape sign itself must be doubled first, or the signs added for % and _ would be
    // doubled as well. "A_1" becomes "A!_1" and matches only a real underscore.
    text.replace("!", "!!").replace("%", "!%").replace("_", "!_");
    Where(column + " LIKE ? ESCAPE '!'", {"%" + text + "%"});
}

// Filters by whichever product parameters the report declares. Product keys are tested on the
// column itself; the attributes are gathered into one subquery. For two sizes and a first year it
// holds "p.sizeID IN (?, ?) AND s."year" >= ?" with three values, so each helper must add its text
// and its values together.
void Report::ProductAttributes(const QString& productColumn)
{
    if (Declares(u"@productID"))
        Keys(productColumn, u"@productID");

    QStringList conditions;
    std::vector<Value> values;
    const auto keys = [&](QStringView parameter, const QString& column) {
        if (!Declares(parameter))
            return;
        if (const QStringList chosen = Keys(parameter); !chosen.isEmpty())
            conditions << column + " IN (" + Placeholders(chosen, values) + ")";
    };
    const auto compare = [&](QStringView parameter, const QString& condition) {
        if (!Declares(parameter))
            return;
        if (const QString chosen = Text(parameter); !chosen.isEmpty()) {
            conditions << condition;
            values.emplace_back(chosen);
        }
    };
    keys(u"@styleID", "p.styleID");
    keys(u"@sizeID", "p.sizeID");
    keys(u"@colorID", "p.colorID");
    keys(u"@classID", "s.classID");
    keys(u"@groupID", "s.groupID");
    keys(u"@brandID", "s.brandID");
    keys(u"@ingredientID", "s.ingredientID");
    keys(u"@season", "s.seasonID");
    keys(u"@seasonID", "s.seasonID");
    compare(u"@yearFrom", "s.\"year\" >= ?");
    compare(u"@yearTo", "s.\"year\" <= ?");
    compare(u"@year", "s.\"year\" = ?");
    compare(u"@clothCode", "s.clothCode = ?");
    // The gender is bound as a number, so text that is no whole number is refused rather than
    // compared.
    if (Declares(u"@gender") && !Text(u"@gender").isEmpty()) {
        bool number = false;
        const int gender = Text(u"@gender").toInt(&number);
        if (!number)
            throw Error(QString("参数 @gender 的值“%1”不是性别").arg(Text(u"@gender")));
        conditions << "s.gender = ?";
        values.emplace_back(gender);
    }
    if (conditions.isEmpty())
        return;
    // The LEFT JOIN lets a product without a style still match by size or colour. A condition on
    // the style drops it, because a comparison with NULL is not true.
    Where(productColumn + " IN (SELECT p.productID FROM TbsProducts p LEFT JOIN TbsStyles s ON s.styleID = p.styleID" +
              " WHERE " + conditions.join(" AND ") + ")",
          std::move(values));
}

// `type` says what the keys in `chosen` are: warehouses at 0 or when empty, organisations at 1,
// organisations with all below them at 2. It is read first, so a wrong type throws even when no
// keys are given.
void Report::WarehouseScope(const QString& warehouseColumn, QStringView type, QStringView chosen)
{
    const std::optional<int> scope = Choice(type, {"当前仓库", "当前机构的仓库", "下属仓库"});
    const QStringList keys = Keys(chosen);
    if (keys.isEmpty())
        return;
    std::vector<Value> values;
    const QString marks = Placeholders(keys, values);
    // Past this branch `scope` surely holds a value, 1 or 2, which is why it can be dereferenced
    // below.
    if (scope.value_or(0) == 0) {
        Where(warehouseColumn + " IN (" + marks + ")", std::move(values));
        return;
    }
    // The organisations stand twice in the statement: for their own warehouses and for those assigned to them.
    const QString organisations =
        *scope == 1 ? marks : Subtree("SELECT orgID FROM TbsOrganizations WHERE orgID IN (" + marks + ")");
    // With keys A and B the values become A, B, A, B, the whole list repeated, because each copy
    // of the text holds both marks in turn.
    std::vector<Value> twice = values;
    twice.insert(twice.end(), values.begin(), values.end());
    Where(warehouseColumn + " IN (" + WarehousesOf(organisations) + ")", std::move(twice));
}

// Item 0 stands for all bills and adds no condition. Any other item is compared with the column as
// written, so its text must equal the stored bill type.
void Report::BillType(const QString& column, QStringView parameter, const QStringList& items)
{
    const std::optional<int> chosen = Choice(parameter, items);
    if (chosen.value_or(0) > 0)
        Where(column + " = ?", {items[*chosen]});
}

Table Report::Select(const std::vector<Column>& columns, const QString& from, const QString& groupBy,
                     const QString& orderBy, const std::vector<Value>& fromValues) const
{
    QStringList expressions;
    QList<Field> fields;
    std::vector<Value> values;
    for (const Column& column : columns) {
        expressions << column.sql;
        fields.append({.name = column.name, .type = column.type});
        values.insert(values.end(), column.values.begin(), column.values.end());
    }
    // Values go in the order of the text: those of the columns, then of FROM, then of WHERE. GROUP
    // BY and ORDER BY have none to give, so they must hold no question marks.
    values.insert(values.end(), fromValues.begin(), fromValues.end());
    values.insert(values.end(), m_values.begin(), m_values.end());
    QString sql = "SELECT " + expressions.join(", ") + " " + from;
    if (!m_conditions.isEmpty())
        sql += " WHERE " + m_conditions.join(" AND ");
    if (!groupBy.isEmpty())
        sql += " GROUP BY " + groupBy;
    if (!orderBy.isEmpty())
        sql += " ORDER BY " + orderBy;
    return GetDatabase().Query(sql, values, fields);
}

void RegisterReport(Procedures& procedures, const QString& name, const QString& parameters, ReportBody body)
{
    // A list that cannot be read is the procedure's fault, found as the server starts.
    (void)ParseParameters(name, parameters);
    // The function registered keeps its own copies of the name, list and body, as it runs after
    // this call returns. Each call gets a new Report, so no condition carries over from one to the
    // next.
    procedures.Register(name, Procedures::Access::Reads,
                        [name, parameters, body = std::move(body)](ProcedureCall& call) {
                            Report report(call, name, parameters);
                            return body(report);
                        });
}

} // namespace reports
} // namespace pellora::server
