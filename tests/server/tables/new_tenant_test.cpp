/*
 * Checks the rows that NewTenantRows builds in memory, without a database: that they fit the
 * product schema, that user, employee and organisation are linked, and that the closing month and
 * the fixed codes are right. Each test builds its own rows from a tenant, a company name and a
 * date, narrows them to a table with Rows and reads columns with Get or Texts. Only constants are
 * shared, so the tests can run in any order.
 */
#include "server/store/tables/tables.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "tests/server/tables/text_output.h"
#include "tests/support/printers.h"

#include <gmock/gmock.h>

#include <QSet>

#include <optional>

namespace pellora::server::tables {
namespace {

using ::testing::ElementsAre;

const QDate kCreated(2024, 5, 7);

// Copies the rows of one table and keeps their order, which the tests of code sequences rely on.
// The table's name must match exactly, and an unknown one gives an empty list.
std::vector<TableRow> Rows(const std::vector<TableRow>& rows, const QString& table)
{
    std::vector<TableRow> found;
    std::ranges::copy_if(rows, std::back_inserter(found), [&](const TableRow& row) { return row.table == table; });
    return found;
}

/// The rows' values of one column, in their order.
QStringList Texts(const std::vector<TableRow>& rows, QStringView column)
{
    QStringList texts;
    for (const TableRow& row : rows)
        texts << row.Get(column).Text();
    return texts;
}

TEST(NewTenant, RowsFitTheColumnsTheyName)
{
    const Schema schema = ProductSchema();
    const std::vector<TableRow> rows = NewTenantRows("Shop_1", "衣恋服饰", kCreated);

    // The keys of all tables are gathered before any row is checked, so that a row may refer to
    // one that comes later in the list.
    QSet<QString> keys;
    for (const TableRow& row : rows)
        keys.insert(row.values.front().value.Text());
    for (const TableRow& row : rows) {
        const TableSpec* table = schema.Find(row.table);
        ASSERT_NE(table, nullptr) << row.table;
        // Compares the spelling as well, because Rows above selects by the exact name.
        EXPECT_EQ(table->name, row.table);
        // The key comes first, as the writer and the cache match rows by it.
        ASSERT_FALSE(row.values.empty());
        EXPECT_TRUE(SameText(row.values.front().column, table->Key().name)) << row.table;
        EXPECT_FALSE(row.values.front().value.IsNull()) << row.table;
        // Global tables are exempt from the check that a row carries the tenant's name.
        if (!table->global) {
            EXPECT_EQ(row.Get(u"aspID"), Value("Shop_1")) << row.table;
        }

        const QList<Field> fields = table->Fields();
        for (const auto& [name, value] : row.values) {
            const int column = table->FindColumn(name);
            // The index is used for the fields and columns below, so an unknown column has to end
            // the test here.
            ASSERT_GE(column, 0) << row.table << "." << name;
            std::optional<Value> accepted;
            EXPECT_NO_THROW(accepted = fields[column].Accept(value)) << row.table << "." << name;
            // Accept must hand back the same value. A row whose value is only accepted in a
            // changed form would be stored differently from how it is written here.
            EXPECT_EQ(accepted, value) << row.table << "." << name;
            // A row may name a column that the server keeps only if the table lists it as writable
            // by clients.
            EXPECT_FALSE(table->columns[column].serverKept && !table->clientWritable.contains(name))
                << row.table << "." << name;
            // Whatever a row refers to starts with the tenant too.
            if (table->columns[column].guid && column > 0 && !value.IsNull()) {
                // The text is looked up as it stands, so a reference must be spelled like the key
                // it points to, including its case. The first column and null references are
                // passed over.
                EXPECT_TRUE(keys.contains(value.Text())) << row.table << "." << name;
            }
        }
    }

    // Keys and codes are unique within each table, as the tables keep them.
    for (const TableSpec& table : schema.Tables())
        for (const ColumnSpec& column : table.columns)
            if (&column == &table.Key() || column.unique) {
                // The set starts empty for each key or unique column, so equal values in different
                // columns do not clash. The key is recognised by its address, which is why the
                // loop takes columns by reference.
                QSet<QString> seen;
                for (const TableRow& row : Rows(rows, table.name)) {
                    // Lower case makes "A1" and "a1" count as the same value.
                    const QString value = row.Get(column.name).Text().toLower();
                    EXPECT_FALSE(seen.contains(value)) << table.name << "." << value;
                    seen.insert(value);
                }
            }
}

TEST(NewTenant, CanBeLoggedIntoAsTheAdministratorOfTheTopOrganisation)
{
    const std::vector<TableRow> rows = NewTenantRows("Shop_1", "衣恋服饰", kCreated);

    // The test follows the chain from the user to its employee, from there to the organisation,
    // and on to the organisation's type. Each size is asserted first, as element 0 is read
    // afterwards.
    const std::vector<TableRow> users = Rows(rows, "TscUsers");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].Get(u"userName"), Value(kAdministrator));
    EXPECT_EQ(users[0].Get(u"isAdmin"), Value(true));
    EXPECT_TRUE(users[0].Get(u"password").IsNull()) << "the caller sets it from its settings";

    const std::vector<TableRow> employees = Rows(rows, "TbsEmployees");
    ASSERT_EQ(employees.size(), 1u);
    EXPECT_EQ(users[0].Get(u"empID"), employees[0].Get(u"empID"));

    const std::vector<TableRow> organisations = Rows(rows, "TbsOrganizations");
    ASSERT_EQ(organisations.size(), 1u);
    EXPECT_EQ(employees[0].Get(u"orgID"), organisations[0].Get(u"orgID"));
    EXPECT_EQ(organisations[0].Get(u"orgName"), Value("衣恋服饰"));
    EXPECT_TRUE(organisations[0].Get(u"parentOrgID").IsNull());

    // The company name and the organisation kinds come from the type numbers.
    const std::vector<TableRow> types = Rows(rows, "TbsOrganizationTypes");
    EXPECT_THAT(Texts(types, u"orgTypeNo"), ElementsAre("0001", "0002", "0003", "0004", "0005", "0006"));
    // The organisation refers to its type by ID, so the type's row is looked up by that ID to
    // learn its number.
    const auto top = std::ranges::find(types, organisations[0].Get(u"orgTypeID"),
                                       [](const TableRow& type) { return type.Get(u"orgTypeID"); });
    ASSERT_NE(top, types.end());
    EXPECT_EQ(top->Get(u"orgTypeNo"), Value("0001"));
}

TEST(NewTenant, HasTheMonthBeforeItsCreationClosed)
{
    // Years are kept without their century, so 2006 gives 6. A creation in January 2024 steps back
    // over the year's end to month 12 of year 23, and 31 March must give February although that
    // month has no day 31.
    const std::tuple<QDate, int, int> cases[] = {
        {QDate(2024, 5, 7), 24, 4},
        {QDate(2024, 1, 1), 23, 12},
        {QDate(2006, 3, 31), 6, 2},
    };
    for (const auto& [created, year, month] : cases) {
        const std::vector<TableRow> configuration = Rows(NewTenantRows("Shop_1", "衣恋", created), "TssConfiguration");
        ASSERT_EQ(configuration.size(), 1u);
        EXPECT_EQ(configuration[0].Get(u"ClosingYear"), Value(year)) << created.toString();
        EXPECT_EQ(configuration[0].Get(u"ClosingMonth"), Value(month)) << created.toString();
        // The day stays 0 and the flag off for each creation date.
        EXPECT_EQ(configuration[0].Get(u"ClosingDay"), Value(0));
        EXPECT_EQ(configuration[0].Get(u"IsEnabled"), Value(false));
    }
}

TEST(NewTenant, HasTheCodesThatWindowsTestByNumberOrName)
{
    const std::vector<TableRow> rows = NewTenantRows("Shop_1", "衣恋服饰", kCreated);

    const std::vector<TableRow> returns = Rows(rows, "TbsRejectTypes");
    // ElementsAre also fixes the order, so the numbers and the names below pair up by position:
    // "0001" is 退现款 and "0004" is 冲应收款.
    EXPECT_THAT(Texts(returns, u"RejectTypeNo"), ElementsAre("0001", "0002", "0003", "0004"));
    EXPECT_THAT(Texts(returns, u"RejectTypeName"), ElementsAre("退现款", "冲应付款", "冲销售预收款", "冲应收款"));
    EXPECT_TRUE(Texts(Rows(rows, "TbsSettleMethods"), u"methodName").contains("销售预收款"));
    // The two tables name their number columns differently, so each is paired with its own column
    // and then held to the same four codes.
    for (const auto& [table, column] :
         {std::pair{"TacGatheringKinds", u"gatheringKindNo"}, std::pair{"TacPayingKinds", u"payingKindNo"}})
        EXPECT_THAT(Texts(Rows(rows, table), column), ElementsAre("0001", "0002", "0003", "0004")) << table;
}

} // namespace
} // namespace pellora::server::tables
