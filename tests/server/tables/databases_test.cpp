/*
 * Creates the product schema's tables with one migration, writes a new tenant's rows and the
 * column captions in one transaction, and reads each row back by its key. The list of rows is both
 * the input of the writer and the expectation afterwards, so the password has to be added to it
 * before the inserts. The tables must exist before the writer is used.
 */
#include "server/store/migrations.h"
#include "server/store/passwords.h"
#include "server/store/tables/tables.h"
#include "server/store/writer.h"

#include "tests/server/tables/text_output.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

namespace pellora::server::tables {
namespace {

class ProductTables : public testing::DatabaseTest {};

TEST_P(ProductTables, AreMadeAndTakeANewTenantsRowsThroughTheWriter)
{
    const Schema schema = ProductSchema();
    // A single migration names each table of the schema, so a row may belong to whichever of them
    // it likes.
    Migration all{.number = 1};
    for (const TableSpec& table : schema.Tables())
        all.tables << table.name;
    Migrate(Db(), schema, {all});

    // As the tenant's creation does it: the administrator's password comes from the server's settings.
    std::vector<TableRow> rows = NewTenantRows("Shop_1", "衣恋服饰", QDate(2024, 5, 7));
    std::ranges::move(ColumnCaptionRows(), std::back_inserter(rows));
    const auto administrator = std::ranges::find(rows, QString("TscUsers"), &TableRow::table);
    // Stops here if the rows hold no user, since the next line dereferences the iterator.
    ASSERT_NE(administrator, rows.end());
    administrator->values.push_back({"password", "Secret-1"});

    Writer writer(Db(), schema, "Shop_1", Writer::Author::Server);
    {
        Transaction transaction(Db());
        for (const TableRow& row : rows)
            ASSERT_NO_THROW(writer.Insert(writer.TableNamed(row.table), row.values)) << row.table;
        transaction.Commit();
    }

    for (const TableRow& row : rows) {
        const TableSpec& table = writer.TableNamed(row.table);
        // A key finds its row whatever the case it is written in.
        const std::optional<std::vector<Value>> stored = writer.Find(table, row.values.front().value.Text().toLower());
        ASSERT_TRUE(stored) << row.table << " " << row.values.front().value.Text();
        const QList<Field> fields = table.Fields();
        for (int i = 0; i < table.columns.size(); ++i) {
            const ColumnSpec& column = table.columns[i];
            const Value given = row.Get(column.name);
            // A password is checked with VerifyPassword instead of by equality. The row was given
            // "Secret-1" and "secret-1" has to match it, so case must not count.
            if (column.password) {
                EXPECT_TRUE(VerifyPassword((*stored)[i].Text(), u"secret-1")) << row.table;
            } else if (column.name != "Version") {
                // Where the row gives no value, the column's default is expected. Both go through
                // Accept, so that the comparison is with the form in which the field takes a
                // value.
                EXPECT_EQ((*stored)[i], fields[i].Accept(given.IsNull() ? column.defaultValue : given))
                    << row.table << "." << column.name;
            }
        }
    }
}

PELLORA_ON_BOTH_DATABASES(ProductTables);

} // namespace
} // namespace pellora::server::tables
