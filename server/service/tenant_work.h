#pragma once

#include "server/books/books.h"
#include "server/service/client_rules.h"
#include "server/service/statements.h"
#include "server/service/status_rights.h"
#include "server/service/tenant_register.h"

namespace pellora::server {

/// One connection's work in one tenant's database, as a client asks for it: statements, batches and a data set's
/// applied updates. Whatever writes is a transaction of its own, on disk before the call returns; what only reads
/// takes none, so that a long report holds up no writer.
class TenantWork {
public:
    /// `tenant` as it was created; `schema`, what its statements may name.
    TenantWork(TenantStore& tenants, const QString& tenant, const Schema& schema, const Procedures& procedures);

    const QString& Tenant() const { return m_tenant; }

    /// One statement: its rows, or none for a write. Throws Error with the reason, and then nothing has changed.
    Table Run(const QString& statement);
    /// Several statements, all or none.
    void Batch(const QStringList& statements);
    /// A data set's pending changes to one table.
    void Apply(const QString& table, const Delta& delta);
    /// The version list of the tenant's cached tables.
    QString Versions();

private:
    template <typename Work>
    void Transact(Work work);

    QString m_tenant;
    const Schema& m_schema;
    std::unique_ptr<Database> m_database;
    Writer m_writer;
    ClientRules m_rules;
    StatusRights m_rights;
    books::Books m_books;
    TenantRegister m_register;
    StatementRunner m_runner;
};

} // namespace pellora::server
