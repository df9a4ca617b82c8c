#pragma once

// One small set of the shop's books worked out by hand, which the retail reports' tests read through the real server:
// the till's sales arrive as a till uploads them, returns and cash documents are saved and audited as a client does.
//
// The chain of "Acme": 总部 H (type TH, warehouse W0) over 一店 S1 (type TS, W1) and 二店 S2 (type TS, W2).
// Employees E1 收银员甲 and E2 营业员乙 of S1, E3 收银员丙 of S2. VIP customers V001 张三 (type 1 金卡) and V002 李四
// (type 2 银卡). Products P1 T100-01 衬衫红M (barcode 6901, style ST1: class K1, cost 40) and P2 J200-01 夹克蓝M
// (6902, style ST2: class K2, cost 150), both in 件; no stock, so the goods leave at their style's cost.
//
// Till sales (cashier, salesperson, VIP; lines as quantity x price paid, brand price):
//
//     SL-0 2024-05-05 S1 E1 E2 -   P1 1 x 100 (100)                 100, cost  40
//     SL-1 2024-05-06 S1 E1 E2 V1  P1 2 x  80 (100), P2 1 x 300     460, cost 230   at brand price 500
//     SL-2 2024-05-07 S1 E1 E1 -   P1 3 x 100 (100)                 300, cost 120
//     SL-3 2024-05-07 S2 E3 E3 V2  P2 2 x 270 (300)                 540, cost 300   at brand price 600
//     SL-9 2024-05-09 S1 E1 E2 -   P1 1 x 100 (100)                 100, cost  40
//
// Retail returns: RT-1 2024-05-08 S1 E1 V1, P1 1 x 80 of SL-1's first line, audited: -80, cost -40, at brand price
// -100; RT-2 2024-05-08 S1 E1, P1 1 x 100 of SL-2, left open. Cash: float CB-0 2024-05-05 S1 E1 50 and CB-1
// 2024-05-06 S1 E1 200, hand-in CR-1 2024-05-08 S1 E1 500, audited; hand-in CR-2 2024-05-08 S2 E3 540, left open.
//
// So in 2024-05-06 .. 2024-05-08, the days that the reports ask for unless a case says otherwise:
//
//     E1 owed 150 before (SL-0, CB-0), was handed 200, took 460 + 300 - 80 = 680, handed in 500: owes 530.
//     E3 owed nothing before, took 540: owes 540.
//     P1 sold 2 + 3 - 1 = 4 for 160 + 300 - 80 = 380 at a cost of 80 + 120 - 40 = 160: profit 220 (57.89%).
//     P2 sold 1 + 2 = 3 for 300 + 540 = 840 at a cost of 150 + 300 = 450: profit 390 (46.43%).
//     Salespersons: E2 sold 3 - 1 = 2 for 460 - 80 = 380, E1 3 for 300, E3 2 for 540.
//     V1 bought 3 - 1 = 2, 500 - 100 = 400 at brand price, paid 460 - 80 = 380; V2 bought 2, 600, paid 540.
//
// The administrator "admin" sees every organisation; the clerk "clerk" is E1, and sees S1 alone.

#include "tests/server/reports/report_harness.h"

namespace pellora::server::testing {

class RetailBooks : public ReportHarness {
protected:
    void SetUp() override
    {
        ReportHarness::SetUp();
        if (HasFatalFailure())
            return;
        m_defaults.insert({{"@dateBegin", "2024-05-06"}, {"@dateEnd", "2024-05-08"}});
        Run({
            "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TH}','Acme','H','总部级')",
            "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TS}','Acme','S','门店级')",
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W0}','Acme','W0','总仓')",
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','W1','一店仓')",
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','W2','二店仓')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,orgTypeID,warehouseID) Values "
            "('{H}','Acme','H','总部','{TH}','{W0}')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID,warehouseID) Values "
            "('{S1}','Acme','S1','一店','{H}','{TS}','{W1}')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID,warehouseID) Values "
            "('{S2}','Acme','S2','二店','{H}','{TS}','{W2}')",
            "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E1}','Acme','E1','收银员甲','{S1}')",
            "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E2}','Acme','E2','营业员乙','{S1}')",
            "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E3}','Acme','E3','收银员丙','{S2}')",
            "Insert Into TbsVIPtypes (vipTypeID,aspID,vipTypeNo,vipTypeName) Values ('{VT1}','Acme','1','金卡')",
            "Insert Into TbsVIPtypes (vipTypeID,aspID,vipTypeNo,vipTypeName) Values ('{VT2}','Acme','2','银卡')",
            "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,vipTypeID,orgID) Values "
            "('{V1}','Acme','V001','张三','{VT1}','{S1}')",
            "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,vipTypeID,orgID) Values "
            "('{V2}','Acme','V002','李四','{VT2}','{S2}')",
            "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,costPrice) Values "
            "('{ST1}','Acme','T100','衬衫','{K1}',40)",
            "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,costPrice) Values "
            "('{ST2}','Acme','J200','夹克','{K2}',150)",
            "Insert Into TbsProducts (productID,aspID,productNo,productName,barcode,styleID,unitName) Values "
            "('{P1}','Acme','T100-01','衬衫红M','6901','{ST1}','件')",
            "Insert Into TbsProducts (productID,aspID,productNo,productName,barcode,styleID,unitName) Values "
            "('{P2}','Acme','J200-01','夹克蓝M','6902','{ST2}','件')",
        });
        for (const TillSale& sale : {
                 TillSale{"{SL0}", "2024-05-05 09:00:00", "{S1}", "{W1}", "{E1}", "{E2}", "", {{"{P1}", 1, 100, 100}}},
                 TillSale{"{SL1}",
                          "2024-05-06 10:00:00",
                          "{S1}",
                          "{W1}",
                          "{E1}",
                          "{E2}",
                          "{V1}",
                          {{"{P1}", 2, 80, 100}, {"{P2}", 1, 300, 300}}},
                 TillSale{"{SL2}", "2024-05-07 11:00:00", "{S1}", "{W1}", "{E1}", "{E1}", "", {{"{P1}", 3, 100, 100}}},
                 TillSale{
                     "{SL3}", "2024-05-07 15:00:00", "{S2}", "{W2}", "{E3}", "{E3}", "{V2}", {{"{P2}", 2, 270, 300}}},
                 TillSale{"{SL9}", "2024-05-09 09:00:00", "{S1}", "{W1}", "{E1}", "{E2}", "", {{"{P1}", 1, 100, 100}}},
             })
            Run(Statements(sale));
        Return("{RT1}", "'{V1}'", "{P1}", 80, "{SL1}", true);
        Return("{RT2}", "Null", "{P1}", 100, "{SL2}", false);
        Cash("TrtCashierBorrowing", "{CB0}", "2024-05-05", "{S1}", "{E1}", 50, true);
        Cash("TrtCashierBorrowing", "{CB1}", "2024-05-06", "{S1}", "{E1}", 200, true);
        Cash("TrtCashierReturning", "{CR1}", "2024-05-08", "{S1}", "{E1}", 500, true);
        Cash("TrtCashierReturning", "{CR2}", "2024-05-08", "{S2}", "{E3}", 540, false);
    }

    /// What a cashier owes by his entries in the partner journal up to a day.
    QString Owed(const QString& cashier, const QString& last)
    {
        return Select(*m_admin, "select sum(amountBilled - amountSettled - amountOffset) from TacPartnerJournal where "
                                "cashierID='" +
                                    cashier + "' and billDate <= '" + last + "'");
    }

private:
    /// A return of one piece of a sale's first line, by the first shop's cashier E1.
    void Return(const QString& key, const QString& vip, const QString& product, int price, const QString& sale,
                bool audited)
    {
        QStringList batch{
            QString("Insert Into TrtRejects (rejectID,aspID,rejectNo,dateRejected,vipID,orgID,warehouseID,"
                    "operator,amountRejected) Values ('%1','Acme','%2','2024-05-08',%3,'{S1}','{W1}',"
                    "'{E1}',0)")
                .arg(key, NumberOf(key), vip),
            QString("Insert Into TrtRejectDetails (rejectID,itemNo,productID,qty,unitPrice,slID,slNo,"
                    "slItemNo) Values ('%1','0001','%2',1,%3,'%4','SL','0001')")
                .arg(key, product)
                .arg(price)
                .arg(sale)};
        if (audited)
            batch << QString("Update TrtRejects Set status='C' Where rejectID='%1'").arg(key);
        Run(batch);
    }

    /// A cash float ("TrtCashierBorrowing") or hand-in ("TrtCashierReturning").
    void Cash(const QString& table, const QString& key, const QString& date, const QString& organisation,
              const QString& cashier, int amount, bool audited)
    {
        const bool loan = table == "TrtCashierBorrowing";
        QStringList batch{QString("Insert Into %1 (%2,aspID,%3,%4,orgID,cashier,%5) Values "
                                  "('%6','Acme','%7','%8','%9','%10',%11)")
                              .arg(table, loan ? "cbID" : "crID", loan ? "cbNo" : "crNo",
                                   loan ? "timeBorrowed" : "timeReturned", loan ? "amountBorrowed" : "amountReturned",
                                   key, NumberOf(key), date, organisation)
                              .arg(cashier)
                              .arg(amount)};
        if (audited)
            batch << QString("Update %1 Set status='C' Where %2='%3'").arg(table, loan ? "cbID" : "crID", key);
        Run(batch);
    }
};

} // namespace pellora::server::testing
