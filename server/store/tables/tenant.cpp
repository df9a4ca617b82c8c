/*
 * Sets out what a new tenant's database holds: the product's schema with the log of deleted rows,
 * one migration that makes every table of the schema it is given, and the first rows, which appear
 * together or not at all.
 */
#include "platform/text/collation.h"
#include "server/store/tables/tables.h"
#include "server/store/versions.h"

namespace pellora::server::tables {

Schema TenantSchema()
{
    Schema schema = ProductSchema();
    schema.Add(DeletedLogTable());
    return schema;
}

std::vector<Migration> TenantMigrations(const Schema& schema)
{
    // A later change of the product adds a migration with the tables and columns it brings.
    Migration first{.number = 1};
    for (const TableSpec& table : schema.Tables())
        first.tables << table.name;
    return {first};
}

void WriteNewTenant(Writer& writer, const QString& companyName, const QString& password, QDate created)
{
    Transaction transaction(writer.GetDatabase());
    for (TableRow row : NewTenantRows(writer.AspID(), companyName, created)) {
        // This row comes without a password, so it is added before Insert(), which hashes it
        // unless a server's writer passes a hash.
        if (SameText(row.table, u"TscUsers") && SameText(row.Get(u"userName").Text(), kAdministrator))
            row.values.push_back({"password", password});
        writer.Insert(writer.TableNamed(row.table), row.values);
    }
    for (const TableRow& row : ColumnCaptionRows())
        writer.Insert(writer.TableNamed(row.table), row.values);
    transaction.Commit();
}

} // namespace pellora::server::tables
