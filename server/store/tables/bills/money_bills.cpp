#include "server/store/tables/bills/vocabulary.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

using namespace bills;

// Receipts and payments settled against deliveries and receipts of goods, other income and expense, money
// adjustments of stock values and bank transfers.
//
// A line of a receipt or payment is one delivery or receipt of goods: its amounts as the window found them when the
// line was picked, and the amount settled now, which the client types and the books check against the source bill as
// it stands at the audit. The header's kind decides what the bill books (server/books/money_kinds.cpp).
std::vector<TableSpec> MoneyBillTables()
{
    const TableSpec receipts = Header("TacGathering", "gatheringID", "gatheringNo", "dateGathered",
                                      {
                                          Ref("customerID"),
                                          Ref("orgID"),
                                          Ref("gatheringKindID"),
                                          Ref("methodID"),
                                          Ref("accountGathering").To("TbsBankAccounts"),
                                          // The money received, and the discount granted on the settled bills.
                                          Amount("amountGathering"),
                                          Text("remark"),
                                          Amount("amountDiscount"),
                                      });
    const TableSpec payments = Header("TacPaying", "payingID", "payingNo", "datePaid",
                                      {
                                          Ref("supplierID"),
                                          Ref("orgID"),
                                          Ref("payingKindID"),
                                          Ref("methodID"),
                                          Ref("accountPaying").To("TbsBankAccounts"),
                                          Amount("amountPaying"),
                                          Text("remark"),
                                          Amount("amountDiscount"),
                                      });
    const TableSpec income = Header("TacOtherGathering", "ogID", "ogNo", "dateGathered",
                                    {
                                        Ref("orgID"),
                                        Ref("methodID"),
                                        Ref("accountGathering").To("TbsBankAccounts"),
                                        Text("remark"),
                                    });
    const TableSpec expense = Header("TacOtherPaying", "opID", "opNo", "datePaid",
                                     {
                                         Ref("orgID"),
                                         Ref("methodID"),
                                         Ref("accountPaying").To("TbsBankAccounts"),
                                         Text("remark"),
                                     });
    const TableSpec adjustment =
        Header("TacMoneyAdjustment", "maID", "maNo", "dateAdjusted", {Ref("orgID"), Text("remark")});
    // Money moved from one of the tenant's accounts into another; it has no lines.
    const TableSpec transfer = Header("TacBankBookkeeping", "bbID", "bbNo", "dateAccessed",
                                      {
                                          Ref("orgID"),
                                          Amount("amount"),
                                          Ref("accountOut").To("TbsBankAccounts"),
                                          Ref("accountIn").To("TbsBankAccounts"),
                                          Text("remark"),
                                      });
    return {
        receipts,
        Lines("TacGatheringDetails", "gatheringDetailID", receipts,
              {SourceBill("slDeliveryID", "TslDelivery"), Number("slDeliveryNo"), Amount("amountBilled"),
               Amount("amountGathered"), Amount("amountRejected"), Amount("amountUngathered"), Flag("tick"),
               Amount("amountGathering"), Text("remark")}),
        payments,
        Lines("TacPayingDetails", "payingDetailID", payments,
              {SourceBill("prReceivalID", "TprReceival"), Number("prReceivalNo"), Amount("amountBilled"),
               Amount("amountPaid"), Amount("amountRejected"), Amount("amountUnpaid"), Flag("tick"),
               Amount("amountPaying"), Text("remark")}),
        income,
        Lines("TacOtherGatheringDetails", "ogDetailID", income, {Ref("pgtID"), Amount("amount"), Text("remark")}),
        expense,
        Lines("TacOtherPayingDetails", "opDetailID", expense, {Ref("pgtID"), Amount("amount"), Text("remark")}),
        adjustment,
        // Each line changes the value of the stock of a product in a warehouse by its amount; `cost` is what the
        // audited line changed it by, as with every bill that books stock.
        Lines("TacMoneyAdjustmentDetails", "maDetailID", adjustment,
              {Ref("productID"), Ref("unitID"), Ref("warehouseID"), Amount("amount"), Text("remark"), Booked("cost")}),
        transfer,
        // The types of other income and expense that their lines name.
        CodeTable("TacPayingGatheringTypes", "pgtID", "pgtNo", "pgtName", {Whole("orderBy"), Text("remark")}),
    };
}

} // namespace pellora::server::tables
