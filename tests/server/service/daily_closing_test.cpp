// A shop's daily closing: the shop's open retail returns and cash documents hold it up, each listed under the code by
// which the closing window opens it; and it answers only the user whose login the connection recorded, for that
// user's own organisations. On both databases, through the real server.

#include "server/service/product.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

class DailyClosing : public TenantBooks {
protected:
    void SetUp() override
    {
        // A head office over two shops; the manager of the first works there.
        SetUpTenant({"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{O1}','Acme','01','总店')",
                     "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
                     "('{O2}','Acme','0101','天河店','{O1}')",
                     "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
                     "('{O3}','Acme','0102','南京路店','{O1}')",
                     "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values "
                     "('{E1}','Acme','01','黄丽','{O2}')"});
        if (HasFatalFailure())
            return;
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        Writer writer(*database, Product::Get().Schemas().others, "Acme", Writer::Author::Server);
        Transaction transaction(*database);
        writer.Insert(writer.TableNamed(u"TscUsers"),
                      {{"userID", "{U-SHOP}"}, {"userName", "huang"}, {"empID", "{E1}"}});
        writer.Insert(writer.TableNamed(u"TscUsers"), {{"userID", "{U-OTHER}"}, {"userName", "zhao"}});
        transaction.Commit();
    }

    /// Records a login on the connection, as the login window does.
    void LogIn(const QString& user)
    {
        Run({QString("Update TscUsers Set lastSucceded=getDate() Where userName='%1'").arg(user),
             QString("Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','%1','pc')")
                 .arg(user)});
    }

    static QString Call(const QString& user, const QString& tenant, const QString& organisation)
    {
        return QString("SPrtChainsDaily '%1','%2','%3','0000'").arg(user, tenant, organisation);
    }

    void OpenBills()
    {
        Run({QString("Insert Into TrtRejects (rejectID,aspID,rejectNo,dateRejected,orgID) Values "
                     "('{R1}','Acme','RR-1','%1','{O2}')")
                 .arg(Day(1)),
             QString("Insert Into TrtCashierBorrowing (cbID,aspID,cbNo,timeBorrowed,orgID,cashier,amountBorrowed) "
                     "Values ('{B1}','Acme','CB-1','%1 08:30:00','{O2}','{E1}',200)")
                 .arg(Day(0)),
             QString("Insert Into TrtCashierReturning (crID,aspID,crNo,timeReturned,orgID,cashier,amountReturned) "
                     "Values ('{C1}','Acme','CR-1','%1 21:00:00','{O2}','{E1}',150)")
                 .arg(Day(0)),
             QString("Insert Into TrtRejects (rejectID,aspID,rejectNo,dateRejected,orgID) Values "
                     "('{R2}','Acme','RR-2','%1','{O3}')")
                 .arg(Day(0))});
        // Audited before anyone has logged in on the connection, so no right is asked for.
        ASSERT_EQ(Refused("Update TrtCashierReturning Set status='C' Where crID='{C1}'"), "");
    }

    /// Today, or so many days before.
    static QString Day(int before) { return QDate::currentDate().addDays(-before).toString(Qt::ISODate); }
};

TEST_P(DailyClosing, ListsTheShopsOpenReturnsAndCashDocuments)
{
    OpenBills();
    LogIn("huang");
    // The audited hand-in and the other shop's return do not hold the shop up; the return is the older.
    EXPECT_EQ(Select(Call("{U-SHOP}", "Acme", "{O2}")),
              QString("{R1}|RR|零售退货单|RR-1|天河店|%1; {B1}|RB|收银借款|CB-1|天河店|%2").arg(Day(1), Day(0)));

    // Once they are gone, nothing holds the day up; and the closing has recorded nothing.
    Run({"Delete From TrtRejects Where rejectID='{R1}'", "Delete From TrtCashierBorrowing Where cbID='{B1}'"});
    EXPECT_EQ(Select(Call("{U-SHOP}", "Acme", "{O2}")), "");
    EXPECT_EQ(Select("select count(*) from TacClosingMonthly"), "0");

    // An administrator may close any shop's day.
    LogIn("Public");
    const QString administrator = Select("select userID from TscUsers where userName='Public'");
    EXPECT_EQ(Select(Call(administrator, "Acme", "{O3}")), QString("{R2}|RR|零售退货单|RR-2|南京路店|%1").arg(Day(0)));
}

TEST_P(DailyClosing, AnswersOnlyTheLoggedInUserForTheUsersOwnOrganisations)
{
    OpenBills();
    EXPECT_EQ(Refused("Exec " + Call("{U-SHOP}", "Acme", "{O2}")), "日结所指的用户不是当前登录的用户，不能日结")
        << "no login recorded yet";
    LogIn("huang");
    struct Case {
        QString user, tenant, organisation, refusal;
    };
    for (const Case& c : {
             Case{"{U-SHOP}", "Other", "{O2}", "不能为公司 Other 日结：当前连接的是公司 Acme"},
             Case{"{U-OTHER}", "Acme", "{O2}", "日结所指的用户不是当前登录的用户，不能日结"},
             Case{"", "Acme", "{O2}", "日结所指的用户不是当前登录的用户，不能日结"},
             Case{"{U-SHOP}", "Acme", "{O3}", "只能为自己所属的机构日结"},
             Case{"{U-SHOP}", "Acme", "{O1}", "只能为自己所属的机构日结"},
             Case{"{U-SHOP}", "Acme", "", "机构“”不存在，不能日结"},
             Case{"{U-SHOP}", "Acme", "{O2}'' Or ''1''=''1", "机构“{O2}' Or '1'='1”不存在，不能日结"},
         })
        EXPECT_EQ(Refused("Exec " + Call(c.user, c.tenant, c.organisation)), c.refusal)
            << c.user.toStdString() << ' ' << c.tenant.toStdString() << ' ' << c.organisation.toStdString();

    // The other user's login does not make the shop's manager's call theirs.
    LogIn("zhao");
    EXPECT_EQ(Refused("Exec " + Call("{U-SHOP}", "Acme", "{O2}")), "日结所指的用户不是当前登录的用户，不能日结");
    EXPECT_EQ(Refused("Exec " + Call("{U-OTHER}", "Acme", "{O2}")), "只能为自己所属的机构日结")
        << "a user of no organisation closes none";
}

PELLORA_ON_BOTH_DATABASES(DailyClosing);

} // namespace
} // namespace pellora::server::testing
