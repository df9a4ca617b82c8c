// Statements compiled once for their shape: whatever literals the next statement of a shape brings, it compiles to
// what the compiler makes of it alone, and a value that does not fit is refused with the compiler's own message.

#include "server/sql/statement_cache.h"
#include "tests/server/sql/test_schema.h"
#include "tests/support/printers.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

namespace pellora::server::sql {
namespace {

using testing::kNow;
using testing::TestSchema;

/// A statement as compiled, for comparing: its table, columns and rows as text, with each key that newid() made
/// written as "<newid>", or the refusal that compiling it threw.
QString Compiled(const std::function<Statement()>& compile)
{
    static const QRegularExpression kNewGuid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    Statement statement;
    try {
        statement = compile();
    } catch (const Error& error) {
        return "refused: " + error.Message();
    }
    if (const auto* query = std::get_if<Query>(&statement.form))
        return "query: " + query->sql;
    const auto* insert = std::get_if<Insert>(&statement.form);
    if (!insert)
        return "another statement";
    QStringList text{insert->table->name};
    for (const int column : insert->columns)
        text << insert->table->columns[column].name;
    for (const std::vector<Value>& row : insert->rows) {
        QStringList values;
        for (const Value& value : row)
            values << (value.IsNull()                            ? QString("null")
                       : kNewGuid.match(value.Text()).hasMatch() ? QString("<newid>")
                                                                 : TypeName(*value.Type()) + ":" + value.Text());
        text << "(" + values.join(" | ") + ")";
    }
    return text.join(" ");
}

class StatementCacheTest : public ::testing::Test {
protected:
    /// Compiles each statement through one cache, in order, and checks it against the compiler alone.
    void CheckAgainstCompiler(const std::vector<QString>& statements, Dialect dialect = Dialect::Sqlite)
    {
        const CompileContext context{.schema = TestSchema(), .dialect = dialect, .now = kNow};
        for (const QString& statement : statements) {
            SCOPED_TRACE(statement.toStdString());
            EXPECT_EQ(Compiled([&] { return m_cache.Compile(statement, context); }),
                      Compiled([&] { return Compile(statement, context); }));
        }
    }

    StatementCache m_cache;
};

TEST_F(StatementCacheTest, EachStatementOfAShapeCompilesAsItWouldAlone)
{
    CheckAgainstCompiler({
        // Every type, null, '' for a key, quotes, commas, dates written three ways, getDate() and a minus.
        "Insert Into TrtSale Values ('{R9}','Zero','RS9',Null,'','{O2}','2024-05-07 09:30:00',2,30.5,"
        "'含,逗号和''引号','Public',GetDate(),'C')",
        "Insert Into TrtSale Values ('{R8}','Zero','RS8',Null,'{E1}','','20240508',7,12,"
        "'''','',GetDate(),'U')",
        "Insert Into TrtSale Values ('','Zero','',Null,'{E1}','{O3}','2024-5-9',0,0.0001,"
        "'Null, Values (1), (2); --','x',GetDate(),'')",
        "insert into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty,maxQty,unitID,stockPrice) "
        "values(newid(),'Zero','{W2}','{P1}',5,10,'',-12.5)",
        "insert into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty,maxQty,unitID,stockPrice) "
        "values(newid(),'Zero','{W1}','{P2}',0,3,'{N1}',-7)",
        // Several rows, and a number with decimals where the first had none.
        "insert into TslOrgSaleTargets (ostID, orgID, dateFrom, amountTarget) values ('{T1}', '{O2}', '2024-5-9', 1), "
        "('{T2}', '{O3}', '20240510', 2)",
        "insert into TslOrgSaleTargets (ostID, orgID, dateFrom, amountTarget) values ('{T3}', '', '2024-05-11', 0.5), "
        "('{T4}', '{O1}', '2024-5-12', 0)",
        "Insert Into TscUsers (userID, userName, isAdmin, lastSucceded) Values ('{U7}', 'a', 1, '2024-05-07 09:30')",
        "Insert Into TscUsers (userID, userName, isAdmin, lastSucceded) Values ('{U8}', 'b', 0, '20240507')",
    });
    EXPECT_EQ(m_cache.Size(), 4);
}

TEST_F(StatementCacheTest, AValueThatItsColumnRefusesIsRefusedAsTheCompilerSays)
{
    CheckAgainstCompiler({
        "insert into TslOrgSaleTargets (ostID, orgID, dateFrom, amountTarget) values ('{T1}', '{O2}', '2024-5-9', 1)",
        // A day that is none, a key too long, a number too large, and a fraction where a whole number belongs.
        "insert into TslOrgSaleTargets (ostID, orgID, dateFrom, amountTarget) values ('{T2}', '{O2}', '2024-13-9', 1)",
        "insert into TslOrgSaleTargets (ostID, orgID, dateFrom, amountTarget) values "
        "('{T2}', '{0123456789012345678901234567890123456789}', '2024-5-9', 1)",
        "insert into TslOrgSaleTargets (ostID, orgID, dateFrom, amountTarget) values "
        "('{T2}', '{O2}', '2024-5-9', 99999999999999999999999)",
        "insert into TstInventory (InventoryID, minQty) values ('{I9}', 5)",
        "insert into TstInventory (InventoryID, minQty) values ('{I9}', 5.5)",
        "insert into TstInventory (InventoryID, minQty) values ('{I9}', 99999999999999999999)",
        // And the statement after them is compiled again from its own literals.
        "insert into TstInventory (InventoryID, minQty) values ('{I8}', 6)",
    });
}

TEST_F(StatementCacheTest, ALiteralOfAnotherKindOrAnotherSpellingIsAnotherShape)
{
    CheckAgainstCompiler({
        "insert into TstInventory (InventoryID, minQty, stockPrice) values ('{I1}', 5, 1.5)",
        "insert into TstInventory (InventoryID, minQty, stockPrice) values ('{I1}', '5', '1.5')",
        "insert into TstInventory (InventoryID, minQty, stockPrice) values ('{I1}', null, null)",
        "insert into TstInventory (InventoryID, minQty, stockPrice) values ('{I1}', - 5, -(1.5))",
        "insert into TstInventory (InventoryID, minQty, stockPrice) values ('{I1}', - -5, +1.5)",
        "INSERT into TstInventory (InventoryID, minQty, stockPrice) values ('{I1}', 5, 1.5)",
    });
    EXPECT_EQ(m_cache.Size(), 6);
}

TEST_F(StatementCacheTest, KeepsOnlyInsertsOfValuesAndForgetsThemForAnotherSchema)
{
    CheckAgainstCompiler({
        "select styleNo from TbsStyles where styleNo = 'A01'",
        "insert into TbsProducts (productID, productNo) select styleID, styleNo from TbsStyles where styleNo = 'a'",
        "insert into TbsProducts (productID, productNo) values ('{P9}', 'x' + 'y')",
        "insert into TbsProducts (productID, productNo) values ('{P9}', Left('xy', 1))",
        "insert into TbsProducts (productID, productNo) values ('{P9}', 'x')",
        "insert into TbsProducts (productID, productNo) values ('{P8}', 'y')",
        // A statement that fails where the table is unknown is not kept either.
        "insert into TbsNothing (productID) values ('{P9}')",
    });
    EXPECT_EQ(m_cache.Size(), 1);

    // The same names in another schema are other tables, with other columns.
    const Schema other({{.name = "TbsProducts",
                         .columns = {{.name = "productID", .size = 38, .guid = true},
                                     {.name = "productNo", .type = FieldType::Integer}}}});
    const CompileContext context{.schema = other, .now = kNow};
    const Statement statement =
        m_cache.Compile("insert into TbsProducts (productID, productNo) values ('{P7}', 7)", context);
    const Insert& insert = std::get<Insert>(statement.form);
    EXPECT_EQ(insert.table, other.Find(u"TbsProducts"));
    EXPECT_EQ(insert.rows, (std::vector<std::vector<Value>>{{Value("{P7}"), Value(7)}}));
    EXPECT_EQ(m_cache.Size(), 1);
    CheckAgainstCompiler({"insert into TbsProducts (productID, productNo) values ('{P6}', '6')"}, Dialect::Postgres);
    EXPECT_EQ(m_cache.Size(), 1);
}

} // namespace
} // namespace pellora::server::sql
