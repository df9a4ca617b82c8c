// A tenant whose system is not switched on yet: the main window opens the system initialisation right after it is
// shown, and again after every change of user, after the alert list when one of its kinds has rows.

#include "controls/grid/grid.h"
#include "runtime/forms/class_registry.h"
#include "shell/main/main_window.h"
#include "tests/shell/shell_fixture.h"

#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace pellora {
namespace {

/// An alert list of two kinds, of which only the second has rows while there are any.
class TfrmTestAlerts : public TfrmBasic {
public:
    explicit TfrmTestAlerts(QWidget* owner) : TfrmBasic(owner)
    {
        auto* kinds = new QWidget(this);
        kinds->setObjectName("Panel1");
        auto* grid = new TqxGrid(this);
        grid->SetColCount(3);
        grid->SetRowCount(2);
        for (const bool hasRows : {false, true}) {
            auto* kind = new QToolButton(kinds);
            connect(kind, &QToolButton::clicked, this, [this, grid, hasRows] {
                ++clicks;
                grid->SetCells(1, 1, hasRows && anyRows ? "库存不足" : "");
            });
        }
    }
    inline static int clicks = 0;
    inline static bool anyRows = true;
};

TEST(ShowInit, NewTenantOpensTheSystemInitialisationAfterShowAndAlertsAndInitialisationAfterAChangeOfUser)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testing::ServerProcess server(folder.filePath("data"), kPassword);
    ASSERT_EQ(server.RunOnData({"init"}).code, 0);
    testing::ProgramRows rows = testing::TestModulePrograms();
    rows.grants.clear();
    // Windows of the test's own stand in for those of the modules.
    const QString initWindow =
        WindowOfProgram(server, rows, {"L01", "系统初始化", "qxTestUnits", "F", 9}, "M", "TestInit");
    const QString alertWindow =
        WindowOfProgram(server, rows, {"H02", "报警列表", "qxTestUnits", "R", 10}, "R", "TestAlerts");
    RegisterClass(initWindow, TfrmBasic::staticMetaObject,
                  [](QWidget* owner) -> QObject* { return new TfrmBasic(owner); });
    RegisterClass(alertWindow, TfrmBasic::staticMetaObject,
                  [](QWidget* owner) -> QObject* { return new TfrmTestAlerts(owner); });
    ASSERT_NO_THROW(testing::AddProgramRows(server.Data(), "Zero", rows));
    const quint16 port = testing::ServerProcess::FreePort();
    const QString client = folder.filePath("client") + '/';
    ASSERT_EQ(server
                  .RunOnData({"enrol"}, {"--tenant", "Zero", "--host", "127.0.0.1", "--port", QString::number(port),
                                         "--out", client + "Installation.ini"})
                  .code,
              0);
    ASSERT_TRUE(QDir().mkpath(client + "Bin"));
    ASSERT_TRUE(QFile::copy(TEST_MODULE, client + "Bin/" + testing::kTestModuleFile));
    server.Serve(port);

    TfrmCache cache;
    cache.SetAppPath(client);
    cache.SetTimeLimit(5s);
    for (int attempt = 0; attempt < 100 && !cache.Connect(true); ++attempt)
        QThread::msleep(100);
    ASSERT_TRUE(cache.IsOnline());
    ASSERT_TRUE(cache.UpdateCache({}, {}, false));
    ASSERT_FALSE(cache.GetConfig().isEnabled);
    cache.LoadModule();
    cache.SetUserName("Public");
    {
        TfrmMain main;
        main.SetCache(&cache);
        main.FormCreate();
        QStringList opened;
        main.SetModalStep([&](TfrmBasic& window) {
            opened << window.ProgramName();
            EXPECT_EQ(window.Data(), &main);
            if (window.ProgramName() == "H02") {
                EXPECT_TRUE(window.windowState() & Qt::WindowMaximized) << "the list takes the whole desktop";
            }
        });
        main.SetLoginStep([](TfrmCache&, QWidget*) { return true; });
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(opened, QStringList{"L01"});
        // The alert list opens on its first kind with rows, before the initialisation.
        main.spbChangeUserClick();
        EXPECT_EQ(opened, QStringList({"L01", "H02", "L01"}));
        EXPECT_EQ(TfrmTestAlerts::clicks, 2);

        // Without alerts, the list goes unseen, and so does the message that it was loading.
        TfrmTestAlerts::anyRows = false;
        main.spbChangeUserClick();
        EXPECT_EQ(opened, QStringList({"L01", "H02", "L01", "L01"}));
        EXPECT_EQ(TfrmTestAlerts::clicks, 4);
        const QWidgetList windows = QApplication::topLevelWidgets();
        EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return window->isVisible() && (qobject_cast<const TfrmSplash*>(window) || window->inherits("QMessageBox"));
        }));
    }
    UnRegisterClass(alertWindow);
    UnRegisterClass(initWindow);
    cache.UnLoadModule();
}

} // namespace
} // namespace pellora
