#include "server/books/bill_kinds.h"

namespace pellora::server::books {
namespace {

/// The kinds of receipt and payment that the product fixes, by number: 0001 settles its lines with the money and the
/// discount, the surplus joining the advance; 0002 settles them out of the advance; 0003 is an allowance and 0004
/// money paid ahead, which join the advance whole. A kind that a tenant adds works like 0001.
const QStringList kFromAdvance{"0002"};
const QStringList kAhead{"0003", "0004"};
const QStringList kAllowance{"0003"};

} // namespace

// Money: receipts and payments settled against the bills of goods, other income and expense, money adjustments of
// stock values and bank transfers. None of them carries quantities; their lines are money, which the client types.
std::vector<BillKind> MoneyKinds()
{
    return {
        // A receipt settles deliveries to its customer, a payment receipts of goods from its supplier.
        {.header = "TacGathering",
         .program = "I03",
         .key = "gatheringID",
         .number = "gatheringNo",
         .date = "dateGathered",
         .lines = "TacGatheringDetails",
         .lineKey = "gatheringDetailID",
         .partner = "customerID",
         .lineAmount = "amountGathering",
         .settlement = {.effect = PartnerEffect::Settles,
                        .partner = &Customers(),
                        .money = "amountGathering",
                        .accountSign = +1,
                        .advanceTypes = kAhead,
                        .account = "accountGathering",
                        .discount = "amountDiscount",
                        .settles = {.header = "TslDelivery", .billColumn = "slDeliveryID"},
                        .type = {.table = "TacGatheringKinds",
                                 .key = "gatheringKindID",
                                 .number = "gatheringKindNo",
                                 .title = "收款类别"},
                        .settleFromAdvance = kFromAdvance,
                        .withoutAccount = kAllowance}},
        {.header = "TacPaying",
         .program = "I02",
         .key = "payingID",
         .number = "payingNo",
         .date = "datePaid",
         .lines = "TacPayingDetails",
         .lineKey = "payingDetailID",
         .partner = "supplierID",
         .lineAmount = "amountPaying",
         .settlement =
             {.effect = PartnerEffect::Settles,
              .partner = &Suppliers(),
              .money = "amountPaying",
              .accountSign = -1,
              .advanceTypes = kAhead,
              .account = "accountPaying",
              .discount = "amountDiscount",
              .settles = {.header = "TprReceival", .billColumn = "prReceivalID"},
              .type = {.table = "TacPayingKinds", .key = "payingKindID", .number = "payingKindNo", .title = "付款类别"},
              .settleFromAdvance = kFromAdvance,
              .withoutAccount = kAllowance}},

        // Income and expense that no partner owes: the account moves by the lines' total.
        {.header = "TacOtherGathering",
         .program = "I05",
         .key = "ogID",
         .number = "ogNo",
         .date = "dateGathered",
         .lines = "TacOtherGatheringDetails",
         .lineKey = "ogDetailID",
         .lineAmount = "amount",
         .settlement = {.effect = PartnerEffect::Account, .accountSign = +1, .account = "accountGathering"}},
        {.header = "TacOtherPaying",
         .program = "I04",
         .key = "opID",
         .number = "opNo",
         .date = "datePaid",
         .lines = "TacOtherPayingDetails",
         .lineKey = "opDetailID",
         .lineAmount = "amount",
         .settlement = {.effect = PartnerEffect::Account, .accountSign = -1, .account = "accountPaying"}},

        // The value of goods in stock changes by each line's money; their quantity stays.
        {.header = "TacMoneyAdjustment",
         .program = "I06",
         .key = "maID",
         .number = "maNo",
         .date = "dateAdjusted",
         .lines = "TacMoneyAdjustmentDetails",
         .lineKey = "maDetailID",
         .stock = StockEffect::Value,
         .enteredByLine = true,
         .lineAmount = "amount",
         .lineWarehouse = "warehouseID"},

        // Money moved from one account into another. No later bill draws on a transfer, so it never becomes "R": the
        // books let F12 close it straight from audited (C to M). The bill window offers a close only from a status
        // other than U, C, M and A, so it shows an audited transfer with its undo alone.
        {.header = "TacBankBookkeeping",
         .program = "I01",
         .key = "bbID",
         .number = "bbNo",
         .date = "dateAccessed",
         .closesAudited = true,
         .settlement = {.effect = PartnerEffect::Transfer,
                        .money = "amount",
                        .accountSign = -1,
                        .account = "accountOut",
                        .accountIn = "accountIn"}},
    };
}

} // namespace pellora::server::books
