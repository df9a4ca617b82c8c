#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// The till, retail returns, cashiers' cash, the retail reports and the daily closing. Their codes begin with "F".
std::vector<CatalogProgram> RetailPrograms()
{
    return {
        // The till sells over the counter and has no rights of its own beyond being opened.
        Form("F02", "前台收银", "TrtSale", "F03"),
        Form("F03", "零售退货", "TrtRejects", kBillFunctions),
        Form("F04", "收银借款", "TrtCashierBorrowing", kBillFunctions),
        Form("F05", "收银缴款", "TrtCashierReturning", kBillFunctions),
    };
}

} // namespace pellora::server::tables
