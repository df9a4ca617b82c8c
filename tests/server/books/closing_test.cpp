// The monthly closing: the open bills of the month block it, each listed under the code by which the closing window
// opens it; without them it moves the period, after which the month's bills can be neither audited nor undone. On both
// databases, through the real server.

#include "server/service/closing.h"
#include "server/service/product.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

class MonthlyClosing : public TenantBooks {
protected:
    void SetUp() override
    {
        SetUpTenant({"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{O1}','Acme','01','总店')",
                     "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                     "('{W1}','Acme','01','总仓')",
                     "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                     "('{W2}','Acme','02','分仓')",
                     "Insert Into TbsEmployees (empID,aspID,empNo,empName) Values ('{E1}','Acme','01','收银甲')",
                     "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
                     "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
                     "('{P1}','Acme','T100-01','衬衫红M','{ST}')"});
        if (HasFatalFailure())
            return;
        // The keeper may audit stock bills, and close months through a role; the clerk may not close.
        ServerWrites([](Writer& writer) {
            const auto add = [&](const char* table, const ColumnValues& values) {
                writer.Insert(writer.TableNamed(QString::fromUtf8(table)), values);
            };
            add("TscUsers", {{"userID", "{U-KEEPER}"}, {"userName", "keeper"}});
            add("TscUsers", {{"userID", "{U-CLERK}"}, {"userName", "clerk"}});
            add("TscRoles", {{"roleID", "{R-KEEPER}"}, {"roleName", "会计"}});
            add("TscRoleUsers", {{"roleUserID", "{RU1}"}, {"roleID", "{R-KEEPER}"}, {"userID", "{U-KEEPER}"}});
            int granted = 0;
            for (const auto& [program, function] :
                 {std::pair{"E03", "F07"}, {"E03", "F08"}, {"L04", "F07"}, {"F04", "F07"}})
                add("TscRolePermissions", {{"rolePermissionID", QString("{RP%1}").arg(++granted)},
                                           {"roleID", "{R-KEEPER}"},
                                           {"programName", program},
                                           {"functionName", function}});
            add("TscUserPermissions", {{"userPermissionID", "{UP1}"},
                                       {"userID", "{U-CLERK}"},
                                       {"programName", "L04"},
                                       {"functionName", "F08"}});
        });
        LogIn("keeper", "{U-KEEPER}");
    }

    void ServerWrites(const std::function<void(Writer&)>& work)
    {
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        Writer writer(*database, Product::Get().Schemas().others, "Acme", Writer::Author::Server);
        Transaction transaction(*database);
        work(writer);
        transaction.Commit();
    }
    /// Makes `month` the last closed one, with the closing day.
    void ClosedMonth(QDate month, int closingDay = 0)
    {
        ServerWrites([&](Writer& writer) {
            ASSERT_TRUE(writer.Update(writer.TableNamed(u"TssConfiguration"), "Acme",
                                      {{"ClosingYear", qint64(month.year() - 2000)},
                                       {"ClosingMonth", qint64(month.month())},
                                       {"ClosingDay", qint64(closingDay)}}));
        });
    }
    QString Period() { return Select("select ClosingYear, ClosingMonth from TssConfiguration"); }

    void LogIn(const QString& user, const QString& userID)
    {
        Run({QString("Update TscUsers Set lastSucceded=getDate() Where userID='%1'").arg(userID),
             QString("Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','%1','pc')")
                 .arg(user)});
    }

    static QString Day(QDate date) { return date.toString(Qt::ISODate); }
    void SaveStockIn(const QString& key, QDate date)
    {
        Run({QString("Insert Into TstStockIn (siID,aspID,siNo,dateIn,warehouseID,orgID) Values "
                     "('%1','Acme','%2','%3','{W1}','{O1}')")
                 .arg(key, key.mid(1, key.size() - 2), Day(date)),
             QString("Insert Into TstStockInDetails (siID,itemNo,productID,qtyIn,stockPrice) Values "
                     "('%1','0001','{P1}',5,10)")
                 .arg(key)});
    }
    QString StockInStep(const QString& key, const QString& status)
    {
        return Refused(QString("Update TstStockIn Set status='%1' Where siID='%2'").arg(status, key));
    }

    QString Close(const QString& tenant = "Acme")
    {
        return Select("SPacClosingCheckMonthly '" + tenant + "','{O1}','0000'");
    }
    QString RefusedClose(const QString& tenant = "Acme")
    {
        return Refused("Exec SPacClosingCheckMonthly '" + tenant + "','{O1}','0000'");
    }

    const QDate m_today = QDate::currentDate();
};

TEST_P(MonthlyClosing, OpenBillsOfTheMonthBlockItUnderTheCodesThatOpenThem)
{
    // The month before last is closed, so last month closes now, on its 20th.
    const QDate last = m_today.addMonths(-1);
    ClosedMonth(m_today.addMonths(-2), 20);
    const QDate closing(last.year(), last.month(), 20);
    Run({QString("Insert Into TprReceival (receivalID,aspID,receivalNo,receivalDate,orgID,warehouseID) Values "
                 "('{R1}','Acme','PA-1','%1','{O1}','{W1}')")
             .arg(Day(closing.addDays(-3))),
         QString("Insert Into TstStockTransfer (stID,aspID,stNo,dateTransfered,warehouseIDout,warehouseIDin,orgID) "
                 "Values ('{T1}','Acme','TI-1','%1','{W1}','{W2}','{O1}')")
             .arg(Day(closing.addDays(-3))),
         QString("Insert Into TstInventoryAdjust (iaID,aspID,iaNo,dateAdjusted,warehouseID) Values "
                 "('{C1}','Acme','CI-1','%1','{W1}')")
             .arg(Day(closing.addMonths(-2))),
         // A float of the day before the closing day, late in the evening, is frozen with the month.
         QString("Insert Into TrtCashierBorrowing (cbID,aspID,cbNo,timeBorrowed,orgID,cashier,amountBorrowed) Values "
                 "('{B1}','Acme','CB-1','%1 23:30:00','{O1}','{E1}',100)")
             .arg(Day(closing.addDays(-1))),
         // One of the closing day itself may still be audited and undone after the closing, so it does not block.
         QString("Insert Into TrtCashierBorrowing (cbID,aspID,cbNo,timeBorrowed,orgID,cashier,amountBorrowed) Values "
                 "('{B2}','Acme','CB-2','%1 08:00:00','{O1}','{E1}',100)")
             .arg(Day(closing))});
    // An audited bill of the month does not block it.
    SaveStockIn("{I1}", closing.addDays(-1));
    ASSERT_EQ(StockInStep("{I1}", "C"), "");

    EXPECT_EQ(Close(), QString("{C1}|IC|库存盘点|CI-1||%1; "
                               "{R1}|PA|采购收货单|PA-1|总店|%2; {T1}|IT|仓库调拨|TI-1|总店|%2; "
                               "{B1}|RB|收银借款|CB-1|总店|%3")
                           .arg(Day(closing.addMonths(-2)), Day(closing.addDays(-3)), Day(closing.addDays(-1))));
    const QString before = Period();
    EXPECT_EQ(before, QString("%1|%2").arg(last.addMonths(-1).year() - 2000).arg(last.addMonths(-1).month()));
    EXPECT_EQ(Select("select count(*) from TacClosingMonthly"), "0");

    // Once they are done, the month closes, and its bills are frozen.
    Run({"Delete From TprReceival Where receivalID='{R1}'", "Delete From TstStockTransfer Where stID='{T1}'",
         "Delete From TstInventoryAdjust Where iaID='{C1}'"});
    ASSERT_EQ(Refused("Update TrtCashierBorrowing Set status='C' Where cbID='{B1}'"), "");
    EXPECT_EQ(Close(), "");
    EXPECT_EQ(Period(), QString("%1|%2").arg(last.year() - 2000).arg(last.month()));
    EXPECT_EQ(Select("select orgID, ClosingYear, ClosingMonth, creator from TacClosingMonthly"),
              QString("{O1}|%1|%2|keeper").arg(last.year() - 2000).arg(last.month()));

    EXPECT_EQ(
        StockInStep("{I1}", "U"),
        QString("单据“I1”的日期 %1 在已结账的 %2 之前，不允许反审核").arg(Day(closing.addDays(-1)), Day(closing)));
    SaveStockIn("{I2}", closing.addDays(-10));
    EXPECT_EQ(StockInStep("{I2}", "C"),
              QString("单据“I2”的日期 %1 在已结账的 %2 之前，不允许审核").arg(Day(closing.addDays(-10)), Day(closing)));
    EXPECT_EQ(Select("select status from TstStockIn order by siNo"), "C; U");
}

TEST_P(MonthlyClosing, DecemberClosesIntoJanuaryOnItsLastDay)
{
    const int year = m_today.year() - 2;
    ClosedMonth(QDate(year, 11, 1));
    SaveStockIn("{I1}", QDate(year, 12, 30));
    SaveStockIn("{I2}", QDate(year, 12, 31));

    // December closes on its last day, which stays open: only the bill before it holds the closing up.
    EXPECT_EQ(Close(), QString("{I1}|II|其它入库|I1|总店|%1-12-30").arg(year));
    ASSERT_EQ(StockInStep("{I1}", "C"), "");
    EXPECT_EQ(Close(), "");
    EXPECT_EQ(Period(), QString("%1|12").arg(year - 2000));
    // The day that stayed open is January's closing's to freeze.
    EXPECT_EQ(Close(), QString("{I2}|II|其它入库|I2|总店|%1-12-31").arg(year));
    ASSERT_EQ(StockInStep("{I2}", "C"), "");
    EXPECT_EQ(Close(), "");
    EXPECT_EQ(Period(), QString("%1|1").arg(year + 1 - 2000));
    EXPECT_EQ(Select("select ClosingYear, ClosingMonth from TacClosingMonthly order by ClosingYear, ClosingMonth"),
              QString("%1|12; %2|1").arg(year - 2000).arg(year + 1 - 2000));
}

TEST_P(MonthlyClosing, RefusesAPeriodNotEndedAnotherTenantAndAUserWithoutTheRight)
{
    // Last month is closed: this one has not ended yet.
    ClosedMonth(m_today.addMonths(-1));
    const QString period = Period();
    const QDate ends = server::ClosingDayOf(m_today.year(), m_today.month(), 0);
    EXPECT_EQ(RefusedClose(), QString("会计期间 %1年%2月 要到 %3 以后才结束，现在不能月结")
                                  .arg(m_today.year())
                                  .arg(m_today.month())
                                  .arg(Day(ends)));

    ClosedMonth(m_today.addMonths(-3));
    const QString earlier = Period();
    EXPECT_EQ(RefusedClose("Other"), "不能为公司 Other 月结：当前连接的是公司 Acme");
    // The clerk holds another right of the closing's program, not the one that closes.
    LogIn("clerk", "{U-CLERK}");
    EXPECT_EQ(RefusedClose(), "你没有执行此项操作的权限：不能月结");
    EXPECT_EQ(Period(), earlier);
    EXPECT_EQ(Select("select count(*) from TacClosingMonthly"), "0");
    EXPECT_NE(earlier, period);
}

TEST(ClosingDay, StandsInForTheDayThatTheMonthLacks)
{
    struct Case {
        int year, month, day;
        QDate expected;
    };
    for (const Case& c : {Case{2006, 5, 0, QDate(2006, 5, 31)}, Case{2006, 5, 30, QDate(2006, 5, 30)},
                          Case{2006, 2, 30, QDate(2006, 2, 28)}, Case{2008, 2, 0, QDate(2008, 2, 29)},
                          Case{2006, 4, 31, QDate(2006, 4, 30)}, Case{2006, 1, -1, QDate(2006, 1, 31)}})
        EXPECT_EQ(server::ClosingDayOf(c.year, c.month, c.day), c.expected) << c.year << '-' << c.month << '/' << c.day;
}

PELLORA_ON_BOTH_DATABASES(MonthlyClosing);

} // namespace
} // namespace pellora::server::testing
