// Customer types and customers: what a clerk types is stored as typed, a type brings its discount, a type in use
// stays, and the opening balances close once the system is in use.

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/grid.h"
#include "tests/modules/partners_fixture.h"

namespace pellora {
namespace {

using CustomersTest = PartnersTest;

// Runs three windows in turn: a type is created in A07, given to a new customer in A08, then its
// deletion is tried in A07 again. The type's number and key, read in the first part, tie the later
// parts to the same record.
TEST_F(CustomersTest, ATypeBringsItsDiscountAndStaysWhileACustomerHasIt)
{
    // Answers the message boxes and keeps their texts, which explain a failed save and later hold
    // the refusal to delete.
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmDocument& types = Open("A07");
    EXPECT_EQ(types.MasterGrid()->Columns(1)->Width(), 120);
    Key(Qt::Key_F1);
    ASSERT_EQ(types.State(), TqxState::isInsert);
    // The window fills in the number itself on insert; it is read now because the stored row is
    // found by it after the save.
    const QString typeNo = Edit("CustomerTypeNo").text();
    EXPECT_FALSE(typeNo.isEmpty());
    // The quote, percent sign and comma check that the text survives SQL quoting and the %N% style
    // of placeholders unchanged.
    const QString typeName = "批发'50%,大客户";
    Type("CustomerTypename", typeName);
    Type("discount", "85");
    Key(Qt::Key_F3);
    ASSERT_EQ(types.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString typeID =
        Value("Select CustomerTypeID From TslCustomerTypes Where CustomerTypeNo=%N%", {{"N", typeNo}});
    ASSERT_FALSE(typeID.isEmpty());
    EXPECT_EQ(Value("Select CustomerTypeName From TslCustomerTypes Where CustomerTypeID=%K%", {{"K", typeID}}),
              typeName);
    Grab("A07");
    // Destroys the window, so the reference to it must not be used from here on.
    m_window.reset();

    TfrmDocument& customers = Open("A08");
    EXPECT_EQ(customers.MasterGrid()->Columns(1)->Width(), 80);
    Key(Qt::Key_F1);
    const QString customerNo = Edit("customerNo").text();
    Type("customerNameBrief", "东方\"百货\",一店");
    Type("bossAndTel", "王总 020-88886666");
    QLineEdit& type = Edit("customerTypeID");
    type.setFocus(Qt::MouseFocusReason);
    // The Down key has to come first: it brings up the list that the next line searches for.
    QTest::keyClick(&type, Qt::Key_Down);
    auto* list = customers.findChild<TqxLookUpList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->FindText(typeNo));
    // The key goes to whatever has the focus, since the open list may have taken it from the
    // editor. Pending events then run before the editor is read.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // The editor's key hint carries the type's key, which is what the customer row stores.
    EXPECT_EQ(KeyHint(type), typeID);
    EXPECT_EQ(Edit("discount").text(), "85");
    // The type's discount is where the customer starts; what the clerk types over it is what counts.
    Type("discount", "90");
    Key(Qt::Key_F3);
    ASSERT_EQ(customers.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select discount From TslCustomers Where customerNo=%N%", {{"N", customerNo}}), "90");
    EXPECT_EQ(Value("Select customerTypeID From TslCustomers Where customerNo=%N%", {{"N", customerNo}}), typeID);
    EXPECT_EQ(Value("Select bossAndTel From TslCustomers Where customerNo=%N%", {{"N", customerNo}}),
              "王总 020-88886666");
    EXPECT_EQ(Value("Select customerNameBrief From TslCustomers Where customerNo=%N%", {{"N", customerNo}}),
              "东方\"百货\",一店");
    Grab("A08");

    // The list names the type, not its key.
    customers.spbShowHide()->click();
    TqxGrid& grid = *customers.MasterGrid();
    bool named = false;
    for (int row = 1; row < grid.RowCount(); ++row)
        named = named || grid.Cells(1, row) == customerNo;
    EXPECT_TRUE(named);
    Grab("A08-list");
    m_window.reset();

    // The type that the new customer has cannot go.
    TfrmDocument& again = Open("A07", "Public", typeID);
    EXPECT_EQ(Edit("CustomerTypeNo").text(), typeNo);
    // The row must survive even though the answerer says yes to questions.
    Key(Qt::Key_F5);
    EXPECT_EQ(answerer.Texts().last(), "本资料已被后续资料引用，不允许删除！");
    EXPECT_EQ(Value("Select CustomerTypeNo From TslCustomerTypes Where CustomerTypeID=%K%", {{"K", typeID}}), typeNo);
    EXPECT_EQ(again.State(), TqxState::isBrowser);
}

TEST_F(CustomersTest, TheListShowsCreditLimitsAsMoneyAndTotalsOnlyTheDeposits)
{
    TfrmDocument& customers = Open("A08");
    customers.spbShowHide()->click();
    TqxGrid& list = *customers.MasterGrid();
    const int limit = list.ColumnIndex("creditLimit");
    const int deposit = list.ColumnIndex("depositSL");
    ASSERT_GE(limit, 1);
    ASSERT_GE(deposit, 1);
    const int row = list.FindRow(list.ColumnIndex("customerNameBrief"), "白马批发");
    ASSERT_GE(row, 1);
    EXPECT_EQ(list.CellText(limit, row), "100,000.00");
    // Limits do not add up; what the customers have paid ahead does.
    EXPECT_EQ(list.CellText(limit, list.SumRow()), "");
    // Strips the thousands separators before parsing, so "100,000.00" becomes "100000.00"; the
    // result is empty if the text is no amount.
    const auto amount = [&](int each) { return Money::Parse(list.CellText(deposit, each).remove(',')); };
    Money deposits;
    // Stops at the first row with an empty first column, so blank rows and the sum row stay out of
    // the total.
    for (int each = 1; each <= list.LastDataRow() && !list.Cells(1, each).isEmpty(); ++each)
        deposits += amount(each).value_or(Money());
    // An unreadable sum cell gives an empty optional, which never equals the total, so it fails
    // here too.
    EXPECT_EQ(amount(list.SumRow()), deposits);
}

TEST_F(CustomersTest, OpeningBalancesAreTypedOnlyBeforeTheSystemIsInUse)
{
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "in use" : "not yet in use");
        // Set before the window opens, so that each pass gets a window made under its own state.
        SetEnabled(enabled);
        Open("A08");
        // Read-only must equal the flag: false leaves both fields open to typing, true closes
        // them, while the discount stays editable in both passes.
        EXPECT_EQ(Edit("depositSL").isReadOnly(), enabled);
        EXPECT_EQ(Edit("creditLimit").isReadOnly(), enabled);
        EXPECT_FALSE(Edit("discount").isReadOnly());
        m_window.reset();
    }
}

} // namespace
} // namespace pellora
