/*
 * Supplies a small fixed set of modules, programs, windows and role grants, and writes such a set
 * into one tenant's database. The rows are plain data, so a test can alter what
 * TestModulePrograms() returns before passing it to AddProgramRows(). That function reaches the
 * database through the product's store and inserts the four lists with one Writer inside one
 * transaction. The roles that the grants name must already exist there.
 */
#include "tests/support/programs/programs.h"

#include "platform/error.h"
#include "platform/values/guid.h"
#include "server/service/product.h"
#include "server/service/server_folder.h"
#include "server/store/writer.h"

namespace pellora::testing {

// The lists join by name: "T03" lies in module "qxTestUnits" and opens "TestUnits". The order
// numbers restart within each module, so "T01" and "T03" both have 1.
ProgramRows TestModulePrograms()
{
    return {
        .modules = {{"qxTestCodes", "测试资料", 1}, {"qxTestUnits", "测试单位", 2}},
        .programs = {{"T01", "颜色资料", "qxTestCodes", "F", 1},
                     {"T02", "尺码资料", "qxTestCodes", "F", 2},
                     {"T03", "单位资料", "qxTestUnits", "F", 1}},
        .objects = {{"T01", "M", "TestColors"}, {"T02", "M", "TestSizes"}, {"T03", "M", "TestUnits"}},
        .grants = {{"营业员", "T01", "F03"}, {"营业员", "T01", "F04"}, {"店长", "T01", "F03"}, {"店长", "T02", "F03"}},
    };
}

// An unknown tenant throws before a database is opened.
void AddProgramRows(const QString& serverData, const QString& tenant, const ProgramRows& rows)
{
    using server::Writer;
    const server::Product& product = server::Product::Get();
    const std::unique_ptr<server::TenantStore> store = product.OpenStore(server::ServerFolder(serverData));
    const std::optional<QString> aspID = store->Find(tenant);
    if (!aspID)
        throw Error("没有公司 " + tenant);
    const std::unique_ptr<server::Database> database = store->Open(*aspID);
    Writer writer(*database, store->GetSchema(), *aspID, Writer::Author::Server);
    // Declared after the connection, so that it is destroyed first, while the connection is still
    // there to roll back on.
    server::Transaction transaction(*database);

    for (const ModuleRow& module : rows.modules)
        writer.Insert(
            writer.TableNamed(u"TscModules"),
            {{"moduleName", module.moduleName}, {"moduleDsc", module.moduleDsc}, {"orderBy", qint64(module.orderBy)}});
    for (const ProgramRow& program : rows.programs)
        writer.Insert(writer.TableNamed(u"TscPrograms"), {{"programName", program.programName},
                                                          {"programDsc", program.programDsc},
                                                          {"moduleName", program.moduleName},
                                                          {"programType", program.programType},
                                                          {"orderBy", qint64(program.orderBy)}});
    // These rows bring no id of their own, so each gets a fresh one here, as do the permissions
    // below.
    for (const ProgramObjectRow& object : rows.objects)
        writer.Insert(writer.TableNamed(u"TscProgramObjects"), {{"programObjectID", NewGuid()},
                                                                {"programName", object.programName},
                                                                {"ObjectType", object.objectType},
                                                                {"objectName", object.objectName}});
    // A grant names its role, but the permission row stores the role's id, so each name is looked
    // up first.
    for (const RoleGrant& grant : rows.grants) {
        const Table role =
            database->Query("select roleID from TscRoles where roleName = ?", {grant.roleName}, {{"roleID"}});
        // By now the modules, programs and objects are inserted; throwing before the commit drops
        // them too.
        if (role.RowCount() == 0)
            throw Error("没有角色 " + grant.roleName);
        writer.Insert(writer.TableNamed(u"TscRolePermissions"), {{"rolePermissionID", NewGuid()},
                                                                 {"aspID", *aspID},
                                                                 {"roleID", role.At(0, 0)},
                                                                 {"programName", grant.programName},
                                                                 {"functionName", grant.functionName}});
    }
    transaction.Commit();
}

} // namespace pellora::testing
