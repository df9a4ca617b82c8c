#include "server/store/tables/tables.h"
#include "server/store/versions.h"

#include <algorithm>

namespace pellora::server::tables {
namespace {

using Modules = std::initializer_list<std::vector<TableSpec> (*)()>;

QStringList NamesOf(Modules modules)
{
    QStringList names;
    for (auto module : modules)
        for (const TableSpec& table : module())
            names << table.name;
    return names;
}

/// The indexes of the tables on a date alone: the bills' headers on their date and the journals on `billDate`, by
/// which reports read a period out of years of bills.
std::vector<Migration::Index> DateIndexes(Modules modules)
{
    std::vector<Migration::Index> indexes;
    for (auto module : modules)
        for (const TableSpec& table : module())
            for (const QStringList& columns : table.indexes) {
                const int column = columns.size() == 1 ? table.FindColumn(columns.front()) : -1;
                if (column >= 0 && (table.columns[column].type == FieldType::Date ||
                                    table.columns[column].type == FieldType::DateTime))
                    indexes.push_back({table.name, columns});
            }
    return indexes;
}

} // namespace

Schema TenantSchema()
{
    Schema schema = ProductSchema();
    schema.Add(DeletedLogTable());
    return schema;
}

std::vector<Migration> TenantMigrations(const Schema& schema)
{
    // A later change of the product adds a migration with the tables and columns it brings; the first one makes
    // the rest, so that a database made before a change is brought up to date by the migrations that it lacks.
    std::vector<Migration> later{
        {.number = 2, .tables = {"TstInventory"}},
        {.number = 3, .tables = NamesOf({SaleBillTables, PurchaseBillTables, StockBillTables, JournalTables})},
        {.number = 4, .columns = {{"TstInventory", "amountStocked"}}},
        // A bill line's discount was a whole percent; a price list's may be scaled, so it is an exact amount.
        {.number = 5,
         .retyped = {{"TslOrderDetails", "discount"},
                     {"TslDeliveryDetails", "discount"},
                     {"TslRejectDetails", "discount"},
                     {"TprOrderDetails", "discount"},
                     {"TprReceivalDetails", "discount"},
                     {"TprRejectDetails", "discount"}}},
        {.number = 6, .tables = NamesOf({RetailBillTables})},
        // The books look up what was settled on a source bill in the partners' journal by the source.
        {.number = 7,
         .tables = NamesOf({DistributionBillTables, MoneyBillTables, ClosingTables}),
         .indexes = {{"TacPartnerJournal", {"sourceTable", "sourceID"}}}},
        {.number = 8,
         .indexes = DateIndexes({SaleBillTables, PurchaseBillTables, StockBillTables, RetailBillTables,
                                 DistributionBillTables, MoneyBillTables, JournalTables})},
        {.number = 9, .tables = NamesOf({SaleTargetTables, AlertTables})},
    };
    Migration first{.number = 1};
    for (const TableSpec& table : schema.Tables()) {
        const bool broughtLater = std::ranges::any_of(later, [&](const Migration& migration) {
            return migration.tables.contains(table.name, Qt::CaseInsensitive);
        });
        if (!broughtLater)
            first.tables << table.name;
    }
    later.insert(later.begin(), first);
    return later;
}

} // namespace pellora::server::tables
