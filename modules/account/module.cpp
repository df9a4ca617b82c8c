// The money package: receipts and payments settled against deliveries and receipts of goods, other income and
// expense, money adjustments, bank transfers, their code tables and the money reports. Each window is registered under
// its class name for as long as the package is loaded.

#include "modules/account/account_tables.h"
#include "modules/account/bank_bookkeeping.h"
#include "modules/account/other_bills.h"
#include "modules/account/reports/account_reports.h"
#include "modules/account/settlement_bills.h"

#include "runtime/forms/class_registry.h"

namespace pellora::account {
namespace {

const AccountTableRegistrations tables;
const FormRegistration<TfrmTacGathering> receipt{"TfrmTacGathering"};
const FormRegistration<TfrmTacPaying> payment{"TfrmTacPaying"};
const FormRegistration<TfrmTacOtherGathering> income{"TfrmTacOtherGathering"};
const FormRegistration<TfrmTacOtherPaying> expense{"TfrmTacOtherPaying"};
const FormRegistration<TfrmTacMoneyAdjustment> adjustment{"TfrmTacMoneyAdjustment"};
const FormRegistration<TfrmTacBankBookkeeping> transfer{"TfrmTacBankBookkeeping"};
const ReportRegistrations reports{AccountReports()};
const FormRegistration<TfrmSPacCustomerAccountDetails> statement{"TfrmSPacCustomerAccountDetails"};

} // namespace
} // namespace pellora::account
