#include "server/store/tables/catalog/catalog.h"

namespace pellora::server::tables {

// Receipts and payments, other income and expense, money adjustments, bank bookkeeping and the account reports. Their
// codes begin with "I", and with "A" for the kinds of receipt and payment and the types of income and expense.
std::vector<CatalogProgram> AccountPrograms()
{
    return {
        Form("A12", "收款类别", "TacGatheringKinds", kTableFunctions),
        Form("A13", "付款类别", "TacPayingKinds", kTableFunctions),
        Form("A17", "收支项目", "TacPayingGatheringTypes", kTableFunctions),
        // Audited, undone and closed by its window as a bill is.
        Form("I01", "银行存取", "TacBankBookkeeping", kBillFunctions),
        Form("I02", "付款单", "TacPaying", kBillFunctions),
        Form("I03", "收款单", "TacGathering", kBillFunctions),
        Form("I04", "费用支出", "TacOtherPaying", kBillFunctions),
        Form("I05", "其它收入", "TacOtherGathering", kBillFunctions),
        Form("I06", "资金调整", "TacMoneyAdjustment", kBillFunctions),
    };
}

} // namespace pellora::server::tables
