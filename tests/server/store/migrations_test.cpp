#include "server/store/migrations.h"
#include "server/store/writer.h"
#include "tests/server/store/shop_schema.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <thread>

namespace pellora::server {
namespace {

using ::testing::HasSubstr;
using testing::kTenant;

/// The shop a release later: customers have a level and are looked up by name and telephone, and colours have a
/// table.
Schema LaterSchema()
{
    std::vector<TableSpec> tables = testing::ShopSchema().Tables();
    for (TableSpec& table : tables)
        if (table.name == "TbsCustomers") {
            table.columns.insert(3, {.name = "vipLevel", .type = FieldType::Integer, .defaultValue = 1});
            table.indexes.append(QStringList{"customerName", "telephone"});
        }
    tables.push_back({.name = "TbsColors",
                      .columns = {{.name = "colorID", .size = 10}, testing::Tenant(), testing::Version()},
                      .cached = true});
    return Schema(std::move(tables));
}

std::vector<Migration> LaterMigrations()
{
    std::vector<Migration> migrations = testing::ShopMigrations();
    migrations.push_back({.number = 2,
                          .tables = {"TbsColors"},
                          .columns = {{"TbsCustomers", "vipLevel"}},
                          .indexes = {{"TbsCustomers", {"customerName", "telephone"}}}});
    return migrations;
}

class MigrationsTest : public testing::DatabaseTest {
protected:
    qint64 Count(const QString& table)
    {
        return Db()
            .Query("SELECT count(*) FROM " + table, {}, {{.name = "n", .type = FieldType::Integer}})
            .At(0, 0)
            .Int();
    }
    /// The names of the table's indexes, as the database lists them.
    QStringList Indexes(const QString& table)
    {
        const Table rows =
            Db().Query(Db().GetDialect() == Dialect::Sqlite
                           ? "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE"
                           : "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ?",
                       {table.toLower()}, {{.name = "name"}});
        QStringList names;
        for (int row = 0; row < rows.RowCount(); ++row)
            if (!rows.At(row, 0).Text().startsWith("sqlite_autoindex") && !rows.At(row, 0).Text().endsWith("_pkey"))
                names << rows.At(row, 0).Text();
        names.sort();
        return names;
    }
};

TEST_P(MigrationsTest, BringsAnOlderDatabaseUpToDateAndLeavesACurrentOneAlone)
{
    const Schema first = testing::ShopSchema();
    EXPECT_EQ(AppliedMigration(Db()), 0) << "an empty database has none, and no table for them yet either";
    Migrate(Db(), first, testing::ShopMigrations());
    EXPECT_EQ(AppliedMigration(Db()), 1);
    const Value customer =
        Writer(Db(), first, kTenant).Insert(*first.Find(u"TbsCustomers"), {{"customerNo", "C1"}}).front();
    Migrate(Db(), first, testing::ShopMigrations());
    EXPECT_EQ(AppliedMigration(Db()), 1);
    EXPECT_EQ(Count("TbsCustomers"), 1);
    EXPECT_EQ(Indexes("TbsCustomers"), (QStringList{"ix_tbscustomers_version", "ux_tbscustomers_customerno"}));

    const Schema later = LaterSchema();
    Migrate(Db(), later, LaterMigrations());
    EXPECT_EQ(AppliedMigration(Db()), 2);
    EXPECT_EQ(Indexes("TbsCustomers"), (QStringList{"ix_tbscustomers_customername_telephone", "ix_tbscustomers_version",
                                                    "ux_tbscustomers_customerno"}))
        << "the later step indexes the table that the first one made";
    const TableSpec& customers = *later.Find(u"TbsCustomers");
    Writer writer(Db(), later, kTenant);
    ASSERT_TRUE(writer.Find(customers, customer));
    EXPECT_EQ(writer.Find(customers, customer)->at(3), Value(1)) << "rows that were there get the new default";
    EXPECT_EQ(writer.Insert(*later.Find(u"TbsColors"), {{"colorID", "01"}})[2], Value(1));
    EXPECT_THAT(VersionList(Db(), later).toStdString(),
                HasSubstr("TbsCustomers=1,0;TbsStyles=0,0;TbsStyleColors=0,0;TbsColors=1,0"));

    Migrate(Db(), later, LaterMigrations());
    EXPECT_EQ(AppliedMigration(Db()), 2);
    EXPECT_EQ(Count("TbsColors"), 1);

    try {
        Migrate(Db(), first, testing::ShopMigrations());
        ADD_FAILURE() << "an older program took a newer database";
    } catch (const Error& error) {
        EXPECT_THAT(error.Message().toStdString(), HasSubstr("比本程序（第 1 步）新"));
    }
}

TEST_P(MigrationsTest, AStepThatFailsLeavesTheDatabaseAsItWas)
{
    const Schema first = testing::ShopSchema();
    Migrate(Db(), first, testing::ShopMigrations());
    Writer writer(Db(), first, kTenant);
    writer.Insert(*first.Find(u"TbsCustomers"), {{"customerNo", "C1"}});
    writer.Insert(*first.Find(u"TbsCustomers"), {{"customerNo", "C2"}});

    // A unique column whose default the rows that are there would share.
    std::vector<TableSpec> tables = LaterSchema().Tables();
    tables[2].columns.append({.name = "barcode", .defaultValue = "X", .unique = true});
    const Schema broken(std::move(tables));
    std::vector<Migration> migrations = LaterMigrations();
    migrations[1].columns.push_back({"TbsCustomers", "barcode"});
    EXPECT_THROW(Migrate(Db(), broken, migrations), StoreError);
    EXPECT_EQ(AppliedMigration(Db()), 1);
    EXPECT_THROW(Count("TbsColors"), StoreError) << "the table of the failed step is not there";
    EXPECT_THROW(Count("TbsCustomers WHERE vipLevel = 1"), StoreError) << "nor its first column";

    Migrate(Db(), LaterSchema(), LaterMigrations());
    EXPECT_EQ(Count("TbsCustomers WHERE vipLevel = 1"), 2);
}

TEST_P(MigrationsTest, RefusesStepsThatTheSchemaDoesNotDescribe)
{
    const Schema schema = testing::ShopSchema();
    const std::vector<std::vector<Migration>> wrong{
        {{.number = 2, .tables = {"TbsCustomers"}}},
        {{.number = 1, .tables = {"TbsNothing"}}},
        {{.number = 1, .columns = {{"TbsCustomers", "nothing"}}}},
        {{.number = 1, .indexes = {{"TbsCustomers", {"customerName", "telephone"}}}}},
    };
    for (const std::vector<Migration>& migrations : wrong)
        EXPECT_THROW(Migrate(Db(), schema, migrations), Error);
    EXPECT_EQ(AppliedMigration(Db()), 0);
}

TEST_P(MigrationsTest, ConnectionsThatMigrateAtOnceWaitForEachOther)
{
    const Schema schema = LaterSchema();
    QStringList failures;
    std::mutex lock;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            try {
                const std::unique_ptr<Database> database = Connect();
                Migrate(*database, schema, LaterMigrations());
            } catch (const Error& error) {
                const std::lock_guard guard(lock);
                failures.append(error.Message());
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(AppliedMigration(Db()), 2);
    EXPECT_EQ(Count("store_migrations"), 2);
}

PELLORA_ON_BOTH_DATABASES(MigrationsTest);

} // namespace
} // namespace pellora::server
