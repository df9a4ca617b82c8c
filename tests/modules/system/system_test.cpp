// The tenant's set-up and its switching on, the message board, the register of tenants and the about box, through
// their real windows against the real server with the sample chain.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"
#include "runtime/forms/class_registry.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace pellora {
namespace {

// Drives the programs L01, L02 and L03 and the about box, and checks their effect in the widgets,
// in the cache m_cache and in rows read by SQL. The set-up tests hold these apart on purpose: a
// switch can show as on in the window while the server and the cache still have it off, until the
// question on closing is answered with yes. Tests that need a certain starting state make it
// first, by switching the system off or inserting tenants, and then open the window. Counts are
// compared with those taken at the start, so the content of the sample may vary.
class SystemTest : public PartnersTest {
protected:
    // Hides the fixture's static method of the same name, so it has to call that one itself, and
    // does so before anything else.
    static void SetUpTestSuite()
    {
        PartnersTest::SetUpTestSuite();
        // The set-up opens the warehouses of the stock package, as the program, which loads every package, does.
        static QLibrary stock(QFileInfo(MODULE_PACKAGE).dir().filePath("qxStock.bpl"));
        // Loads the package only if it is not loaded yet. The library object is static and so
        // stays for the whole run, as do the classes that the package brings.
        ASSERT_TRUE(stock.isLoaded() || stock.load()) << stock.errorString().toStdString();
    }

    // Asks the server instead of the cache, so a test can tell what is stored from what the client
    // believes. The field name becomes part of the statement; the tenant is passed as an argument.
    QString Configuration(const QString& field)
    {
        return Value("Select " + field + " From TssConfiguration Where aspID=%A%", {{"A", m_cache->AspID()}});
    }
    /// Switches the tenant's system off on the server, and brings this client's copy up to date.
    void SwitchOff()
    {
        ASSERT_TRUE(m_cache->ExeSql(
            ComposeSql("Update TssConfiguration Set IsEnabled=0 Where aspID=%A%", {{"A", m_cache->AspID()}})))
            << m_cache->LastError().toStdString();
        // The statement above changes only the server. Without this refresh the client would go on
        // with its old copy, and a window opened next would show the system as on.
        ASSERT_TRUE(m_cache->UpdateCache({}, "TssConfiguration", false));
        ASSERT_FALSE(m_cache->GetConfig().isEnabled);
    }
    QStringList VisibleTabs() const
    {
        auto& pages = Child<QTabWidget>("PageControl1");
        QStringList tabs;
        // count() includes the hidden pages, so each one is asked whether it is visible.
        for (int i = 0; i < pages.count(); ++i)
            if (pages.isTabVisible(i))
                tabs << pages.tabText(i);
        return tabs;
    }
    /// Another installation of the chain, as a second shop's computer would be, with its cache brought up to date.
    std::unique_ptr<TfrmCache> SecondClient()
    {
        auto other = std::make_unique<TfrmCache>();
        const QString folder = m_second.path() + '/';
        // The second client gets the same installation file but a folder of its own, so the two
        // don't share the files they keep there.
        QFile::copy(s_folder->filePath("Installation.ini"), folder + "Installation.ini");
        other->SetAppPath(folder);
        other->SetTimeLimit(5s);
        other->SetNotifier([](const QString&) {});
        // Connecting comes before the update, which needs the server.
        EXPECT_TRUE(other->Connect(true));
        EXPECT_TRUE(other->UpdateCache({}, {}, false));
        return other;
    }

    // A member of the fixture, so the folder outlives the client that a test holds in a local
    // variable.
    QTemporaryDir m_second;
};

// Opens the window twice: once to close it untouched, once to change a switch and save it by way
// of the question.
TEST_F(SystemTest, AnEnabledSystemShowsOnlyItsSwitchesAndKeepsWhatIsSaved)
{
    ASSERT_TRUE(m_cache->GetConfig().isEnabled);
    // Read first, so that the test works whichever way the sample has the switch set.
    const bool noPrice = m_cache->GetConfig().noPrice;
    TfrmBasic& window = OpenWindow("L01");
    Grab("system-init-enabled");
    EXPECT_EQ(VisibleTabs(), QStringList{"进销存参数"});
    EXPECT_FALSE(Child<QPushButton>("spbStart").isVisible());
    EXPECT_FALSE(Child<QWidget>("grpClosingDay").isEnabled());
    // Only the beginning is compared, because the time of the switching on follows.
    EXPECT_TRUE(Child<QLabel>("lblStatus").text().startsWith("系统 [ 已启用 ]     启用时间 [ "));

    // Closing what was not changed asks nothing.
    {
        // Lives only in this block, so that the second answerer further down starts with no texts
        // and is the only one at work.
        MessageBoxAnswerer answerer(AnswerYes);
        window.close();
        QTest::qWait(50);
        EXPECT_EQ(answerer.Texts(), QStringList());
        EXPECT_FALSE(window.isVisible());
    }

    OpenWindow("L01");
    auto& box = Child<QCheckBox>("chkNoPrice");
    EXPECT_EQ(box.isChecked(), noPrice);
    // Clicks near the left edge, at half height, where the box is. The middle of a wide check box
    // can lie beyond its caption, where a click does nothing.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    MessageBoxAnswerer answerer(AnswerYes);
    Key(Qt::Key_Escape);
    EXPECT_EQ(answerer.Texts(), QStringList{"是否保存当前所作的修改?"});
    // The server keeps the switch as 0 or 1, so a former true is expected as "0" and a former
    // false as "1".
    EXPECT_EQ(Configuration("NoPrice"), noPrice ? "0" : "1");
    EXPECT_EQ(m_cache->GetConfig().noPrice, !noPrice);
    // The saved change must not stay pending in the cache, or it could be sent again.
    EXPECT_EQ(m_cache->DataSets("TssConfiguration")->ChangeCount(), 0);
    EXPECT_EQ(m_notices, QStringList());
}

// Switches the system on twice, declining to save the first time and agreeing the second, then
// looks at the result from another client and from a reopened window.
TEST_F(SystemTest, SwitchingTheSystemOnIsStoredOnlyWhenSavedAndASecondClientSeesIt)
{
    SwitchOff();
    // Kept to show at the end that switching on did not touch the closing period.
    const QString closingYear = Configuration("ClosingYear");
    {
        TfrmBasic& window = OpenWindow("L01");
        EXPECT_EQ(VisibleTabs(), (QStringList{"进销存参数", "基本资料", "货品定义", "期初帐目"}));
        EXPECT_EQ(Child<QLabel>("lblStatus").text(), "系统 [ 未启用 ] ");
        Child<QPushButton>("spbStart").click();
        // The window takes the set-up pages away at once, although nothing has been stored yet.
        EXPECT_EQ(VisibleTabs(), QStringList{"进销存参数"});
        EXPECT_TRUE(Child<QLabel>("lblStatus").text().startsWith("系统 [ 已启用 ]"));
        // Declined: the system stays off.
        MessageBoxAnswerer answerer([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
        window.close();
        QTest::qWait(50);
        EXPECT_EQ(answerer.Texts(), QStringList{"是否保存当前所作的修改?"});
        EXPECT_EQ(Configuration("IsEnabled"), "0");
        // Both the server and the cache must still say off, so the press of the button alone
        // changed nothing outside the window.
        EXPECT_FALSE(m_cache->GetConfig().isEnabled);
    }

    TfrmBasic& window = OpenWindow("L01");
    Grab("system-init");
    // The closing day of the user's choice.
    auto& ownDay = Child<QRadioButton>("RadioButton2");
    auto& day = Child<QSpinBox>("SpinEdit1");
    // The day can be entered only after the button for an own day is chosen, hence the click
    // before setValue.
    EXPECT_FALSE(day.isEnabled());
    ownDay.click();
    EXPECT_TRUE(day.isEnabled());
    day.setValue(25);

    // A set-up program opens through the factory, and what it does is its own.
    bool opened = false;
    // Queued before the click below, because the click opens a modal window and does not return
    // until that window closes. The timer fires inside the modal event loop, notes the table and
    // closes the window.
    QTimer::singleShot(0, [&] {
        // If some other window, or none, is active, the cast gives null and opened stays false.
        if (auto* setUp = qobject_cast<TfrmDocument*>(QApplication::activeModalWidget())) {
            opened = setUp->TableName() == "TstWarehouses";
            setUp->close();
        }
    });
    Child<QPushButton>("spbA01").click();
    EXPECT_TRUE(opened);

    Child<QPushButton>("spbStart").click();
    MessageBoxAnswerer answerer(AnswerYes);
    window.close();
    QTest::qWait(50);
    // One question covers both changes, the closing day and the switch.
    EXPECT_EQ(answerer.Texts(), QStringList{"是否保存当前所作的修改?"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Configuration("IsEnabled"), "1");
    EXPECT_EQ(Configuration("ClosingDay"), "25");
    EXPECT_FALSE(Configuration("DateEnabled").isEmpty());
    // The period is the closing's to move, and stays as it was.
    EXPECT_EQ(Configuration("ClosingYear"), closingYear);
    EXPECT_TRUE(m_cache->GetConfig().isEnabled);

    // Created after the save, so what it knows of the new settings comes from the server and not
    // from the first client's cache.
    const std::unique_ptr<TfrmCache> second = SecondClient();
    EXPECT_TRUE(second->GetConfig().isEnabled);
    EXPECT_EQ(second->GetConfig().ClosingDay, 25);

    // Reopened, the choice is there and the set-up is over.
    OpenWindow("L01");
    EXPECT_TRUE(Child<QRadioButton>("RadioButton2").isChecked());
    EXPECT_EQ(Child<QSpinBox>("SpinEdit1").value(), 25);
    EXPECT_EQ(VisibleTabs(), QStringList{"进销存参数"});
    EXPECT_FALSE(Child<QPushButton>("spbStart").isVisible());
    EXPECT_EQ(m_notices, QStringList());
}

// Follows a message from its number through a refused save and a stored one to the search that
// finds it again.
TEST_F(SystemTest, AMessageIsNumberedSignedByTheOrganisationAndStoredAsTyped)
{
    TfrmDocument& window = Open("L02");
    MessageBoxAnswerer answerer(AnswerYes);
    Key(Qt::Key_F1);
    const QString number = Edit("messageNo").text();
    EXPECT_FALSE(number.isEmpty());
    m_cache->SetUserName("Public");
    // The field shows the organisation's name, while the stored row holds its key, as the check of
    // orgID further down shows.
    EXPECT_EQ(Edit("orgID").text(), m_cache->OrgName());

    // Subject and text are both required, and both are named at once.
    Key(Qt::Key_F3);
    ASSERT_FALSE(answerer.Texts().isEmpty());
    // The two complaints arrive in one text, parted by a carriage return.
    EXPECT_EQ(answerer.Texts().last(), "[ 主题 ]不允许为空！\r[ 内容 ]不允许为空！");
    // A refused save leaves the new record open, so the same entry is completed below and keeps
    // its number.
    EXPECT_EQ(window.State(), TqxState::isInsert);

    const QString subject = "周末'促销%,通知";
    // The line break has to survive as well as the apostrophes and the per cent sign.
    const QString text = "各店：\n周六起全场 8 折，'会员'再减 5%,请知悉。";
    Type("subject", subject);
    // The text is a field of several lines and not a line edit, so it is filled through the widget
    // itself.
    auto& memo = Child<QPlainTextEdit>("memtext");
    memo.setFocus();
    memo.setPlainText(text);
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = Value("Select messageID From TmlMessages Where messageNo=%N% And aspID=%A%",
                              {{"N", number}, {"A", m_cache->AspID()}});
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(Value("Select subject From TmlMessages Where messageID=%K%", {{"K", key}}), subject);
    EXPECT_EQ(Value("Select text From TmlMessages Where messageID=%K%", {{"K", key}}), text);
    EXPECT_EQ(Value("Select orgID From TmlMessages Where messageID=%K%", {{"K", key}}), m_cache->OrgID());

    // Found again by a part of its subject; the list names the organisation.
    window.Clear();
    // The part searched for starts with the apostrophe and ends with the per cent sign of the
    // subject, so the search must get both through its condition and still find the row.
    Type("subject", "'促销%");
    // Triggers the menu's action directly, as an opened menu would wait for the user.
    window.popFind()->findChild<QAction*>("N1")->trigger();
    DataSet& rows = *window.GetDataSet();
    ASSERT_EQ(rows.RecordCount(), 1);
    window.spbShowHide()->click();
    EXPECT_EQ(window.MasterGrid()->Cells(1, 1), number);
    // CellText gives what the column shows, here the name found for the organisation's key.
    EXPECT_EQ(window.MasterGrid()->CellText(2, 1), m_cache->OrgName());
    Grab("messages-list");
}

// Takes one tenant through its life: registered with status U, approved to C, opened back to U,
// changed and deleted. Each step needs the status left by the one before.
TEST_F(SystemTest, ATenantIsRegisteredApprovedOnlyOnceAndDeletedWithItsData)
{
    TfrmDocument& window = Open("L03");
    Grab("tenants");
    DataSet& rows = *window.GetDataSet();
    ASSERT_TRUE(rows.IsOpen());
    const int listed = rows.RecordCount();
    MessageBoxAnswerer answerer(AnswerYes);

    // Ends with F3 and does not check the outcome, because the first call must be stored and the
    // second refused; each caller checks for itself.
    const auto fill = [&](const QString& id) {
        Key(Qt::Key_F1);
        ASSERT_EQ(window.State(), TqxState::isInsert);
        // The id can be typed only while the tenant is new; after saving, and later in editing,
        // the field is read-only.
        EXPECT_FALSE(Edit("aspid").isReadOnly());
        Type("aspid", id);
        Type("customerNameBrief", "杭州'丝路%,服饰");
        Type("linkMan", "钱红");
        Type("password", "Silk-road-9");
        Type("customerNameFull", "杭州丝路服饰有限公司");
        Type("tel", "0571-88886666");
        Key(Qt::Key_F3);
    };
    fill("silkroad");
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_TRUE(Edit("aspid").isReadOnly());
    EXPECT_EQ(Edit("password").echoMode(), QLineEdit::Password);
    EXPECT_EQ(Value("Select customerNameBrief From TsrASPCustomers Where aspID=%K%", {{"K", "silkroad"}}),
              "杭州'丝路%,服饰");
    EXPECT_EQ(Value("Select status From TsrASPCustomers Where aspID=%K%", {{"K", "silkroad"}}), "U");
    EXPECT_EQ(rows.RecordCount(), listed + 1);

    // The same id again, in other letters, is refused before anything is sent.
    fill("SilkRoad");
    EXPECT_EQ(answerer.Texts().last(), "'SilkRoad'已存在，请修改！");
    // The refused entry is still open, so F4 has to drop it before the list is back at one more
    // than at the start.
    EXPECT_EQ(window.State(), TqxState::isInsert);
    Key(Qt::Key_F4);
    EXPECT_EQ(rows.RecordCount(), listed + 1);
    // Makes the stored tenant current again after the dropped entry, so that F12 below acts on it.
    ASSERT_TRUE(rows.Locate("aspID", "silkroad"));
    window.FillText();

    // Approved, the tenant's database is made, and the tenant is neither changed nor deleted.
    auto& approve = *window.findChild<QToolButton*>("spbConfirm");
    EXPECT_EQ(approve.text(), "审核F12");
    Key(Qt::Key_F12);
    EXPECT_EQ(Value("Select status From TsrASPCustomers Where aspID=%K%", {{"K", "silkroad"}}), "C");
    // The caption names what the next press will do, so it changes along with the status.
    EXPECT_EQ(approve.text(), "反审核F12");
    EXPECT_TRUE(window.findChild<QLabel*>("imgChecked")->isVisible());
    Grab("tenants-approved");
    Key(Qt::Key_F2);
    EXPECT_EQ(answerer.Texts().last(), "资料已审核，不允许修改或删除");
    EXPECT_EQ(window.State(), TqxState::isBrowser);
    Key(Qt::Key_F5);
    EXPECT_EQ(answerer.Texts().last(), "资料已审核，不允许修改或删除");
    const QDir data(s_server->Data() + "/tenants");
    // A function and not a list, because the folder is looked at twice: after approval, when files
    // must exist, and after deletion, when none may be left.
    const auto tenantFiles = [&] { return data.entryList({"*silkroad*"}, QDir::Files, QDir::Name); };
    EXPECT_FALSE(tenantFiles().isEmpty()) << data.entryList().join(' ').toStdString();

    // Approving again opens it; then its other fields may change, and it may go, with its database.
    approve.click();
    EXPECT_EQ(Value("Select status From TsrASPCustomers Where aspID=%K%", {{"K", "silkroad"}}), "U");
    Key(Qt::Key_F2);
    EXPECT_TRUE(Edit("aspid").isReadOnly());
    // With the status back at U the other fields can be changed, while the id stays fixed.
    Type("linkMan", "孙亮");
    Key(Qt::Key_F3);
    EXPECT_EQ(Value("Select linkMan From TsrASPCustomers Where aspID=%K%", {{"K", "silkroad"}}), "孙亮");
    Key(Qt::Key_F5);
    EXPECT_EQ(Value("Select count(*) From TsrASPCustomers Where aspID=%K%", {{"K", "silkroad"}}), "0");
    // Deleting the tenant must take its files away too, not just its row in the register.
    EXPECT_EQ(tenantFiles(), QStringList());
    EXPECT_EQ(rows.RecordCount(), listed);
    EXPECT_EQ(m_notices, QStringList());
}

// Puts three tenants in the register by SQL before the window opens, then searches by parts of
// their names.
TEST_F(SystemTest, TheRegistersSearchFindsAmongAllTheOperatorsTenants)
{
    // Two names share the beginning with the apostrophe and the third does not, so a search can
    // find too few as well as too many.
    for (const auto& [id, name] :
         {std::pair{"findme_a", "查找'测试甲"}, {"findme_b", "查找'测试乙"}, {"other_c", "别的公司"}})
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(
            "Insert Into TsrASPCustomers (aspID, customerNameBrief, linkMan, password, customerNameFull, status) "
            "Values (%I%, %N%, '钱红', 'Find-me-9', %N%, 'U')",
            {{"I", id}, {"N", name}})))
            << m_cache->LastError().toStdString();
    TfrmDocument& window = Open("L03");
    DataSet& rows = *window.GetDataSet();
    const int listed = rows.RecordCount();
    MessageBoxAnswerer answerer(AnswerYes);
    // Clears the fields first, so that no condition of the previous search stays in force. An
    // empty name leaves them all blank and searches without a condition.
    const auto find = [&](const QString& name) {
        window.Clear();
        if (!name.isEmpty())
            Type("customerNameBrief", name);
        window.popFind()->findChild<QAction*>("N1")->trigger();
        QStringList found;
        for (const Row row : rows)
            found << row.Text("aspID").trimmed();
        // Sorted, so that the expectation does not depend on the order in which the rows arrive.
        found.sort();
        return found;
    };
    EXPECT_EQ(find("查找'测试").join(','), "findme_a,findme_b");
    EXPECT_EQ(find("别的").join(','), "other_c");
    // A search without conditions must bring back as many tenants as the window listed on opening.
    EXPECT_EQ(find({}).size(), listed);
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(SystemTest, TheTenantInUseIsNotDeleted)
{
    TfrmDocument& window = Open("L03");
    DataSet& rows = *window.GetDataSet();
    // Letter case is ignored, as the register treats ids that differ only in case as the same
    // tenant.
    if (!rows.Locate("aspID", m_cache->AspID(), loCaseInsensitive)) {
        // The register of the sample does not list its operator: it is put in as any tenant would be.
        MessageBoxAnswerer answerer(AnswerYes);
        Key(Qt::Key_F1);
        Type("aspid", m_cache->AspID());
        Type("customerNameBrief", "运营方");
        Type("linkMan", "系统管理员");
        Type("password", kChainPassword);
        Type("customerNameFull", "运营方");
        Key(Qt::Key_F3);
        // The tenant has to be stored before the deletion is tried, or F5 would meet an unfinished
        // entry.
        ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    }
    // A new answerer, so that texts from the entry above do not mix with those of the deletion.
    MessageBoxAnswerer answerer(AnswerYes);
    Key(Qt::Key_F5);
    // The refusal is the only text, so the window does not even ask whether to delete.
    EXPECT_EQ(answerer.Texts(), QStringList{"不能删除当前正在使用的公司资料"});
    EXPECT_NE(Value("Select count(*) From TsrASPCustomers Where aspID=%K%", {{"K", m_cache->AspID()}}), "0");
}

// Makes a new box for each of the three ways to close it. Qt::Key_unknown is no key to press here
// but marks the round that clicks the button.
TEST_F(SystemTest, TheAboutBoxClosesWithEnterEscapeAndItsButton)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_unknown}) {
        SCOPED_TRACE(int(key));
        // Made by its registered class name and without a parent, so the unique_ptr owns it and
        // destroys it at the end of the round.
        std::unique_ptr<QObject> made(FindClass("TfrmAbout").make(nullptr));
        auto* about = qobject_cast<TfrmBasic*>(made.get());
        ASSERT_NE(about, nullptr);
        about->FormCreate();
        about->SetCache(m_cache.get());
        about->show();
        about->activateWindow();
        // The application has a focus widget only while one of its windows is active, and the keys
        // below are sent to that widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(about));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(about->windowTitle(), "系统信息");
        EXPECT_NE(about->findChild<QLabel*>("lblEdition"), nullptr);
        if (key == Qt::Key_unknown)
            about->findChild<QPushButton*>("spbOK")->click();
        else
            QTest::keyClick(QApplication::focusWidget(), key);
        // Checked at once and without waiting, so each way must close the box before its event
        // returns.
        EXPECT_FALSE(about->isVisible());
    }
}

} // namespace
} // namespace pellora
