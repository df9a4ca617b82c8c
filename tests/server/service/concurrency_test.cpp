// Writers of one tenant at the same moment, over their own connections: none loses another's change, and one that
// another's lock keeps out hears that it may send its request again.

#include "tests/server/service/served_tenants.h"

#include "server/service/product.h"
#include "server/store/sql_database.h"

#include <gtest/gtest.h>

#include <thread>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

class Concurrency : public ServedTenants {};

TEST_P(Concurrency, UpdatesThatReadWhatTheyWriteLoseNothing)
{
    auto acme = Connect(m_a, "Acme");
    Execute(*acme, "Insert Into TbsSizes (SizeID,aspID,SizeNo,SizeName,orderBy) Values (newid(),'Acme','S','小',0)");

    constexpr int kWriters = 4;
    constexpr int kEach = 40;
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    for (int writer = 0; writer < kWriters; ++writer)
        writers.emplace_back([&] {
            auto connection = Connect(m_a, "Acme");
            for (int step = 0; step < kEach; ++step)
                Execute(*connection, "update TbsSizes set orderBy = orderBy + 1 where SizeNo='S'");
        });
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(Select(*acme, "select orderBy from TbsSizes where SizeNo='S'"), QString::number(kWriters * kEach));
}

TEST_P(Concurrency, AConnectionThatTheDatabaseDroppedIsOpenedAgain)
{
    if (GetDialect() != Dialect::Postgres)
        GTEST_SKIP() << "a SQLite file has no connection to lose";
    auto acme = Connect(m_a, "Acme");
    EXPECT_EQ(Select(*acme, "select count(*) from TbsColors"), "0");

    PostgresDatabase server(PostgresLocation::Parse(TestPostgresUrl()));
    server.Query("select pg_terminate_backend(pid) from pg_stat_activity where datname = ?", {UniquePrefix() + "acme"},
                 {{"ended"}});
    // The request that meets the dropped connection fails, as one that may be sent again; the client stays
    // connected, and the next works.
    try {
        Select(*acme, "select count(*) from TbsColors");
        ADD_FAILURE() << "the dropped connection went unnoticed";
    } catch (const wire::RefusedError& error) {
        EXPECT_TRUE(error.IsPassing()) << error.Message().toStdString();
    }
    EXPECT_EQ(Select(*acme, "select count(*) from TbsColors"), "0");
}

TEST_P(Concurrency, ABatchThatMeetsABusyDatabaseFailsForNowAndIsTakenWhenSentAgain)
{
    // This server's connections wait for another's lock only briefly, so that it gives up soon after its tries.
    const Product& product = Product::Get();
    Restart(std::make_unique<TenantStore>(m_folder->DatabaseLocation(), product.FullSchema(), product.Migrations(),
                                          m_folder->DatabasePrefix(), [](Database& database, const QString&) {
                                              database.Execute(database.GetDialect() == Dialect::Sqlite
                                                                   ? "PRAGMA busy_timeout = 20"
                                                                   : "SET lock_timeout = 20");
                                          }));
    auto acme = Connect(m_a, "Acme");
    const wire::Batch batch{{"Insert Into TbsSizes (SizeID,aspID,SizeNo,SizeName,orderBy) Values "
                             "('{5A1E0000-0000-0000-0000-000000000001}','Acme','M','中',1)"}};

    // Another connection holds a transaction open, and with it the lock that every writer of the database takes.
    std::unique_ptr<Database> other = m_store->Open(u"Acme");
    other->Begin();
    try {
        acme->Call(batch, 30s);
        ADD_FAILURE() << "the batch went past the lock";
    } catch (const wire::RefusedError& error) {
        EXPECT_TRUE(error.IsPassing());
        EXPECT_THAT(error.Message().toStdString(), ::testing::HasSubstr("正忙"));
    }
    // A refusal says so, busy database or not.
    try {
        Execute(*acme, "Insert Into TbsNothing (a) Values (1)");
        ADD_FAILURE() << "a table that does not exist was taken";
    } catch (const wire::RefusedError& error) {
        EXPECT_FALSE(error.IsPassing()) << error.Message().toStdString();
    }
    other->Rollback();

    EXPECT_NO_THROW(acme->Call(batch, 30s));
    EXPECT_EQ(Select(*acme, "select SizeName from TbsSizes where SizeNo='M'"), "中");
}

PELLORA_ON_BOTH_DATABASES(Concurrency);

} // namespace
} // namespace pellora::server::testing
