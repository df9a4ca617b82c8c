#include "server/service/tenant_register.h"

#include "platform/text/collation.h"
#include "server/service/product.h"
#include "server/service/registry.h"

namespace pellora::server {

void TenantRegister::RowWritten(Writer& writer, const TableSpec& table, const RowChange& change)
{
    if (!SameText(table.name, u"TsrASPCustomers") || change.after.empty())
        return;
    const auto field = [&](const std::vector<Value>& row, QStringView column) {
        return row.empty() ? Value() : row[table.FindColumn(column)];
    };
    const bool approved = SameText(field(change.after, u"status").Text(), u"C");
    const bool wasApproved = SameText(field(change.before, u"status").Text(), u"C");
    if (!approved || wasApproved)
        return;
    const QString id = field(change.after, u"aspID").Text().trimmed();
    if (!TenantStore::IsValidId(id))
        throw Error("公司代号 " + id + " 只能由字母、数字和下划线组成");
    if (SameText(id, writer.AspID()))
        return;
    m_approved.push_back(
        {id, field(change.after, u"customerNameBrief").Text(), field(change.after, u"password").Text()});
}

void TenantRegister::Committed()
{
    std::vector<Approval> approved;
    approved.swap(m_approved);
    for (const Approval& approval : approved)
        if (!m_tenants.Find(approval.id))
            CreateTenant(m_tenants, approval.id, approval.companyName, approval.passwordHash);
}

} // namespace pellora::server
