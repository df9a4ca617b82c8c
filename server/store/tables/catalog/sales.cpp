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
        Form("D05", "销售订单", "TslOrders", kBillFunctions),
        Form("D06", "销售发货", "TslDelivery", kBillFunctions),
        Form("D07", "销售退货", "TslRejects", kBillFunctions),
    };
}

} // namespace pellora::server::tables
