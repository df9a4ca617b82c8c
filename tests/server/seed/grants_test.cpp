// The rights that the sample chain's roles are granted, against the programs of the product's catalog.

#include "server/seed/sample_chain.h"

#include "server/store/tables/catalog/catalog.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

#include <iostream>
#include <map>
#include <set>

namespace pellora::server::seed {
namespace {

class SampleGrants : public testing::DatabaseTest {};

/// Each grant of the sample chain as "role program function".
QStringList Grants(TenantStore& store, const QString& tenant)
{
    const std::unique_ptr<Database> database = store.Open(tenant);
    const Table grants = database->Query("SELECT r.roleName, p.programName, p.functionName FROM TscRolePermissions p "
                                         "JOIN TscRoles r ON r.roleID = p.roleID",
                                         {}, {{"role"}, {"program"}, {"function"}});
    QStringList found;
    for (int row = 0; row < grants.RowCount(); ++row)
        found << QString("%1 %2 %3").arg(grants.At(row, 0).Text(), grants.At(row, 1).Text(), grants.At(row, 2).Text());
    return found;
}

// A grant of a program of the catalog names a function that the program offers. A grant of a program that the catalog
// lacks yet waits for its module: many modules share a letter, and a module comes in several steps, so nothing but the
// catalog itself tells which of its programs are built. The test names the grants that wait.
TEST_P(SampleGrants, NameFunctionsThatTheirProgramsOfferAndWaitForTheProgramsStillToCome)
{
    const Schema schema = tables::TenantSchema();
    TenantStore store(ServerLocation(), schema, tables::TenantMigrations(schema), UniquePrefix());
    store.Create("Zero");
    {
        const std::unique_ptr<Database> database = store.Open(u"Zero");
        Writer writer(*database, schema, "Zero", Writer::Author::Server);
        tables::WriteNewTenant(writer, "总公司", "Secret-1");
    }
    AddSampleChain(store, "Zero", "Secret-1");
    const QStringList grants = Grants(store, "Zero");
    ASSERT_FALSE(grants.isEmpty());

    const tables::Catalog catalog = tables::ProductCatalog();
    std::set<QString> functions;
    for (const tables::CatalogFunction& function : catalog.functions)
        functions.insert(function.code);
    std::set<QString> modules;
    for (const tables::CatalogModule& module : catalog.modules)
        modules.insert(module.letter);
    std::map<QString, QStringList> offered;
    for (const tables::CatalogProgram& program : catalog.programs)
        offered[program.code] = program.functions.split(' ', Qt::SkipEmptyParts);

    static const QRegularExpression kCode("^[A-Z][0-9]{2}$");
    std::map<QString, std::set<QString>> waiting;
    for (const QString& grant : grants) {
        const QString program = grant.section(' ', 1, 1);
        const QString function = grant.section(' ', 2, 2);
        EXPECT_TRUE(functions.contains(function)) << grant.toStdString() << ": no such function";
        if (const auto found = offered.find(program); found != offered.end())
            EXPECT_TRUE(found->second.contains(function)) << grant.toStdString() << ": the program does not offer it";
        else if (!kCode.match(program).hasMatch() || !modules.contains(program.left(1)))
            ADD_FAILURE() << grant.toStdString() << ": no program of the catalog can have this code";
        else
            waiting[program.left(1)].insert(program);
    }
    for (const auto& [module, programs] : waiting) {
        const QStringList codes(programs.begin(), programs.end());
        std::cout << "Grants waiting for programs of module " << module.toStdString() << ": "
                  << codes.join(' ').toStdString() << '\n';
    }
}

// What the grants name does not depend on the database.
INSTANTIATE_TEST_SUITE_P(, SampleGrants, ::testing::Values(Dialect::Sqlite), testing::DialectName);

} // namespace
} // namespace pellora::server::seed
