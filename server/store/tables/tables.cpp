/*
 * Joins the modules' table specs into one schema and links the references between them, and finds
 * a value by column name in a row that the server writes itself.
 */
#include "server/store/tables/tables.h"

#include "platform/text/collation.h"
#include "server/store/tables/builders.h"

#include <algorithm>

namespace pellora::server::tables {

Schema ProductSchema()
{
    std::vector<TableSpec> tables;
    for (auto module :
         {SecurityTables, ConfigurationTables, BasisTables, SaleTables, ProcurementTables, StockTables, MoneyTables,
          SystemTables, ClosingTables, SaleTargetTables, AlertTables, SaleBillTables, PurchaseBillTables,
          StockBillTables, RetailBillTables, DistributionBillTables, MoneyBillTables, JournalTables})
        std::ranges::move(module(), std::back_inserter(tables));
    // Runs on the joined list, so that a reference can be resolved to a table of another module.
    FindReferences(tables);
    return Schema(std::move(tables));
}

Value TableRow::Get(QStringView column) const
{
    const auto found =
        std::ranges::find_if(values, [&](const ColumnValue& value) { return SameText(value.column, column); });
    return found == values.end() ? Value() : found->value;
}

} // namespace pellora::server::tables
