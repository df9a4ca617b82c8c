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
        Form("F07", "门店日结", "SPrtChainsDaily", "F07"),
        Report("F10", "VIP消费汇总", "SPrtVIPsales"),
        Report("F11", "VIP消费明细", "SPrtVIPsaleDetails"),
        Report("F12", "收银员交款汇总", "SPrtCashierWorks"),
        Report("F13", "收银员交款明细", "SPrtCashierWorkDetails"),
        Report("F14", "零售单据查询", "SPrtBillAll"),
        Report("F15", "零售毛利", "SPrtGrossProfit"),
        Report("F16", "营业员业绩", "SPrtSalespersonPerformance"),
        Report("F17", "零售畅销排行", "SPrtSalesList"),
    };
}

} // namespace pellora::server::tables
