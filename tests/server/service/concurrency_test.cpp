// Writers of one tenant at the same moment, over their own connections: none loses another's change.

#include "tests/server/service/served_tenants.h"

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
    // The request that meets the dropped connection is refused; the client stays connected, and the next works.
    EXPECT_THROW(Select(*acme, "select count(*) from TbsColors"), wire::RefusedError);
    EXPECT_EQ(Select(*acme, "select count(*) from TbsColors"), "0");
}

PELLORA_ON_BOTH_DATABASES(Concurrency);

} // namespace
} // namespace pellora::server::testing
