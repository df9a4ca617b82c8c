/*
 * Tests the writer row by row: what an insert fills in, what a client may not write, how updates
 * and deletes move versions, how passwords are stored, and how observers and client changes pass
 * through it. The fixture migrates a database and keeps one writer that acts as a client; a writer
 * for the server is made when a test needs rights that a client lacks. Results are read back with
 * plain queries, not through the writer, so a wrong return value cannot hide a wrong row. Writes
 * that should fail run inside Refusal, and the tests then check that no row and no version of them
 * is left.
 */
#include "server/store/ddl.h"
#include "server/store/passwords.h"
#include "server/store/writer.h"
#include "tests/server/store/shop_schema.h"
#include "tests/support/printers.h"
#include "tests/support/server/refusal.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

namespace pellora::server {
namespace {

using ::testing::HasSubstr;
using testing::kTenant;
using ::testing::StartsWith;

class WriterTest : public testing::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The writer is left empty when the base set-up failed; the tests may not dereference it
        // in that case.
        if (HasFatalFailure())
            return;
        Migrate(Db(), m_schema, testing::ShopMigrations());
        m_writer.emplace(Db(), m_schema, kTenant);
    }

    // Returns the same writer throughout a test, so an observer added to it sees the client writes
    // that follow.
    Writer& Client() { return *m_writer; }
    // A separate writer on the same database, with the server's rights. Observers added to
    // Client() are not added to this one here.
    Writer Server() { return Writer(Db(), m_schema, kTenant, Writer::Author::Server); }
    const TableSpec& Spec(const QString& table) const { return *m_schema.Find(table); }

    /// The table's rows, in the order of their first column.
    Table Rows(const QString& table, const QString& where = {}, const std::vector<Value>& parameters = {})
    {
        const TableSpec& spec = Spec(table);
        QStringList columns;
        for (const ColumnSpec& column : spec.columns)
            columns.append(column.name);
        return Db().Query(QString("SELECT %1 FROM %2 %3 ORDER BY 1").arg(columns.join(", "), table, where), parameters,
                          spec.Fields());
    }

    // Gives the text "(no such row)" unless exactly one row has the key, so a missing row shows in
    // the comparison's message and reading from an empty result is avoided.
    Value Get(const QString& table, const Value& key, const QString& column)
    {
        const Table rows = Rows(table, "WHERE " + Spec(table).Key().name + " = ?", {key});
        return rows.RowCount() == 1 ? rows.At(0, column) : Value("(no such row)");
    }

    // Leaves the key to the server and returns it from position 0 of the stored row.
    Value AddCustomer(const QString& number, const QString& name = "客户")
    {
        const std::vector<Value> row =
            Client().Insert(Spec("TbsCustomers"), {{"customerNo", number}, {"customerName", name}});
        return row.front();
    }

    QString Refusal(const std::function<void()>& write) { return testing::Refusal(Db(), write); }

    // Declared before the writer that is built on it, so it is destroyed after the writer.
    Schema m_schema = testing::ShopSchema();
    // Optional because a writer needs the database, which is there only once the base set-up has
    // run.
    std::optional<Writer> m_writer;
};

TEST_P(WriterTest, AnInsertFillsWhatTheClientLeavesToTheServer)
{
    // Mixes what the server takes over (name, telephone, date) with what it must replace: a
    // deposit of 99 that a client may not set, and the tenant in the wrong case.
    const std::vector<Value> first = Client().Insert(Spec("TbsCustomers"), {{"customerNo", "C001"},
                                                                            {"customerName", "华联"},
                                                                            {"telephone", "010-87654321"},
                                                                            {"depositSL", 99},
                                                                            {"dateCreated", "2024-5-7"},
                                                                            {"aspID", "shop01"}});
    const Value second = AddCustomer("C002");

    // Asks for "c001" although "C001" was stored, so the comparison in the database has to ignore
    // case as well.
    const Table rows = Rows("TbsCustomers", "WHERE customerNo = ?", {"c001"});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.RowValues(0), first) << "Insert returns the row as stored";
    // The key was not given, so the server made one: 36 hexadecimal digits and hyphens in braces,
    // in capitals.
    EXPECT_THAT(rows.At(0, "customerID").Text().toStdString(), ::testing::MatchesRegex("\\{[0-9A-F-]{36}\\}"));
    EXPECT_EQ(rows.At(0, "aspID"), Value(kTenant)) << "the tenant as its register spells it";
    EXPECT_EQ(rows.At(0, "telephone"), Value("010-87654321"));
    EXPECT_EQ(rows.At(0, "creditLimit"), Value(0_money)) << "a column not named gets its default";
    EXPECT_EQ(rows.At(0, "depositSL"), Value(0_money)) << "what the server keeps is not the client's to set";
    EXPECT_EQ(rows.At(0, "dateCreated"), Value(QDate(2024, 5, 7)));
    EXPECT_EQ(rows.At(0, "Version"), Value(1));
    EXPECT_EQ(Get("TbsCustomers", second, "Version"), Value(2));

    const std::vector<Value> order = Client().Insert(Spec("TslOrders"), {{"slOrderNo", "SO-1"}});
    // Positions 3 and 4 of an order are status and qtyDelivered, both left out above and filled
    // from their defaults.
    EXPECT_EQ(order[3], Value("U"));
    EXPECT_EQ(order[4], Value(0));
}

TEST_P(WriterTest, RefusesWhatAClientMayNotWriteAndChangesNothing)
{
    const Value customer = AddCustomer("C001", "华联");
    AddCustomer("C002");
    // The server adds the user and the program, since both tables are read-only to clients.
    const Value user = Server().Insert(Spec("TscUsers"), {{"userName", "lee"}, {"password", "x"}}).front();
    const Value program = Server().Insert(Spec("TscPrograms"), {{"programID", "D05"}}).front();
    // Taken after the set-up writes, as the state to which each refused write must return.
    const QString versions = VersionList(Db(), m_schema);
    const Table customers = Rows("TbsCustomers");

    // The reason is a part of the expected message, not the whole of it, so a case may name just
    // the telling words.
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* reason;
    };
    const TableSpec& customersTable = Spec("TbsCustomers");
    const std::vector<Case> cases{
        {"a new user",
         [&] {
             Client().Insert(Spec("TscUsers"), {{"userName", "x"}});
         },
         "表 TscUsers 是只读的"},
        {"a user's name",
         [&] {
             (void)Client().Update(Spec("TscUsers"), user, {{"userName", "x"}});
         },
         "只读"},
        {"a program", [&] { (void)Client().Delete(Spec("tscprograms"), program); }, "表 TscPrograms 是只读的"},
        {"a deposit",
         [&] {
             (void)Client().Update(customersTable, customer, {{"depositSL", 5}});
         },
         "列 depositSL 由服务器维护"},
        {"a version",
         [&] {
             (void)Client().Update(customersTable, customer, {{"Version", 99}});
         },
         "Version"},
        {"another tenant's row",
         [&] {
             // The tenant may be named, as long as it is the writer's own; "shop01" is accepted in
             // other tests while "Zero" is refused here.
             Client().Insert(customersTable, {{"customerNo", "C9"}, {"aspID", "Zero"}});
         },
         "其他租户"},
        {"a row moved to another tenant",
         [&] {
             (void)Client().Update(customersTable, customer, {{"aspID", "Zero"}});
         },
         "其他租户"},
        {"a column that is not there",
         [&] {
             Client().Insert(customersTable, {{"nothing", 1}});
         },
         "列 nothing 不存在"},
        {"a column named twice",
         [&] {
             // The two names differ in case alone and so mean the same column, which leaves no way
             // to choose between C3 and C4.
             Client().Insert(customersTable, {{"customerNo", "C3"}, {"CUSTOMERNO", "C4"}});
         },
         "重复"},
        {"a text too long",
         [&] {
             // One character more than the 20 that customerName holds.
             Client().Insert(customersTable, {{"customerName", QString(21, 'x')}});
         },
         "[ customerName ]最多只能输入20个字"},
        {"a number that is none",
         [&] {
             Client().Insert(customersTable, {{"creditLimit", "lots"}});
         },
         "[ creditLimit ]的内容“lots”不是有效的数字"},
        {"a taken code in another case", [&] { AddCustomer("c001"); }, "customerNo“c001”已经存在"},
        {"a code taken by an update",
         [&] {
             (void)Client().Update(customersTable, customer, {{"customerNo", "C002"}});
         },
         "customerNo“C002”已经存在"},
        {"a taken key",
         [&] {
             // The code "C5" is free, so the refusal can only come from the key that is already
             // taken.
             Client().Insert(customersTable, {{"customerID", customer}, {"customerNo", "C5"}});
         },
         "关键字"},
        {"a changed key",
         [&] {
             (void)Client().Update(customersTable, customer, {{"customerID", "{1}"}});
         },
         "关键字 customerID 不能修改"},
        {"a table that is not there", [&] { Client().TableNamed(u"TbsNothing"); }, "表 TbsNothing 不存在"},
        {"a line of a log", [&] { (void)Server().Delete(Spec("TscDeleted"), customer); }, "没有关键字"},
    };
    for (const Case& refused : cases) {
        // Each refusal comes after a write that succeeded, which must go with it.
        const QString reason = Refusal([&] {
            (void)Client().Update(customersTable, customer, {{"customerName", "改过"}});
            // If this does not throw, Refusal has no error to report and the check below fails
            // under the name of the case.
            refused.write();
        });
        EXPECT_THAT(reason.toStdString(), HasSubstr(refused.reason)) << refused.what;
    }
    EXPECT_EQ(Rows("TbsCustomers").RowCount(), customers.RowCount());
    // Comparing by position works because the rows are ordered by key, and the keys do not change.
    EXPECT_EQ(Rows("TbsCustomers").RowValues(0), customers.RowValues(0));
    EXPECT_EQ(Rows("TbsCustomers").RowValues(1), customers.RowValues(1));
    // The counters are part of the transaction. If a refused write used up a version, this list
    // would show a higher number than before.
    EXPECT_EQ(VersionList(Db(), m_schema), versions) << "a refused write takes no version";
}

TEST_P(WriterTest, AClientWritesTheLoginTimeAndTheServerWhatItKeeps)
{
    const Value user = Server().Insert(Spec("TscUsers"), {{"userName", "lee"}}).front();
    const Value customer = AddCustomer("C001");

    // TscUsers is read-only for clients, but lastLogin is listed as clientWritable and so gets
    // through.
    EXPECT_TRUE(Client().Update(Spec("TscUsers"), user, {{"lastLogin", "2024-05-07 09:30:00"}}));
    EXPECT_EQ(Get("TscUsers", user, "lastLogin"), Value(Timestamp(QDate(2024, 5, 7), QTime(9, 30))));
    // The name is not writable for a client, but giving the stored value back is allowed. A client
    // can therefore send a whole row of which it changed one permitted column.
    EXPECT_TRUE(Client().Update(Spec("TscUsers"), user, {{"userName", "lee"}})) << "an unchanged value is no change";

    EXPECT_TRUE(Server().Update(Spec("TbsCustomers"), customer, {{"depositSL", 120.5_money}}));
    EXPECT_EQ(Get("TbsCustomers", customer, "depositSL"), Value(120.5_money));
}

TEST_P(WriterTest, AnUpdateWritesOnlyWhatChangesAndReportsAMissingRow)
{
    const Value customer = AddCustomer("C001", "华联");
    // Both values equal the stored ones. The deposit is the server's to keep, yet it passes
    // because 0 is what is already there.
    EXPECT_TRUE(Client().Update(Spec("TbsCustomers"), customer, {{"customerName", "华联"}, {"depositSL", 0}}));
    EXPECT_EQ(Get("TbsCustomers", customer, "Version"), Value(1)) << "nothing changed, so no new version";

    EXPECT_TRUE(Client().Update(Spec("TbsCustomers"), customer.Text().toLower(), {{"customerName", "华联商厦"}}))
        << "keys are found without regard to case";
    EXPECT_EQ(Get("TbsCustomers", customer, "customerName"), Value("华联商厦"));
    EXPECT_EQ(Get("TbsCustomers", customer, "Version"), Value(2));

    // A missing row is answered with false and not with an error; the caller has to look at the
    // result.
    EXPECT_FALSE(Client().Update(Spec("TbsCustomers"), "{NONE}", {{"customerName", "x"}}));
    EXPECT_FALSE(Client().Delete(Spec("TbsCustomers"), "{NONE}"));
    EXPECT_EQ(Get("TbsCustomers", customer, "Version"), Value(2));
}

TEST_P(WriterTest, PasswordsAreStoredAsHashesAndAnUnchangedHashStays)
{
    const std::vector<Value> user = Server().Insert(Spec("TscUsers"), {{"userName", "lee"}, {"password", "Secret1"}});
    const Value& key = user.front();
    const QString hash = Get("TscUsers", key, "password").Text();
    EXPECT_THAT(hash.toStdString(), StartsWith("$argon2id$"));
    // Insert returns the hash that was stored, not the password as typed. Position 3 is the
    // password column.
    EXPECT_EQ(user[3], Value(hash));
    EXPECT_TRUE(VerifyPassword(hash, u"sECRET1")) << "the login ignores case";
    EXPECT_FALSE(VerifyPassword(hash, u"Secret2"));

    // The hash is far longer than the column's size of 20 and would be refused as a typed
    // password. It is recognised as the stored value and left alone; hashing it again would lock
    // the user out.
    EXPECT_TRUE(Server().Update(Spec("TscUsers"), key, {{"password", hash}, {"userName", "lee"}}));
    EXPECT_EQ(Get("TscUsers", key, "password"), Value(hash));
    EXPECT_EQ(Get("TscUsers", key, "Version"), Value(1)) << "the hash written back is no change";

    EXPECT_TRUE(Server().Update(Spec("TscUsers"), key, {{"password", "new"}}));
    // Read again after the change, because the variable hash still holds the old one.
    const QString changed = Get("TscUsers", key, "password").Text();
    EXPECT_TRUE(VerifyPassword(changed, u"NEW"));
    EXPECT_FALSE(VerifyPassword(changed, u"Secret1"));

    EXPECT_THROW((void)Server().Update(Spec("TscUsers"), key, {{"password", QString(21, 'p')}}), Error)
        << "the size limits what is typed";
    EXPECT_TRUE(VerifyPassword("", u"")) << "a user without a password takes an empty one";
    EXPECT_FALSE(VerifyPassword("", u"x"));
    EXPECT_FALSE(VerifyPassword("Secret1", u"Secret1")) << "a password in the clear is no hash";
}

TEST_P(WriterTest, ADeleteTakesTheDetailRowsAndLogsWhatClientsCache)
{
    // The style to be deleted has two colours and the other style has one, so the test can tell
    // whether too many or too few detail rows go.
    const Value style = Client().Insert(Spec("TbsStyles"), {{"styleNo", "S1"}}).front();
    const Value other = Client().Insert(Spec("TbsStyles"), {{"styleNo", "S2"}}).front();
    const Value red = Client().Insert(Spec("TbsStyleColors"), {{"styleID", style}, {"colorID", "01"}}).front();
    const Value blue = Client().Insert(Spec("TbsStyleColors"), {{"styleID", style}, {"colorID", "02"}}).front();
    const Value kept = Client().Insert(Spec("TbsStyleColors"), {{"styleID", other}, {"colorID", "01"}}).front();
    const Value order = Client().Insert(Spec("TslOrders"), {{"slOrderNo", "SO1"}}).front();
    Client().Insert(Spec("TslOrderDetails"), {{"slOrderID", order}, {"qty", 3}});

    // Only the master is named; its colours must be found and deleted by the writer.
    EXPECT_TRUE(Client().Delete(Spec("TbsStyles"), style));
    EXPECT_TRUE(Client().Delete(Spec("TslOrders"), order));

    const Table colors = Rows("TbsStyleColors");
    ASSERT_EQ(colors.RowCount(), 1);
    EXPECT_EQ(colors.At(0, "styleColorID"), kept);
    EXPECT_EQ(Rows("TslOrderDetails").RowCount(), 0);

    // Ordering by table name puts TbsStyleColors before TbsStyles, and the version then gives the
    // order of deletion within a table.
    const Table log = Db().Query("SELECT KeyValue, Version, AspID, TableName FROM TscDeleted ORDER BY TableName, "
                                 "Version",
                                 {}, DeletedLogTable().Fields());
    ASSERT_EQ(log.RowCount(), 3) << "bills are not cached, so they are not logged";
    // Each table counts its own deletions: the colours take 1 and 2, and the style takes 1 in its
    // own count.
    EXPECT_EQ(log.RowValues(0), (std::vector<Value>{red, 1, kTenant, "TbsStyleColors"}));
    EXPECT_EQ(log.RowValues(1), (std::vector<Value>{blue, 2, kTenant, "TbsStyleColors"}));
    EXPECT_EQ(log.RowValues(2), (std::vector<Value>{style, 1, kTenant, "TbsStyles"}));
    // The row versions still tell the inserts, 2 styles and 3 colours; the second numbers are the
    // deletions logged above.
    EXPECT_THAT(VersionList(Db(), m_schema).toStdString(), HasSubstr("TbsStyles=2,1;TbsStyleColors=3,2"));
}

TEST_P(WriterTest, ObserversSeeEveryRowAndMayRefuseIt)
{
    struct Journal : WriteObserver {
        // Writes each change as table, kind, old value and new value, with "-" for a side that
        // does not exist. An update of an order's status from U to C becomes "TslOrders 1 U C".
        // Position 3 is used for both tables: status in an order, qty in a line.
        void RowWritten(Writer& writer, const TableSpec& table, const RowChange& change) override
        {
            seen.push_back(table.name + " " + QString::number(int(change.kind)) + " " +
                           (change.before.empty() ? "-" : change.before[3].Text()) + " " +
                           (change.after.empty() ? "-" : change.after[3].Text()));
            // Comes after the entry was added, so the refused update stays in the journal although
            // its row is rolled back.
            if (!change.after.empty() && change.after[3] == Value("C") && table.name == "TslOrders")
                throw Error("账单不能直接审核");
            EXPECT_EQ(writer.AspID(), kTenant);
        }
        QStringList seen;
    } journal;
    Client().AddObserver(journal);

    const Value order = Client().Insert(Spec("TslOrders"), {{"slOrderNo", "SO1"}}).front();
    Client().Insert(Spec("TslOrderDetails"), {{"slOrderID", order}, {"qty", 3}});
    EXPECT_EQ(Refusal([&] { (void)Client().Update(Spec("TslOrders"), order, {{"status", "C"}}); }), "账单不能直接审核");
    EXPECT_EQ(Get("TslOrders", order, "status"), Value("U")) << "the refused row was rolled back";
    EXPECT_TRUE(Client().Delete(Spec("TslOrders"), order));

    // The kinds appear as 0 for an insert, 1 for an update and 2 for a delete. When the order is
    // deleted its line is reported first, so an observer meets the detail rows before their
    // master.
    EXPECT_EQ(journal.seen, (QStringList{"TslOrders 0 - U", "TslOrderDetails 0 - 3", "TslOrders 1 U C",
                                         "TslOrderDetails 2 3 -", "TslOrders 2 U -"}));
}

TEST_P(WriterTest, ABatchThatFailsHalfwayLeavesNothing)
{
    AddCustomer("C001");
    const QString versions = VersionList(Db(), m_schema);
    // Two writes succeed, in two different tables, before the third meets the taken code. All
    // three must be undone together, along with the version that C002 took.
    const QString reason = Refusal([&] {
        AddCustomer("C002");
        Client().Insert(Spec("TslOrders"), {{"slOrderNo", "SO1"}});
        AddCustomer("C001");
    });
    EXPECT_EQ(reason, "customerNo“C001”已经存在");
    EXPECT_EQ(Rows("TbsCustomers").RowCount(), 1);
    EXPECT_EQ(Rows("TslOrders").RowCount(), 0);
    EXPECT_EQ(VersionList(Db(), m_schema), versions);
}

TEST_P(WriterTest, AppliesAClientsChangesRowByRow)
{
    const Value kept = AddCustomer("C001", "华联");
    const Value gone = AddCustomer("C002", "百货");
    const TableSpec& table = Spec("TbsCustomers");
    const QList<Field> fields = table.Fields();
    // The row as a client would have read it; a change carries this old state next to the new one.
    std::vector<Value> before = Rows("TbsCustomers", "WHERE customerID = ?", {kept}).RowValues(0);
    std::vector<Value> after = before;
    after[3] = "华联商厦";
    // Columns left null count as not filled in by the client, among them the tenant, which the
    // server supplies.
    std::vector<Value> added(fields.size());
    added[0] = "{NEW}";
    added[2] = "C003";
    added[6] = 50; // the server's to keep: left at its default

    // Holds one change of each kind; the list is used again further down, by index, for its delete
    // and its insert.
    Delta delta{.fields = fields,
                .changes = {{.kind = RowChange::Kind::Update, .before = before, .after = after},
                            {.kind = RowChange::Kind::Delete,
                             .before = Rows("TbsCustomers", "WHERE customerID = ?", {gone}).RowValues(0)},
                            {.kind = RowChange::Kind::Insert, .after = added}}};
    {
        // ApplyUpdates runs inside the caller's transaction here, and the changes last because of
        // the commit after it.
        Transaction transaction(Db());
        // The changes go through the packet form and back first, so what is applied is what would
        // survive being sent.
        ApplyUpdates(Client(), table, Delta::FromPacket(delta.ToPacket()));
        transaction.Commit();
    }
    const Table rows = Rows("TbsCustomers");
    // Two rows were there, one was deleted and one added.
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(Get("TbsCustomers", kept, "customerName"), Value("华联商厦"));
    EXPECT_EQ(Get("TbsCustomers", "{NEW}", "customerNo"), Value("C003"));
    EXPECT_EQ(Get("TbsCustomers", "{NEW}", "depositSL"), Value(0_money));
    EXPECT_EQ(Get("TbsCustomers", "{NEW}", "aspID"), Value(kTenant));

    // The same changes again: the deleted row is gone, and the change to a server-kept figure is refused.
    EXPECT_THAT(Refusal([&] {
                    // Unlike the writer's own Delete, which answers false, applying the deletion
                    // of a missing row is an error.
                    ApplyUpdates(Client(), table, {.fields = fields, .changes = {delta.changes[1]}});
                }).toStdString(),
                HasSubstr("已不存在"));
    // Read anew, since the name and the version have changed; the deposit is then the one
    // difference between the two states.
    after = Rows("TbsCustomers", "WHERE customerID = ?", {kept}).RowValues(0);
    std::vector<Value> changedDeposit = after;
    // On the insert above a deposit of 50 was dropped without a word; a changed deposit in an
    // update is refused.
    changedDeposit[6] = 1;
    EXPECT_THAT(Refusal([&] {
                    ApplyUpdates(
                        Client(), table,
                        {.fields = fields,
                         .changes = {{.kind = RowChange::Kind::Update, .before = after, .after = changedDeposit}}});
                }).toStdString(),
                HasSubstr("depositSL"));
    QList<Field> keyLast = fields;
    // Moves customerID from position 0 to position 2. Changes whose fields do not begin with the
    // key are refused, with the key's name in the message.
    keyLast.move(0, 2);
    EXPECT_THAT(Refusal([&] {
                    ApplyUpdates(Client(), table, {.fields = keyLast, .changes = {delta.changes[2]}});
                }).toStdString(),
                HasSubstr("关键字 customerID"));
    // None of the three refused calls added or removed a row.
    EXPECT_EQ(Rows("TbsCustomers").RowCount(), 2);
}

PELLORA_ON_BOTH_DATABASES(WriterTest);

} // namespace
} // namespace pellora::server
