#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// System initialisation, messages, the tenant register and the monthly closing. Their codes begin with "L".
std::vector<CatalogProgram> SystemPrograms()
{
    return {
        // The set-up saves the tenant's configuration, which is one row to change.
        Form("L01", "系统初始化", "SystemInit", "F04"),
        Form("L02", "信息发布", "TmlMessages", kTableFunctions),
        // The operator's tenant alone keeps the register.
        Form("L03", "公司注册", "TsrASPCustomers", kTableFunctions),
        // The closing freezes every bill of the month, as an audit freezes one: whoever may close a month holds the
        // right to audit under it.
        Form("L04", "期末结帐", "SPacClosingCheckMonthly", "F07"),
    };
}

} // namespace pellora::server::tables
