// The retail package: the till, retail returns, the cashiers' cash, the shop's daily closing and its reports. Each
// window is registered under its class name for as long as the package is loaded.

#include "modules/retail/reports/retail_reports.h"
#include "modules/retail/windows/cashier_cash.h"
#include "modules/retail/windows/daily_closing.h"
#include "modules/retail/windows/returns.h"
#include "modules/retail/windows/till.h"
#include "runtime/forms/class_registry.h"

namespace pellora::retail {
namespace {

const FormRegistration<TfrmTrtSale> till{"TfrmTrtSale"};
const FormRegistration<TfrmTrtRejects> returns{"TfrmTrtRejects"};
const FormRegistration<TfrmTrtCashierBorrowing> borrowing{"TfrmTrtCashierBorrowing"};
const FormRegistration<TfrmTrtCashierReturning> handIn{"TfrmTrtCashierReturning"};
const FormRegistration<TfrmSPrtChainsDaily> dailyClosing{"TfrmSPrtChainsDaily"};
const ReportRegistrations reports{RetailReports()};

} // namespace
} // namespace pellora::retail
