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

} // namespace pellora::server::tables
