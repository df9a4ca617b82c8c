/*
 * Declares the tables behind login and permissions: users, roles, the rights of each, the
 * product's programs and functions, and a log. A right is a pair of program name and function
 * name, held either by a user directly or by a role, and role membership links the two. Tenant
 * data and product data are kept apart by the builder used: the Global tables carry no tenant, and
 * TscStatus among them is filled from the product's shipped rows. Those rows are matched by the
 * table's first column, so its key must stay first.
 */
#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

// Users, roles and rights are the administration's: clients read them to log in and to test permissions, and write
// only the two login times. The programs, modules and functions are the product's own, the same for every tenant.
std::vector<TableSpec> SecurityTables()
{
    // Only TscRoles takes these options unchanged; the other tables repeat both flags because they
    // add a master table or columns that a client may write.
    const TableOptions rights{.cached = true, .readOnly = true};
    return {
        MasterData("TscUsers",
                   {Key("userID"), Name("userName").Unique(), Text("password").Password(), Ref("empID"),
                    Flag("isAdmin"), Moment("lastSucceded"), Moment("lastFailed"), Text("remark")},
                   {.cached = true, .readOnly = true, .clientWritable = {"lastSucceded", "lastFailed"}}),
        MasterData("TscRoles", {Key("roleID"), Name("roleName").Unique(), Text("remark")}, rights),
        Tenant("TscRoleUsers", {Key("roleUserID"), Ref("roleID"), Ref("userID").To("TscUsers")},
               {.cached = true, .readOnly = true, .master = "TscUsers", .masterKey = "userID"}),
        Tenant(
            "TscUserPermissions",
            {Key("userPermissionID"), Ref("userID").To("TscUsers"), Text("programName", 10), Text("functionName", 10)},
            {.cached = true, .readOnly = true, .master = "TscUsers", .masterKey = "userID"}),
        Tenant("TscRolePermissions",
               {Key("rolePermissionID"), Ref("roleID"), Text("programName", 10), Text("functionName", 10)},
               {.cached = true, .readOnly = true, .master = "TscRoles", .masterKey = "roleID"}),

        Global("TscModules", {TextKey("moduleName", 20), Name("moduleDsc"), Whole("orderBy")}),
        Global("TscPrograms", {TextKey("programName", 10), Name("programDsc"), Text("moduleName", 20),
                               Text("programType", 1), Whole("orderBy")}),
        Global("TscFunctions", {TextKey("functionName", 10), Name("functionDsc")}),
        Global("TscProgramFunctions", {Key("programFunctionID"), Text("programName", 10), Text("functionName", 10)}),
        Global("TscProgramObjects",
               {Key("programObjectID"), Text("programName", 10), Text("ObjectType", 1), Name("objectName")}),
        Global("TscStatus", {TextKey("status", 1), Name("statusName", 20)}),

        Tenant("TscLog", {Key("logID"), Name("userName"), Name("computerName"), Moment("dateLogged").Stamped()}),
    };
}

} // namespace pellora::server::tables
