/*
 * Checks how a catalog of programs, modules and functions becomes table rows, and which catalogs
 * are refused. The tests pass a catalog to CatalogRows, pick one table's rows with Rows and
 * flatten them with Texts so that they compare as short strings. Some tests put their own programs
 * into the product's catalog through With, others read the product's catalog as it is. The last
 * test takes the complete set of shipped rows and holds it against the schema, then checks that
 * its fingerprint follows each change.
 */
#include "server/store/tables/catalog/catalog.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "tests/server/tables/text_output.h"
#include "tests/support/printers.h"

#include <gmock/gmock.h>

#include <QRegularExpression>
#include <QSet>

namespace pellora::server::tables {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// Keeps the order of the rows, which the tests rely on when they compare lists or take a row by
// index. A table without rows gives an empty list.
std::vector<TableRow> Rows(const std::vector<TableRow>& rows, const QString& table)
{
    std::vector<TableRow> found;
    std::ranges::copy_if(rows, std::back_inserter(found), [&](const TableRow& row) { return row.table == table; });
    return found;
}

/// Each row's values of the columns, joined by "|", in the rows' order.
QStringList Texts(const std::vector<TableRow>& rows, std::initializer_list<const char*> columns)
{
    QStringList texts;
    for (const TableRow& row : rows) {
        QStringList values;
        for (const char* column : columns)
            values << row.Get(QString(column)).Text();
        texts << values.join('|');
    }
    return texts;
}

/// The product's functions and modules with the programs given.
Catalog With(std::vector<CatalogProgram> programs)
{
    // Only the programs are replaced, so the tests' programs are checked against the product's
    // real modules and functions. An empty list leaves a catalog without programs.
    Catalog catalog = ProductCatalog();
    catalog.programs = std::move(programs);
    return catalog;
}

TEST(Catalog, ProgramsBecomeTheRowsThatTheMenuTheFactoryAndTheRightsRead)
{
    // The caption has blanks around it to show that they are trimmed. The report is given no
    // functions and still ends up with F06. The digits of the code become a number, so A08 is
    // ordered by 8.
    const std::vector<TableRow> rows = CatalogRows(With({
        Form("A08", " 客户资料 ", "TslCustomers", "F03 F04 F06"),
        Report("D22", "客户销售明细", "SPslCustomerSaleDetails"),
    }));

    // A program goes into the module of its letter, ordered by its number.
    EXPECT_THAT(Texts(Rows(rows, "TscPrograms"), {"programName", "programDsc", "moduleName", "programType", "orderBy"}),
                ElementsAre("A08|客户资料|A|F|8", "D22|客户销售明细|D|R|22"));
    EXPECT_THAT(Texts(Rows(rows, "TscProgramObjects"), {"programName", "ObjectType", "objectName"}),
                ElementsAre("A08|M|TslCustomers", "D22|R|SPslCustomerSaleDetails"));
    EXPECT_THAT(Texts(Rows(rows, "TscProgramFunctions"), {"programName", "functionName"}),
                ElementsAre("A08|F03", "A08|F04", "A08|F06", "D22|F06"));

    // Every database gives a row the same key, and no two rows share one.
    const std::vector<TableRow> again = CatalogRows(With({Report("D22", "客户销售明细", "SPslCustomerSaleDetails")}));
    // The same report stands at index 1 in the first catalog and at index 0 here. Equal keys show
    // that a key does not depend on the row's position or on the other programs.
    EXPECT_EQ(Rows(again, "TscProgramObjects")[0].values.front().value,
              Rows(rows, "TscProgramObjects")[1].values.front().value);
    // Braces around groups of 8, 4, 4, 4 and 12 hex digits, in capitals only.
    static const QRegularExpression kGuid("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$");
    // One set serves both tables, so a key may not appear in one table and again in the other.
    QSet<QString> keys;
    for (const QString table : {"TscProgramObjects", "TscProgramFunctions"})
        for (const TableRow& row : Rows(rows, table)) {
            const QString key = row.values.front().value.Text();
            EXPECT_TRUE(kGuid.match(key).hasMatch()) << key;
            EXPECT_FALSE(keys.contains(key)) << key;
            keys.insert(key);
        }
}

TEST(Catalog, RefusesAProgramThatTheClientCouldNotUse)
{
    // The refusal is a part of the expected message and why is printed when a case fails.
    struct Case {
        const char* why;
        std::vector<CatalogProgram> programs;
        const char* refusal;
    };
    // Each case breaks one rule and is otherwise sound, so the message can only come from that
    // rule. A caption or function list of a single blank counts as empty.
    const Case cases[] = {
        {"a code without its two digits",
         {Form("B1", "颜色", "TbsColors", "F03")},
         "程序代码“B1”应为模块字母加两位数字"},
        {"a code in small letters", {Form("b06", "颜色", "TbsColors", "F03")}, "程序代码“b06”"},
        {"a letter of no module", {Form("K01", "颜色", "TbsColors", "F03")}, "程序 K01 所属的模块 K 不在目录中"},
        {"two modules' files giving the same code",
         {Form("A08", "客户资料", "TslCustomers", "F03"), Form("A08", "供应商资料", "TprSuppliers", "F03")},
         "程序 A08 重复"},
        {"no caption", {Form("B06", " ", "TbsColors", "F03")}, "程序 B06 没有名称"},
        {"no window", {Form("B06", "颜色", "", "F03")}, "程序 B06 的窗口"},
        {"the class name for the object name", {Form("B06", "颜色", "TfrmTbsColors", "F03")}, "程序 B06 的窗口"},
        {"nothing to grant", {Form("B06", "颜色", "TbsColors", " ")}, "程序 B06 没有提供任何功能"},
        {"a function of no one", {Form("B06", "颜色", "TbsColors", "F03 F99")}, "程序 B06 提供的功能 F99 不在目录中"},
        {"a function twice", {Form("B06", "颜色", "TbsColors", "F03 F03")}, "程序 B06 的功能 F03 重复"},
    };
    for (const Case& test : cases) {
        // A plain EXPECT_THROW could not look at the message. ADD_FAILURE does not end the test,
        // so one accepted catalog does not hide the cases after it.
        try {
            CatalogRows(With(test.programs));
            ADD_FAILURE() << test.why << ": accepted";
        } catch (const Error& error) {
            EXPECT_THAT(error.Message().toStdString(), HasSubstr(test.refusal)) << test.why;
        }
    }

    // With no programs in the catalog, only the repeated module, and then the repeated function,
    // can cause the refusal.
    Catalog twice = With({});
    twice.modules.push_back({"A", "资料"});
    EXPECT_THROW(CatalogRows(twice), Error);
    twice = With({});
    twice.functions.push_back({"F03", "增加"});
    EXPECT_THROW(CatalogRows(twice), Error);
}

TEST(Catalog, HasEveryModuleOfTheMenuAndEveryFunctionThatWindowsTest)
{
    const std::vector<TableRow> rows = CatalogRows(ProductCatalog());
    // The order is the menu's and not the alphabet's: D and F come before C, and H is last.
    EXPECT_THAT(Texts(Rows(rows, "TscModules"), {"moduleName", "orderBy"}),
                ElementsAre("A|1", "B|2", "D|3", "F|4", "C|5", "E|6", "G|7", "I|8", "L|9", "J|10", "H|11"));
    // Insert, edit, delete, print, audit, undo audit, close, and the three search scopes.
    EXPECT_THAT(Texts(Rows(rows, "TscFunctions"), {"functionName"}),
                UnorderedElementsAre("F03", "F04", "F05", "F06", "F07", "F08", "F10", "F12", "F13", "F14"));
    // CatalogRows refuses an unknown or repeated function, so passing each shared list through one
    // form checks all of its codes.
    for (const char* functions : {kTableFunctions, kBillFunctions, kReportFunctions})
        EXPECT_NO_THROW(CatalogRows(With({Form("B06", "颜色资料", "TbsColors", functions)}))) << functions;
}

TEST(Catalog, GrantsTheGiftsOfVipCustomersLikeTheOtherMasterDataWindows)
{
    // The gift window is opened from a VIP customer under its own program: without its rows no right to insert, edit
    // or delete a gift could be granted, and the menu would not show it.
    const std::vector<TableRow> rows = CatalogRows(ProductCatalog());
    EXPECT_THAT(Texts(Rows(rows, "TscPrograms"), {"programName", "programDsc", "moduleName", "programType"}),
                Contains("A11|赠品管理|A|F"));
    EXPECT_THAT(Texts(Rows(rows, "TscProgramObjects"), {"programName", "ObjectType", "objectName"}),
                Contains("A11|M|TslVIPPresents"));
    QStringList granted;
    // The prefix "A11|" is four characters long, so "A11|F03" leaves "F03".
    for (const QString& row : Texts(Rows(rows, "TscProgramFunctions"), {"programName", "functionName"}))
        if (row.startsWith("A11|"))
            granted << row.mid(4);
    EXPECT_THAT(granted, ElementsAre("F03", "F04", "F05", "F06", "F10", "F13", "F14"));
}

TEST(ProductRows, FitTheirColumnsAndFillTheTablesTheyName)
{
    const Schema schema = ProductSchema();
    const ProductRows product = ProductRows::Shipped();
    EXPECT_THAT(product.tables, UnorderedElementsAre("TscStatus", "TscFunctions", "TscModules", "TscPrograms",
                                                     "TscProgramObjects", "TscProgramFunctions", "TddColumns"));
    // A missing table must end the test here, because the loop over the rows below uses Find's
    // result without testing it again.
    for (const QString& name : product.tables) {
        const TableSpec* table = schema.Find(name);
        ASSERT_NE(table, nullptr) << name;
        EXPECT_TRUE(table->global && table->cached) << name;
    }

    // The keys are unique as the databases keep them, without regard to case.
    QSet<QString> keys;
    for (const TableRow& row : product.rows) {
        ASSERT_TRUE(product.tables.contains(row.table)) << row.table;
        const TableSpec& table = *schema.Find(row.table);
        // The key must be the first value of its row, since the duplicate check below reads it
        // from there.
        ASSERT_TRUE(SameText(row.values.front().column, table.Key().name)) << row.table;
        // The table's name in front keeps equal keys of different tables apart. Folding the case
        // makes keys such as "a" and "A" collide.
        const QString key = row.table + "/" + row.values.front().value.Text().toCaseFolded();
        EXPECT_FALSE(keys.contains(key)) << key;
        keys.insert(key);
        const QList<Field> fields = table.Fields();
        for (const auto& [column, value] : row.values) {
            const int at = table.FindColumn(column);
            ASSERT_GE(at, 0) << row.table << "." << column;
            // Declared outside the macro so that its value can be compared afterwards. If Accept
            // throws, it stays empty and the comparison fails too.
            std::optional<Value> accepted;
            EXPECT_NO_THROW(accepted = fields[at].Accept(value)) << row.table << "." << column << " " << value.Text();
            // It is not enough that the column takes the value. It must come back equal, so a
            // shipped value that the column would alter fails here.
            EXPECT_EQ(accepted, value) << row.table << "." << column;
        }
    }
    EXPECT_THAT(Texts(Rows(product.rows, "TscStatus"), {"status"}),
                UnorderedElementsAre("N", "D", "U", "C", "R", "A", "M"));
    EXPECT_EQ(Rows(product.rows, "TddColumns").size(), ColumnCaptionRows().size());

    // The same rows give the same fingerprint, and any change gives another.
    EXPECT_EQ(ProductRows::Shipped().Fingerprint(), product.Fingerprint());
    ProductRows changed = product;
    // A single blank at the end of the last value is enough to change the fingerprint.
    changed.rows.back().values.back().value = changed.rows.back().values.back().value.Text() + " ";
    EXPECT_NE(changed.Fingerprint(), product.Fingerprint());
    changed = product;
    // The added table has no rows, so this shows that the list of tables counts as well as the
    // rows.
    changed.tables << "TddMessages";
    EXPECT_NE(changed.Fingerprint(), product.Fingerprint());
}

} // namespace
} // namespace pellora::server::tables
