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
        Report("C06", "供应商采购汇总", "SPprSupplierProcurement"),
        Report("C07", "供应商采购明细", "SPprSupplierProcurementDetails"),
        Report("C08", "货品采购汇总", "SPprProductProcurement"),
        Report("C09", "货品采购明细", "SPprProductProcurementDetails"),
        Report("C10", "采购单据查询", "SPprFormBrowse"),
        Report("C11", "采购订单执行情况", "SPprFormExecution"),
        Report("C12", "采购到期未到货", "SPprProcurementDue"),
        Report("C13", "类别采购汇总", "SPprProductClass"),
        Report("C14", "采购价格比较", "SPprPriceContrast"),
    };
}

} // namespace pellora::server::tables
