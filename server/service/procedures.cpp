#include "server/service/procedures.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "server/reports/report.h"
#include "server/service/closing.h"
#include "server/service/daily_closing.h"
#include "server/service/registry.h"
#include "server/store/ddl.h"
#include "server/store/tenant_store.h"

#include <algorithm>

namespace pellora::server {
namespace {

/// "1" while other rows refer to the value: the delete guard of every table window. For a table's key these are the
/// columns declared to hold its keys, and in every case the columns of the same name in the other tables; the detail
/// rows that go with the row do not count, since a bill with lines must stay deletable.
Table CheckForeignKey(ProcedureCall& call)
{
    const Schema& schema = call.writer.GetSchema();
    const TableSpec& owner = call.writer.TableNamed(call.Argument(0).Text());
    const QString field = call.Argument(1).Text();
    const int ownColumn = owner.FindColumn(field);
    if (ownColumn < 0)
        throw Error("表 " + owner.name + " 没有列 " + field);
    const Value value = call.Argument(2);
    if (value.Text().isEmpty())
        return TextResult("result", "0");

    std::vector<Schema::Reference> referring;
    if (ownColumn == 0)
        referring = schema.ReferencesTo(owner);
    for (const TableSpec& table : schema.Tables()) {
        const int column = table.FindColumn(field);
        const bool detail = !table.master.isEmpty() && SameText(table.master, owner.name) && column >= 0 &&
                            SameText(table.columns[column].name, table.masterKey);
        const bool declared = std::ranges::any_of(referring, [&](const Schema::Reference& reference) {
            return reference.table == &table && reference.column == column;
        });
        if (column >= 0 && !SameText(table.name, owner.name) && !detail && !declared)
            referring.push_back({&table, column});
    }

    Database& database = call.writer.GetDatabase();
    for (const auto& [table, column] : referring) {
        const ColumnSpec& spec = table->columns[column];
        const Value typed = spec.type == FieldType::Text ? Value(value.Text()) : value;
        QString sql = QString("select 1 from %1 where %2 = ?").arg(QuoteName(table->name), QuoteName(spec.name));
        std::vector<Value> parameters{typed};
        // A row of a tree does not keep itself.
        if (SameText(table->name, owner.name)) {
            sql += QString(" and %1 <> ?").arg(QuoteName(owner.Key().name));
            parameters.push_back(Value(value.Text()));
        }
        if (database.Query(sql + " limit 1", parameters, {{"found", FieldType::Integer}}).RowCount() > 0)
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
    procedures.Register("SPacClosingCheckMonthly", Access::Writes, CloseMonth);
    procedures.Register("SPrtChainsDaily", Access::Reads, CloseDay);
    RegisterReports(procedures);
    return procedures;
}

} // namespace pellora::server
