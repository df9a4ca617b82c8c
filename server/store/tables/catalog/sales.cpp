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
    };
}

} // namespace pellora::server::tables
