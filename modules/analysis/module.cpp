// The analysis package: the in/out and stock analyses, the sale analysis with its sales curve, the stock distribution
// by size position, purchases against sales per organisation, and the month's sale targets against the till's sales.
// Each window is registered under its class name for as long as the package is loaded.

#include "modules/analysis/purchase_sale.h"
#include "modules/analysis/sale_analysis.h"
#include "modules/analysis/stock_distribution.h"
#include "modules/analysis/stock_queries.h"
#include "modules/analysis/target_actual.h"
#include "runtime/forms/class_registry.h"

namespace pellora::analysis {
namespace {

const FormRegistration<TfrmSPstInOutQuery> inOut{"TfrmSPstInOutQuery"};
const FormRegistration<TfrmSPanStockAnalysis> stockAnalysis{"TfrmSPanStockAnalysis"};
const FormRegistration<TfrmSPanSaleAnalysis> saleAnalysis{"TfrmSPanSaleAnalysis"};
const FormRegistration<TfrmSPstInventroyDistribute> stockDistribution{"TfrmSPstInventroyDistribute"};
const FormRegistration<TfrmSPstPrSlQuery> purchaseSale{"TfrmSPstPrSlQuery"};
const FormRegistration<TfrmTslOrgSaleTargetAct> targetActual{"TfrmTslOrgSaleTargetAct"};

} // namespace
} // namespace pellora::analysis
