#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Purchase orders, receipts of goods and returns to suppliers, suppliers and their types, and the purchase reports.
// Their codes begin with "C", and with "A" for suppliers and their types.
std::vector<CatalogProgram> ProcurementPrograms()
{
    return {
        Form("A05", "供应商类别", "TprSupplierTypes", kTableFunctions),
        Form("A06", "供应商资料", "TprSuppliers", kTableFunctions),
        Form("C03", "采购订单", "TprOrders", kBillFunctions),
        Form("C04", "采购收货单", "TprReceival", kBillFunctions),
        Form("C05", "采购退货单", "TprRejects", kBillFunctions),
    };
}

} // namespace pellora::server::tables
