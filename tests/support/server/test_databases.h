#pragma once

// Real databases for the server's tests: each test gets a fresh, empty one of each dialect.

#include "server/store/database.h"

#include <gmock/gmock.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace pellora::server::testing {

/// "Sqlite" or "Postgres": the names of a suite's two instances.
std::string DialectName(const ::testing::TestParamInfo<Dialect>& info);

/// Where the tests' PostgreSQL listens, from PELLORA_TEST_POSTGRES; empty when it is not set.
QString TestPostgresUrl();

/// A base for tests that run on both databases. Each test gets a database of its own, empty, that is gone after it:
/// on SQLite a file in a temporary folder, on PostgreSQL a new database on the server that scripts/test starts.
/// Without that server, the PostgreSQL instances fail and say so.
///
///     class WriterTest : public DatabaseTest {};
///     TEST_P(WriterTest, RefusesADuplicate) { ... Db().Execute(...) ... }
///     PELLORA_ON_BOTH_DATABASES(WriterTest);
class DatabaseTest : public ::testing::TestWithParam<Dialect> {
protected:
    DatabaseTest();
    ~DatabaseTest() override;

    void SetUp() override;
    void TearDown() override;

    Dialect GetDialect() const { return GetParam(); }
    /// The test's own connection, for the thread that runs the test.
    Database& Db() { return *m_database; }
    /// Another connection to the same database. A connection belongs to one thread: make it in the thread that uses it.
    std::unique_ptr<Database> Connect() const;
    /// Where the test's database lies: a file's path, or a postgresql:// URL.
    const QString& Location() const { return m_location; }
    /// A folder of its own for the test, which is removed after it.
    QString Folder() const { return m_folder.path(); }
    /// Where a store of several databases may make them: a folder of its own on SQLite, the test server's URL on
    /// PostgreSQL. Databases that a test makes there are named with UniquePrefix(), and go after the test.
    QString ServerLocation() const;
    /// A prefix for names of databases that no other test uses at the same time.
    const QString& UniquePrefix() const { return m_prefix; }

private:
    QTemporaryDir m_folder;
    QString m_prefix;
    QString m_location;
    QString m_createdDatabase;
    std::unique_ptr<Database> m_database;
};

} // namespace pellora::server::testing

/// Runs every TEST_P of the suite on SQLite and on PostgreSQL, as Suite.Test/Sqlite and Suite.Test/Postgres.
#define PELLORA_ON_BOTH_DATABASES(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        , Suite, ::testing::Values(::pellora::server::Dialect::Sqlite, ::pellora::server::Dialect::Postgres),          \
        ::pellora::server::testing::DialectName)
