/*
 * Exercises the store that gives each tenant a database of its own: creating, listing, opening and
 * dropping by id, bringing an old database up to date, and the callback run at a first opening.
 * Tests build several stores over the same server location and prefix, which stands for a server
 * being restarted, since a new store starts without what an earlier one remembered. Refusals are
 * compared by their message text.
 */
#include "server/store/tenant_store.h"
#include "server/store/writer.h"
#include "tests/server/store/shop_schema.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

namespace pellora::server {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TenantStoreTest : public testing::DatabaseTest {
protected:
    // Each call makes a separate store, but within a test they are meant to meet the same
    // databases, because location and prefix stay the same. It takes m_schema as it is at the time
    // of the call, so a test that adds a table does so first.
    TenantStore Store(std::vector<Migration> migrations = testing::ShopMigrations())
    {
        return TenantStore(ServerLocation(), m_schema, std::move(migrations), UniquePrefix());
    }

    // Turns the outcome into text: the error's message, or "(done)" when nothing was thrown, so
    // that an action that wrongly succeeds shows up as a plain mismatch. Exceptions other than
    // Error pass through and fail the test.
    static QString Refusal(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Error& error) {
            return error.Message();
        }
        return "(done)";
    }

    // Counts without naming a tenant in the query, so a row that leaked in from another tenant's
    // database would be counted too.
    qint64 Customers(Database& database)
    {
        return database.Query("SELECT count(*) FROM TbsCustomers", {}, {{.name = "n", .type = FieldType::Integer}})
            .At(0, 0)
            .Int();
    }

    Schema m_schema = testing::ShopSchema();
};

TEST_P(TenantStoreTest, MakesListsAndDropsTenantsByIdWithoutRegardToCase)
{
    TenantStore store = Store();
    EXPECT_TRUE(store.List().isEmpty());
    store.Create("Zero");
    store.Create("Shop_01");
    // "Zero" was made first but is listed last, so the list does not follow the order of creation.
    EXPECT_THAT(store.List(), ElementsAre("Shop_01", "Zero"));
    EXPECT_EQ(store.Find(u"ZERO"), "Zero");
    EXPECT_EQ(store.Find(u"nobody"), std::nullopt);
    // The message repeats the id as it was asked for, "zero", not as it is stored, "Zero".
    EXPECT_EQ(Refusal([&] { store.Create("zero"); }), "租户 zero 已经存在");

    store.Drop(u"shop_01");
    EXPECT_THAT(store.List(), ElementsAre("Zero"));
    EXPECT_EQ(Refusal([&] { store.Open(u"Shop_01"); }), "租户 Shop_01 不存在");
    EXPECT_EQ(Refusal([&] { store.Drop(u"Shop_01"); }), "租户 Shop_01 不存在");
    store.Create("SHOP_01");
    EXPECT_EQ(Customers(*store.Open(u"shop_01")), 0) << "a tenant made again starts empty";
}

TEST_P(TenantStoreTest, RefusesIdsThatCouldNotNameADatabase)
{
    TenantStore store = Store();
    // The last id has 41 characters, one more than the longest that is accepted: the 40 created
    // below.
    for (const QString& id :
         QStringList{"", "a-b", "a b", "租户", "x';DROP DATABASE postgres;--", "../etc", "a.b", QString(41, 'a')}) {
        EXPECT_THAT(Refusal([&] { store.Create(id); }).toStdString(), HasSubstr("无效")) << id.toStdString();
        EXPECT_EQ(store.Find(id), std::nullopt);
    }
    EXPECT_TRUE(store.List().isEmpty());
    store.Create(QString(40, 'a'));
    EXPECT_EQ(store.List().size(), 1);
}

TEST_P(TenantStoreTest, ATenantSeesOnlyItsOwnRows)
{
    TenantStore store = Store();
    store.Create("Zero");
    store.Create("Shop01");
    {
        const std::unique_ptr<Database> zero = store.Open(u"zero");
        Writer(*zero, m_schema, "Zero").Insert(*m_schema.Find(u"TbsCustomers"), {{"customerNo", "C1"}});
        EXPECT_EQ(Customers(*zero), 1);
    }
    const std::unique_ptr<Database> shop = store.Open(u"Shop01");
    EXPECT_EQ(Customers(*shop), 0);
    Writer(*shop, m_schema, "Shop01").Insert(*m_schema.Find(u"TbsCustomers"), {{"customerNo", "C1"}});
    EXPECT_EQ(Customers(*shop), 1) << "codes are unique within a tenant only";
    EXPECT_EQ(Customers(*store.Open(u"Zero")), 1);
}

TEST_P(TenantStoreTest, OpeningBringsADatabaseUpToDate)
{
    // This database is made while the schema and migrations still end at 1; the store that opens
    // it further down knows a second migration.
    Store().Create("Zero");
    std::vector<Migration> later = testing::ShopMigrations();
    m_schema.Add({.name = "TbsColors", .columns = {{.name = "colorID"}, testing::Tenant()}});
    later.push_back({.number = 2, .tables = {"TbsColors"}});
    TenantStore store = Store(later);
    const std::unique_ptr<Database> zero = store.Open(u"Zero");
    EXPECT_EQ(AppliedMigration(*zero), 2);
    // A second opening finds nothing left to apply and leaves the number at 2.
    EXPECT_EQ(AppliedMigration(*store.Open(u"Zero")), 2);
}

TEST_P(TenantStoreTest, GivesADatabaseWhatItsFirstOpeningAsksForOnceAfterItsMigrations)
{
    QStringList opened;
    bool refuse = false;
    const auto store = [&] {
        return TenantStore(ServerLocation(), m_schema, testing::ShopMigrations(), UniquePrefix(),
                           [&](Database& database, const QString& tenant) {
                               // Recording the migration number here shows the order: "Shop01:1"
                               // means the migrations had been applied before the callback ran.
                               // The entry is added before the throw, so a refused opening is
                               // counted as well.
                               opened << tenant + ":" + QString::number(AppliedMigration(database));
                               if (refuse)
                                   throw Error("不能打开");
                           });
    };
    TenantStore maker = store();
    maker.Create("Shop01");
    maker.Open(u"shop01");
    EXPECT_TRUE(opened.isEmpty()) << "its maker fills a new database";

    // As a server started anew: the tenant's id as it was made, whatever the case it is asked for in.
    TenantStore later = store();
    later.Open(u"SHOP01");
    later.Open(u"shop01");
    // Two openings in different case leave one entry, so the store recognises them as the same
    // tenant.
    EXPECT_THAT(opened, ElementsAre("Shop01:1"));

    refuse = true;
    TenantStore refusing = store();
    EXPECT_EQ(Refusal([&] { refusing.Open(u"Shop01"); }), "不能打开");
    refuse = false;
    EXPECT_NO_THROW(refusing.Open(u"Shop01")) << "a refused opening is tried again";
    // One entry from the store named later, then two from refusing: the attempt that threw and the
    // one that succeeded.
    EXPECT_EQ(opened.size(), 3);
}

PELLORA_ON_BOTH_DATABASES(TenantStoreTest);

} // namespace
} // namespace pellora::server
