/*
 * Builds one shared, constant set of schemas, migrations, product rows and procedures, and makes
 * tenant stores and new tenants. A store from OpenStore carries the callback of KeepProductRows,
 * which updates the product's rows in a database through a server-authored writer. CreateTenant
 * takes a store from its caller and must create the database before it can open and fill it.
 */
#include "server/service/product.h"

#include "platform/text/collation.h"
#include "server/service/registry.h"
#include "server/store/tables/tables.h"
#include "server/store/versions.h"

#include <QDebug>

namespace pellora::server {

const Product& Product::Get()
{
    static const Product product;
    return product;
}

Product::Product()
    : m_full(tables::TenantSchema()), m_migrations(tables::TenantMigrations(m_full)),
      m_ownRows(tables::ProductRows::Shipped()), m_procedures(Procedures::Standard())
{
    for (const TableSpec& table : m_full.Tables())
        if (!SameText(table.name, u"TsrASPCustomers"))
            m_others.Add(table);
}

std::unique_ptr<TenantStore> Product::OpenStore(const ServerFolder& folder) const
{
    return std::make_unique<TenantStore>(folder.DatabaseLocation(), m_full, m_migrations, folder.DatabasePrefix(),
                                         KeepProductRows(m_full, m_ownRows));
}

TenantStore::FirstOpening KeepProductRows(const Schema& schema, tables::ProductRows rows)
{
    // The schema is captured by reference and must outlive the callback; the rows are moved in, so
    // the callback owns them.
    return [&schema, rows = std::move(rows)](Database& database, const QString& tenant) {
        Writer writer(database, schema, tenant, Writer::Author::Server);
        const tables::ProductRowChanges changes = tables::BringProductRowsUpToDate(writer, rows);
        if (changes.Any())
            qInfo().noquote() << QString("公司 %1 的程序目录等产品资料已更新：新增 %2 条，修改 %3 条，删除 %4 条")
                                     .arg(tenant)
                                     .arg(changes.inserted)
                                     .arg(changes.updated)
                                     .arg(changes.deleted);
    };
}

void CreateTenant(TenantStore& store, const QString& id, const QString& companyName, const QString& password,
                  QDate created)
{
    // Outside the try, so a failed creation never leads to dropping a database that this call did
    // not make.
    store.Create(id);
    try {
        std::unique_ptr<Database> database = store.Open(id);
        if (SameText(id, kOperatorTenant))
            CreateRegistryTables(*database);
        Writer writer(*database, store.GetSchema(), *store.Find(id), Writer::Author::Server);
        tables::WriteNewTenant(writer, companyName, password, created);
    } catch (...) {
        // Unwinding has already destroyed the local database handle. A failing drop is swallowed
        // so that the caller still gets the first error.
        try {
            store.Drop(id);
        } catch (...) {
        }
        throw;
    }
}

} // namespace pellora::server
