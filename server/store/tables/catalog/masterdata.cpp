#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Styles and products, size groups, organisations, employees, VIP customers and their gifts, bank accounts and the code
// tables. Their codes begin with "B", and with "A" for organisations, employees, VIP customers, settle methods and bank
// accounts.
std::vector<CatalogProgram> MasterDataPrograms()
{
    return {
        Form("A03", "公司机构", "TbsOrganizations", kTableFunctions),
        Form("A04", "员工资料", "TbsEmployees", kTableFunctions),
        Form("A10", "Vip资料", "TbsVIPCustomers", kTableFunctions),
        Form("A11", "赠品管理", "TslVIPPresents", kTableFunctions),
        Form("A15", "银行帐户", "TbsBankAccounts", kTableFunctions),
        Form("A16", "包装资料", "TbsPackages", kTableFunctions),
        // The styles, the size groups and the code tables.
        Form("B10", "款式资料", "TbsStyles", kTableFunctions),
        Form("B02", "尺码组资料", "TbsGroups", kTableFunctions),
        Form("B01", "类别资料", "TbsClasses", kTableFunctions),
        Form("B03", "单位资料", "TbsUnits", kTableFunctions),
        Form("B04", "品牌资料", "TbsBrands", kTableFunctions),
        Form("B05", "面料资料", "TbsIngredients", kTableFunctions),
        Form("B06", "颜色资料", "TbsColors", kTableFunctions),
        Form("B07", "鞋跟资料", "TbsHeelPieces", kTableFunctions),
        Form("B08", "尺码资料", "TbsSizes", kTableFunctions),
        Form("B09", "楦头资料", "TbsShoeTrees", kTableFunctions),
        Form("B11", "季节资料", "TbsSeasons", kTableFunctions),
        Form("A09", "Vip类别", "TbsVIPtypes", kTableFunctions),
        Form("A14", "结算方式", "TbsSettleMethods", kTableFunctions),
        Form("A21", "机构类别", "TbsOrganizationTypes", kTableFunctions),
        Form("A22", "退货原因", "TbsRejectReasons", kTableFunctions),
        Form("A23", "退货类型", "TbsRejectTypes", kTableFunctions),
    };
}

} // namespace pellora::server::tables
