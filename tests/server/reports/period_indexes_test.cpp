// A month's report reads the bills of that month by index, whatever years of bills lie beside it: a database of an
// earlier release gets the indexes on the bills' dates and the journals' `billDate` when it is brought up to date.

#include "server/store/migrations.h"
#include "server/store/tables/tables.h"
#include "tests/support/server/test_databases.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

class PeriodIndexes : public DatabaseTest {
protected:
    bool Indexed(const QString& table, const QString& column)
    {
        const QString sql =
            GetDialect() == Dialect::Sqlite
                ? "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"
                : "SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?";
        return Db().Query(sql, {QString("ix_%1_%2").arg(table, column).toLower()},
                          {{.name = "n", .type = FieldType::Integer}})
                   .At(0, 0)
                   .Int() == 1;
    }
};

TEST_P(PeriodIndexes, ADatabaseOfTheSeventhReleaseGetsTheBillsAndJournalsIndexedByDate)
{
    const Schema schema = tables::TenantSchema();
    const std::vector<Migration> migrations = tables::TenantMigrations(schema);
    ASSERT_GE(migrations.size(), 8u);
    std::vector<TableSpec> earlier = schema.Tables();
    // The seventh release had no index on a date alone.
    for (TableSpec& table : earlier)
        table.indexes.removeIf([&](const QStringList& columns) {
            const int column = columns.size() == 1 ? table.FindColumn(columns.front()) : -1;
            return column >= 0 &&
                   (table.columns[column].type == FieldType::Date || table.columns[column].type == FieldType::DateTime);
        });
    Migrate(Db(), Schema(std::move(earlier)), {migrations.begin(), migrations.begin() + 7});
    const std::vector<std::pair<QString, QString>> dated{
        {"TslDelivery", "dateDelivered"},  {"TslRejects", "dateRejected"},         {"TprReceival", "receivalDate"},
        {"TrtSale", "dateSelled"},         {"TstStockTransfer", "dateTransfered"}, {"TstStockJournal", "billDate"},
        {"TacPartnerJournal", "billDate"}, {"TacAccountJournal", "billDate"},
    };
    for (const auto& [table, column] : dated)
        EXPECT_FALSE(Indexed(table, column)) << table.toStdString();

    Migrate(Db(), schema, migrations);
    for (const auto& [table, column] : dated)
        EXPECT_TRUE(Indexed(table, column)) << table.toStdString();
}

PELLORA_ON_BOTH_DATABASES(PeriodIndexes);

} // namespace
} // namespace pellora::server::testing
