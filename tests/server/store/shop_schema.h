/*
 * Builds the schema and the single migration on which the store's tests run. The tables differ in
 * the flags that the writer and the version list act on: cached or not, read-only or not, standing
 * alone or hanging from a master table. Tests address columns by position as well as by name, so
 * the order of columns here is part of what they rely on.
 */
#pragma once

// A small shop, described as the product describes its tables, for the store's tests.

#include "server/store/migrations.h"
#include "server/store/schema.h"
#include "server/store/versions.h"

namespace pellora::server::testing {

// Mixed case on purpose of the tests: they hand in "shop01" and expect "Shop01" to be stored.
inline const QString kTenant = QStringLiteral("Shop01");

// The column that holds a row's version in the cached tables. Being serverKept, it is refused when
// a client tries to change it.
inline ColumnSpec Version()
{
    return {.name = "Version", .type = FieldType::Integer, .serverKept = true};
}

inline ColumnSpec Tenant()
{
    return {.name = "aspID", .size = 20};
}

// The order of the cached tables is the order in which the version list is expected to name them.
// In TbsCustomers, tests use position 3 for customerName and 6 for depositSL; position 3 is also
// status in TslOrders and qty in TslOrderDetails. A column added in front of these shifts them.
inline Schema ShopSchema()
{
    return Schema({
        {.name = "TscPrograms",
         .columns = {{.name = "programID", .size = 10}, {.name = "programName", .size = 40}, Version()},
         .global = true,
         .cached = true,
         .readOnly = true},
        {.name = "TscUsers",
         .columns = {{.name = "userID", .guid = true},
                     Tenant(),
                     {.name = "userName", .size = 20, .unique = true},
                     {.name = "password", .size = 20, .password = true},
                     {.name = "lastLogin", .type = FieldType::DateTime},
                     Version()},
         .cached = true,
         .readOnly = true,
         .clientWritable = {"lastLogin"}},
        {.name = "TbsCustomers",
         .columns = {{.name = "customerID", .guid = true},
                     Tenant(),
                     {.name = "customerNo", .size = 10, .unique = true},
                     {.name = "customerName", .size = 20},
                     {.name = "telephone", .size = 30},
                     {.name = "creditLimit", .type = FieldType::Money, .defaultValue = 0},
                     {.name = "depositSL", .type = FieldType::Money, .defaultValue = 0, .serverKept = true},
                     {.name = "dateCreated", .type = FieldType::Date},
                     Version()},
         .cached = true},
        {.name = "TbsStyles",
         .columns = {{.name = "styleID", .guid = true}, Tenant(), {.name = "styleNo", .size = 20}, Version()},
         .cached = true},
        {.name = "TbsStyleColors",
         .columns = {{.name = "styleColorID", .guid = true},
                     Tenant(),
                     {.name = "styleID", .guid = true},
                     {.name = "colorID", .size = 10},
                     Version()},
         .cached = true,
         .master = "TbsStyles",
         .masterKey = "styleID"},
        {.name = "TslOrders",
         .columns = {{.name = "slOrderID", .guid = true},
                     Tenant(),
                     {.name = "slOrderNo", .size = 20},
                     {.name = "status", .size = 1, .defaultValue = "U"},
                     {.name = "qtyDelivered", .type = FieldType::Integer, .defaultValue = 0, .serverKept = true}}},
        {.name = "TslOrderDetails",
         .columns = {{.name = "slOrderDetailID", .guid = true},
                     Tenant(),
                     {.name = "slOrderID", .guid = true},
                     {.name = "qty", .type = FieldType::Integer}},
         .master = "TslOrders",
         .masterKey = "slOrderID"},
        DeletedLogTable(),
    });
}

// One step makes the whole shop, so a new database stands at migration 1. A table added to the
// schema must be named here too, or in a later migration, as TscDeleted is for DeletedLogTable().
inline std::vector<Migration> ShopMigrations()
{
    return {{.number = 1,
             .tables = {"TscPrograms", "TscUsers", "TbsCustomers", "TbsStyles", "TbsStyleColors", "TslOrders",
                        "TslOrderDetails", "TscDeleted"}}};
}

} // namespace pellora::server::testing
