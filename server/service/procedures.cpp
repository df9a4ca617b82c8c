#include "server/service/procedures.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "server/service/registry.h"
#include "server/store/tenant_store.h"

namespace pellora::server {
namespace {

/// "1" while a row of another table, or another column of the same table, holds the value in a column of that
/// name: the guard that keeps a code or master row from being deleted while something refers to it.
Table CheckForeignKey(ProcedureCall& call)
{
    const TableSpec& owner = call.writer.TableNamed(call.Argument(0).Text());
    const QString field = call.Argument(1).Text();
    if (owner.FindColumn(field) < 0)
        throw Error("表 " + owner.name + " 没有列 " + field);
    const Value value = call.Argument(2);
    if (value.Text().isEmpty())
        return TextResult("result", "0");

    Database& database = call.writer.GetDatabase();
    for (const TableSpec& table : call.writer.GetSchema().Tables()) {
        const int column = table.FindColumn(field);
        // A table's own key column holds the row itself, not a reference to it.
        if (column < 0 || (column == 0 && SameText(table.name, owner.name)))
            continue;
        const Value typed = table.columns[column].type == FieldType::Text ? Value(value.Text()) : value;
        const QString sql = "select 1 from " + table.name + " where " + table.columns[column].name + " = ? limit 1";
        if (database.Query(sql, {typed}, {{"found", FieldType::Integer}}).RowCount() > 0)
            return TextResult("result", "1");
    }
    return TextResult("result", "0");
}

/// Removes the database of a tenant that the register no longer lists. Only the operator may, and never its own.
Table ClearTenantData(ProcedureCall& call)
{
    if (!SameText(call.writer.AspID(), kOperatorTenant))
        throw Error("只有运营方才能清除公司资料");
    const QString tenant = call.Argument(0).Text().trimmed();
    if (SameText(tenant, kOperatorTenant))
        throw Error("不能清除运营方自己的资料");
    const TableSpec& register_ = call.writer.TableNamed(u"TsrASPCustomers");
    if (call.writer.Find(register_, tenant))
        throw Error("公司 " + tenant + " 仍在登记中，不能清除其资料");
    Installations(call.writer.GetDatabase()).ForgetTenant(tenant);
    if (call.tenants.Find(tenant))
        call.tenants.Drop(tenant);
    return {};
}

} // namespace

Table TextResult(const QString& field, const QString& text)
{
    Table table({{field}});
    table.AppendRow({text});
    return table;
}

void Procedures::Register(const QString& name, Access access, Body body)
{
    m_procedures[name.toLower()] = {access, std::move(body)};
}

Table Procedures::Run(const QString& name, ProcedureCall& call) const
{
    const auto found = m_procedures.find(name.toLower());
    if (found == m_procedures.end())
        throw Error("存储过程 " + name + " 不存在");
    return found->second.body(call);
}

bool Procedures::Writes(const QString& name) const
{
    const auto found = m_procedures.find(name.toLower());
    return found != m_procedures.end() && found->second.access == Access::Writes;
}

Procedures Procedures::Standard()
{
    Procedures procedures;
    procedures.Register("SpCheckFK", Access::Reads, CheckForeignKey);
    procedures.Register("SpClearAspData", Access::Writes, ClearTenantData);
    return procedures;
}

} // namespace pellora::server
