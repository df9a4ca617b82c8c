/*
 * Holds the product's table declarations to the rules that the server and its clients rely on.
 * Most tests walk the one shared schema table by table and column by column, so a newly declared
 * table is checked without being named here. Where a rule has exceptions, the walk collects the
 * names it meets and compares them as a whole with a fixed list, so a missing name fails as well
 * as an extra one. Two of the tests work on small hand-made tables instead, to see that bad
 * declarations are refused and references are resolved. The last one sets the caption rows against
 * the columns and report fields they describe.
 */
#include "server/store/tables/tables.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "platform/values/guid.h"
#include "server/store/tables/builders.h"
#include "tests/server/tables/text_output.h"
#include "tests/support/printers.h"

#include <gmock/gmock.h>

#include <QSet>

#include <optional>

namespace pellora::server::tables {
namespace {

using ::testing::UnorderedElementsAreArray;

// Built on the first call and shared by the tests from then on. References and pointers into it
// stay valid between calls, which the tests that compare addresses of tables and columns need.
const Schema& Product()
{
    static const Schema schema = ProductSchema();
    return schema;
}

// Gives names such as "TscUsers.password". The lists of password columns and of keys without a
// reference are written in this form and compared as text, so a change of the separator must be
// made there too.
QString Where(const TableSpec& table, const ColumnSpec& column)
{
    return table.name + "." + column.name;
}

/// The value as the field holds it, or none when the field refuses it.
std::optional<Value> Fit(const Field& field, const Value& value)
{
    // A refusal becomes an empty result, so the caller's comparison fails with the column's name
    // and the walk goes on to the next one. Exceptions of other types still pass through.
    try {
        return field.Accept(value);
    } catch (const Error&) {
        return std::nullopt;
    }
}

// The tables that clients load without a tenant condition; the client tells them by these exact names.
const QStringList kGlobalTables = {"TscPrograms", "TscProgramFunctions", "TscProgramObjects", "TscFunctions",
                                   "TscModules",  "TscStatus",           "TddMessages",       "TddColumns"};

// Every table that clients cache, spelled as their refresh calls and look-ups ask for it. The refresh matches the
// version list exactly, so "TbsVipCustomers" must not be "TbsVIPCustomers".
const QStringList kClientSpellings = {
    "TscUsers",           "TscRoles",           "TscRoleUsers",
    "TscUserPermissions", "TscRolePermissions", "TscModules",
    "TscPrograms",        "TscFunctions",       "TscProgramFunctions",
    "TscProgramObjects",  "TscStatus",          "TssConfiguration",
    "TddColumns",         "TddMessages",        "TbsOrganizationTypes",
    "TbsOrganizations",   "TbsEmployees",       "TbsVIPtypes",
    "TbsVipCustomers",    "TbsBankAccounts",    "TbsPackages",
    "TbsBrands",          "TbsClasses",         "TbsColors",
    "TbsHeelPieces",      "TbsIngredients",     "TbsRejectReasons",
    "TbsRejectTypes",     "TbsSettleMethods",   "TbsShoeTrees",
    "TbsSizes",           "TbsUnits",           "TbsSeasons",
    "TbsGroups",          "TbsGroupSizes",      "TbsStyles",
    "TbsStyleColors",     "TbsProducts",        "TslCustomerTypes",
    "TslCustomers",       "TslSalePrice",       "TprSupplierTypes",
    "TprSuppliers",       "TstWarehouses",      "TstWarehouseOrgs",
    "TstStockInTypes",    "TstStockOutTypes",   "TacGatheringKinds",
    "TacPayingKinds",     "TacClosingMonthly",  "TacPayingGatheringTypes",
};

// Tables whose key is typed or fixed by the trade rather than a new GUID.
const std::pair<const char*, const char*> kTextKeys[] = {
    {"TscModules", "moduleName"},  {"TscPrograms", "programName"}, {"TscFunctions", "functionName"},
    {"TscStatus", "status"},       {"TddColumns", "columnName"},   {"TddMessages", "messageNo"},
    {"TssConfiguration", "aspID"}, {"TsrASPCustomers", "aspID"},
};

TEST(ProductSchema, EveryTableBeginsWithItsKey)
{
    for (const TableSpec& table : Product().Tables()) {
        const ColumnSpec& key = table.Key();
        // The list decides which rule applies: "TscModules" is found, so its key must be
        // "moduleName" and no GUID, while "TbsColors" is not, so its key must be a GUID whose name
        // ends in "ID" in any case. A new table with a typed key therefore needs an entry in
        // kTextKeys.
        const auto textKey = std::ranges::find_if(kTextKeys, [&](const auto& k) { return table.name == k.first; });
        if (textKey != std::end(kTextKeys)) {
            EXPECT_EQ(key.name, textKey->second) << table.name;
            EXPECT_FALSE(key.guid) << table.name;
        } else {
            EXPECT_TRUE(key.guid && key.name.endsWith("ID", Qt::CaseInsensitive)) << Where(table, key);
        }
        EXPECT_EQ(key.type, FieldType::Text) << Where(table, key);
        EXPECT_TRUE(key.defaultValue.IsNull() && !key.password) << Where(table, key);
        // Only lines that arrive by position may leave their key to the server.
        EXPECT_TRUE(!key.serverKept || !table.master.isEmpty()) << Where(table, key);
        EXPECT_FALSE(table.keyless) << table.name;
    }
}

TEST(ProductSchema, NamesAreUniqueWithoutRegardToCase)
{
    QSet<QString> tables;
    for (const TableSpec& table : Product().Tables()) {
        EXPECT_FALSE(tables.contains(table.name.toLower())) << table.name;
        tables.insert(table.name.toLower());
        // Starts empty for each table, as the same column name may well stand in several tables;
        // "aspID" does.
        QSet<QString> columns;
        for (const ColumnSpec& column : table.columns) {
            EXPECT_FALSE(columns.contains(column.name.toLower())) << Where(table, column);
            columns.insert(column.name.toLower());
        }
    }
    // The constructor itself must refuse names that differ only in case, so such a schema cannot
    // be built at all.
    EXPECT_THROW(Schema({{.name = "TbsColors", .columns = {{.name = "colorID"}}},
                         {.name = "tbscolors", .columns = {{.name = "colorID"}}}}),
                 Error);
}

TEST(ProductSchema, DetailsNameTheirMasterAndItsKey)
{
    // Counted so that the test cannot pass by finding no detail table to check.
    int details = 0;
    for (const TableSpec& table : Product().Tables()) {
        if (table.master.isEmpty()) {
            EXPECT_TRUE(table.masterKey.isEmpty()) << table.name;
            continue;
        }
        ++details;
        // The lookup is followed by a comparison of the exact name, so a master spelled in another
        // case is reported however the lookup treats case.
        const TableSpec* master = Product().Find(table.master);
        ASSERT_NE(master, nullptr) << table.name << " names " << table.master;
        EXPECT_EQ(master->name, table.master) << table.name;
        EXPECT_NE(master, &table);
        EXPECT_TRUE(SameText(master->Key().name, table.masterKey)) << table.name;
        // The index must be at least 1: -1 means that the detail has no such column, and 0 is the
        // place of its own key, which cannot also point to the master.
        const int shared = table.FindColumn(table.masterKey);
        ASSERT_GE(shared, 1) << table.name;
        EXPECT_TRUE(table.columns[shared].guid) << table.name;
        EXPECT_EQ(master->global, table.global) << table.name;
    }
    EXPECT_GT(details, 0);
}

TEST(ProductSchema, TenantTablesCarryTheTenantAndGlobalOnesAreTheEight)
{
    QStringList globals;
    for (const TableSpec& table : Product().Tables()) {
        const int aspID = table.FindColumn(u"aspID");
        // A global table must have no tenant column, and must be read-only and cached as well.
        // Being cached, it also has to stand in kClientSpellings, so a new global table means an
        // entry in both lists.
        if (table.global) {
            globals << table.name;
            EXPECT_EQ(aspID, -1) << table.name;
            EXPECT_TRUE(table.readOnly && table.cached) << table.name;
            continue;
        }
        // Index 0 is allowed here, unlike for a master's key: in "TssConfiguration" and
        // "TsrASPCustomers" the tenant column is the key itself. The assertion ends the test
        // before a -1 could be used as an index below.
        ASSERT_GE(aspID, 0) << table.name;
        EXPECT_EQ(table.columns[aspID].name, "aspID") << table.name;
        EXPECT_EQ(table.columns[aspID].type, FieldType::Text) << table.name;
        EXPECT_FALSE(table.columns[aspID].guid || table.columns[aspID].unique) << table.name;
    }
    EXPECT_THAT(globals, UnorderedElementsAreArray(kGlobalTables));
}

TEST(ProductSchema, CachedTablesAreSpelledAsClientsAskForThemAndCarryTheirVersion)
{
    QStringList cached;
    for (const TableSpec& table : Product().Tables()) {
        const int version = table.FindColumn(u"Version");
        // The rule holds both ways: a cached table needs the version column, and a table that is
        // not cached must not have one.
        if (!table.cached) {
            EXPECT_EQ(version, -1) << table.name;
            continue;
        }
        cached << table.name;
        ASSERT_GE(version, 0) << table.name;
        const ColumnSpec& column = table.columns[version];
        EXPECT_EQ(column.name, "Version") << table.name;
        EXPECT_TRUE(column.type == FieldType::Integer && column.serverKept) << table.name;
    }
    // Compares exact spellings in any order, so a table that is newly cached, no longer cached or
    // respelled fails until the client list agrees.
    EXPECT_THAT(cached, UnorderedElementsAreArray(kClientSpellings));
    for (const char* uncached : {"TslVIPPresents", "TbsPictures", "TmlMessages", "TsrASPCustomers", "TscLog"})
        EXPECT_FALSE(Product().Find(QString(uncached))->cached) << uncached;
}

TEST(ProductSchema, ColumnsAreDeclaredConsistently)
{
    for (const TableSpec& table : Product().Tables()) {
        for (const ColumnSpec& column : table.columns) {
            const QString where = Where(table, column);
            const Field field{.name = column.name, .type = column.type, .size = column.size};
            // The default must come back from the field unchanged. One that the field refuses
            // gives no value and one that it alters gives another, and both differ from the
            // declared default.
            if (!column.defaultValue.IsNull()) {
                EXPECT_EQ(Fit(field, column.defaultValue), column.defaultValue) << where;
            }
            // The text form of a GUID in braces has 32 hexadecimal digits, 4 dashes and 2 braces,
            // 38 characters in all.
            if (column.guid) {
                EXPECT_TRUE(column.type == FieldType::Text && column.size == 38) << where;
            }
            // The key is told by its address, which works because the loop and Key() both refer to
            // the column inside the same table.
            if (column.unique) {
                EXPECT_TRUE(column.type == FieldType::Text && &column != &table.Key()) << where;
            }
            if (column.password) {
                EXPECT_TRUE(column.type == FieldType::Text && column.size == 0 && !column.unique) << where;
            }
            // Leading zeros, dashes and extensions are part of a number.
            for (const char* phone : {"tel", "fax", "postcode", "mobile", "AndTel"}) {
                // Compares the end of the name without regard to case, so a column with a prefix
                // before "Tel" or "Fax" is held to the rule too.
                if (column.name.endsWith(phone, Qt::CaseInsensitive)) {
                    EXPECT_EQ(column.type, FieldType::Text) << where;
                }
            }
        }
        for (const QString& writable : table.clientWritable) {
            const int column = table.FindColumn(writable);
            ASSERT_GE(column, 0) << table.name << " lets clients write " << writable;
            // An entry lifts a restriction, so there must be one to lift: either the whole table
            // is read-only or the server keeps that column.
            EXPECT_TRUE(table.readOnly || table.columns[column].serverKept) << table.name << "." << writable;
        }
    }
}

TEST(ProductSchema, KeepsTheRulesOfWhoWritesWhat)
{
    QStringList passwords;
    QStringList readOnly;
    for (const TableSpec& table : Product().Tables()) {
        for (const ColumnSpec& column : table.columns)
            if (column.password)
                passwords << Where(table, column);
        // Global tables are left out because another test already requires each of them to be
        // read-only.
        if (table.readOnly && !table.global)
            readOnly << table.name;
    }
    EXPECT_THAT(passwords, UnorderedElementsAreArray(
                               {"TscUsers.password", "TsrASPCustomers.password", "TbsVipCustomers.password"}));
    EXPECT_THAT(readOnly, UnorderedElementsAreArray({"TscUsers", "TscRoles", "TscRoleUsers", "TscUserPermissions",
                                                     "TscRolePermissions", "TstStockJournal", "TacPartnerJournal",
                                                     "TacAccountJournal", "TacClosingMonthly"}));
    EXPECT_THAT(Product().Find(u"TscUsers")->clientWritable, UnorderedElementsAreArray({"lastSucceded", "lastFailed"}));

    const TableSpec& tenants = *Product().Find(u"TsrASPCustomers");
    // The default is the GUID that stands for no customer, which is also why this column is
    // excused in kNoReference.
    EXPECT_EQ(tenants.columns[tenants.FindColumn(u"CustomerID")].defaultValue, Value(kNoneGuid));
}

// The keys that name no row of a table of the tenant's database, and why.
const std::pair<const char*, const char*> kNoReference[] = {
    {"TbsStyles.pic", "the picture window stores and deletes the style's picture at will"},
    {"TsrASPCustomers.CustomerID", "the register describes other tenants, and the all-nines GUID names none"},
    {"TstStockJournal.billID", "an entry names the bill that booked it, of any kind"},
    {"TstStockJournal.lineID", "an entry names the line that booked it, of any kind of bill"},
    {"TacPartnerJournal.billID", "an entry names the bill that booked it, of any kind"},
    {"TacPartnerJournal.sourceID", "an entry names the bill it settles or offsets, of any kind"},
    {"TacAccountJournal.billID", "an entry names the bill that booked it, of any kind"},
};

TEST(ProductSchema, EveryReferenceNamesATablesKey)
{
    QStringList unreferenced;
    for (const TableSpec& table : Product().Tables()) {
        // Starts after the key, which is usually a GUID itself and would otherwise be listed as a
        // key without a reference.
        for (int i = 1; i < table.columns.size(); ++i) {
            const ColumnSpec& column = table.columns[i];
            const QString where = Where(table, column);
            if (column.references.isEmpty()) {
                if (column.guid)
                    unreferenced << where;
                continue;
            }
            const TableSpec* target = Product().Find(column.references);
            ASSERT_NE(target, nullptr) << where << " refers to " << column.references;
            EXPECT_EQ(target->name, column.references) << where;
            // Both ends must be GUIDs, so a table whose key is typed cannot be the target of a
            // reference.
            EXPECT_TRUE(column.guid && target->Key().guid) << where << " holds a key of " << target->name;
            EXPECT_FALSE(target->global || target->keyless) << where;
            // A detail's column that carries the master's key must refer to that master and not to
            // some other table.
            if (!table.master.isEmpty() && SameText(column.name, table.masterKey)) {
                EXPECT_EQ(target->name, table.master) << where;
            }
        }
    }
    QStringList excused;
    for (const auto& [where, why] : kNoReference)
        excused << where;
    // An excuse also fails once its column has gained a reference or is gone, so the list cannot
    // keep stale entries.
    EXPECT_THAT(unreferenced, UnorderedElementsAreArray(excused));
}

TEST(ProductSchema, AReferenceNamedLikeOneTablesKeyFindsThatTable)
{
    std::vector<TableSpec> tables{
        Tenant("TbsColors", {Key("colorID")}),
        Tenant("TbsShades", {Key("shadeID"), Ref("COLORID"), Ref("toneID"), Ref("lotID"), Ref("parent").To("TbsShades"),
                             Ref("colorMix").To("TbsColors")}),
        Tenant("TbsLots", {Key("lotID")}),
        Tenant("TbsDyeLots", {Key("LOTid")}),
        Keyed("TsrShades", {TextKey("aspID", 50), Ref("colorID")}, {.registersTenants = true}),
    };
    // Fills in the references in place. "COLORID" finds "TbsColors" despite its case, "toneID"
    // matches no key, and "lotID" matches the keys of both "TbsLots" and "TbsDyeLots" and so stays
    // empty. Targets given with To() are kept, and the table that registers tenants gets none,
    // although its "colorID" has a match.
    FindReferences(tables);
    QStringList found;
    for (const TableSpec& table : tables)
        for (const ColumnSpec& column : table.columns)
            found << column.name + "=" + column.references;
    // The order is that of the declarations, with the "aspID" that Tenant() puts right after the
    // key. Keyed() adds none, so the last table shows only its own two columns.
    EXPECT_EQ(found, (QStringList{"colorID=", "aspID=", "shadeID=", "aspID=", "COLORID=TbsColors",
                                  "toneID=", "lotID=", "parent=TbsShades", "colorMix=TbsColors",
                                  "lotID=", "aspID=", "LOTid=", "aspID=", "aspID=", "colorID="}))
        << "no table's key is toneID, and two are lotID";
}

TEST(ColumnCaptions, CaptionEveryColumnOnce)
{
    // Names from all tables go into one set, in lower case, because a caption belongs to a column
    // name and serves each table that has it.
    QSet<QString> columns;
    for (const TableSpec& table : Product().Tables())
        for (const ColumnSpec& column : table.columns)
            columns.insert(column.name.toLower());
    // A report's own field is captioned among the reports' only while no table has a column of that name.
    QSet<QString> reportFields;
    for (const QString& field : ReportFieldNames()) {
        EXPECT_FALSE(columns.contains(field.toLower())) << field << " is a column: caption it with the columns";
        reportFields.insert(field.toLower());
    }

    const TableSpec& dictionary = *Product().Find(u"TddColumns");
    // Used with an index from FindColumn(), so the fields must stand in the same order as the
    // dictionary's columns.
    const QList<Field> fields = dictionary.Fields();
    QSet<QString> captioned;
    // Empty before the first row, so any name sorts after it. From then on the order must rise
    // strictly, which puts a short name before the longer ones that begin with it: "size" comes
    // before "sizeID", and a search for "size" meets its own caption first.
    QString previous;
    for (const TableRow& row : ColumnCaptionRows()) {
        EXPECT_EQ(row.table, "TddColumns");
        const QString name = row.Get(u"columnName").Text();
        EXPECT_FALSE(captioned.contains(name.toLower())) << name;
        EXPECT_TRUE(columns.contains(name.toLower()) || reportFields.contains(name.toLower()))
            << name << " is no column and no report's field";
        EXPECT_FALSE(row.Get(u"dscCn").Text().isEmpty()) << name;
        for (const auto& [column, value] : row.values)
            EXPECT_TRUE(Fit(fields[dictionary.FindColumn(column)], value)) << name;
        // Windows take the first caption whose name begins with the one they ask for.
        EXPECT_TRUE(CompareText(previous, name) < 0) << name;
        previous = name;
        captioned.insert(name.toLower());
    }
    // The other direction of the check: the rows above had to name known columns or fields, and
    // here each column must have been named by a row. The failure shows the name in lower case, as
    // the set holds it.
    for (const QString& column : columns)
        EXPECT_TRUE(captioned.contains(column)) << column << " has no caption";
}

} // namespace
} // namespace pellora::server::tables
