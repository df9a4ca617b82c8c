#include "server/store/tables/bills/vocabulary.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

using namespace bills;

// The lines are priced as the sale bills' are: the server works out `amount`, `Damount` and `Tamount`.
std::vector<TableSpec> PurchaseBillTables()
{
    const TableSpec orders = Header("TprOrders", "prOrderID", "prOrderNo", "dateOrdered",
                                    {
                                        Ref("supplierID"),
                                        Ref("orgID"),
                                        Date("requiredDate"),
                                        Ref("methodID"),
                                        Ref("accountID"),
                                        // Paid ahead with the order: an advance to the supplier.
                                        Amount("deposit"),
                                        Text("remark"),
                                        Ref("packageID"),
                                        Booked("amountBilled"),
                                    });
    const TableSpec receipts =
        Header("TprReceival", "receivalID", "receivalNo", "receivalDate",
               PartnerGoods("supplierID", {Amount("amountThisTime"), Text("remark"),
                                           // Billed less paid less what returns offset is payable.
                                           Booked("amountBilled"), Booked("amountPaid"), Booked("amountRejected"),
                                           Booked("amountPayable")}));
    const TableSpec returns =
        Header("TprRejects", "rejectID", "rejectNo", "dateRejected",
               PartnerGoods("supplierID", {// What the supplier pays back in money, by the return type.
                                           Amount("amountHasRejected"), Ref("rejectTypeID"), Ref("rejectReasonID"),
                                           Text("remark"), Booked("amountBilled")}));
    return {
        orders,
        Lines("TprOrderDetails", "prOrderDetailID", orders, TaxedGoods({Carried("qtyReceived"), Text("remark")})),
        receipts,
        Lines("TprReceivalDetails", "prReceivalDetailID", receipts,
              TaxedGoods({Carried("qtyRejected"), SourceBill("prOrderID", "TprOrders"), Number("prOrderNo"),
                          SourceItem("poItemNo"), Booked("cost"), Text("remark")})),
        returns,
        Lines("TprRejectDetails", "prRejectDetailID", returns,
              TaxedGoods({SourceBill("receivalID", "TprReceival"), Number("receivalNo"), SourceItem("paItemNo"),
                          Booked("cost"), Text("remark")})),
    };
}

} // namespace pellora::server::tables
