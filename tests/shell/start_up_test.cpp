// Start-up against the real server, with the login and the main window answered in-process: an online start, an
// offline start after six tries, an update whose restart ends the start, and a cancelled login.

#include "platform/files/file_io.h"
#include "runtime/forms/class_registry.h"
#include "shell/start/start_up.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/shell_fixture.h"

namespace pellora {
namespace {

const char* const kFresh[] = {"TssConfiguration", "TscUsers", "TscRolePermissions"};

class StartUpTest : public ShellTest {
protected:
    /// The steps of a start that log in as the user, or cancel for an empty one, and note what they saw.
    StartUpSteps Steps(const QString& user)
    {
        StartUpSteps steps;
        steps.prepare = [this](TfrmCache& cache) {
            Prepare(cache);
            cache.SetQuestion([this](const QString& question) {
                m_questions << question;
                return m_acceptUpdate;
            });
            cache.SetRestart([this] { ++m_restarts; });
        };
        steps.login = [this, user](TfrmCache& cache) {
            m_loggedIn = true;
            m_modulesAtLogin = cache.LoadedModules();
            m_windowsAtLogin = GetClass("TfrmTbsColors") != nullptr;
            m_usersAtLogin = cache.DataSets("TscUsers") ? cache.DataSets("TscUsers")->RecordCount() : -1;
            if (user.isEmpty())
                return false;
            cache.SetUserName(user);
            return true;
        };
        steps.runMain = [this](TfrmCache& cache) { m_mainFor = cache.UserName(); };
        return steps;
    }

    QStringList ConnectionMessages(const QStringList& shown) const { return shown.filter("正在与服务器进行第"); }

    QStringList m_questions;
    bool m_acceptUpdate = false;
    int m_restarts = 0;
    bool m_loggedIn = false;
    qsizetype m_modulesAtLogin = -1;
    bool m_windowsAtLogin = false;
    int m_usersAtLogin = -1;
    QString m_mainFor;
};

TEST_F(StartUpTest, OnlineStartTakesConfigurationUsersAndRightsAfresh)
{
    for (const char* table : kFresh)
        WriteFileDurably(m_client + "Cache/" + table + ".dat", "left from another tenant");
    const SplashMessages splash;
    const MessageBoxAnswerer answerer;
    RunStartUp(Steps("zhaomin"));

    // The splash window greets first, then tells each step.
    const QStringList shown = splash.Shown();
    EXPECT_EQ(ConnectionMessages(shown), QStringList{"正在与服务器进行第[ 1 ]次连接"});
    const qsizetype first = shown.indexOf("正在与服务器进行第[ 1 ]次连接");
    ASSERT_GE(shown.size(), first + 4) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[first + 1], "正在检查程序的最新版本...");
    EXPECT_EQ(shown[first + 2], "正在更新本地缓存数据，已完成[ 0% ]");
    EXPECT_EQ(shown.last(), "正在载入系统模快");
    EXPECT_EQ(m_questions, QStringList{"发现有最新的程序，是否需要更新？"});
    EXPECT_EQ(answerer.Texts(), QStringList());

    for (const char* table : kFresh)
        EXPECT_NE(ReadFile(m_client + "Cache/" + table + ".dat"), "left from another tenant") << table;
    EXPECT_GT(m_usersAtLogin, 0);
    EXPECT_EQ(m_modulesAtLogin, 1);
    EXPECT_TRUE(m_windowsAtLogin) << "the modules registered their windows before the login";
    EXPECT_EQ(m_mainFor, "zhaomin");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(StartUpTest, SixFailedTriesGoOnOfflineFromTheCache)
{
    {
        const std::unique_ptr<TfrmCache> earlier = NewCache();
        LoadOnline(*earlier);
    }
    ServerGone();
    std::map<QString, QByteArray> before;
    for (const char* table : kFresh)
        before[table] = ReadFile(m_client + "Cache/" + table + ".dat");

    const SplashMessages splash;
    const MessageBoxAnswerer answerer;
    RunStartUp(Steps("zhaomin"));

    QStringList tries;
    for (int n = 1; n <= 6; ++n)
        tries << QString("正在与服务器进行第[ %1 ]次连接").arg(n);
    EXPECT_EQ(ConnectionMessages(splash.Shown()), tries);
    EXPECT_FALSE(splash.Shown().contains("正在检查程序的最新版本..."));
    EXPECT_EQ(answerer.Texts(), QStringList{"服务器无应答，数据将缓存到本地"});
    for (const char* table : kFresh)
        EXPECT_EQ(ReadFile(m_client + "Cache/" + table + ".dat"), before[table]) << table;
    EXPECT_GT(m_usersAtLogin, 0) << "the login works from the cached users";
    EXPECT_EQ(m_mainFor, "zhaomin");
}

TEST_F(StartUpTest, AcceptedRestartEndsTheStartWithoutLogin)
{
    m_acceptUpdate = true;
    const SplashMessages splash;
    RunStartUp(Steps("zhaomin"));
    EXPECT_EQ(m_restarts, 1);
    EXPECT_FALSE(m_loggedIn);
    EXPECT_FALSE(splash.Shown().contains("正在载入系统模快"));
    EXPECT_TRUE(QFile::exists(m_client + "Bin/Update/qxSale.bpl"));
    EXPECT_FALSE(QFile::exists(m_client + "Cache/TbsColors.dat")) << "no refresh before the restart";
}

TEST_F(StartUpTest, CancelledLoginEndsWithoutMainWindow)
{
    RunStartUp(Steps({}));
    EXPECT_TRUE(m_loggedIn);
    EXPECT_EQ(m_mainFor, "");
}

} // namespace
} // namespace pellora
