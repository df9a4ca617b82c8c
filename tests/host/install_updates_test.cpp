// The host's step before the shell loads, after a real download from the real server: a published package checked
// again and put in place, and files whose signature does not hold left where they are.

#include "controls/library/system_files.h"
#include "host/install_updates.h"
#include "platform/files/file_io.h"
#include "platform/wire/installation.h"
#include "platform/wire/signature.h"
#include "runtime/cache/cache.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace pellora {
namespace {

using namespace std::chrono_literals;

const QString kAskUpdate = "发现有最新的程序，是否需要更新？";
const QString kPublishedVersion = "3.0.1.7";

/// One server for every test, offering the test package as "qxSale.bpl"; each test has a client folder of its own.
class InstallUpdatesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_folder->isValid());
        s_server = std::make_unique<testing::ServerProcess>(s_folder->filePath("data"), "Chain-pass-1");
        ASSERT_EQ(s_server->RunOnData({"init"}, {"--sample"}).code, 0);
        s_port = testing::ServerProcess::FreePort();
        const testing::Ran enrolled =
            s_server->RunOnData({"enrol"}, {"--tenant", "Zero", "--host", "127.0.0.1", "--port",
                                            QString::number(s_port), "--out", s_folder->filePath("Installation.ini")});
        ASSERT_EQ(enrolled.code, 0) << enrolled.err.toStdString();
        const QString published = s_folder->filePath("publish/qxSale.bpl");
        ASSERT_TRUE(QDir().mkpath(s_folder->filePath("publish")));
        ASSERT_TRUE(QFile::copy(VERSIONED_PACKAGE, published));
        const testing::Ran ran = s_server->RunOnData({"publish"}, {published});
        ASSERT_EQ(ran.code, 0) << ran.err.toStdString();
        s_server->Serve(s_port);
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        s_folder.reset();
    }

    void SetUp() override
    {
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
    inline static std::unique_ptr<testing::ServerProcess> s_server;
    inline static quint16 s_port = 0;

    QTemporaryDir m_folder;
    QString m_client;
    TfrmCache m_cache;
    QStringList m_notices;
    QStringList m_questions;
    QList<bool> m_answers;
    int m_restarts = 0;
};

TEST_F(InstallUpdatesTest, NewerPackageIsDownloadedCheckedAndPutInPlaceByTheHost)
{
    // Not offered by the server: every package but the sale's. Those missing here stay missing, and this one, of
    // another version, stays as it is.
    ASSERT_TRUE(QDir().mkpath(Bin()));
    ASSERT_TRUE(QFile::copy(VERSIONED_PACKAGE, Bin("qxStock.bpl")));
    WriteFileDurably(Bin("qxStock.bpl"), ReadFile(Bin("qxStock.bpl")) + "of this installation's own");
    ASSERT_EQ(GetFileVersion(Bin("qxStock.bpl")), kPublishedVersion);
    const QByteArray stock = ReadFile(Bin("qxStock.bpl"));
    ConnectOnline();
    m_answers = {true, false};
    ASSERT_TRUE(m_cache.CheckUpdate());
    EXPECT_EQ(m_questions, QStringList({kAskUpdate, RestartQuestion("qxSale.bpl")}));
    EXPECT_FALSE(m_cache.IsMarkedToQuit()) << "the restart was declined";
    EXPECT_EQ(m_restarts, 0);
    EXPECT_EQ(WaitingFiles(), QStringList({"qxSale.bpl", "qxSale.bpl.sig"}));
    EXPECT_FALSE(QFile::exists(Bin("qxSale.bpl"))) << "a download waits for the next start";
    EXPECT_EQ(ReadFile(Waiting("qxSale.bpl")), ReadFile(VERSIONED_PACKAGE));

    EXPECT_EQ(InstallUpdates(m_client), QStringList{"qxSale.bpl"});
    EXPECT_EQ(GetFileVersion(Bin("qxSale.bpl")), kPublishedVersion);
    EXPECT_EQ(WaitingFiles(), QStringList());
    EXPECT_EQ(ReadFile(Bin("qxStock.bpl")), stock);

    // Now that the versions are equal, nothing is asked.
    m_questions.clear();
    EXPECT_FALSE(m_cache.CheckUpdate());
    EXPECT_EQ(m_questions, QStringList());
    EXPECT_EQ(WaitingFiles(), QStringList());
}

TEST_F(InstallUpdatesTest, TheHostLeavesFilesWhoseSignatureDoesNotHold)
{
    ConnectOnline();
    const wire::SigningKeys stranger = wire::NewSigningKeys();
    const std::vector<std::pair<const char*, std::function<void()>>> tamperings = {
        {"a byte of the file changed",
         [&] {
             QByteArray content = ReadFile(Waiting("qxSale.bpl"));
             content[content.size() / 2] = char(content[content.size() / 2] ^ 0x01);
             WriteFileDurably(Waiting("qxSale.bpl"), content);
         }},
        {"signed with another key",
         [&] {
             WriteFileDurably(Waiting("qxSale.bpl.sig"),
                              wire::Sign(ReadFile(Waiting("qxSale.bpl")), stranger.secretKey).toLatin1());
         }},
        {"no signature", [&] { ASSERT_TRUE(QFile::remove(Waiting("qxSale.bpl.sig"))); }},
    };
    for (const auto& [what, tamper] : tamperings) {
        SCOPED_TRACE(what);
        m_answers = {true, false};
        ASSERT_TRUE(m_cache.CheckUpdate());
        tamper();
        const QByteArray left = ReadFile(Waiting("qxSale.bpl"));
        EXPECT_EQ(InstallUpdates(m_client), QStringList());
        EXPECT_FALSE(QFile::exists(Bin("qxSale.bpl")));
        EXPECT_EQ(ReadFile(Waiting("qxSale.bpl")), left) << "a refused file stays where it is";
    }
}

TEST(InstallUpdates, DoesNothingForAnInstallationNotEnrolled)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString waiting = folder.filePath("Bin/Update/qxSale.bpl");
    WriteFileDurably(waiting, "a package");
    EXPECT_EQ(InstallUpdates(folder.path() + '/'), QStringList());
    EXPECT_TRUE(QFile::exists(waiting));
    EXPECT_FALSE(QFile::exists(folder.filePath("Bin/qxSale.bpl")));
}

} // namespace
} // namespace pellora
