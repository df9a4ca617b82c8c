// The cashiers' cash documents through their real windows against the sample chain, on an installation of its own
// client number: their numbers, online and while the server is down, what they store, and their status button, with
// the refusals of a closed period and what the window shows when the server does not take a step.

#include "controls/editors/inplace_edit.h"
#include "tests/modules/partners_fixture.h"
#include "tests/shell/bill/bill_typing.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>

namespace pellora {
namespace {

/// What the tests know of a cash document: its program, its table and fields, and the code of its numbers.
struct CashDocument {
    QString program, tableName, keyField, codeField, amountField, accountField;
    /// Whether it names how the money was settled.
    bool settled = false;
};

const CashDocument kBorrowing{"F04", "TrtCashierBorrowing", "cbID", "cbNo", "amountBorrowed", "accountPaying"};
const CashDocument kHandIn{"F05", "TrtCashierReturning", "crID", "crNo", "amountReturned", "accountGathering", true};

class CashierCashTest : public PartnersTest {
protected:
    /// The chain, and an installation enrolled after six others: its client number is "007".
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(PartnersTest::SetUpTestSuite());
        EnrolInstallations(7);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SetUpAsInstallation(7));
        m_cache->SetUserName("Public");
    }

    TfrmDocument& OpenCash(const CashDocument& kind, const QString& key = {}, const QString& user = "Public")
    {
        m_kind = kind;
        return Open(kind.program, user, key);
    }
    TfrmDocument& Window() const { return *qobject_cast<TfrmDocument*>(m_window.get()); }

    /// A new document typed as the cashier's manager types it: the first employee borrows or hands in the amount,
    /// through the first account and, for a hand-in, the first settle method.
    void TypeDocument(const QString& amount)
    {
        Press(Qt::Key_F1);
        ASSERT_EQ(Window().State(), TqxState::isInsert);
        const auto first = [&](const char* table, const char* field) { return First(table, field); };
        ASSERT_NO_FATAL_FAILURE(testing::TypeField(Window(), "cashier", first("TbsEmployees", "empNo")));
        ASSERT_NO_FATAL_FAILURE(testing::TypeField(Window(), m_kind.amountField, amount));
        ASSERT_NO_FATAL_FAILURE(testing::TypeField(Window(), m_kind.accountField, first("TbsBankAccounts", "bank")));
        if (m_kind.settled) {
            ASSERT_NO_FATAL_FAILURE(testing::TypeField(Window(), "methodID", first("TbsSettleMethods", "methodNo")));
        }
    }

    /// A field of the first of the cached rows.
    QString First(const char* table, const char* field) const
    {
        const DataSet rows = m_cache->DataSets(table)->Unfiltered();
        return rows.At(0).Text(field).trimmed();
    }
    QString Number() { return Edit(m_kind.codeField).text(); }
    QString Key() const { return Window().GetDataSet()->Get(m_kind.keyField).Text(); }
    QString Stored(const QString& field)
    {
        return Value(QString("Select %1 From %2 Where %3=%K%").arg(field, m_kind.tableName, m_kind.keyField),
                     {{"K", Key()}});
    }
    /// The status button's caption, or "" while it is hidden.
    QString Button() const
    {
        const auto& button = Child<QToolButton>("spbConfirm");
        return button.isHidden() ? QString() : button.text();
    }
    bool Stamped(const char* stamp) const { return Child<QLabel>(stamp).isVisible(); }
    static QString Last(const MessageBoxAnswerer& answerer)
    {
        return answerer.Texts().isEmpty() ? QString() : answerer.Texts().last();
    }

    /// Runs statements on the tenant's database as the operator's console does, one a line; each must be taken.
    static void Sql(const QString& statements)
    {
        const testing::Ran ran = s_server->RunOnData({"sql"}, {"--tenant", "Zero"}, statements);
        ASSERT_EQ(ran.code, 0) << ran.err.toStdString();
        for (const QString& line : ran.out.trimmed().split('\n'))
            EXPECT_FALSE(QJsonDocument::fromJson(line.toUtf8()).object().contains("error")) << line.toStdString();
    }
    /// A borrowing stored open under a number of no installation's, on the day; returns its key.
    QString StoreBorrowing(QDate day)
    {
        QString key = testing::NewKey();
        Sql(ComposeSql("Insert Into TrtCashierBorrowing (cbID, cbNo, timeBorrowed, orgID, cashier, amountBorrowed) "
                       "Values (%K%, %No%, %D%, %O%, %C%, 200)",
                       {{"K", key},
                        {"No", "RB-TEST-" + key.mid(1, 8)},
                        {"D", day},
                        {"O", m_cache->OrgID()},
                        {"C", m_cache->EmpID()}}));
        return key;
    }

    CashDocument m_kind;
};

TEST_F(CashierCashTest, TheFirstBorrowingOfTheDayIsTheInstallationsFirstNumberAndTheNextOneFollowsOffline)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString prefix = "RB-007-" + QDate::currentDate().toString("yyyyMMdd") + "-";
    OpenCash(kBorrowing);
    ASSERT_NO_FATAL_FAILURE(TypeDocument("500"));
    EXPECT_EQ(Number(), prefix + "0001");
    EXPECT_EQ(Edit("timeBorrowed").text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
    EXPECT_EQ(KeyHint(Edit("operator")), m_cache->EmpID());
    EXPECT_EQ(Button(), "审核F12") << "a new document is open";
    Press(Qt::Key_F3);
    ASSERT_EQ(Window().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("cbNo"), prefix + "0001");
    EXPECT_EQ(Stored("status"), "U");
    EXPECT_EQ(Stored("amountBorrowed"), "500");
    EXPECT_EQ(Stored("cashier"), First("TbsEmployees", "empID"));
    Grab("cash-borrowing");

    // With the server down, the installation goes on from the number that it saved last.
    s_server->Stop();
    const auto serve = qScopeGuard([] {
        s_server->Serve(s_port);
        testing::ServerProcess::WaitUntilServing(s_port);
    });
    Press(Qt::Key_F1);
    ASSERT_EQ(Window().State(), TqxState::isInsert);
    EXPECT_EQ(Number(), prefix + "0002");
    Press(Qt::Key_F4);
}

TEST_F(CashierCashTest, AHandInIsNumberedByItsOwnCodeAndNeedsItsSettleMethod)
{
    MessageBoxAnswerer answerer(AnswerYes);
    OpenCash(kHandIn);
    ASSERT_NO_FATAL_FAILURE(TypeDocument("1200.50"));
    EXPECT_EQ(Number(), "RC-007-" + QDate::currentDate().toString("yyyyMMdd") + "-0001");
    Edit("methodID").clear();
    SetKeyHint(Edit("methodID"), {});
    Press(Qt::Key_F3);
    EXPECT_TRUE(Last(answerer).contains("不允许为空")) << Last(answerer).toStdString();
    EXPECT_EQ(Window().State(), TqxState::isInsert);
    ASSERT_NO_FATAL_FAILURE(testing::TypeField(Window(), "methodID", First("TbsSettleMethods", "methodNo")));
    Press(Qt::Key_F3);
    ASSERT_EQ(Window().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("amountReturned"), "1200.5");
    Grab("cash-hand-in");
}

TEST_F(CashierCashTest, TheStatusButtonFollowsTheStatusAndAClosedPeriodRefusesBothWays)
{
    MessageBoxAnswerer answerer(AnswerYes);
    OpenCash(kBorrowing, StoreBorrowing(QDate(2001, 1, 1)));
    ASSERT_EQ(Edit("cbNo").text().left(8), "RB-TEST-");

    struct Look {
        const char* status;
        const char* button;
        bool checked, finished;
    };
    for (const Look& look :
         {Look{"U", "审核F12", false, false}, Look{"C", "反审核F12", true, false}, Look{"R", "结案F12", true, false},
          Look{"M", "", false, true}, Look{"A", "", false, true}}) {
        ShowStatus(Window(), look.status);
        EXPECT_EQ(Button(), look.button) << look.status;
        EXPECT_EQ(Stamped("imgChecked"), look.checked) << look.status;
        EXPECT_EQ(Stamped("imgFinished"), look.finished) << look.status;
    }
    const qsizetype said = answerer.Texts().size();
    Press(Qt::Key_F12);
    EXPECT_EQ(answerer.Texts().size(), said) << "a closed document has no step";

    ShowStatus(Window(), "U");
    Press(Qt::Key_F12);
    EXPECT_EQ(Last(answerer), "单据日期不在当前的会计区间内，不允许审核！");
    ShowStatus(Window(), "C");
    Press(Qt::Key_F12);
    EXPECT_EQ(Last(answerer), "本单据已结帐，不允许反审核！");
    EXPECT_EQ(Stored("status"), "U") << "nothing reached the server";
    Grab("cash-audited");
}

TEST_F(CashierCashTest, AStepThatTheServerDoesNotTakeShowsItsReasonAndTheStatusItHolds)
{
    MessageBoxAnswerer answerer(AnswerYes);
    OpenCash(kHandIn);
    ASSERT_NO_FATAL_FAILURE(TypeDocument("80"));
    Press(Qt::Key_F3);
    ASSERT_EQ(Window().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();

    s_server->Stop();
    {
        const auto serve = qScopeGuard([] {
            s_server->Serve(s_port);
            testing::ServerProcess::WaitUntilServing(s_port);
        });
        const qsizetype said = answerer.Texts().size();
        Press(Qt::Key_F12);
        ASSERT_EQ(answerer.Texts().size(), said + 1);
        EXPECT_FALSE(Last(answerer).isEmpty()) << "the reason is shown";
        EXPECT_EQ(Window().GetDataSet()->Get("status").Text(), "U");
        EXPECT_EQ(Button(), "审核F12");
        EXPECT_FALSE(Stamped("imgChecked"));
    }
    ASSERT_TRUE(m_cache->Connect(false));
    EXPECT_EQ(Stored("status"), "U");

    // Audited meanwhile by someone else: the server refuses the second audit, and the window shows its reason and
    // the status that it holds.
    Sql(ComposeSql("Update TrtCashierReturning Set status='C' Where crID=%K%", {{"K", Key()}}));
    EXPECT_EQ(Button(), "审核F12");
    const qsizetype said = answerer.Texts().size();
    Press(Qt::Key_F12);
    ASSERT_EQ(answerer.Texts().size(), said + 1);
    EXPECT_TRUE(Last(answerer).contains(Edit("crNo").text())) << Last(answerer).toStdString();
    EXPECT_EQ(Window().GetDataSet()->Get("status").Text(), "C");
    EXPECT_EQ(Button(), "反审核F12");
    EXPECT_TRUE(Stamped("imgChecked"));

    // Taken back and audited again, each step taken: the window shows who audited.
    Press(Qt::Key_F12);
    EXPECT_EQ(Stored("status"), "U");
    EXPECT_EQ(Button(), "审核F12");
    Press(Qt::Key_F12);
    EXPECT_EQ(Stored("status"), "C");
    EXPECT_EQ(Stored("checker"), m_cache->EmpID());
    EXPECT_EQ(Window().GetDataSet()->Get("checker").Text(), m_cache->EmpID());
    EXPECT_EQ(answerer.Texts().size(), said + 1) << answerer.Texts().join('\n').toStdString();
}

TEST_F(CashierCashTest, EachStepNeedsItsRightOfTheProgram)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString noRight = "你没有执行此项操作的权限";
    // The shop's clerk hands in the takings, and may not audit them.
    const QString handIn = testing::NewKey();
    Sql(ComposeSql("Insert Into TrtCashierReturning (crID, crNo, timeReturned, orgID, cashier, amountReturned) "
                   "Values (%K%, %No%, %D%, %O%, %C%, 80)",
                   {{"K", handIn},
                    {"No", "RC-TEST-" + handIn.mid(1, 8)},
                    {"D", QDate::currentDate()},
                    {"O", m_cache->OrgID()},
                    {"C", m_cache->EmpID()}}));
    OpenCash(kHandIn, handIn, "zhaomin");
    ASSERT_EQ(Key(), handIn);
    ASSERT_EQ(Button(), "审核F12");
    Press(Qt::Key_F12);
    EXPECT_EQ(answerer.Texts(), QStringList{noRight});
    EXPECT_EQ(Stored("status"), "U");

    // The shop's manager audits borrowings, and may neither take an audit back nor close one.
    const QString borrowing = StoreBorrowing(QDate::currentDate());
    Sql(ComposeSql("Update TrtCashierBorrowing Set status='C' Where cbID=%K%", {{"K", borrowing}}));
    OpenCash(kBorrowing, borrowing, "huangli");
    ASSERT_EQ(Button(), "反审核F12");
    Press(Qt::Key_F12);
    EXPECT_EQ(answerer.Texts().size(), 2);
    EXPECT_EQ(Last(answerer), noRight);
    ShowStatus(Window(), "R");
    ASSERT_EQ(Button(), "结案F12");
    Press(Qt::Key_F12);
    EXPECT_EQ(answerer.Texts().size(), 3);
    EXPECT_EQ(Last(answerer), noRight);
    EXPECT_EQ(Stored("status"), "C");
}

} // namespace
} // namespace pellora
