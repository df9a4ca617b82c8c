// The bank transfer through its real window against the sample chain, on an installation of its own client number:
// its numbers, what it stores, and its status button with the closing date.

#include "tests/modules/account/account_fixture.h"

#include <QDate>

namespace pellora {
namespace {

// These tests work the bank transfer window I01 with keys and typed fields, and read the stored
// row back after each step. The suite first enrols two installations, and each test then starts as
// the second, whose client number goes into the transfers' numbers. One test enters transfers
// through the window; the other needs dates of its own choosing, so it inserts open transfers by
// SQL and opens them by key.
class BankBookkeepingTest : public AccountTest {
protected:
    /// The chain, and a second installation: its client number is "002".
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(PartnersTest::SetUpTestSuite());
        EnrolInstallations(2);
    }

    void SetUp() override
    {
        // This takes the place of AccountTest::SetUp, which is not called, so SetEnabled has to be
        // repeated here.
        ASSERT_NO_FATAL_FAILURE(SetUpAsInstallation(2));
        SetEnabled(true);
    }

    TfrmDocument& Transfer(const QString& key = {}) { return Open("I01", "Public", key); }
    QString Account(int position, const char* field) const
    {
        const DataSet accounts = m_cache->DataSets("TbsBankAccounts")->Unfiltered();
        return accounts.At(position).Text(field).trimmed();
    }
    /// A transfer stored open under a number of no installation's, on the day; returns its key.
    QString StoreTransfer(QDate day)
    {
        QString key = testing::NewKey();
        // The number lies outside the "AB-002-" series, so a transfer stored here cannot be taken
        // for the day's last one in the numbering test, whichever test runs first. No status is
        // given; the tests rely on the row counting as open.
        Sql(ComposeSql("Insert Into TacBankBookkeeping (bbID, bbNo, dateAccessed, orgID, amount, accountOut, "
                       "accountIn, operator) Values (%K%, %No%, %D%, %O%, 20, %Out%, %In%, %E%)",
                       {{"K", key},
                        {"No", "AB-TEST-" + key.mid(1, 8)},
                        {"D", day},
                        {"O", m_cache->OrgID()},
                        {"Out", Account(0, "accountID")},
                        {"In", Account(1, "accountID")},
                        {"E", m_cache->EmpID()}}));
        return key;
    }
    // isVisible() also needs the window itself to be on screen, whereas Button() asks isHidden(),
    // which looks at the widget's own setting.
    bool Stamped(const char* stamp) const { return Child<QLabel>(stamp).isVisible(); }
};

TEST_F(BankBookkeepingTest, TheTransfersOfADayAreNumberedInTurnForTheInstallation)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString prefix = "AB-002-" + QDate::currentDate().toString("yyyyMMdd") + "-";
    Transfer();
    Press(Qt::Key_F1);
    ASSERT_EQ(Window().State(), TqxState::isInsert);
    // The count starts at 0001 because this installation has stored no transfer that day; another
    // test that saved one through the window would shift it.
    EXPECT_EQ(Edit("bbNo").text(), prefix + "0001");
    EXPECT_EQ(Edit("dateAccessed").text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
    EXPECT_EQ(KeyHint(Edit("operator")), m_cache->EmpID());
    EXPECT_EQ(Button(), "审核F12") << "a new transfer is open";
    ASSERT_NO_FATAL_FAILURE(testing::TypeField(*m_window, "amount", "1500.25"));
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "accountOut", Account(0, "accountNo")));
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "accountIn", Account(1, "accountNo")));
    Press(Qt::Key_F3);
    ASSERT_EQ(Window().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(StoredField("bbNo"), prefix + "0001");
    EXPECT_EQ(StoredField("status"), "U");
    EXPECT_EQ(StoredField("amount"), "1500.25");
    EXPECT_EQ(StoredField("accountOut"), Account(0, "accountID"));
    EXPECT_EQ(StoredField("accountIn"), Account(1, "accountID"));
    Grab("bank-transfer");

    // The counter moves on because the first transfer was stored.
    Press(Qt::Key_F1);
    EXPECT_EQ(Edit("bbNo").text(), prefix + "0002");
    // An amount that is no number is named, and the transfer stays as typed.
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "accountOut", Account(0, "accountNo")));
    ASSERT_NO_FATAL_FAILURE(testing::PickField(*m_window, "accountIn", Account(1, "accountNo")));
    // setText puts the bad text in directly instead of typing it, so that it is the save that
    // meets it.
    Edit("amount").setText("1.2.3");
    const QStringList said = Said(answerer, [&] { Press(Qt::Key_F3); });
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("1.2.3")) << said[0].toStdString();
    EXPECT_EQ(Window().State(), TqxState::isInsert);
    EXPECT_EQ(Edit("amount").text(), "1.2.3");
    Press(Qt::Key_F4);
}

TEST_F(BankBookkeepingTest, ATransferIsAuditedUndoneAndClosedWithinTheOpenPeriod)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QDate closing = m_cache->GetConfig().ClosingDate.date();
    ASSERT_TRUE(closing.isValid());

    // One day before the closing date is outside the open period and the closing date itself is
    // inside; the two transfers stand on either side of that limit.
    Transfer(StoreTransfer(closing.addDays(-1)));
    ASSERT_EQ(Button(), "审核F12");
    EXPECT_EQ(Said(answerer, [&] { Press(Qt::Key_F12); }), QStringList{"单据日期不在当前的会计区间内，不允许审核！"});
    EXPECT_EQ(StoredField("status"), "U");

    const QString onClosingDay = StoreTransfer(closing);
    Transfer(onClosingDay);
    Press(Qt::Key_F12);
    EXPECT_EQ(StoredField("status"), "C") << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(StoredField("checker"), m_cache->EmpID());
    EXPECT_EQ(Button(), "反审核F12");
    EXPECT_TRUE(Stamped("imgChecked"));
    // F12 acts on the status shown: it takes U to C, and pressed again takes C back to U.
    Press(Qt::Key_F12);
    EXPECT_EQ(StoredField("status"), "U");
    EXPECT_EQ(Button(), "审核F12");
    EXPECT_FALSE(Stamped("imgChecked"));

    // Taken further, as a bill that later bills have drawn on is, a transfer is closed directly.
    Press(Qt::Key_F12);
    ASSERT_EQ(StoredField("status"), "C");
    // The test shows status R to the window itself instead of entering later bills; from R the
    // button offers closing, and F12 stores M.
    ShowStatus(Window(), "R");
    ASSERT_EQ(Button(), "结案F12");
    EXPECT_TRUE(Stamped("imgChecked"));
    Press(Qt::Key_F12);
    EXPECT_EQ(StoredField("status"), "M") << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Button(), "");
    EXPECT_TRUE(Stamped("imgFinished"));
    // The one message is the refusal of the first transfer, so the audits, the undo and the
    // closing passed without a word or a question.
    EXPECT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join('\n').toStdString();
    Grab("bank-transfer-closed");
}

} // namespace
} // namespace pellora
