// The login window against the real server with the sample chain: defaults of a first start, a wrong and a right
// password in any case, the records of a login, a login from the cache while the server is down, a change of tenant at
// OK, and the question for the server on an installation's first use.

#include "controls/grid/event_guard.h"
#include "platform/data/bytes.h"
#include "platform/files/file_io.h"
#include "platform/files/ini_file.h"
#include "runtime/cache/cache.h"
#include "runtime/login/login.h"
#include "tests/support/server_process/server_process.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <typeinfo>

namespace pellora {
namespace {

using namespace std::chrono_literals;

const QString kPassword = "Chain-pass-1";
const QString kOtherPassword = "Other-pass-2";
const QString kWrong = "用户名、密码错误，请重新输入！";

QString Screens()
{
    QString folder = QCoreApplication::applicationDirPath() + "/../screens/login/";
    QDir().mkpath(folder);
    return folder;
}

/// A client folder and its cache object, with the notices it would show.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_client = m_folder.filePath("client") + '/';
        ASSERT_TRUE(QDir().mkpath(m_client));
        m_cache = NewCache();
    }

    std::unique_ptr<TfrmCache> NewCache()
    {
        auto cache = std::make_unique<TfrmCache>();
        cache->SetAppPath(m_client);
        cache->SetTimeLimit(5s);
        cache->SetNotifier([this](const QString& notice) { m_notices << notice; });
        return cache;
    }

    /// The login window as start-up makes it, shown and active.
    std::unique_ptr<TfrmLogin> ShowLogin()
    {
        auto login = std::make_unique<TfrmLogin>();
        login->SetCache(m_cache.get());
        login->FormCreate();
        login->show();
        login->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(login.get()));
        return login;
    }

    /// Types into the fields as a user does, replacing what they hold, and presses OK.
    static void TypeAndOk(TfrmLogin& login, const QString& user, const QString& password, const QString& aspID = {})
    {
        const auto retype = [](QWidget& field, const QString& text) {
            field.setFocus();
            QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&field, Qt::Key_Delete);
            QTest::keyClicks(&field, text);
        };
        retype(login.edtUserName(), user);
        retype(login.edtPassWord(), password);
        if (!aspID.isEmpty())
            retype(*login.cboAspID().lineEdit(), aspID);
        QTest::mouseClick(&login.btbOk(), Qt::LeftButton);
    }

    QTemporaryDir m_folder;
    QString m_client;
    std::unique_ptr<TfrmCache> m_cache;
    QStringList m_notices;
};

TEST_F(ClientTest, AFirstStartWithoutSettingsOffersTheDefaults)
{
    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    EXPECT_EQ(login->windowTitle(), "欢迎使用Morvane分销管理V3");
    EXPECT_EQ(login->size(), QSize(402, 286));
    EXPECT_EQ(login->edtUserName().text(), "Public");
    EXPECT_EQ(login->cboAspID().currentText(), "Zero");
    EXPECT_EQ(login->edtServer().text(), "127.0.0.1");
    EXPECT_EQ(login->edtPassWord().echoMode(), QLineEdit::Password);
    EXPECT_TRUE(login->edtUserName().hasFocus());
    EXPECT_EQ(login->imgLOGO().pixmap().size(), QSize(402, 105));

    // Every caption and button is whole, and nothing lies over anything else.
    QList<QWidget*> parts;
    for (const char* name : {"lblUserName", "lblPassWord", "Label1", "Label2"}) {
        auto* caption = login->findChild<QLabel*>(name);
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << name;
        parts << caption;
    }
    EXPECT_EQ(login->findChild<QLabel*>("Label1")->text(), "公司代号  ");
    for (QPushButton* button : {&login->btbOk(), &login->btbCancel()}) {
        EXPECT_GE(button->width(), button->sizeHint().width());
        parts << button;
    }
    EXPECT_EQ(login->btbOk().text(), "确定(&Y)");
    EXPECT_EQ(login->btbCancel().text(), "取消(&N)");
    parts << &login->edtUserName() << &login->edtPassWord() << &login->cboAspID() << &login->edtServer()
          << &login->imgLOGO();
    for (QWidget* part : parts) {
        EXPECT_TRUE(login->rect().contains(part->geometry())) << part->objectName().toStdString();
        for (QWidget* other : parts) {
            if (other != part) {
                EXPECT_FALSE(part->geometry().intersects(other->geometry()))
                    << part->objectName().toStdString() << " and " << other->objectName().toStdString();
            }
        }
    }
    login->grab().save(Screens() + "login.png");

    // Tab goes from field to field, and Escape leaves without a login.
    QTest::keyClick(&login->edtUserName(), Qt::Key_Tab);
    EXPECT_TRUE(login->edtPassWord().hasFocus());
    QTest::keyClick(&login->edtPassWord(), Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(login->ResultOK());
}

TEST_F(ClientTest, AChangeOfTenantThatThrowsGivesTheProgressBack)
{
    QStringList progress;
    const auto record = [&](const QString& message) { progress << message; };
    m_cache->SetProgress(record);
    // A notice that ends the action by itself: the offline refusal of the change leaves the change by an exception.
    m_cache->SetNotifier([](const QString&) { throw SilentAbort(); });
    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    TypeAndOk(*login, "Public", kPassword, "Other");
    EXPECT_FALSE(login->ResultOK());
    // The progress is the cache's own again, not the gone splash window's.
    ASSERT_TRUE(m_cache->GetProgress().target_type() == typeid(record));
    m_cache->GetProgress()("probe");
    EXPECT_EQ(progress, QStringList{"probe"});
}

TEST_F(ClientTest, TheSettingsNameTheUserTenantServerAndOwnLogo)
{
    QImage own(120, 60, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(m_client + "image"));
    ASSERT_TRUE(own.save(m_client + "image/Shop.png"));
    IniFile settings(m_client + "client.ini");
    settings.Write("Login", "User", "huangli");
    settings.Write("Login", "AspID", "Shop_2");
    settings.Write("Login", "Host", "pellora.example.com");
    settings.Write("Login", "Image", "Shop.png");
    settings.Save();

    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    EXPECT_EQ(login->edtUserName().text(), "huangli");
    EXPECT_EQ(login->cboAspID().currentText(), "Shop_2");
    EXPECT_EQ(login->edtServer().text(), "pellora.example.com");
    EXPECT_EQ(login->imgLOGO().pixmap().size(), QSize(120, 60));
    EXPECT_EQ(login->imgLOGO().pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    login->grab().save(Screens() + "login_own_logo.png");

    // A setting that names a path still takes only a picture of the folder.
    settings.Write("Login", "Image", "../outside.png");
    settings.Save();
    ASSERT_TRUE(own.save(m_client + "outside.png"));
    const std::unique_ptr<TfrmLogin> again = ShowLogin();
    EXPECT_EQ(again->imgLOGO().pixmap().size(), QSize(402, 105));
}

/// The same against the real server, serving the sample chain to an enrolled client folder.
class LoginTest : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        ASSERT_EQ(Run({"init", "--data", m_data, "--sample"}).code, 0);
        m_port = testing::ServerProcess::FreePort();
    }
    void TearDown() override
    {
        m_cache.reset();
        m_program.Stop();
    }

    testing::Ran Run(const QStringList& arguments, const QString& input = {}) const
    {
        return m_program.Run(arguments, input);
    }

    void Enrol(const QString& host = "127.0.0.1", const QString& tenants = "Zero")
    {
        ASSERT_EQ(Run({"enrol", "--data", m_data, "--tenant", tenants, "--host", host, "--port",
                       QString::number(m_port), "--out", m_client + "Installation.ini"})
                      .code,
                  0);
    }

    /// The first field of the first row of a statement that the server answers for the tenant, as its JSON.
    QString Server(const QString& statement, const QString& tenant = "Zero") const
    {
        return Run({"sql", "--data", m_data, "--tenant", tenant}, statement + "\n").out.trimmed();
    }

    void ConnectOnline(TfrmCache& cache)
    {
        for (int attempt = 0; attempt < 100 && !cache.Connect(true); ++attempt)
            QThread::msleep(100);
        ASSERT_TRUE(cache.IsOnline()) << cache.LastError().toStdString();
    }

    void StartOnline()
    {
        Enrol();
        m_program.Serve(m_port);
        ConnectOnline(*m_cache);
        ASSERT_TRUE(m_cache->UpdateCache({}, {}, false)) << m_notices.join('\n').toStdString();
    }

    QString m_data = m_folder.filePath("data");
    testing::ServerProcess m_program{m_data, kPassword};
    quint16 m_port = 0;
};

TEST_F(LoginTest, AWrongPasswordIsToldAndMarkedOnTheUser)
{
    StartOnline();
    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    // Enter in the user name moves on to the password: it is no try, and marks nobody.
    QTest::keyClick(&login->edtUserName(), Qt::Key_Return);
    EXPECT_TRUE(login->edtPassWord().hasFocus());
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Server("Select userName From TscUsers Where lastFailed Is Not Null"), R"({"rows":[]})");

    TypeAndOk(*login, "ZhaoMin", "not-the-password");
    EXPECT_EQ(m_notices, QStringList{kWrong});
    EXPECT_TRUE(login->isVisible()) << "the dialog stays open";
    EXPECT_FALSE(login->ResultOK());
    EXPECT_TRUE(login->edtUserName().hasFocus());
    EXPECT_EQ(m_cache->UserName(), "");
    EXPECT_FALSE(Server("Select lastFailed From TscUsers Where userName='zhaomin'").contains("null"));
    EXPECT_TRUE(Server("Select lastFailed From TscUsers Where userName='huangli'").contains("null"));

    // An unknown user marks nobody.
    TypeAndOk(*login, "nobody", kPassword);
    EXPECT_EQ(m_notices.size(), 2);
    EXPECT_EQ(Server("Select userName From TscUsers Where lastFailed Is Not Null"),
              R"({"rows":[{"userName":"zhaomin"}]})");
    EXPECT_TRUE(Server("Select logID From TscLog").contains(R"("rows":[])"));
}

TEST_F(LoginTest, APasswordInAnyCaseLogsInAndIsRecorded)
{
    StartOnline();
    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    TypeAndOk(*login, "HuangLi", kPassword.toUpper());
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_TRUE(login->ResultOK());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(m_cache->UserName(), "HuangLi");
    EXPECT_EQ(m_cache->EmpName(), "黄丽");
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Login", "User"), "HuangLi");

    EXPECT_FALSE(Server("Select lastSucceded From TscUsers Where userName='huangli'").contains("null"));
    EXPECT_TRUE(Server("Select lastSucceded From TscUsers Where userName='zhaomin'").contains("null"));
    const QString logged = Server("Select aspID,userName,computerName From TscLog");
    EXPECT_TRUE(logged.contains(R"("aspID":"Zero","userName":"HuangLi","computerName":")")) << logged.toStdString();
    EXPECT_FALSE(logged.contains(R"("computerName":"")")) << "the computer is named";

    // The cached users hold hashes: neither the password nor its folded form is in any cache file.
    for (const QString& file : QDir(m_client + "Cache").entryList({"*.dat"})) {
        const QByteArray packet = Inflate(ReadFile(m_client + "Cache/" + file), 1 << 30);
        for (const QString& password : {kPassword, kPassword.toCaseFolded()})
            for (const QByteArray& form :
                 {password.toUtf8(), QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)})
                EXPECT_FALSE(packet.contains(form)) << file.toStdString();
    }
}

TEST_F(LoginTest, OfflineTheCachedUsersLetInAndNothingIsWritten)
{
    StartOnline();
    m_program.Stop();
    m_cache = NewCache();
    ASSERT_FALSE(m_cache->Connect(true));

    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    TypeAndOk(*login, "zhaomin", "wrong");
    EXPECT_EQ(m_notices, QStringList{kWrong});
    // Enter on OK presses it.
    login->btbOk().setFocus();
    QTest::keyClick(&login->btbOk(), Qt::Key_Return);
    EXPECT_EQ(m_notices, (QStringList{kWrong, kWrong}));
    // Enter goes from field to field, and in the last one, the server, is OK.
    login->edtPassWord().setFocus();
    QTest::keyClick(&login->edtPassWord(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&login->edtPassWord(), kPassword.toLower());
    QTest::keyClick(&login->edtPassWord(), Qt::Key_Return);
    ASSERT_TRUE(login->cboAspID().hasFocus());
    QTest::keyClick(&login->cboAspID(), Qt::Key_Return);
    ASSERT_TRUE(login->edtServer().hasFocus());
    EXPECT_FALSE(login->ResultOK());
    QTest::keyClick(&login->edtServer(), Qt::Key_Return);
    EXPECT_TRUE(login->ResultOK());
    EXPECT_EQ(m_notices.size(), 2);
    EXPECT_EQ(m_cache->UserName(), "zhaomin");
    EXPECT_EQ(m_cache->EmpName(), "赵敏");
    EXPECT_FALSE(m_cache->IsOnline());

    EXPECT_EQ(Server("Select userName From TscUsers Where lastFailed Is Not Null Or lastSucceded Is Not Null"),
              R"({"rows":[]})");
    EXPECT_EQ(Server("Select logID From TscLog"), R"({"rows":[]})");
}

TEST_F(LoginTest, ChangingTheTenantAtOkChecksTheUserAgainstItsUsers)
{
    ASSERT_EQ(Server("Insert Into TsrASPCustomers (aspID,customerNameBrief,linkMan,password,customerNameFull,status) "
                     "Values ('Shop_2','二号店','李','" +
                     kOtherPassword + "','二号店有限公司','U')"),
              R"({"ok":true})");
    ASSERT_EQ(Server("Update TsrASPCustomers Set status='C' Where aspID='Shop_2'"), R"({"ok":true})");
    Enrol("127.0.0.1", "Zero,Shop_2");
    m_program.Serve(m_port);
    ConnectOnline(*m_cache);
    ASSERT_TRUE(m_cache->UpdateCache({}, {}, false));
    m_cache->SetUserName("huangli");
    const int zeroUsers = m_cache->DataSets("TscUsers")->RecordCount();
    ASSERT_GT(zeroUsers, 1);
    QStringList progress;
    m_cache->SetProgress([&](const QString& message) { progress << message; });

    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    EXPECT_EQ(login->cboAspID().count(), 2) << "the tenants of the installation are offered";
    // Zero's password is not the new tenant's.
    TypeAndOk(*login, "Public", kPassword, "Shop_2");
    EXPECT_EQ(m_notices, QStringList{kWrong});
    EXPECT_EQ(m_cache->AspID(), "Shop_2");
    EXPECT_EQ(m_cache->DataSets("TscUsers")->RecordCount(), 1) << "the cache holds the new tenant's tables";
    EXPECT_EQ(m_cache->UserName(), "") << "the old tenant's identity is gone";
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Login", "AspID"), "Shop_2");

    TypeAndOk(*login, "Public", kOtherPassword);
    EXPECT_TRUE(login->ResultOK());
    EXPECT_EQ(m_cache->UserName(), "Public");
    EXPECT_TRUE(m_cache->IsAdmin());
    EXPECT_TRUE(Server("Select aspID From TscLog", "Shop_2").contains(R"("aspID":"Shop_2")"));
    EXPECT_EQ(Server("Select logID From TscLog"), R"({"rows":[]})") << "nothing went to the old tenant";
    EXPECT_TRUE(progress.isEmpty()) << "the change shows its own splash window, and gives the progress back";

    // A tenant that the server refuses changes nothing, and the user is not checked.
    m_notices.clear();
    const std::unique_ptr<TfrmLogin> again = ShowLogin();
    TypeAndOk(*again, "Public", kOtherPassword, "Nowhere");
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_NE(m_notices[0], kWrong);
    EXPECT_FALSE(again->ResultOK());
    EXPECT_TRUE(QTest::qWaitFor([&] { return again->cboAspID().hasFocus(); }, 2000)) << "the user fixes the tenant";
    EXPECT_EQ(m_cache->AspID(), "Shop_2");
}

TEST_F(LoginTest, ATenantSpelledInAnotherCaseIsTheOneInUse)
{
    StartOnline();
    // A change of tenant deletes every cache file; this one stays unless the cache is loaded afresh.
    WriteFileDurably(m_client + "Cache/Unchanged.dat", "kept");
    const std::unique_ptr<TfrmLogin> login = ShowLogin();
    TypeAndOk(*login, "HuangLi", kPassword, "zero");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_TRUE(login->ResultOK());
    EXPECT_EQ(m_cache->AspID(), "Zero");
    EXPECT_TRUE(QFile::exists(m_client + "Cache/Unchanged.dat"));
}

TEST_F(LoginTest, TheServerIsAskedForOnceOnFirstUseAndNeverAfterEnrolment)
{
    // Enrolled without a server: the first start asks, once however often it tries.
    Enrol("");
    m_program.Serve(m_port);
    QList<std::pair<QString, QString>> asked;
    std::optional<QString> answer;
    const auto prompt = [&](const QString& title, const QString& host) {
        asked.push_back({title, host});
        return answer;
    };
    m_cache->SetHostPrompt(prompt);
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_FALSE(m_cache->Connect(true));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, "请输入服务器的名称或IP地址");
    EXPECT_EQ(asked[0].second, "127.0.0.1");
    EXPECT_FALSE(IniFile(m_client + "Client.ini").Has("Login", "Host"));

    // Declined, the next start asks again; answered, it connects and the host is kept for later starts.
    m_cache = NewCache();
    m_cache->SetHostPrompt(prompt);
    answer = "127.0.0.1";
    ConnectOnline(*m_cache);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(m_cache->Host(), "127.0.0.1");
    EXPECT_EQ(IniFile(m_client + "Client.ini").Read("Login", "Host"), "127.0.0.1");
    m_cache = NewCache();
    m_cache->SetHostPrompt(prompt);
    ConnectOnline(*m_cache);
    EXPECT_EQ(asked.size(), 2);

    // An installation enrolled with its server never asks, even before its first connection.
    QFile::remove(m_client + "Client.ini");
    Enrol("127.0.0.1");
    m_cache = NewCache();
    m_cache->SetHostPrompt(prompt);
    ConnectOnline(*m_cache);
    EXPECT_EQ(asked.size(), 2);
}

} // namespace
} // namespace pellora
