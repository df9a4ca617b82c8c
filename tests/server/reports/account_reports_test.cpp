// The money reports over the books of report_books.h with the money of the chain added, on both databases, through
// the real server: their figures, each parameter shown to restrict, the clerk's scope, the balances against the books
// and the summaries against their movements.
//
// The money, all audited, beside the sale bills of report_books.h (accounts A1 "001" 工行 and A2 "002" 建行, supplier
// V1 "01" 丙; brands B1 雅 of T100 and B2 朗 of J200):
//
//     OG-1 2024-05-05 H        other income into A1                      A1 +1000
//     PR-1 2024-05-06 S1 V1    receipt of goods P1 10 x 40 = 400, paid 100 from A1: V1 billed 400, settled 100; A1 -100
//     GA-1 2024-05-07 S1 C1    receipt 300 into A2 settling SD-1: C1 settled 300;                              A2 +300
//     PY-1 2024-05-08 H  V1    payment 200 from A1 settling PR-1: V1 settled 200;                              A1 -200
//     BB-1 2024-05-08 H        transfer of 50 from A2 into A1                                          A2 -50, A1 +50
//     OP-1 2024-05-09 S2       expense from A2                                                              A2 -80
//
// The customers' entries of the sale bills: C1 SD-1 05-06 S1 billed 530, SD-3 05-08 H billed 660, SR-1 05-08 S1 (a
// return of no type) offsets 100 of SD-1, SD-5 05-09 S1 billed 50; C2 SD-0 05-05 S2 billed 330, SD-2 05-07 S2 billed
// 120. Unless a case says otherwise, the period is 2024-05-06 to 2024-05-08 and the user the administrator.

#include "tests/server/reports/report_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

const QString kBankDaily =
    "@userName,@dateBegin,@dateEnd,@customerID,@supplierID,@accountID,@nameOrder,@OrderNo,@messageNo";
const QString kAccountBalances = "@userName,@dateBegin,@dateEnd,@accountID,@messageNo";
const QString kAccountMoves = "@userName,@dateBegin,@dateEnd,@accountID,@nameOrder,@orderNo,@messageNo";
const QString kPayables = "@userName,@dateBegin,@dateEnd,@supplierID,@messageNo";
const QString kPayableMoves = "@userName,@dateBegin,@dateEnd,@supplierID,@nameOrder,@OrderNo,@messageNo";
const QString kReceivables = "@userName,@dateBegin,@dateEnd,@customerID,@messageNo";
const QString kReceivableMoves = "@userName,@dateBegin,@dateEnd,@customerID,@nameOrder,@OrderNo,@messageNo";
const QString kUngathered = "@userName,@dateBegin,@dateEnd,@customerID,@billNo,@messageNo";
const QString kStatement = "@userID,@dateBegin,@dateEnd,@customerID,@messageNo";

class AccountReports : public ReportBooks {
protected:
    void SetUp() override
    {
        ReportBooks::SetUp();
        if (HasFatalFailure())
            return;
        m_defaults.insert({{"@dateBegin", "2024-05-06"}, {"@dateEnd", "2024-05-08"}});
        const QString receiptKind =
            Select(*m_admin, "select gatheringKindID from TacGatheringKinds where gatheringKindNo='0001'");
        const QString paymentKind =
            Select(*m_admin, "select payingKindID from TacPayingKinds where payingKindNo='0001'");
        ASSERT_FALSE(receiptKind.isEmpty());
        ASSERT_FALSE(paymentKind.isEmpty());
        Run({
            "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A1}','Acme','001','工行')",
            "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A2}','Acme','002','建行')",
            "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values ('{V1}','Acme','01','丙')",
            "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values ('{V2}','Acme','02','丁')",
            "Insert Into TbsBrands (brandID,aspID,brandNo,brandName) Values ('{B1}','Acme','B1','雅')",
            "Insert Into TbsBrands (brandID,aspID,brandNo,brandName) Values ('{B2}','Acme','B2','朗')",
        });
        Audit("TacOtherGathering", "ogID", "{OG1}",
              {"Insert Into TacOtherGathering (ogID,aspID,ogNo,dateGathered,orgID,accountGathering) Values "
               "('{OG1}','Acme','OG-1','2024-05-05','{H}','{A1}')",
               "Insert Into TacOtherGatheringDetails (ogID,itemNo,amount) Values ('{OG1}','0001',1000)"});
        Audit("TprReceival", "receivalID", "{PR1}",
              {"Insert Into TprReceival (receivalID,aspID,receivalNo,receivalDate,orgID,warehouseID,supplierID,"
               "accountID,amountThisTime) Values ('{PR1}','Acme','PR-1','2024-05-06','{S1}','{W1}','{V1}','{A1}',100)",
               "Insert Into TprReceivalDetails (receivalID,itemNo,productID,unitID,qty,unitPrice,taxRate,discount) "
               "Values ('{PR1}','0001','{P1}','{UJ}',10,40,0,100)"});
        Audit("TacGathering", "gatheringID", "{GA1}",
              {QString("Insert Into TacGathering (gatheringID,aspID,gatheringNo,dateGathered,orgID,customerID,"
                       "gatheringKindID,accountGathering,amountGathering,amountDiscount) Values "
                       "('{GA1}','Acme','GA-1','2024-05-07','{S1}','{C1}','%1','{A2}',300,0)")
                   .arg(receiptKind),
               "Insert Into TacGatheringDetails (gatheringID,itemNo,slDeliveryID,slDeliveryNo,amountGathering) Values "
               "('{GA1}','0001','{SD1}','SD-1',300)"});
        Audit("TacPaying", "payingID", "{PY1}",
              {QString("Insert Into TacPaying (payingID,aspID,payingNo,datePaid,orgID,supplierID,payingKindID,"
                       "accountPaying,amountPaying,amountDiscount) Values "
                       "('{PY1}','Acme','PY-1','2024-05-08','{H}','{V1}','%1','{A1}',200,0)")
                   .arg(paymentKind),
               "Insert Into TacPayingDetails (payingID,itemNo,prReceivalID,prReceivalNo,amountPaying) Values "
               "('{PY1}','0001','{PR1}','PR-1',200)"});
        Audit("TacBankBookkeeping", "bbID", "{BB1}",
              {"Insert Into TacBankBookkeeping (bbID,aspID,bbNo,dateAccessed,orgID,amount,accountOut,accountIn) Values "
               "('{BB1}','Acme','BB-1','2024-05-08','{H}',50,'{A2}','{A1}')"});
        Audit("TacOtherPaying", "opID", "{OP1}",
              {"Insert Into TacOtherPaying (opID,aspID,opNo,datePaid,orgID,accountPaying) Values "
               "('{OP1}','Acme','OP-1','2024-05-09','{S2}','{A2}')",
               "Insert Into TacOtherPayingDetails (opID,itemNo,amount) Values ('{OP1}','0001',80)"});
    }

    /// Saves a bill and audits it, in one batch as a window does.
    void Audit(const QString& header, const QString& key, const QString& id, QStringList statements)
    {
        statements << QString("Update %1 Set status='C' Where %2='%3'").arg(header, key, id);
        Run(statements);
    }

    /// The rows of a report, each as its fields.
    std::vector<QStringList> Fields(const QString& procedure, const QString& declared, const Given& given)
    {
        std::vector<QStringList> rows;
        for (const QString& row :
             Report(*m_admin, procedure, Arguments(declared, given)).split("; ", Qt::SkipEmptyParts))
            rows.push_back(row.split('|'));
        return rows;
    }

    /// The sum of a column of movements.
    static Money Sum(const std::vector<QStringList>& rows, int column)
    {
        Money sum;
        for (const QStringList& row : rows)
            sum += *Money::Parse(row[column]);
        return sum;
    }
};

TEST_P(AccountReports, BankJournalListsEveryEntryByBillAndFiltersByEveryParameter)
{
    const QString pr1 = "{PR1}|2024-05-06|采购收货单|PR-1|丙|工行 001|-100";
    const QString ga1 = "{GA1}|2024-05-07|收款单|GA-1|甲|建行 002|300";
    const QString bbIn = "{BB1}|2024-05-08|银行存款单|BB-1||工行 001|50";
    const QString bbOut = "{BB1}|2024-05-08|银行取款单|BB-1||建行 002|-50";
    const QString py1 = "{PY1}|2024-05-08|付款单|PY-1|丙|工行 001|-200";
    Expect("SPacBankAccountDaily", kBankDaily,
           {
               {"the three days", {}, Join({pr1, ga1, bbIn, bbOut, py1})},
               {"every day",
                {{"@dateBegin", ""}, {"@dateEnd", ""}},
                Join({"{OG1}|2024-05-05|其它收入单|OG-1||工行 001|1000", pr1, ga1, bbIn, bbOut, py1,
                      "{OP1}|2024-05-09|费用支出单|OP-1||建行 002|-80"})},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, Join({ga1, bbIn, bbOut, py1})},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, Join({pr1, ga1})},
               {"a customer", {{"@customerID", "{C1}"}}, ga1},
               {"a supplier", {{"@supplierID", "{V1}"}}, Join({pr1, py1})},
               {"an account", {{"@accountID", "{A2}"}}, Join({ga1, bbOut})},
               {"two accounts", {{"@accountID", "{A1}, {A2}"}}, Join({pr1, ga1, bbIn, bbOut, py1})},
               {"a bill type by its text", {{"@nameOrder", "采购收货单"}}, pr1},
               {"a bill type by its position", {{"@nameOrder", "2"}}, pr1},
               {"all bill types", {{"@nameOrder", "所有单据"}}, Join({pr1, ga1, bbIn, bbOut, py1})},
               {"a bill number in part", {{"@OrderNo", "bb"}}, Join({bbIn, bbOut})},
               {"the clerk sees his shop", {}, Join({pr1, ga1}), true},
           });
}

TEST_P(AccountReports, AccountBalancesOpenMoveAndCloseAtTheAccountsBalance)
{
    // A1: 1000 before the 6th; in 50 (BB-1); out 100 (PR-1) + 200 (PY-1). A2: in 300 (GA-1), out 50 (BB-1).
    Expect("SPacGatheringPaying", kAccountBalances,
           {
               {"the three days", {}, "{A1}|001|工行|1000|50|300|750; {A2}|002|建行|0|300|50|250"},
               {"from the 7th",
                {{"@dateBegin", "2024-05-07"}},
                "{A1}|001|工行|900|50|200|750; {A2}|002|建行|0|300|50|250"},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, "{A1}|001|工行|1000|0|100|900; {A2}|002|建行|0|300|0|300"},
               {"an account", {{"@accountID", "{A2}"}}, "{A2}|002|建行|0|300|50|250"},
               {"the clerk sees his shop's money", {}, "{A1}|001|工行|0|0|100|-100; {A2}|002|建行|0|300|0|300", true},
           });
    // Up to today, each closing is the balance that the account keeps.
    EXPECT_EQ(Report(*m_admin, "SPacGatheringPaying", Arguments(kAccountBalances, {{"@dateEnd", ""}})),
              "{A1}|001|工行|1000|50|300|750; {A2}|002|建行|0|300|130|170");
    EXPECT_EQ(Select(*m_admin, "select accountID, balance from TbsBankAccounts order by accountNo"),
              "{A1}|750; {A2}|170");
}

TEST_P(AccountReports, AccountMovementsRunFromTheOpeningBalance)
{
    const QString pr1 = "{PR1}|采购收货单|2024-05-06|PR-1|0|100|900";
    Expect(
        "SPacGatheringPayingDetails", kAccountMoves,
        {
            {"an account",
             {{"@accountID", "{A1}"}},
             pr1 + "; {BB1}|银行存款单|2024-05-08|BB-1|50|0|950; {PY1}|付款单|2024-05-08|PY-1|0|200|750"},
            {"to the 7th", {{"@accountID", "{A1}"}, {"@dateEnd", "2024-05-07"}}, pr1},
            {"from the 7th",
             {{"@accountID", "{A1}"}, {"@dateBegin", "2024-05-07"}},
             "{BB1}|银行存款单|2024-05-08|BB-1|50|0|950; {PY1}|付款单|2024-05-08|PY-1|0|200|750"},
            {"a bill type", {{"@accountID", "{A1}"}, {"@nameOrder", "采购收货单"}}, pr1},
            {"a bill number", {{"@accountID", "{A1}"}, {"@orderNo", "py"}}, "{PY1}|付款单|2024-05-08|PY-1|0|200|800"},
            {"the other account",
             {{"@accountID", "{A2}"}, {"@dateEnd", ""}},
             "{GA1}|收款单|2024-05-07|GA-1|300|0|300; {BB1}|银行取款单|2024-05-08|BB-1|0|50|250; "
             "{OP1}|费用支出单|2024-05-09|OP-1|0|80|170"},
            {"the clerk", {{"@accountID", "{A2}"}}, "{GA1}|收款单|2024-05-07|GA-1|300|0|300", true},
        });
}

TEST_P(AccountReports, PartnerBalancesOpenMoveAndCloseAtThePartnersBalance)
{
    // C1: SD-1 530 and SD-3 660 billed, 300 received (GA-1) and 100 returned (SR-1); C2: 330 before, SD-2 120.
    Expect("SPacSaleRG", kReceivables,
           {
               {"the three days", {}, "{C1}|01|甲|0|1190|400|790; {C2}|02|乙|330|120|0|450"},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, "{C1}|01|甲|530|660|400|790; {C2}|02|乙|330|120|0|450"},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, "{C1}|01|甲|0|530|300|230; {C2}|02|乙|330|120|0|450"},
               {"a customer", {{"@customerID", "{C2}"}}, "{C2}|02|乙|330|120|0|450"},
               {"the clerk sees his shop's bills", {}, "{C1}|01|甲|0|530|400|130", true},
           });
    // V1: PR-1 400 billed with 100 paid, PY-1 200.
    Expect("SPacProcurementPP", kPayables,
           {
               {"the three days", {}, "{V1}|01|丙|0|400|300|100"},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, "{V1}|01|丙|300|0|200|100"},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, "{V1}|01|丙|0|400|100|300"},
               {"a supplier without bills", {{"@supplierID", "{V2}"}}, ""},
               {"the clerk", {}, "{V1}|01|丙|0|400|100|300", true},
           });

    // Up to today, each closing is the balance that verify checks: what is outstanding, less the advance.
    const QString allDays =
        Report(*m_admin, "SPacSaleRG", Arguments(kReceivables, {{"@dateBegin", ""}, {"@dateEnd", ""}}));
    EXPECT_EQ(allDays, "{C1}|01|甲|0|1240|400|840; {C2}|02|乙|0|450|0|450");
    EXPECT_EQ(Select(*m_admin, "select c.customerID, sum(d.amountReceivable) - max(c.depositSL) from TslCustomers c "
                               "join TslDelivery d on d.customerID = c.customerID where d.status <> 'U' "
                               "group by c.customerID order by c.customerID"),
              "{C1}|840; {C2}|450");
    EXPECT_EQ(Report(*m_admin, "SPacProcurementPP", Arguments(kPayables, {{"@dateEnd", ""}})).section('|', 6),
              Select(*m_admin, "select amountPayable from TprSuppliers where supplierID = '{V1}'"));
}

TEST_P(AccountReports, PartnerMovementsListTheBillsWithTheRunningBalance)
{
    Expect("SPacSaleRGDetails", kReceivableMoves,
           {
               {"a customer",
                {{"@customerID", "{C1}"}},
                "{SD1}|销售发货单|2024-05-06|SD-1|530|0|530; {GA1}|收款单|2024-05-07|GA-1|0|300|230; "
                "{SD3}|销售发货单|2024-05-08|SD-3|660|0|890; {SR1}|销售退货单|2024-05-08|SR-1|0|100|790"},
               {"from the 8th",
                {{"@customerID", "{C1}"}, {"@dateBegin", "2024-05-08"}},
                "{SD3}|销售发货单|2024-05-08|SD-3|660|0|890; {SR1}|销售退货单|2024-05-08|SR-1|0|100|790"},
               {"to the 6th",
                {{"@customerID", "{C1}"}, {"@dateEnd", "2024-05-06"}},
                "{SD1}|销售发货单|2024-05-06|SD-1|530|0|530"},
               {"a bill type",
                {{"@customerID", "{C1}"}, {"@nameOrder", "销售发货单"}},
                "{SD1}|销售发货单|2024-05-06|SD-1|530|0|530; {SD3}|销售发货单|2024-05-08|SD-3|660|0|1190"},
               {"a bill number",
                {{"@customerID", "{C1}"}, {"@OrderNo", "sr"}},
                "{SR1}|销售退货单|2024-05-08|SR-1|0|100|-100"},
               {"the other customer", {{"@customerID", "{C2}"}}, "{SD2}|销售发货单|2024-05-07|SD-2|120|0|450"},
               {"the clerk",
                {{"@customerID", "{C1}"}},
                "{SD1}|销售发货单|2024-05-06|SD-1|530|0|530; {GA1}|收款单|2024-05-07|GA-1|0|300|230; "
                "{SR1}|销售退货单|2024-05-08|SR-1|0|100|130",
                true},
           });
    Expect("SPacProcurementPPDetails", kPayableMoves,
           {
               {"a supplier",
                {{"@supplierID", "{V1}"}},
                "{PR1}|采购收货单|2024-05-06|PR-1|400|100|300; {PY1}|付款单|2024-05-08|PY-1|0|200|100"},
               {"a bill type", {{"@supplierID", "{V1}"}, {"@nameOrder", "1"}}, ""},
               {"a bill number",
                {{"@supplierID", "{V1}"}, {"@OrderNo", "pr-"}},
                "{PR1}|采购收货单|2024-05-06|PR-1|400|100|300"},
               {"another supplier", {{"@supplierID", "{V2}"}}, ""},
           });
}

TEST_P(AccountReports, SummariesEqualTheirMovements)
{
    struct Drill {
        QString summary, summaryDeclared, details, detailsDeclared, key;
    };
    for (const Drill& drill :
         {Drill{"SPacSaleRG", kReceivables, "SPacSaleRGDetails", kReceivableMoves, "@customerID"},
          Drill{"SPacProcurementPP", kPayables, "SPacProcurementPPDetails", kPayableMoves, "@supplierID"},
          Drill{"SPacGatheringPaying", kAccountBalances, "SPacGatheringPayingDetails", kAccountMoves, "@accountID"}}) {
        const std::vector<QStringList> summary = Fields(drill.summary, drill.summaryDeclared, {});
        ASSERT_FALSE(summary.empty()) << drill.summary.toStdString();
        for (const QStringList& row : summary) {
            const std::vector<QStringList> moves = Fields(drill.details, drill.detailsDeclared, {{drill.key, row[0]}});
            const QString named = drill.summary + " " + row[0];
            ASSERT_FALSE(moves.empty()) << named.toStdString();
            EXPECT_EQ(Sum(moves, 4).Text(), row[4]) << named.toStdString();
            EXPECT_EQ(Sum(moves, 5).Text(), row[5]) << named.toStdString();
            EXPECT_EQ(moves.back()[6], row[6]) << named.toStdString();
        }
    }
}

TEST_P(AccountReports, UngatheredListsTheDeliveriesWithMoneyOutstanding)
{
    // SD-1 530, of which 300 received and 100 returned; SD-4 is open and SD-0, SD-5 outside the days.
    const QString sd1 = "{SD1}|SD-1|2024-05-06|甲|530|400|130";
    const QString sd2 = "{SD2}|SD-2|2024-05-07|乙|120|0|120";
    const QString sd3 = "{SD3}|SD-3|2024-05-08|甲|660|0|660";
    Expect("SPacUngathered", kUngathered,
           {
               {"the three days", {}, sd1 + "; " + sd2 + "; " + sd3},
               {"from the 7th", {{"@dateBegin", "2024-05-07"}}, sd2 + "; " + sd3},
               {"to the 7th", {{"@dateEnd", "2024-05-07"}}, sd1 + "; " + sd2},
               {"a customer", {{"@customerID", "{C2}"}}, sd2},
               {"a bill number", {{"@billNo", "sd-3"}}, sd3},
               {"the clerk", {}, sd1, true},
           });
}

TEST_P(AccountReports, CustomerStatementHasARowPerCustomerAndBrand)
{
    // C1: B1 2 x 100 received and 1 returned, B2 330 + 660; 300 received in money. C2: 330 before, B1 120.
    const QString c2 = "{C2}|乙|雅|330|3|120|120|0|0|0|0|450";
    Expect(
        "SPacCustomerAccountDetails", kStatement,
        {
            {"the three days",
             {},
             "{C1}|甲|雅|0|2|200|1190|1|100|100|300|790; {C1}|甲|朗|0|3|990|1190|0|0|100|300|790; " + c2},
            {"to the 7th",
             {{"@dateEnd", "2024-05-07"}},
             "{C1}|甲|雅|0|2|200|530|0|0|0|300|230; {C1}|甲|朗|0|1|330|530|0|0|0|300|230; " + c2},
            {"from the 7th",
             {{"@dateBegin", "2024-05-07"}},
             "{C1}|甲|雅|530|0|0|660|1|100|100|300|790; {C1}|甲|朗|530|2|660|660|0|0|100|300|790; " + c2},
            {"a customer", {{"@customerID", "{C2}"}}, c2},
            {"the clerk", {}, "{C1}|甲|雅|0|2|200|530|1|100|100|300|130; {C1}|甲|朗|0|1|330|530|0|0|100|300|130", true},
        });
    // The statement is asked for by the login's own user.
    EXPECT_EQ(Refusal(*m_clerk, "SPacCustomerAccountDetails", Arguments(kStatement, {})),
              "报表 SPacCustomerAccountDetails 只能以登录的用户查询");
}

TEST_P(AccountReports, CustomerStatementCountsTheMoneyReceivedAlone)
{
    // Beside the books above, all audited:
    //
    //     GA-2 2024-05-08 S1 C1 receipt 0001 of 190 with a discount of 10, settling SD-3 by 200   money 190
    //     GA-3 2024-05-07 S2 C2 allowance 0003 of 50                                               no money
    //     SD-6 2024-05-07 S2 C2 delivery P2 1 x 50, paid 50 with it in cash                        money 50
    //     SR-2 2024-05-08 S1 C1 return 0001 of P3 1 x 300 + 10% tax from SD-3, 330 paid back       money -330
    //
    // C1 owes 0 before; received 雅 2 / 200 and 朗 3 / 990, returned 雅 1 / 100 (SR-1) and 朗 1 / 330; money
    // 300 (GA-1) + 190 - 330 = 160; owes 1190 - 100 - 300 - 200 = 590 at the end, since SR-2 paid back what it
    // returned. C2 owes 330 before; received 雅 4 / 170 (SD-2, SD-6); money 50; owes 330 + 170 - 50 - 50 = 400.
    // The balances alone would make the money 170 and 100: the discount and the allowance are no money.
    const QString receiptKind =
        Select(*m_admin, "select gatheringKindID from TacGatheringKinds where gatheringKindNo='0001'");
    const QString allowanceKind =
        Select(*m_admin, "select gatheringKindID from TacGatheringKinds where gatheringKindNo='0003'");
    const QString refund = Select(*m_admin, "select RejectTypeID from TbsRejectTypes where RejectTypeNo='0001'");
    ASSERT_FALSE(allowanceKind.isEmpty());
    ASSERT_FALSE(refund.isEmpty());
    Audit("TacGathering", "gatheringID", "{GA2}",
          {QString("Insert Into TacGathering (gatheringID,aspID,gatheringNo,dateGathered,orgID,customerID,"
                   "gatheringKindID,amountGathering,amountDiscount) Values "
                   "('{GA2}','Acme','GA-2','2024-05-08','{S1}','{C1}','%1',190,10)")
               .arg(receiptKind),
           "Insert Into TacGatheringDetails (gatheringID,itemNo,slDeliveryID,slDeliveryNo,amountGathering) Values "
           "('{GA2}','0001','{SD3}','SD-3',200)"});
    Audit("TacGathering", "gatheringID", "{GA3}",
          {QString("Insert Into TacGathering (gatheringID,aspID,gatheringNo,dateGathered,orgID,customerID,"
                   "gatheringKindID,amountGathering,amountDiscount) Values "
                   "('{GA3}','Acme','GA-3','2024-05-07','{S2}','{C2}','%1',50,0)")
               .arg(allowanceKind)});
    Audit("TslDelivery", "deliveryID", "{SD6}",
          {"Insert Into TslDelivery (deliveryID,aspID,deliveryNo,dateDelivered,orgID,warehouseID,customerID,"
           "amountThisTime) Values ('{SD6}','Acme','SD-6','2024-05-07','{S2}','{W0}','{C2}',50)",
           "Insert Into TslDeliveryDetails (deliveryID,itemNo,productID,unitID,qty,unitPrice,taxRate,discount) "
           "Values ('{SD6}','0001','{P2}','{UJ}',1,50,0,100)"});
    Audit("TslRejects", "rejectID", "{SR2}",
          {QString("Insert Into TslRejects (rejectID,aspID,rejectNo,dateRejected,orgID,warehouseID,customerID,"
                   "rejectTypeID,amountHasRejected) Values ('{SR2}','Acme','SR-2','2024-05-08','{S1}','{W0}','{C1}',"
                   "'%1',330)")
               .arg(refund),
           "Insert Into TslRejectDetails (rejectID,itemNo,productID,unitID,qty,unitPrice,taxRate,discount,"
           "deliveryID,sdItemNo) Values ('{SR2}','0001','{P3}','{UJ}',1,300,10,100,'{SD3}','0001')"});

    Expect("SPacCustomerAccountDetails", kStatement,
           {
               {"the three days",
                {},
                "{C1}|甲|雅|0|2|200|1190|1|100|430|160|590; {C1}|甲|朗|0|3|990|1190|1|330|430|160|590; "
                "{C2}|乙|雅|330|4|170|170|0|0|0|50|400"},
               {"before the discount, the allowance and the refund",
                {{"@dateEnd", "2024-05-07"}},
                "{C1}|甲|雅|0|2|200|530|0|0|0|300|230; {C1}|甲|朗|0|1|330|530|0|0|0|300|230; "
                "{C2}|乙|雅|330|4|170|170|0|0|0|50|400"},
           });
}

PELLORA_ON_BOTH_DATABASES(AccountReports);

} // namespace
} // namespace pellora::server::testing
