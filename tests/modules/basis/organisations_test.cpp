// Organisations, employees, VIP customers with their gifts, bank accounts and packages, through their real windows
// against the real server with the sample chain.
#include "tests/modules/partners_fixture.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/radio_group.h"
#include "controls/editors/tree_edit.h"
#include "controls/grid/grid.h"
#include "runtime/login/password.h"

#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace pellora {
namespace {

// Adds to the partners fixture what these windows need: reading a key from the server, typing
// arbitrary characters, choosing in an organisation tree and reaching a button by name. The
// helpers work on m_window, so a window has to be open before they are called, except for the key
// lookup, which asks the server.
class BasisPeopleTest : public PartnersTest {
protected:
    // Returns the key of the row whose field holds the value, within the current AspID, or an
    // empty string if there is none, which one test relies on. The table and field names are
    // joined into the statement, while the value and AspID go in by name. Declaring this overload
    // would hide the fixture's one-argument Key, hence the using line below it.
    QString Key(const QString& table, const QString& keyField, const QString& field, const QString& value)
    {
        return Value("Select " + keyField + " From " + table + " Where " + field + "=%V% And AspID=%A%",
                     {{"V", value}, {"A", m_cache->AspID()}});
    }
    using PartnersTest::Key;

    /// Types as the user does, character by character, whatever the characters.
    void Type(const QString& field, const QString& text)
    {
        // The old content is selected and removed with Delete, as a user would do it, so typing an
        // empty text simply clears the field.
        QLineEdit& edit = Edit(field);
        edit.setFocus(Qt::MouseFocusReason);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        // Each character travels as the text of the event with an unknown key, because Chinese
        // characters have no key code to send. The editor still sees the characters one at a time
        // and can refuse any of them.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }

    /// Opens the field's organisation tree with Down and picks the organisation with Enter.
    void PickInTree(const QString& field, const QString& organisation)
    {
        // Down opens the pop-up, and the tree is looked up after that. A failed ASSERT in here
        // leaves this helper but not the test, so the callers that follow it with a check of the
        // field's text notice a pick that did not happen.
        QLineEdit& edit = Edit(field);
        edit.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&edit, Qt::Key_Down);
        auto* tree = m_window->findChild<TqxTreeEdit*>();
        ASSERT_NE(tree, nullptr);
        // Organisations are nested, so the search must go down the branches, and the whole name
        // must match. Exactly one hit is required, since with two of the same name the choice
        // would be arbitrary.
        const QList<QTreeWidgetItem*> found =
            tree->Tree()->findItems(organisation, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->Tree()->setCurrentItem(found.front());
        // Enter goes to whatever holds the focus, as a real key press would, and to the tree
        // itself if nothing does.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : tree->Tree(), Qt::Key_Return);
        // Lets the pop-up finish closing before the main window is made active again.
        QApplication::processEvents();
        // Offscreen, a closed pop-up leaves no window active.
        QApplication::setActiveWindow(m_window.get());
    }

    QToolButton& Button(const QString& name) const
    {
        // A reference cannot be null and ASSERT cannot be used in a function that returns a value.
        // The failed expectation therefore records the name and the exception ends the test.
        auto* button = m_window->findChild<QToolButton*>(name);
        EXPECT_NE(button, nullptr) << name.toStdString();
        if (button == nullptr)
            throw std::runtime_error("no button");
        return *button;
    }
};

// Presses F12 twice on the same shop, first during an edit and then while browsing, and reads the
// server after each to see which press had an effect.
TEST_F(BasisPeopleTest, AnOrganisationIsRevokedOnlyWhileBrowsingAndThroughItsOwnSave)
{
    const QString shop = Key("TbsOrganizations", "orgID", "orgName", "苏州观前店");
    ASSERT_FALSE(shop.isEmpty());
    TfrmDocument& window = Open("A03", "Public", shop);
    Grab("organisations");
    EXPECT_EQ(Edit("orgName").text(), "苏州观前店");
    EXPECT_EQ(Edit("parentOrgID").text(), "华东区");
    // The expected type name is looked up by its number in an unfiltered copy, so the test holds
    // no name of its own. It is trimmed because the box shows it without surrounding blanks.
    const DataSet types = m_cache->DataSets("TbsOrganizationTypes")->Unfiltered();
    EXPECT_EQ(Edit("orgTypeID").text(), types.Find("orgTypeNo", "0003")->Text("orgTypeName").trimmed());
    MessageBoxAnswerer answerer(AnswerYes);

    // While the row is being edited the button leaves it alone.
    Key(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    Key(Qt::Key_F12);
    EXPECT_EQ(window.State(), TqxState::isEdit);
    EXPECT_EQ(Edit("remark").text(), "");
    // Leaves the edit without saving. The status read afterwards must still be "N", which shows
    // that the first F12 was ignored and not merely put off.
    Key(Qt::Key_F4);
    EXPECT_EQ(Value("Select status From TbsOrganizations Where orgID=%K%", {{"K", shop}}), "N");

    // Now the window is browsing, so the same key must do the whole job: status "D" and the remark
    // on the server, no change left in the cache and no notice raised.
    Key(Qt::Key_F12);
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select status From TbsOrganizations Where orgID=%K%", {{"K", shop}}), "D");
    EXPECT_EQ(Value("Select remark From TbsOrganizations Where orgID=%K%", {{"K", shop}}), "已撤销");
    EXPECT_EQ(m_cache->DataSets("TbsOrganizations")->ChangeCount(), 0);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

// First abandons a new row, then stores one with awkward text, then searches for it. The record
// count taken at the start is compared after the first step and again at the end.
TEST_F(BasisPeopleTest, ANewOrganisationIsStoredAsTypedAndFoundAgainAndAnAbandonedOneLeavesNothing)
{
    DataSet& organisations = *m_cache->DataSets("TbsOrganizations");
    const int before = organisations.RecordCount();
    TfrmDocument& window = Open("A03", "Public");
    MessageBoxAnswerer answerer(AnswerYes);

    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    Key(Qt::Key_F4);
    EXPECT_EQ(window.State(), TqxState::isBrowser);
    EXPECT_EQ(organisations.RecordCount(), before);
    EXPECT_EQ(organisations.ChangeCount(), 0);
    // The unfiltered copy would reveal a nameless leftover that a filter on the data set hides.
    // The value type is written with its namespace because plain Value means the fixture's query
    // method here.
    const DataSet all = organisations.Unfiltered();
    EXPECT_FALSE(all.Find("orgName", pellora::Value()));

    const QString name = "宁波'天一%,店";
    Key(Qt::Key_F1);
    const QString code = Edit("orgNo").text();
    EXPECT_FALSE(code.isEmpty());
    Type("orgName", name);
    // The parent comes from the tree alone.
    PickInTree("parentOrgID", "华东区");
    EXPECT_EQ(Edit("parentOrgID").text(), "华东区");
    // The type is typed by its number and Tab leaves the field, which turns the number into the
    // type's key. The query further down follows the stored key back to "0003".
    Type("orgTypeID", "0003");
    Key(Qt::Key_Tab);
    Type("tel", "0574-87301234");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    // The code offered on F1 leads to the stored row, and all the checks that follow read the
    // server by its key.
    const QString stored = Key("TbsOrganizations", "orgID", "orgNo", code);
    EXPECT_EQ(Value("Select orgName From TbsOrganizations Where orgID=%K%", {{"K", stored}}), name);
    EXPECT_EQ(Value("Select tel From TbsOrganizations Where orgID=%K%", {{"K", stored}}), "0574-87301234");
    EXPECT_EQ(Value("Select parentOrgID From TbsOrganizations Where orgID=%K%", {{"K", stored}}),
              Key("TbsOrganizations", "orgID", "orgName", "华东区"));
    EXPECT_EQ(Value("Select orgTypeNo From TbsOrganizationTypes Where orgTypeID In (Select orgTypeID From "
                    "TbsOrganizations Where orgID=%K%)",
                    {{"K", stored}}),
              "0003");

    // Found again by a part of the name, quote and percent sign as typed.
    window.Clear();
    // On the cleared window the typed text serves as the search condition. The piece comes from
    // the middle of the name and holds a quote, a percent sign and a comma, and exactly one
    // organisation must remain.
    Type("orgName", "'天一%,");
    window.popFind()->findChild<QAction*>("N1")->trigger();
    ASSERT_EQ(organisations.RecordCount(), 1);
    EXPECT_EQ(organisations.At(0).Text("orgName"), name);
    window.spbShowHide()->click();
    TqxGrid& list = *window.MasterGrid();
    EXPECT_EQ(list.Cells(1, 1), code);
    // The parent's column names the parent, apart from the organisation's own name.
    const int parent = list.ColumnIndex("parentOrgID");
    ASSERT_GT(parent, 0);
    EXPECT_EQ(list.Columns(parent)->Title(), m_cache->GetFieldDesc("parentOrgID"));
    EXPECT_NE(list.Columns(parent)->Title(), list.Columns(list.ColumnIndex("orgName"))->Title());
    Grab("organisations-list");
    window.close();
    // The search had narrowed the data set to one record, and closing the window must bring the
    // others back. The count is one above the start: the stored organisation is there and the
    // abandoned one is not.
    EXPECT_EQ(organisations.RecordCount(), before + 1);
}

// The same F12 action is tried on one employee by two users, first by one without the right and
// then by one with it. The order matters, because the refused attempt needs a row whose status is
// still "N".
TEST_F(BasisPeopleTest, AnEmployeeDepartsWithTheRightToEditAndNotWithout)
{
    DataSet& employees = *m_cache->DataSets("TbsEmployees");
    m_cache->SetUserName("Public");
    employees.Last();
    const QString employee = employees.Get("empID").Text();
    const QString name = employees.Get("empName").Text().trimmed();

    {
        // A clerk who may not edit employees is told so, and nothing changes.
        Open("A04", "zhaomin", employee);
        // Lives only inside this block, so the answerer made for the second user starts with no
        // texts.
        MessageBoxAnswerer answerer(AnswerYes);
        Key(Qt::Key_F12);
        // Comparing the whole list proves that the refusal was the one message shown, with no
        // question asked first.
        EXPECT_EQ(answerer.Texts(), QStringList{"你没有执行此项操作的权限"});
        EXPECT_EQ(Value("Select status From TbsEmployees Where empID=%K%", {{"K", employee}}), "N");
        m_window->close();
    }

    TfrmDocument& window = Open("A04", "Public", employee);
    Grab("employees");
    EXPECT_EQ(Edit("empName").text(), name);
    EXPECT_EQ(Button("spbHide").text(), "离职F12");
    MessageBoxAnswerer answerer(AnswerYes);
    // Clicks the button where the first user pressed F12, so the key and the button are both
    // exercised.
    Button("spbHide").click();
    EXPECT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select status From TbsEmployees Where empID=%K%", {{"K", employee}}), "D");
    EXPECT_EQ(Value("Select remark From TbsEmployees Where empID=%K%", {{"K", employee}}), "已离职");

    // The list shows the sex by its word and the organisation by its name.
    window.spbShowHide()->click();
    // The list is read at its current row, and CellText gives what the user sees there: the word
    // for the sex, not the stored number.
    const int row = window.MasterGrid()->Row();
    EXPECT_TRUE(QStringList({"男", "女"}).contains(window.MasterGrid()->CellText(3, row)));
    EXPECT_FALSE(window.MasterGrid()->CellText(4, row).isEmpty());
}

// Tries to save a new employee with everything filled but the sex, then chooses it and saves the
// same row.
TEST_F(BasisPeopleTest, AnEmployeesSexMustBeChosenBeforeTheEmployeeIsSaved)
{
    TfrmDocument& window = Open("A04", "Public");
    MessageBoxAnswerer answerer(AnswerYes);
    auto* sex = window.findChild<TqxRadioGroup*>("radsex");
    ASSERT_NE(sex, nullptr);

    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    const QString code = Edit("empNo").text();
    Type("empName", "孙'丽,丽");
    Type("orgID", "0001");
    Key(Qt::Key_Tab);
    // An index of -1 means that no button is chosen. A new row must not start with a preset sex,
    // or the check for a missing one could not take effect.
    EXPECT_EQ(sex->GetItemIndex(), -1);
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isInsert);
    ASSERT_FALSE(answerer.Texts().isEmpty());
    EXPECT_EQ(answerer.Texts().last(), "[ 性别 ]不允许为空！");
    // A refused save must leave the typed text in the box and no row on the server under the
    // offered code.
    EXPECT_EQ(Edit("empName").text(), "孙'丽,丽");
    EXPECT_EQ(Key("TbsEmployees", "empID", "empNo", code), "");

    // Chosen with the mouse, the sex is stored as its position.
    QTest::mouseClick(sex->Button(1), Qt::LeftButton);
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString stored = Key("TbsEmployees", "empID", "empNo", code);
    EXPECT_EQ(Value("Select sex From TbsEmployees Where empID=%K%", {{"K", stored}}), "1");
    EXPECT_EQ(Value("Select empName From TbsEmployees Where empID=%K%", {{"K", stored}}), "孙'丽,丽");
}

// Walks through the three panels of the customer window, then enters one customer whose required
// fields lie on different panels, with two refused saves before the accepted one.
TEST_F(BasisPeopleTest, AVipCustomerIsKeptOnItsPanelsAndItsTypeBringsTheDiscount)
{
    DataSet& vips = *m_cache->DataSets("TbsVipCustomers");
    TfrmDocument& window = Open("A10", "Public");
    auto* basic = window.findChild<QFrame*>("pnlBasic");
    auto* card = window.findChild<QFrame*>("pnlCard");
    auto* history = window.findChild<QFrame*>("pnlHistory");
    ASSERT_TRUE(basic && card && history);
    EXPECT_TRUE(basic->isVisible());
    EXPECT_FALSE(card->isVisible());
    Grab("vip-basic");
    EXPECT_EQ(Edit("password").echoMode(), QLineEdit::Password);

    // Each button shows its panel alone, also in place of the list.
    Button("spbCard").click();
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(basic->isVisible());
    Grab("vip-card");
    window.spbShowHide()->click();
    // The list must really be visible here, otherwise the check after the next click would pass
    // without the button having hidden anything.
    ASSERT_TRUE(window.MasterGrid()->isVisible());
    Button("spbHistory").click();
    EXPECT_FALSE(window.MasterGrid()->isVisible());
    EXPECT_TRUE(history->isVisible());
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(Edit("totalConsumed").isReadOnly());
    Grab("vip-history");
    Button("spbBasic").click();

    MessageBoxAnswerer answerer(AnswerYes);
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    const QString code = Edit("vipNo").text();
    QLineEdit& type = Edit("vipTypeID");
    // Down opens the lookup list, FindText moves to the wanted type, and Enter goes to the focused
    // widget to take it over.
    type.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&type, Qt::Key_Down);
    auto* list = window.findChild<TqxLookUpList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->FindText("金卡会员"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(type.text(), "金卡会员");
    // Nothing was typed into the discount. The 85 comes with the chosen type, and it must later be
    // found in the customer's own row as well.
    EXPECT_EQ(Edit("discount").text(), "85");

    // The required fields of the panels are checked as those on the window are.
    Key(Qt::Key_F3);
    // The message may name several fields at once, so it is searched for each of them instead of
    // being compared as a whole. Both must stand in the same last message.
    ASSERT_FALSE(answerer.Texts().isEmpty());
    EXPECT_TRUE(answerer.Texts().last().contains("[ 姓名 ]不允许为空！")) << answerer.Texts().last().toStdString();
    EXPECT_TRUE(answerer.Texts().last().contains("[ 机构 ]不允许为空！")) << answerer.Texts().last().toStdString();
    EXPECT_EQ(window.State(), TqxState::isInsert);

    Type("name", "周\"小'燕");
    PickInTree("orgID", "广州天河店");
    EXPECT_EQ(Edit("orgID").text(), "广州天河店");
    Button("spbCard").click();
    Type("password", "Pass-12");
    // A date that is none is refused in a panel too, as on the window: the typing refuses the 30th of February,
    // and what is left is not a whole date.
    Type("dateEnd", "20240230");
    Key(Qt::Key_F3);
    EXPECT_EQ(window.State(), TqxState::isInsert);
    EXPECT_TRUE(answerer.Texts().last().contains("[ 2024-02-0 ]不是一个合法的日期、时间！"))
        << answerer.Texts().last().toStdString();
    // An empty date is allowed, so clearing the field is enough to let the same row be saved.
    Type("dateEnd", "");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << (answerer.Texts() + m_notices).join('\n').toStdString();
    const QString stored = Key("TbsVipCustomers", "vipID", "vipNo", code);
    EXPECT_EQ(Value("Select name From TbsVipCustomers Where vipID=%K%", {{"K", stored}}), "周\"小'燕");
    EXPECT_EQ(Value("Select discount From TbsVipCustomers Where vipID=%K%", {{"K", stored}}), "85");
    EXPECT_EQ(Value("Select orgID From TbsVipCustomers Where vipID=%K%", {{"K", stored}}),
              Key("TbsOrganizations", "orgID", "orgName", "广州天河店"));
    EXPECT_EQ(vips.ChangeCount(), 0);
}

// Opens the gift window from a customer and compares its rows with counts from the server, then
// opens the gifts' own program to check that it names the customer in the same way.
TEST_F(BasisPeopleTest, TheGiftWindowOfACustomerListsThatCustomersGiftsOnly)
{
    const QString customer =
        Value("Select Top 1 vipID From TslVIPPresents Where AspID=%A% Order By vipID", {{"A", m_cache->AspID()}});
    ASSERT_FALSE(customer.isEmpty());
    const int theirs = Value("Select count(*) From TslVIPPresents Where vipID=%K%", {{"K", customer}}).toInt();
    // Other customers must have gifts too. If all the gifts belonged to this one, a window that
    // ignored the customer would pass.
    ASSERT_LT(theirs, Value("Select count(*) From TslVIPPresents Where AspID=%A%", {{"A", m_cache->AspID()}}).toInt());
    const QString name = Value("Select name From TbsVIPCustomers Where vipID=%K%", {{"K", customer}});
    ASSERT_FALSE(name.isEmpty());
    // The list names the customer of a gift, not the customer's key.
    const auto customerShown = [&](TfrmDocument& gifts) {
        TqxGrid& list = *gifts.MasterGrid();
        const int column = list.ColumnIndex("vipID");
        EXPECT_GE(column, 1);
        QStringList texts;
        for (int row = 1; column >= 1 && row <= list.LastDataRow() && !list.Cells(1, row).isEmpty(); ++row)
            texts << list.CellText(column, row);
        return texts;
    };
    Open("A10", "Public", customer);

    QStringList shown;
    QStringList listed;
    QString caption;
    // The click further down does not return while the modal gift window is open, so the work
    // inside that window is queued beforehand and runs in its event loop. It has to close the
    // window at the end, or the test would stand still.
    QTimer::singleShot(0, [&] {
        auto* gifts = qobject_cast<TfrmDocument*>(QApplication::activeModalWidget());
        // If no such window came up, the captured texts stay empty and the expectations after the
        // click fail.
        if (gifts == nullptr)
            return;
        caption = gifts->ProgramDesc() + '/' + gifts->ProgramName();
        DataSet& rows = *gifts->GetDataSet();
        for (const Row& row : rows)
            shown << row.Text("vipID");
        gifts->grab().save(QString(MODULE_SCREENS) + "/vip-gifts.png");
        gifts->spbShowHide()->click();
        listed = customerShown(*gifts);
        gifts->grab().save(QString(MODULE_SCREENS) + "/vip-gifts-list.png");
        gifts->close();
    });
    Button("spbGift").click();
    EXPECT_EQ(caption, "赠品管理/A11");
    EXPECT_EQ(shown.size(), theirs);
    // The total and the count for this customer are both equal to the server's figure, so no gift
    // is missing and none belongs to anyone else.
    EXPECT_EQ(shown.count(customer), theirs);
    // The list built here holds the name once per gift: with three gifts, three times the same
    // name.
    EXPECT_EQ(listed, QStringList(theirs, name));

    // The gifts' own program names the customer in the same way.
    m_window.reset();
    // One gift is opened by its key, so its list has a single row and the name is expected once.
    const QString gift = Value("Select Top 1 presentID From TslVIPPresents Where vipID=%K%", {{"K", customer}});
    TfrmDocument& own = Open("A11", "Public", gift);
    own.spbShowHide()->click();
    EXPECT_EQ(customerShown(own), QStringList{name});
}

// Opens the account window once with the system switched off and once with it on. The switch is
// set before each opening.
TEST_F(BasisPeopleTest, ABankAccountsBalanceIsOfferedOnlyBeforeTheSystemIsSwitchedOn)
{
    for (const bool enabled : {false, true}) {
        SetEnabled(enabled);
        Open("A15", "Public");
        Grab(enabled ? "bank-accounts-enabled" : "bank-accounts");
        EXPECT_EQ(Edit("balance").isVisible(), !enabled);
        // Compares two truths: the account number must be exactly 415 wide when the system is on,
        // and must have some other width when it is off.
        EXPECT_EQ(Edit("accountNo").width() == 415, enabled);
        EXPECT_EQ(FieldsBelowAGap(), QStringList()) << "the hidden balance leaves no empty row";
        EXPECT_FALSE(Edit("bank").text().isEmpty());
        m_window->close();
    }
    SetEnabled(false);
}

TEST_F(BasisPeopleTest, APackageKeepsItsDescriptionWithItsLineBreaks)
{
    TfrmDocument& window = Open("A16", "Public");
    EXPECT_EQ(window.MasterGrid()->Columns(1)->Width(), 80);
    Grab("packages");
    MessageBoxAnswerer answerer(AnswerYes);
    Key(Qt::Key_F1);
    const QString code = Edit("packageNo").text();
    Type("packageName", "鞋盒,大号");
    auto* description = window.findChild<QPlainTextEdit*>("mempackageDsc");
    ASSERT_NE(description, nullptr);
    // Type works on single-line fields, so this text is set directly. The line break, the
    // multiplication sign, the comma and the percent sign must all come back from the server as
    // they were.
    description->setPlainText("350×220毫米\n天地盖, 50%再生纸");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select packageDsc From TbsPackages Where packageNo=%C% And AspID=%A%",
                    {{"C", code}, {"A", m_cache->AspID()}}),
              "350×220毫米\n天地盖, 50%再生纸");
}

// Opens an organisation whose address does not fit its box and checks which end of the text is in
// view.
TEST_F(BasisPeopleTest, ALongTextFilledFromTheRowShowsFromItsBeginning)
{
    const QString head = Key("TbsOrganizations", "orgID", "orgName", "衣尚服饰连锁");
    Open("A03", "Public", head);
    QLineEdit& address = Edit("address");
    ASSERT_EQ(address.text(), "广州市天河区天河北路233号衣尚大厦18楼");
    // Makes sure that the text really is wider than the box, since a short one would be seen whole
    // wherever the cursor stood.
    ASSERT_GT(address.fontMetrics().horizontalAdvance(address.text()), address.width());
    // A line edit scrolls to keep its cursor in view, and setting its text puts the cursor at the
    // end. Position 0 therefore means that the beginning is shown.
    EXPECT_EQ(address.cursorPosition(), 0);
    Grab("organisation-address");
}

// Saves a card password, then saves the same customer again without one, and compares the server's
// row with the cached row after each save.
TEST_F(BasisPeopleTest, AVipCardPasswordShowsAsStarsAndIsKeptOnlyAsItsHash)
{
    const QString vip = Value("Select Top 1 vipID From TbsVipCustomers Where AspID=%A%", {{"A", m_cache->AspID()}});
    ASSERT_FALSE(vip.isEmpty());
    // Takes a fresh unfiltered copy on each call, so it sees the cache as it is after the latest
    // save. "(none)" tells a missing row from an empty password.
    const auto cached = [&] {
        const DataSet all = m_cache->DataSets("TbsVipCustomers")->Unfiltered();
        const std::optional<Row> row = all.Find("vipID", vip);
        return row ? row->Text("password") : QString("(none)");
    };
    const auto stored = [&] { return Value("Select password From TbsVipCustomers Where vipID=%K%", {{"K", vip}}); };
    TfrmDocument& window = Open("A10", "Public", vip);
    Button("spbCard").click();
    QLineEdit& password = Edit("password");
    QStyleOptionFrame option;
    option.initFrom(&password);
    // Asks the style with this very widget, so that a setting made for the box alone counts as
    // well.
    EXPECT_EQ(password.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, &password), int('*'));
    EXPECT_FALSE(password.placeholderText().isEmpty());

    MessageBoxAnswerer answerer(AnswerYes);
    Key(Qt::Key_F2);
    Type("password", "Card-77");
    // "Card-77" has seven characters, so seven stars are displayed.
    EXPECT_EQ(password.displayText(), "*******");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << (answerer.Texts() + m_notices).join('\n').toStdString();
    const QString hash = stored();
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    // Argon2 hashes are salted, so hashing the password again would give another string. The check
    // has to go through PasswordMatches instead of comparing texts.
    EXPECT_TRUE(PasswordMatches(hash, "Card-77"));
    // The till checks the cached row, offline too: it holds the hash, never what was typed.
    EXPECT_EQ(cached(), hash);
    EXPECT_TRUE(PasswordMatches(cached(), "Card-77"));
    EXPECT_TRUE(password.text().isEmpty());

    // Saved again with the box left empty, the password stays; and the box shows nothing of it.
    Key(Qt::Key_F2);
    // Another field is changed so that the second save has something to write while the password
    // box stays empty.
    Type("remark", "只改备注");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << (answerer.Texts() + m_notices).join('\n').toStdString();
    // The very same string is required, not just one that matches: hashing the password afresh, or
    // hashing the empty box, would change it.
    EXPECT_EQ(stored(), hash);
    EXPECT_EQ(cached(), hash);
    // Refilling from the row must not put the hash into the box, where a later save could take it
    // for a new password.
    window.FillText();
    EXPECT_TRUE(password.text().isEmpty());
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

} // namespace
} // namespace pellora
