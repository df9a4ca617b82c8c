// The writer's ways of writing many rows at once: rows inserted with few statements, rows updated after one read,
// the master rows of a transaction's detail rows looked for once, and the rows that a transaction found read once.
// Each must store, refuse and find exactly what the rows written and read one by one would.

#include "server/store/writer.h"
#include "tests/server/store/shop_schema.h"
#include "tests/support/printers.h"
#include "tests/support/server/refusal.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

namespace pellora::server {
namespace {

using testing::kTenant;

// Batch results are compared with those of single writes, or with a fresh Writer's reading of the
// same rows. A fresh Writer has no transaction behind it from which it could have kept anything.
class WriterBatchTest : public testing::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Stops short when the base set-up failed fatally, because there may be no database to
        // migrate.
        if (!HasFatalFailure())
            Migrate(Db(), m_schema, testing::ShopMigrations());
    }

    // Each call returns a new writer. A test that checks what a writer remembers within a
    // transaction must therefore hold on to one.
    Writer Client() { return Writer(Db(), m_schema, kTenant); }
    Writer Server() { return Writer(Db(), m_schema, kTenant, Writer::Author::Server); }
    // Dereferences the lookup directly, so the table has to exist in the schema.
    const TableSpec& Spec(const QString& table) const { return *m_schema.Find(table); }

    /// Each customer as "number|name|telephone|credit limit|deposit|tenant|version", by number.
    std::vector<QString> Customers()
    {
        const Table rows = Db().Query(
            "SELECT customerNo, customerName, telephone, creditLimit, depositSL, aspID, Version FROM TbsCustomers "
            "ORDER BY customerNo",
            {},
            {{.name = "no"},
             {.name = "name"},
             {.name = "telephone"},
             {.name = "limit", .type = FieldType::Money},
             {.name = "deposit", .type = FieldType::Money},
             {.name = "tenant"},
             {.name = "version", .type = FieldType::Integer}});
        std::vector<QString> customers;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QStringList values;
            // A null is written out as "null", so that it can be told from an empty text in the
            // joined line.
            for (int column = 0; column < rows.Fields().size(); ++column)
                values << (rows.At(row, column).IsNull() ? QString("null") : rows.At(row, column).Text());
            customers.push_back(values.join('|'));
        }
        return customers;
    }

    // Number 7 becomes "C007"; the padding makes the order by text agree with the order by number,
    // up to 999. The deposit and the lower-case tenant are there to be corrected: a client's
    // deposit is dropped in favour of the default 0, and "shop01" is stored as "Shop01".
    static ColumnValues Customer(int number)
    {
        return {{"customerNo", QString("C%1").arg(number, 3, 10, QChar('0'))},
                {"customerName", QString("客户%1").arg(number)},
                {"depositSL", 5},
                {"aspID", kTenant.toLower()}};
    }

    // Takes the writes as a function, so that they run as one unit whose error text is returned.
    // The tests expect that nothing of a refused unit stays in the tables.
    std::string Refusal(const std::function<void()>& write) { return testing::Refusal(Db(), write).toStdString(); }

    Schema m_schema = testing::ShopSchema();
};

TEST_P(WriterBatchTest, RowsInsertedTogetherAreStoredAsOneByOne)
{
    // 100 rows take statements of 64, 32 and 4 rows; the rows alone are the same rows inserted one at a time.
    std::vector<ColumnValues> rows;
    for (int number = 1; number <= 100; ++number)
        rows.push_back(Customer(number));
    Writer client = Client();
    client.InsertEach(Spec("TbsCustomers"), rows);
    const std::vector<QString> together = Customers();
    // Fatal, because front() and back() below need at least one row.
    ASSERT_EQ(together.size(), 100u);
    EXPECT_EQ(together.front(), "C001|客户1|null|0|0|Shop01|1") << "defaults, the tenant, and no deposit from a client";
    EXPECT_EQ(together.back(), "C100|客户100|null|0|0|Shop01|100") << "each row a version of its own, in order";

    // Deletes behind the writer's back, so the codes are free again but the table's version
    // counter stays at 100. The rows inserted next get versions 101 to 200.
    Db().Execute("DELETE FROM TbsCustomers");
    for (const ColumnValues& row : rows)
        client.Insert(Spec("TbsCustomers"), row);
    std::vector<QString> alone = Customers();
    // Cuts off the last field, the version, and puts it back less 100, so "C001|…|101" becomes
    // "C001|…|1" and can be compared with the first run.
    for (QString& customer : alone)
        customer = customer.section('|', 0, -2) + '|' + QString::number(customer.section('|', -1).toInt() - 100);
    EXPECT_EQ(together, alone);
}

TEST_P(WriterBatchTest, RowsInsertedTogetherAreRefusedWholeAsOneByOne)
{
    Writer client = Client();
    // Takes version 1 and the code "C007", the clash for the first batch below.
    client.Insert(Spec("TbsCustomers"), Customer(7));
    const std::vector<QString> before = Customers();

    // Here the clash is with a row already stored. It comes last in the batch, so two good rows
    // before it have to be given up as well.
    EXPECT_EQ(Refusal([&] {
                  client.InsertEach(Spec("TbsCustomers"), {Customer(1), Customer(2), Customer(7)});
              }),
              "customerNo“C007”已经存在");
    // Here neither row is stored yet; the batch clashes with itself, which a check against the
    // stored rows alone would not notice.
    EXPECT_EQ(Refusal([&] {
                  client.InsertEach(Spec("TbsCustomers"), {Customer(1), Customer(2), Customer(1)});
              }),
              "customerNo“C001”已经存在");
    std::vector<ColumnValues> tooLong{Customer(3), Customer(4)};
    // The telephone column holds 30 characters, so 31 is the shortest text that is refused.
    tooLong[1].push_back({"telephone", QString(31, '1')});
    EXPECT_THAT(Refusal([&] { client.InsertEach(Spec("TbsCustomers"), tooLong); }),
                ::testing::HasSubstr("最多只能输入30个字"));
    EXPECT_EQ(Customers(), before) << "nothing of a refused batch is kept";

    // Lines are written one by one, each with its master looked for.
    const Value style = client.Insert(Spec("TbsStyles"), {{"styleNo", "S1"}}).front();
    // The first line has a master that exists and the second has none, so the master must be
    // checked for each line and not just for the first.
    EXPECT_THAT(Refusal([&] {
                    client.InsertEach(Spec("TbsStyleColors"), {{{"styleID", style}, {"colorID", "R"}},
                                                               {{"styleID", "{NONE}"}, {"colorID", "B"}}});
                }),
                ::testing::StartsWith("表 TbsStyleColors 的明细"));
}

TEST_P(WriterBatchTest, AMasterFoundInATransactionIsLookedForAgainOnceTheWriterDeletes)
{
    Writer client = Client();
    const TableSpec& orders = Spec("TslOrders");
    const TableSpec& lines = Spec("TslOrderDetails");
    EXPECT_THAT(Refusal([&] {
                    // Marks the span in which this writer may rely on masters it has already
                    // found.
                    const Writer::Transaction writing(client);
                    const Value order = client.Insert(orders, {{"slOrderNo", "SO1"}}).front();
                    // Finds the order as master for the first time, which is what the writer could
                    // remember.
                    client.Insert(lines, {{"slOrderID", order}, {"qty", 1}});
                    const Value other = client.Insert(orders, {{"slOrderNo", "SO2"}}).front();
                    // From here on an answer remembered for this order would be wrong.
                    EXPECT_TRUE(client.Delete(orders, order));
                    // A line under the other order must still be accepted after the delete; only
                    // the next one, under the deleted order, is to be refused.
                    client.Insert(lines, {{"slOrderID", other}, {"qty", 2}});
                    client.Insert(lines, {{"slOrderID", order}, {"qty", 3}});
                }),
                ::testing::StartsWith("表 TslOrderDetails 的明细"));
}

TEST_P(WriterBatchTest, RowsUpdatedAfterOneReadKeepWhatTheyAreNotGiven)
{
    Writer client = Client();
    std::vector<Value> keys;
    for (int number = 1; number <= 3; ++number)
        keys.push_back(client
                           .Insert(Spec("TbsCustomers"), {{"customerNo", QString("C%1").arg(number)},
                                                          {"customerName", "旧"},
                                                          {"telephone", QString("010-%1").arg(number)},
                                                          {"creditLimit", number}})
                           .front());
    Writer server = Server();
    // The three inserts took versions 1 to 3. Of the four changes here, the first takes 4, the
    // second changes nothing and takes none, the third takes 5 and the fourth takes 6. Hence C1
    // ends at 6, C2 stays at 2 and C3 is at 5. C1 is named twice, and its second change must keep
    // the name and deposit set by the first.
    EXPECT_TRUE(server.UpdateEach(Spec("TbsCustomers"), {{keys[0], {{"customerName", "新"}, {"depositSL", 8}}},
                                                         {keys[1], {{"customerName", "旧"}}},
                                                         {keys[2], {{"creditLimit", 9}}},
                                                         {keys[0], {{"telephone", "020"}}}}));
    EXPECT_THAT(Customers(), ::testing::ElementsAre("C1|新|020|1|8|Shop01|6", "C2|旧|010-2|2|0|Shop01|2",
                                                    "C3|旧|010-3|9|0|Shop01|5"))
        << "a row given its stored values keeps its version; one named twice is changed twice";

    // "c3" differs from the stored "C3" in case alone and still counts as taken. The message shows
    // the code as it was given.
    EXPECT_EQ(Refusal([&] {
                  (void)server.UpdateEach(Spec("TbsCustomers"),
                                          {{keys[0], {{"customerName", "再"}}}, {keys[1], {{"customerNo", "c3"}}}});
              }),
              "customerNo“c3”已经存在");
    // One key that is not there makes the whole call answer false, even though the other row
    // exists.
    EXPECT_FALSE(server.UpdateEach(Spec("TbsCustomers"), {{keys[0], {{"telephone", "1"}}}, {"{NONE}", {}}}));
}

TEST_P(WriterBatchTest, RowsUpdatedAsTheyWereReadAreWrittenAsIfFoundAgain)
{
    Writer client = Client();
    std::vector<Value> keys;
    for (int number = 1; number <= 3; ++number)
        keys.push_back(client
                           .Insert(Spec("TbsCustomers"), {{"customerNo", QString("C%1").arg(number)},
                                                          {"customerName", "旧"},
                                                          {"telephone", QString("010-%1").arg(number)},
                                                          {"creditLimit", number}})
                           .front());
    const TableSpec& customers = Spec("TbsCustomers");
    // The rows as a caller read them: the key and the columns that it changes, the others null.
    const auto read = [&](int row, const ColumnValues& columns) {
        const std::vector<Value> stored = *Writer(Db(), m_schema, kTenant).Find(customers, keys[row]);
        std::vector<Value> partial(customers.columns.size());
        // Position 0 is customerID, the key, which is needed whatever columns are changed.
        partial[0] = stored[0];
        for (const ColumnValue& column : columns)
            partial[customers.FindColumn(column.column)] = stored[customers.FindColumn(column.column)];
        return partial;
    };
    Writer server = Server();
    // The last entry sets the name back to "旧", the value it had when the rows were read. Measured
    // against the row as read it would look like no change; it has to be measured against "新",
    // which the first entry left behind.
    const std::vector<Writer::RowUpdate> updates{{keys[0], {{"customerName", "新"}, {"depositSL", 8}}},
                                                 {keys[1], {{"customerName", "旧"}}},
                                                 {keys[2], {{"creditLimit", 9}}},
                                                 {keys[0], {{"customerName", "旧"}}}};
    std::vector<std::vector<Value>> rows;
    // Both reads of row 0 happen before any update, so they show the same old name. The index
    // rows.size() is evaluated before the push, so it runs 0, 1, 2, 3 in step with the updates.
    for (const int row : {0, 1, 2, 0})
        rows.push_back(read(row, updates[rows.size()].values));
    // Rows and updates belong together by position, so rows[i] must be the row named by the key in
    // updates[i].
    EXPECT_TRUE(server.UpdateEach(customers, updates, rows));
    EXPECT_THAT(Customers(), ::testing::ElementsAre("C1|旧|010-1|1|8|Shop01|6", "C2|旧|010-2|2|0|Shop01|2",
                                                    "C3|旧|010-3|9|0|Shop01|5"))
        << "the columns not given are kept, a row given its stored values keeps its version, and one named twice is "
           "changed from what the first change left";

    // A unique column is checked against the stored rows, as when the row is found again.
    const ColumnValues renumber{{"customerNo", "c3"}};
    // The row handed over is C2 as it stands, which says nothing about C3; the clash can only be
    // seen in the table.
    EXPECT_EQ(Refusal([&] {
                  (void)server.UpdateEach(customers, {{keys[1], renumber}}, {read(1, renumber)});
              }),
              "customerNo“c3”已经存在");

    // A row deleted since it was read is not there to change.
    const ColumnValues phone{{"telephone", "1"}};
    // Read before the delete, so the row handed over looks valid although the stored one is gone
    // by the time of the update.
    const std::vector<Value> gone = read(2, phone);
    ASSERT_TRUE(server.Delete(customers, keys[2]));
    EXPECT_FALSE(server.UpdateEach(customers, {{keys[2], phone}}, {gone}));
}

// Runs one kind of write per case between two rounds of finding the same rows. The first round
// gives the writer something to remember; the second must agree with a fresh writer's reading
// after the write.
TEST_P(WriterBatchTest, ARowFoundInATransactionIsFoundAsStoredAfterEachWrite)
{
    const TableSpec& customers = Spec("TbsCustomers");
    const TableSpec& styles = Spec("TbsStyles");
    const TableSpec& colours = Spec("TbsStyleColors");
    // The rows found: two customers, a style and a colour of it.
    struct Found {
        // Refers to a spec inside m_schema, which lives as long as the test.
        const TableSpec& table;
        Value key;
    };
    using Write = std::function<void(Writer & client, const std::vector<Found>& rows)>;
    const std::vector<std::pair<const char*, Write>> writes{
        {"the writer changes the row",
         [&](Writer& client, const auto& rows) {
             EXPECT_TRUE(client.Update(customers, rows[0].key, {{"customerName", "新"}}));
         }},
        {"a writer for the server changes it",
         [&](Writer& client, const auto& rows) {
             // The change is made through a second writer obtained from the first, yet the first
             // must not go on showing the old deposit.
             EXPECT_TRUE(client.ForServer().Update(customers, rows[0].key, {{"depositSL", 8}}));
         }},
        {"rows are changed after one read of them all",
         [&](Writer& client, const auto& rows) {
             // Two rows change in one call, so what was remembered of either is out of date.
             EXPECT_TRUE(client.ForServer().UpdateEach(
                 customers, {{rows[0].key, {{"telephone", "1"}}}, {rows[1].key, {{"telephone", "2"}}}}));
         }},
        {"the row is changed as it was found",
         [&](Writer& client, const auto& rows) {
             // Hands back the row just found in this transaction, so the update itself need not
             // read it again.
             EXPECT_TRUE(client.ForServer().UpdateEach(customers, {{rows[0].key, {{"creditLimit", 7}}}},
                                                       {*client.Find(customers, rows[0].key)}));
         }},
        {"the row is deleted",
         [&](Writer& client, const auto& rows) { EXPECT_TRUE(client.Delete(customers, rows[0].key)); }},
        {"the master of a row is deleted",
         [&](Writer& client, const auto& rows) { EXPECT_TRUE(client.Delete(styles, rows[2].key)); }},
        {"a row is added", [&](Writer& client, const auto&) { client.Insert(customers, Customer(9)); }},
    };
    // Each case starts from the same four rows. The transaction is not committed, so leaving the
    // scope undoes them and the next case can insert "C001" and "C002" anew.
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        Transaction transaction(Db());
        Writer client = Client();
        // Declared after the database transaction and the client, and therefore ended before
        // either of them.
        const Writer::Transaction writing(client);
        const Value style = client.Insert(styles, {{"styleNo", "S1"}}).front();
        const std::vector<Found> rows{
            {customers, client.Insert(customers, Customer(1)).front()},
            {customers, client.Insert(customers, Customer(2)).front()},
            {styles, style},
            {colours, client.Insert(colours, {{"styleID", style}, {"colorID", "R"}}).front()}};
        // Finds each row once before the write; without this there would be nothing remembered
        // that could go stale.
        for (const Found& row : rows)
            ASSERT_TRUE(client.Find(row.table, row.key));
        write(client, rows);
        // Both sides may be empty, as for a deleted row. When the style is deleted its colour goes
        // with it, so that row too must no longer be found.
        for (const Found& row : rows)
            EXPECT_EQ(client.Find(row.table, row.key), Writer(Db(), m_schema, kTenant).Find(row.table, row.key))
                << row.table.name.toStdString();
    }
}

TEST_P(WriterBatchTest, ARowFoundInATransactionIsReadAgainInTheNext)
{
    const TableSpec& customers = Spec("TbsCustomers");
    Writer client = Client();
    const Value key = client.Insert(customers, Customer(1)).front();
    // Each call is a transaction of its own around the same writer, so what the first call found
    // must not serve the second. Both transactions have ended when the lambda returns, before the
    // other connection writes.
    const auto name = [&] {
        Transaction transaction(Db());
        const Writer::Transaction writing(client);
        return client.Find(customers, key).value().at(customers.FindColumn(u"customerName"));
    };
    EXPECT_EQ(name(), Value("客户1"));
    const std::unique_ptr<Database> other = Connect();
    // Written through another connection and another writer, so the client gets no notice of it
    // and can learn of it only by reading again.
    EXPECT_TRUE(Writer(*other, m_schema, kTenant).Update(customers, key, {{"customerName", "别处改的"}}));
    EXPECT_EQ(name(), Value("别处改的"));
}

// Tests written with TEST_P run only for the parameters their suite is instantiated with, so a new
// fixture needs a line like this too.
PELLORA_ON_BOTH_DATABASES(WriterBatchTest);

} // namespace
} // namespace pellora::server
