#pragma once

#include "server/store/tenant_store.h"
#include "server/store/writer.h"

namespace pellora::server {

/// Follows the operator's register of tenants: a tenant's first approval makes its database, with an administrator
/// whose password is the one registered. The database is made once the approval has been committed, since it lies
/// outside the operator's transaction; a later approval never makes it again. A tenant is approved only with a
/// password for its administrator.
class TenantRegister : public WriteObserver {
public:
    explicit TenantRegister(TenantStore& tenants) : m_tenants(tenants) {}

    void RowWritten(Writer& writer, const TableSpec& table, const RowChange& change) override;

    /// Makes the databases of the tenants approved in the transaction just committed.
    void Committed();
    /// Forgets them, after a rollback.
    void RolledBack() { m_approved.clear(); }

private:
    struct Approval {
        QString id;
        QString companyName;
        QString passwordHash;
    };

    TenantStore& m_tenants;
    std::vector<Approval> m_approved;
};

} // namespace pellora::server
