// 200 installations of three chains sell at their tills and enter and audit receipts of goods at once, while the
// server program is killed and started again: on SQLite, on PostgreSQL, and with two servers over one PostgreSQL.
// What is checked is what a shop relies on, not how fast it went: each write that was answered is there exactly
// once, nothing unanswered is there in part, and `verify` finds the books whole.
//
// The moments of the kills and the installations' work come from a seed, printed by each test; PELLORA_LOAD_SEED
// sets it, to run a failure again.

#include "tests/load/driver/chain_load.h"

#include "platform/error.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <iostream>

namespace pellora::load {
namespace {

using namespace std::chrono_literals;

struct Setting {
    const char* name;
    bool postgres;
    int servers;
};

class ChainUnderLoad : public ::testing::TestWithParam<Setting> {};

std::uint32_t Seed()
{
    bool given = false;
    const uint seed = qEnvironmentVariable("PELLORA_LOAD_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::global()->generate();
}

TEST_P(ChainUnderLoad, KeepsEveryAnsweredWriteOnceThroughKills)
{
    const Setting setting = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LoadOptions options{
        .folder = folder.path(), .servers = setting.servers, .duration = 25s, .killEvery = 5s, .seed = Seed()};
    if (setting.postgres) {
        options.database = qEnvironmentVariable("PELLORA_TEST_POSTGRES");
        ASSERT_FALSE(options.database.isEmpty())
            << "PELLORA_TEST_POSTGRES is not set: run the tests through scripts/test, which starts a PostgreSQL "
               "for them, or source scripts/common.sh and call start_test_postgres first.";
    }
    std::cout << "PELLORA_LOAD_SEED=" << options.seed << std::endl;

    LoadReport report;
    try {
        report = RunLoad(options);
    } catch (const Error& error) {
        FAIL() << error.Message().toStdString();
    }
    std::cout << report.Summary().toStdString() << std::endl;
    EXPECT_EQ(report.faults, QStringList()) << "PELLORA_LOAD_SEED=" << options.seed;
    // A run in which nothing was answered, or nothing was killed, would prove nothing.
    EXPECT_GT(report.salesStored, 0);
    EXPECT_GT(report.billsAudited, 0);
    EXPECT_GT(report.kills, 0);
    EXPECT_GT(report.connectionsLost, 0) << "the kills reached no installation";
}

INSTANTIATE_TEST_SUITE_P(, ChainUnderLoad,
                         ::testing::Values(Setting{"Sqlite", false, 1}, Setting{"Postgres", true, 1},
                                           Setting{"TwoServersOnOnePostgres", true, 2}),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pellora::load
