/*
 * Fills the permission tables of the example chain with four roles and five logins. Each role is
 * written first and its grants after it, because a TscRolePermissions row needs the key that the
 * role's own insert returns. The logins follow once all the roles are in, since they find their
 * role by name through seed.Key. All rows are written under one and the same Entry.
 */
#include "server/seed/stages.h"

#include "server/store/tables/tables.h"

namespace pellora::server::seed {
namespace {

/// What a role may do in one program: its function codes, separated by blanks. F03 insert, F04 edit, F05 delete,
/// F06 print, F07 audit, F08 undo audit, F12 close; F10 and F13 narrow a search to the user's own documents or to
/// those of the user's organisation.
struct Grant {
    // Goes into programName as it stands. AddAlerts picks its logins by 'H02' in that column, so a
    // role that gains or loses H02 here also gains or loses its alert settings.
    const char* program;
    const char* functions;
};

// The name serves twice: it is stored as roleName, and AddUsers finds the role again by it when it
// ties a login to its role. User::role must therefore repeat it character for character.
struct Role {
    const char* name;
    const char* remark;
    // The list does not own its grants; it refers to an array that lives as long as the Role it
    // was initialised in. That holds for the constants in kRoles, but a copied Role must not
    // outlive its original.
    std::initializer_list<Grant> grants;
};

// For records that a role may enter, change and print, but neither delete nor audit.
const char* const kKeep = "F03 F04 F06";
const char* const kRead = "F06";

const Role kRoles[] = {
    {"采购员",
     "总部商品采购：款式与货品、供应商、采购单据",
     {{"B10", "F03 F04 F05 F06"},
      {"B01", kKeep},
      {"B02", kKeep},
      {"B03", kKeep},
      {"B04", kKeep},
      {"B05", kKeep},
      {"B06", kKeep},
      {"B08", kKeep},
      {"A05", kKeep},
      {"A06", kKeep},
      {"C03", "F03 F04 F05 F06 F07 F08 F12"},
      {"C04", "F03 F04 F05 F06"},
      {"C05", "F03 F04 F05 F06"},
      {"C06", kRead},
      {"C07", kRead},
      {"C08", kRead},
      {"C09", kRead},
      {"C10", kRead},
      {"C11", kRead},
      {"C12", kRead},
      {"C13", kRead},
      {"C14", kRead},
      {"E22", kRead},
      {"E23", kRead},
      {"J01", kRead},
      {"J02", kRead},
      {"J03", kRead},
      {"J04", kRead},
      {"J05", kRead},
      {"H01", "F04"},
      {"H02", kRead},
      {"L02", kRead}}},
    {"仓管员",
     "配送中心：收货、退厂、出入库、调拨、盘点、配送发货",
     {{"C04", "F03 F04 F05 F06 F07 F08"},
      {"C05", "F03 F04 F06 F07"},
      {"E03", "F03 F04 F05 F06 F07 F08"},
      {"E04", "F03 F04 F05 F06 F07 F08"},
      {"E05", "F03 F04 F05 F06 F07 F08"},
      {"E06", "F03 F04 F05 F06 F07"},
      {"G03", "F03 F04 F05 F06 F07"},
      {"G04", "F03 F04 F05 F06 F07 F08"},
      {"D06", "F03 F04 F06 F07"},
      {"A01", kRead},
      {"E15", kRead},
      {"E16", kRead},
      {"E17", kRead},
      {"E18", kRead},
      {"E19", kRead},
      {"E20", kRead},
      {"E21", kRead},
      {"E22", kRead},
      {"E23", kRead},
      {"G13", kRead},
      {"G14", kRead},
      {"J01", kRead},
      {"J02", kRead},
      {"J03", kRead},
      {"H01", "F04"},
      {"H02", kRead},
      {"L02", kRead}}},
    {"店长",
     "店铺经营：收银、退货、收银借款与缴款审核、补货与退货申请、盘点、会员",
     {{"F02", "F03"},
      {"F03", "F03 F04 F05 F06 F07 F08 F13"},
      {"F04", "F03 F04 F06 F07"},
      {"F05", "F03 F04 F06 F07"},
      {"F07", "F07"},
      {"G01", "F03 F04 F05 F06 F07 F13"},
      {"G05", "F03 F04 F05 F06 F07 F13"},
      {"G06", "F03 F04 F05 F06 F07 F13"},
      {"G08", "F03 F04 F05 F06 F07 F13"},
      {"E05", "F03 F04 F06 F07"},
      {"E06", "F03 F04 F06"},
      {"A10", kKeep},
      {"A11", kKeep},
      {"F10", kRead},
      {"F11", kRead},
      {"F12", kRead},
      {"F13", kRead},
      {"F14", kRead},
      {"F15", kRead},
      {"F16", kRead},
      {"F17", kRead},
      {"G10", kRead},
      {"G14", kRead},
      {"G15", kRead},
      {"E22", kRead},
      {"E23", kRead},
      {"D02", "F03 F04 F05"},
      {"J01", kRead},
      {"J02", kRead},
      {"J03", kRead},
      {"J04", kRead},
      {"J06", kRead},
      {"H01", "F04"},
      {"H02", kRead},
      {"L02", kRead}}},
    {"营业员",
     "店铺收银：零售、零售退货、收银缴款、登记会员",
     {{"F02", "F03"},
      {"F03", "F03 F04 F06 F10"},
      {"F05", "F03 F06 F10"},
      {"A10", "F03 F06"},
      {"F16", kRead},
      {"F17", kRead},
      {"L02", kRead}}},
};

struct User {
    QString login;
    const char* employee;
    const char* role;
    const char* remark;
};

} // namespace

// The employees must already be in TbsEmployees, because empID is looked up there by name. The
// same password value is stored for all five logins.
void AddUsers(Seeder& seed, const QString& password)
{
    const User users[] = {
        {kBuyer, "陈静", "采购员", "总部采购经理"},
        {kWarehouseKeeper, "李伟", "仓管员", "华南配送中心仓库主管"},
        {kShopManager, "黄丽", "店长", "广州天河店店长"},
        {kShopClerk, "赵敏", "营业员", "广州天河店收银"},
        {kOtherShopClerk, "王芳", "营业员", "上海南京路店收银"},
    };
    const Entry entry{tables::kAdministrator, seed.At(kSetUpBegins + 4, QTime(11, 0))};
    for (const Role& role : kRoles) {
        const QString roleID =
            seed.Add("TscRoles", role.name, {{"roleName", role.name}, {"remark", role.remark}}, entry);
        // One row is written for each code: "F03 F04 F06" gives three rows for the program.
        // Skipping empty parts keeps a doubled or trailing blank from adding a row with an empty
        // functionName.
        for (const Grant& grant : role.grants)
            for (const QString& function : QString(grant.functions).split(' ', Qt::SkipEmptyParts))
                seed.Add("TscRolePermissions", {},
                         {{"roleID", roleID}, {"programName", grant.program}, {"functionName", function}}, entry);
    }
    // The login goes in before its TscRoleUsers row, which needs the userID returned here.
    for (const User& user : users) {
        const QString userID = seed.Add("TscUsers", user.login,
                                        {{"userName", user.login},
                                         {"password", password},
                                         {"empID", seed.Key("TbsEmployees", QString(user.employee))},
                                         {"isAdmin", false},
                                         {"remark", user.remark}},
                                        entry);
        seed.Add("TscRoleUsers", {}, {{"roleID", seed.Key("TscRoles", QString(user.role))}, {"userID", userID}}, entry);
    }
}

} // namespace pellora::server::seed
