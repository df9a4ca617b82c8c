#pragma once

// A real server with the sample chain that offers a newer package, and a client folder of each test's own whose cache
// object keeps the questions it asked, the notices it gave and the restarts it made.

#include "runtime/cache/cache.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <memory>

namespace pellora::testing {

inline const QString kAskUpdate = "发现有最新的程序，是否需要更新？";
/// The file version of the package on offer.
inline const QString kPublishedVersion = "3.0.1.7";

/// One server for every test of a suite, offering the test package as "qxSale.bpl"; each test has a client folder.
class UpdateFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_folder->isValid());
        s_server = std::make_unique<ServerProcess>(s_folder->filePath("data"), "Chain-pass-1");
        ASSERT_EQ(s_server->RunOnData({"init"}, {"--sample"}).code, 0);
        s_port = ServerProcess::FreePort();
        s_server->Enrol(s_port, s_folder->filePath("Installation.ini"));
        const QString published = s_folder->filePath("publish/qxSale.bpl");
        ASSERT_TRUE(QDir().mkpath(s_folder->filePath("publish")));
        ASSERT_TRUE(QFile::copy(VERSIONED_PACKAGE, published));
        s_server->Publish(published);
        s_server->Serve(s_port);
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_folder.reset();
    }

    void SetUp() override
    {
        using namespace std::chrono_literals;
        ASSERT_TRUE(m_folder.isValid());
        m_client = m_folder.path() + '/';
        ASSERT_TRUE(QFile::copy(s_folder->filePath("Installation.ini"), m_client + "Installation.ini"));
        m_cache.SetAppPath(m_client);
        m_cache.SetTimeLimit(5s);
        m_cache.SetNotifier([this](const QString& notice) { m_notices << notice; });
        m_cache.SetQuestion([this](const QString& question) {
            m_questions << question;
            return m_answers.isEmpty() ? false : m_answers.takeFirst();
        });
        m_cache.SetRestart([this] { ++m_restarts; });
    }

    /// Connects, waiting for a server that is still starting.
    void ConnectOnline()
    {
        for (int attempt = 0; attempt < 100 && !m_cache.Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(m_cache.IsOnline()) << m_cache.LastError().toStdString();
    }

    QString Bin(const QString& name = {}) const { return m_client + "Bin/" + name; }
    QString Waiting(const QString& name = {}) const { return m_client + "Bin/Update/" + name; }
    QStringList WaitingFiles() const { return QDir(Waiting()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    static QString RestartQuestion(const QString& files)
    {
        return "已成功更新了以下文件：\r" + files + "\r" + "你需要重新启动本程序才可使用最新的程序";
    }

    inline static std::unique_ptr<QTemporaryDir> s_folder;
    inline static std::unique_ptr<ServerProcess> s_server;
    inline static quint16 s_port = 0;

    QTemporaryDir m_folder;
    QString m_client;
    TfrmCache m_cache;
    QStringList m_notices;
    QStringList m_questions;
    QList<bool> m_answers;
    int m_restarts = 0;
};

} // namespace pellora::testing
