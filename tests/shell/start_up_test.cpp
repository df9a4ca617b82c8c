// Start-up against the real server, with the login and the main window answered in-process: an online start, an
// offline start after six tries, a server that goes away during the refresh, an update whose restart ends the start,
// a module that cannot be loaded, and a cancelled login.

#include "platform/files/file_io.h"
#include "runtime/forms/class_registry.h"
#include "shell/start/start_up.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/shell_fixture.h"

#include <algorithm>

namespace pellora {
namespace {

// The tests read these tables' cache files before and after a start: an online start must replace
// all three, while an offline start or a failed refresh must leave them byte for byte as they
// were.
const char* const kFresh[] = {"TssConfiguration", "TscUsers", "TscRolePermissions"};

/// The files of the cache folder that are no cache files.
QStringList NotCacheFiles(const QString& client)
{
    // Hidden files are listed too, so a leftover copy with a hidden name also fails the tests that
    // expect an empty list.
    QStringList others = QDir(client + "Cache").entryList(QDir::Files | QDir::Hidden);
    others.removeIf([](const QString& name) { return name.endsWith(".dat") || name == "Version.ini"; });
    return others;
}

// The steps run inside RunStartUp and write what they see into the members, which each test checks
// once the start has returned. The members keep their values between two starts in one test, so
// such a test must reset what it checks again.
class StartUpTest : public ShellTest {
protected:
    /// The steps of a start that log in as the user, or cancel for an empty one, and note what they saw.
    StartUpSteps Steps(const QString& user)
    {
        StartUpSteps steps;
        // Prepare installs a question handler that declines everything, so the test's own handler
        // has to be set after it or no question would be recorded.
        steps.prepare = [this](TfrmCache& cache) {
            Prepare(cache);
            cache.SetQuestion([this](const QString& question) {
                // The question is noted first, then the hook runs, and only then does the answer
                // go back. Whatever the hook does has therefore happened before the start goes on.
                m_questions << question;
                if (m_whileAsking)
                    m_whileAsking();
                return m_acceptUpdate;
            });
            // The restart is only counted, so the test process itself goes on.
            cache.SetRestart([this] { ++m_restarts; });
        };
        // The user is captured by value because the step runs after Steps has returned. The notes
        // are taken before the check for an empty user, so a cancelled login leaves them as well.
        steps.login = [this, user](TfrmCache& cache) {
            m_loggedIn = true;
            m_modulesAtLogin = cache.LoadedModules();
            m_windowsAtLogin = GetClass("TfrmTestColors") != nullptr;
            // A missing user table gives -1 and an empty one 0, so a check for more than 0 rejects
            // both.
            m_usersAtLogin = cache.DataSets("TscUsers") ? cache.DataSets("TscUsers")->RecordCount() : -1;
            if (user.isEmpty())
                return false;
            cache.SetUserName(user);
            return true;
        };
        steps.runMain = [this](TfrmCache& cache) {
            m_mainRan = true;
            m_mainFor = cache.UserName();
        };
        return steps;
    }

    QStringList ConnectionMessages(const QStringList& shown) const { return shown.filter("正在与服务器进行第"); }

    QStringList m_questions;
    // Declined unless a test says otherwise, so that a start goes past the update to the refresh
    // and the login.
    bool m_acceptUpdate = false;
    /// What happens while the user reads the update's question.
    std::function<void()> m_whileAsking;
    int m_restarts = 0;
    bool m_loggedIn = false;
    // Stays -1 when the login step never ran, which tells that apart from a login that found no
    // modules.
    qsizetype m_modulesAtLogin = -1;
    bool m_windowsAtLogin = false;
    int m_usersAtLogin = -1;
    bool m_mainRan = false;
    QString m_mainFor;
};

TEST_F(StartUpTest, OnlineStartTakesConfigurationUsersAndRightsAfresh)
{
    // The text is no cache data, so a file that still holds it was not rewritten by the refresh.
    for (const char* table : kFresh)
        WriteFileDurably(m_client + "Cache/" + table + ".dat", "left from another tenant");
    // It records only while it exists, so it has to stand before the start.
    const SplashMessages splash;
    const MessageBoxAnswerer answerer;
    RunStartUp(Steps("zhaomin"));

    // The splash window greets first, then tells each step.
    const QStringList& shown = splash.Shown();
    EXPECT_EQ(ConnectionMessages(shown), QStringList{"正在与服务器进行第[ 1 ]次连接"});
    const qsizetype first = shown.indexOf("正在与服务器进行第[ 1 ]次连接");
    // Guards the subscripts below: if the connection message is at index 1, at least 5 messages
    // are needed, so that 2 and 3 exist and the last one comes after both.
    ASSERT_GE(shown.size(), first + 4) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[first + 1], "正在检查程序的最新版本...");
    EXPECT_EQ(shown[first + 2], "正在更新本地缓存数据，已完成[ 0% ]");
    EXPECT_EQ(shown.last(), "正在载入系统模快");
    EXPECT_EQ(m_questions, QStringList{"发现有最新的程序，是否需要更新？"});
    EXPECT_EQ(answerer.Texts(), QStringList());

    for (const char* table : kFresh)
        EXPECT_NE(ReadFile(m_client + "Cache/" + table + ".dat"), "left from another tenant") << table;
    EXPECT_EQ(NotCacheFiles(m_client), QStringList()) << "the old copies went once the refresh had succeeded";
    EXPECT_GT(m_usersAtLogin, 0);
    EXPECT_EQ(m_modulesAtLogin, 1);
    EXPECT_TRUE(m_windowsAtLogin) << "the modules registered their windows before the login";
    EXPECT_EQ(m_mainFor, "zhaomin");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(StartUpTest, SixFailedTriesGoOnOfflineFromTheCache)
{
    {
        // This earlier client fills the cache folder while the server can still be reached, and is
        // destroyed before the start under test opens the same folder.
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
    // Comparing the whole list also fails on a seventh try or a repeated number.
    EXPECT_EQ(ConnectionMessages(splash.Shown()), tries);
    EXPECT_FALSE(splash.Shown().contains("正在检查程序的最新版本..."));
    EXPECT_EQ(answerer.Texts(), QStringList{"服务器无应答，数据将缓存到本地"});
    for (const char* table : kFresh)
        EXPECT_EQ(ReadFile(m_client + "Cache/" + table + ".dat"), before[table]) << table;
    EXPECT_GT(m_usersAtLogin, 0) << "the login works from the cached users";
    EXPECT_EQ(m_mainFor, "zhaomin");
}

TEST_F(StartUpTest, ServerThatGoesAwayDuringTheRefreshLeavesTheCachedUsersForTheNextOfflineStart)
{
    // A server of this test's own, which it kills.
    testing::ServerProcess server(m_folder.filePath("own-server"), kPassword);
    // The suite's server is shared with the other tests, so killing that one would break them.
    ASSERT_EQ(server.RunOnData({"init"}, {"--sample"}).code, 0);
    const quint16 port = testing::ServerProcess::FreePort();
    // SetUp copied the suite's enrolment here; it makes way for the one of this test's server.
    ASSERT_TRUE(QFile::remove(m_client + "Installation.ini"));
    server.Enrol(port, m_client + "Installation.ini");
    // Without a package on offer the update's question would not come, and the hook that kills the
    // server would never run.
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath("own-publish")));
    ASSERT_TRUE(QFile::copy(VERSIONED_PACKAGE, m_folder.filePath("own-publish/qxSale.bpl")));
    server.Publish(m_folder.filePath("own-publish/qxSale.bpl"));
    server.Serve(port);
    testing::ServerProcess::WaitUntilServing(port);
    {
        const std::unique_ptr<TfrmCache> earlier = NewCache();
        LoadOnline(*earlier);
    }
    std::map<QString, QByteArray> before;
    for (const char* table : kFresh)
        before[table] = ReadFile(m_client + "Cache/" + table + ".dat");

    // The server goes while the update's question is read, and the refresh after it fails.
    m_whileAsking = [&server] { server.Kill(); };
    RunStartUp(Steps("zhaomin"));
    ASSERT_EQ(m_questions, QStringList{"发现有最新的程序，是否需要更新？"});
    // Fatal, because unchanged cache files prove nothing unless the refresh was really tried and
    // failed.
    ASSERT_TRUE(std::any_of(m_notices.begin(), m_notices.end(), [](const QString& notice) {
        return notice.startsWith("更新本地缓存失败");
    })) << m_notices.join('\n').toStdString();
    for (const char* table : kFresh)
        EXPECT_EQ(ReadFile(m_client + "Cache/" + table + ".dat"), before[table]) << table;
    EXPECT_EQ(NotCacheFiles(m_client), QStringList());
    EXPECT_GT(m_usersAtLogin, 0) << "the login of this start works from the cached users";
    EXPECT_EQ(m_mainFor, "zhaomin");

    // Cleared so that the values of the first start cannot satisfy the checks on the second.
    m_usersAtLogin = -1;
    m_mainFor.clear();
    const MessageBoxAnswerer answerer;
    RunStartUp(Steps("zhaomin"));
    EXPECT_EQ(answerer.Texts(), QStringList{"服务器无应答，数据将缓存到本地"});
    EXPECT_GT(m_usersAtLogin, 0) << "so does the next offline start's";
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
    // The client folder is new for each test, so this file could only come from a refresh in this
    // start.
    EXPECT_FALSE(QFile::exists(m_client + "Cache/TbsColors.dat")) << "no refresh before the restart";
}

TEST_F(StartUpTest, ModuleThatCannotBeLoadedIsNamedAndTheOthersLoad)
{
    WriteFileDurably(m_client + "Bin/qxBroken.bpl", "no package");
    RunStartUp(Steps("zhaomin"));
    // The whole list is compared, so a second notice, or one with the loader's reason added, fails
    // too.
    EXPECT_EQ(m_notices, QStringList{"无法加载模块 qxBroken.bpl"}) << "the loader's own reason is for the log";
    EXPECT_EQ(m_modulesAtLogin, 1);
    EXPECT_TRUE(m_windowsAtLogin);
    EXPECT_EQ(m_mainFor, "zhaomin");
}

TEST_F(StartUpTest, CancelledLoginEndsWithoutMainWindowAndUnloadsTheModules)
{
    // The empty user makes the login step return false. m_loggedIn below therefore means that the
    // login was reached, not that it succeeded.
    RunStartUp(Steps({}));
    EXPECT_TRUE(m_loggedIn);
    EXPECT_TRUE(m_windowsAtLogin);
    EXPECT_FALSE(m_mainRan);
    // The same lookup found the class during the login, so its absence now shows that it was
    // removed by the end of the start.
    EXPECT_EQ(GetClass("TfrmTestColors"), nullptr) << "the test module has gone, and its windows with it";
}

} // namespace
} // namespace pellora
