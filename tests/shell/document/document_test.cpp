// The table window against the real server: a code table's life from insert to delete, the refusals before and
// after a save, opening on a key, the list, the moves, and the search within the user's scopes.

#include "runtime/forms/class_registry.h"
#include "shell/document/document_parts.h"
#include "tests/shell/document/document_fixture.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"

#include <gmock/gmock.h>

#include <QMenu>
#include <QToolButton>

namespace pellora {
namespace {

// Registers five test windows under names that are "Tfrm" plus the object names in the fixture's
// program rows, then drives them by key and mouse against a served chain. The tests press F1 to
// insert, F2 to edit, F3 to save, F4 to cancel, F5 to delete, F9 for the next row and F11 to
// print. They compare the editors, the cached table shared through m_cache and the server's own
// rows. Rows that stand for another client's work go in through ExeSql, which leaves the cached
// rows as they were. The server outlives a single test, so a test that stops it must serve it
// again.
const DocumentRegistration colors{"TfrmDocumentColors", TestColors};
const DocumentRegistration shoeTrees{"TfrmDocumentShoeTrees", TestShoeTrees};
const DocumentRegistration vips{"TfrmDocumentVips", TestVips};
const FormRegistration<TfrmTestGifts> gifts{"TfrmDocumentGifts"};
const FormRegistration<TfrmTestOrganisations> organisations{"TfrmDocumentOrganisations"};

/// Answers Yes to a question, and any notice with its one button.
void Yes(QMessageBox& box)
{
    // A button counts as Yes by its role or by its standard identity, so a question with buttons
    // of its own captions is answered too.
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::YesRole || box.standardButton(button) == QMessageBox::Yes) {
            button->click();
            // Returning here keeps the default button below from being clicked as well once the
            // question has its answer.
            return;
        }
    // Reached when no button means Yes, as with a plain notice. The box must have a default
    // button, for the pointer is used unchecked.
    box.defaultButton()->click();
}

TEST(DocumentNumbering, TheCodeAfterTheLargest)
{
    // The number keeps its leading zeros, so 0099 gives 0100, and grows past its width when it
    // must, so 9999 gives 10000. No code yet starts at 0001, and a largest code with a letter in
    // it, A001, gives no proposal at all.
    for (const auto& [largest, next] : {std::pair{"0099", "0100"}, {"", "0001"}, {"A001", ""}, {"9999", "10000"}})
        EXPECT_EQ(document::NextCode(largest), next) << largest;
}

using DocumentWindowTest = DocumentTest;

TEST_F(DocumentWindowTest, ACodeTableIsInsertedEditedFoundAndDeleted)
{
    TfrmDocument& window = Open("T11", "Public");
    Grab("editors");
    DataSet& colours = *m_cache->DataSets("TbsColors");
    // The count, filter and order are noted before anything is changed; the end of the test holds
    // the shared table to them after the window closes.
    const int before = colours.RecordCount();
    const QString filter = colours.FilterText();
    const QList<SortKey> order = colours.Order();
    // Asked of the server and within the tenant, since the proposal on insert is expected to
    // follow the tenant's largest stored code.
    const QString largest = Value("Select Max(colorNo) From TbsColors Where AspID=%A%", {{"A", m_cache->AspID()}});

    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    EXPECT_EQ(Edit("colorNo").text(), document::NextCode(largest));
    Grab("insert");
    // A single quote, a percent sign, a comma and a double quote in one name: each has a meaning
    // in SQL text, a pattern or a list, so a value spliced in without quoting would fail or come
    // back changed.
    const QString name = "米白'50%,浅\"色";
    Type("colorName", name);
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Value("Select colorName From TbsColors Where colorNo=%C%", {{"C", Edit("colorNo").text()}}), name);
    // A saved row must leave no pending change in the shared table, or a later save from another
    // window could send it again.
    EXPECT_EQ(colours.ChangeCount(), 0);

    // A code that the tenant uses already is refused as the user leaves the field, and the row's own comes back.
    const QString mine = Edit("colorNo").text();
    // Row 0 serves as the code in use, so the table must already hold a colour besides the one
    // just inserted.
    const QString taken = colours.At(0).Text("colorNo");
    Key(Qt::Key_F2);
    Type("colorNo", taken);
    // The check runs as the focus leaves the field, so without this Tab the duplicate would not
    // yet be reported.
    Key(Qt::Key_Tab);
    EXPECT_EQ(answerer.Texts().last(), "[ " + taken + " ]已经存在！");
    EXPECT_EQ(Edit("colorNo").text(), mine);
    Key(Qt::Key_F4);

    // A search while a new record is being entered would replace the rows under it: refused, the record kept.
    Key(Qt::Key_F1);
    // Counted with the unsaved row included, so the later comparison shows that the refused search
    // did not drop it.
    const int withNew = colours.RecordCount();
    window.popFind()->actions().front()->trigger();
    EXPECT_EQ(answerer.Texts().last(), "请先[ 保存 ]或[ 取消 ]上一步操作");
    EXPECT_EQ(window.State(), TqxState::isInsert);
    EXPECT_EQ(colours.RecordCount(), withNew);
    Key(Qt::Key_F4);

    // Both required fields at once, in one refusal.
    Key(Qt::Key_F1);
    // Empties the proposed code as well; F1 may have filled it in, and then just the name would be
    // missing.
    Type("colorNo", "");
    Type("colorName", "");
    Key(Qt::Key_F3);
    // The reasons are joined by a carriage return, character 13. One missing field would give none
    // and two give exactly one, so the count proves that both are named in the same message.
    EXPECT_EQ(answerer.Texts().last().count(QChar(13)), 1) << answerer.Texts().last().toStdString();
    EXPECT_EQ(window.State(), TqxState::isInsert);
    Key(Qt::Key_F4);
    // The one extra row is the colour saved above; the cancelled inserts and the cancelled edit
    // have added nothing.
    EXPECT_EQ(colours.RecordCount(), before + 1);

    // The search finds the quote as typed; the list shows what it found.
    window.Clear();
    // An inner piece of the name, with text before and after it, so the search has to match
    // anywhere in the field and not just at its start.
    Type("colorName", "'50%,");
    window.popFind()->findChild<QAction*>("N1")->trigger();
    EXPECT_EQ(colours.RecordCount(), 1);
    EXPECT_EQ(colours.At(0).Text("colorName"), name);
    window.spbShowHide()->click();
    EXPECT_TRUE(window.MasterGrid()->isVisible());
    // Column 1 shows the code, ahead of the columns that the specification lists, so the name
    // stands in column 2.
    EXPECT_EQ(window.MasterGrid()->Cells(1, 1), mine);
    Grab("list");
    window.spbShowHide()->click();

    // Deleted after the question, on the server too.
    Key(Qt::Key_F5);
    // Value gives an empty text when no row answers, which is how the deletion shows here.
    EXPECT_EQ(Value("Select colorName From TbsColors Where colorNo=%C%", {{"C", mine}}), "");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();

    // Sorted by the name's title, the shared table gets its own order back as the window closes.
    window.MasterGrid()->TitleSort(2);
    // The sort must really have changed the order; otherwise the check after closing would pass
    // without anything having been restored.
    ASSERT_NE(colours.Order(), order);
    window.close();
    EXPECT_EQ(colours.FilterText(), filter);
    EXPECT_EQ(colours.Order(), order);
    EXPECT_EQ(colours.RecordCount(), before);
}

TEST_F(DocumentWindowTest, ARowThatOthersReferToIsNotDeletedAndNotAsked)
{
    const QString used = Value("Select Top 1 colorID From TbsStyleColors Where AspID=%A%", {{"A", m_cache->AspID()}});
    // Without a colour that some style uses there would be no reference to refuse the deletion,
    // and the test would prove nothing.
    ASSERT_FALSE(used.isEmpty());
    DataSet& colours = *m_cache->DataSets("TbsColors");
    const int all = colours.RecordCount();
    TfrmDocument& window = Open("T11", "Public", used);
    EXPECT_EQ(colours.Get("colorID").Text(), used) << "it stands on the key's row";
    EXPECT_EQ(colours.RecordCount(), all) << "and the shared rows stay whole";
    // The stored code may carry padding blanks that the editor does not show, hence the trim
    // before comparing.
    EXPECT_EQ(Edit("colorNo").text(), colours.Get("colorNo").Text().trimmed());
    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F5);
    // The whole list of messages is compared, so a question asked before the refusal would fail
    // here too.
    EXPECT_EQ(answerer.Texts(), QStringList{"本资料已被后续资料引用，不允许删除！"});
    // The key is read back from the server, since a row still in the cache would not show that the
    // server kept it.
    EXPECT_FALSE(Value("Select colorID From TbsColors Where colorID=%K%", {{"K", used}}).isEmpty());
    window.close();
}

TEST_F(DocumentWindowTest, AKeyThatNamesNoRowShowsNoRecordAndLeavesTheSharedRowsWhole)
{
    DataSet& colours = *m_cache->DataSets("TbsColors");
    const int all = colours.RecordCount();
    TfrmDocument& window = Open("T11", "Public", "{99999999-0000-0000-0000-000000000000}");
    EXPECT_EQ(Edit("colorNo").text(), "");
    EXPECT_EQ(Edit("colorName").text(), "");
    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F2);
    // With no current record, F2 has nothing to edit: the window gives its reason and, as the next
    // check shows, stays in browse state.
    EXPECT_EQ(answerer.Texts(), QStringList{"没有任何可以修改的数据，请先查询"});
    EXPECT_EQ(window.State(), TqxState::isBrowser);
    // Nothing to print either: the window asks nothing and shows nothing.
    Key(Qt::Key_F11);
    // Still the one message from F2, so F11 added neither a question nor a notice.
    EXPECT_EQ(answerer.Texts().size(), 1);
    window.close();
    EXPECT_EQ(colours.RecordCount(), all);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(DocumentWindowTest, PrintingNeedsItsRight)
{
    // A shop manager may insert and edit gifts, but not print them.
    Open("T12", "huangli");
    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F11);
    // One message and no more: the right is refused before the window asks anything else about
    // printing.
    EXPECT_EQ(answerer.Texts(), QStringList{"你没有执行此项操作的权限"});
}

TEST_F(DocumentWindowTest, ASaveTheServerRefusesLeavesTheWindowEditingAndTheCacheAsItWas)
{
    TfrmDocument& window = Open("T11", "Public");
    DataSet& colours = *m_cache->DataSets("TbsColors");
    const int before = colours.RecordCount();
    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F1);
    Type("colorNo", "Z-01");
    Type("colorName", "后来的颜色");
    // Leaves the name field while Z-01 is still free. The code was checked when the focus moved on
    // to the name, so the window's own check has passed and the conflict is left for the server to
    // find.
    Key(Qt::Key_Tab);
    // Another client takes the code after the window checked it.
    ASSERT_TRUE(m_cache->ExeSql(
        ComposeSql("Insert Into TbsColors (colorID, aspID, colorNo, colorName, creator, dateCreated, status) Values "
                   "('{11111111-2222-3333-4444-555555555555}', %A%, 'Z-01', '别人的颜色', 'Public', '2024-05-07', 'N')",
                   {{"A", m_cache->AspID()}})));
    // The window believes the code is free, so this save reaches the server and is refused there.
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isInsert);
    EXPECT_EQ(m_notices.size(), 1);
    EXPECT_EQ(Edit("colorName").text(), "后来的颜色");
    EXPECT_EQ(colours.ChangeCount(), 0) << "nothing refused waits in the shared rows";

    // Too long for its column: a clear message, and nothing typed is lost.
    Type("colorNo", "Z-02");
    Type("colorName", QString(60, u'长'));
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isInsert);
    EXPECT_EQ(Edit("colorName").text(), QString(60, u'长'));

    // The same insert goes on after two refusals. Nothing is entered anew except the short name,
    // which shows that the window was still in a state that can be saved.
    Type("colorName", "后来的颜色");
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select colorName From TbsColors Where colorNo='Z-02'", {}), "后来的颜色");
    EXPECT_EQ(colours.ChangeCount(), 0);

    // Saved at closing as the save button would: refused, the window stays open with what was typed.
    Key(Qt::Key_F2);
    Type("colorName", QString(60, u'长'));
    // The Yes answerer accepts the offer to save, so closing runs into the same refusal as F3
    // would and has to be called off.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.State(), TqxState::isEdit);
    EXPECT_EQ(Edit("colorName").text(), QString(60, u'长'));
    EXPECT_EQ(colours.ChangeCount(), 0);

    // Declined at closing: the change is cancelled, and the shared rows keep none of it.
    Key(Qt::Key_F4);
    Key(Qt::Key_F2);
    Type("colorName", "不要的名称");
    // The question's default button is the one that declines, the opposite of what Yes picks for
    // it.
    MessageBoxAnswerer no([](QMessageBox& box) { box.defaultButton()->click(); });
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(colours.ChangeCount(), 0);
    // An edit left open on the shared table would hold up or be posted by whichever window uses it
    // next.
    EXPECT_FALSE(colours.IsEditing());
    // The window's own row; the other client's is not in this client's cache until it is loaded again.
    EXPECT_EQ(colours.RecordCount(), before + 1);
}

TEST_F(DocumentWindowTest, ADeleteTheServerRefusesBringsTheRowBack)
{
    TfrmDocument& window = Open("T13", "Public");
    DataSet& trees = *m_cache->DataSets("TbsShoeTrees");
    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F1);
    Type("ShoeTreeNo", "D-01");
    Type("ShoeTreeName", "别人删掉的楦头");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    // Counted after the save, so it includes the new row and the same number must be there again
    // once the deletion fails.
    const int count = trees.RecordCount();
    // Another client deletes it first: the server has no row left to delete.
    ASSERT_TRUE(m_cache->ExeSql("Delete From TbsShoeTrees Where ShoeTreeNo='D-01'"));
    Key(Qt::Key_F5);
    // The server's reason may arrive as a notice or in a message box; adding the two lists accepts
    // either way while still demanding exactly two messages.
    EXPECT_EQ(m_notices.size() + answerer.Texts().size(), 2U) << "the question, then the server's reason";
    EXPECT_EQ(trees.RecordCount(), count);
    EXPECT_EQ(trees.ChangeCount(), 0);
    // Not just the number of rows comes back: the table stands on the restored row again, and the
    // editors show it.
    EXPECT_EQ(trees.Get("ShoeTreeNo").Text().trimmed(), "D-01");
    EXPECT_EQ(Edit("ShoeTreeName").text(), "别人删掉的楦头");
    EXPECT_EQ(window.State(), TqxState::isBrowser);
}

TEST_F(DocumentWindowTest, OfflineASaveIsRefusedWithWhatWasTypedAndStoredOnceTheServerIsBack)
{
    TfrmDocument& window = Open("T11", "Public");
    DataSet& colours = *m_cache->DataSets("TbsColors");
    const int before = colours.RecordCount();
    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F1);
    Type("colorNo", "Z-09");
    Type("colorName", "离线'的颜色");
    // The server goes away while the user types: the next statement finds it gone.
    s_server->Stop();
    // This statement fails and yields an empty text. Its purpose is to let the client discover the
    // loss, so that the window is offline before F3 is pressed.
    EXPECT_EQ(m_cache->GetValue("Select count(*) From TbsColors"), "");
    // Kept in a variable and asserted after the server is back. A failed ASSERT returns at once,
    // and here that would leave the shared server stopped for the tests that follow.
    const bool offline = !window.OnLine();
    Key(Qt::Key_F3);
    // The same port must be used again, for the client reconnects to the address it already has.
    s_server->Serve(s_port);
    testing::ServerProcess::WaitUntilServing(s_port);
    ASSERT_TRUE(offline);
    EXPECT_EQ(answerer.Texts(), QStringList{"对不起，无法连接服务器，请检查网络！"});
    EXPECT_EQ(window.State(), TqxState::isInsert);
    EXPECT_EQ(Edit("colorName").text(), "离线'的颜色");
    EXPECT_EQ(colours.ChangeCount(), 0) << "nothing waits in the shared rows for another window's save";

    // Connected again, the same save stores what was typed.
    QTest::mouseClick(window.spbConnect(), Qt::LeftButton);
    ASSERT_TRUE(window.OnLine()) << m_cache->LastError().toStdString();
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select colorName From TbsColors Where colorNo='Z-09'", {}), "离线'的颜色");
    // One row more than at the start: the refused attempt left no copy beside the row that was
    // stored in the end.
    EXPECT_EQ(colours.RecordCount(), before + 1);
    EXPECT_EQ(colours.ChangeCount(), 0);
}

TEST_F(DocumentWindowTest, NumberingFollowsTheLargestCodeOfTheTenant)
{
    TfrmDocument& window = Open("T13", "Public");
    MessageBoxAnswerer answerer(Yes);
    // A failed ASSERT inside this lambda ends the lambda, not the test, so the checks after it
    // still run.
    const auto insertAs = [&](const QString& code) {
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(
            "Insert Into TbsShoeTrees (ShoeTreeID, aspID, ShoeTreeNo, ShoeTreeName, creator, dateCreated, status) "
            "Values (newid(), %A%, %C%, '楦', 'Public', '2024-05-07', 'N')",
            {{"A", m_cache->AspID()}, {"C", code}})));
    };
    const QString largest =
        Value("Select Max(ShoeTreeNo) From TbsShoeTrees Where AspID=%A%", {{"A", m_cache->AspID()}});
    // Other tests of the suite work on the same table, so the first number can be expected just
    // when the tenant has no code at this moment.
    if (largest.isEmpty()) {
        Key(Qt::Key_F1);
        EXPECT_EQ(Edit("ShoeTreeNo").text(), "0001");
        Key(Qt::Key_F4);
    }
    // Written straight to the server and absent from the cached rows, so a proposal of 0100 shows
    // that the largest code is asked of the server.
    insertAs("0099");
    Key(Qt::Key_F1);
    EXPECT_EQ(Edit("ShoeTreeNo").text(), "0100");
    Key(Qt::Key_F4);
    // As text, A001 sorts after 0099 and becomes the largest code. It has to come second, since
    // from then on it hides the numeric one.
    insertAs("A001");
    Key(Qt::Key_F1);
    EXPECT_EQ(Edit("ShoeTreeNo").text(), "");
    Key(Qt::Key_F4);
    window.close();
}

TEST_F(DocumentWindowTest, DatesAndLookupsThatNameNothingRefuseTheSaveNamingThem)
{
    TfrmDocument& window = Open("T12", "Public");
    MessageBoxAnswerer answerer(Yes);
    Key(Qt::Key_F1);
    Type("presentName", "测试礼品");
    // Set directly instead of typed. The month and day lack their leading zeros, and the save is
    // expected to refuse that form.
    Edit("presentDate").setText("2024-5-7");
    Type("vipID", "没有这个会员");
    Key(Qt::Key_F3);
    // last() needs a list that is not empty, so the test stops here if the save raised no message.
    ASSERT_FALSE(answerer.Texts().isEmpty());
    EXPECT_THAT(answerer.Texts().last().toStdString(), ::testing::HasSubstr("[ 2024-5-7 ]不是一个合法的日期、时间！"));
    EXPECT_THAT(answerer.Texts().last().toStdString(), ::testing::HasSubstr("没有这个会员"));
    // The right form this time, but no such day: February 2024 ends on the 29th. The check has to
    // look at the calendar as well as the pattern.
    Edit("presentDate").setText("2024-02-30");
    // Empties the wrong customer name, which leaves the date as the reason for the second refusal.
    Type("vipID", "");
    Key(Qt::Key_F3);
    EXPECT_THAT(answerer.Texts().last().toStdString(), ::testing::HasSubstr("2024-02-30"));
    EXPECT_EQ(window.State(), TqxState::isInsert);
    Key(Qt::Key_F4);
    window.close();
}

TEST_F(DocumentWindowTest, NextOnTheLastRowSpeaksTheSecondTime)
{
    TfrmDocument& window = Open("T11", "Public");
    DataSet& colours = *m_cache->DataSets("TbsColors");
    MessageBoxAnswerer answerer(Yes);
    // From the first row, a table of five rows takes four moves to stand on its last. The fifth
    // press runs into the end silently, and the sixth brings the message.
    for (int move = 0; move < colours.RecordCount() - 1; ++move)
        Key(Qt::Key_F9);
    EXPECT_TRUE(answerer.Texts().isEmpty());
    Key(Qt::Key_F9);
    EXPECT_TRUE(answerer.Texts().isEmpty()) << "the move reaches the end";
    Key(Qt::Key_F9);
    EXPECT_EQ(answerer.Texts(), QStringList{"已到达最后一条记录"});
    window.close();
}

/// Gifts by five users of the chain, under one name, and one that names a VIP of another shop.
class DocumentSearchTest : public DocumentTest {
protected:
    void AddGift(const QString& creator, const QString& name, const QString& vip = {}, const QString& remark = {})
    {
        // Inserted on the server under a chosen creator, which a save through the window would not
        // allow. A failed ASSERT returns from this helper alone, and the calling test goes on.
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(
            "Insert Into TslVIPPresents (presentID, aspID, vipID, presentName, remark, creator, dateCreated, status) "
            "Values (newid(), %A%, %V%, %N%, %R%, %C%, '2024-05-07', 'N')",
            {{"A", m_cache->AspID()}, {"V", vip}, {"N", name}, {"R", remark}, {"C", creator}})))
            << m_cache->LastError().toStdString();
    }
    QStringList Creators(const DataSet& rows)
    {
        QStringList creators;
        for (const Row row : rows)
            creators << row.Text("creator");
        // Sorted so that the comparison does not depend on the order in which the server returns
        // the rows; expected lists must be sorted likewise.
        creators.sort();
        return creators;
    }
    void Find(TfrmDocument& window, const QString& name)
    {
        // Clears the criteria of an earlier search, which would otherwise narrow this one. Type
        // works on the fixture's current window, so the window passed in has to be that one.
        window.Clear();
        Type("presentName", name);
        window.popFind()->findChild<QAction*>("N1")->trigger();
    }
};

TEST_F(DocumentSearchTest, EachScopeShowsItsRows)
{
    const QString marker = "范围测试'的礼品";
    // The five gifts share one name, so the text matches them all and a difference between the
    // users' results comes from their scopes.
    for (const char* creator : {"zhaomin", "huangli", "wangfang", "liwei", "chenjing"})
        AddGift(creator, marker);
    const struct {
        const char* user;
        QStringList creators;
    } cases[] = {
        {"zhaomin", {"zhaomin"}},
        {"huangli", {"huangli", "zhaomin"}},
        {"chenjing", {"chenjing", "liwei"}},
        {"Public", {"chenjing", "huangli", "liwei", "wangfang", "zhaomin"}},
    };
    for (const auto& scope : cases) {
        TfrmDocument& window = Open("T12", scope.user);
        MessageBoxAnswerer answerer(Yes);
        // A piece from the middle of the marker, quote included, so the scope condition is tested
        // together with a text that needs quoting.
        Find(window, "'的礼");
        EXPECT_EQ(Creators(*window.GetDataSet()), scope.creators) << scope.user;
        EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
        window.close();
        // The window of one user is destroyed before the next round opens one for another, so that
        // no criteria or rows carry over.
        m_window.reset();
    }
}

TEST_F(DocumentSearchTest, AClickFindsItsRowByKeyAndALookupOutsideTheClerksShopIsShownAndKept)
{
    // A VIP of the other shop, whom a clerk of this one is not offered.
    const QString vip = Value("Select vipID From TbsVipCustomers Where orgID in (Select orgID From TbsOrganizations "
                              "Where orgName='上海南京路店')",
                              {});
    ASSERT_FALSE(vip.isEmpty());
    // The two gifts agree in name, creator and customer and differ in the remark, so a click that
    // found its row by the visible name could land on the wrong one.
    AddGift("zhaomin", "同名礼品", vip, "第一份");
    AddGift("zhaomin", "同名礼品", vip, "第二份");
    TfrmDocument& window = Open("T12", "zhaomin");
    MessageBoxAnswerer answerer(Yes);
    Find(window, "同名礼品");
    ASSERT_EQ(window.GetDataSet()->RecordCount(), 2);
    // The clerk's view of the customers is narrowed to the own shop and hides this one, so the
    // expected name has to be read from the unfiltered rows.
    const QString vipName = m_cache->DataSets("TbsVipCustomers")->Unfiltered().Lookup("vipID", vip, "name").Text();
    EXPECT_EQ(Edit("vipID").text(), vipName.trimmed());

    window.spbShowHide()->click();
    TqxGrid& list = *window.MasterGrid();
    // The order of two rows with the same name is not fixed. If At(1) is the second gift it stands
    // in list row 2, otherwise it is in row 1.
    const int second = window.GetDataSet()->At(1).Text("remark") == "第二份" ? 2 : 1;
    // The list's row 1 is the model's row 0: the titles stand in the header.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(second - 1, 1)).center());
    window.spbShowHide()->click();
    EXPECT_EQ(window.GetDataSet()->Get("remark").Text(), "第二份");
    EXPECT_EQ(Edit("remark").text(), "第二份");
    // The keys move in the list as the mouse does.
    window.spbShowHide()->click();
    // Moves to the other of the two rows: up from row 2, or down from row 1.
    Key(second == 2 ? Qt::Key_Up : Qt::Key_Down);
    window.spbShowHide()->click();
    EXPECT_EQ(Edit("remark").text(), "第一份");
    // Goes back to the second gift with the mouse, so the edit below starts from a row chosen in
    // the list.
    window.spbShowHide()->click();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(second - 1, 1)).center());
    window.spbShowHide()->click();

    Key(Qt::Key_F2);
    Type("presentName", "改过的礼品");
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    // The new name is unique, so it finds the edited gift. Its customer must be unchanged although
    // the clerk's own list does not offer her.
    EXPECT_EQ(Value("Select vipID From TslVIPPresents Where presentName='改过的礼品'", {}), vip);
    window.close();
}

TEST_F(DocumentSearchTest, ALookupKeyThatThisClientHasNotLoadedIsKeptWhenAnotherFieldIsSaved)
{
    // Another client adds a VIP and a gift for her after this client loaded its VIPs.
    const QString vip = "{7E57C0DE-0000-4000-8000-000000000001}";
    ASSERT_TRUE(m_cache->ExeSql(
        ComposeSql("Insert Into TbsVipCustomers (vipID, aspID, vipNo, name, creator, dateCreated, status) Values "
                   "(%K%, %A%, 'V-NEW', '新来的会员', 'Public', '2024-05-07', 'N')",
                   {{"K", vip}, {"A", m_cache->AspID()}})))
        << m_cache->LastError().toStdString();
    AddGift("Public", "新会员的礼品", vip);
    const DataSet loaded = m_cache->DataSets("TbsVipCustomers")->Unfiltered();
    // Makes sure the premise holds: had the cache picked up the new customer, the lookup would
    // show her name and the test would pass for the wrong reason.
    ASSERT_FALSE(loaded.Find("vipID", vip));
    TfrmDocument& window = Open("T12", "Public");
    MessageBoxAnswerer answerer(Yes);
    Find(window, "新会员的礼品");
    ASSERT_EQ(window.GetDataSet()->RecordCount(), 1);
    EXPECT_EQ(Edit("vipID").text(), vip) << "an unknown key shows as itself";

    // The name edited, and the lookup passed through on the way, as the user tabs over it.
    Key(Qt::Key_F2);
    Type("presentName", "改名的新会员礼品");
    Key(Qt::Key_Tab);
    // The Tab has to land on the lookup, or leaving it untouched would not be tried at all.
    ASSERT_EQ(QApplication::focusWidget(), &Edit("vipID"));
    Key(Qt::Key_Tab);
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    // Leaving the field must not resolve its text against the cached customers and store nothing
    // when no row matches.
    EXPECT_EQ(Value("Select vipID From TslVIPPresents Where presentName='改名的新会员礼品'", {}), vip);

    // Emptied on purpose, it is no VIP's any more.
    Key(Qt::Key_F2);
    Type("vipID", "");
    Key(Qt::Key_Tab);
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    // Counts the gift by its name and a Null customer together, so a missing row or an empty text
    // in place of Null would both fail.
    EXPECT_EQ(Value("Select count(*) From TslVIPPresents Where presentName='改名的新会员礼品' And vipID Is Null", {}),
              "1");
    window.close();
}

TEST_F(DocumentSearchTest, ASearchOfTheServerThatCannotReachItSaysSo)
{
    AddGift("Public", "离线查找的礼品");
    TfrmDocument& window = Open("T12", "Public");
    MessageBoxAnswerer answerer(Yes);
    Find(window, "离线查找的礼品");
    // Shows that the search works while the server answers, so the later failures are due to the
    // lost connection.
    ASSERT_EQ(window.GetDataSet()->RecordCount(), 1);

    // The server goes away: the search on the way finds it gone, and the next one does not leave.
    s_server->Stop();
    Find(window, "离线查找");
    // Taken right after the failed search, before another call can replace the error text, because
    // the message shown must be this one.
    const QString lost = m_cache->LastError();
    const bool offline = !window.OnLine();
    // The client knows by now that it is offline, so this search gives the fixed notice instead of
    // an error from the connection.
    Find(window, "离线查找");
    s_server->Serve(s_port);
    testing::ServerProcess::WaitUntilServing(s_port);
    ASSERT_TRUE(offline);
    ASSERT_FALSE(lost.isEmpty());
    // The order matters: first the error of the search that found the server gone, then the
    // refusal of the one that was never sent.
    EXPECT_EQ(answerer.Texts(), (QStringList{lost, "对不起，无法连接服务器，请检查网络！"}));

    // Connected again, the same search finds the row.
    QTest::mouseClick(window.spbConnect(), Qt::LeftButton);
    ASSERT_TRUE(window.OnLine()) << m_cache->LastError().toStdString();
    Find(window, "离线查找");
    EXPECT_EQ(window.GetDataSet()->RecordCount(), 1);
    // Still the two messages from before; the search that succeeds adds none.
    EXPECT_EQ(answerer.Texts().size(), 2);
    window.close();
}

TEST_F(DocumentSearchTest, AFaultySearchKeepsTheClerksFilterAndPanelsTakeNoPart)
{
    DataSet& vips = *m_cache->DataSets("TbsVipCustomers");
    TfrmDocument& window = Open("T14", "zhaomin");
    // The filter that the window set for the clerk on opening. Searches may narrow it further, but
    // must come back to exactly this text.
    const QString narrowed = vips.FilterText();
    ASSERT_FALSE(narrowed.isEmpty());
    const int own = vips.RecordCount();
    MessageBoxAnswerer answerer(Yes);

    window.Clear();
    Edit("sex").setText("女");
    // The field shows 女 while the search needs the stored value. In the list "男,女", counted from
    // 0, that is 1, and setting the text alone does not supply it.
    SetKeyHint(Edit("sex"), "1");
    window.popFind()->findChild<QAction*>("N1")->trigger();
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    // Fewer rows than the clerk's own show that the condition was applied on top of the shop's
    // filter and did not replace it.
    EXPECT_LT(vips.RecordCount(), own);
    for (const Row row : vips)
        EXPECT_EQ(row.Int("sex"), 1);

    window.Clear();
    // The discount takes whole numbers, and 1-2 is none, so the search is refused before it can
    // filter anything.
    Type("discount", "1-2");
    window.popFind()->findChild<QAction*>("N1")->trigger();
    EXPECT_EQ(answerer.Texts(), QStringList{"查询条件输入有误"});
    // Neither the faulty condition nor the earlier one on the sex remains; the clerk's narrowing
    // is back, and with it the full count of own rows.
    EXPECT_EQ(vips.FilterText(), narrowed);
    EXPECT_EQ(vips.RecordCount(), own);
    window.close();
    EXPECT_EQ(vips.FilterText(), narrowed);
}

TEST_F(DocumentSearchTest, AListNamesParentsThatTheSearchLeftOut)
{
    // An organisation whose search by name leaves its parent out of the list.
    const DataSet all = m_cache->DataSets("TbsOrganizations")->Unfiltered();
    QString child;
    QString parent;
    for (const Row row : all) {
        const QString name = row.Text("orgName").trimmed();
        const QString above = all.Lookup("orgID", row.Get("parentOrgID"), "orgName").Text().trimmed();
        // Skips the top of the tree, which has no parent, and a parent whose name contains the
        // child's. The search matches inside names, so such a parent would be found along with the
        // child.
        if (!above.isEmpty() && !above.contains(name)) {
            child = name;
            parent = above;
            break;
        }
    }
    ASSERT_FALSE(child.isEmpty());
    TfrmDocument& window = Open("T15", "Public");
    MessageBoxAnswerer answerer(Yes);
    TqxGrid& list = *window.MasterGrid();
    const int column = list.ColumnIndex("parentOrgID");
    ASSERT_GE(column, 1);
    // Looked up in the table by its own name, as the organisations' window does, and as "Self".
    for (const QString table : {"Self", "TbsOrganizations"}) {
        ShowLookedUp(list, "parentOrgID", table + ":orgID:orgNo:orgName");
        window.Clear();
        Type("orgName", child);
        window.popFind()->findChild<QAction*>("N1")->trigger();
        ASSERT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
        // A single row proves that the parent is not in the filtered list, so its name has to come
        // from the rows outside the filter.
        ASSERT_EQ(window.GetDataSet()->RecordCount(), 1);
        window.spbShowHide()->click();
        EXPECT_EQ(list.CellText(column, 1), parent) << table.toStdString();
        Grab("parent-" + table);
        window.spbShowHide()->click();
    }
    window.close();
}

TEST_F(DocumentSearchTest, FieldsInAPanelTakeNoPart)
{
    AddGift("Public", "面板测试", {}, "备注甲");
    TfrmDocument& window = Open("T12", "Public");
    MessageBoxAnswerer answerer(Yes);
    window.Clear();
    Type("presentName", "面板测试");
    // The gift's remark is 备注甲, so this text would exclude it if the field in the panel counted as
    // a condition. Finding one row shows that it does not.
    Type("remark", "不相干");
    window.popFind()->findChild<QAction*>("N1")->trigger();
    EXPECT_EQ(window.GetDataSet()->RecordCount(), 1);
    window.close();
}

} // namespace
} // namespace pellora
