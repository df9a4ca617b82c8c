/*
 * Supplies the catalog with a fixed list of nine bill windows and seven reports; ProductCatalog()
 * collects it, and CatalogRows() checks it and turns it into rows.
 */
#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Replenishment requests, distribution plans, deliveries and receipts between organisations, the return chain and the
// distribution reports. Their codes begin with "G".
std::vector<CatalogProgram> DistributionPrograms()
{
    // The number in the code, not the place in this list, orders the menu. The code also goes into
    // the keys of the stored rows, so renumbering a program gives it new ones. The reports name no
    // functions and so offer printing alone.
    return {
        Form("G01", "要货申请", "TdsComplement", kBillFunctions),
        Form("G02", "要货审批", "TdsComplementReply", kBillFunctions),
        Form("G03", "配送计划", "TdsDistribution", kBillFunctions),
        Form("G04", "配送发货", "TdsDelivery", kBillFunctions),
        Form("G05", "配送收货", "TdsReceival", kBillFunctions),
        Form("G06", "退货申请", "TdsRejects", kBillFunctions),
        Form("G07", "退货审批", "TdsRejectReply", kBillFunctions),
        Form("G08", "退货发货", "TdsRejectDelivery", kBillFunctions),
        Form("G09", "退货收货", "TdsRejectReceival", kBillFunctions),
        Report("G10", "要货申请查询", "SPdsComplementDetails"),
        Report("G11", "配送计划查询", "SPdsDistributionDetails"),
        Report("G12", "配送计划执行情况", "SPdsDistributionStatus"),
        Report("G13", "配送发货查询", "SPdsDeliveryDetails"),
        Report("G14", "在途货品", "SPdsOnTheWays"),
        Report("G15", "退货申请查询", "SPdsRejectDetails"),
        Report("G16", "退货发货查询", "SPdsRejectDeliveryDetails"),
    };
}

} // namespace pellora::server::tables
