// What the books post as clients audit, undo and close bills through the real server, on both databases.

#include "server/books/invariants.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

// Tests save open bills with Save, move their status with Step or RefusedStep, and read the tables
// back through Select as text, with '|' between columns and "; " between rows. The Kind constants
// give Save and the steps the table and column names, so one path serves bills stored in different
// tables. An audit changes the stock row, the journal, the line's figures and the source bill's
// carried quantity together, and the tests compare these with hand-worked numbers. Verify then has
// CheckBooks compare the tables with one another. Steps build on earlier ones: a source is audited
// before a bill draws on it, and undone after it.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

/// A bill's line: its product, quantity and price, and the source bill and line it draws on.
struct Line {
    QString product;
    int quantity;
    // Kept as text so that a decimal such as 10.05 enters the statement exactly as written,
    // without passing through a floating-point number.
    QString price = "0";
    // When this is empty, Save leaves out both source columns and ignores sourceItem.
    QString source = {};
    QString sourceItem = {};
};

/// Where a kind of bill is stored, and the names of its line's columns.
struct Kind {
    QString header;
    QString key;
    QString number;
    QString date;
    QString lines;
    // An empty name means that the kind has no such column. Save then drops the line's value,
    // whatever the test passed; the price works the same way.
    QString quantity;
    QString price;
    // Only kDelivery and kSaleReturn fill this and sourceItem. Save does not check, so a line with
    // a source under another kind would produce a column list with empty names.
    QString sourceColumn = {};
    QString sourceItem = {};
};

// The initializers are positional and all strings, so a value out of order still compiles and
// shows up only as a failing statement.
const Kind kSaleOrder{"TslOrders", "slOrderID", "slOrderNo", "dateOrdered", "TslOrderDetails", "qty", "unitPrice"};
const Kind kDelivery{"TslDelivery", "deliveryID", "deliveryNo", "dateDelivered", "TslDeliveryDetails",
                     "qty",         "unitPrice",  "slOrderID",  "soItemNo"};
const Kind kSaleReturn{"TslRejects", "rejectID",  "rejectNo",   "dateRejected", "TslRejectDetails",
                       "qty",        "unitPrice", "deliveryID", "sdItemNo"};
const Kind kReceipt{"TprReceival",        "receivalID", "receivalNo", "receivalDate",
                    "TprReceivalDetails", "qty",        "unitPrice"};
// A stock take's line holds the counted quantity and no price, so a Line's price is dropped here.
const Kind kStockTake{"TstInventoryAdjust", "iaID", "iaNo", "dateAdjusted", "TstInventoryAdjustDetails", "qtyAct", ""};
// The reverse of a stock take: the line's price is the new cost and its quantity is dropped, which
// is why tests pass 0 for it.
const Kind kCostAdjust{"TstCostAdjust", "caID", "caNo", "dateAdjusted", "TstCostAdjustDetails", "", "costPriceAfter"};
const Kind kTransfer{"TstStockTransfer",        "stID", "stNo",      "dateTransfered",
                     "TstStockTransferDetails", "qty",  "stockPrice"};

class Books : public TenantBooks {
protected:
    void SetUp() override
    {
        // No stock row is made here: the first audited receipt creates it. Both products share one
        // style, which lets a test put two products into one row of a style.
        SetUpTenant(
            {"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','总仓')",
             "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','02','门店')",
             "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
             "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C2}','Acme','02','乙')",
             "Insert Into TprSuppliers (supplierID,aspID,supplierNo) Values ('{S1}','Acme','01')",
             "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P1}','Acme','T100-01','衬衫红M','{ST}')",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P2}','Acme','T100-02','衬衫红L','{ST}')"});
    }

    /// Saves an open bill as a bill file replays it: its header, then its lines.
    void Save(const Kind& kind, const QString& key, const QString& partner, const std::vector<Line>& lines,
              const QString& date = kToday, const QString& warehouse = "{W1}")
    {
        // Column names and values grow side by side, so a branch that adds to one must add to the
        // other in the same order. The bill's number is its key without the braces: "{R1}" gives
        // R1, the name that the refusal messages quote.
        QString columns = kind.key + ",aspID," + kind.number + "," + kind.date + ",status";
        QString values = QString("'%1','Acme','%2','%3','U'").arg(key, key.mid(1, key.size() - 2), date);
        // The partner's column follows from the table's prefix: Tpr tables take a supplier, the
        // others a customer. Stock bills pass an empty partner and get neither.
        if (!partner.isEmpty()) {
            columns += kind.header.startsWith("Tpr") ? ",supplierID" : ",customerID";
            values += ",'" + partner + "'";
        }
        // A transfer runs from {W1} to {W2} whatever warehouse was passed, and a sale order gets
        // no warehouse at all.
        if (kind.header == "TstStockTransfer") {
            columns += ",warehouseIDout,warehouseIDin";
            values += ",'{W1}','{W2}'";
        } else if (kind.header != "TslOrders") {
            columns += ",warehouseID";
            values += ",'" + warehouse + "'";
        }
        // The header has to come first because a line is checked against its bill's status. With
        // no lines the batch is the header alone, which makes a bill that cannot be audited.
        QStringList batch{QString("Insert Into %1 (%2) Values (%3)").arg(kind.header, columns, values)};
        int item = 0;
        for (const Line& line : lines) {
            QString lineColumns = kind.key + ",itemNo,productID";
            // Line numbers start at 1 and are padded to four digits, so the first line is '0001',
            // the form in which a later bill's sourceItem must name it.
            QString lineValues = QString("'%1','%2','%3'").arg(key).arg(++item, 4, 10, QChar('0')).arg(line.product);
            if (!kind.quantity.isEmpty()) {
                lineColumns += "," + kind.quantity;
                lineValues += QString(",%1").arg(line.quantity);
            }
            if (!kind.price.isEmpty()) {
                lineColumns += "," + kind.price;
                lineValues += "," + line.price;
            }
            if (!line.source.isEmpty()) {
                lineColumns += "," + kind.sourceColumn + "," + kind.sourceItem;
                lineValues += ",'" + line.source + "','" + line.sourceItem + "'";
            }
            batch << QString("Insert Into %1 (%2) Values (%3)").arg(kind.lines, lineColumns, lineValues);
        }
        Run(batch);
    }
    QString Status(const Kind& kind, const QString& key)
    {
        return Select(QString("select status from %1 where %2='%3'").arg(kind.header, kind.key, key));
    }
    // Gives quantity, average price and amount of one stock row, for example "15|13|195".
    QString Stock(const QString& warehouse = "{W1}", const QString& product = "{P1}")
    {
        return Select("select qty, stockPrice, amountStocked from TstInventory where warehouseID='" + warehouse +
                      "' and productID='" + product + "'");
    }
    /// Everything that the books keep, to show that a refusal changed none of it.
    QString Books_()
    {
        // The sort orders make two snapshots comparable as text. The journal enters only as a
        // count and totals, and no receipt's status is included, so a test about receipts needs a
        // further check of its own.
        return Select("select warehouseID, productID, qty, amountStocked from TstInventory order by 1, 2") + " / " +
               Select("select count(*), sum(qty), sum(cost) from TstStockJournal") + " / " +
               Select("select itemNo, qtyDelivered from TslOrderDetails order by 1") + " / " +
               Select("select status from TslOrders order by slOrderID") + " / " +
               Select("select status from TslDelivery order by deliveryID");
    }
    // Reads through a database handle of its own instead of the client's connection, so it sees
    // what has been committed. An empty list means that CheckBooks found no contradiction.
    QStringList Verify()
    {
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        return books::CheckBooks(*database);
    }
};

TEST_P(Books, StockAndCostFollowTheAuditsAndAnUndoRestoresThemExactly)
{
    struct Case {
        const char* what;
        const Kind& kind;
        QString key;
        std::vector<Line> lines;
        QString stock;
        // The line's amount before tax, its tax and its cost, in that order, as the audit should
        // write them.
        QString lineFigures;
    };
    // Receipts move the average and deliveries leave at it. 120 + 75 = 195 over 15 pieces is 13,
    // so 12 pieces cost 156 and leave 39. At -2 pieces the row is worth -26; adding 70 would give
    // 44, but 3 pieces at 14 are 42, so -2 is booked apart. Tax is 11% on {R1}, 120 x 0.11 = 13.2,
    // and 13% on the other receipts, 75 x 0.13 = 9.75.
    const Case cases[] = {
        {"a receipt of 10 at 12.00", kReceipt, "{R1}", {{"{P1}", 10, "12"}}, "10|12|120", "120|13.2|120"},
        {"5 more at 15.00", kReceipt, "{R2}", {{"{P1}", 5, "15"}}, "15|13|195", "75|9.75|75"},
        {"a delivery of 12", kDelivery, "{D1}", {{"{P1}", 12, "20"}}, "3|13|39", "240|0|156"},
        {"the issue that empties the row", kDelivery, "{D2}", {{"{P1}", 3, "20"}}, "0|13|0", "60|0|39"},
        {"two beyond it, at the last price", kDelivery, "{D3}", {{"{P1}", 2, "20"}}, "-2|13|-26", "40|0|26"},
        {"a receipt into the row below zero", kReceipt, "{R3}", {{"{P1}", 5, "14"}}, "3|14|42", "70|9.1|70"},
    };
    // The row as it stood ahead of each audit, which the undo of the same case must bring back.
    std::vector<QString> before;
    for (const Case& c : cases) {
        before.push_back(Stock());
        Save(c.kind, c.key, c.kind.header == "TprReceival" ? "{S1}" : "{C1}", c.lines);
        // Save writes no tax rate, so it is set afterwards, while the bill is still open and may
        // be changed.
        if (c.kind.header == "TprReceival")
            Execute(*m_acme, "Update TprReceivalDetails Set taxRate=" + QString(c.key == "{R1}" ? "11" : "13") +
                                 " Where receivalID='" + c.key + "'");
        Step(c.kind, c.key, "C");
        EXPECT_EQ(Stock(), c.stock) << c.what;
        EXPECT_EQ(
            Select(QString("select Damount, Tamount, cost from %1 where %2='%3'").arg(c.kind.lines, c.kind.key, c.key)),
            c.lineFigures)
            << c.what;
    }
    // The 2 issued at 13 were worth 14: the receipt books the difference apart from its own goods.
    EXPECT_EQ(Select("select qty, cost from TstStockJournal where billID='{R3}' order by qty"), "0|-2; 5|70");
    EXPECT_EQ(Verify(), QStringList());

    // Undone from the last case to the first, since each stored average rests on the audits before
    // it. The decrement inside the condition lets the unsigned index reach 0 without wrapping
    // round.
    for (size_t i = std::size(cases); i-- > 0;) {
        Step(cases[i].kind, cases[i].key, "U");
        // The row that the first receipt made stays, without goods, at the last price.
        EXPECT_EQ(Stock(), i == 0 ? "0|12|0" : before[i]) << "undoing " << cases[i].what;
        // An undo removes the bill's journal rows instead of adding opposite ones, and sets the
        // line's cost and amount back to 0.
        EXPECT_EQ(Select(QString("select count(*) from TstStockJournal where billID='%1'").arg(cases[i].key)), "0");
        EXPECT_EQ(Select(QString("select cost, Damount from %1 where %2='%3'")
                             .arg(cases[i].kind.lines, cases[i].kind.key, cases[i].key)),
                  "0|0");
    }
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(Books, ATransferAStockTakeAndACostAdjustmentMoveValueAtTheAverage)
{
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 3, "40"}, {"{P2}", 4, "10"}});
    Step(kReceipt, "{R1}", "C");
    EXPECT_EQ(Stock(), "3|40|120");

    // The line's price of 0 has no effect: the piece leaves {W1} and enters {W2} at the average of
    // 40.
    Save(kTransfer, "{T1}", "", {{"{P1}", 1, "0"}});
    Step(kTransfer, "{T1}", "C");
    EXPECT_EQ(Stock("{W1}"), "2|40|80");
    EXPECT_EQ(Stock("{W2}"), "1|40|40");

    // A line typed by hand takes the book quantity at the audit; a line counted 0 is booked; an undo clears both.
    Run({"Insert Into TstInventoryAdjust (iaID,aspID,iaNo,dateAdjusted,warehouseID,status) Values "
         "('{I1}','Acme','IT-1','" +
             kToday + "','{W1}','U')",
         "Insert Into TstInventoryAdjustDetails (iaID,itemNo,productID,qtyAct) Values ('{I1}','0001','{P1}',5)",
         "Insert Into TstInventoryAdjustDetails (iaID,itemNo,productID,qtyAct,qtyAccount) Values "
         "('{I1}','0002','{P2}',0,4)"});
    Step(kStockTake, "{I1}", "C");
    EXPECT_EQ(Select("select itemNo, qtyAccount, difference, cost from TstInventoryAdjustDetails order by 1"),
              "0001|2|3|120; 0002|4|-4|-40");
    EXPECT_EQ(Stock("{W1}"), "5|40|200");
    EXPECT_EQ(Stock("{W1}", "{P2}"), "0|10|0");

    // The stock take has just emptied {P2}, so its cost has no goods to apply to. That one line
    // refuses the whole bill, and since the bill stays open the line can be deleted and the audit
    // tried again.
    Save(kCostAdjust, "{A1}", "", {{"{P1}", 0, "42.5"}, {"{P2}", 0, "11"}});
    EXPECT_EQ(RefusedStep(kCostAdjust, "{A1}", "C"), "单据“A1”第 0002 行的货品在仓库中没有库存，不能调整成本");
    Execute(*m_acme, "Delete From TstCostAdjustDetails Where itemNo='0002'");
    Step(kCostAdjust, "{A1}", "C");
    // Only the value moves: 5 pieces at 42.5 are 212.5, up from 200.
    EXPECT_EQ(Stock("{W1}"), "5|42.5|212.5");
    EXPECT_EQ(Verify(), QStringList());

    // The later bill is undone first, so that the stock take takes its 3 pieces out at 40 again
    // and not at 42.5.
    Step(kCostAdjust, "{A1}", "U");
    Step(kStockTake, "{I1}", "U");
    // The undo tells the two lines apart: the book quantity that the audit filled in returns to
    // null, while the 4 that was saved with the bill stays.
    EXPECT_EQ(Select("select itemNo, qtyAccount, difference from TstInventoryAdjustDetails order by 1"),
              "0001|null|0; 0002|4|0");
    EXPECT_EQ(Stock("{W1}"), "2|40|80");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(Books, CarriedQuantitiesAndStatusesFollowOrderDeliveryAndReturn)
{
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 20, "10"}, {"{P2}", 20, "10"}});
    Step(kReceipt, "{R1}", "C");
    Save(kSaleOrder, "{O1}", "{C1}", {{"{P1}", 10, "30"}, {"{P2}", 5, "30"}});
    Step(kSaleOrder, "{O1}", "C");

    // Two deliveries draw on the order; the second finds its line by product alone, since its number is stale.
    Save(kDelivery, "{D1}", "{C1}", {{"{P1}", 6, "30", "{O1}", "0001"}, {"{P2}", 5, "30", "{O1}", "0002"}});
    Step(kDelivery, "{D1}", "C");
    EXPECT_EQ(Select("select itemNo, qtyDelivered from TslOrderDetails order by 1"), "0001|6; 0002|5");
    EXPECT_EQ(Status(kSaleOrder, "{O1}"), "R");
    Save(kDelivery, "{D2}", "{C1}", {{"{P1}", 4, "30", "{O1}", "0009"}});
    Step(kDelivery, "{D2}", "C");
    EXPECT_EQ(Status(kSaleOrder, "{O1}"), "A");

    Save(kSaleReturn, "{J1}", "{C1}", {{"{P1}", 2, "30", "{D1}", "0001"}});
    Step(kSaleReturn, "{J1}", "C");
    EXPECT_EQ(Select("select itemNo, qtyRejected from TslDeliveryDetails where deliveryID='{D1}' order by 1"),
              "0001|2; 0002|0");
    // A return acts on its delivery as a delivery does on its order: 2 of 6 pieces came back, so
    // the delivery becomes R.
    EXPECT_EQ(Status(kDelivery, "{D1}"), "R");
    // Goods come back at what they cost when they left.
    EXPECT_EQ(Select("select cost from TslRejectDetails"), "20");
    EXPECT_EQ(Verify(), QStringList());

    // Bills that others drew on cannot be undone; undoing the later bills steps them back.
    EXPECT_NE(RefusedStep(kDelivery, "{D1}", "U"), "");
    // With the return gone nothing draws on {D1} any more, so its status goes back to C.
    Step(kSaleReturn, "{J1}", "U");
    EXPECT_EQ(Status(kDelivery, "{D1}"), "C");
    // 20 received, 6 and 4 delivered: the 2 returned at 10 have gone again.
    EXPECT_EQ(Stock(), "10|10|100");
    // The 4 pieces come back at their cost of 10, making 14 worth 140, and the order line falls
    // from 10 to 6, which takes the order from A back to R.
    Step(kDelivery, "{D2}", "U");
    EXPECT_EQ(Stock(), "14|10|140");
    EXPECT_EQ(Status(kSaleOrder, "{O1}"), "R");
    EXPECT_EQ(Select("select itemNo, qtyDelivered from TslOrderDetails order by 1"), "0001|6; 0002|5");

    // A closed source holds the bills that drew on it.
    Step(kSaleOrder, "{O1}", "M");
    // No later bill draws on {D1} now, so the closed order is the one thing that holds it. The
    // undo would have to lower the order's delivered quantities.
    EXPECT_EQ(RefusedStep(kDelivery, "{D1}", "U"), "源单“O1”已结案，单据“D1”不能反审核");
    EXPECT_EQ(Status(kDelivery, "{D1}"), "C");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(Books, ARefusedStepOrChangeSaysWhyAndChangesNothing)
{
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 5, "10"}});
    Step(kReceipt, "{R1}", "C");
    Save(kSaleOrder, "{O1}", "{C1}", {{"{P1}", 3, "30"}});
    Step(kSaleOrder, "{O1}", "C");
    // From here on, each bill carries one obstacle to its audit: {O2} has no lines, {O3} is dated
    // two months back, {D1} has another customer than its order, {D2} takes 2 + 2 from a line of
    // 3, and {D3} draws on an order that is still open.
    Save(kSaleOrder, "{O2}", "{C1}", {});
    Save(kSaleOrder, "{O3}", "{C1}", {{"{P1}", 3, "30"}}, QDate::currentDate().addMonths(-2).toString(Qt::ISODate));
    Save(kDelivery, "{D1}", "{C2}", {{"{P1}", 1, "30", "{O1}", "0001"}});
    Save(kDelivery, "{D2}", "{C1}", {{"{P1}", 2, "30", "{O1}", "0001"}, {"{P1}", 2, "30", "{O1}", "0001"}});
    Save(kDelivery, "{D3}", "{C1}", {{"{P1}", 1, "30", "{O3}", "0001"}});
    const QString books = Books_();

    struct Case {
        QString statement;
        QString reason;
    };
    // The reasons are fragments to be found in the message, not whole messages. The cases cover
    // forbidden status changes, edits of audited bills, a new bill that does not start at U, and
    // audits that fail on the bill's content.
    const Case cases[] = {
        {"Update TslOrders Set status='M' Where slOrderID='{O1}'", "单据“O1”的状态不能从“C”改为“M”"},
        {"Update TslOrders Set status='R' Where slOrderID='{O3}'", "单据“O3”的状态不能从“U”改为“R”"},
        {"Update TslOrders Set remark='改' Where slOrderID='{O1}'", "单据“O1”的状态为“C”"},
        {"Update TslOrderDetails Set qty=9 Where slOrderID='{O1}'", "单据“O1”的状态为“C”"},
        {"Delete From TprReceival Where receivalID='{R1}'", "单据“R1”的状态为“C”"},
        {"Insert Into TslOrderDetails (slOrderID,itemNo,productID,qty) Values ('{O1}','0002','{P2}',1)",
         "单据“O1”的状态为“C”"},
        {"Insert Into TslOrders (slOrderID,aspID,slOrderNo,dateOrdered,status) Values ('{O9}','Acme','O9','" + kToday +
             "','C')",
         "新单据“O9”的状态应为“U”"},
        {"Update TslOrders Set status='C' Where slOrderID='{O2}'", "单据“O2”没有明细，不能审核"},
        {"Update TslOrders Set status='C' Where slOrderID='{O3}'", "在已结账的"},
        {"Update TslDelivery Set status='C' Where deliveryID='{D1}'", "源单“O1”与单据“D1”不是同一个客户"},
        {"Update TslDelivery Set status='C' Where deliveryID='{D2}'", "源单“O1”第 0001 行只剩 3 件，单据“D2”要取 4 件"},
        {"Update TslDelivery Set status='C' Where deliveryID='{D3}'", "源单“O3”的状态为“U”"},
    };
    for (const Case& c : cases) {
        // The second call to Refused runs only if the check fails, and then it sends the statement
        // again to show the actual message.
        EXPECT_TRUE(Refused(c.statement).contains(c.reason))
            << c.statement.toStdString() << ": " << Refused(c.statement).toStdString();
        EXPECT_EQ(Books_(), books) << c.statement.toStdString();
    }
    EXPECT_EQ(Status(kSaleOrder, "{O1}"), "C");

    // With zeroStock on, the lines of one product count together, and an undo may not empty the row either.
    Execute(*m_acme, "Update TssConfiguration Set ZeroStock=1");
    // Each line of 3 would fit into the stock of 5, but together they take 6 and would leave -1,
    // the figure that the message must show.
    Save(kDelivery, "{D4}", "{C1}", {{"{P1}", 3, "30"}, {"{P1}", 3, "30"}});
    EXPECT_TRUE(RefusedStep(kDelivery, "{D4}", "C").contains("T100-01    衬衫红M（库存 5，本单后 -1）"));
    Save(kDelivery, "{D5}", "{C1}", {{"{P1}", 3, "30"}});
    Step(kDelivery, "{D5}", "C");
    // {D5} left 2 of the 5 received, so taking the receipt back would leave -3.
    EXPECT_TRUE(RefusedStep(kReceipt, "{R1}", "U").contains("库存量不足"));
    EXPECT_EQ(Stock(), "2|10|20");
}

TEST_P(Books, ALineIsRefusedOnceItsBillIsAuditedInTheSameBatchOrByAnotherClient)
{
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 5, "10"}});
    const auto line = [](const QString& item) {
        return QString("Insert Into TprReceivalDetails (receivalID,itemNo,productID,qty,unitPrice) Values "
                       "('{R1}','%1','{P1}',1,10)")
            .arg(item);
    };
    const QString books = Books_();
    QString reason;
    try {
        // The first two statements are valid alone; the third meets the status that the second has
        // just set. The refusal has to roll back all three, which leaves the single line that Save
        // made.
        Run({line("0002"), "Update TprReceival Set status='C' Where receivalID='{R1}'", line("0003")});
    } catch (const wire::RefusedError& error) {
        reason = error.Message();
    }
    EXPECT_TRUE(reason.contains("单据“R1”的状态为“C”")) << reason.toStdString();
    EXPECT_EQ(Books_(), books);
    EXPECT_EQ(Select("select count(*) from TprReceivalDetails"), "1");

    // What one client found open another may audit before the first writes again.
    Execute(*m_acme, line("0002"));
    auto other = Connect(m_a, "Acme");
    Execute(*other, "Update TprReceival Set status='C' Where receivalID='{R1}'");
    EXPECT_TRUE(Refused(line("0003")).contains("单据“R1”的状态为“C”"));
    EXPECT_EQ(Stock(), "6|10|60");
}

TEST_P(Books, TwoAuditsAtOnceCannotBothTakeTheLastPiece)
{
    // Without this setting stock may fall below zero, and all of the deliveries would pass.
    Execute(*m_acme, "Update TssConfiguration Set ZeroStock=1");
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 1, "10"}});
    Step(kReceipt, "{R1}", "C");
    constexpr int kClients = 4;
    for (int client = 0; client < kClients; ++client)
        Save(kDelivery, QString("{D%1}").arg(client), "{C1}", {{"{P1}", 1, "30"}});

    std::atomic<int> audited = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> clients;
    clients.reserve(kClients);
    // Each thread has a connection of its own, so that the audits really compete in the server.
    // The client number is captured by value because the loop goes on changing it while the
    // threads run.
    for (int client = 0; client < kClients; ++client)
        clients.emplace_back([&, client] {
            auto connection = Connect(m_a, "Acme");
            try {
                Execute(*connection, QString("Update TslDelivery Set status='C' Where deliveryID='{D%1}'").arg(client));
                ++audited;
            } catch (const wire::RefusedError& error) {
                // A refusal for some other reason, such as a lock conflict, is not counted and so
                // makes the check on the total fail.
                if (error.Message().contains("库存量不足"))
                    ++refused;
            }
        });
    // The counters and the stock are final only after all the threads have been joined.
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(audited, 1);
    EXPECT_EQ(refused, kClients - 1);
    EXPECT_EQ(Stock(), "0|10|0");
    EXPECT_EQ(Select("select count(*) from TslDelivery where status='C'"), "1");
}

TEST_P(Books, ATaxedRowStoresItsPrintedTotalAndADiscountMayHaveAFraction)
{
    // Two lines of one style and price are one row: 2 x 10.05 x 1.2 x 0.5 = 12.06, of which 10.05 before tax. The
    // first line rounds on its own (5.025 and 6.03), the last takes what is left.
    Save(kSaleOrder, "{O1}", "{C1}", {{"{P1}", 1, "10.05"}, {"{P2}", 1, "10.05"}});
    Execute(*m_acme, "Update TslOrderDetails Set taxRate=20, discount='50' Where slOrderID='{O1}'");
    // A price list's discount scaled by the bulk adjustment: 2 x 33.33 x 0.855 = 56.9943, with 13% 64.403559.
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 2, "33.33"}});
    Execute(*m_acme, "Update TprReceivalDetails Set taxRate=13, discount='85.5' Where receivalID='{R1}'");
    Step(kSaleOrder, "{O1}", "C");
    Step(kReceipt, "{R1}", "C");

    // The first line rounds 5.025 to 5.03 and has 6.03 - 5.03 = 1 of tax. The last takes the rest:
    // 10.05 - 5.03 = 5.02 before tax and 2.01 - 1 = 1.01 of tax. Rounding both alone would give
    // 10.06 before tax.
    EXPECT_EQ(Select("select itemNo, Damount, Tamount, amount from TslOrderDetails order by 1"),
              "0001|5.03|1|6.03; 0002|5.02|1.01|6.03");
    EXPECT_EQ(Select("select amountBilled from TslOrders"), "12.06");
    // 56.9943 is stored as 56.99 and 64.403559 as 64.4, and the tax of 7.41 is exactly their
    // difference, so the three columns add up.
    EXPECT_EQ(Select("select discount, Damount, Tamount, amount from TprReceivalDetails"), "85.5|56.99|7.41|64.4");
    EXPECT_EQ(Select("select amountBilled, amountPayable from TprReceival"), "64.4|64.4");
    // The goods come in at their amount before tax.
    EXPECT_EQ(Stock(), "2|28.495|56.99");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(Books, AStockBillIsAuditedOnlyInTheWarehousesItNames)
{
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 5, "10"}});
    Step(kReceipt, "{R1}", "C");
    Save(kDelivery, "{D1}", "{C1}", {{"{P1}", 1, "30"}}, kToday, "");
    // The receiving warehouse is inserted as raw SQL, so the caller passes either Null or a value
    // with its own quotes.
    const auto transfer = [&](const QString& key, const QString& in) {
        Run({"Insert Into TstStockTransfer (stID,aspID,stNo,dateTransfered,warehouseIDout,warehouseIDin,status) "
             "Values ('" +
                 key + "','Acme','" + key.mid(1, 2) + "','" + kToday + "','{W1}'," + in + ",'U')",
             "Insert Into TstStockTransferDetails (stID,itemNo,productID,qty) Values ('" + key + "','0001','{P1}',1)"});
    };
    transfer("{T1}", "Null");
    // The same warehouse as {W1} in lower case: the two sides must be compared without regard to
    // case for this to be refused.
    transfer("{T2}", "'{w1}'");
    const QString books = Books_();

    struct Case {
        const Kind& kind;
        QString key;
        QString reason;
    };
    const Case cases[] = {
        {kDelivery, "{D1}", "单据“D1”没有指定仓库，不能审核"},
        {kTransfer, "{T1}", "单据“T1”没有指定调入仓库，不能审核"},
        {kTransfer, "{T2}", "单据“T2”的调出仓库与调入仓库相同，不能审核"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedStep(c.kind, c.key, "C"), c.reason);
        EXPECT_EQ(Status(c.kind, c.key), "U");
    }
    EXPECT_EQ(Books_(), books);
    // The audit of {T1} must not leave behind a stock row that belongs to no warehouse.
    EXPECT_EQ(Select("select count(*) from TstInventory where warehouseID is null"), "0");
}

TEST_P(Books, AStockRowIsTheOnlyOneOfItsWarehouseAndProductAndGoesOnlyEmpty)
{
    // The stock-limit window's statement: the row's limits change, or the row is made with them.
    const auto limits = [&](const QString& key, const QString& warehouse, int minimum) {
        // The first arg call fills %1 and %2 wherever they occur, and the second fills the lowest
        // one left, %3.
        Execute(*m_acme, QString("if exists(select * from TstInventory where warehouseID='%2' and ProductID='{P1}') "
                                 "update TstInventory set minQty=%3,maxQty=100 where warehouseID='%2' and "
                                 "ProductID='{P1}' else insert into TstInventory (InventoryID,AspID,warehouseID,"
                                 "ProductID,minQty,maxQty,unitID,stockPrice) values('%1','Acme','%2','{P1}',%3,100,"
                                 "Null,8)")
                             .arg(key, warehouse)
                             .arg(minimum));
    };
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 5, "10"}});
    Step(kReceipt, "{R1}", "C");
    Save(kReceipt, "{R2}", "{S1}", {{"{P2}", 2, "10"}});
    Step(kReceipt, "{R2}", "C");
    // This brings {P2} back to 0 pieces, but its receipt and delivery stay in the journal, unlike
    // a row that has never held goods.
    Save(kDelivery, "{D2}", "{C1}", {{"{P2}", 2, "30"}});
    Step(kDelivery, "{D2}", "C");
    // {W1} already has a row from the receipt, so its limits change and its 5 pieces stay. The
    // first call for {W2} inserts a row, and the second finds that row and raises the minimum from
    // 3 to 4.
    limits("{L1}", "{W1}", 2);
    limits("{L2}", "{W2}", 3);
    limits("{L3}", "{W2}", 4);
    EXPECT_EQ(Select("select warehouseID, productID, qty, minQty from TstInventory order by 1, 2"),
              "{W1}|{P1}|5|2; {W1}|{P2}|0|0; {W2}|{P1}|0|4");
    const QString books = Books_();

    struct Case {
        QString statement;
        QString reason;
    };
    const Case cases[] = {
        {"Delete From TstInventory Where warehouseID='{W1}' and productID='{P1}'",
         "库存记录还有库存 5 件、金额 50.00，不能删除"},
        // Goods came in and went out again: the journal still holds them.
        {"Delete From TstInventory Where warehouseID='{W1}' and productID='{P2}'",
         "该货品在此仓库已有库存流水，库存记录不能删除"},
        {"Insert Into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty) Values "
         "('{00000000-0000-0000-0000-000000000000}','Acme','{W1}','{P1}',1)",
         "该货品在此仓库已有库存记录，不能再建一条"},
        {"Update TstInventory Set warehouseID='{W1}' Where warehouseID='{W2}'",
         "该货品在此仓库已有库存记录，不能再建一条"},
    };
    for (const Case& c : cases) {
        // Here the whole message has to match, including the quantity and amount that still stand
        // on the row.
        EXPECT_EQ(Refused(c.statement), c.reason) << c.statement.toStdString();
        EXPECT_EQ(Books_(), books) << c.statement.toStdString();
    }

    // A row of limits alone holds nothing.
    Execute(*m_acme, "Delete From TstInventory Where warehouseID='{W2}'");
    EXPECT_EQ(Select("select count(*) from TstInventory where warehouseID='{W2}'"), "0");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(Books, VerifyNamesWhatWasBrokenByHand)
{
    Save(kReceipt, "{R1}", "{S1}", {{"{P1}", 5, "10"}});
    Step(kReceipt, "{R1}", "C");
    Save(kSaleOrder, "{O1}", "{C1}", {{"{P1}", 3, "30"}});
    Step(kSaleOrder, "{O1}", "C");
    Save(kDelivery, "{D1}", "{C1}", {{"{P1}", 2, "30", "{O1}", "0001"}});
    Step(kDelivery, "{D1}", "C");
    EXPECT_EQ(Verify(), QStringList());

    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    // Written straight to the database, past the server's own upkeep. The row goes from 3 pieces
    // to 4 while its amount stays at 30. Deleting the delivery's journal rows leaves just the
    // receipt there, 5 pieces worth 50.
    database->Execute("update TstInventory set qty = qty + 1");
    database->Execute("update TslOrderDetails set qtyDelivered = 1");
    database->Execute("delete from TstStockJournal where billID = '{D1}'");
    // The list is compared in order, so CheckBooks must report stock first, then bills without
    // journal rows, then carried quantities. The delivered quantity was set to 1 although the
    // audited delivery took 2.
    EXPECT_EQ(Verify(),
              (QStringList{
                  "TstInventory 仓库 {W1} 货品 {P1} 的库存 4 件、金额 30.0000 与库存流水的 5 件、50.0000 不符",
                  "TslDelivery D1 第 0001 行已审核，却没有库存流水",
                  "TslOrderDetails O1 第 0001 行的 qtyDelivered 为 1，而 TslDeliveryDetails 中已审核的明细共取了 2",
              }));
}

// TEST_P cases run only once instantiated; this line does that for the whole suite.
PELLORA_ON_BOTH_DATABASES(Books);

} // namespace
} // namespace pellora::server::testing
