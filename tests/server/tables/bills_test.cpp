// The bills' headers and lines as clients store them, the figures that only the server writes, and the journals.

#include "server/store/migrations.h"
#include "server/store/tables/tables.h"
#include "server/store/writer.h"
#include "tests/server/service/served_tenants.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

// Fixed keys let one statement name a row that another has stored. The two products differ only in
// their last digit, which SetUp cuts out for the product number.
const QString kOrder = "{0A000000-0000-0000-0000-000000000001}";
const QString kDelivery = "{0B000000-0000-0000-0000-000000000001}";
const QString kCustomer = "{0C000000-0000-0000-0000-000000000001}";
const QString kProduct = "{0D000000-0000-0000-0000-000000000001}";
const QString kOtherProduct = "{0D000000-0000-0000-0000-000000000002}";

/// A sale order of one line, as a bill file replays it: the header with every field of the window's data set, the
/// server's figures among them, then the lines with the header's key and their number.
QStringList OrderBatch()
{
    // The order of the statements matters. The delete comes first, so the batch can be sent again
    // over a stored order, and the header comes before the line that names it. Tests pick
    // statements by position, the line being index 2.
    return {
        "Delete From TslOrders Where slOrderID='" + kOrder + "'",
        "Insert Into TslOrders(slOrderID,aspID,slOrderNo,dateOrdered,customerID,orgID,deliveryDate,methodID,accountID,"
        "deposit,remark,packageID,amountBilled,status,operator,checker,creator,dateCreated) Values ('" +
            kOrder + "','Acme','SO-001-20240507-0001','2024-05-07','" + kCustomer +
            "',Null,'2024-05-20',Null,Null,0,'',Null,0,'U',Null,Null,'Public','2024-05-07')",
        " Insert Into TslOrderDetails (productID,qty,unitID,unitPrice,taxRate,discount,qtyDelivered,remark,slOrderID,"
        "itemNo) Values ('" +
            kProduct + "',10,Null,100,0,100,0,'','" + kOrder + "','0001')",
    };
}

/// A delivery of two lines that draw on the order's line; it names the server's figures as a window's data set
/// holds them after a refresh.
QStringList DeliveryBatch(const QString& secondLineRemark = "次品")
{
    // One template serves both lines: %1 is the product, %2 the quantity, %3 the price, %4 the
    // remark and %5 the line number. The rejected quantity 2 and the amount 777 are figures a
    // client may not set, and they are not zero so that a test can tell whether they were stored.
    const QString line = " Insert Into TslDeliveryDetails (productID,soItemNo,qty,unitID,unitPrice,taxRate,discount,"
                         "qtyRejected,amount,slOrderID,slOrderNo,remark,deliveryID,itemNo) Values ('%1','0001',%2,"
                         "Null,%3,13,95,2,777,'" +
                         kOrder + "','SO-001-20240507-0001','%4','" + kDelivery + "','%5')";
    // The header claims 900, 800, 10 and 90 for the four server figures, while 50 and 30 are the
    // client's own. The doubled quote in the remark is SQL escaping and is stored as a single one.
    // Indexes 2 and 3 are the lines, which tests remove or alter by position.
    return {
        "Delete From TslDelivery Where deliveryID='" + kDelivery + "'",
        "Insert Into TslDelivery(deliveryID,aspID,deliveryNo,dateDelivered,customerID,orgID,warehouseID,methodID,"
        "accountID,amountThisTime,gatheringLimit,remark,amountBilled,amountGathered,amountRejected,amountReceivable,"
        "status,operator,checker,creator,dateCreated) Values ('" +
            kDelivery + "','Acme','SD-001-20240508-0001','2024-05-08','" + kCustomer +
            "',Null,Null,Null,Null,50,30,'客户''自提',900,800,10,90,'U',Null,Null,'Public','2024-05-08')",
        line.arg(kProduct, "4", "100", "", "0001"),
        line.arg(kOtherProduct, "1", "80.5", secondLineRemark, "0002"),
    };
}

// Gives each test a client connection to the tenant Acme, with the customer and the two products
// that the bills name already stored. The tests speak to the server through Batch, Select and
// Execute, so they see what a client would see.
class BillTables : public ServedTenants {
protected:
    void SetUp() override
    {
        // The base must run first, because the connection below is made to what it sets up.
        ServedTenants::SetUp();
        // A fatal assertion leaves only the function it stands in, so without this check the
        // set-up would go on after the base had failed.
        if (HasFatalFailure())
            return;
        m_acme = Connect(m_a, "Acme");
        Execute(*m_acme, "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('" +
                             kCustomer + "','Acme','0001','客户')");
        // Position 36 of a braced key is its last digit, just before the closing brace, so the
        // products get the numbers 1 and 2.
        for (const QString& product : {kProduct, kOtherProduct})
            Execute(*m_acme, "Insert Into TbsProducts (productID,aspID,productNo) Values ('" + product + "','Acme','" +
                                 product.mid(36, 1) + "')");
    }

    // Sends the statements as one request, so they are stored or refused together. A refusal
    // arrives here as wire::RefusedError.
    void Batch(const QStringList& statements) { m_acme->Call<wire::Done>(wire::Batch{statements}, kAnswerLimit); }
    // Hides the base's Select to spare the tests the connection. The qualified name is needed,
    // since a plain call would look up this one-argument version. In the answer, "|" parts the
    // columns and "; " the rows.
    QString Select(const QString& statement) { return ServedTenants::Select(*m_acme, statement); }

    std::unique_ptr<wire::Connection> m_acme;
};

// The order is stored first because the delivery lines draw on it. Both batches carry figures of
// the server, and the test shows that an insert with them is accepted but the figures are not
// taken over.
TEST_P(BillTables, ABillArrivesWithItsLinesInOneBatchAndTheServersFiguresStartAtZero)
{
    Batch(OrderBatch());
    Batch(DeliveryBatch());
    // The batch sent 900, 800, 10 and 90 for the last four amounts and each is stored as 0, while
    // 50 and 30 stay as sent.
    EXPECT_EQ(Select("select deliveryNo, remark, amountThisTime, gatheringLimit, amountBilled, amountGathered, "
                     "amountRejected, amountReceivable, status from TslDelivery"),
              "SD-001-20240508-0001|客户'自提|50|30|0|0|0|0|U");
    // The rejected quantity 2 and the amount 777 are dropped on both lines. Both keep soItemNo
    // 0001, so two delivery lines may draw on the same order line.
    EXPECT_EQ(Select("select itemNo, qty, unitPrice, taxRate, discount, qtyRejected, amount, soItemNo, remark "
                     "from TslDeliveryDetails where deliveryID='" +
                     kDelivery + "' order by itemNo"),
              "0001|4|100|13|95|0|0|0001|; 0002|1|80.5|13|95|0|0|0001|次品");

    // A bill saved again replaces the stored one whole: its old lines go with the old header.
    QStringList again = DeliveryBatch("换货");
    again.removeAt(2);
    Batch(again);
    EXPECT_EQ(Select("select itemNo, remark from TslDeliveryDetails"), "0002|换货");

    // A line typed by hand into a stock-take has no book quantity until the audit takes one.
    Batch({"Insert Into TstInventoryAdjust (iaID,aspID,iaNo,dateAdjusted,status) Values ('{IA}','Acme','IT-1',"
           "'2024-05-09','U')",
           "Insert Into TstInventoryAdjustDetails (productID,qtyAct,qtyAccount,difference,iaID,itemNo) Values ('" +
               kProduct + "',0,5,9,'{IA}','0001')",
           "Insert Into TstInventoryAdjustDetails (productID,qtyAct,iaID,itemNo) Values ('" + kOtherProduct +
               "',3,'{IA}','0002')"});
    // The first line keeps the book quantity 5 it was sent with, but its difference of 9 becomes
    // 0. The second names neither, so its book quantity is null and not 0, while its difference is
    // 0 as well.
    EXPECT_EQ(Select("select itemNo, qtyAct, qtyAccount, difference from TstInventoryAdjustDetails order by itemNo"),
              "0001|0|5|0; 0002|3|null|0");
}

// Tries three ways to leave a line without its header: a key that no header has, an empty key, and
// an update that moves stored lines away.
TEST_P(BillTables, ALineThatNamesNoHeaderIsRefusedAndItsBatchWithIt)
{
    Batch(OrderBatch());
    QStringList batch = DeliveryBatch();
    // Only the last statement is spoiled. The header and the first line before it are good, so the
    // counts of 0 below can only come from undoing the whole batch.
    batch[3].replace("'" + kDelivery + "'", "'{0B000000-0000-0000-0000-0000000000FF}'");
    EXPECT_THROW(Batch(batch), wire::RefusedError);
    EXPECT_EQ(Select("select count(*) from TslDelivery"), "0");
    EXPECT_EQ(Select("select count(*) from TslDeliveryDetails"), "0");

    // The order's line ends in its header key and '0001'. Replacing that tail leaves '' as the
    // key, and the order stored above plays no part.
    EXPECT_THROW(Execute(*m_acme, OrderBatch()[2].replace(kOrder + "','0001'", "','0001'")), wire::RefusedError)
        << "a line with an empty header key";
    Batch(DeliveryBatch());
    // Without a Where this would move both lines. The count of 2 afterwards shows that neither
    // left its header.
    EXPECT_THROW(Execute(*m_acme, "Update TslDeliveryDetails Set deliveryID='{0B000000-0000-0000-0000-0000000000FF}'"),
                 wire::RefusedError);
    EXPECT_EQ(Select("select count(*) from TslDeliveryDetails where deliveryID='" + kDelivery + "'"), "2");
}

// An insert that names the server's figures is taken and the figures set to zero, but an update
// that names one is refused. This test covers the updates, then those that must still pass.
TEST_P(BillTables, WhatTheServerBooksIsRefusedToAClientAndTheRestIsNot)
{
    Batch(OrderBatch());
    Batch(DeliveryBatch());
    // The second statement mixes a field of the client's with one of the server's. It must fail as
    // a whole, which the unchanged remark proves below. The last one names cost, a column that the
    // batches never send.
    const QString refused[] = {
        "Update TslDelivery Set amountReceivable=0.01", "Update TslDelivery Set remark='改', amountGathered=900",
        "Update TslOrders Set amountBilled=1000",       "Update TslOrderDetails Set qtyDelivered=4",
        "Update TslDeliveryDetails Set amount=400",     "Update TslDeliveryDetails Set qtyRejected=1",
        "Update TslDeliveryDetails Set cost=1",
    };
    for (const QString& statement : refused)
        EXPECT_THROW(Execute(*m_acme, statement), wire::RefusedError) << statement.toStdString();
    EXPECT_EQ(Select("select remark, amountGathered, amountReceivable from TslDelivery"), "客户'自提|0|0");
    EXPECT_EQ(Select("select qtyDelivered from TslOrderDetails"), "0");

    // The status steps and the header's own fields are the client's. These bills are dated in a period that the
    // new tenant has closed, which would keep them from being audited.
    m_store->Open(u"Acme")->Execute("update TssConfiguration set ClosingYear = null, ClosingMonth = null");
    // The column is written Status here and status elsewhere, so names must match without regard
    // to case.
    Execute(*m_acme, "Update TslOrders Set Status='C', checker='{E1}' Where slOrderID='" + kOrder + "'");
    Execute(*m_acme, "Update TslDeliveryDetails Set remark='改', unitPrice=90 Where itemNo='0001'");
    EXPECT_EQ(Select("select status, checker from TslOrders"), "C|{E1}");
    EXPECT_EQ(Select("select unitPrice, remark from TslDeliveryDetails where itemNo='0001'"), "90|改");
}

// A bill protects the rows it names for as long as it is stored, but its own lines must not
// protect it, or no bill with lines could ever be deleted.
TEST_P(BillTables, ABillKeepsTheRowsItNamesAndGoesWithItsLines)
{
    Batch(OrderBatch());
    Batch(DeliveryBatch());
    // The arguments are a table, its key column and a key. The answer is 1 when other rows still
    // name that row and 0 when it is free to go.
    const QString check = "Exec SpCheckFK '%1','%2','%3'";
    EXPECT_EQ(Select(check.arg("TslOrders", "slOrderID", kOrder)), "1") << "a delivery line draws on it";
    EXPECT_EQ(Select(check.arg("TslCustomers", "customerID", kCustomer)), "1");
    EXPECT_EQ(Select(check.arg("TbsProducts", "productID", kOtherProduct)), "1");
    EXPECT_EQ(Select(check.arg("TslDelivery", "deliveryID", kDelivery)), "0") << "its own lines do not count";
    // The deletes must agree with the answers above: each row that was reported as in use is
    // refused here while the delivery stands.
    for (const QString& statement : {"Delete From TslOrders Where slOrderID='" + kOrder + "'",
                                     "Delete From TslCustomers Where customerID='" + kCustomer + "'",
                                     "Delete From TbsProducts Where productID='" + kOtherProduct + "'"})
        EXPECT_THROW(Execute(*m_acme, statement), wire::RefusedError) << statement.toStdString();

    // The delivery has to go first, since its lines hold both the order and the second product.
    // Once they are gone with it, the same deletes that were refused above pass.
    Execute(*m_acme, "Delete From TslDelivery Where deliveryID='" + kDelivery + "'");
    EXPECT_EQ(Select("select count(*) from TslDeliveryDetails"), "0");
    Execute(*m_acme, "Delete From TslOrders Where slOrderID='" + kOrder + "'");
    Execute(*m_acme, "Delete From TbsProducts Where productID='" + kOtherProduct + "'");
    EXPECT_EQ(Select("select count(*) from TslOrderDetails"), "0");
}

// The server's own writer puts one row into each journal, then a client tries to insert, change
// and delete there.
TEST_P(BillTables, TheJournalsAreTheServersAlone)
{
    {
        // The block destroys the transaction, the writer and the database before the client sends
        // its first statement.
        const std::unique_ptr<Database> database = m_store->Open(u"Acme");
        const Schema schema = tables::TenantSchema();
        Writer server(*database, schema, "Acme", Writer::Author::Server);
        Transaction transaction(*database);
        server.Insert(server.TableNamed(u"TstStockJournal"),
                      {{"stockJournalID", "{J1}"}, {"billTable", "TslDelivery"}, {"qty", -4}, {"cost", Money(-360)}});
        server.Insert(server.TableNamed(u"TacPartnerJournal"),
                      {{"partnerJournalID", "{J2}"}, {"customerID", kCustomer}, {"amountBilled", Money(900)}});
        server.Insert(server.TableNamed(u"TacAccountJournal"), {{"accountJournalID", "{J3}"}, {"amount", Money(50)}});
        // The rows must be committed, because the client's statements and counts below work on
        // them.
        transaction.Commit();
    }
    const std::pair<QString, QString> journals[] = {
        {"TstStockJournal", "stockJournalID"},
        {"TacPartnerJournal", "partnerJournalID"},
        {"TacAccountJournal", "accountJournalID"},
    };
    // The key column is needed only by the insert, where newid() fills it so that the row does not
    // lack a key. Structured bindings take both names from the pair.
    for (const auto& [journal, key] : journals) {
        for (const QString& statement :
             {QString("Insert Into %1 (%2, billTable) Values (newid(), 'TslDelivery')").arg(journal, key),
              QString("Update %1 Set billTable='TprReceival'").arg(journal), QString("Delete From %1").arg(journal)})
            EXPECT_THROW(Execute(*m_acme, statement), wire::RefusedError) << statement.toStdString();
        // A count of exactly 1 rules out both an insert that got through, which would give 2, and
        // a delete, which would give 0.
        EXPECT_EQ(Select("select count(*) from " + journal), "1") << journal.toStdString();
    }
    // The refused update would have left TprReceival here.
    EXPECT_EQ(Select("select billTable, qty, cost from TstStockJournal"), "TslDelivery|-4|-360");
}

// TEST_P only describes tests. They run once the fixture is instantiated, which this does for both
// databases.
PELLORA_ON_BOTH_DATABASES(BillTables);

// Works on the database itself with no server or client between, so a test can stop the migrations
// part of the way and look at the tables.
class BillMigration : public DatabaseTest {};

TEST_P(BillMigration, ADatabaseOfAnEarlierReleaseGetsTheBillsAndJournals)
{
    const Schema schema = tables::TenantSchema();
    const std::vector<Migration> migrations = tables::TenantMigrations(schema);
    // The steps are read by index up to 2, so a shorter list must end the test here.
    ASSERT_GE(migrations.size(), 3u);
    // The earlier release knew its tables without the columns that later steps add to them.
    std::vector<TableSpec> earlierTables = schema.Tables();
    // Steps 0 and 1 stay, so the search starts at 2. The column's position is looked up afresh for
    // each removal, since every removal shifts those behind it.
    for (TableSpec& table : earlierTables)
        for (size_t later = 2; later < migrations.size(); ++later)
            for (const Migration::Column& column : migrations[later].columns)
                if (column.table == table.name)
                    table.columns.removeAt(table.FindColumn(column.column));
    Migrate(Db(), Schema(std::move(earlierTables)), {migrations[0], migrations[1]});
    // Asks the database and not the schema, which would list a table whether or not it had been
    // made. Any Error from the query counts as a missing table.
    const auto has = [&](const QString& table) {
        try {
            Db().Query("SELECT count(*) FROM " + table, {}, {{.name = "n", .type = FieldType::Integer}});
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    // A table that must exist by now shows that the probe can answer true, which gives the false
    // for TslDelivery its meaning.
    EXPECT_TRUE(has("TstInventory"));
    EXPECT_FALSE(has("TslDelivery"));

    // The full list is passed although two steps are already in. The number of applied steps must
    // then equal the length of the list.
    Migrate(Db(), schema, migrations);
    EXPECT_EQ(AppliedMigration(Db()), static_cast<int>(migrations.size()));
    const Migration& bills = migrations[2];
    for (const char* table : {"TslOrders", "TslDeliveryDetails", "TprRejectDetails", "TstCostAdjustDetails",
                              "TstStockJournal", "TacPartnerJournal", "TacAccountJournal"}) {
        // The table must come from the third step itself and also exist, so a bill table moved to
        // another step fails here.
        EXPECT_TRUE(bills.tables.contains(table)) << table;
        EXPECT_TRUE(has(table)) << table;
    }

    // The tables work as made: a header and its line, written the one road.
    Writer writer(Db(), schema, "Acme");
    Transaction transaction(Db());
    writer.Insert(writer.TableNamed(u"TprOrders"), {{"prOrderID", "{PO}"}, {"prOrderNo", "PO-1"}});
    writer.Insert(writer.TableNamed(u"TprOrderDetails"), {{"prOrderID", "{PO}"}, {"itemNo", "0001"}, {"qty", 6}});
    transaction.Commit();
    // The insert named no status, so the U comes from the default.
    EXPECT_EQ(Db().Query("SELECT status FROM TprOrders", {}, {{.name = "status"}}).At(0, 0), Value("U"));
}

// Stops after four steps, stores discounts in the old form, then migrates the rest and reads them
// back as exact amounts.
TEST_P(BillMigration, ALineDiscountOfAnEarlierReleaseKeepsItsPercentAsAnExactAmount)
{
    const Schema schema = tables::TenantSchema();
    const std::vector<Migration> migrations = tables::TenantMigrations(schema);
    ASSERT_GE(migrations.size(), 5u);
    // The release of the fourth step stored a line's discount as a whole percent.
    Migrate(Db(), schema, {migrations.begin(), migrations.begin() + 4});
    // Plain SQL goes past the Writer, whose schema already describes the current columns. The
    // three lines cover a usual percent, a missing one and the full 100.
    Db().Execute("INSERT INTO TslDeliveryDetails (slDeliveryDetailID, deliveryID, itemNo, discount) VALUES "
                 "('{L1}', '{D1}', '0001', 85), ('{L2}', '{D1}', '0002', NULL), ('{L3}', '{D1}', '0003', 100)");
    Db().Execute("INSERT INTO TprReceivalDetails (prReceivalDetailID, receivalID, itemNo, discount) VALUES "
                 "('{L4}', '{R1}', '0001', 70)");

    Migrate(Db(), schema, migrations);
    // The second run must change nothing. If the conversion ran again and altered the figures, the
    // values below would show it.
    Migrate(Db(), schema, migrations);
    // Reads the column as money with four decimals, in line order, so 85 appears as "85.0000" and
    // a missing discount as "null".
    const auto discounts = [&](const QString& table) {
        const Table rows = Db().Query("SELECT discount FROM " + table + " ORDER BY itemNo", {},
                                      {{.name = "discount", .type = FieldType::Money}});
        QStringList found;
        for (int row = 0; row < rows.RowCount(); ++row)
            found << (rows.At(row, 0).IsNull() ? "null" : rows.At(row, 0).Amount().Fixed(4));
        return found.join(", ");
    };
    EXPECT_EQ(discounts("TslDeliveryDetails"), "85.0000, null, 100.0000");
    EXPECT_EQ(discounts("TprReceivalDetails"), "70.0000");

    // From now on a line takes a discount with a fraction, and one that names none gets none.
    Writer writer(Db(), schema, "Acme");
    Transaction transaction(Db());
    writer.Insert(writer.TableNamed(u"TprOrders"), {{"prOrderID", "{PO}"}, {"prOrderNo", "PO-1"}});
    writer.Insert(writer.TableNamed(u"TprOrderDetails"),
                  {{"prOrderID", "{PO}"}, {"itemNo", "0001"}, {"qty", 6}, {"discount", "85.5"}});
    writer.Insert(writer.TableNamed(u"TprOrderDetails"), {{"prOrderID", "{PO}"}, {"itemNo", "0002"}, {"qty", 6}});
    transaction.Commit();
    // The fraction survives as 85.5000. The line without a discount gets 100.0000, whereas the
    // migrated null above stayed null, so the default reaches new lines only.
    EXPECT_EQ(discounts("TprOrderDetails"), "85.5000, 100.0000");
}

PELLORA_ON_BOTH_DATABASES(BillMigration);

} // namespace
} // namespace pellora::server::testing
