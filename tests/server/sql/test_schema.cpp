/*
 * Builds one fixed set of tables for the SQL tests and fills a database with rows that match it.
 * The table specs are wrapped once in a schema that serves two ends: statements are compiled
 * against it, and the test database is created from it, so compiled SQL and real tables agree. The
 * rows are given by position, so a column added, removed or moved in the specs needs the same
 * change in each row of that table. Query results are finally turned into plain text, which the
 * tests compare with expected strings.
 */
#include "tests/server/sql/test_schema.h"

#include "server/store/ddl.h"

namespace pellora::server::sql::testing {
namespace {

/// A row's own key or another's.
ColumnSpec Guid(const QString& name)
{
    // 38 is the length of a GUID as text in braces: 32 hex digits, 4 hyphens and 2 braces. The
    // short keys of the test rows, such as {S1}, fit as well. The type is left at the default of
    // ColumnSpec, as in Chars().
    return {.name = name, .size = 38, .guid = true};
}

// A size left out stays 0, which only the remark of TrtSale uses; the other text columns state
// their length.
ColumnSpec Chars(const QString& name, int size = 0)
{
    return {.name = name, .size = size};
}

// For numbers, money, dates and booleans, whose type is named while the size stays at its default.
ColumnSpec Of(const QString& name, FieldType type)
{
    return {.name = name, .type = type};
}

// Column order is part of what the tests rely on: Rows() and inserts without a column list give
// values by position, and compiled statements name columns by index. In TrtSale, for example,
// status is 12 and the Version kept by the server is 13, so a client's insert by position ends at
// 12.
std::vector<TableSpec> Tables()
{
    constexpr FieldType Integer = FieldType::Integer, Money = FieldType::Money, Boolean = FieldType::Boolean,
                        Date = FieldType::Date, DateTime = FieldType::DateTime;
    // The flags mark the tables that differ from the rest. TrtSaleDetails is keyless because its
    // slID repeats: sale {R1} has items 0001 and 0002. TslDeliveryDetails has a key of its own and
    // names its master, TslDelivery, with the column that leads there.
    return {
        {.name = "TbsStyles",
         .columns = {Guid("styleID"), Chars("aspID", 20), Chars("styleNo", 20), Chars("styleName", 50),
                     Of("costPrice", Money), Of("gender", Integer), Chars("year", 4)}},
        {.name = "TbsProducts",
         .columns = {Guid("productID"), Chars("aspID", 20), Chars("productNo", 40), Chars("productName", 100),
                     Guid("styleID")}},
        {.name = "TbsOrganizations",
         .columns = {Guid("orgID"), Chars("aspID", 20), Chars("orgNo", 20), Chars("orgName", 50), Guid("parentOrgID"),
                     Chars("status", 1)}},
        {.name = "TbsEmployees", .columns = {Guid("empID"), Chars("aspID", 20), Chars("empName", 20), Guid("orgID")}},
        {.name = "TscUsers",
         .columns = {Guid("userID"), Chars("aspID", 20), Chars("userName", 20), Guid("empID"),
                     Of("lastSucceded", DateTime), Of("isAdmin", Boolean)}},
        {.name = "TstInventory",
         .columns = {Guid("inventoryID"), Chars("aspID", 20), Guid("warehouseID"), Guid("productID"),
                     Of("qty", Integer), Of("minQty", Integer), Of("maxQty", Integer), Of("stockPrice", Money),
                     Guid("unitID")}},
        {.name = "TslDelivery",
         .columns = {Guid("deliveryID"), Chars("aspID", 20), Chars("deliveryNo", 30), Of("dateDelivered", Date),
                     Guid("warehouseID"), Chars("status", 1), Guid("checker"), Chars("creator", 20)}},
        {.name = "TslDeliveryDetails",
         .columns = {Guid("deliveryDetailID"), Guid("deliveryID"), Chars("itemNo", 4), Guid("productID"),
                     Of("qty", Integer), Of("unitPrice", Money)},
         .master = "TslDelivery",
         .masterKey = "deliveryID"},
        {.name = "TrtSale",
         .columns = {Guid("slID"),
                     Chars("aspID", 20),
                     Chars("slNo", 30),
                     Guid("vipID"),
                     Guid("seller"),
                     Guid("orgID"),
                     Of("dateSelled", DateTime),
                     Of("qtyTotal", Integer),
                     Of("actTotal", Money),
                     Chars("remark"),
                     Chars("creator", 20),
                     Of("dateCreated", DateTime),
                     Chars("status", 1),
                     {.name = "Version", .type = Integer, .serverKept = true}}},
        {.name = "TrtSaleDetails",
         .columns = {Guid("slID"),
                     Chars("itemNo", 4),
                     Guid("productID"),
                     Of("qty", Integer),
                     Of("unitPrice", Money),
                     {.name = "amount", .type = Money, .serverKept = true}},
         .keyless = true},
        {.name = "TslOrgSaleTargets",
         .columns = {Guid("ostID"), Chars("aspID", 20), Guid("orgID"), Of("dateFrom", Date), Of("amountTarget", Money),
                     Of("amountAct", Money)}},
        {.name = "TmlMessages",
         .columns = {Guid("messageID"),
                     Chars("aspID", 20),
                     Chars("subject", 100),
                     Of("dateCreated", DateTime),
                     {.name = "Version", .type = Integer, .serverKept = true}},
         .cached = true},
        {.name = "TscLog",
         .columns = {Guid("logID"), Chars("aspID", 20), Chars("userName", 20), Chars("computerName", 50),
                     Of("dateLogged", DateTime)}},
    };
}

// Hour and minute may be left out, so At(2024, 5, 7, 18) is 18:00 on that day.
Value At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Timestamp(QDate(year, month, day), QTime(hour, minute));
}

/// The rows, value by value in the order of the columns.
const std::vector<std::pair<QString, std::vector<Value>>>& Rows()
{
    // Expected results elsewhere are worked out from these values, and some rows are here to be
    // left out: {S4} and {T4} belong to the aspID Other, and {R4} was sold in June, outside the
    // range for May. A new or changed row can therefore alter what an existing test finds. Value()
    // is null.
    static const std::vector<std::pair<QString, std::vector<Value>>> rows{
        // Two styles whose numbers and names differ only in case, and one of another tenant.
        {"TbsStyles", {"{S1}", "Zero", "A01", "羊毛衫", 12.5_money, 0, "2006"}},
        {"TbsStyles", {"{S2}", "Zero", "b02", "Coat", 0.3333_money, 1, "2007"}},
        {"TbsStyles", {"{S3}", "Zero", "a03", "coat", -0.3333_money, 1, "2007"}},
        {"TbsStyles", {"{S4}", "Other", "A01", "别家", 1_money, 0, "2006"}},
        {"TbsProducts", {"{P1}", "Zero", "2006RMA01R138", "羊毛衫-红-38", "{S1}"}},
        {"TbsProducts", {"{P2}", "Zero", "2006RMA01R139", "羊毛衫-红-39", "{S1}"}},
        {"TbsProducts", {"{P3}", "Zero", "2007RFb02B40", "Coat-黑-40", "{S2}"}},
        {"TbsOrganizations", {"{O1}", "Zero", "01", "总部", Value(), "N"}},
        {"TbsOrganizations", {"{O2}", "Zero", "0101", "一店", "{O1}", "N"}},
        {"TbsOrganizations", {"{O3}", "Zero", "0102", "二店", "{O1}", "D"}},
        {"TbsEmployees", {"{E1}", "Zero", "张三", "{O2}"}},
        {"TbsEmployees", {"{E2}", "Zero", "李四", "{O3}"}},
        {"TbsEmployees", {"{E3}", "Zero", "王五", "{O1}"}},
        {"TscUsers", {"{U1}", "Zero", "Public", "{E3}", Value(), true}},
        {"TscUsers", {"{U2}", "Zero", "user2", "{E1}", Value(), false}},
        {"TscUsers", {"{U3}", "Zero", "User3", "{E2}", Value(), false}},
        {"TstInventory", {"{I1}", "Zero", "{W1}", "{P1}", 5, 3, 10, 12.5_money, "{N1}"}},
        {"TstInventory", {"{I2}", "Zero", "{W1}", "{P2}", 1, 0, 0, 12.5_money, "{N1}"}},
        {"TstInventory", {"{I3}", "Zero", "{W2}", "{P3}", 7, 0, 0, 0.3333_money, "{N1}"}},
        {"TslDelivery", {"{D1}", "Zero", "SD-001-20240507-0001", QDate(2024, 5, 7), "{W1}", "U", Value(), "Public"}},
        {"TslDelivery", {"{D2}", "Zero", "SD-001-20240507-0002", QDate(2024, 5, 7), "{W1}", "C", "{E1}", "USER2"}},
        {"TslDelivery", {"{D3}", "Zero", "SD-001-20240508-0001", QDate(2024, 5, 8), "{W2}", "U", Value(), "Public"}},
        {"TslDeliveryDetails", {"{L1}", "{D1}", "0001", "{P1}", 3, 100_money}},
        {"TslDeliveryDetails", {"{L2}", "{D1}", "0002", "{P2}", 2, 100_money}},
        {"TslDeliveryDetails", {"{L3}", "{D1}", "0003", "{P3}", 1, 99.99_money}},
        {"TslDeliveryDetails", {"{L4}", "{D3}", "0001", "{P3}", 7, 0.5_money}},
        {"TrtSale",
         {"{R1}", "Zero", "RS1", Value(), "{E1}", "{O2}", At(2024, 5, 7, 9, 30), 2, 30_money, "", "Public",
          At(2024, 5, 7, 9, 30), "C", 1}},
        {"TrtSale",
         {"{R2}", "Zero", "RS2", Value(), "{E2}", "{O2}", At(2024, 5, 7, 18), 1, 10_money, "", "Public",
          At(2024, 5, 7, 18), "C", 2}},
        {"TrtSale",
         {"{R3}", "Zero", "RS3", Value(), "{E1}", "{O3}", At(2024, 5, 8, 10), 1, 5.5_money, "", "Public",
          At(2024, 5, 8, 10), "C", 3}},
        {"TrtSale",
         {"{R4}", "Zero", "RS4", Value(), "{E1}", "{O2}", At(2024, 6, 1, 10), 1, 5_money, "", "Public",
          At(2024, 6, 1, 10), "C", 4}},
        {"TrtSaleDetails", {"{R1}", "0001", "{P1}", 1, 20_money, 20_money}},
        {"TrtSaleDetails", {"{R1}", "0002", "{P2}", 1, 10_money, 10_money}},
        {"TrtSaleDetails", {"{R2}", "0001", "{P3}", 1, 10_money, 10_money}},
        {"TrtSaleDetails", {"{R3}", "0001", "{P1}", 1, 5.5_money, 5.5_money}},
        {"TrtSaleDetails", {"{R4}", "0001", "{P1}", 1, 5_money, 5_money}},
        {"TslOrgSaleTargets", {"{T1}", "Zero", "{O2}", QDate(2024, 5, 7), 100_money, 0_money}},
        {"TslOrgSaleTargets", {"{T2}", "Zero", "{O2}", QDate(2024, 5, 8), 100_money, 7_money}},
        {"TslOrgSaleTargets", {"{T3}", "Zero", "{O3}", QDate(2024, 5, 8), 50_money, 0_money}},
        {"TslOrgSaleTargets", {"{T4}", "Other", "{O2}", QDate(2024, 5, 7), 1_money, 0_money}},
        {"TmlMessages", {"{M1}", "Zero", "old", At(2024, 5, 1, 8), 1}},
        {"TmlMessages", {"{M2}", "Zero", "new", At(2024, 5, 6, 8), 2}},
        {"TmlMessages", {"{M3}", "Other", "other's", At(2024, 5, 9, 8), 3}},
    };
    return rows;
}

} // namespace

const Schema& TestSchema()
{
    // Static because compiled statements keep pointers to the tables of their schema; they must
    // stay valid after CompileFor() has returned, for as long as a test reads the statement.
    static const Schema schema(Tables());
    return schema;
}

Statement CompileFor(const QString& text, Dialect dialect)
{
    // With the clock fixed at kNow, a statement that calls getDate() has a result that can be
    // written down: 2024-05-08 12:00 for a moment, 2024-05-08 for a day.
    return Compile(text, {.schema = TestSchema(), .dialect = dialect, .now = kNow});
}

// Moves the query out of the local statement. Any other form, such as an insert, throws an Error
// that carries the SQL text, so a failing test shows which statement was meant.
Query QueryFor(const QString& text, Dialect dialect)
{
    Statement statement = CompileFor(text, dialect);
    if (auto* query = std::get_if<Query>(&statement.form))
        return std::move(*query);
    throw Error("不是查询：" + text);
}

void CreateTestTables(Database& database)
{
    // All tables are made before the first row goes in, so the order of Rows() need not follow the
    // order of the tables.
    for (const TableSpec& table : TestSchema().Tables())
        CreateTable(database, table);
    // These inserts go straight to the database, past the compiler, so they also fill the columns
    // that the server keeps, such as Version and amount. One mark is made for each value: an
    // employee's four values give "VALUES (?, ?, ?, ?)". Without a column list, each row must hold
    // a value for every column, in table order.
    for (const auto& [table, values] : Rows()) {
        QStringList marks;
        for (size_t i = 0; i < values.size(); ++i)
            marks.append("?");
        database.Execute(QString("INSERT INTO %1 VALUES (%2)").arg(QuoteName(table), marks.join(", ")), values);
    }
}

// The text drops the types: a 5 reads the same as a whole number or as money, so a test that cares
// about the type must look at the query's fields too. Money comes without trailing zeros, 25
// rather than 25.00.
QString RowText(const Table& table, int row)
{
    QStringList values;
    for (const Value& value : table.RowValues(row))
        values.append(value.IsNull() ? "null" : value.Text());
    return values.join('|');
}

// Keeps the order in which the database gave the rows. For a query without an order of its own,
// compare the result regardless of order.
std::vector<QString> RowTexts(const Table& table)
{
    std::vector<QString> rows;
    rows.reserve(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row)
        rows.push_back(RowText(table, row));
    return rows;
}

} // namespace pellora::server::sql::testing
