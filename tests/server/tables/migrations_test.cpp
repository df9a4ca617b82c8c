// A tenant database made by an earlier release is brought up to date by the migrations that it lacks.

#include "server/store/migrations.h"
#include "server/store/tables/tables.h"

#include "tests/support/server/test_databases.h"

#include <gtest/gtest.h>

namespace pellora::server::tables {
namespace {

class TenantMigrationsTest : public testing::DatabaseTest {
protected:
    // Counts the rows and takes a database Error as the sign that the table is missing. The count
    // itself is ignored, so an empty table is present too.
    bool HasTable(const QString& table)
    {
        try {
            Db().Query("SELECT count(*) FROM " + table, {}, {{.name = "n", .type = FieldType::Integer}});
            return true;
        } catch (const Error&) {
            return false;
        }
    }
};

TEST_P(TenantMigrationsTest, ADatabaseOfTheFirstReleaseGetsTheStockTableLater)
{
    const Schema schema = TenantSchema();
    const std::vector<Migration> migrations = TenantMigrations(schema);
    // The test needs a first migration to run alone and at least one more that is still lacking.
    ASSERT_GE(migrations.size(), 2u);
    Migrate(Db(), schema, {migrations.front()});
    EXPECT_TRUE(HasTable("TbsStyles"));
    EXPECT_FALSE(HasTable("TstInventory")) << "the first release had no stock table";

    // The whole list is passed, although its first migration has already run on this database;
    // Migrate has to add just the rest.
    Migrate(Db(), schema, migrations);
    EXPECT_TRUE(HasTable("TstInventory"));
    // Every table of the schema comes from exactly one migration.
    QStringList made;
    for (const Migration& migration : migrations)
        made << migration.tables;
    // A table named twice would push the total above the schema's count. If another were left out
    // to balance it, that one would fail the HasTable check below.
    EXPECT_EQ(made.size(), qsizetype(schema.Tables().size()));
    for (const TableSpec& table : schema.Tables())
        EXPECT_TRUE(HasTable(table.name)) << table.name.toStdString();
}

TEST_P(TenantMigrationsTest, ADatabaseOfTheSixthReleaseGetsThePartnerJournalIndexedBySource)
{
    const Schema schema = TenantSchema();
    const std::vector<Migration> migrations = TenantMigrations(schema);
    ASSERT_GE(migrations.size(), 7u);
    // The older schema is a copy without indexes, so the first six migrations cannot create the
    // index from their tables' specs.
    std::vector<TableSpec> earlier = schema.Tables();
    for (TableSpec& table : earlier)
        table.indexes.clear();
    // Positions 0 to 5 run here; the assertion above guarantees that a seventh is left for the
    // second call.
    Migrate(Db(), Schema(std::move(earlier)), {migrations.begin(), migrations.begin() + 6});
    // Asks the database's own catalog, which differs by dialect, for an index of this lower-case
    // name. Exactly one match counts as indexed.
    const auto indexed = [&] {
        const QString sql =
            Db().GetDialect() == Dialect::Sqlite
                ? "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"
                : "SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?";
        return Db().Query(sql, {QString("ix_tacpartnerjournal_sourcetable_sourceid")},
                          {{.name = "n", .type = FieldType::Integer}})
                   .At(0, 0)
                   .Int() == 1;
    };
    EXPECT_FALSE(indexed());

    Migrate(Db(), schema, migrations);
    EXPECT_TRUE(indexed());
}

PELLORA_ON_BOTH_DATABASES(TenantMigrationsTest);

} // namespace
} // namespace pellora::server::tables
