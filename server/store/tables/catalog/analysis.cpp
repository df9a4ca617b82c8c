#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// The stock and sale analyses, stock distribution by size, purchase and sale by organisation, and sale targets against
// sales. Their codes begin with "J".
std::vector<CatalogProgram> AnalysisPrograms()
{
    return {
        Report("J01", "进销存查询", "SPstInOutQuery"),
        Report("J02", "库存分析", "SPanStockAnalysis"),
        Report("J03", "库存分布", "SPstInventroyDistribute"),
        Report("J04", "销售分析", "SPanSaleAnalysis"),
        Report("J05", "购销对比", "SPstPrSlQuery"),
        Form("J06", "销售目标达成", "TslOrgSaleTargetAct", kReportFunctions),
    };
}

} // namespace pellora::server::tables
