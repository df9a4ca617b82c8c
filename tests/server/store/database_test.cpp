#include "server/store/ddl.h"
#include "server/store/sql_database.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

namespace pellora::server {
namespace {

using testing::DatabaseTest;
using ::testing::ElementsAre;

TableSpec Things()
{
    return {.name = "TbsThings",
            .columns = {{.name = "thingID", .guid = true},
                        {.name = "thingNo", .size = 20, .unique = true},
                        {.name = "thingName", .size = 40},
                        {.name = "qty", .type = FieldType::Integer},
                        {.name = "price", .type = FieldType::Money},
                        {.name = "isUsed", .type = FieldType::Boolean},
                        {.name = "dateMade", .type = FieldType::Date},
                        {.name = "lastSeen", .type = FieldType::DateTime},
                        {.name = "picture", .type = FieldType::Blob}}};
}

std::vector<Value> Row(const Table& table, int row)
{
    return table.RowValues(row);
}

class DatabaseRoundTrip : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (!HasFatalFailure())
            CreateTable(Db(), Things());
    }

    void Insert(const std::vector<Value>& values)
    {
        Db().Execute("INSERT INTO TbsThings VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", values);
    }

    Table All(const QString& where = {}, const std::vector<Value>& parameters = {})
    {
        return Db().Query("SELECT * FROM TbsThings " + where + " ORDER BY thingNo", parameters, Things().Fields());
    }
};

TEST_P(DatabaseRoundTrip, KeepsEveryTypeExactlyAndNullAsNull)
{
    const Money price = Money::FromUnits(922'337'203'685'477'580); // near the most that fits
    const std::vector<Value> full{"{A}",
                                  "0001",
                                  "羊毛大衣 Coat",
                                  42,
                                  price,
                                  true,
                                  QDate(2024, 2, 29),
                                  Timestamp(QDate(2024, 5, 7), QTime(9, 30, 15)),
                                  Value::FromBytes(QByteArray("\x00\xff\x01", 3))};
    const std::vector<Value> empty{"{B}", "0002", "", Value(), Money::FromUnits(-1), false, Value(), Value(), Value()};
    const std::vector<Value> quoted{"{C}",   "0003",  "O'Brien \\ \"引号\" ? $1 %s", -7, 0, false,
                                    Value(), Value(), Value::FromBytes({})};
    Insert(full);
    Insert(empty);
    Insert(quoted);

    const Table rows = All();
    ASSERT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(Row(rows, 0), full);
    EXPECT_EQ(Row(rows, 1), empty);
    EXPECT_EQ(Row(rows, 2)[2], quoted[2]) << "a parameter is data, whatever it holds";
    EXPECT_TRUE(rows.At(1, "qty").IsNull());
    EXPECT_FALSE(rows.At(1, "thingName").IsNull()) << "an empty text is not null";
}

TEST_P(DatabaseRoundTrip, ParametersOfEveryTypeFindTheirRows)
{
    Insert({"{A}", "0001", "x", 1, 1.5_money, true, QDate(2024, 1, 31), Timestamp(QDate(2024, 1, 31)), Value()});
    Insert({"{B}", "0002", "y", 2, 2.5_money, false, QDate(2024, 2, 1), Timestamp(QDate(2024, 2, 1)), Value()});

    EXPECT_EQ(All("WHERE price > ?", {Value(2_money)}).RowCount(), 1);
    EXPECT_EQ(All("WHERE isUsed = ?", {Value(true)}).At(0, "thingNo"), Value("0001"));
    EXPECT_EQ(All("WHERE dateMade >= ?", {Value(QDate(2024, 2, 1))}).At(0, "thingNo"), Value("0002"));
    EXPECT_EQ(All("WHERE lastSeen < ?", {Value(Timestamp(QDate(2024, 2, 1)))}).At(0, "thingNo"), Value("0001"));
    EXPECT_EQ(All("WHERE qty IN (?, ?)", {Value(2), Value(3)}).RowCount(), 1);
    EXPECT_EQ(All("WHERE thingName = ?", {Value()}).RowCount(), 0) << "null equals nothing";
}

TEST_P(DatabaseRoundTrip, TextComparesWithoutRegardToCase)
{
    Insert({"{A}", "ab-01", "Wool Coat 羊毛", 1, 0, false, Value(), Value(), Value()});
    Insert({"{B}", "AB-02", "wool scarf", 2, 0, false, Value(), Value(), Value()});
    Insert({"{C}", "cd-01", "Silk", 3, 0, false, Value(), Value(), Value()});

    EXPECT_EQ(All("WHERE thingNo = ?", {"AB-01"}).At(0, "thingID"), Value("{A}"));
    EXPECT_EQ(All("WHERE thingName LIKE ?", {"WOOL%"}).RowCount(), 2);
    EXPECT_EQ(All("WHERE thingName LIKE ?", {"%羊毛"}).RowCount(), 1);
    EXPECT_EQ(All("WHERE thingID = ?", {"{c}"}).RowCount(), 1);

    const Table groups = Db().Query("SELECT thingName, count(*) FROM TbsThings WHERE thingName <> ? GROUP BY "
                                    "thingName ORDER BY 1",
                                    {"WOOL SCARF"}, {{.name = "name"}, {.name = "n", .type = FieldType::Integer}});
    ASSERT_EQ(groups.RowCount(), 2);
    EXPECT_EQ(groups.At(0, "name"), Value("Silk"));
    Insert({"{D}", "cd-02", "WOOL coat 羊毛", 4, 0, false, Value(), Value(), Value()});
    const Table twins = Db().Query("SELECT count(*) FROM TbsThings GROUP BY thingName ORDER BY 1 DESC", {},
                                   {{.name = "n", .type = FieldType::Integer}});
    EXPECT_EQ(twins.At(0, "n"), Value(2));

    const Table ordered = All();
    EXPECT_EQ(ordered.At(0, "thingNo"), Value("ab-01")) << "case is kept as written";
    EXPECT_EQ(ordered.At(1, "thingNo"), Value("AB-02"));
}

TEST_P(DatabaseRoundTrip, ReadsSumsOfMoneyExactly)
{
    Insert({"{A}", "1", "", 1, 0.0001_money, false, Value(), Value(), Value()});
    Insert({"{B}", "2", "", 2, 922337203685.4775_money, false, Value(), Value(), Value()});
    const Table sum = Db().Query("SELECT sum(price), sum(qty), count(*) FROM TbsThings", {},
                                 {{.name = "price", .type = FieldType::Money},
                                  {.name = "qty", .type = FieldType::Integer},
                                  {.name = "n", .type = FieldType::Text}});
    EXPECT_EQ(sum.At(0, "price"), Value(922337203685.4776_money));
    EXPECT_EQ(sum.At(0, "qty"), Value(3));
    EXPECT_EQ(sum.At(0, "n"), Value("2"));
}

TEST_P(DatabaseRoundTrip, RefusesADuplicateAsSuchWhateverTheCase)
{
    Insert({"{A}", "ab-01", "", 1, 0, false, Value(), Value(), Value()});
    for (const std::vector<Value>& twin :
         {std::vector<Value>{"{B}", "AB-01", "", 1, 0, false, Value(), Value(), Value()},
          std::vector<Value>{"{a}", "ab-02", "", 1, 0, false, Value(), Value(), Value()}}) {
        try {
            Insert(twin);
            ADD_FAILURE() << "a duplicate of " << twin[0].Text().toStdString() << " was taken";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.GetKind(), StoreError::Kind::Duplicate) << error.what();
        }
    }
    EXPECT_EQ(All().RowCount(), 1);
}

TEST_P(DatabaseRoundTrip, AReadThatDoesNotFitItsFieldIsRefused)
{
    Insert({"{A}", "1", "not a date", 1, 0, false, Value(), Value(), Value()});
    EXPECT_THROW(Db().Query("SELECT thingName FROM TbsThings", {}, {{.name = "d", .type = FieldType::Date}}),
                 StoreError);
    EXPECT_THROW(Db().Query("SELECT thingName, qty FROM TbsThings", {}, {{.name = "d"}}), StoreError)
        << "the fields must match the columns";
    EXPECT_THROW(Db().Query("SELECT nothing FROM TbsThings", {}, {{.name = "d"}}), StoreError);
}

TEST_P(DatabaseRoundTrip, ARolledBackTransactionLeavesNothing)
{
    {
        Transaction transaction(Db());
        Insert({"{A}", "1", "", 1, 0, false, Value(), Value(), Value()});
        EXPECT_EQ(All().RowCount(), 1);
    }
    EXPECT_EQ(All().RowCount(), 0);

    Transaction transaction(Db());
    Insert({"{A}", "1", "", 1, 0, false, Value(), Value(), Value()});
    transaction.Commit();
    EXPECT_EQ(Connect()->Query("SELECT thingNo FROM TbsThings", {}, {{.name = "n"}}).RowCount(), 1)
        << "another connection sees what was committed";
}

TEST_P(DatabaseRoundTrip, ClosesQuietlyInATransactionThatTheDatabaseEndedItself)
{
    // The connection takes its transaction for open while the database has ended it: PostgreSQL's once the connection
    // is cut, SQLite's after a fault that it rolled back itself. Closing then rolls back in vain, and must end nothing
    // but the connection.
    std::unique_ptr<Database> other = Connect();
    other->Begin();
    try {
        other->Execute(GetDialect() == Dialect::Postgres ? "SELECT pg_terminate_backend(pg_backend_pid())"
                                                         : "ROLLBACK");
    } catch (const StoreError&) {
    }
    other.reset();

    Transaction transaction(Db());
    Insert({"{A}", "1", "", 1, 0, false, Value(), Value(), Value()});
    transaction.Commit();
    EXPECT_EQ(All().RowCount(), 1);
}

TEST_P(DatabaseRoundTrip, AWriterWaitsForAnotherAndGivesUpOnlyAsBusy)
{
    std::unique_ptr<Database> other = Connect();
    Transaction first(Db());
    Insert({"{A}", "1", "", 1, 0, false, Value(), Value(), Value()});
    if (GetDialect() == Dialect::Postgres)
        other->Execute("SET lock_timeout = 200");
    else
        other->Execute("PRAGMA busy_timeout = 200");
    try {
        other->Begin();
        other->Execute("INSERT INTO TbsThings (thingID, thingNo) VALUES ('{A}', '2')");
        ADD_FAILURE() << "the second writer did not wait";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.GetKind(), StoreError::Kind::Busy) << error.what();
    }
    other->Rollback();
}

TEST_P(DatabaseRoundTrip, AStatementRunAgainSeesItsNewParametersAndWhatOthersCommitted)
{
    const QString named = "SELECT thingName FROM TbsThings WHERE thingNo = ?";
    const auto nameOf = [&](const QString& number) {
        const Table rows = Db().Query(named, {number}, {{.name = "thingName"}});
        return rows.RowCount() == 1 ? rows.At(0, 0).Text() : QString("(%1 rows)").arg(rows.RowCount());
    };
    Insert({"{A}", "1", "大衣", 1, 0, false, Value(), Value(), Value()});
    Insert({"{B}", "2", "衬衫", 1, 0, false, Value(), Value(), Value()});
    EXPECT_EQ(nameOf("1"), "大衣");
    EXPECT_EQ(nameOf("2"), "衬衫");

    // A statement that the database refused runs again, and a read left nothing open that hides another's commit.
    EXPECT_THROW(Insert({"{A}", "3", "", 1, 0, false, Value(), Value(), Value()}), StoreError);
    Insert({"{C}", "3", "外套", 1, 0, false, Value(), Value(), Value()});
    Connect()->Execute("UPDATE TbsThings SET thingName = ? WHERE thingNo = ?", {"长大衣", "1"});
    EXPECT_EQ(nameOf("1"), "长大衣");
    EXPECT_EQ(nameOf("3"), "外套");

    // More statements than a connection keeps, and then the first of them again.
    for (int qty = 0; qty < 300; ++qty)
        EXPECT_EQ(Db().Execute(QString("UPDATE TbsThings SET qty = %1 WHERE thingNo = ?").arg(qty), {"2"}), 1);
    EXPECT_EQ(nameOf("2"), "衬衫");
    EXPECT_EQ(
        Db().Query("SELECT qty FROM TbsThings WHERE thingNo = ?", {"2"}, {{.name = "qty", .type = FieldType::Integer}})
            .At(0, 0),
        Value(299));
    EXPECT_THROW(Db().Query(named, {"1", "2"}, {{.name = "thingName"}}), StoreError) << "a parameter too many";

    // A statement kept from before the table's definition changed reads it as it is now.
    const QString every = "SELECT * FROM TbsThings WHERE thingNo = ?";
    EXPECT_EQ(Db().Query(every, {"3"}, Things().Fields()).RowCount(), 1);
    Db().Execute("ALTER TABLE TbsThings ADD COLUMN colour " +
                 QString(GetDialect() == Dialect::Postgres ? "citext" : "TEXT"));
    QList<Field> coloured = Things().Fields();
    coloured.append({.name = "colour"});
    EXPECT_EQ(Db().Query(every, {"3"}, coloured).RowCount(), 1);
}

PELLORA_ON_BOTH_DATABASES(DatabaseRoundTrip);

TEST(Ddl, DescribesTablesInBothDialects)
{
    TableSpec lines{.name = "TslOrderDetails",
                    .columns = {{.name = "slOrderDetailID"},
                                {.name = "slOrderID", .guid = true},
                                {.name = "productID", .guid = true, .references = "TbsProducts"},
                                {.name = "Version", .type = FieldType::Integer, .serverKept = true}},
                    .cached = true,
                    .master = "TslOrders",
                    .masterKey = "slOrderID"};
    EXPECT_THAT(CreateTableStatements(lines, Dialect::Postgres),
                ElementsAre("CREATE TABLE \"tslorderdetails\" (\"slorderdetailid\" citext PRIMARY KEY, \"slorderid\" "
                            "citext, \"productid\" citext, \"version\" bigint)",
                            "CREATE INDEX \"ix_tslorderdetails_slorderid\" ON \"tslorderdetails\" (\"slorderid\")",
                            "CREATE INDEX \"ix_tslorderdetails_productid\" ON \"tslorderdetails\" (\"productid\")",
                            "CREATE INDEX \"ix_tslorderdetails_version\" ON \"tslorderdetails\" (\"version\")"));
    EXPECT_THAT(CreateTableStatements(Things(), Dialect::Sqlite).front().toStdString(),
                ::testing::HasSubstr("\"thingno\" TEXT COLLATE NOCASE, \"thingname\" TEXT COLLATE NOCASE, \"qty\" "
                                     "INTEGER, \"price\" INTEGER, \"isused\" INTEGER, \"datemade\" TEXT, \"lastseen\" "
                                     "TEXT, \"picture\" BLOB"));

    lines.columns.removeLast();
    EXPECT_THROW(CreateTableStatements(lines, Dialect::Sqlite), Error) << "a cached table needs its Version";
    EXPECT_THROW(QuoteName(u"x; DROP TABLE y"), Error);
    EXPECT_THROW(QuoteName(u"\"x\""), Error);
    EXPECT_EQ(QuoteName(u"_TrtSale_2"), "\"_trtsale_2\"");
    EXPECT_EQ(QuoteName(QString(63, u'a')), '"' + QString(63, u'a') + '"');
    for (const QString& name : {QString(), QString("2nd"), QString("caf\u00e9"), QString("\u8868"), QString("x\n"),
                                QString("a-b"), QString(64, u'a')})
        EXPECT_THROW(QuoteName(name), Error) << name.toStdString();
}

TEST(PostgresLocationTest, ReadsAUrlAndShowsItWithoutThePassword)
{
    const PostgresLocation location = PostgresLocation::Parse("postgresql://shop:s%40cret@db.local:5433/tenants");
    EXPECT_EQ(location.user, "shop");
    EXPECT_EQ(location.password, "s@cret");
    EXPECT_EQ(location.host, "db.local");
    EXPECT_EQ(location.port, 5433);
    EXPECT_EQ(location.database, "tenants");
    EXPECT_EQ(location.Display(), "postgresql://shop@db.local:5433/tenants");
    EXPECT_EQ(PostgresLocation::Parse(location.Url()).password, "s@cret");
    EXPECT_THROW(PostgresLocation::Parse("postgresql://db.local"), Error);
    EXPECT_THROW(PostgresLocation::Parse("/var/lib/pellora"), Error);
}

} // namespace
} // namespace pellora::server
