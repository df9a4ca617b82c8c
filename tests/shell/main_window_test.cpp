// The main window against the real server: the menu cut to the user's rights, opened from the keyboard, the status
// line, a change of user, the refresh and input-method menus, help and the about box, and leaving.

#include "controls/grid/event_guard.h"
#include "controls/library/tree_nodes.h"
#include "platform/error.h"
#include "platform/files/ini_file.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/shell_fixture.h"

#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace pellora {
namespace {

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

    /// The menu as text: a module, then its programs indented, each with its image.
    static QStringList MenuText(const QTreeWidget& tree)
    {
        QStringList lines;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* module = tree.topLevelItem(i);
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
    EXPECT_EQ(clerk.Menu().topLevelItemCount(), 2);
}

TEST_F(MainWindowTest, EnterOrADoubleClickOpensTheProgram)
{
    TfrmMain& main = Show("huangli");
    QTreeWidget& menu = main.Menu();
    ASSERT_EQ(MenuText(menu), QStringList({"测试资料 20", "  颜色资料 1", "  尺码资料 1"}));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    menu.setFocus();

    menu.setCurrentItem(menu.topLevelItem(0));
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(m_opened, QStringList()) << "a module opens nothing";

    menu.setCurrentItem(menu.topLevelItem(0)->child(1));
    QTest::keyClick(&menu, Qt::Key_Return);
    const QRect first = menu.visualItemRect(menu.topLevelItem(0)->child(0));
    QTest::mouseClick(menu.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(menu.viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(m_opened,
              QStringList({"T02 尺码资料 - " + m_cache->CompanyName(), "T01 颜色资料 - " + m_cache->CompanyName()}));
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

TEST_F(MainWindowTest, RefreshAndInputMethodMenus)
{
    TfrmMain& main = Show("Public");
    QStringList refresh;
    for (const QAction* action : main.RefreshMenu().actions())
        refresh << action->text();
    EXPECT_EQ(refresh, QStringList({"下载货品资料(&1)", "下载员工资料(&2)", "下载价格资料(&3)", "下载所有资料(&4)"}));

    // The last item is the desktop's own input method, and choosing one keeps it for the windows and the next start.
    main.spbSelectIMEClick();
    const QList<QAction*> methods = main.InputMethodMenu().actions();
    ASSERT_FALSE(methods.isEmpty());
    EXPECT_EQ(methods.last()->text(), QString("当前默认输入法(&%1)").arg(methods.size()));
    main.InputMethodMenu().close();
    if (methods.size() > 1) {
        methods.first()->trigger();
        EXPECT_EQ(main.ImeName(), methods.first()->toolTip());
        EXPECT_TRUE(methods.first()->text().endsWith("(&1)"));
    }
    main.NClick("");
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Main", "ImeName", "unset"), "");

    // Every whole cache file comes down again; the tables keep their rows until their next refresh.
    main.N3Click();
    EXPECT_TRUE(QFile::exists(m_client + "Cache/TbsColors.dat"));
    main.N1Click();
    EXPECT_TRUE(QFile::exists(m_client + "Cache/TbsProducts.dat"));
}

TEST_F(MainWindowTest, HelpAboutAndLeaving)
{
    TfrmMain& main = Show("Public");
    {
        const MessageBoxAnswerer answerer;
        main.spbHelpClick();
        Guarded([&] { main.A2Click(); });
        EXPECT_EQ(answerer.Texts(), QStringList({"没有找到任何相关的帮助文档", "类 TfrmAbout 没有找到"}));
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
