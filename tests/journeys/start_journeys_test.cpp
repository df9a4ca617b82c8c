// The program as a user starts it: an online start to the main window, an offline start that logs in from the cache
// and shows that it is offline, a clerk's menu cut to her role's rights, a change of user that rebuilds the status
// line and the menu, an input method chosen for the next start, and a program folder that has lost its shell.

#include "platform/files/ini_file.h"
#include "tests/journeys/journey.h"

#include <QDir>
#include <QImage>

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

namespace pellora::testing {
namespace {

// The %1 takes the number of the try, so Tries(2) gives this text with 1 and then with 2.
// ConnectionTries looks for the text before the bracket, so the two have to change together.
const QString kConnecting = "正在与服务器进行第[ %1 ]次连接";
const QString kChain = "衣尚服饰连锁";
const QString kTianheShop = "广州天河店";
const QString kClerk = "zhaomin";
const QString kShopManager = "huangli";
/// The test plug-in's programs that the clerks' role may use: none of the units' module. The roles' rights to the
/// product's own programs are the sample's.
const QStringList kClerkMenu = {"测试资料/颜色资料"};
// TestModulePart's result is compared with this list as a whole, so the order counts as well as
// the entries.
const QStringList kShopManagerMenu = {"测试资料/尺码资料", "测试资料/颜色资料"};
// The program asks this when a script leaves it through the main window. The tests compare the
// whole message list, so this entry standing alone also shows that no other notice came up.
const QString kLeave = "确定要退出本系统？";

/// The connection messages of the splash window.
QStringList ConnectionTries(const QStringList& splash)
{
    // Only the opening words are matched, not the number. A try too many or one with a wrong
    // number is therefore kept, and shows up when the list is compared with Tries.
    QStringList tries;
    for (const QString& message : splash)
        if (message.startsWith("正在与服务器进行第"))
            tries << message;
    return tries;
}

// The messages expected for tries 1 to count, in order; a count of 0 gives an empty list.
QStringList Tries(int count)
{
    QStringList tries;
    for (int n = 1; n <= count; ++n)
        tries << kConnecting.arg(n);
    return tries;
}

/// Whether the messages came in this order, others between them allowed.
bool InOrder(const QStringList& shown, const QStringList& expected)
{
    // Index of the next expected message, moved on by at most one for each message shown. With A,
    // B expected, A, X, B takes it 0, 1, 1, 2 and passes; B, A leaves it at 1 and fails. An empty
    // expectation passes.
    qsizetype at = 0;
    for (const QString& message : shown)
        if (at < expected.size() && message == expected[at])
            ++at;
    return at == expected.size();
}

/// Every text that the driver dumped of the widget of this name, in order.
QStringList Texts(const DriverLog& log, const QString& objectName, qint64 pid = 0)
{
    // Repeated texts are kept, one for each dump, so a test can tell the state before a step from
    // the state after it.
    QStringList texts;
    for (const QJsonObject& entry : log.Of("text", pid))
        if (entry["name"].toString() == objectName)
            texts << entry["text"].toString();
    return texts;
}

// One list of items for each tree dump, in log order. Dumps are not told apart by widget name, so
// this suits scripts that dump a single tree widget.
QList<QStringList> Trees(const DriverLog& log, qint64 pid = 0)
{
    QList<QStringList> trees;
    for (const QJsonObject& entry : log.Of("tree", pid)) {
        QStringList items;
        for (const QJsonValue item : entry["items"].toArray())
            items << item.toString();
        trees << items;
    }
    return trees;
}

class StartJourney : public Journey {
protected:
    void SetUp() override
    {
        Journey::SetUp();
        AddTestPrograms();
        Install(TEST_MODULE, QFileInfo(TEST_MODULE).fileName());
    }

    static QString Screen(const QString& name) { return QString(SCREENS_DIR) + "/journeys/" + name + ".png"; }
};

TEST_F(StartJourney, OnlineStartShowsTheSplashTheLoginAndTheMainWindow)
{
    Serve();
    DriverScript script;
    // The dumps come before the login steps, so they hold what the dialog offers by itself and not
    // what the script types.
    script.Wait("TfrmLogin")
        .DumpTitle()
        .DumpText("edtUserName")
        .DumpText("cboAspID")
        .DumpText("edtServer")
        .Shot(Screen("login"));
    Login(script, "Public").Wait("TfrmMain").DumpText("pnlStatus").DumpTree("tvwMenu").Shot(Screen("main"));
    const DriverLog log = RunHost(Leave(script));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);

    const QStringList splash = log.SplashMessages();
    EXPECT_EQ(ConnectionTries(splash), Tries(1)) << splash.join('\n').toStdString();
    EXPECT_TRUE(InOrder(splash, {kConnecting.arg(1), "正在检查程序的最新版本...", "正在更新本地缓存数据，已完成[ 0% ]",
                                 "正在更新本地缓存数据，已完成[ 100% ]", "正在载入系统模快"}))
        << splash.join('\n').toStdString();
    EXPECT_TRUE(InOrder(log.WindowClasses(), {"TfrmSplash", "TfrmLogin", "TfrmMain"}))
        << log.WindowClasses().join(' ').toStdString();

    // Asserted, not just expected, because the next check indexes the first entry.
    ASSERT_EQ(log.Of("title").size(), 1);
    EXPECT_EQ(log.Of("title")[0]["title"].toString(), "欢迎使用Morvane分销管理V3");
    EXPECT_EQ(log.LastText("edtUserName"), "Public") << "a first start has no Client.ini";
    EXPECT_EQ(log.LastText("cboAspID"), "Zero");
    EXPECT_EQ(log.LastText("edtServer"), "127.0.0.1");

    EXPECT_EQ(log.LastText("pnlStatus"), StatusLine(kChain, kChain, "Public", Period()));
    EXPECT_EQ(MenuPairs(log.LastTree("tvwMenu")), FullMenu()) << "an administrator sees every program";
    EXPECT_EQ(log.Messages(), QStringList{kLeave}) << "no notice on the way";
}

TEST_F(StartJourney, OfflineStartLogsInFromTheCache)
{
    Serve();
    DriverScript online;
    // This first run fills the cache that the offline run logs in from, so it has to end well
    // before the server is stopped.
    Login(online, "Public").Wait("TfrmMain").Shot(Screen("connect-online"), "spbConnect");
    RunHost(Leave(online));
    ASSERT_EQ(ExitCode(), 0) << Log().ToString().toStdString();
    StopServer();

    DriverScript offline;
    // The answer is for the notice that the server does not respond, which is the offline run's
    // first message, ahead of the question on leaving.
    offline.Answer("是");
    Login(offline, kClerk)
        .Wait("TfrmMain")
        .DumpText("pnlStatus")
        .DumpTree("tvwMenu")
        .Shot(Screen("offline"))
        .Shot(Screen("connect-offline"), "spbConnect");
    const DriverLog log = RunHost(Leave(offline));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    // The log covers both runs. The second process id picks out the offline one, so that the
    // online run's splash messages and question on leaving do not count.
    ASSERT_EQ(log.Pids().size(), 2);
    const qint64 pid = log.Pids()[1];

    const QStringList splash = log.SplashMessages(pid);
    EXPECT_EQ(ConnectionTries(splash), Tries(6)) << splash.join('\n').toStdString();
    EXPECT_FALSE(splash.contains("正在检查程序的最新版本...")) << "no update check offline";
    EXPECT_EQ(log.Messages(pid), QStringList({"服务器无应答，数据将缓存到本地", kLeave}));
    EXPECT_EQ(Texts(log, "pnlStatus", pid), QStringList{StatusLine(kChain, kTianheShop, kClerk, Period())});
    // LastTree needs no process id here: the online script dumps no tree.
    EXPECT_EQ(TestModulePart(MenuPairs(log.LastTree("tvwMenu"))), kClerkMenu) << "the rights come from the cache too";
    const QImage onlineButton(Screen("connect-online"));
    const QImage offlineButton(Screen("connect-offline"));
    // A picture that fails to load is a null image, which would differ from a good one and let the
    // comparison below pass for nothing.
    ASSERT_FALSE(onlineButton.isNull());
    ASSERT_FALSE(offlineButton.isNull());
    EXPECT_NE(onlineButton, offlineButton) << "the connection button shows the offline image";
}

TEST_F(StartJourney, ClerkSeesOnlyTheProgramsOfHerRole)
{
    Serve();
    DriverScript script;
    Login(script, kClerk).Wait("TfrmMain").DumpText("pnlStatus").DumpTree("tvwMenu").Shot(Screen("clerk"));
    const DriverLog log = RunHost(Leave(script));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);

    EXPECT_EQ(log.LastText("pnlStatus"), StatusLine(kChain, kTianheShop, kClerk, Period()));
    const QStringList menu = MenuPairs(log.LastTree("tvwMenu"));
    EXPECT_EQ(TestModulePart(menu), kClerkMenu) << "one program of the test plug-in";
    // A pair that ends in the slash is a module with no program after it.
    EXPECT_EQ(menu.filter(QRegularExpression("/$")), QStringList()) << "no module left without a program";
    EXPECT_LT(menu.size(), FullMenu().size());
    EXPECT_EQ(log.Messages(), QStringList{kLeave});
}

TEST_F(StartJourney, ChangeOfUserRebuildsTheStatusLineAndTheMenu)
{
    Serve();
    DriverScript script;
    Login(script, "Public").Wait("TfrmMain").DumpText("pnlStatus").DumpTree("tvwMenu").Click("spbChangeUser");
    // A wrong password first: the user logged in before stays until a login succeeds.
    script.Wait("TfrmLogin")
        .Type("edtUserName", kShopManager)
        .Type("edtPassWord", "wrong")
        .Click("btbOk")
        .Answer("是")
        .DumpText("pnlStatus");
    // The shop's manager has alerts in the sample chain: their list comes up first, and is closed.
    Login(script, kShopManager)
        .Wait("TfrmAlertReport")
        .Close()
        .Front("TfrmMain")
        .DumpText("pnlStatus")
        .DumpTree("tvwMenu")
        .Shot(Screen("changed-user"));
    const DriverLog log = RunHost(Leave(script));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);

    // Read once, so that all three status lines are compared with the same period.
    const QString period = Period();
    // One line for each dump: after the first login, after the refused one, which leaves Public in
    // place, and after the shop manager's.
    EXPECT_EQ(Texts(log, "pnlStatus"),
              QStringList({StatusLine(kChain, kChain, "Public", period), StatusLine(kChain, kChain, "Public", period),
                           StatusLine(kChain, kTianheShop, kShopManager, period)}));
    const QList<QStringList> trees = Trees(log);
    ASSERT_EQ(trees.size(), 2);
    EXPECT_EQ(MenuPairs(trees[0]), FullMenu());
    EXPECT_EQ(TestModulePart(MenuPairs(trees[1])), kShopManagerMenu);
    EXPECT_EQ(log.Messages(), QStringList({"用户名、密码错误，请重新输入！", kLeave}));
    // Once at the start and once for the change of user; the refused password opens no further
    // login window.
    EXPECT_EQ(log.WindowClasses().count("TfrmLogin"), 2);
}

TEST_F(StartJourney, InputMethodChosenInTheMainWindowIsTheNextStartsOwn)
{
    Serve();
    // The first input method that the desktop offers, by its number in the menu.
    DriverScript choose;
    Login(choose, "Public").Wait("TfrmMain").Click("spbSelectIME").Key("popIME", "1");
    RunHost(Leave(choose));
    ASSERT_EQ(ExitCode(), 0) << Log().ToString().toStdString();
    // Read after the first run has ended; an empty name means that the menu's entry 1 chose
    // nothing, and there is nothing to compare.
    const QString chosen = IniFile(Client("Client.ini")).Read("Main", "ImeName");
    if (chosen.isEmpty())
        GTEST_SKIP() << "this desktop offers no input method";

    DriverScript next;
    // Cancelling at the login is enough, as the input method is taken from the log's start entry.
    next.Wait("TfrmLogin").Click("btbCancel");
    const DriverLog log = RunHost(next);
    ExpectNoTimeout(log);
    ASSERT_EQ(log.Pids().size(), 2);
    const QList<QJsonObject> starts = log.Of("start", log.Pids()[1]);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0]["imModule"].toString(), chosen) << "the application was made with the chosen input method";
    // Without this, a desktop that already starts with the chosen method would pass the check
    // above whether or not the choice was kept.
    EXPECT_NE(log.Of("start", log.Pids()[0])[0]["imModule"].toString(), chosen) << "and the first start was not";
}

TEST_F(StartJourney, ProgramFolderWithoutItsShellSaysSoInChinese)
{
    // No server is started: the program is expected to stop with exit code 1 at the missing file.
    ASSERT_TRUE(QFile::remove(Client("Bin/qxRTL30.bpl")));
    DriverScript script;
    script.Answer("确定");
    const DriverLog log = RunHost(script);
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 1);
    const QList<QJsonObject> messages = log.Of("message");
    ASSERT_EQ(messages.size(), 1);
    // The canonical path is taken of the client folder and the file name added after it, because
    // Qt returns an empty canonical path for a file that does not exist.
    const QString shell = QDir::toNativeSeparators(QFileInfo(Client()).canonicalFilePath() + "/Bin/qxRTL30.bpl");
    EXPECT_EQ(messages[0]["text"].toString(), "无法启动本系统：无法载入程序文件 " + shell)
        << "the loader's reason is for the log";
    EXPECT_EQ(messages[0]["buttons"].toArray(), QJsonArray({"确定"}));
    EXPECT_EQ(messages[0]["title"].toString(), "错误");
}

} // namespace
} // namespace pellora::testing
