/*
 * Gives each test a database of its own, in the dialect that is the test's parameter. SetUp()
 * creates it and opens the test's connection; TearDown() closes that connection before it drops
 * what was made on PostgreSQL. The random prefix chosen in the constructor ties the two together,
 * as it names the databases and later finds them again.
 */
#include "tests/support/server/test_databases.h"

#include "server/store/sql_database.h"

#include <QRandomGenerator>

namespace pellora::server::testing {

std::string DialectName(const ::testing::TestParamInfo<Dialect>& info)
{
    return info.param == Dialect::Sqlite ? "Sqlite" : "Postgres";
}

QString TestPostgresUrl()
{
    return qEnvironmentVariable("PELLORA_TEST_POSTGRES");
}

// The mask keeps 48 bits, which fill 12 hexadecimal digits with leading zeros: 0xabc gives
// "t000000000abc_".
DatabaseTest::DatabaseTest()
    : m_prefix(QString("t%1_").arg(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 12, 16, QChar('0')))
{
}

DatabaseTest::~DatabaseTest() = default;

// A failed assertion returns before the connection is opened. GoogleTest then skips the test's
// body but still calls TearDown().
void DatabaseTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    if (GetDialect() == Dialect::Sqlite) {
        m_location = m_folder.filePath("test.db");
    } else {
        const QString server = TestPostgresUrl();
        ASSERT_FALSE(server.isEmpty())
            << "PELLORA_TEST_POSTGRES is not set: run the tests through scripts/test, which starts a PostgreSQL "
               "for them, or source scripts/common.sh and call start_test_postgres first.";
        const PostgresLocation location = PostgresLocation::Parse(server);
        // Apart from the prefix, so that a store of databases under the prefix does not count it among them.
        m_createdDatabase = m_prefix.chopped(1);
        PostgresDatabase::CreateDatabase(location, m_createdDatabase);
        m_location = location.WithDatabase(m_createdDatabase).Url();
    }
    m_database = OpenDatabase(m_location);
}

void DatabaseTest::TearDown()
{
    // PostgreSQL does not ordinarily drop a database that has open sessions, so connections from
    // Connect() must be gone by now as well.
    m_database.reset();
    if (m_createdDatabase.isEmpty())
        return;
    // With the test's own database go those that the test made under its prefix.
    const PostgresLocation server = PostgresLocation::Parse(TestPostgresUrl());
    // The prefix is compared with substr because LIKE would take its underscore for a wildcard.
    // The test's own database lacks that underscore, so it isn't found here and is dropped last.
    const Table made = PostgresDatabase(server).Query(
        QString("SELECT datname FROM pg_database WHERE substr(datname, 1, %1) = ?").arg(m_prefix.size()), {m_prefix},
        {{.name = "name"}});
    for (int row = 0; row < made.RowCount(); ++row)
        PostgresDatabase::DropDatabase(server, made.At(row, 0).Text());
    PostgresDatabase::DropDatabase(server, m_createdDatabase);
}

std::unique_ptr<Database> DatabaseTest::Connect() const
{
    return OpenDatabase(m_location);
}

QString DatabaseTest::ServerLocation() const
{
    if (GetDialect() == Dialect::Postgres)
        return TestPostgresUrl();
    return m_folder.filePath("server");
}

} // namespace pellora::server::testing
