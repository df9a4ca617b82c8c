#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Sale orders, deliveries and returns, customers and their types, sale prices and their adjustment, sale targets and
// the sale reports. Their codes begin with "D", and with "A" for customers and their types.
std::vector<CatalogProgram> SalePrograms()
{
    return {
        Form("A07", "客户类别", "TslCustomerTypes", kTableFunctions),
        Form("A08", "客户资料", "TslCustomers", kTableFunctions),
        Form("D01", "销售价格", "TslSalePrice", kTableFunctions),
        // Planned per day of a month, for an organisation's children or its employees.
        Form("D02", "销售目标", "TslOrgSaleTargets", "F03 F04 F05"),
        Form("D05", "销售订单", "TslOrders", kBillFunctions),
        Form("D06", "销售发货", "TslDelivery", kBillFunctions),
        Form("D07", "销售退货", "TslRejects", kBillFunctions),
        Report("D20", "销售单据查询", "SPslBillAll"),
        Report("D21", "客户销售汇总", "SPslCustomerSale"),
        Report("D22", "客户销售明细", "SPslCustomerSaleDetails"),
        Report("D23", "货品销售汇总", "SPslProductSale"),
        Report("D24", "货品销售明细", "SPslProductSaleDetails"),
        Report("D30", "应收帐龄分析", "SPslAgingAnalysis"),
        Report("D35", "货品毛利汇总", "SPslGrossProfit"),
        Report("D36", "货品毛利明细", "SPslGrossProfitDetails"),
        Report("D37", "每日毛利", "SPslGrossProfitDaily"),
        Report("D38", "订单毛利分析", "SPslOrderProfitAnalysis"),
        Report("D39", "订单执行情况", "SPslOrderStatus"),
    };
}

} // namespace pellora::server::tables
