// What the books post on customers, suppliers and bank accounts as clients audit and undo bills through the real
// server, on both databases.

#include "server/books/invariants.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

// Read once at program start, so that the bills of a run carry the same date.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

/// Where a kind of bill is stored, and the money columns of its header that the test reads.
struct Kind {
    QString header;
    QString key;
    QString number;
    QString date;
    QString lines;
    QString partner;
    // The columns of a detail line that hold the key and the item number of the source it draws
    // on. They are empty for the two orders, which draw on nothing here, so a Bill of those kinds
    // must leave its source empty.
    QString sourceColumn;
    QString sourceItem;
    /// The header's figures, as the test compares them.
    QString figures;
};

const Kind kSaleOrder{"TslOrders",  "slOrderID", "slOrderNo", "dateOrdered", "TslOrderDetails",
                      "customerID", "",          "",          "amountBilled"};
const Kind kDelivery{
    "TslDelivery",   "deliveryID",         "deliveryNo",
    "dateDelivered", "TslDeliveryDetails", "customerID",
    "slOrderID",     "soItemNo",           "amountBilled, amountGathered, amountRejected, amountReceivable"};
const Kind kSaleReturn{"TslRejects", "rejectID",   "rejectNo", "dateRejected", "TslRejectDetails",
                       "customerID", "deliveryID", "sdItemNo", "amountBilled"};
const Kind kPurchaseOrder{"TprOrders",  "prOrderID", "prOrderNo", "dateOrdered", "TprOrderDetails",
                          "supplierID", "",          "",          "amountBilled"};
const Kind kReceipt{"TprReceival",  "receivalID",         "receivalNo",
                    "receivalDate", "TprReceivalDetails", "supplierID",
                    "prOrderID",    "poItemNo",           "amountBilled, amountPaid, amountRejected, amountPayable"};
const Kind kSupplierReturn{"TprRejects", "rejectID",   "rejectNo", "dateRejected", "TprRejectDetails",
                           "supplierID", "receivalID", "paItemNo", "amountBilled"};

/// One bill: its partner, one line of quantity x price, the source it draws on, and the header's money columns.
struct Bill {
    // Refers to one of the constants above, from which Save and Step take the table and column
    // names.
    const Kind& kind;
    QString key;
    int quantity;
    int price;
    QString source = {};
    /// Extra header columns, as "column=value" pairs joined by commas, with the keys of codes named by "{...}".
    QString header = {};
};

// A case describes a bill in a few values; Save turns it into an open header with one line, and
// Step audits or undoes it. The tests then read the running balances, the header's own figures and
// the checker's findings, three views that have to agree. Since the audits are booked one upon
// another, the order of the steps in a test is part of what it expects.
class MoneyBooks : public TenantBooks {
protected:
    void SetUp() override
    {
        SetUpTenant(
            {"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','总仓')",
             "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
             "Insert Into TprSuppliers (supplierID,aspID,supplierNo,amountPayable) Values ('{S1}','Acme','01',300)",
             "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A1}','Acme','6222-01','工行')",
             "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A2}','Acme','6222-02','农行')",
             "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P1}','Acme','T100-01','衬衫红M','{ST}')"});
    }

    /// The key of a return type or settle method by its number.
    QString Code(const QString& table, const QString& prefix, const QString& number)
    {
        // The prefix serves for both columns: "method" and "0005" ask for methodID where
        // methodNo='0005'. "RejectType" finds rejectTypeID as well, because SQL does not tell the
        // case of unquoted column names apart.
        return Select(QString("select %2ID from %1 where %2No='%3'").arg(table, prefix, number));
    }
    QString RejectType(const QString& number) { return Code("TbsRejectTypes", "RejectType", number); }

    /// Saves an open bill as a bill file replays it, its header and its one line, and audits it.
    void Audit(const Bill& bill)
    {
        Save(bill);
        Step(bill.kind, bill.key, "C");
    }
    // Leaves the bill at "U". The refusal test uses it alone for bills whose audit must fail.
    void Save(const Bill& bill)
    {
        const Kind& kind = bill.kind;
        QString columns = kind.key + ",aspID," + kind.number + "," + kind.date + ",status," + kind.partner;
        QString values = QString("'%1','Acme','%2','%3','U','%4'")
                             .arg(bill.key, bill.key.mid(1, bill.key.size() - 2), kToday,
                                  kind.partner == "customerID" ? "{C1}" : "{S1}");
        // Picks out TslOrders and TprOrders, which are written without a warehouse. The other four
        // kinds move goods and get {W1}.
        if (!kind.header.endsWith("Orders")) {
            columns += ",warehouseID";
            values += ",'{W1}'";
        }
        // "deposit=200,accountID={A1}" becomes two more columns with the values '200' and '{A1}'.
        // A key looked up by Code can be appended to the text, as long as it contains no comma.
        for (const QString& pair : bill.header.split(',', Qt::SkipEmptyParts)) {
            columns += "," + pair.section('=', 0, 0);
            values += ",'" + pair.section('=', 1) + "'";
        }
        QString lineColumns = kind.key + ",itemNo,productID,qty,unitPrice";
        QString lineValues = QString("'%1','0001','{P1}',%2,%3").arg(bill.key).arg(bill.quantity).arg(bill.price);
        if (!bill.source.isEmpty()) {
            lineColumns += "," + kind.sourceColumn + "," + kind.sourceItem;
            lineValues += ",'" + bill.source + "','0001'";
        }
        Run({QString("Insert Into %1 (%2) Values (%3)").arg(kind.header, columns, values),
             QString("Insert Into %1 (%2) Values (%3)").arg(kind.lines, lineColumns, lineValues)});
    }

    /// The customer's advance, what is owed to the supplier, the two accounts' balances, and the partners' journal
    /// balances: billed - settled - offset - advance.
    QString Balances()
    {
        // With no entries for a partner the sum is null and not 0, and the comparisons expect it
        // so: once the last bill is undone the customer's part reads "null".
        const QString journal = "select sum(amountBilled - amountSettled - amountOffset - amountAdvance) from "
                                "TacPartnerJournal where %1='%2'";
        return QStringList{Select("select depositSL from TslCustomers where customerID='{C1}'"),
                           Select("select amountPayable from TprSuppliers where supplierID='{S1}'"),
                           Select("select balance from TbsBankAccounts where accountID='{A1}'"),
                           Select("select balance from TbsBankAccounts where accountID='{A2}'"),
                           Select(journal.arg("customerID", "{C1}")),
                           Select(journal.arg("supplierID", "{S1}"))}
            .join(" / ");
    }
    QString Figures(const Kind& kind, const QString& key)
    {
        // Puts the status behind the figures, so "1000|300|0|700|C" is billed, paid, rejected,
        // outstanding and audited.
        return Select(QString("select %1, status from %2 where %3='%4'").arg(kind.figures, kind.header, kind.key, key));
    }
    /// Everything that the money side keeps, to show that a refusal or an undo changed it back: an undone bill is
    /// open again, with none of its amounts left.
    QString Everything()
    {
        QStringList all{Balances()};
        // Open bills with nothing billed are left out. An undone bill keeps its row, and without
        // this condition the text after an undo would differ from the one taken before the bill
        // was saved. An undo that left an amount behind in amountBilled would still show.
        for (const Kind* kind : {&kSaleOrder, &kDelivery, &kSaleReturn, &kPurchaseOrder, &kReceipt, &kSupplierReturn})
            all << Select(QString("select %1, status from %2 where status <> 'U' or amountBilled <> 0 order by %3")
                              .arg(kind->figures, kind->header, kind->key));
        all << Select("select count(*) from TacPartnerJournal") << Select("select count(*) from TacAccountJournal");
        return all.join(" // ");
    }
    QStringList Verify()
    {
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        return books::CheckBooks(*database);
    }
};

TEST_P(MoneyBooks, AuditsBookPartnersAndAccountsAsWorkedOutByHandAndUndoesTakeThemOut)
{
    // The key of the settle method that pays out of the customer's advance instead of into an
    // account.
    const QString advanceMethod = Code("TbsSettleMethods", "method", "0005");
    struct Case {
        const char* what;
        Bill bill;
        /// depositSL / amountPayable / A1 / A2 / customer's journal / supplier's journal
        QString balances;
        /// The header's figures of a bill, and its status.
        const Kind& kind;
        QString key;
        QString figures;
    };
    // The supplier's opening debt of 300.00 was typed before the system was enabled.
    const Case cases[] = {
        {"a delivery of 1,000.00 with 300.00 paid",
         {kDelivery, "{D1}", 10, 100, "", "amountThisTime=300,accountID={A1}"},
         "0 / 300 / 300 / 0 / 700 / 300",
         kDelivery,
         "{D1}",
         "1000|300|0|700|C"},
        {"a sale order's deposit joins the advance",
         {kSaleOrder, "{O1}", 5, 100, "", "deposit=200,accountID={A1}"},
         "200 / 300 / 500 / 0 / 500 / 300",
         kSaleOrder,
         "{O1}",
         "500|C"},
        {"a delivery paid out of the advance moves no account",
         {kDelivery, "{D2}", 2, 100, "{O1}", "amountThisTime=150,accountID={A1},methodID=" + advanceMethod},
         "50 / 300 / 500 / 0 / 700 / 300",
         kDelivery,
         "{D2}",
         "200|150|0|50|C"},
        {"a return of type 0001 is paid back",
         {kSaleReturn, "{J1}", 1, 100, "{D1}",
          "amountHasRejected=100,accountID={A1},rejectTypeID=" + RejectType("0001")},
         "50 / 300 / 400 / 0 / 700 / 300",
         kDelivery,
         "{D1}",
         "1000|300|0|700|R"},
        {"a return of type 0003 joins the advance",
         {kSaleReturn, "{J2}", 1, 100, "{D1}",
          "amountHasRejected=100,accountID={A1},rejectTypeID=" + RejectType("0003")},
         "150 / 300 / 400 / 0 / 600 / 300",
         kDelivery,
         "{D1}",
         "1000|300|0|700|R"},
        {"a return of type 0004 offsets the 50.00 outstanding, and the rest joins the advance",
         {kSaleReturn, "{J3}", 1, 100, "{D2}", "rejectTypeID=" + RejectType("0004")},
         "200 / 300 / 400 / 0 / 500 / 300",
         kDelivery,
         "{D2}",
         "200|150|50|0|R"},
        {"a purchase order's deposit clears the opening debt, and the rest is an advance",
         {kPurchaseOrder, "{PO1}", 10, 60, "", "deposit=500,accountID={A2}"},
         "200 / -200 / 400 / -500 / 500 / -200",
         kPurchaseOrder,
         "{PO1}",
         "600|C"},
        {"a receipt of 600.00 with 100.00 paid",
         {kReceipt, "{R1}", 10, 60, "{PO1}", "amountThisTime=100,accountID={A2}"},
         "200 / 300 / 400 / -600 / 500 / 300",
         kReceipt,
         "{R1}",
         "600|100|0|500|C"},
        {"a return to the supplier of type 0001: 50.00 back in money, 70.00 offset",
         {kSupplierReturn, "{PJ1}", 2, 60, "{R1}",
          "amountHasRejected=50,accountID={A2},rejectTypeID=" + RejectType("0001")},
         "200 / 230 / 400 / -550 / 500 / 230",
         kReceipt,
         "{R1}",
         "600|100|70|430|R"},
        {"a return to the supplier of type 0002 is offset whole",
         {kSupplierReturn, "{PJ2}", 1, 60, "{R1}", "rejectTypeID=" + RejectType("0002")},
         "200 / 170 / 400 / -550 / 500 / 170",
         kReceipt,
         "{R1}",
         "600|100|130|370|R"},
    };
    std::vector<QString> before;
    // The expected figures add up from case to case. After O1 the advance is 200; D2 bills 200 and
    // takes 150 of it, so 50 is left and the journal rises from 500 to 700. J3 returns 100 on D2,
    // where 50 is outstanding: 50 is offset and 50 brings the advance from 150 to 200. For the
    // supplier, PO1 turns the debt of 300 into -200, and R1 with 600 billed and 100 paid brings it
    // back to 300.
    for (const Case& c : cases) {
        before.push_back(Everything());
        Audit(c.bill);
        EXPECT_EQ(Balances(), c.balances) << c.what;
        EXPECT_EQ(Figures(c.kind, c.key), c.figures) << c.what;
        EXPECT_EQ(Verify(), QStringList()) << c.what;
    }
    // The supplier's journal: its opening debt of 300.00, cleared by the deposit, then the receipt and its returns.
    EXPECT_EQ(Select("select billTable, amountBilled, amountSettled, amountOffset, amountAdvance from "
                     "TacPartnerJournal where supplierID='{S1}' order by 1, 5, 4"),
              "TprOrders|0|300|0|0; TprOrders|0|0|0|200; TprReceival|600|100|0|0; TprRejects|0|0|60|0; "
              "TprRejects|0|0|70|0; TprSuppliers|300|0|0|0");
    EXPECT_EQ(Select("select count(*) from TacPartnerJournal where sourceTable='TprSuppliers'"), "2");

    // Last in, first out: O1 could not be undone while D2 still holds part of its deposit, and
    // each snapshot fits only the bills before it.
    for (size_t i = std::size(cases); i-- > 0;) {
        Step(cases[i].bill.kind, cases[i].bill.key, "U");
        EXPECT_EQ(Everything(), before[i]) << "undoing " << cases[i].what;
    }
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(MoneyBooks, WhatDoesNotAddUpIsRefusedAndChangesNothing)
{
    const QString advanceMethod = Code("TbsSettleMethods", "method", "0005");
    // Sets up the limits that the refusals run into. O1 brings an advance of 200, of which D1
    // takes 150, so 50 is left for D2, which asks for 60. D1 itself has 50 of its 200 unpaid and
    // cannot be closed. J1 is paid back in money, so it changes neither figure.
    Audit({kSaleOrder, "{O1}", 5, 100, "", "deposit=200,accountID={A1}"});
    Audit({kDelivery, "{D1}", 2, 100, "{O1}", "amountThisTime=150,methodID=" + advanceMethod});
    Audit({kSaleReturn, "{J1}", 1, 100, "{D1}",
           "amountHasRejected=100,accountID={A1},rejectTypeID=" + RejectType("0001")});
    Save({kDelivery, "{D2}", 1, 100, "", "amountThisTime=60,methodID=" + advanceMethod});
    Save({kDelivery, "{D3}", 1, 100, "", "amountThisTime=-5"});
    Save({kSaleReturn, "{J2}", 1, 100, "{D1}", "amountHasRejected=101,rejectTypeID=" + RejectType("0003")});
    // Taken after the faulty bills are saved; they are open with nothing billed, so Everything
    // does not list them.
    const QString books = Everything();

    struct Case {
        const Kind& kind;
        QString key;
        QString status;
        QString reason;
    };
    const Case cases[] = {
        {kDelivery, "{D2}", "C", "单据“D2”要从客户的预收款中付 60.00，而预收款余额只有 50.00，不能审核"},
        {kDelivery, "{D3}", "C", "单据“D3”的金额 -5.00 为负数，不能审核"},
        {kSaleReturn, "{J2}", "C", "单据“J2”退回的 101.00 超过了退货金额 100.00，不能审核"},
        {kDelivery, "{D1}", "M", "单据“D1”尚有 50.00 未结清，不能结案"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedStep(c.kind, c.key, c.status), c.reason) << c.key.toStdString();
        EXPECT_EQ(Everything(), books) << c.key.toStdString();
    }

    // Undoing an order whose deposit has been spent is refused too: the delivery has to go back first.
    Step(kSaleReturn, "{J1}", "U");
    // Returns 150 to the advance, which is 200 again. The return J1 had to be undone before the
    // delivery it draws on.
    Step(kDelivery, "{D1}", "U");
    // D4 bills 100 but names a payment of 150. Taken together it uses just 100 of the advance,
    // which is why the reason below finds a balance of 100.00 and not 50.00.
    Audit({kDelivery, "{D4}", 1, 100, "", "amountThisTime=150,methodID=" + advanceMethod});
    EXPECT_EQ(RefusedStep(kSaleOrder, "{O1}", "U"),
              "单据“O1”存入客户预收款的 200.00 已被使用（余额 100.00），不能反审核");
    // Once D4 has given its part back, the advance covers the 200 that undoing O1 takes out.
    Step(kDelivery, "{D4}", "U");
    Step(kSaleOrder, "{O1}", "U");
    EXPECT_EQ(Balances(), "0 / 300 / 0 / 0 / null / 300");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(MoneyBooks, ATypedBalanceIsTheOpeningEntryUntilTheSystemIsEnabled)
{
    const QString opening = "select amountBilled, amountAdvance from TacPartnerJournal where billTable='%1'";
    Execute(*m_acme, "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief,depositSL) Values "
                     "('{C2}','Acme','02','乙',1000)");
    Execute(*m_acme, "Update TslCustomers Set depositSL=1200.5 Where customerID='{C2}'");
    // One row with the last amount: typing a balance again replaces the opening entry and does not
    // add a second one for the difference.
    EXPECT_EQ(Select(opening.arg("TslCustomers")), "0|1200.5");

    // What a deposit cleared of the supplier's opening debt stays cleared when the debt is typed again.
    Audit({kPurchaseOrder, "{PO1}", 1, 60, "", "deposit=100"});
    Execute(*m_acme, "Update TprSuppliers Set amountPayable=-50 Where supplierID='{S1}'");
    // The deposit had cleared 100 of the opening 300. That 100 stays in the entry as billed, and
    // 50 is put down as an advance, so the journal gives 100 - 50 - 100 = -50, the balance just
    // typed.
    EXPECT_EQ(Select(opening.arg("TprSuppliers")), "100|50");
    EXPECT_EQ(Select("select amountPayable from TprSuppliers"), "-50");
    EXPECT_EQ(Verify(), QStringList());

    // The undo comes before the zero is typed: with the deposit still booked, the entry would have
    // to keep the 100 that it cleared. Now nothing holds it, and the entry goes altogether.
    Step(kPurchaseOrder, "{PO1}", "U");
    Execute(*m_acme, "Update TprSuppliers Set amountPayable=0 Where supplierID='{S1}'");
    EXPECT_EQ(Select(opening.arg("TprSuppliers")), "");
    EXPECT_EQ(Verify(), QStringList());

    // From here on the opening balance is fixed; the next update is refused and the entry keeps
    // its amounts.
    Execute(*m_acme, "Update TssConfiguration Set IsEnabled=1");
    EXPECT_TRUE(Refused("Update TslCustomers Set depositSL=5 Where customerID='{C2}'").contains("系统已经启用"));
    EXPECT_EQ(Select(opening.arg("TslCustomers")), "0|1200.5");
}

TEST_P(MoneyBooks, VerifyNamesTheBalancesBrokenByHand)
{
    Audit({kDelivery, "{D1}", 10, 100, "", "amountThisTime=300,accountID={A1}"});
    Audit({kSaleOrder, "{O1}", 1, 100, "", "deposit=200,accountID={A1}"});
    EXPECT_EQ(Verify(), QStringList());

    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    // Both databases keep money in ten-thousandths.
    const QString scale = "0000";
    // There is no condition, so both accounts gain 1.00 and both are reported, also the one that
    // no bill has used. The appended zeros make the 1 into 10000 ten-thousandths.
    database->Execute("update TbsBankAccounts set balance = balance + 1" + scale);
    database->Execute("update TslCustomers set depositSL = 0");
    // One wrong figure breaks two rules: the header no longer adds up to 700, and the customer's
    // open bills come to 600 while the journal says 700.
    database->Execute("update TslDelivery set amountReceivable = 600" + scale);
    database->Execute("update TprSuppliers set amountPayable = 0");
    // Compares the whole list, so an extra finding or another order fails the test as well as a
    // missing one.
    EXPECT_EQ(Verify(), (QStringList{
                            "TslDelivery D1 的 amountReceivable 为 600.00，而 amountBilled - amountGathered - "
                            "amountRejected 为 700.00",
                            "TslCustomers 01 的 depositSL 为 0.00，而往来流水合计为 200.00",
                            "TslCustomers 01 的往来流水尚欠 700.00，而单据未结 600.00、期初余欠 0.00",
                            "TprSuppliers 01 的 amountPayable 为 0.00，而往来流水合计为 300.00",
                            "TbsBankAccounts 6222-01 的 balance 为 501.00，而账户流水合计为 500.00",
                            "TbsBankAccounts 6222-02 的 balance 为 1.00，而账户流水合计为 0.00",
                        }));
}

// Creates the runs of the parameterised tests above; GoogleTest does not run them without it.
PELLORA_ON_BOTH_DATABASES(MoneyBooks);

} // namespace
} // namespace pellora::server::testing
