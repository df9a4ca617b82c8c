#pragma once

#include "server/service/procedures.h"
#include "server/service/status_rights.h"
#include "server/sql/statement_cache.h"

namespace pellora::server {

/// Runs a client's statements in one tenant's database: queries answer with their rows, procedures with theirs, and
/// writes go row by row through the tenant's writer. Writes belong to the caller's transaction.
class StatementRunner {
public:
    /// `rights` knows the connection's user, whom procedures are told of; without it they are told of none.
    StatementRunner(Writer& writer, TenantStore& tenants, const Procedures& procedures, const Schema& schema,
                    const StatusRights* rights = nullptr)
        : m_writer(writer), m_tenants(tenants), m_procedures(procedures), m_schema(schema), m_rights(rights)
    {
    }

    /// Checks a statement against the tenant's tables. Throws Error with the reason.
    sql::Statement Compile(const QString& statement);
    /// Whether running it may change something, and so needs a transaction.
    bool Writes(const sql::Statement& statement) const;

    /// Compiles and runs one statement. A write answers with no rows. Throws Error with the reason.
    Table Run(const QString& statement) { return Run(Compile(statement)); }
    Table Run(const sql::Statement& statement);

private:
    Table Select(const sql::Query& query);
    void Write(const sql::Insert& insert);
    void Write(const sql::Update& update);
    void Write(const sql::Delete& remove);

    Writer& m_writer;
    TenantStore& m_tenants;
    const Procedures& m_procedures;
    /// What the tenant's statements may name.
    const Schema& m_schema;
    const StatusRights* m_rights;
    /// This connection's statements compiled once for their shape.
    sql::StatementCache m_compiled;
};

} // namespace pellora::server
