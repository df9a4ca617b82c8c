// The main window against the real server: the menu cut to the user's rights, opened from the keyboard, the status
// line and the connection button, a change of user, the refresh and input-method menus, the program update, help
// and the about box, minimising and leaving.

#include "controls/grid/event_guard.h"
#include "controls/library/tree_nodes.h"
#include "platform/error.h"
#include "platform/files/ini_file.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/shell_fixture.h"

#include <QDesktopServices>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace pellora {
namespace {

/// The desktop's viewer of help files, as far as the tests see it.
class HelpViewer : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_cache = NewCache();
        LoadOnline(*m_cache);
        m_cache->LoadModule();
    }
    void TearDown() override
    {
        m_main.reset();
        m_cache->UnLoadModule();
    }

    /// The main window of the user, shown.
    TfrmMain& Show(const QString& user)
    {
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_main->SetModalStep(
            [this](TfrmBasic& window) { m_opened << window.ProgramName() + " " + window.windowTitle(); });
        m_main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        QApplication::processEvents();
        return *m_main;
    }

    QToolButton* Button(const char* name) const { return m_main->findChild<QToolButton*>(name); }
    void Click(const char* name) const
    {
        QToolButton* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    /// A key pressed where the keyboard is.
    static void Press(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    }

    /// Presses Down where the keyboard is until the menu's current item is the program's, which names its code. The
    /// first press must move in the menu: the keyboard is there.
    void DownTo(const QString& programName) const
    {
        const QTreeWidget& menu = m_main->Menu();
        const QTreeWidgetItem* first = menu.currentItem();
        Press(Qt::Key_Down);
        ASSERT_NE(menu.currentItem(), first) << "the keyboard is not in the menu";
        for (int press = 0; press < 500 && menu.currentItem() && menu.currentItem()->toolTip(0) != programName; ++press)
            Press(Qt::Key_Down);
        ASSERT_TRUE(menu.currentItem() && menu.currentItem()->toolTip(0) == programName) << programName.toStdString();
    }

    /// The test module's part of the menu as text: a module, then its programs indented, each with its image. The
    /// product's own programs, whose windows come with their modules, are left out.
    static QStringList MenuText(const QTreeWidget& tree)
    {
        QStringList testModules;
        for (const testing::ModuleRow& module : testing::TestModulePrograms().modules)
            testModules << module.moduleDsc;
        QStringList lines;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* module = tree.topLevelItem(i);
            if (!testModules.contains(module->text(0)))
                continue;
            lines << QString("%1 %2").arg(module->text(0)).arg(ImageIndex(*module));
            for (int j = 0; j < module->childCount(); ++j)
                lines << QString("  %1 %2").arg(module->child(j)->text(0)).arg(ImageIndex(*module->child(j)));
        }
        return lines;
    }

    std::unique_ptr<TfrmCache> m_cache;
    std::unique_ptr<TfrmMain> m_main;
    QStringList m_opened;
};

TEST_F(MainWindowTest, MenuHoldsOnlyWhatTheUserMayUse)
{
    TfrmMain& clerk = Show("zhaomin");
    EXPECT_EQ(MenuText(clerk.Menu()), QStringList({"测试资料 20", "  颜色资料 1"}))
        << "a module of which the clerk may use nothing is not shown";
    clerk.grab().save(Screens() + "/main_clerk.png");

    // A change of user rebuilds the menu and the status line.
    clerk.SetLoginStep([](TfrmCache& cache, QWidget*) {
        cache.SetUserName("Public");
        return true;
    });
    clerk.spbChangeUserClick();
    EXPECT_EQ(MenuText(clerk.Menu()),
              QStringList({"测试资料 20", "  颜色资料 1", "  尺码资料 1", "测试单位 20", "  单位资料 1"}));
    EXPECT_TRUE(clerk.StatusLine().contains("用户 [ Public ]")) << clerk.StatusLine().toStdString();
    clerk.grab().save(Screens() + "/main_administrator.png");

    // A login that is cancelled changes nothing.
    clerk.SetLoginStep([](TfrmCache&, QWidget*) { return false; });
    clerk.spbChangeUserClick();
    EXPECT_EQ(MenuText(clerk.Menu()).size(), 5);
}

TEST_F(MainWindowTest, EnterOrADoubleClickOpensTheProgram)
{
    TfrmMain& main = Show("huangli");
    QTreeWidget& menu = main.Menu();
    ASSERT_EQ(MenuText(menu), QStringList({"测试资料 20", "  颜色资料 1", "  尺码资料 1"}));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    menu.setFocus();

    QTreeWidgetItem* module = menu.findItems("测试资料", Qt::MatchExactly).value(0);
    ASSERT_NE(module, nullptr);
    menu.setCurrentItem(module);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(m_opened, QStringList()) << "a module opens nothing";

    menu.setCurrentItem(module->child(1));
    QTest::keyClick(&menu, Qt::Key_Return);
    menu.scrollToItem(module->child(0));
    const QRect first = menu.visualItemRect(module->child(0));
    QTest::mouseClick(menu.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(menu.viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(m_opened,
              QStringList({"T02 尺码资料 - " + m_cache->CompanyName(), "T01 颜色资料 - " + m_cache->CompanyName()}));
}

TEST_F(MainWindowTest, KeyboardStartsInTheMenuAndComesBackToItAfterAChangeOfUser)
{
    TfrmMain& main = Show("huangli");
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Down to a program, which Enter opens.
    DownTo("T01");
    Press(Qt::Key_Return);
    EXPECT_EQ(m_opened, QStringList{"T01 颜色资料 - " + m_cache->CompanyName()});

    // Round to the change of user with Tab, and Space presses it.
    main.SetLoginStep([](TfrmCache& cache, QWidget*) {
        cache.SetUserName("zhaomin");
        return true;
    });
    for (int tab = 0; tab < 30 && QApplication::focusWidget() != Button("spbChangeUser"); ++tab)
        Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Button("spbChangeUser"));
    Press(Qt::Key_Space);
    ASSERT_TRUE(main.StatusLine().contains("用户 [ zhaomin ]")) << main.StatusLine().toStdString();
    DownTo("T01");
    Press(Qt::Key_Return);
    EXPECT_EQ(m_opened.size(), 2) << m_opened.join('\n').toStdString();
}

TEST_F(MainWindowTest, ConnectButtonShowsWhetherTheServerAnswers)
{
    const auto glyph = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    Show("Public");
    ASSERT_NE(Button("spbConnect"), nullptr);
    EXPECT_EQ(glyph(Button("spbConnect")->icon()), glyph(TfrmBasic::imgList(8)));

    // A start that found no server.
    m_main.reset();
    m_cache->UnLoadModule();
    ServerGone();
    m_cache = NewCache();
    ASSERT_FALSE(m_cache->Connect(true));
    m_cache->LoadModule();
    Show("Public");
    EXPECT_EQ(glyph(Button("spbConnect")->icon()), glyph(TfrmBasic::imgList(9)));
    EXPECT_NE(glyph(TfrmBasic::imgList(8)), glyph(TfrmBasic::imgList(9)));
}

TEST_F(MainWindowTest, StatusLineNamesTenantCompanyOrganisationUserAndPeriod)
{
    TfrmMain& main = Show("zhaomin");
    const TConfigInfo config = m_cache->GetConfig();
    ASSERT_FALSE(m_cache->OrgName().isEmpty());
    const QString expected =
        QString(" 客户编号 [ Zero ] |  公司 [ %1 ]  |  机构 [ %2 ]  |  用户 [ zhaomin ]  |  会计期间 [ "
                "%3年%4月 ] ")
            .arg(m_cache->CompanyName(), m_cache->OrgName())
            .arg(2000 + config.ClosingYear)
            .arg(config.ClosingMonth);
    EXPECT_EQ(main.StatusLine(), expected);
    EXPECT_EQ(main.MessageLine(), "") << "the sample chain has no message";
}

TEST_F(MainWindowTest, InputMethodMenuOffersTheDesktopsMethodsForTheNextStart)
{
    TfrmMain& main = Show("Public");
    // The last item is the desktop's own input method, and choosing one keeps it for the windows and the next start.
    main.spbSelectIMEClick();
    const QList<QAction*> methods = main.InputMethodMenu().actions();
    ASSERT_FALSE(methods.isEmpty());
    EXPECT_EQ(methods.last()->text(), QString("当前默认输入法(&%1)").arg(methods.size()));
    for (const QAction* method : methods)
        EXPECT_EQ(method->statusTip(), "下次启动时生效") << method->text().toStdString();
    main.InputMethodMenu().close();
    if (methods.size() > 1) {
        methods.first()->trigger();
        EXPECT_EQ(main.ImeName(), methods.first()->toolTip());
        EXPECT_TRUE(methods.first()->text().endsWith("(&1)"));
        EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Main", "ImeName"), methods.first()->toolTip());
    }
    main.NClick("");
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Main", "ImeName", "unset"), "");
}

TEST_F(MainWindowTest, RefreshMenuBringsWholeCacheFilesAgainWithTheirProgress)
{
    TfrmMain& main = Show("Public");
    QStringList items;
    for (const QAction* action : main.RefreshMenu().actions())
        items << action->text();
    EXPECT_EQ(items, QStringList({"下载货品资料(&1)", "下载员工资料(&2)", "下载价格资料(&3)", "下载所有资料(&4)"}));

    // Each of the first three items downloads its files whole, in place of those gone from "Cache".
    const QString cache = m_client + "Cache/";
    const std::pair<Qt::Key, QStringList> downloads[] = {
        {Qt::Key_1, {"TbsStyles.dat", "TbsProducts.dat"}},
        {Qt::Key_2, {"TbsOrganizations.dat", "TbsEmployees.dat"}},
        {Qt::Key_3, {"TbsStyles.dat", "TslSalePrice.dat"}},
    };
    for (const auto& [key, files] : downloads) {
        SCOPED_TRACE(files.join(' ').toStdString());
        for (const QString& file : files)
            ASSERT_TRUE(QFile::remove(cache + file)) << file.toStdString();
        const SplashMessages splash;
        Click("spbRefresh");
        ASSERT_TRUE(main.RefreshMenu().isVisible());
        QTest::keyClick(&main.RefreshMenu(), key);
        for (const QString& file : files) {
            EXPECT_NO_THROW(m_cache->DeCompress(cache + file)) << file.toStdString();
            EXPECT_TRUE(splash.Shown().contains(file)) << splash.Shown().join('\n').toStdString();
        }
        EXPECT_FALSE(
            splash.Shown().filter(QRegularExpression("^(OK。|正在下载 \\d+ K/ \\d+ K , 请耐心等待)$")).isEmpty())
            << splash.Shown().join('\n').toStdString();
    }

    // The last loads every table whole: a file that no table has goes, and every table's comes back.
    WriteFileDurably(cache + "TbsRetired.dat", "of a table the server no longer has");
    ASSERT_TRUE(QFile::remove(cache + "TbsColors.dat"));
    const SplashMessages splash;
    Click("spbRefresh");
    QTest::keyClick(&main.RefreshMenu(), Qt::Key_4);
    EXPECT_FALSE(QFile::exists(cache + "TbsRetired.dat"));
    EXPECT_NO_THROW(m_cache->DeCompress(cache + "TbsColors.dat"));
    EXPECT_EQ(splash.Shown().value(0), "正在载入基础数据...");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(MainWindowTest, UpdateButtonShowsTheDownloadAndMakesWayForTheRestart)
{
    TfrmMain& main = Show("Public");
    QList<bool> answers;
    QStringList questions;
    int restarts = 0;
    m_cache->SetQuestion([&](const QString& question) {
        questions << question;
        return !answers.isEmpty() && answers.takeFirst();
    });
    m_cache->SetRestart([&] { ++restarts; });
    {
        const MessageBoxAnswerer answerer;
        Click("spbUpdate");
        EXPECT_EQ(questions, QStringList{"发现有最新的程序，是否需要更新？"});
        EXPECT_EQ(answerer.Texts(), QStringList{"没有更新任何的程序"}) << "the user did not want it";
    }

    // Downloaded, the restart declined: the program goes on, and the file waits for the next start.
    {
        answers = {true, false};
        const MessageBoxAnswerer answerer;
        const SplashMessages splash;
        Click("spbUpdate");
        EXPECT_EQ(answerer.Texts(), QStringList());
        EXPECT_TRUE(QFile::exists(m_client + "Bin/Update/qxSale.bpl"));
        ASSERT_FALSE(splash.Shown().isEmpty()) << "the download shows its progress";
        EXPECT_EQ(splash.Shown().first(), "qxSale.bpl");
        EXPECT_FALSE(splash.Shown().filter(QRegularExpression("^正在下载 \\d+ K/ \\d+ K , 请耐心等待$")).isEmpty())
            << splash.Shown().join('\n').toStdString();
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(restarts, 0);
    }

    // The restart accepted: the window makes way for the program started anew, without asking whether to leave.
    answers = {true, true};
    const MessageBoxAnswerer answerer;
    Click("spbUpdate");
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(m_cache->IsMarkedToQuit());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.result(), QDialog::Accepted);
    EXPECT_EQ(answerer.Texts(), QStringList());
}

TEST_F(MainWindowTest, OfflineTheUpdateButtonSaysThatTheServerCannotBeReached)
{
    m_cache->UnLoadModule();
    ServerGone();
    m_cache = NewCache();
    ASSERT_FALSE(m_cache->Connect(true));
    m_cache->LoadModule();
    Show("Public");
    QStringList questions;
    m_cache->SetQuestion([&](const QString& question) {
        questions << question;
        return false;
    });
    const MessageBoxAnswerer answerer;
    Click("spbUpdate");
    EXPECT_EQ(answerer.Texts(), QStringList{"对不起，无法连接服务器，请检查网络！"});
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(MainWindowTest, HelpAboutMinimisingAndLeaving)
{
    TfrmMain& main = Show("Public");
    {
        const MessageBoxAnswerer answerer;
        Click("spbHelp");
        Click("spbAbout");
        EXPECT_EQ(answerer.Texts(), QStringList({"没有找到任何相关的帮助文档", "类 TfrmAbout 没有找到"}));
    }
    {
        // The help file, handed to the desktop; one that the desktop cannot open is named.
        const QString help = m_client + "Help/PelloraV30.chm";
        WriteFileDurably(help, "help");
        HelpViewer viewer;
        QDesktopServices::setUrlHandler("file", &viewer, "Open");
        const MessageBoxAnswerer answerer;
        Click("spbHelp");
        EXPECT_EQ(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(help)});
        EXPECT_EQ(answerer.Texts(), QStringList());
        // A handler that cannot take the file makes the desktop answer that it did not open it.
        QDesktopServices::setUrlHandler("file", &viewer, "NoSuchHandler");
        Click("spbHelp");
        QDesktopServices::unsetUrlHandler("file");
        EXPECT_EQ(answerer.Texts(), QStringList{"无法打开帮助文档 " + QDir::toNativeSeparators(help)});
    }
    {
        const MessageBoxAnswerer no([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
        main.spbCloseClick();
        EXPECT_EQ(no.Texts(), QStringList{"确定要退出本系统？"});
        EXPECT_TRUE(main.isVisible());
        QTest::keyClick(&main.Menu(), Qt::Key_Escape);
        EXPECT_EQ(no.Texts().size(), 2) << "Escape asks too";
        EXPECT_TRUE(main.isVisible());
    }
    Click("SpeedButton7");
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.isMinimized(); }));
    main.showNormal();
    const MessageBoxAnswerer yes([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    main.spbCloseClick();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.result(), QDialog::Accepted);
}

TEST_F(MainWindowTest, BackgroundPictureIsKeptForTheNextStart)
{
    const QString picture = m_folder.filePath("shop.png");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    {
        TfrmMain& main = Show("Public");
        main.SetBackgroundPicture(picture);
        EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Main", "Image"), "shop.png");
        EXPECT_TRUE(QFile::exists(m_client + "Image/shop.png"));
        EXPECT_THROW(main.SetBackgroundPicture(m_folder.filePath("missing.png")), Error);
    }
    m_main.reset();
    TfrmMain& again = Show("Public");
    const auto* background = again.findChild<QLabel*>("Image3");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->pixmap().isNull());
}

} // namespace
} // namespace pellora

#include "main_window_test.moc"
