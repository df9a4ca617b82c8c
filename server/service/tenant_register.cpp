#include "server/service/tenant_register.h"

#include "platform/text/collation.h"
#include "server/service/product.h"
#include "server/service/registry.h"

#include <QDebug>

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
    // The administrator of the new tenant logs in with the registered password, so there must be one.
    const QString password = field(change.after, u"password").Text();
    if (password.isEmpty())
        throw Error("公司 " + id + " 还没有密码，不能审核");
    m_approved.push_back({id, field(change.after, u"customerNameBrief").Text(), password});
}

void TenantRegister::Committed()
{
    std::vector<Approval> approved;
    approved.swap(m_approved);
    for (const Approval& approval : approved) {
        if (m_tenants.Find(approval.id))
            continue;
        // The approval is stored already, and its answer must say so: a tenant that could not be made is made at
        // its next approval.
        try {
            CreateTenant(m_tenants, approval.id, approval.companyName, approval.passwordHash);
        } catch (const std::exception& error) {
            qWarning().noquote() << "公司" << approval.id << "的数据库没有建成：" << error.what();
        }
    }
}

} // namespace pellora::server
