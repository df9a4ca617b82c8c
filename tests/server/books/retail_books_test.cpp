// What the books make of the shop's bills as tills and shop windows send them through the real server, on both
// databases: till sales booked at the end of their batch, VIP marks and their redemption, retail returns, and the
// cashiers' float and hand-in.

#include "server/books/invariants.h"
#include "server/service/checks.h"
#include "server/service/product.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pellora::server::testing {
namespace {

// Read once when the program starts. The receipts, the returns, a sale's default moment and the
// expected dateLastConsumed are built from this one value, so they agree with each other within a
// run.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);
/// What the till sends for a row that it does not name: a sale's partition, a line's unit.
const QString kNoRow = "'{99999999-9999-9999-9999-999999999999}'";

/// One line of a till sale as the till's grid holds it.
struct SaleLine {
    // Key with its braces but without quotes, as SaleStatements puts the quotes round it.
    QString product;
    // Negative for goods brought back at the till, which then come into stock instead of leaving
    // it.
    int quantity;
    // Kept as text so that a price such as 10.005 reaches the statement digit for digit, with no
    // floating-point rounding on the way.
    QString unitPrice;
};

/// A till sale as its file's block holds it; texts that the till sends as Null are written so.
struct Sale {
    // Unquoted, unlike the vip, warehouse, cashier and organisation below. Those carry their own
    // quotes because the same place in the statement must also take a bare Null.
    QString key;
    std::vector<SaleLine> lines;
    QString vip = "Null";
    QString warehouse = "Null";
    QString cashier = "'{E1}'";
    QString organisation = "'{O1}'";
    QString moment = kToday + " 10:30:00";
    // The same for each sale that does not set it, so tests with several sales also show that the
    // server takes a repeated number. Refusal texts quote it, which is why some tests build an
    // empty Sale just to read it.
    QString number = "RS-007-" + QDate::currentDate().toString("yyyyMMdd") + "-0001";
    /// What the till sends as the sale's status, which the server ignores.
    QString status = "'C'";
};

// Names a bill's header table and that table's key column, which is what Step and RefusedStep are
// given to find the bill whose status they change.
struct Kind {
    QString header;
    QString key;
};
const Kind kReturnKind{"TrtRejects", "rejectID"};
const Kind kFloatKind{"TrtCashierBorrowing", "cbID"};
const Kind kHandInKind{"TrtCashierReturning", "crID"};

// Each test sends statements through Run, Sell, SaveReturn or Execute, moves returns, floats and
// hand-ins between open (U) and booked (C) with Step, and then reads the figures back with Select.
// A sale needs no Step: it is booked when the batch that stores it ends. Refusals and undos are
// checked by comparing Books_ before and after, and Verify adds the checks of the whole tenant.
// The keys used by the tests, such as {W1}, {E1} or {P1}, are the rows that SetUp stores.
class RetailBooks : public TenantBooks {
protected:
    // Rows are stored before those that name them: warehouses before organisations, styles before
    // products. The receipt is saved open, given its line and then moved to C, which books 10
    // pieces of {P1} worth 120 into {W1}. {P2} gets no receipt here, so its first movement has no
    // stock price to go by.
    void SetUp() override
    {
        SetUpTenant(
            {"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','一店')",
             "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','02','二店')",
             "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,warehouseID) Values "
             "('{O1}','Acme','01','一店','{W1}')",
             "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,warehouseID) Values "
             "('{O2}','Acme','02','二店','{W2}')",
             "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E1}','Acme','01','收银甲','{O1}')",
             "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E2}','Acme','02','收银乙','{O1}')",
             "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name) Values ('{V1}','Acme','V01','王')",
             "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A1}','Acme','6222-01','工行')",
             "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A2}','Acme','6222-02','农行')",
             "Insert Into TprSuppliers (supplierID,aspID,supplierNo) Values ('{S1}','Acme','01')",
             "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P1}','Acme','T100-01','衬衫红M','{ST}')",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P2}','Acme','T100-02','衬衫红L','{ST}')",
             // 10 shirts at 12.00 in the first shop.
             "Insert Into TprReceival (receivalID,aspID,receivalNo,receivalDate,supplierID,warehouseID,status) Values "
             "('{R1}','Acme','R1','" +
                 kToday + "','{S1}','{W1}','U')",
             "Insert Into TprReceivalDetails (receivalID,itemNo,productID,qty,unitPrice) Values "
             "('{R1}','0001','{P1}',10,12)",
             "Update TprReceival Set status='C' Where receivalID='{R1}'"});
    }

    /// The statements of one sale as the till's upload composes them, header first.
    static QStringList SaleStatements(const Sale& sale)
    {
        // The header carries the net count of pieces: lines of 1, 1 and -1 give 1.
        int quantity = 0;
        for (const SaleLine& line : sale.lines)
            quantity += line.quantity;
        // The insert names no columns, so the values must stand in the table's own order and
        // number. The first arg call fills %1 to %8 in one pass, with the cashier going into two
        // columns; the next two fill %9 with the quantity and %10 with the status. The doubled
        // quotes in the remark send a text that itself contains quotes.
        QStringList statements{
            QString("Insert Into TrtSale Values ('%1','Acme','%2',%3,'{E2}','%4',%5,%5,%6,%7,%8,%9,0,0,0,100,0,0,0,0,"
                    "100,0,0,0,Null,'顾客说''谢谢''','admin',GetDate(),%10)")
                .arg(sale.key, sale.number, sale.vip, sale.moment, sale.cashier, sale.organisation, sale.warehouse,
                     kNoRow)
                .arg(quantity)
                .arg(sale.status)};
        // Lines are numbered from 1 and padded to four digits, so the first is 0001. Returns and
        // expected texts name sale lines by these numbers.
        int item = 0;
        for (const SaleLine& line : sale.lines)
            statements << QString("Insert Into TrtSaleDetails Values ('%1','%2','%3',%4,%5,0,0,%6,%6,%6,100,'','N')")
                              .arg(sale.key)
                              .arg(++item, 4, 10, QChar('0'))
                              .arg(line.product, kNoRow)
                              .arg(line.quantity)
                              .arg(line.unitPrice);
        return statements;
    }
    // Header and lines go in one batch, because the sale is booked at the end of it; a line sent
    // in a later batch is refused.
    void Sell(const Sale& sale) { Run(SaleStatements(sale)); }

    /// Saves an open retail return of the first shop, as its bill file replays it, each line drawn on a sale line.
    struct ReturnLine {
        // Must be the product of the sale line that is named, again without quotes.
        QString product;
        // May exceed what the named line sold, as long as other lines of the same product in that
        // sale can make up the rest.
        int quantity;
        QString unitPrice;
        // Key of the sale the goods came from, not its number.
        QString sale;
        // Four-digit line number within that sale, such as 0001.
        QString saleItem;
    };
    // The bill is left in status U, so nothing is booked until Step moves it to C. An
    // amountRejected of 0 means that the lines' total is paid back; another value replaces it, as
    // 55 does for lines worth 60. Customer {V1}, warehouse {W1} and operator {E2} are fixed, so it
    // is {E2} whose debt a return lowers.
    void SaveReturn(const QString& key, const std::vector<ReturnLine>& lines, const QString& amountRejected = "0",
                    const QString& organisation = "{O1}")
    {
        // The bill number is the key without its braces: {J1} becomes J1, which is how refusal
        // texts name it.
        QStringList batch{
            QString("Insert Into TrtRejects (rejectID,aspID,rejectNo,dateRejected,vipID,orgID,warehouseID,operator,"
                    "amountRejected,status) Values ('%1','Acme','%2','%3','{V1}','%4','{W1}','{E2}',%5,'U')")
                .arg(key, key.mid(1, key.size() - 2), kToday, organisation, amountRejected)};
        int item = 0;
        for (const ReturnLine& line : lines)
            batch << QString("Insert Into TrtRejectDetails (rejectID,itemNo,productID,qty,unitPrice,slID,slNo,"
                             "slItemNo) Values ('%1','%2','%3',%4,%5,'%6','RS','%7')")
                         .arg(key)
                         .arg(++item, 4, 10, QChar('0'))
                         .arg(line.product)
                         .arg(line.quantity)
                         .arg(line.unitPrice, line.sale, line.saleItem);
        Run(batch);
    }

    // Gives quantity, price and value joined by bars: 8 pieces at 12 read as 8|12|96.
    QString Stock(const QString& warehouse, const QString& product)
    {
        return Select("select qty, stockPrice, amountStocked from TstInventory where warehouseID='" + warehouse +
                      "' and productID='" + product + "'");
    }
    /// What a cashier owes by the journal.
    QString Owed(const QString& cashier)
    {
        // Billed amounts raise the debt and the other three lower it: a float of 500 and a hand-in
        // of 320.5 leave 179.5. Returns can make it negative.
        return Select("select sum(amountBilled - amountSettled - amountOffset - amountAdvance) from "
                      "TacPartnerJournal where cashierID='" +
                      cashier + "'");
    }
    // Has no condition on the customer, so a second customer row would show up in the result and
    // fail the comparison.
    QString Marks() { return Select("select totalMark, totalSubMark, actMark, totalConsumed from TbsVipCustomers"); }
    /// Everything that the shop's bills book, to show that a refusal changed none of it and an undo took all out.
    QString Books_()
    {
        // Each list is sorted, so that two texts differ only when the figures do and not because
        // rows came back in another order. Journal rows are listed or counted as well as summed,
        // so an undo that left a pair of cancelling entries would be noticed. The return, float
        // and hand-in bills themselves are not part of it, so saving one that stays open leaves
        // the text as it was.
        return Select("select warehouseID, productID, qty, amountStocked from TstInventory order by 1, 2") + " / " +
               Select("select count(*), sum(qty), sum(cost) from TstStockJournal") + " / " +
               Select("select cashierID, amountBilled, amountSettled, amountOffset from TacPartnerJournal where "
                      "cashierID is not null order by 1, 2, 3, 4") +
               " / " + Select("select accountID, amount from TacAccountJournal order by 1, 2") + " / " +
               Select("select accountNo, balance from TbsBankAccounts order by 1") + " / " +
               Select("select totalMark, actMark, totalConsumed, lastConsumed, dateLastConsumed from "
                      "TbsVipCustomers order by vipNo") +
               " / " + Select("select slID, itemNo, qty, qtyRejected, amount, cost from TrtSaleDetails order by 1, 2") +
               " / " + Select("select slID, total, status from TrtSale order by 1");
    }
    QStringList Verify()
    {
        // Opens the tenant's database directly rather than through the server, so the checks read
        // what is really stored.
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        // Joins the findings of the schema check and of the books check; an empty list means that
        // neither found anything.
        return CheckTenant(*database, Product::Get().Schemas().For(u"Acme")) + books::CheckBooks(*database);
    }
    /// The till's redemption of the customer's marks.
    static QString Redemption(int marks)
    {
        // Takes the same number from actMark as it adds to totalSubMark, which is the one shape of
        // change the server accepts. Zero or too large a number is passed on as it is, so that
        // tests can provoke the refusal.
        return QString(
                   "Update TbsVipCustomers Set totalSubMark=totalSubMark+%1,actMark=actMark-%1,lastSubMark=getDate() "
                   "Where vipID='{V1}'")
            .arg(marks);
    }
    // Gives the server's reason, or an empty text when the redemption went through.
    QString Redeem(int marks) { return Refused(Redemption(marks)); }
};

TEST_P(RetailBooks, ATillSaleIsBookedAtTheEndOfItsBatchAsItsLinesGiveIt)
{
    // The sale names no warehouse: the goods leave the shop's. Each line is rounded by itself, as the till shows it:
    // 10.005 gives 10.01 twice, where the two together would give 20.01. The shirt brought back at the till comes in
    // at the style's cost, since the shop never had one of its kind. The till's status is ignored.
    Sale sale{.key = "{S1}",
              .lines = {{"{P1}", 1, "10.005"}, {"{P1}", 1, "10.005"}, {"{P2}", -1, "5"}},
              .vip = "'{V1}'",
              .status = "'X'"};
    Sell(sale);

    // 10.01 + 10.01 - 5 = 15.02, and the marks are the whole units of that, 15. {W1} is found
    // through the organisation {O1}, as the sale left its warehouse Null.
    EXPECT_EQ(Select("select total, status, warehouseBooked, marks, qtyTotal, actTotal from TrtSale"),
              "15.02|C|{W1}|15|1|100");
    // The shirts leave at the 12 they were received at. The one brought back has a negative amount
    // and a negative cost, both taken from its quantity of -1.
    EXPECT_EQ(Select("select itemNo, amount, costPrice, cost from TrtSaleDetails order by itemNo"),
              "0001|10.01|12|12; 0002|10.01|12|12; 0003|-5|9|-9");
    // Two of the ten pieces left, so 8 remain at 12, worth 96.
    EXPECT_EQ(Stock("{W1}", "{P1}"), "8|12|96");
    EXPECT_EQ(Stock("{W1}", "{P2}"), "1|9|9");
    EXPECT_EQ(Owed("{E1}"), "15.02");
    EXPECT_EQ(Select("select totalMark, actMark, totalConsumed, lastConsumed, dateLastConsumed from TbsVipCustomers"),
              "15|15|15.02|15.02|" + kToday);
    EXPECT_EQ(Verify(), QStringList());

    // A sale that a till sends late, dated the day before, adds up but is not the last purchase.
    Sell({.key = "{S2}",
          .lines = {{"{P1}", 1, "7.5"}},
          .vip = "'{V1}'",
          .moment = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + " 18:00:00"});
    // 7.5 adds 7 marks to the 15 and its full amount to the 15.02. The last purchase stays at
    // 15.02 of today, because the server goes by the sale's own date and not by the order of
    // arrival.
    EXPECT_EQ(Select("select totalMark, actMark, totalConsumed, lastConsumed, dateLastConsumed from TbsVipCustomers"),
              "22|22|22.52|15.02|" + kToday);
    EXPECT_EQ(Owed("{E1}"), "22.52");
    EXPECT_EQ(Verify(), QStringList());
}

// A till has already handed over the goods when it uploads, so each sale must be stored and booked
// as far as its rows still exist. What cannot be booked is left out, and the rest of the sale is
// booked all the same.
TEST_P(RetailBooks, ASaleIsNeverRefusedAndBooksWhatIsThere)
{
    // Rows that a till still had in its cache, and the server has lost since.
    Run({"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W9}','Acme','09','旧')",
         "Insert Into TbsEmployees (empID,aspID,empNo,empName) Values ('{E9}','Acme','09','离职')",
         "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name) Values ('{V9}','Acme','V09','注销')",
         "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
         "('{P9}','Acme','T100-09','停产','{ST}')",
         "Delete From TstWarehouses Where warehouseID='{W9}'", "Delete From TbsEmployees Where empID='{E9}'",
         "Delete From TbsVipCustomers Where vipID='{V9}'", "Delete From TbsProducts Where productID='{P9}'",
         "Update TssConfiguration Set ZeroStock=1"});
    // Two months back, for the case that sells in a closed period.
    const QString closed = QDate::currentDate().addMonths(-2).toString(Qt::ISODate) + " 09:00:00";

    struct Case {
        // Shown when a check fails, to tell which case it was.
        const char* what;
        Sale sale;
        /// The warehouse booked, the stock entries, what the cashier owes by it and the marks it gave.
        QString booked;
    };
    // The cases run one after another on the same stock, and the first already takes it from 10 to
    // -2. Without a warehouse, whether gone or not to be found through a gone organisation, there
    // is no stock entry, yet the cashier still owes the 20. With a gone product only the other
    // line moves stock, while both lines count for the 40.
    const Case cases[] = {
        {"beyond the stock, in a closed period, under another sale's number",
         {.key = "{S1}", .lines = {{"{P1}", 12, "20"}}, .warehouse = "'{W1}'", .moment = closed},
         "{W1}|1|240|0"},
        {"the same number again", {.key = "{S2}", .lines = {{"{P1}", 1, "20"}}}, "{W1}|1|20|0"},
        {"a warehouse that has gone",
         {.key = "{S3}", .lines = {{"{P1}", 1, "20"}}, .warehouse = "'{W9}'"},
         "null|0|20|0"},
        {"a cashier who has gone", {.key = "{S4}", .lines = {{"{P1}", 1, "20"}}, .cashier = "'{E9}'"}, "{W1}|1|null|0"},
        {"a VIP customer who has gone", {.key = "{S5}", .lines = {{"{P1}", 1, "20"}}, .vip = "'{V9}'"}, "{W1}|1|20|0"},
        {"a product that has gone", {.key = "{S6}", .lines = {{"{P9}", 1, "20"}, {"{P1}", 1, "20"}}}, "{W1}|1|40|0"},
        {"an organisation that has gone",
         {.key = "{S7}", .lines = {{"{P1}", 1, "20"}}, .organisation = "'{O9}'"},
         "null|0|20|0"},
    };
    for (const Case& c : cases) {
        EXPECT_NO_THROW(Sell(c.sale)) << c.what;
        const QString key = c.sale.key;
        // A sum over no journal rows is null, not 0, so a null in the third place shows that the
        // gone cashier got no entry at all.
        EXPECT_EQ(Select("select warehouseBooked from TrtSale where slID='" + key + "'") + "|" +
                      Select("select count(*) from TstStockJournal where billID='" + key + "'") + "|" +
                      Select("select sum(amountBilled) from TacPartnerJournal where billID='" + key + "'") + "|" +
                      Select("select marks from TrtSale where slID='" + key + "'"),
                  c.booked)
            << c.what;
    }
    // 10 came in, 12 + 1 + 1 + 1 + 1 left.
    EXPECT_EQ(Stock("{W1}", "{P1}"), "-6|12|-72");
    // Partly booked sales end in status C like the others.
    EXPECT_EQ(Select("select count(*) from TrtSale where status='C'"), QString::number(std::size(cases)));
    // Leaving out a gone product or warehouse must not create a stock row for it either.
    EXPECT_EQ(Select("select count(*) from TstInventory where productID='{P9}' or warehouseID='{W9}'"), "0");
    // The checks have to accept what was left out, or each such sale would be reported for good.
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(RetailBooks, WhatTheServerRefusesOfATillSaleChangesNothing)
{
    const Sale sale{.key = "{S1}", .lines = {{"{P1}", 2, "20"}}, .vip = "'{V1}'"};
    Sell(sale);
    // Taken after the sale was booked, so a refused batch must leave that booking in place as well
    // as add nothing.
    const QString books = Books_();
    const QString number = "单据“" + sale.number + "”";

    struct Case {
        QStringList batch;
        QString reason;
    };
    // The second case sends the whole sale again, as a till does that missed the answer: the key
    // already exists, so the sale is not booked twice.
    const Case cases[] = {
        {{"Insert Into TrtSaleDetails Values ('{S1}','0002','{P1}'," + kNoRow + ",1,0,0,20,20,20,100,'','N')"},
         number + "已在之前入账，不能再增加明细"},
        {SaleStatements(sale), "表 TrtSale 中关键字“{S1}”已经存在"},
        {{"Update TrtSale Set remark='改' Where slID='{S1}'"}, number + "已经入账，不能修改"},
        {{"Update TrtSale Set status='U' Where slID='{S1}'"}, "列 status 由服务器维护，不能修改"},
        {{"Update TrtSaleDetails Set qty=1 Where slID='{S1}'"}, number + "已经入账，它的明细不能修改"},
        {{"Delete From TrtSaleDetails Where slID='{S1}'"},
         number + "已经入账，它的明细不能单独删除，只能随单据一起删除"},
    };
    for (const Case& c : cases) {
        // Stays empty if the batch goes through, which then fails the comparison with the expected
        // reason.
        QString reason;
        try {
            Run(c.batch);
        } catch (const wire::RefusedError& error) {
            reason = error.Message();
        }
        EXPECT_EQ(reason, c.reason) << c.batch.join('\n').toStdString();
        EXPECT_EQ(Books_(), books) << c.batch.join('\n').toStdString();
    }
}

// Covers the ways to delete a booked sale and the returns that stand against it.
TEST_P(RetailBooks, ADeletedSaleTakesOutAllThatItBookedWhileNothingWasReturned)
{
    // An earlier sale to the same customer. After {S1} is deleted, the last purchase must go back
    // to this one, 30 of the day before, and not merely be emptied.
    Sell({.key = "{S0}",
          .lines = {{"{P1}", 1, "30"}},
          .vip = "'{V1}'",
          .moment = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + " 12:00:00"});
    const QString before = Books_();
    const Sale sale{.key = "{S1}", .lines = {{"{P1}", 2, "20"}, {"{P1}", 1, "20"}}, .vip = "'{V1}'"};

    // As a bill's deletion sends it, or with its lines first.
    Sell(sale);
    // Deleting the header alone also removes the lines; Books_ lists them, so leftovers would
    // show.
    Execute(*m_acme, "Delete From TrtSale Where slID='{S1}'");
    EXPECT_EQ(Books_(), before);
    Sell(sale);
    // Deleting the lines of a booked sale is refused on its own and allowed here because the
    // header goes in the same batch.
    Run({"Delete From TrtSaleDetails Where slID='{S1}'", "Delete From TrtSale Where slID='{S1}'"});
    EXPECT_EQ(Books_(), before);
    // Stored and deleted in one batch, it books nothing.
    Run(SaleStatements(sale) << "Delete From TrtSale Where slID='{S1}'");
    // The booking waits for the end of the batch, and by then the sale is gone.
    EXPECT_EQ(Books_(), before);
    EXPECT_EQ(Verify(), QStringList());

    // Once goods came back from it, it stays, and so it does while an open return names it.
    Sell(sale);
    SaveReturn("{J1}", {{"{P1}", 1, "20", "{S1}", "0001"}});
    // An open return has booked nothing, but its line refers to the sale, and that reference alone
    // blocks the deletion.
    EXPECT_TRUE(Refused("Delete From TrtSale Where slID='{S1}'").contains("仍被表 TrtRejectDetails 引用"));
    Step(kReturnKind, "{J1}", "C");
    // Once the return is booked, the refusal speaks of returned goods instead.
    EXPECT_EQ(Refused("Delete From TrtSaleDetails Where slID='{S1}'"), "单据“" + sale.number + "”已有退货，不能删除");
    Step(kReturnKind, "{J1}", "U");
    // The return has to go first, since its line still refers to the sale even after the undo.
    Run({"Delete From TrtRejects Where rejectID='{J1}'", "Delete From TrtSale Where slID='{S1}'"});
    EXPECT_EQ(Books_(), before);
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(RetailBooks, MarksAreRedeemedOnlyWhileTheCustomerHasThem)
{
    Sell({.key = "{S1}", .lines = {{"{P1}", 1, "15.99"}}, .vip = "'{V1}'"});
    // 15.99 gives 15 marks: fractions are dropped, not rounded.
    ASSERT_EQ(Marks(), "15|0|15|15.99");

    const QString named = "VIP“V01”";
    // The reason given for any change that is not a plain redemption: one column without the
    // other, or a date other than today.
    const QString shape =
        named + "的积分只能兑换：totalSubMark 加上兑换的积分，actMark 减去同样的积分，lastSubMark 为今天";
    struct Case {
        QString statement;
        QString reason;
    };
    // A redemption of -3 would hand out marks, and 16 is one more than the customer has. The last
    // case tries to bring marks in with a new customer, which would get round the rule that marks
    // come from sales.
    const Case cases[] = {
        {Redemption(0), named + "兑换的积分为 0，应为大于 0 的整数"},
        {"Update TbsVipCustomers Set totalSubMark=totalSubMark-3,actMark=actMark+3,lastSubMark=getDate() Where "
         "vipID='{V1}'",
         named + "兑换的积分为 -3，应为大于 0 的整数"},
        {Redemption(16), named + "可兑换积分只有 15，不能兑换 16"},
        {"Update TbsVipCustomers Set actMark=100 Where vipID='{V1}'", shape},
        {"Update TbsVipCustomers Set totalSubMark=totalSubMark+1,lastSubMark=getDate() Where vipID='{V1}'", shape},
        {"Update TbsVipCustomers Set totalSubMark=totalSubMark+1,actMark=actMark-1,lastSubMark='2020-01-01' Where "
         "vipID='{V1}'",
         shape},
        {"Update TbsVipCustomers Set totalMark=100 Where vipID='{V1}'", "列 totalMark 由服务器维护，不能修改"},
        {"Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,actMark) Values ('{V2}','Acme','V02','李',50)",
         "新VIP“V02”不能带有 actMark：积分由零售单获得，只能在收银台兑换"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refused(c.statement), c.reason) << c.statement.toStdString();
        EXPECT_EQ(Marks(), "15|0|15|15.99") << c.statement.toStdString();
    }

    // 5 and then 10 use up exactly the 15, so the whole balance may be spent.
    EXPECT_EQ(Redeem(5), "");
    EXPECT_EQ(Redeem(10), "");
    EXPECT_EQ(Select("select totalMark, totalSubMark, actMark, lastSubMark from TbsVipCustomers"), "15|15|0|" + kToday);
    EXPECT_EQ(Redeem(1), named + "可兑换积分只有 0，不能兑换 1");
    // Marks earned later can be spent again.
    Sell({.key = "{S2}", .lines = {{"{P1}", 1, "2"}}, .vip = "'{V1}'"});
    // totalMark and totalSubMark keep growing, and actMark is their difference: 17 - 15 = 2.
    EXPECT_EQ(Marks(), "17|15|2|17.99");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(RetailBooks, TwoTillsCannotSpendTheSameMarks)
{
    Sell({.key = "{S1}", .lines = {{"{P1}", 1, "15"}}, .vip = "'{V1}'"});
    // Each till asks for 15, the whole balance, so exactly one can succeed whatever the order.
    constexpr int kTills = 4;
    // Counted from several threads at once, hence atomic.
    std::atomic<int> redeemed = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> tills;
    tills.reserve(kTills);
    for (int till = 0; till < kTills; ++till)
        tills.emplace_back([&] {
            // Each thread has a connection of its own, so that the redemptions can really meet in
            // the server.
            auto connection = Connect(m_a, "Acme");
            try {
                Execute(*connection, Redemption(15));
                ++redeemed;
            } catch (const wire::RefusedError& error) {
                // Counts only a refusal for an empty balance. One for another reason, such as a
                // conflict between the tills, would leave the count short of 3.
                if (error.Message().contains("可兑换积分只有 0"))
                    ++refused;
            }
        });
    // The threads use the counters by reference, so they must end before these are read or go out
    // of scope.
    for (std::thread& till : tills)
        till.join();
    EXPECT_EQ(redeemed, 1);
    EXPECT_EQ(refused, kTills - 1);
    EXPECT_EQ(Marks(), "15|15|0|15");
}

TEST_P(RetailBooks, AReturnBringsBackWhatTheSaleLinesOfItsProductHoldAndAnUndoTakesItAllOut)
{
    // Gives {P2} a stock price of its own, 8, so that the returned L shirt is valued at that and
    // not at the style's 9.
    Run({"Insert Into TprReceival (receivalID,aspID,receivalNo,receivalDate,supplierID,warehouseID,status) Values "
         "('{R2}','Acme','R2','" +
             kToday + "','{S1}','{W1}','U')",
         "Insert Into TprReceivalDetails (receivalID,itemNo,productID,qty,unitPrice) Values "
         "('{R2}','0001','{P2}',5,8)",
         "Update TprReceival Set status='C' Where receivalID='{R2}'"});
    // The red M shirt was scanned twice; 90.00 gives 90 marks.
    Sell({.key = "{S1}",
          .lines = {{"{P1}", 1, "20"}, {"{P2}", 1, "30"}, {"{P1}", 2, "20"}},
          .vip = "'{V1}'",
          .warehouse = "'{W1}'"});
    // Sold by the second shop out of the first shop's warehouse, for the case below where a return
    // of {O1} names another organisation's sale.
    Sell({.key = "{S2}", .lines = {{"{P1}", 1, "20"}}, .warehouse = "'{W1}'", .organisation = "'{O2}'"});
    ASSERT_EQ(Marks(), "90|0|90|90");

    // The L shirt comes back for the lines' total, taken out of the marks.
    SaveReturn("{J4}", {{"{P2}", 1, "30", "{S1}", "0002"}});
    Step(kReturnKind, "{J4}", "C");
    // The return left its amount at 0, so the line's 30 is taken, and 30 of the 90 marks go with
    // it.
    EXPECT_EQ(Select("select amountBilled, marks from TrtRejects where rejectID='{J4}'"), "30|-30");
    EXPECT_EQ(Stock("{W1}", "{P2}"), "5|8|40");
    // Taken with {J4} booked, so the undo of {J1} below must leave the other return untouched.
    const QString before = Books_();

    // All three M shirts come back by the first line, for 55.00 of their 60.00: the cashier who takes them back owes
    // so much less, and the customer loses as many marks. They come in at what they cost when sold.
    SaveReturn("{J1}", {{"{P1}", 3, "20", "{S1}", "0001"}}, "55");
    Step(kReturnKind, "{J1}", "C");
    EXPECT_EQ(Select("select itemNo, qtyRejected from TrtSaleDetails where slID='{S1}' order by 1"),
              "0001|1; 0002|1; 0003|2");
    // The return line keeps its own 3 x 20 = 60 although 55 is paid back; its cost is 3 x 12 = 36.
    EXPECT_EQ(Select("select amount, cost from TrtRejectDetails where rejectID='{J1}'"), "60|36");
    EXPECT_EQ(Select("select status from TrtSale where slID='{S1}'"), "C");
    // 10 less 3 and 1 sold leaves 6, and the 3 returned make 9, worth 108.
    EXPECT_EQ(Stock("{W1}", "{P1}"), "9|12|108");
    // 30 and 55 for the two returns. {E1}, who made the sale, is not touched.
    EXPECT_EQ(Owed("{E2}"), "-85");
    // 60 marks less 55 leaves 5, while totalConsumed stays at 90: a return takes back marks but
    // not the turnover.
    EXPECT_EQ(Marks(), "5|0|5|90");
    EXPECT_EQ(Verify(), QStringList());

    const QString books = Books_();
    struct Case {
        QString key;
        std::vector<ReturnLine> lines;
        QString organisation;
        QString reason;
    };
    const Case cases[] = {
        {"{J2}", {{"{P1}", 1, "20", "{S1}", "0003"}}, "{O1}", "源单“" + Sale().number + "”第 0003 行只剩 0 件"},
        {"{J3}", {{"{P1}", 1, "20", "{S2}", "0001"}}, "{O1}", "不是单据“J3”所在机构的单据"},
    };
    for (const Case& c : cases) {
        // Saving succeeds in both cases; the check comes when the bill is moved to C. The refused
        // bills stay behind as open ones.
        SaveReturn(c.key, c.lines, "0", c.organisation);
        EXPECT_TRUE(RefusedStep(kReturnKind, c.key, "C").contains(c.reason)) << c.key.toStdString();
        EXPECT_EQ(Books_(), books) << c.key.toStdString();
    }

    Step(kReturnKind, "{J1}", "U");
    EXPECT_EQ(Books_(), before);
    // The undo also clears the figures that booking had written on the bill itself.
    EXPECT_EQ(Select("select amountBilled, marks from TrtRejects where rejectID='{J1}'"), "0|0");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(RetailBooks, AFloatAndAHandInMoveWhatTheCashierOwesAndTheAccountsWithoutLines)
{
    // Saves an open float or hand-in. The two tables name their number and time columns
    // differently, so these follow from the header, while the caller gives the remaining columns
    // and values in matching order.
    const auto save = [&](const Kind& kind, const QString& key, const QString& columns, const QString& values) {
        const QString number = kind.header == "TrtCashierBorrowing" ? "cbNo,timeBorrowed" : "crNo,timeReturned";
        Execute(*m_acme, QString("Insert Into %1 (%2,aspID,%3,orgID,%4,status) Values ('%5','Acme','%6','%7','{O1}',%8,"
                                 "'U')")
                             .arg(kind.header, kind.key, number, columns, key, key.mid(1, 2), kToday, values));
    };
    save(kFloatKind, "{B1}", "cashier,amountBorrowed,accountPaying", "'{E1}',500,'{A1}'");
    save(kHandInKind, "{H1}", "cashier,amountReturned,accountGathering", "'{E1}',320.5,'{A2}'");
    // Has no cashier, and {B3} below has a negative amount. Both can be saved and are refused only
    // when they are to be booked.
    save(kFloatKind, "{B2}", "amountBorrowed,accountPaying", "100,'{A1}'");
    save(kFloatKind, "{B3}", "cashier,amountBorrowed", "'{E1}',-1");
    const QString before = Books_();

    Step(kFloatKind, "{B1}", "C");
    Step(kHandInKind, "{H1}", "C");
    EXPECT_EQ(Owed("{E1}"), "179.5");
    // The float leaves the account that pays, which may go below zero, and the hand-in enters the
    // one that gathers.
    EXPECT_EQ(Select("select accountNo, balance from TbsBankAccounts order by 1"), "6222-01|-500; 6222-02|320.5");
    // A hand-in is booked as settled, not as a negative billed amount, so the two stay apart in
    // the journal.
    EXPECT_EQ(Select("select cashierID, amountBilled, amountSettled from TacPartnerJournal where cashierID is not "
                     "null order by 2"),
              "{E1}|0|320.5; {E1}|500|0");
    EXPECT_EQ(Verify(), QStringList());

    EXPECT_EQ(RefusedStep(kFloatKind, "{B2}", "C"), "单据“B2”没有指明收银员，不能记账");
    EXPECT_EQ(RefusedStep(kFloatKind, "{B3}", "C"), "单据“B3”的金额 -1.00 为负数，不能审核");
    // A booked float can go back to U but not on to M, which is reached from R alone.
    EXPECT_TRUE(RefusedStep(kFloatKind, "{B1}", "M").contains("只能审核（U→C）、反审核（C→U）或结案（R→M）"));

    Step(kFloatKind, "{B1}", "U");
    Step(kHandInKind, "{H1}", "U");
    // {B2} and {B3} are still stored as open bills, so this also shows that their refusals booked
    // nothing.
    EXPECT_EQ(Books_(), before);
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(RetailBooks, VerifyNamesTheShopsFiguresBrokenByHand)
{
    // Sells for 40 and takes back 20, which leaves the customer 20 marks and the sale 40.
    Sell({.key = "{S1}", .lines = {{"{P1}", 2, "20"}}, .vip = "'{V1}'"});
    SaveReturn("{J1}", {{"{P1}", 1, "20", "{S1}", "0001"}});
    Step(kReturnKind, "{J1}", "C");
    EXPECT_EQ(Verify(), QStringList());

    // Writes past the server, which would refuse these changes.
    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    // Amounts are stored as ten-thousandths. The stock row still adds up without the sale's entries: 10 + 1 back.
    database->Execute("update TbsVipCustomers set actMark = actMark + 1");
    // The sale's entry for the cashier becomes 30.00 instead of 40.00.
    database->Execute("update TacPartnerJournal set amountBilled = 300000 where billID = '{S1}'");
    // The total of 41.00 is at odds with several figures at once: the lines' 40.00, the cashier's
    // 30.00, the sale's 40 marks and the customer's 40.00 consumed.
    database->Execute("update TrtSale set total = 410000");
    database->Execute("update TrtSaleDetails set qtyRejected = 0");
    database->Execute("delete from TstStockJournal where billID = '{S1}'");
    // 11 x 12 = 132.00. Without this the stock row would disagree with its journal and add a
    // finding of its own.
    database->Execute("update TstInventory set qty = 11, amountStocked = 1320000 where productID = '{P1}'");
    const QString sale = "TrtSale " + Sale().number;
    // The whole list is compared, so the order of the findings counts, and one too many fails as
    // well as one too few.
    EXPECT_EQ(Verify(),
              (QStringList{
                  sale + " 第 0001 行已审核，却没有库存流水",
                  sale + " 已审核，total 为 41.00，而明细的金额合计为 40.00",
                  "TrtSaleDetails " + Sale().number +
                      " 第 0001 行的 qtyRejected 与同一货品的其他行共为 0，而 TrtRejectDetails 中已审核的明细共取了 1",
                  "TbsEmployees 01 作为收银员的往来流水合计为 30.00，而零售单据应为 41.00",
                  sale + " 的 marks 为 40，应为 41",
                  "TbsVipCustomers V01 的 actMark 为 21，而 totalMark - totalSubMark 为 20",
                  "TbsVipCustomers V01 的 totalConsumed 为 40.00，而零售单共为 41.00",
              }));
}

// The tests above are parameterised and would not run without being instantiated here.
PELLORA_ON_BOTH_DATABASES(RetailBooks);

} // namespace
} // namespace pellora::server::testing
