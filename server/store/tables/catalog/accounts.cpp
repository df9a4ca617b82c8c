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
        Report("I07", "应收款汇总", "SPacSaleRG"),
        Report("I08", "应收款明细", "SPacSaleRGDetails"),
        Report("I09", "应付款汇总", "SPacProcurementPP"),
        Report("I10", "应付款明细", "SPacProcurementPPDetails"),
        Report("I11", "银行帐户汇总", "SPacGatheringPaying"),
        Report("I12", "银行帐户明细", "SPacGatheringPayingDetails"),
        Report("I13", "银行日记帐", "SPacBankAccountDaily"),
        Report("I14", "未收款发货单", "SPacUngathered"),
        Report("I15", "客户对帐单", "SPacCustomerAccountDetails"),
    };
}

} // namespace pellora::server::tables
