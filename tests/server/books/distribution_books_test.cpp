// What the books make of goods passing between the chain's organisations, down the goods chain and back up the
// return chain, as clients save and step the bills through the real server, on both databases.

#include "server/books/bill_kinds.h"
#include "server/books/invariants.h"
#include "server/service/product.h"
#include "tests/server/books/tenant_books.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pellora::server::testing {
namespace {

// Read once at start-up, so the bills of a run share one date, in a form that can be pasted into
// the SQL text.
const QString kToday = QDate::currentDate().toString(Qt::ISODate);

/// Where a stage is stored, the names of its line's columns, and the header's organisations and warehouses for goods
/// going from the head office "{HQ}" (warehouse "{W1}") to the shop "{S1}" (warehouse "{W2}"), or back.
struct Stage {
    QString header;
    // The lines table has a column of the same name, which ties a line to its header; Save and
    // Lines use it for both tables.
    QString key;
    QString number;
    QString date;
    QString lines;
    QString quantity;
    // Empty, like sourceItem, for a stage that starts a chain. Save writes the two columns for
    // lines that name a source, so such a stage must not be given one.
    QString sourceColumn;
    QString sourceItem;
    // Column and value pairs for the header. A test replaces a value by its column name, through
    // the last argument of Save.
    QList<std::pair<QString, QString>> parties;
};

// The start of the way down: it has no source columns, and no warehouse, since a request moves no
// goods.
const Stage kRequest{"TdsComplement",
                     "complementID",
                     "complementNo",
                     "dateApplying",
                     "TdsComplementDetails",
                     "qtyApplying",
                     "",
                     "",
                     {{"orgIDapplied", "{HQ}"}, {"orgIDapplying", "{S1}"}}};
const Stage kApproval{
    "TdsComplementReply", "complementReplyID",         "complementReplyNo",
    "dateReplied",        "TdsComplementReplyDetails", "qtyApproved",
    "complementID",       "complementItemNo",          {{"orgIDapplied", "{HQ}"}, {"orgIDapplying", "{S1}"}}};
const Stage kPlan{"TdsDistribution",   "distributionID",         "distributionNo",
                  "datePlanning",      "TdsDistributionDetails", "qtyPlanned",
                  "complementReplyID", "complementReplyItemNo",  {{"orgIDout", "{HQ}"}, {"orgIDin", "{S1}"}}};
// The first stage down that names warehouses: auditing it takes goods out of "{W1}", and they
// reach "{W2}" when a receival is audited.
const Stage kDelivery{"TdsDelivery",
                      "deliveryID",
                      "deliveryNo",
                      "dateDelivered",
                      "TdsDeliveryDetails",
                      "qtyDelivered",
                      "distributionID",
                      "distrItemNo",
                      {{"orgIDdelivered", "{HQ}"},
                       {"warehouseIDdelivered", "{W1}"},
                       {"orgIDreceived", "{S1}"},
                       {"warehouseIDreceived", "{W2}"}}};
const Stage kReceival{
    "TdsReceival",
    "receivalID",
    "receivalNo",
    "dateReceived",
    "TdsReceivalDetails",
    "qtyReceived",
    "deliveryID",
    "deliveryItemNo",
    {{"orgIDin", "{S1}"}, {"warehouseIDin", "{W2}"}, {"orgIDdelivered", "{HQ}"}, {"warehouseIDdelivered", "{W1}"}}};
// On the way back the shop applies and the head office is applied to, so the organisations keep
// their columns' sense and not their position.
const Stage kReturnRequest{"TdsRejects",
                           "rejectID",
                           "rejectNo",
                           "dateApplying",
                           "TdsRejectDetails",
                           "qtyApplying",
                           "",
                           "",
                           {{"orgIDapplying", "{S1}"}, {"orgIDapplied", "{HQ}"}}};
const Stage kReturnApproval{
    "TdsRejectReply", "rejectReplyID",         "rejectReplyNo",
    "dateReplied",    "TdsRejectReplyDetails", "qtyApproved",
    "rejectID",       "rejectItemNo",          {{"orgIDapplied", "{HQ}"}, {"orgIDapplying", "{S1}"}}};
// Goods now leave "{W2}". The warehouse columns are not named as in the delivery down the chain,
// so the two stages can't share a list of parties.
const Stage kReturnDelivery{"TdsRejectDelivery",
                            "rejectDeliveryID",
                            "rejectDeliveryNo",
                            "dateDelivered",
                            "TdsRejectDeliveryDetails",
                            "qtyDelivered",
                            "rejectReplyID",
                            "rejectReplyItemNo",
                            {{"orgIDreceived", "{HQ}"},
                             {"warehouseIDreceived", "{W1}"},
                             {"warehouseIDout", "{W2}"},
                             {"orgIDdelivered", "{S1}"}}};
const Stage kReturnReceival{"TdsRejectReceival",
                            "rejectReceivalID",
                            "rejectReceivalNo",
                            "dateReceived",
                            "TdsRejectReceivalDetails",
                            "qtyReceived",
                            "rejectDeliveryID",
                            "rejectDeliveryItemNo",
                            {{"orgIDreceived", "{HQ}"},
                             {"warehouseIDin", "{W1}"},
                             {"warehouseIDdelivered", "{W2}"},
                             {"orgIDdelivered", "{S1}"}}};

/// A bill's line: its product, quantity and price, and the source bill and line it draws on.
struct Line {
    QString product;
    int quantity;
    // Differs from the stock-in prices of 10 and 12, so an amount taken at the bill's price can't
    // be mistaken for a cost.
    QString price = "20";
    QString source = {};
    // Text, and not checked here: one test passes an item number that the source doesn't have.
    QString sourceItem = {};
};

/// The descriptions of the distribution bills name columns that their tables have, and a line names its source's
/// item number before any other, as the windows find it.
TEST(DistributionKinds, NameTheColumnsOfTheirTables)
{
    const Schema& schema = Product::Get().FullSchema();
    int kinds = 0;
    for (const books::BillKind& kind : books::BillKinds()) {
        // The table prefix picks out the distribution bills; the other kinds are not looked at
        // here.
        if (!kind.header.startsWith(u"Tds"))
            continue;
        ++kinds;
        const TableSpec* header = schema.Find(kind.header);
        const TableSpec* lines = schema.Find(kind.lines);
        // Must be an assertion that stops the test, since both pointers are dereferenced below.
        ASSERT_TRUE(header && lines) << kind.header.toStdString();
        // An empty name means that the kind has no such column, as with the warehouse of a bill
        // that moves no goods, and passes.
        for (const QString& column : {kind.key, kind.number, kind.date, kind.organisation, kind.warehouse})
            EXPECT_TRUE(column.isEmpty() || header->FindColumn(column) >= 0)
                << kind.header.toStdString() << " " << column.toStdString();
        QStringList lineColumns{kind.lineKey, kind.key, kind.quantity, kind.price, kind.amount};
        // The cost column is asked for where stock moves, because the books write there what the
        // goods were worth.
        if (kind.MovesStock())
            lineColumns << "cost";
        if (kind.DrawsOnSource()) {
            lineColumns << kind.source.billColumn << kind.source.itemColumn;
            // The source must itself be a described kind, or this dereference fails. Its lines
            // table holds the carried column, where the quantity already taken from a line is
            // kept.
            const books::BillKind& source = *books::KindOfHeader(kind.source.header);
            EXPECT_GE(schema.Find(source.lines)->FindColumn(kind.source.carried), 0) << kind.header.toStdString();
            // Pairs of header columns, the bill's own and its source's, that must hold the same
            // organisation; both sides have to exist for the comparison to work.
            for (const auto& [own, theirs] : kind.source.agrees) {
                EXPECT_GE(header->FindColumn(own), 0) << kind.header.toStdString() << " " << own.toStdString();
                EXPECT_GE(schema.Find(source.header)->FindColumn(theirs), 0) << kind.header.toStdString();
            }
            // Looks for the first column with "itemNo" in its name in any case, passing over the
            // line's own itemNo. Column order in the table therefore matters: another such column
            // put ahead of the source's would fail here.
            const auto first = std::ranges::find_if(lines->columns, [](const ColumnSpec& column) {
                return column.name.contains(u"itemNo", Qt::CaseInsensitive) && column.name != u"itemNo";
            });
            ASSERT_NE(first, lines->columns.end());
            EXPECT_EQ(first->name, kind.source.itemColumn) << kind.header.toStdString();
        }
        // A line names no bill but its direct source, since neither the pick nor the books would fill another.
        for (const ColumnSpec& column : lines->columns)
            if (column.references.startsWith(u"Tds") && column.name != kind.key) {
                // The reference to the line's own header is left out by the condition above, as it
                // too points to a distribution table.
                EXPECT_EQ(column.name, kind.source.billColumn) << kind.lines.toStdString();
            }
        for (const QString& column : lineColumns)
            EXPECT_GE(lines->FindColumn(column), 0) << kind.lines.toStdString() << " " << column.toStdString();
    }
    // Five kinds down the chain and four back. The count also keeps the loop from passing because
    // the prefix matched nothing.
    EXPECT_EQ(kinds, 9);
}

// Gives each test a small tenant: a head office with a warehouse, a shop with its own, a second
// shop without one, and two products of one style. Tests save bills with Save, move them on with
// Step or RefusedStep, and read the outcome back as text through Select.
class DistributionBooks : public TenantBooks {
protected:
    void SetUp() override
    {
        // Rows come after those they refer to: warehouses before organisations, the head office
        // before its shops, the style before its products.
        SetUpTenant(
            {"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','总仓')",
             "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','02','一店')",
             "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,warehouseID) Values "
             "('{HQ}','Acme','01','总部','{W1}')",
             "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,warehouseID,parentOrgID) Values "
             "('{S1}','Acme','0101','一店','{W2}','{HQ}')",
             "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
             "('{S2}','Acme','0102','二店','{HQ}')",
             "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P1}','Acme','T100-01','衬衫红M','{ST}')",
             "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
             "('{P2}','Acme','T100-02','衬衫红L','{ST}')"});
    }

    /// Brings goods into a warehouse by a stock-in, audited.
    void StockIn(const QString& key, const QString& warehouse, const QString& product, int quantity,
                 const QString& price)
    {
        // The stock-in is saved open and audited by a separate update, because the books act on
        // the change of status. Its number is the key without braces, so "{I1}" becomes I1.
        Run({QString("Insert Into TstStockIn (siID,aspID,siNo,dateIn,warehouseID,status) Values "
                     "('%1','Acme','%2','%3','%4','U')")
                 .arg(key, key.mid(1, key.size() - 2), kToday, warehouse),
             QString("Insert Into TstStockInDetails (siID,itemNo,productID,qtyIn,stockPrice) Values "
                     "('%1','0001','%2',%3,%4)")
                 .arg(key, product)
                 .arg(quantity)
                 .arg(price),
             QString("Update TstStockIn Set status='C' Where siID='%1'").arg(key)});
    }

    /// Saves an open bill as a bill file replays it: its header, then its lines. `parties` replaces the stage's own
    /// organisations and warehouses where it names them.
    void Save(const Stage& stage, const QString& key, const std::vector<Line>& lines,
              const QList<std::pair<QString, QString>>& parties = {})
    {
        // Column names and values are built side by side in two strings, so whatever is added to
        // one must be added to the other at the same place.
        QString columns = stage.key + ",aspID," + stage.number + "," + stage.date + ",status";
        // The number is the key without its braces, which is why the refusals expected below speak
        // of “DD1” and “X”. The status "U" leaves the bill open until a step audits it.
        QString values = QString("'%1','Acme','%2','%3','U'").arg(key, key.mid(1, key.size() - 2), kToday);
        for (const auto& [column, value] : stage.parties) {
            QString given = value;
            // A replacement counts if the stage has that column; one for an unknown column is
            // passed over without an error.
            for (const auto& [other, otherValue] : parties)
                if (other == column)
                    given = otherValue;
            columns += "," + column;
            // An empty value becomes NULL and not an empty string; the test of a delivery from no
            // warehouse depends on it.
            values += given.isEmpty() ? QString(",NULL") : ",'" + given + "'";
        }
        QStringList batch{QString("Insert Into %1 (%2) Values (%3)").arg(stage.header, columns, values)};
        int item = 0;
        for (const Line& line : lines) {
            QString lineColumns = stage.key + ",itemNo,productID,unitPrice," + stage.quantity;
            // Item numbers count from one and are padded to four digits, 0001, 0002, which is how
            // later bills name them as their source.
            QString lineValues = QString("'%1','%2','%3',%4,%5")
                                     .arg(key)
                                     .arg(++item, 4, 10, QChar('0'))
                                     .arg(line.product, line.price)
                                     .arg(line.quantity);
            // Without a source the two columns are left out of the statement altogether, so the
            // line draws on nothing.
            if (!line.source.isEmpty()) {
                lineColumns += "," + stage.sourceColumn + "," + stage.sourceItem;
                lineValues += ",'" + line.source + "','" + line.sourceItem + "'";
            }
            batch << QString("Insert Into %1 (%2) Values (%3)").arg(stage.lines, lineColumns, lineValues);
        }
        // Header and lines go in one batch, with the header first because the lines refer to it.
        Run(batch);
    }
    // Expects the audit to succeed. For a bill that should be refused, call Save and then
    // RefusedStep.
    void Audit(const Stage& stage, const QString& key, const std::vector<Line>& lines)
    {
        Save(stage, key, lines);
        Step(stage, key, "C");
    }
    // The letters as the tests meet them: U open, C audited, R taken in part by later bills, A
    // taken whole, M closed by hand. R and A are set by the books when a later bill is audited,
    // and go back when it is undone.
    QString Status(const Stage& stage, const QString& key)
    {
        return Select(QString("select status from %1 where %2='%3'").arg(stage.header, stage.key, key));
    }
    /// The lines of a bill: item number, and the named columns.
    QString Lines(const Stage& stage, const QString& key, const QString& columns)
    {
        // Rows come back joined by "; " and columns by "|", with the item number first, as in
        // "0001|6; 0002|4".
        return Select(QString("select itemNo, %1 from %2 where %3='%4' order by itemNo")
                          .arg(columns, stage.lines, stage.key, key));
    }
    // Gives an empty string where the warehouse has never had the product, but "0|0" where a row
    // exists and has been emptied.
    QString Stock(const QString& warehouse, const QString& product = "{P1}")
    {
        return Select("select qty, amountStocked from TstInventory where warehouseID='" + warehouse +
                      "' and productID='" + product + "'");
    }
    /// Everything that the books keep for these bills, to show that a refusal changed none of it.
    QString Books_()
    {
        // The result is one string, so two calls can be compared directly. The explicit orders
        // keep the rows in place between calls, and the journal's count shows an added entry even
        // if quantities and costs cancel out.
        QString books = Select("select warehouseID, productID, qty, amountStocked from TstInventory order by 1, 2") +
                        " / " + Select("select count(*), sum(qty), sum(cost) from TstStockJournal");
        for (const Stage* stage : {&kRequest, &kApproval, &kPlan, &kDelivery, &kReceival})
            books += " / " + Select(QString("select status from %1 order by %2").arg(stage->header, stage->key));
        return books + " / " + Select("select itemNo, qtyReceived from TdsDeliveryDetails order by 1");
    }
    QStringList Verify()
    {
        // Opens the tenant's database anew and runs the check over all its books. An empty list
        // means that nothing disagrees.
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        return books::CheckBooks(*database);
    }

    /// The head office's warehouse has 10 of P1 at 10 and 10 of P2 at 12; the shop asked for 8 and 4, and was
    /// approved and planned 6 and 4.
    void PlanForTheShop()
    {
        // Approving 6 of 8 leaves 2 on the request's first line, so {DC1} stays partly taken,
        // while the plan takes the whole of {DA1}. Tests rely on both, and on the 10 pieces of
        // each product in stock.
        StockIn("{I1}", "{W1}", "{P1}", 10, "10");
        StockIn("{I2}", "{W1}", "{P2}", 10, "12");
        Audit(kRequest, "{DC1}", {{"{P1}", 8}, {"{P2}", 4}});
        Audit(kApproval, "{DA1}", {{"{P1}", 6, "20", "{DC1}", "0001"}, {"{P2}", 4, "20", "{DC1}", "0002"}});
        Audit(kPlan, "{DP1}", {{"{P1}", 6, "20", "{DA1}", "0001"}, {"{P2}", 4, "25", "{DA1}", "0002"}});
    }
};

TEST_P(DistributionBooks, GoodsGoDownTheChainInPartsAndNothingAppearsOrVanishesUnderWay)
{
    PlanForTheShop();
    // The approval has written its quantities back to the lines it drew on. The first has 2 of 8
    // left, which is why the request is at R and not A.
    EXPECT_EQ(Lines(kRequest, "{DC1}", "qtyApproved"), "0001|6; 0002|4");
    EXPECT_EQ(Status(kRequest, "{DC1}"), "R");
    EXPECT_EQ(Status(kApproval, "{DA1}"), "A");
    // Quantity times the plan's own price: 6 at 20 and 4 at 25.
    EXPECT_EQ(Lines(kPlan, "{DP1}", "amountPlanned"), "0001|120; 0002|100");

    // Two deliveries take the plan; the goods leave the head office at its average cost.
    Audit(kDelivery, "{DD1}", {{"{P1}", 4, "20", "{DP1}", "0001"}, {"{P2}", 4, "25", "{DP1}", "0002"}});
    EXPECT_EQ(Status(kPlan, "{DP1}"), "R");
    Audit(kDelivery, "{DD2}", {{"{P1}", 2, "20", "{DP1}", "9"}});
    EXPECT_EQ(Status(kPlan, "{DP1}"), "A");
    EXPECT_EQ(Lines(kPlan, "{DP1}", "qtyDelivered"), "0001|6; 0002|4");
    // Amount and cost part here: 4 pieces are billed at 20, or 80, but leave stock at 10, or 40.
    EXPECT_EQ(Lines(kDelivery, "{DD1}", "amountDelivered, cost"), "0001|80|40; 0002|100|48");
    EXPECT_EQ(Stock("{W1}"), "4|40");
    // Under way, the goods are in neither warehouse.
    EXPECT_EQ(Stock("{W2}"), "");

    // The shop receives in two parts, at what the goods cost when they left, whatever its price says.
    Audit(kReceival, "{DI1}", {{"{P1}", 3, "50", "{DD1}", "0001"}, {"{P2}", 4, "25", "{DD1}", "0002"}});
    EXPECT_EQ(Status(kDelivery, "{DD1}"), "R");
    EXPECT_EQ(Lines(kReceival, "{DI1}", "amountReceived, cost"), "0001|150|30; 0002|100|48");
    EXPECT_EQ(Stock("{W2}"), "3|30");
    // Closing would end the delivery with 4 sent and 3 received, leaving a piece in neither
    // warehouse, so it is refused.
    EXPECT_EQ(RefusedStep(kDelivery, "{DD1}", "M"), "单据“DD1”第 0001 行还有 1 件在途，尚未收货，不能结案");
    Audit(kReceival, "{DI2}", {{"{P1}", 1, "20", "{DD1}", "0001"}});
    EXPECT_EQ(Status(kDelivery, "{DD1}"), "A");
    EXPECT_EQ(Stock("{W2}"), "4|40");
    EXPECT_EQ(Stock("{W2}", "{P2}"), "4|48");
    EXPECT_EQ(Verify(), QStringList());

    // Undoing a receival puts the goods back under way.
    Step(kReceival, "{DI2}", "U");
    EXPECT_EQ(Status(kDelivery, "{DD1}"), "R");
    EXPECT_EQ(Lines(kDelivery, "{DD1}", "qtyReceived"), "0001|3; 0002|4");
    EXPECT_EQ(Stock("{W2}"), "3|30");
    // Undoing also clears what the audit had worked out on the line, so the open bill keeps no
    // amount or cost.
    EXPECT_EQ(Lines(kReceival, "{DI2}", "amountReceived, cost"), "0001|0|0");

    // The rest of a request may be given up by closing it: nothing more is approved from it.
    Step(kRequest, "{DC1}", "M");
    Save(kApproval, "{DA2}", {{"{P1}", 1, "20", "{DC1}", "0001"}});
    EXPECT_EQ(RefusedStep(kApproval, "{DA2}", "C"), "源单“DC1”的状态为“M”，只能从已审核的单据取数");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(DistributionBooks, TheValueOfGoodsReceivedInPartsAddsUpToWhatWasSent)
{
    // 3 pieces worth 100.00 together: each third is 33.3333 and a bit.
    StockIn("{I1}", "{W1}", "{P1}", 1, "33");
    StockIn("{I2}", "{W1}", "{P1}", 2, "33.5");
    // The delivery empties the row and so takes its whole value, 33 + 67 = 100, and not three
    // times the rounded average, 99.9999.
    Audit(kDelivery, "{DD1}", {{"{P1}", 3}});
    EXPECT_EQ(Lines(kDelivery, "{DD1}", "cost"), "0001|100");
    for (const char* receival : {"{DI1}", "{DI2}", "{DI3}"})
        Audit(kReceival, receival, {{"{P1}", 1, "20", "{DD1}", "0001"}});
    // The first takes 33.3333; half of the remaining 66.6667 rounds to 33.3334; the last takes the
    // 33.3333 that is left.
    EXPECT_EQ(Select("select cost from TdsReceivalDetails order by receivalID"), "33.3333; 33.3334; 33.3333");
    EXPECT_EQ(Stock("{W2}"), "3|100");
    EXPECT_EQ(Status(kDelivery, "{DD1}"), "A");

    // Given back out of turn and taken again, the parts still add up: each takes what is left of the cost.
    StockIn("{I3}", "{W1}", "{P1}", 1, "33");
    StockIn("{I4}", "{W1}", "{P1}", 2, "33.5");
    Audit(kDelivery, "{DD2}", {{"{P1}", 3}});
    Audit(kReceival, "{DI5}", {{"{P1}", 1, "20", "{DD2}", "0001"}});
    Audit(kReceival, "{DI6}", {{"{P1}", 1, "20", "{DD2}", "0001"}});
    // {DI5} is audited again after {DI6}, so its cost is worked out with another part already
    // gone. Repeating its first share blindly could leave the sum off by a ten-thousandth.
    Step(kReceival, "{DI5}", "U");
    Step(kReceival, "{DI5}", "C");
    Audit(kReceival, "{DI7}", {{"{P1}", 1, "20", "{DD2}", "0001"}});
    EXPECT_EQ(Select("select sum(cost) from TdsReceivalDetails where deliveryID = '{DD2}'"), "100");
    EXPECT_EQ(Stock("{W2}"), "6|200");
    EXPECT_EQ(Verify(), QStringList());

    // A receival that names no delivery brings its goods in at its own price.
    Audit(kReceival, "{DI4}", {{"{P2}", 2, "15"}});
    // With no delivery to take a cost from, 2 pieces at 15 come in at 30.
    EXPECT_EQ(Stock("{W2}", "{P2}"), "2|30");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(DistributionBooks, GoodsGoBackUpTheReturnChain)
{
    // The goods start in the shop's warehouse this time, 5 at 10.
    StockIn("{I1}", "{W2}", "{P1}", 5, "10");
    Audit(kReturnRequest, "{DR1}", {{"{P1}", 5}});
    Audit(kReturnApproval, "{DB1}", {{"{P1}", 4, "20", "{DR1}", "0001"}});
    EXPECT_EQ(Status(kReturnRequest, "{DR1}"), "R");
    Audit(kReturnDelivery, "{DY1}", {{"{P1}", 4, "20", "{DB1}", "0001"}});
    EXPECT_EQ(Status(kReturnApproval, "{DB1}"), "A");
    // Four of the five have left, and the head office gets nothing until its receival is audited.
    EXPECT_EQ(Stock("{W2}"), "1|10");
    Audit(kReturnReceival, "{DL1}", {{"{P1}", 3, "20", "{DY1}", "0001"}});
    // The delivery's line holds what has arrived, 3, beside what was sent: 4 at the bill's 20 and
    // at the cost of 10.
    EXPECT_EQ(Lines(kReturnDelivery, "{DY1}", "qtyReceived, amountDelivered, cost"), "0001|3|80|40");
    EXPECT_EQ(Stock("{W1}"), "3|30");
    EXPECT_EQ(Status(kReturnDelivery, "{DY1}"), "R");
    EXPECT_EQ(RefusedStep(kReturnDelivery, "{DY1}", "M"), "单据“DY1”第 0001 行还有 1 件在途，尚未收货，不能结案");
    EXPECT_EQ(Verify(), QStringList());

    // The chain is undone from its end, receival before delivery, so that goods go back under way
    // first and then into the shop.
    Step(kReturnReceival, "{DL1}", "U");
    EXPECT_EQ(Stock("{W1}"), "0|0");
    // With nothing received any more the delivery is plainly audited again, C, and not partly
    // taken, R.
    EXPECT_EQ(Status(kReturnDelivery, "{DY1}"), "C");
    Step(kReturnDelivery, "{DY1}", "U");
    // The four pieces return with the 40 they left with, which restores the 5 at 50 of the start.
    EXPECT_EQ(Stock("{W2}"), "5|50");
    EXPECT_EQ(Status(kReturnApproval, "{DB1}"), "C");
    EXPECT_EQ(Verify(), QStringList());
}

TEST_P(DistributionBooks, ARefusedStageSaysWhyAndChangesNothing)
{
    PlanForTheShop();
    // Leaves 2 pieces on the plan's first line and 6 in the warehouse; the cases below count on
    // both. {DC2} is saved but not audited, to serve as an open source.
    Audit(kDelivery, "{DD1}", {{"{P1}", 4, "20", "{DP1}", "0001"}});
    Save(kRequest, "{DC2}", {{"{P1}", 3}});

    struct Case {
        const char* what;
        const Stage& stage;
        std::vector<Line> lines;
        // Replaces single parties of the stage; left empty, the bill runs between the head office
        // and the first shop.
        QList<std::pair<QString, QString>> parties;
        QString reason;
    };
    const Case cases[] = {
        {"more than the source line has left",
         kApproval,
         {{"{P1}", 3, "20", "{DC1}", "0001"}},
         {},
         "源单“DC1”第 0001 行只剩 2 件，单据“X”要取 3 件"},
        {"a source that is not audited",
         kApproval,
         {{"{P1}", 1, "20", "{DC2}", "0001"}},
         {},
         "源单“DC2”的状态为“U”，只能从已审核的单据取数"},
        {"a source that is taken whole",
         kPlan,
         {{"{P1}", 1, "20", "{DA1}", "0001"}},
         {},
         "源单“DA1”的状态为“A”，只能从已审核的单据取数"},
        {"an approval for another shop",
         kApproval,
         {{"{P2}", 1, "20", "{DC1}", "0002"}},
         {{"orgIDapplying", "{S2}"}},
         "源单“DC1”与单据“X”不是同样两个机构之间的单据"},
        {"a delivery to another shop",
         kDelivery,
         {{"{P1}", 1, "20", "{DP1}", "0001"}},
         {{"orgIDreceived", "{S2}"}},
         "源单“DP1”与单据“X”不是同样两个机构之间的单据"},
        {"a delivery from another organisation",
         kDelivery,
         {{"{P1}", 1, "20", "{DP1}", "0001"}},
         {{"orgIDdelivered", "{S2}"}},
         "源单“DP1”与单据“X”不是同样两个机构之间的单据"},
        {"a receival of more than was sent",
         kReceival,
         {{"{P1}", 5, "20", "{DD1}", "0001"}},
         {},
         "源单“DD1”第 0001 行只剩 4 件，单据“X”要取 5 件"},
        {"a receival by another shop",
         kReceival,
         {{"{P1}", 1, "20", "{DD1}", "0001"}},
         {{"orgIDin", "{S2}"}},
         "源单“DD1”与单据“X”不是同样两个机构之间的单据"},
        {"a delivery from no warehouse",
         kDelivery,
         {{"{P1}", 1, "20", "{DP1}", "0001"}},
         {{"warehouseIDdelivered", ""}},
         "单据“X”没有指定仓库，不能审核"},
    };
    for (const Case& c : cases) {
        Save(c.stage, "{X}", c.lines, c.parties);
        // Taken after the save, since the open bill's status is part of the text and would
        // otherwise count as a change.
        const QString books = Books_();
        EXPECT_EQ(RefusedStep(c.stage, "{X}", "C"), c.reason) << c.what;
        EXPECT_EQ(Books_(), books) << c.what;
        // The bill is removed, lines first, so that the next case can use the key {X} again.
        Run({QString("Delete From %1 Where %2='{X}'").arg(c.stage.lines, c.stage.key),
             QString("Delete From %1 Where %2='{X}'").arg(c.stage.header, c.stage.key)});
    }

    // A delivery is an issue like any other: with zeroStock on it may not take what the warehouse lacks.
    Execute(*m_acme, "Update TssConfiguration Set ZeroStock=1");
    // The line names no plan, so the limit of a source can't interfere: 7 pieces from a stock of 6
    // fail on the stock alone.
    Save(kDelivery, "{DD2}", {{"{P1}", 7}});
    const QString books = Books_();
    EXPECT_TRUE(RefusedStep(kDelivery, "{DD2}", "C").contains("T100-01    衬衫红M（库存 6，本单后 -1）"));
    EXPECT_EQ(Books_(), books);
}

TEST_P(DistributionBooks, EachStageIsGrantedInItsOwnProgram)
{
    // The bills are prepared before the user exists, as the keeper's one permission would not
    // cover auditing requests, approvals and plans.
    PlanForTheShop();
    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    // The rows are written as the server's own, through the writer and not as a client's batch.
    Writer writer(*database, Product::Get().Schemas().others, "Acme", Writer::Author::Server);
    {
        Transaction transaction(*database);
        writer.Insert(writer.TableNamed(u"TscUsers"), {{"userID", "{U-KEEPER}"}, {"userName", "keeper"}});
        writer.Insert(
            writer.TableNamed(u"TscUserPermissions"),
            {{"userPermissionID", "{UP1}"}, {"userID", "{U-KEEPER}"}, {"programName", "G04"}, {"functionName", "F07"}});
        // Committed before the client batch below, which updates the user just inserted.
        transaction.Commit();
    }
    // A log-in time and a log entry for the keeper: the steps that follow are judged by this
    // user's permissions.
    Run({"Update TscUsers Set lastSucceded=getDate() Where userID='{U-KEEPER}'",
         "Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','keeper','a')"});

    // The keeper may send goods, but neither receive them nor take a delivery back.
    Audit(kDelivery, "{DD1}", {{"{P1}", 2, "20", "{DP1}", "0001"}});
    Save(kReceival, "{DI1}", {{"{P1}", 2, "20", "{DD1}", "0001"}});
    // The delivery it draws on is audited and has enough left, so the missing permission is the
    // one reason to refuse.
    EXPECT_EQ(RefusedStep(kReceival, "{DI1}", "C"), "你没有执行此项操作的权限：不能审核单据“DI1”");
    // Auditing and taking back are granted apart: the keeper audited this very delivery and still
    // may not undo it.
    EXPECT_EQ(RefusedStep(kDelivery, "{DD1}", "U"), "你没有执行此项操作的权限：不能反审核单据“DD1”");
    EXPECT_EQ(Status(kDelivery, "{DD1}"), "C");
}

TEST_P(DistributionBooks, VerifyNamesCarriedQuantitiesEntriesAndGoodsUnderWayThatWereBrokenByHand)
{
    PlanForTheShop();
    Audit(kDelivery, "{DD1}", {{"{P1}", 4, "20", "{DP1}", "0001"}, {"{P2}", 4, "25", "{DP1}", "0002"}});
    Audit(kReceival, "{DI1}", {{"{P1}", 3, "20", "{DD1}", "0001"}, {"{P2}", 4, "25", "{DD1}", "0002"}});
    // The books must agree before they are broken, or the findings below could come from the
    // setup.
    ASSERT_EQ(Verify(), QStringList());

    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    // Goes straight to the database, past the server, so the books don't follow the change. The
    // receival took 3.
    database->Execute("update TdsDeliveryDetails set qtyReceived = 4 where itemNo = '0001'");
    // Money is stored in ten-thousandths.
    database->Execute("update TdsReceivalDetails set cost = 470000 where itemNo = '0002'");
    database->Execute("update TdsDelivery set status = 'M'");
    // Removes one entry and causes two findings: the stock no longer matches the journal, and an
    // audited line has no entry.
    database->Execute("delete from TstStockJournal where billID = '{DI1}' and productID = '{P1}'");
    EXPECT_EQ(Verify(),
              (QStringList{
                  "TstInventory 仓库 {W2} 货品 {P1} 的库存 3 件、金额 30.0000 与库存流水的 0 件、0.0000 不符",
                  "TdsReceival DI1 第 0001 行已审核，却没有库存流水",
                  "TdsDeliveryDetails DD1 第 0001 行的 qtyReceived 为 4，而 TdsReceivalDetails 中已审核的明细共取了 3",
                  "TdsDeliveryDetails DD1 第 0001 行已结案，却还有 1 件在途",
                  "TdsDeliveryDetails DD1 第 0002 行已全部收货，收货成本 47.0000 与发货成本 48.0000 不符",
              }));
}

// Supplies the databases that the TEST_P tests above run on; without an instantiation they would
// have no parameter and would not run.
PELLORA_ON_BOTH_DATABASES(DistributionBooks);

} // namespace
} // namespace pellora::server::testing
