// Other income, expense and the money adjustment, and the code tables of the money bills, through their real windows
// against the sample chain.

#include "tests/modules/account/account_fixture.h"

namespace pellora {
namespace {

// These tests check the windows for other income, other expense and the money adjustment (I05,
// I04, I06) and two code tables (A13, A17). Each opens a window by its program number, works it
// with function keys and typed cells, and compares the result with the window's own settings or
// with the rows in the database. The audit test also follows the money into the balance of the
// bank account, and back out when the audit is undone.
class MoneyBillsTest : public AccountTest {
protected:
    TfrmBill& Bill(const QString& program)
    {
        // The cast gives null for a window that is not a bill. As a reference is returned there is
        // nothing to hand back then, and the exception makes GoogleTest fail the test.
        auto* bill = qobject_cast<TfrmBill*>(&Open(program));
        if (bill == nullptr)
            throw std::runtime_error("no money bill");
        return *bill;
    }
};

TEST_F(MoneyBillsTest, EachBillIsConfiguredAndANewOneBelongsToTheUsersOrganisation)
{
    struct Case {
        QString program, table, key, details, number, prefix;
        QStringList required, lines;
    };
    const Case cases[] = {
        {"I05",
         "TacOtherGathering",
         "ogID",
         "TacOtherGatheringDetails",
         "ogNo",
         "AI-",
         {"orgID", "methodID", "accountGathering"},
         {"pgtID", "amount", "remark"}},
        {"I04",
         "TacOtherPaying",
         "opID",
         "TacOtherPayingDetails",
         "opNo",
         "AO-",
         {"orgID", "methodID", "accountPaying"},
         {"pgtID", "amount", "remark"}},
        {"I06",
         "TacMoneyAdjustment",
         "maID",
         "TacMoneyAdjustmentDetails",
         "maNo",
         "AT-",
         {"orgID"},
         {"productID", "unitID", "warehouseID", "amount", "remark"}},
    };
    MessageBoxAnswerer answerer(AnswerYes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        TfrmBill& bill = Bill(c.program);
        EXPECT_EQ(bill.TableName(), c.table);
        EXPECT_EQ(bill.KeyField(), c.key);
        EXPECT_EQ(bill.DetailTableName(), c.details);
        EXPECT_EQ(bill.CodeField(), c.number);
        // Without boSingle the bill has lines; the settlement bills set it for the kinds that have
        // none.
        EXPECT_FALSE(bill.Options().Contains(boSingle));
        EXPECT_TRUE(bill.spbSetting()->isHidden());
        QStringList lines;
        // Columns count from 1, and those bound to no field are passed over, so the list holds the
        // fields of a line in the order shown.
        for (int col = 1; col < bill.Grid()->ColCount(); ++col)
            if (const QString field = bill.Grid()->Columns(col)->FieldName(); !field.isEmpty())
                lines << field;
        EXPECT_EQ(lines, c.lines);
        for (const QString& field : c.required)
            EXPECT_EQ(LabelColor(field), kRequiredRed) << field.toStdString();
        Press(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert);
        // The client number follows the prefix, so the bills of two installations cannot get the
        // same number.
        EXPECT_TRUE(Edit(c.number).text().startsWith(c.prefix + m_cache->ClientNo() + "-"));
        EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
        EXPECT_EQ(KeyHint(Edit("operator")), m_cache->EmpID());
        // Each new bill is given up unsaved, so the cases leave nothing in the chain for other
        // tests.
        Press(Qt::Key_F4);
    }
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(MoneyBillsTest, OtherIncomeIsSavedWithItsLinesAndAuditedIntoItsAccount)
{
    MessageBoxAnswerer answerer(AnswerYes);
    // A type of income to book it by.
    Sql(ComposeSql("Insert Into TacPayingGatheringTypes (pgtID, pgtNo, pgtName) Values (%K%, '0901', '租金收入')",
                   {{"K", testing::NewKey()}}));
    // The type was inserted by SQL, past the window, so the cache has to read the table again
    // before "0901" can be typed into a line.
    ASSERT_TRUE(m_cache->UpdateCache({}, "TacPayingGatheringTypes", true));
    const DataSet accounts = m_cache->DataSets("TbsBankAccounts")->Unfiltered();
    const QString account = accounts.At(0).Text("accountID");
    // The balance is read from the database each time, not from the cache; one that is empty or
    // cannot be parsed counts as zero.
    const auto balance = [&] {
        return Money::Parse(Stored("Select balance From TbsBankAccounts Where accountID=%K%", {{"K", account}}))
            .value_or(Money());
    };
    const Money before = balance();

    TfrmBill& bill = Bill("I05");
    Press(Qt::Key_F1);
    ASSERT_NO_FATAL_FAILURE(testing::TypeField(*m_window, "methodID", First("TbsSettleMethods", "methodNo")));
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "accountGathering", accounts.At(0).Text("accountNo")));
    TqxGrid& grid = *bill.Grid();
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, grid, 1, 1, "0901"));
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, grid, 2, 1, "320.50"));
    // The same type is used on both lines on purpose: they must stay two lines and not be merged,
    // as the count of stored lines shows.
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, grid, 1, 2, "0901"));
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, grid, 2, 2, "100"));
    EXPECT_EQ(grid.Cells(2, grid.SumRow()).trimmed(), "420.50");
    Press(Qt::Key_F3);
    ASSERT_EQ(bill.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(
        Stored("Select Count(*) From TacOtherGatheringDetails Where ogID=%K%", {{"K", bill.GetDataSet()->Get("ogID")}}),
        "2");
    Grab("other-income");
    Press(Qt::Key_F12);
    EXPECT_EQ(StoredField("status"), "C") << answerer.Texts().join('\n').toStdString();
    // Money counts in ten-thousandths here: 320.50 + 100 = 420.50, which is 4205000 units.
    EXPECT_EQ(balance(), before + Money::FromUnits(4205000));
    Press(Qt::Key_F12);
    EXPECT_EQ(balance(), before);
}

TEST_F(MoneyBillsTest, ANewKindOfPaymentTakesTheNumberAfterTheFixedOnes)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmDocument& kinds = Open("A13");
    EXPECT_EQ(kinds.TableName(), "TacPayingKinds");
    Press(Qt::Key_F1);
    ASSERT_EQ(kinds.State(), TqxState::isInsert);
    // The sample chain has the kinds 0001 to 0004, so the next free number is 0005.
    EXPECT_EQ(Edit("payingKindNo").text(), "0005");
    EXPECT_TRUE(Edit("payingKindNo").isReadOnly()) << "the number is the window's";
    ASSERT_NO_FATAL_FAILURE(testing::TypeField(*m_window, "payingKindName", "代付运费"));
    Press(Qt::Key_F3);
    ASSERT_EQ(kinds.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("Select payingKindName From TacPayingKinds Where payingKindNo='0005'"), "代付运费");

    // The types of income and expense are numbered too, and the user may number them otherwise.
    TfrmDocument& types = Open("A17");
    EXPECT_EQ(types.TableName(), "TacPayingGatheringTypes");
    Press(Qt::Key_F1);
    EXPECT_FALSE(Edit("pgtNo").isReadOnly());
    // The user may change this number but may not leave it out: its label is red, as for any
    // required field.
    EXPECT_EQ(LabelColor("pgtNo"), kRequiredRed);
    Press(Qt::Key_F4);
}

} // namespace
} // namespace pellora
