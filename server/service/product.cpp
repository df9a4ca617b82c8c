#include "server/service/product.h"

#include "platform/text/collation.h"
#include "server/service/registry.h"
#include "server/store/tables/tables.h"
#include "server/store/versions.h"

namespace pellora::server {

const Product& Product::Get()
{
    static const Product product;
    return product;
}

Product::Product()
    : m_full(tables::TenantSchema()), m_migrations(tables::TenantMigrations(m_full)),
      m_procedures(Procedures::Standard())
{
    for (const TableSpec& table : m_full.Tables())
        if (!SameText(table.name, u"TsrASPCustomers"))
            m_others.Add(table);
}

std::unique_ptr<TenantStore> Product::OpenStore(const ServerFolder& folder) const
{
    return std::make_unique<TenantStore>(folder.DatabaseLocation(), m_full, m_migrations, folder.DatabasePrefix());
}

void CreateTenant(TenantStore& store, const QString& id, const QString& companyName, const QString& password,
                  QDate created)
{
    store.Create(id);
    try {
        std::unique_ptr<Database> database = store.Open(id);
        if (SameText(id, kOperatorTenant))
            CreateRegistryTables(*database);
        Writer writer(*database, store.GetSchema(), *store.Find(id), Writer::Author::Server);
        tables::WriteNewTenant(writer, companyName, password, created);
    } catch (...) {
        try {
            store.Drop(id);
        } catch (...) {
        }
        throw;
    }
}

} // namespace pellora::server
