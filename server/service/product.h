#pragma once

#include "server/service/procedures.h"
#include "server/service/server_folder.h"
#include "server/service/tenant_service.h"
#include "server/store/migrations.h"
#include "server/store/tables/tables.h"
#include "server/store/tenant_store.h"

#include <QDate>

namespace pellora::server {

/// The product as the server holds it: the tables of every tenant's database, their history, the rows that are its
/// own, and the procedures. Made once, and shared by every thread.
class Product {
public:
    static const Product& Get();

    /// Every table, with the store's log of deletions.
    const Schema& FullSchema() const { return m_full; }
    TenantSchemas Schemas() const { return {m_full, m_others}; }
    const std::vector<Migration>& Migrations() const { return m_migrations; }
    const tables::ProductRows& OwnRows() const { return m_ownRows; }
    const Procedures& GetProcedures() const { return m_procedures; }

    /// The store of the tenants' databases that a server's data folder names. It brings the product's own rows of a
    /// database up to date when it first opens it.
    std::unique_ptr<TenantStore> OpenStore(const ServerFolder& folder) const;

private:
    Product();

    Schema m_full;
    std::vector<Migration> m_migrations;
    tables::ProductRows m_ownRows;
    Schema m_others;
    Procedures m_procedures;
};

/// What a store does at a database's first opening: it brings the product's rows there up to date with `rows`,
/// through the server's writer, and says so in the log when it has changed any.
TenantStore::FirstOpening KeepProductRows(const Schema& schema, tables::ProductRows rows);

/// Makes a tenant that can be logged into at once: its database, with the rows that a new tenant starts with, and its
/// administrator "Public" with the password given, or with a stored hash of one. The operator's tenant also gets the
/// server's own tables. Throws Error; a tenant whose rows could not be written is removed again.
void CreateTenant(TenantStore& store, const QString& id, const QString& companyName, const QString& password,
                  QDate created = QDate::currentDate());

} // namespace pellora::server
