// What receipts and payments settle, and what other income and expense, bank transfers and money adjustments move, as
// clients audit and undo them through the real server, on both databases.

#include "platform/data/data_set.h"
#include "server/books/invariants.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

// The date is read once, when the program starts, so the bills that take it share one date even if
// a run passes midnight. It has to fall in a period that is still open: the transfer test dates
// one bill 2000-01-03 to have it refused.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

/// A bill's header table and key, as the status steps name them.
struct Named {
    QString header;
    QString key;
};

/// The receipt and the payment, which are twins.
struct Twin {
    Named bill;
    QString number;
    QString date;
    QString lines;
    QString partner;
    // The table of kinds, with its key and number columns below. A test names a kind by its
    // number, and Save looks up the key that the header needs.
    QString kinds;
    QString kindKey;
    QString kindNumber;
    // The column of a detail line that holds the key of the bill being settled: a delivery for a
    // receipt, a receipt of goods for a payment.
    QString sourceColumn;
    QString lineAmount;
};

// The values are filled in by position, so a field added to Twin in the middle would shift those
// after it, here and in kPayment. The compiler would not notice, since the fields after the bill
// are all strings.
const Twin kReceipt{{"TacGathering", "gatheringID"},
                    "gatheringNo",
                    "dateGathered",
                    "TacGatheringDetails",
                    "customerID",
                    "TacGatheringKinds",
                    "gatheringKindID",
                    "gatheringKindNo",
                    "slDeliveryID",
                    "amountGathering"};
const Twin kPayment{{"TacPaying", "payingID"}, "payingNo",     "datePaid",     "TacPayingDetails", "supplierID",
                    "TacPayingKinds",          "payingKindID", "payingKindNo", "prReceivalID",     "amountPaying"};

const Named kDelivery{"TslDelivery", "deliveryID"};
const Named kGoodsReceipt{"TprReceival", "receivalID"};
const Named kTransfer{"TacBankBookkeeping", "bbID"};
const Named kIncome{"TacOtherGathering", "ogID"};
const Named kExpense{"TacOtherPaying", "opID"};
const Named kAdjustment{"TacMoneyAdjustment", "maID"};

/// A receipt or payment: its kind by number, more header columns as "column=value" pairs joined by commas, and its
/// lines as the bill they settle and the amount settled now.
struct Settling {
    // A reference and not a copy: the first test compares its address with that of kReceipt to
    // tell which bill of goods to read back.
    const Twin& twin;
    QString key;
    // The number of the kind, such as "0001". Left empty, the header is written without a kind,
    // which is what X7 needs to be refused.
    QString kind;
    QString header = {};
    std::vector<std::pair<QString, QString>> lines = {};
    // Empty stands for {C1} on a receipt and for {S1} on a payment.
    QString partner = {};
};

// Makes a bill's number from its key by dropping the first and last characters, "{G1}" to "G1".
// The expected messages and journal rows quote that number, so keys in these tests have to be
// written with their braces.
QString Bare(const QString& key)
{
    return key.mid(1, key.size() - 2);
}

// Each test writes bills as open rows (status "U"), moves them with Step to "C" (audited), back to
// "U" or on to "M" (closed), and compares what the books then hold with figures worked out by
// hand. RefusedStep does the same for a move that must fail and returns the reason. Balances,
// Delivery, GoodsReceipt and Stock read single figures, Everything joins them into one text to
// compare before and after, and Verify asks the books' own checker.
class MoneyBillBooks : public TenantBooks {
protected:
    // The customers and the accounts are given no balance and start at zero. The supplier's 300.00
    // has no bill of goods behind it, so a payment can reduce what is owed to the supplier without
    // changing what is outstanding on any receipt of goods.
    void SetUp() override
    {
        SetUpTenant(
            {"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','总仓')",
             "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','02','分仓')",
             "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
             "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C2}','Acme','02','乙')",
             // An opening debt of 300.00, typed before the system was enabled.
             "Insert Into TprSuppliers (supplierID,aspID,supplierNo,amountPayable) Values ('{S1}','Acme','01',300)",
             "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A1}','Acme','6222-01','工行')",
             "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A2}','Acme','6222-02','农行')",
             "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P1}','Acme','T100-01','衬衫红M','{ST}')",
             // A kind of receipt that the tenant added.
             "Insert Into TacGatheringKinds (gatheringKindID,aspID,gatheringKindNo,gatheringKindName) Values "
             "('{K5}','Acme','0005','代收款')",
             "Insert Into TacPayingGatheringTypes (pgtID,aspID,pgtNo,pgtName) Values ('{T1}','Acme','01','房租')"});
    }

    /// Audits a delivery to the customer, or a receipt of goods from the supplier, of quantity x price with no money.
    void Goods(const Named& kind, const QString& key, int quantity, int price, const QString& partner,
               bool audit = true)
    {
        // The header's table decides between the two sets of column names; a kind that is not a
        // delivery is written as a receipt of goods.
        const bool delivery = kind.header == kDelivery.header;
        // The strings of one arg call are put in together, so a value cannot be taken for a
        // placeholder. In the detail line the three strings fill %1 to %3 first, and the two
        // numbers then fill the lowest placeholder left, %4 with the quantity and %5 with the
        // price; swapping those two calls would swap the columns.
        Run({QString(
                 "Insert Into %1 (%2,aspID,%3,%4,%5,warehouseID,status) Values ('%6','Acme','%7','%8','%9','{W1}','U')")
                 .arg(kind.header, kind.key, delivery ? "deliveryNo" : "receivalNo",
                      delivery ? "dateDelivered" : "receivalDate", delivery ? "customerID" : "supplierID", key,
                      Bare(key), kToday, partner),
             QString("Insert Into %1 (%2,itemNo,productID,qty,unitPrice) Values ('%3','0001','{P1}',%4,%5)")
                 .arg(delivery ? "TslDeliveryDetails" : "TprReceivalDetails", kind.key, key)
                 .arg(quantity)
                 .arg(price)});
        // Without this step the bill stays at "U". The refusal test leaves D4 so, because a
        // receipt may settle audited bills only.
        if (audit)
            Step(kind, key, "C");
    }

    // Writes the header and its lines without auditing them. Amounts that do not add up are
    // accepted here, which lets the refusal test store its faulty bills first and see each one
    // stopped at the audit.
    void Save(const Settling& bill)
    {
        const Twin& twin = bill.twin;
        // A source bill has to belong to the same partner as the receipt, so this default matters:
        // X2 fails because it gets {C1} while its delivery D3 was made to {C2}.
        const QString partner = !bill.partner.isEmpty() ? bill.partner : twin.partner == "customerID" ? "{C1}" : "{S1}";
        QString columns = QStringList{twin.bill.key, "aspID", twin.number, twin.date, "status", twin.partner}.join(',');
        QString values = QString("'%1','Acme','%2','%3','U','%4'").arg(bill.key, Bare(bill.key), kToday, partner);
        if (!bill.kind.isEmpty()) {
            columns += "," + twin.kindKey;
            // The key is read from the database by number, so the built-in kinds and the tenant's
            // own "0005" are named in the same way.
            values += ",'" +
                      Select(QString("select %1 from %2 where %3='%4'")
                                 .arg(twin.kindKey, twin.kinds, twin.kindNumber, bill.kind)) +
                      "'";
        }
        // Turns "amountGathering=900,accountGathering={A1}" into two more columns and the values
        // '900' and '{A1}'. An empty header adds nothing, because empty parts are skipped. A value
        // may contain "=" but not a comma, which would start a new pair.
        for (const QString& pair : bill.header.split(',', Qt::SkipEmptyParts)) {
            columns += "," + pair.section('=', 0, 0);
            values += ",'" + pair.section('=', 1) + "'";
        }
        QStringList statements{QString("Insert Into %1 (%2) Values (%3)").arg(twin.bill.header, columns, values)};
        int item = 0;
        for (const auto& [source, amount] : bill.lines)
            statements << QString("Insert Into %1 (%2,itemNo,%3,%4) Values ('%5','%6','%7',%8)")
                              .arg(twin.lines, twin.bill.key, twin.sourceColumn, twin.lineAmount, bill.key,
                                   QString::asprintf("%04d", ++item), source, amount);
        Run(statements);
    }
    void Audit(const Settling& bill)
    {
        Save(bill);
        Step(bill.twin.bill, bill.key, "C");
    }

    /// The customer's advance, what is owed to the supplier, the two accounts' balances, and the partners' journal
    /// balances: billed - settled - offset - advance.
    QString Balances()
    {
        // What a partner still owes, or is owed, by the journal alone. An advance counts against
        // it, so the figure turns negative once more was paid ahead than is outstanding: in the
        // first test the customer reaches -350 with the deliveries settled in full and 350 in
        // advance.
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
    QString Delivery(const QString& key)
    {
        return Select("select amountBilled, amountGathered, amountRejected, amountReceivable, status from TslDelivery "
                      "where deliveryID='" +
                      key + "'");
    }
    QString GoodsReceipt(const QString& key)
    {
        return Select("select amountBilled, amountPaid, amountRejected, amountPayable, status from TprReceival where "
                      "receivalID='" +
                      key + "'");
    }
    QString Stock()
    {
        // The average price is read next to quantity and value because a money adjustment must
        // change the last two together: 125 over 10 pieces gives 12.5.
        return Select("select warehouseID, qty, amountStocked, stockPrice from TstInventory order by warehouseID");
    }
    /// Everything that the money side keeps, to show that a refusal or an undo changed it back.
    QString Everything()
    {
        // The journals are compared by their number of rows, which shows an entry that an undo
        // left behind even where its amounts cancel out. The sorted queries keep the text the same
        // from one call to the next.
        return QStringList{Balances(),
                           Select("select deliveryNo, amountGathered, amountReceivable, status from TslDelivery "
                                  "order by deliveryNo"),
                           Select("select receivalNo, amountPaid, amountPayable, status from TprReceival order by "
                                  "receivalNo"),
                           Select("select count(*) from TacPartnerJournal"),
                           Select("select count(*) from TacAccountJournal"),
                           Stock(),
                           Select("select count(*) from TstStockJournal")}
            .join(" // ");
    }
    QStringList Verify()
    {
        // Opens the tenant's database directly instead of asking through the client. CheckBooks
        // returns one text for each thing it finds wrong, so an empty list means that the books
        // agree.
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        return books::CheckBooks(*database);
    }
};

TEST_P(MoneyBillBooks, EachKindSettlesAndBooksAsWorkedOutByHandAndUndoesTakeItOut)
{
    Goods(kDelivery, "{D1}", 10, 100, "{C1}");
    Goods(kDelivery, "{D2}", 2, 100, "{C1}");
    Goods(kGoodsReceipt, "{R1}", 10, 60, "{S1}");
    // The deliveries bill 1000.00 and 200.00 to the customer. The supplier is owed 600.00 for the
    // goods and the opening 300.00, so 900.00 in both the balance and the journal.
    EXPECT_EQ(Balances(), "0 / 900 / 0 / 0 / 1200 / 900");

    struct Case {
        const char* what;
        Settling bill;
        /// depositSL / amountPayable / A1 / A2 / customer's journal / supplier's journal
        QString balances;
        /// The figures of the bill of goods that the case settles, or would: billed, settled, offset, outstanding,
        /// status.
        QString settled;
    };
    // The cases build on one another, so changing or moving one changes the expected balances of
    // those after it. G1, for example, brings 900 + 100 = 1000 against lines of 900, and the 100
    // left over becomes the advance that G2 spends. G2 leaves the customer's journal at 200, since
    // 100 more settled and 100 less advance cancel out.
    const Case cases[] = {
        {"0001: 900.00 and a discount of 100.00 settle 700.00 and 200.00, and 100.00 joins the advance",
         {kReceipt,
          "{G1}",
          "0001",
          "amountGathering=900,amountDiscount=100,accountGathering={A1}",
          {{"{D1}", "700"}, {"{D2}", "200"}}},
         "100 / 900 / 900 / 0 / 200 / 900",
         "1000|700|0|300|R"},
        {"0002 settles out of the advance",
         {kReceipt, "{G2}", "0002", "", {{"{D1}", "100"}}},
         "0 / 900 / 900 / 0 / 200 / 900",
         "1000|800|0|200|R"},
        {"0003 is an allowance that joins the advance; a line left from before is not booked",
         {kReceipt, "{G3}", "0003", "amountGathering=50,accountGathering={A1}", {{"{D1}", "150"}}},
         "50 / 900 / 900 / 0 / 150 / 900",
         "1000|800|0|200|R"},
        {"0004 is money ahead into the account",
         {kReceipt, "{G4}", "0004", "amountGathering=300,accountGathering={A1}", {{"{D1}", "150"}}},
         "350 / 900 / 1200 / 0 / -150 / 900",
         "1000|800|0|200|R"},
        {"the tenant's own kind works like 0001, here in cash outside the accounts",
         {kReceipt, "{G5}", "0005", "amountGathering=200", {{"{D1}", "200"}}},
         "350 / 900 / 1200 / 0 / -350 / 900",
         "1000|1000|0|0|R"},
        {"a payment's surplus clears the supplier's opening debt first",
         {kPayment, "{P1}", "0001", "amountPaying=500,accountPaying={A2}", {{"{R1}", "400"}}},
         "350 / 400 / 1200 / -500 / -350 / 400",
         "600|400|0|200|R"},
        {"money paid ahead clears the rest of the opening debt, and is an advance beyond it",
         {kPayment, "{P2}", "0004", "amountPaying=300,accountPaying={A2}"},
         "350 / 100 / 1200 / -800 / -350 / 100",
         "600|400|0|200|R"},
        {"0002 settles out of the supplier's advance",
         {kPayment, "{P3}", "0002", "", {{"{R1}", "100"}}},
         "350 / 100 / 1200 / -800 / -350 / 100",
         "600|500|0|100|R"},
        {"a supplier's allowance moves no account",
         {kPayment, "{P4}", "0003", "amountPaying=40,accountPaying={A2}"},
         "350 / 60 / 1200 / -800 / -350 / 60",
         "600|500|0|100|R"},
    };
    // Holds the state before each case at the same index as the case, so that the undo loop can
    // ask for exactly that state again.
    std::vector<QString> before;
    for (const Case& c : cases) {
        before.push_back(Everything());
        Audit(c.bill);
        EXPECT_EQ(Balances(), c.balances) << c.what;
        // The figures come from D1 for a receipt and from R1 for a payment. The address of the
        // twin decides, as Twin has no comparison of its own.
        EXPECT_EQ(&c.bill.twin == &kReceipt ? Delivery("{D1}") : GoodsReceipt("{R1}"), c.settled) << c.what;
        EXPECT_EQ(Verify(), QStringList()) << c.what;
    }
    // The second line of G1 settled the whole of D2; the table of cases follows D1 and would not
    // show it.
    EXPECT_EQ(Delivery("{D2}"), "200|200|0|0|R");
    // The journal names the bills that the receipts settled, the kinds that joined the advance, and the money.
    EXPECT_EQ(Select("select billNo, sourceTable, amountSettled, amountAdvance from TacPartnerJournal where "
                     "billTable='TacGathering' order by billNo, amountAdvance, amountSettled desc"),
              "G1|TslDelivery|700|0; G1|TslDelivery|200|0; G1|null|0|100; G2|null|0|-100; G2|TslDelivery|100|0; "
              "G3|null|0|50; G4|null|0|300; G5|TslDelivery|200|0");
    // G2 and P3 work out of an advance, G3 and P4 are allowances and G5 names no account, so five
    // of the nine bills leave no entry. The others add up to the balances in the table: 900 + 300
    // = 1200 and -500 - 300 = -800.
    EXPECT_EQ(Select("select billNo, amount from TacAccountJournal order by billNo"),
              "G1|900; G4|300; P1|-500; P2|-300");

    // Goes backwards because each snapshot holds the bills audited before it, and because an
    // advance that a later bill has spent keeps the earlier one from being undone. The index is
    // unsigned, so it is tested before it is lowered and the loop ends after case 0 without
    // wrapping round.
    for (size_t i = std::size(cases); i-- > 0;) {
        Step(cases[i].bill.twin.bill, cases[i].bill.key, "U");
        EXPECT_EQ(Everything(), before[i]) << "undoing " << cases[i].what;
    }
    // With the last receipt gone the delivery returns from "R" to "C": still audited, and open to
    // an undo of its own.
    EXPECT_EQ(Delivery("{D1}"), "1000|0|0|1000|C");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(MoneyBillBooks, WhatCannotBeSettledIsRefusedWithItsReasonAndChangesNothing)
{
    // D1 can be settled up to 1000.00, D3 belongs to the other customer and D4 is left unaudited.
    // The cases below need one of each.
    Goods(kDelivery, "{D1}", 10, 100, "{C1}");
    Goods(kDelivery, "{D3}", 1, 100, "{C2}");
    Goods(kDelivery, "{D4}", 1, 100, "{C1}", false);
    struct Case {
        Settling bill;
        QString reason;
    };
    // Each bill is meant to break one rule and to satisfy those around it, so that the reason is
    // certain. X1 brings 2000, enough for its lines, but its two lines on D1 add up to 1200
    // against 1000 outstanding, which shows that lines on the same source are summed. X8 covers
    // its lines of 100 easily, but its discount of 150 is more than they come to.
    const Case cases[] = {
        {{kReceipt, "{X1}", "0001", "amountGathering=2000", {{"{D1}", "600"}, {"{D1}", "600"}}},
         "源单“D1”尚未结清的只有 1000.00，单据“X1”要结算 1200.00"},
        {{kReceipt, "{X2}", "0001", "amountGathering=100", {{"{D3}", "100"}}}, "源单“D3”与单据“X2”不是同一个客户"},
        {{kReceipt, "{X3}", "0001", "amountGathering=100", {{"{D4}", "100"}}},
         "源单“D4”的状态为“U”，只能结算已审核的单据"},
        {{kReceipt, "{X4}", "0001", "amountGathering=100,amountDiscount=50", {{"{D1}", "200"}}},
         "单据“X4”的金额 100.00 加折让 50.00 少于明细的结算合计 200.00，不能审核"},
        {{kReceipt, "{X5}", "0002", "", {{"{D1}", "100"}}},
         "单据“X5”要从客户的预收款中冲销 100.00，而余额只有 0.00，不能审核"},
        {{kReceipt, "{X6}", "0001", "amountGathering=100", {{"{D1}", "150"}, {"{D1}", "-50"}}},
         "单据“X6”第 0002 行的结算金额 -50.00 为负数，不能审核"},
        {{kReceipt, "{X7}", "", "amountGathering=100", {{"{D1}", "100"}}}, "单据“X7”没有指明收款类别，不能审核"},
        {{kReceipt, "{X8}", "0001", "amountGathering=100,amountDiscount=150", {{"{D1}", "100"}}},
         "单据“X8”的折让金额 150.00 超过了明细的结算合计 100.00，不能审核"},
        {{kReceipt, "{X9}", "0001", "amountGathering=100"}, "单据“X9”没有结算金额不为零的明细，不能审核"},
        {{kReceipt, "{XA}", "0001", "amountGathering=-100", {{"{D1}", "100"}}},
         "单据“XA”的金额 -100.00 为负数，不能审核"},
        {{kPayment, "{XB}", "0001", "amountPaying=100", {{"{D1}", "100"}}}, "单据“XB”所结算的单据“{D1}”不存在"},
        // Money that the kind would not book: out of the advance no money moves, and only 0001 knows a discount.
        {{kReceipt, "{XC}", "0002", "amountGathering=55", {{"{D1}", "100"}}},
         "单据“XC”的金额 55.00 不为零，而收款类别“0002”只从预收款中冲销，不能审核"},
        {{kReceipt, "{XD}", "0002", "amountDiscount=10", {{"{D1}", "100"}}},
         "单据“XD”的折让金额 10.00 不为零，而收款类别“0002”没有折让，不能审核"},
        {{kReceipt, "{XE}", "0003", "amountGathering=50,amountDiscount=5"},
         "单据“XE”的折让金额 5.00 不为零，而收款类别“0003”没有折让，不能审核"},
        {{kPayment, "{XF}", "0004", "amountPaying=300,amountDiscount=-5"},
         "单据“XF”的折让金额 -5.00 不为零，而付款类别“0004”没有折让，不能审核"},
    };
    for (const Case& c : cases)
        Save(c.bill);
    // Taken after the faulty bills are saved and before the first audit, so one snapshot serves
    // for every case: a refusal must leave nothing behind for the next.
    const QString books = Everything();
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedStep(c.bill.twin.bill, c.bill.key, "C"), c.reason) << c.bill.key.toStdString();
        EXPECT_EQ(Everything(), books) << c.bill.key.toStdString();
    }

    // A delivery that money was taken from is no longer open to an undo; closed, it keeps the receipt that settled it.
    Audit({kReceipt, "{G1}", "0001", "amountGathering=1000", {{"{D1}", "1000"}}});
    EXPECT_EQ(Delivery("{D1}"), "1000|1000|0|0|R");
    EXPECT_TRUE(RefusedStep(kDelivery, "{D1}", "U").contains("不能从“R”改为“U”"));
    // Closing is possible here because nothing is outstanding on D1. It then blocks the undo from
    // the other side, as taking G1 out would reopen a debt on a closed bill.
    Step(kDelivery, "{D1}", "M");
    EXPECT_EQ(RefusedStep(kReceipt.bill, "{G1}", "U"), "源单“D1”已结案，单据“G1”不能反审核");

    // An advance that a later receipt spent holds the receipt that brought it in.
    Goods(kDelivery, "{D5}", 3, 100, "{C1}");
    // G2 brings in 300 and G3 spends 250 of it on D5, which leaves 50. Undoing G2 would have to
    // take 300 out again.
    Audit({kReceipt, "{G2}", "0004", "amountGathering=300"});
    Audit({kReceipt, "{G3}", "0002", "", {{"{D5}", "250"}}});
    EXPECT_EQ(RefusedStep(kReceipt.bill, "{G2}", "U"),
              "单据“G2”存入客户预收款的 300.00 已被使用（余额 50.00），不能反审核");
    // G3 goes first: its undo returns the 250 to the advance, and G2 can then take its 300 out.
    Step(kReceipt.bill, "{G3}", "U");
    Step(kReceipt.bill, "{G2}", "U");
    EXPECT_EQ(Delivery("{D5}"), "300|0|0|300|C");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(MoneyBillBooks, IncomeExpenseTransfersAndAdjustmentsMoveTheirAccountsAndStockValues)
{
    // Ten pieces at 10.00 in the main warehouse.
    Run({"Insert Into TstStockIn (siID,aspID,siNo,dateIn,warehouseID,status) Values ('{I1}','Acme','I1','" + kToday +
             "','{W1}','U')",
         "Insert Into TstStockInDetails (siID,itemNo,productID,qtyIn,stockPrice) Values ('{I1}','0001','{P1}',10,10)",
         "Update TstStockIn Set status='C' Where siID='{I1}'"});
    // Writes an open bill of any of the four kinds; the caller audits it. Each line is raw SQL for
    // the values after the item number, such as "'{T1}',1000" for a type and an amount, so its
    // order must match lineColumns.
    const auto bill = [&](const Named& kind, const QString& key, const QString& header, const QStringList& lines,
                          const QString& date = kToday) {
        const QString& table = kind.header;
        QString columns = kind.key + ",aspID,status," +
                          (table == kTransfer.header     ? "bbNo,dateAccessed"
                           : table == kAdjustment.header ? "maNo,dateAdjusted"
                           : table == kExpense.header    ? "opNo,datePaid"
                                                         : "ogNo,dateGathered");
        QString values = QString("'%1','Acme','U','%2','%3'").arg(key, Bare(key), date);
        for (const QString& pair : header.split(',', Qt::SkipEmptyParts)) {
            columns += "," + pair.section('=', 0, 0);
            values += ",'" + pair.section('=', 1) + "'";
        }
        QStringList statements{QString("Insert Into %1 (%2) Values (%3)").arg(table, columns, values)};
        // Holds the table together with its column list, because both go into the one placeholder
        // after "Insert Into". An adjustment names a product and a warehouse where income and
        // expense name a type. A transfer has no lines, so this text is not used for it.
        const QString lineColumns =
            table == kAdjustment.header
                ? QString("TacMoneyAdjustmentDetails (maID,itemNo,productID,warehouseID,amount)")
                : QString("%1Details (%2,itemNo,pgtID,amount)").arg(table, kind.key);
        int item = 0;
        for (const QString& line : lines)
            statements << QString("Insert Into %1 Values ('%2','%3',%4)")
                              .arg(lineColumns, key, QString::asprintf("%04d", ++item), line);
        Run(statements);
    };
    struct Case {
        const char* what;
        const Named& kind;
        QString key;
        QString header;
        QStringList lines;
        /// The two accounts' balances, and the stock rows.
        QString books;
    };
    // The balances run on from case to case: 1000 + 200.5 = 1200.5 comes in, 300 goes out and
    // leaves 900.5, and the transfer of 400 splits that into 500.5 and 400. The adjustment leaves
    // both accounts alone and raises the stock from 100 to 125, so the average of ten pieces
    // becomes 12.5.
    const Case cases[] = {
        {"other income comes into its account by the lines' total",
         kIncome,
         "{OG1}",
         "accountGathering={A1}",
         {"'{T1}',1000", "'{T1}',200.5"},
         "1200.5|0 // {W1}|10|100|10"},
        {"an expense goes out of its account",
         kExpense,
         "{OP1}",
         "accountPaying={A1}",
         {"'{T1}',300"},
         "900.5|0 // {W1}|10|100|10"},
        {"a transfer moves money from one account into the other",
         kTransfer,
         "{B1}",
         "amount=400,accountOut={A1},accountIn={A2}",
         {},
         "500.5|400 // {W1}|10|100|10"},
        {"a money adjustment changes the value of the goods and their average, not their quantity",
         kAdjustment,
         "{MA1}",
         "",
         {"'{P1}','{W1}',25"},
         "500.5|400 // {W1}|10|125|12.5"},
    };
    const auto books = [&] {
        // Select separates rows with "; ", which is turned into "|" so that the two accounts read
        // as one pair, A1 before A2 by account number.
        return Select("select balance from TbsBankAccounts order by accountNo").replace("; ", "|") + " // " + Stock();
    };
    std::vector<QString> before;
    for (const Case& c : cases) {
        before.push_back(books());
        bill(c.kind, c.key, c.header, c.lines);
        Step(c.kind, c.key, "C");
        EXPECT_EQ(books(), c.books) << c.what;
        EXPECT_EQ(Verify(), QStringList()) << c.what;
    }

    // What the books refuse, changing nothing.
    const struct Refusal {
        // These bills run after the cases above and depend on them: MA3 takes 200 from a stock
        // that MA1 raised to 125, hence the -75.00 in its reason.
        const Named& kind;
        QString key;
        QString header;
        QStringList lines;
        QString reason;
        QString date = kToday;
    } refusals[] = {
        {kAdjustment, "{MA2}", "", {"'{P1}','{W2}',5"}, "单据“MA2”第 0001 行的货品在仓库中没有库存，不能调整金额"},
        {kAdjustment, "{MA3}", "", {"'{P1}','{W1}',-200"}, "单据“MA3”第 0001 行调整后的库存金额为 -75.00，不能为负数"},
        {kTransfer,
         "{B2}",
         "amount=10,accountOut={A1},accountIn={A1}",
         {},
         "单据“B2”的转出帐户与转入帐户相同，不能审核"},
        {kTransfer, "{B3}", "amount=10,accountOut={A1}", {}, "单据“B3”没有指明转入帐户，不能审核"},
        {kTransfer, "{B4}", "amount=-10,accountOut={A1},accountIn={A2}", {}, "单据“B4”的金额 -10.00 为负数，不能审核"},
        {kIncome, "{OG2}", "accountGathering={A1}", {}, "单据“OG2”没有明细，不能审核"},
        // A period that has been closed.
        {kTransfer,
         "{B5}",
         "amount=10,accountOut={A1},accountIn={A2}",
         {},
         "单据“B5”的日期 2000-01-03 在已结账的",
         "2000-01-03"},
    };
    for (const Refusal& r : refusals) {
        bill(r.kind, r.key, r.header, r.lines, r.date);
        const QString was = books();
        // Compares the beginning only, because the reason for B5 goes on to name the closed
        // period, which the test does not spell out.
        EXPECT_TRUE(RefusedStep(r.kind, r.key, "C").startsWith(r.reason)) << r.key.toStdString();
        EXPECT_EQ(books(), was) << r.key.toStdString();
    }
    // A transfer's amount is typed as text, but stored as money.
    EXPECT_TRUE(Refused("Update TacBankBookkeeping Set amount='十元' Where bbID='{B4}'").contains("不是有效的数字"));

    // The window closes a transfer straight from audited, by posting its status with its other changes; closed, it
    // can no longer be undone.
    auto load = [&] {
        // Fetches the row through the client, so that the changes sent below come from a DataSet
        // filled in the way a window fills its own.
        return DataSet(
            m_acme->Call<wire::Rows>(wire::Query{"Select * From TacBankBookkeeping Where bbID='{B1}'"}, 10s).table);
    };
    DataSet transfer = load();
    transfer.Edit();
    transfer.Set("status", "M");
    transfer.Post();
    m_acme->Call<wire::Done>(wire::Apply{"TacBankBookkeeping", transfer.Changes()}, 10s);
    EXPECT_EQ(Select("select status from TacBankBookkeeping where bbID='{B1}'"), "M");
    EXPECT_TRUE(RefusedStep(kTransfer, "{B1}", "U").contains("不能从“M”改为“U”"));
    // Closing moves no money, so the books still read as they did after the last case.
    EXPECT_EQ(books(), cases[std::size(cases) - 1].books);

    // The others are undone, and take out what they booked.
    Step(kAdjustment, "{MA1}", "U");
    // Index 3 is the state before the adjustment, the fourth case: the stock is back at 100 and
    // the transfer still stands.
    EXPECT_EQ(books(), before[3]);
    Step(kExpense, "{OP1}", "U");
    Step(kIncome, "{OG1}", "U");
    // The closed transfer stays booked while the income that paid for it is taken out: 500.5 + 300
    // - 1200.5 = -400. An account may go below zero.
    EXPECT_EQ(books(), "-400|400 // {W1}|10|100|10");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(MoneyBillBooks, VerifyNamesWhatMoneyBillsLeaveBrokenByHand)
{
    Goods(kDelivery, "{D1}", 10, 100, "{C1}");
    Goods(kGoodsReceipt, "{R1}", 10, 60, "{S1}");
    Audit({kReceipt, "{G1}", "0001", "amountGathering=700,accountGathering={A1}", {{"{D1}", "600"}}});
    Audit({kPayment, "{P1}", "0001", "amountPaying=200,accountPaying={A2}", {{"{R1}", "200"}}});
    // The goods above move through {W1}, so this stock goes into {W2}, where its value is easy to
    // follow: 4 pieces at 10 make 40, and the adjustment adds 8.
    Run({"Insert Into TstStockIn (siID,aspID,siNo,dateIn,warehouseID,status) Values ('{I1}','Acme','I1','" + kToday +
             "','{W2}','U')",
         "Insert Into TstStockInDetails (siID,itemNo,productID,qtyIn,stockPrice) Values ('{I1}','0001','{P1}',4,10)",
         "Update TstStockIn Set status='C' Where siID='{I1}'",
         "Insert Into TacMoneyAdjustment (maID,aspID,maNo,dateAdjusted,status) Values ('{MA1}','Acme','MA1','" +
             kToday + "','U')",
         "Insert Into TacMoneyAdjustmentDetails (maID,itemNo,productID,warehouseID,amount) Values "
         "('{MA1}','0001','{P1}','{W2}',8)",
         "Update TacMoneyAdjustment Set status='C' Where maID='{MA1}'"});
    // The books must agree before they are damaged, or the findings below could have another
    // cause.
    EXPECT_EQ(Verify(), QStringList());

    // The updates go straight to the database, past the server, which would refuse them or book
    // them properly.
    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    // Both databases keep money in ten-thousandths.
    database->Execute("update TslDelivery set amountGathered = 500" + QString("0000"));
    // The two figures are changed together so that the header still adds up, 600 - 700 = -100. A
    // check of that sum alone would miss it; what gives it away is the payment, which settled 200.
    database->Execute("update TprReceival set amountPaid = 700" + QString("0000") + ", amountPayable = -100" +
                      QString("0000"));
    database->Execute("update TbsBankAccounts set balance = 0 where accountID = '{A2}'");
    // A receipt's entry in the account journal lost, with the balance that it made: only the receipt tells.
    database->Execute("delete from TacAccountJournal where billNo = 'G1'");
    database->Execute("update TbsBankAccounts set balance = 0 where accountID = '{A1}'");
    // Puts the value back to the 40 that came in, as though the adjustment of 8 had not been
    // booked.
    database->Execute("update TstInventory set amountStocked = 40" + QString("0000") + " where warehouseID = '{W2}'");
    const QStringList broken = Verify();
    EXPECT_EQ(broken.filter("TstInventory").size(), 1) << broken.join('\n').toStdString();
    EXPECT_EQ(broken.filter("TslDelivery D1 的 amountBilled 1000.00、amountGathered 500.00").size(), 1)
        << broken.join('\n').toStdString();
    EXPECT_EQ(broken.filter("TprReceival R1 的 amountBilled 600.00、amountPaid 700.00").size(), 1)
        << broken.join('\n').toStdString();
    EXPECT_EQ(broken.filter("TbsBankAccounts 6222-02 的 balance 为 0.00，而账户流水合计为 -200.00").size(), 1)
        << broken.join('\n').toStdString();
    // The account's balance and its journal were both emptied and so agree at zero. The loss shows
    // up only in the next check, which compares the receipt itself with its entry.
    EXPECT_EQ(broken.filter("6222-01").size(), 0) << broken.join('\n').toStdString();
    EXPECT_EQ(broken.filter("TacGathering G1 的账户流水为 无，而单据应为 {A1} 700.00").size(), 1)
        << broken.join('\n').toStdString();
}

// The tests above take a parameter, and GoogleTest runs them only once the suite has been
// instantiated.
PELLORA_ON_BOTH_DATABASES(MoneyBillBooks);

} // namespace
} // namespace pellora::server::testing
