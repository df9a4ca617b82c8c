// Writes, conditions and procedure calls: what the writer and the executor are given, and what their queries find.

#include "platform/values/guid.h"
#include "tests/server/sql/test_schema.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

#include <algorithm>

namespace pellora::server::sql {
namespace {

using server::testing::DatabaseTest;
using testing::CompileFor;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::kNow;
using testing::RowTexts;
using ::testing::UnorderedElementsAreArray;

// Takes the statement by value so that its form can be moved out. If the compiler chose another
// form, it throws, which fails the running test. Only the outermost form counts: an update inside
// an IF EXISTS is reached through the IfExists.
template <typename Form>
Form As(Statement statement)
{
    Form* form = std::get_if<Form>(&statement.form);
    if (!form)
        throw Error("语句的形式不对");
    return std::move(*form);
}

// Compiled statements hold indexes into the table's columns. Turned into names, they show the
// schema's spelling, not the statement's: InventoryID comes back as inventoryID.
std::vector<QString> ColumnNames(const TableSpec& table, const std::vector<int>& columns)
{
    std::vector<QString> names;
    names.reserve(columns.size());
    for (const int column : columns)
        names.push_back(table.columns[column].name);
    return names;
}

// The names under which the query gives its columns, in their order.
std::vector<QString> FieldNames(const Query& query)
{
    std::vector<QString> names;
    for (const Field& field : query.fields)
        names.push_back(field.name);
    return names;
}

// The type is checked first, so a null or a number is turned down before its text is looked at.
// Short test keys such as {S1} do not match the pattern, so a match here means a key that newid()
// made.
bool IsGuid(const Value& value)
{
    static const QRegularExpression kGuid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    return value.Type() == FieldType::Text && kGuid.match(value.Text()).hasMatch();
}

TEST(SqlInserts, TypeEachValueForItsColumn)
{
    // A till's sale, by position: the server's own columns after the client's are left to the server.
    const Insert sale = As<Insert>(
        CompileFor("Insert Into TrtSale Values ('{R9}','Zero','RS9',Null,'','{O2}','2024-05-07 09:30:00',2,30.5,"
                   "'含,逗号和''引号','Public',GetDate(),'C')"));
    EXPECT_EQ(sale.table->name, "TrtSale");
    // Thirteen values fill columns 0 to 12 of the fourteen; Version, at 13, is absent from the
    // list.
    EXPECT_EQ(sale.columns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(sale.select);
    ASSERT_EQ(sale.rows.size(), 1u);
    // The same empty literal that would be text elsewhere becomes null for seller, which is a key
    // column. The doubled quote in the remark is read as one, and GetDate() keeps its time because
    // dateCreated holds a moment.
    EXPECT_THAT(sale.rows[0],
                ElementsAre(Value("{R9}"), Value("Zero"), Value("RS9"), Value(), Value(), Value("{O2}"),
                            Value(Timestamp(QDate(2024, 5, 7), QTime(9, 30))), Value(2), Value(30.5_money),
                            Value("含,逗号和'引号"), Value("Public"), Value(kNow), Value("C")));

    // Named columns, in the order written, with newid() made here and getDate() cut to a day where a day belongs.
    const Insert inventory = As<Insert>(CompileFor(
        "insert into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty,maxQty,unitID,stockPrice)   "
        "values(newid(),'Zero','{W2}','{P1}','5','10','',-12.5)"));
    EXPECT_THAT(
        ColumnNames(*inventory.table, inventory.columns),
        ElementsAre("inventoryID", "aspID", "warehouseID", "productID", "minQty", "maxQty", "unitID", "stockPrice"));
    ASSERT_EQ(inventory.rows.size(), 1u);
    // A new key differs on each run, so only its form is checked; the comparison below starts
    // after it. There the quoted '5' and '10' have become whole numbers, as their columns ask.
    EXPECT_TRUE(IsGuid(inventory.rows[0][0])) << inventory.rows[0][0].Text().toStdString();
    EXPECT_THAT(
        std::vector<Value>(inventory.rows[0].begin() + 1, inventory.rows[0].end()),
        ElementsAre(Value("Zero"), Value("{W2}"), Value("{P1}"), Value(5), Value(10), Value(), Value(-12.5_money)));

    // INTO may be left out.
    const Insert log = As<Insert>(CompileFor("Insert TscLog (logID, userName) Values ('{X}', 'Public')"));
    EXPECT_THAT(log.rows, ElementsAre(ElementsAre(Value("{X}"), Value("Public"))));

    const Insert targets = As<Insert>(CompileFor(
        "insert into TslOrgSaleTargets (ostID, orgID, dateFrom, amountTarget) values (newid(), '{O2}', getDate(), 1), "
        "(newid(), '{O3}', '2024-5-9', 0.5)"));
    ASSERT_EQ(targets.rows.size(), 2u);
    EXPECT_NE(targets.rows[0][0], targets.rows[1][0]) << "each newid() is a key of its own";
    // dateFrom holds a day, so kNow loses its 12:00, and the whole number 1 becomes money.
    EXPECT_THAT(std::vector<Value>(targets.rows[0].begin() + 1, targets.rows[0].end()),
                ElementsAre(Value("{O2}"), Value(QDate(2024, 5, 8)), Value(1_money)));
    EXPECT_THAT(std::vector<Value>(targets.rows[1].begin() + 1, targets.rows[1].end()),
                ElementsAre(Value("{O3}"), Value(QDate(2024, 5, 9)), Value(0.5_money)));
}

// A call has no columns to take types from, so each argument keeps the kind it was written as:
// '0000' stays text with its zeros, while -5 is a number with its sign already applied.
TEST(SqlCalls, GiveTheProcedureAndItsArgumentsAsWritten)
{
    const Call check = As<Call>(CompileFor("Exec SpCheckFK 'TbsStyles','styleID','{S1}'"));
    EXPECT_EQ(check.procedure, "SpCheckFK");
    EXPECT_THAT(check.arguments, ElementsAre(Value("TbsStyles"), Value("styleID"), Value("{S1}")));

    const Call report = As<Call>(CompileFor("SPslBillAll '{U1}','0','{O1}','2024-05-01','2024-05-31','','所有单据',"
                                            "'','0000'"));
    EXPECT_EQ(report.procedure, "SPslBillAll");
    ASSERT_EQ(report.arguments.size(), 9u);
    EXPECT_EQ(report.arguments[6], Value("所有单据"));
    EXPECT_EQ(report.arguments[8], Value("0000"));

    // The forms a call may take: a bare procedure name without EXEC, a semicolon at the end, no
    // arguments at all, and EXECUTE written out.
    EXPECT_EQ(As<Call>(CompileFor("SPalProcurement  '{U1}','0000'")).arguments.size(), 2u);
    EXPECT_EQ(As<Call>(CompileFor("exec SpClearAspData 'T2';")).procedure, "SpClearAspData");
    EXPECT_TRUE(As<Call>(CompileFor("SPrtChainsDaily")).arguments.empty());
    EXPECT_THAT(As<Call>(CompileFor("EXECUTE SPsomething 'first', -5, 1.5, null")).arguments,
                ElementsAre(Value("first"), Value(-5), Value(1.5_money), Value()));
}

// Runs each test on a database filled with the test rows. The tests only run the queries that find
// rows and new values; they do not carry out the writes, so one test can compile many statements
// against the same unchanged data.
class SqlWrites : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so it has to be
        // asked for here before the database is used.
        if (!HasFatalFailure())
            testing::CreateTestTables(Db());
    }

    // The dialect must be that of the database in Db(), since Rows() runs the resulting SQL there.
    Statement Compiled(const QString& text) { return CompileFor(text, GetDialect()); }

    // Passes the query's parameters and fields along with its SQL, so the values are read with the
    // types that the compiler decided on.
    std::vector<QString> Rows(const Query& query)
    {
        return RowTexts(Db().Query(query.sql, query.parameters, query.fields));
    }
};

TEST_P(SqlWrites, InsertSelectGivesRowsTypedAsTheColumns)
{
    const Insert log = As<Insert>(Compiled("insert into TscLog (logID, aspID, userName, computerName) "
                                           "select newid(), aspID, userName, 'PC' from TscUsers where isAdmin = 1"));
    ASSERT_TRUE(log.select);
    EXPECT_TRUE(log.rows.empty());
    // The fields are named after the target columns, not the select list: the literal 'PC' appears
    // as computerName.
    EXPECT_THAT(FieldNames(*log.select), ElementsAre("logID", "aspID", "userName", "computerName"));
    // The query makes no key itself. It gives null where newid() stood and lists that position,
    // here 0, so that each row can get its own key later.
    EXPECT_THAT(log.select->newGuidColumns, ElementsAre(0));
    EXPECT_THAT(Rows(*log.select), ElementsAre("null|Zero|Public|PC"));

    const Insert copy = As<Insert>(Compiled("insert into TstInventory select inventoryID, aspID, warehouseID, "
                                            "productID, qty * 2, '1', maxQty, qty, unitID from TstInventory "
                                            "where qty > 4"));
    EXPECT_EQ(copy.columns.size(), 9u);
    // The source, qty, is a whole number, but field 7 goes into stockPrice and so must be money.
    // The text of the row shows 5 either way, hence the separate check.
    EXPECT_EQ(copy.select->fields[7].type, FieldType::Money);
    EXPECT_THAT(Rows(*copy.select),
                UnorderedElementsAreArray({"{I1}|Zero|{W1}|{P1}|10|1|10|5|{N1}", "{I3}|Zero|{W2}|{P3}|14|1|0|7|{N1}"}));
}

TEST_P(SqlWrites, UpdateFindsEachTargetRowOnceWithItsNewValues)
{
    // Each expected row is the key followed by the new values in the order of SET. A statement
    // that matches nothing expects no rows, not an error.
    struct Case {
        const char* statement;
        std::vector<QString> columns;
        std::vector<QString> rows;
    };
    // New values are computed from the old ones: {I1} has qty 5, so minQty is 5 * 1.5 = 7.5,
    // rounded to 8, although qty itself becomes 6. For the sale targets, {T1} gets 20 + 10 from
    // {R1} and 10 from {R2}, 40 in all, and {T2} is not found because its shop sold nothing that
    // day. The later case with qty < 2 finds {I2} only because the earlier update was never
    // written.
    const Case cases[] = {
        {"Update TslDelivery Set Status='C',checker='{E2}' Where deliveryID='{D1}'",
         {"status", "checker"},
         {"{D1}|C|{E2}"}},
        {"Update TslDelivery Set Status='U' Where deliveryID='{Dx}'", {"status"}, {}},
        // Computed in the database from the rows' own values; money made whole is rounded.
        {"update TstInventory set qty = qty + 1, stockPrice = stockPrice * 2, minQty = qty * 1.5 "
         "where warehouseID = '{W1}'",
         {"qty", "stockPrice", "minQty"},
         {"{I1}|6|25|8", "{I2}|2|25|2"}},
        {"Update TbsStyles Set costPrice=costPrice*(1+0.05),gender=gender-1,year='2008' Where aspID='Zero' and "
         "styleID in ('{S1}','{S2}')",
         {"costPrice", "gender", "year"},
         {"{S1}|13.125|-1|2008", "{S2}|0.35|0|2008"}},
        {"Update TscUsers Set lastSucceded=getDate() Where UserID='{U1}'",
         {"lastSucceded"},
         {"{U1}|2024-05-08 12:00:00"}},
        {"update TslDelivery set checker = '', dateDelivered = '' where deliveryID = '{D2}'",
         {"checker", "dateDelivered"},
         {"{D2}|null|null"}},
        // The sale targets' actual amounts, from a sub-query of the month's retail sales.
        {"update TslOrgSaleTargets set TslOrgSaleTargets.amountAct=B.actTotal from TslOrgSaleTargets,     (select "
         "A.aspID,A.orgID,convert(char(8),A.dateSelled,112) as dateSelled,      sum(B.amount) as actTotal from "
         "TrtSale A,TrtSaleDetails B where A.slID=B.slID         and convert(char(8),A.dateSelled,112)>='20240501'   "
         "     and convert(char(8),A.dateSelled,112)<='20240531'      group by "
         "A.aspID,A.orgID,convert(char(8),A.dateSelled,112)) as B where TslOrgSaleTargets.orgID=B.orgID       and "
         "TslOrgSaleTargets.dateFrom=B.dateSelled       and TslOrgSaleTargets.aspID=B.aspID       and "
         "TslOrgSaleTargets.aspID='Zero'",
         {"amountAct"},
         {"{T1}|40", "{T3}|5.5"}},
        // Joined rows that find a style twice change it once; the target may be named by its alias.
        {"update TbsStyles set costPrice = I.stockPrice from TbsStyles, TbsProducts P, TstInventory I "
         "where P.styleID = TbsStyles.styleID and I.productID = P.productID",
         {"costPrice"},
         {"{S1}|12.5", "{S2}|0.3333"}},
        {"update A set qty = 0 from TstInventory A where A.qty < 2", {"qty"}, {"{I2}|0"}},
        {"update TbsProducts set productName = S.styleName + '-' + productNo from TbsStyles S "
         "where S.styleID = TbsProducts.styleID and S.styleNo = 'b02'",
         {"productName"},
         {"{P3}|Coat-2007RFb02B40"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.statement);
        const Update update = As<Update>(Compiled(test.statement));
        EXPECT_THAT(ColumnNames(*update.table, update.columns), ElementsAreArray(test.columns));
        // The key comes first so that each row says which record it changes; the query thus has
        // one field more than the update has columns.
        EXPECT_EQ(update.rows.fields.front().name, update.table->Key().name);
        EXPECT_THAT(Rows(update.rows), UnorderedElementsAreArray(test.rows));
    }

    const Update key = As<Update>(Compiled("update TbsProducts set productNo = newid() where productID = '{P1}'"));
    // Positions count the query's fields, where 0 is the key, so the first column set is 1 here,
    // whereas in an insert the first column is 0.
    EXPECT_THAT(key.rows.newGuidColumns, ElementsAre(1));
    EXPECT_THAT(Rows(key.rows), ElementsAre("{P1}|null"));
}

// A delete compiles to a query for the keys of the rows to remove.
TEST_P(SqlWrites, DeleteFindsTheKeys)
{
    const Delete sales = As<Delete>(Compiled("Delete From TrtSale Where slID in ('{R1}','{R2}')"));
    EXPECT_EQ(sales.table->name, "TrtSale");
    EXPECT_THAT(Rows(sales.keys), UnorderedElementsAreArray({"{R1}", "{R2}"}));

    const Delete targets = As<Delete>(Compiled(
        " Delete From TslOrgSaleTargets Where DateFrom>='2024-05-01' And DateFrom<='2024-05-31' And OrgID in (Select "
        "OrgID From TbsOrganizations Where parentOrgID='{O1}') And AspID='Zero'"));
    // The sub-query gives {O2} and {O3}, the children of {O1}. Their targets in May are {T1}, {T2}
    // and {T3}; {T4} is also for {O2} but has another aspID.
    EXPECT_THAT(Rows(targets.keys), UnorderedElementsAreArray({"{T1}", "{T2}", "{T3}"}));

    // FROM may be left out, and case is ignored in names and in compared text alike: 'other' finds
    // the row whose aspID is Other.
    EXPECT_THAT(Rows(As<Delete>(Compiled("delete tbsstyles where ASPID = 'other'")).keys), ElementsAre("{S4}"));
    EXPECT_EQ(Rows(As<Delete>(Compiled("Delete From TscLog")).keys).size(), 0u);
}

TEST_P(SqlWrites, IfExistsChoosesItsBranchByItsQuery)
{
    // Both uses share one text, with the warehouse put in at each %1. {W1} stocks {P1} and {W2}
    // does not, so the two take different branches.
    const auto limits = [](const char* warehouse) {
        return QString("if exists(select * from TstInventory where warehouseID='%1' and ProductID='{P1}')   update "
                       "TstInventory set minQty='5',maxQty='10' where warehouseID='%1' and ProductID='{P1}' else  "
                       "insert into TstInventory (InventoryID,AspID,warehouseID,ProductID,minQty,maxQty,unitID,"
                       "stockPrice)   values('{I9}','Zero','%1','{P1}','5','10','{N1}',12.5)")
            .arg(warehouse);
    };
    const IfExists known = As<IfExists>(Compiled(limits("{W1}")));
    EXPECT_EQ(Rows(known.condition).size(), 1u);
    // Both branches are compiled whatever the condition finds; a row from the condition's query
    // calls for the first, none for the second.
    const Update& update = std::get<Update>(known.then->form);
    EXPECT_THAT(Rows(update.rows), ElementsAre("{I1}|5|10"));
    const Insert& insert = std::get<Insert>(known.otherwise->form);
    EXPECT_THAT(insert.rows.front(), ElementsAre(Value("{I9}"), Value("Zero"), Value("{W1}"), Value("{P1}"), Value(5),
                                                 Value(10), Value("{N1}"), Value(12.5_money)));

    EXPECT_EQ(Rows(As<IfExists>(Compiled(limits("{W2}"))).condition).size(), 0u);

    const IfExists absent = As<IfExists>(Compiled("IF NOT EXISTS (select 1 from TbsStyles where styleNo = 'Z99') "
                                                  "exec SpMake 'Z99'"));
    // NOT is worked into the condition's query: no style Z99 exists, yet the query gives one row,
    // so a row still means that the first branch runs.
    EXPECT_EQ(Rows(absent.condition).size(), 1u);
    EXPECT_EQ(std::get<Call>(absent.then->form).procedure, "SpMake");
    EXPECT_FALSE(absent.otherwise);
}

// Tests written with TEST_P run only once their suite is instantiated, so this line is what makes
// the SqlWrites tests run at all.
PELLORA_ON_BOTH_DATABASES(SqlWrites);

} // namespace
} // namespace pellora::server::sql
