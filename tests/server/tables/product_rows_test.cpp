/*
 * Tests how BringProductRowsUpToDate changes a tenant's database from the shipped product rows to
 * those of a later product and back. Each test migrates a fresh tenant database, writes a new
 * tenant through a server writer and then brings product rows. Results are judged by the returned
 * counts and by the table versions: a version list taken before a step is the "held" state from
 * which Changed and Deleted compute what a client would fetch. A last test does the same from
 * several threads with connections of their own.
 */
#include "server/store/tables/catalog/catalog.h"

#include "server/store/migrations.h"
#include "server/store/versions.h"
#include "tests/server/tables/text_output.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

#include <thread>

namespace pellora::server::tables {
namespace {

using ::testing::IsSupersetOf;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

/// A table's row version and delete version.
using Versions = std::pair<qint64, qint64>;

const QString kTenant = "Shop_1";

/// A code of the module that no program of the product's catalog has.
QString FreeCode(const QString& letter)
{
    const Catalog catalog = ProductCatalog();
    // Counts down from 99, so for "J" it tries J99, then J98, and so on to J01, and returns the
    // first code that the catalog lacks. If all are taken, the result is empty.
    for (int number = 99; number > 0; --number) {
        QString code = letter + QString::number(number).rightJustified(2, u'0');
        if (std::ranges::none_of(catalog.programs, [&](const CatalogProgram& program) { return program.code == code; }))
            return code;
    }
    return {};
}

/// The codes of the programs that a later release adds.
QString NewForm()
{
    return FreeCode("J");
}
QString NewReport()
{
    return FreeCode("H");
}

class ProductRowsTest : public testing::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base class only returns from its own SetUp, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        Migrate(Db(), m_schema, TenantMigrations(m_schema));
    }

    // The writer works on the connection that is passed in, so each thread of the concurrent test
    // can give its own.
    Writer ServerWriter(Database& database) { return Writer(database, m_schema, kTenant, Writer::Author::Server); }

    std::map<QString, Versions> VersionsOf(Database& database)
    {
        std::map<QString, Versions> versions;
        // Each entry has the form name=row version,delete version. For example, "TddColumns=12,3"
        // splits into three parts and gives the pair 12 and 3.
        for (const QString& entry : VersionList(database, m_schema).split(';')) {
            const QStringList parts = entry.split(QRegularExpression("[=,]"));
            versions[parts[0]] = {parts[1].toLongLong(), parts[2].toLongLong()};
        }
        return versions;
    }

    /// The rows of a query of text columns, each as its values joined by "|".
    QStringList Texts(const QString& sql, int columns = 1, const std::vector<Value>& parameters = {})
    {
        // The fields are named c0, c1 and so on. They are read by position, so the names need not
        // match the query's columns.
        QList<Field> fields;
        for (int column = 0; column < columns; ++column)
            fields.append({.name = QString("c%1").arg(column)});
        const Table rows = Db().Query(sql, parameters, fields);
        QStringList texts;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QStringList values;
            for (int column = 0; column < columns; ++column)
                values << rows.At(row, column).Text();
            texts << values.join('|');
        }
        return texts;
    }

    /// What a client's refresh by versions fetches of a table since `held`: the rows changed, and the keys deleted.
    QStringList Changed(const QString& table, const QString& columns, Versions held)
    {
        // The range excludes the held version and includes the current one: with 10 held and 14
        // now, rows with versions 11 to 14 are found. The number of columns is the commas plus
        // one, so "columnName, dscCn" makes two.
        const Versions now = VersionsOf(Db())[table];
        return Texts(QString("SELECT %1 FROM %2 WHERE Version > ? AND Version <= ?").arg(columns, table),
                     int(columns.count(',')) + 1, {held.first, now.first});
    }
    QStringList Deleted(const QString& table, Versions held)
    {
        // Deletions are numbered apart from row changes, so this range uses the second number of
        // each pair.
        const Versions now = VersionsOf(Db())[table];
        return Texts("SELECT KeyValue, AspID FROM TscDeleted WHERE TableName = ? AND Version > ? AND Version <= ?", 2,
                     {table, held.second, now.second});
    }

    /// The product of a later release: two more programs, one caption changed, one gone and one spelled anew.
    static ProductRows Newer()
    {
        ProductRows newer = ProductRows::Shipped();
        // The rows of the catalog's tables are dropped and built again from the extended catalog
        // below. Otherwise the shipped programs would appear twice.
        std::erase_if(newer.rows, [](const TableRow& row) { return CatalogTables().contains(row.table); });
        Catalog catalog = ProductCatalog();
        catalog.programs.push_back(Form(NewForm(), "库存分布", "SPanStockDistribution", kTableFunctions));
        catalog.programs.push_back(Report(NewReport(), "报警明细", "SPalAlertDetails"));
        std::ranges::move(CatalogRows(catalog), std::back_inserter(newer.rows));
        std::erase_if(newer.rows, [](const TableRow& row) { return row.Get(u"columnName") == Value("fax"); });
        for (TableRow& row : newer.rows) {
            // Relies on the order of values in a caption's row: the key is at 0 and the Chinese
            // caption at 1.
            if (row.Get(u"columnName") == Value("remark"))
                row.values[1].value = "说明";
            // Changes the key only in its case, which the tests expect to count as one deletion
            // and one insertion, not as an update.
            if (row.Get(u"columnName") == Value("URL"))
                row.values[0].value = "url";
        }
        return newer;
    }

    const Schema m_schema = TenantSchema();
};

TEST_P(ProductRowsTest, ANewTenantHoldsThemAndNeedsNothingMore)
{
    Writer writer = ServerWriter(Db());
    WriteNewTenant(writer, "衣恋服饰", "Secret-1", QDate(2024, 5, 7));

    const ProductRows product = ProductRows::Shipped();
    for (const QString& table : product.tables) {
        QStringList keys;
        for (const TableRow& row : product.rows)
            if (row.table == table)
                keys << row.values.front().value.Text();
        // The key column's name differs by table, so it is taken from the spec.
        const TableSpec& spec = *m_schema.Find(table);
        EXPECT_THAT(Texts(QString("SELECT %1 FROM %2").arg(spec.Key().name, table)), UnorderedElementsAreArray(keys))
            << table;
    }

    const std::map<QString, Versions> versions = VersionsOf(Db());
    // A default ProductRowChanges means that nothing was inserted, updated or deleted. The
    // versions have to stay equal as well, or clients would refresh for nothing.
    EXPECT_EQ(BringProductRowsUpToDate(writer, product), ProductRowChanges{});
    EXPECT_EQ(VersionsOf(Db()), versions);
}

TEST_P(ProductRowsTest, ALaterProductIsWrittenSoThatARefreshByVersionsFindsEveryChange)
{
    Writer writer = ServerWriter(Db());
    WriteNewTenant(writer, "衣恋服饰", "Secret-1", QDate(2024, 5, 7));
    // The versions and program names are recorded before any change, as the starting point for the
    // checks below and for the return to the shipped rows at the end.
    const std::map<QString, Versions> shipped = VersionsOf(Db());
    const QStringList shippedPrograms = Texts("SELECT programName FROM TscPrograms");

    // Two programs with their windows and 7 + 1 functions; "remark" changed; "fax" and "URL" gone, "url" new.
    EXPECT_EQ(BringProductRowsUpToDate(writer, Newer()),
              (ProductRowChanges{.inserted = 2 + 2 + 8 + 1, .updated = 1, .deleted = 2}));
    EXPECT_THAT(Changed("TscPrograms", "programName, moduleName", shipped.at("TscPrograms")),
                UnorderedElementsAre(NewForm() + "|J", NewReport() + "|H"));
    EXPECT_THAT(Changed("TscProgramObjects", "objectName, ObjectType", shipped.at("TscProgramObjects")),
                UnorderedElementsAre("SPanStockDistribution|M", "SPalAlertDetails|R"));
    // Seven functions belong to the form and one to the report.
    EXPECT_EQ(Changed("TscProgramFunctions", "functionName", shipped.at("TscProgramFunctions")).size(), 8);
    EXPECT_THAT(Changed("TddColumns", "columnName, dscCn", shipped.at("TddColumns")),
                UnorderedElementsAre("remark|说明", "url|网址"));
    EXPECT_THAT(Deleted("TddColumns", shipped.at("TddColumns")), UnorderedElementsAre("fax|Shop_1", "URL|Shop_1"));
    // Both programs join modules that exist already. The module rows were built anew in Newer, yet
    // equal rows must not be written again.
    EXPECT_TRUE(Changed("TscModules", "moduleName", shipped.at("TscModules")).isEmpty());

    // Once it is current, nothing is written again.
    const std::map<QString, Versions> newer = VersionsOf(Db());
    // Newer is built a second time here, so the comparison must go by the rows' content.
    EXPECT_EQ(BringProductRowsUpToDate(writer, Newer()), ProductRowChanges{});
    EXPECT_EQ(VersionsOf(Db()), newer);

    // Back to this release: the programs go, as a refresh sees by the deletions.
    EXPECT_EQ(BringProductRowsUpToDate(writer, ProductRows::Shipped()),
              (ProductRowChanges{.inserted = 2, .updated = 1, .deleted = 2 + 2 + 8 + 1}));
    EXPECT_EQ(Deleted("TscPrograms", newer.at("TscPrograms")).size(), 2);
    EXPECT_EQ(Deleted("TscProgramFunctions", newer.at("TscProgramFunctions")).size(), 8);
    // The restored "fax" and "URL" are new inserts with versions above the held ones, so a refresh
    // finds them together with the changed "remark".
    EXPECT_THAT(Changed("TddColumns", "columnName, dscCn", newer.at("TddColumns")),
                UnorderedElementsAre("remark|备注", "fax|传真", "URL|网址"));
    EXPECT_THAT(Texts("SELECT programName FROM TscPrograms"), UnorderedElementsAreArray(shippedPrograms));
}

TEST_P(ProductRowsTest, AreWrittenOnceWhenSeveralServersBringThemAtOnce)
{
    {
        Writer writer = ServerWriter(Db());
        WriteNewTenant(writer, "衣恋服饰", "Secret-1", QDate(2024, 5, 7));
    }
    const ProductRows newer = Newer();
    constexpr int kServers = 4;
    // Both lists get their full size before the threads start. Each thread writes only its own
    // element, so no lock is needed and nothing is reallocated under them.
    std::vector<ProductRowChanges> changes(kServers);
    std::vector<QString> faults(kServers);
    {
        // The threads join when this block ends, so the results are complete before they are read
        // below.
        std::vector<std::jthread> servers;
        servers.reserve(kServers);
        for (int server = 0; server < kServers; ++server)
            servers.emplace_back([&, server] {
                try {
                    // Each thread opens its own connection, as separate servers would. It is
                    // declared before the writer that uses it and so outlives it.
                    const std::unique_ptr<Database> database = Connect();
                    Writer writer = ServerWriter(*database);
                    changes[server] = BringProductRowsUpToDate(writer, newer);
                } catch (const Error& error) {
                    // An exception that left the thread's function would end the whole process, so
                    // the message is kept and checked after the join.
                    faults[server] = error.Message();
                }
            });
    }
    // Counts the servers that report any change. One must do all the work and the other three must
    // find the rows current, without an error.
    int writers = 0;
    for (int server = 0; server < kServers; ++server) {
        EXPECT_EQ(faults[server], "") << server;
        writers += changes[server].Any() ? 1 : 0;
    }
    EXPECT_EQ(writers, 1);
    EXPECT_THAT(Texts("SELECT programName FROM TscPrograms"), IsSupersetOf({NewForm(), NewReport()}));
}

PELLORA_ON_BOTH_DATABASES(ProductRowsTest);

} // namespace
} // namespace pellora::server::tables
