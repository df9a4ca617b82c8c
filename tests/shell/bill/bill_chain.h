#pragma once

// The sample chain served by the real server, on SQLite or on PostgreSQL, for the bill base's rules: one server for
// each database while the suite runs, and a client folder of each test's own, online with its cache loaded.

#include "runtime/cache/cache.h"
#include "tests/support/printers.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>

namespace pellora::testing {

enum class ChainDatabase { Sqlite, Postgres };

inline std::string ChainDatabaseName(const ::testing::TestParamInfo<ChainDatabase>& info)
{
    return info.param == ChainDatabase::Sqlite ? "Sqlite" : "Postgres";
}

/// One data folder of the sample chain and the server that serves it on a loopback port.
class ServedChain {
public:
    static constexpr const char* kPassword = "Chain-pass-1";

    explicit ServedChain(ChainDatabase database) : m_server(m_folder.filePath("data"), kPassword)
    {
        QStringList options{"--sample"};
        if (database == ChainDatabase::Postgres) {
            const QString url = QProcessEnvironment::systemEnvironment().value("PELLORA_TEST_POSTGRES");
            if (url.isEmpty()) {
                ADD_FAILURE() << "PELLORA_TEST_POSTGRES is not set: run the tests through scripts/test";
                return;
            }
            options << "--database" << url << "--prefix"
                    << QString("pellora_bill%1_").arg(QCoreApplication::applicationPid());
        }
        const Ran made = m_server.RunOnData({"init"}, options);
        if (made.code != 0) {
            ADD_FAILURE() << made.err.toStdString();
            return;
        }
        m_port = ServerProcess::FreePort();
        m_server.Enrol(m_port, Installation());
        Serve();
        m_ready = true;
    }

    bool Ready() const { return m_ready; }
    QString Installation() const { return m_folder.filePath("Installation.ini"); }

    void Serve()
    {
        m_server.Serve(m_port);
        ServerProcess::WaitUntilServing(m_port);
    }
    void Stop() { m_server.Stop(); }

    /// Runs statements on the tenant's database as the operator's console does, one a line; each must be taken.
    /// Returns the rows of the last one that has any.
    QJsonArray Sql(const QString& statements) const
    {
        const Ran ran = m_server.RunOnData({"sql"}, {"--tenant", "Zero"}, statements);
        EXPECT_EQ(ran.code, 0) << ran.err.toStdString();
        QJsonArray rows;
        for (const QString& line : ran.out.trimmed().split('\n')) {
            const QJsonObject answer = QJsonDocument::fromJson(line.toUtf8()).object();
            EXPECT_FALSE(answer.contains("error")) << line.toStdString();
            if (answer.contains("rows"))
                rows = answer["rows"].toArray();
        }
        return rows;
    }

private:
    QTemporaryDir m_folder;
    ServerProcess m_server;
    quint16 m_port = 0;
    bool m_ready = false;
};

/// A test's client of a chain: its own folder with the chain's installation, and a cache object online.
class BillChainTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { s_chains.clear(); }

    /// The chain on the database, served from its first use until the suite ends.
    static ServedChain& Chain(ChainDatabase database = ChainDatabase::Sqlite)
    {
        std::unique_ptr<ServedChain>& chain = s_chains[database];
        if (!chain)
            chain = std::make_unique<ServedChain>(database);
        return *chain;
    }

    /// A cache object of the test's folder for the chain, connected and, when asked, with every table loaded.
    void Connect(ChainDatabase database, bool load)
    {
        ServedChain& chain = Chain(database);
        ASSERT_TRUE(chain.Ready());
        ASSERT_TRUE(m_folder.isValid());
        m_client = m_folder.path() + '/';
        if (!QFile::exists(m_client + "Installation.ini")) {
            ASSERT_TRUE(QFile::copy(chain.Installation(), m_client + "Installation.ini"));
        }
        m_cache = std::make_unique<TfrmCache>();
        m_cache->SetAppPath(m_client);
        m_cache->SetTimeLimit(std::chrono::seconds(5));
        m_cache->SetNotifier([this](const QString& notice) { m_notices << notice; });
        m_cache->SetQuestion([](const QString&) { return false; });
        for (int attempt = 0; attempt < 100 && !m_cache->Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(m_cache->IsOnline()) << m_cache->LastError().toStdString();
        if (load) {
            ASSERT_TRUE(m_cache->UpdateCache({}, {}, false)) << m_notices.join('\n').toStdString();
        }
    }

    inline static std::map<ChainDatabase, std::unique_ptr<ServedChain>> s_chains;

    QTemporaryDir m_folder;
    QString m_client;
    std::unique_ptr<TfrmCache> m_cache;
    QStringList m_notices;
};

} // namespace pellora::testing
