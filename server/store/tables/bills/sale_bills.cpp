#include "server/store/tables/bills/vocabulary.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

using namespace bills;

// A line's `amount` is its window's formula, quantity x price x (1 + tax) x discount, which the server works out
// with `Damount` before tax and `Tamount` the tax: the client never sends it. `cost` is the value of the goods that
// an audited line moved.
std::vector<TableSpec> SaleBillTables()
{
    const TableSpec orders = Header("TslOrders", "slOrderID", "slOrderNo", "dateOrdered",
                                    {
                                        Ref("customerID"),
                                        Ref("orgID"),
                                        Date("deliveryDate"),
                                        Ref("methodID"),
                                        Ref("accountID"),
                                        // Paid ahead with the order: it joins the customer's advance.
                                        Amount("deposit"),
                                        Text("remark"),
                                        Ref("packageID"),
                                        Booked("amountBilled"),
                                    });
    const TableSpec deliveries =
        Header("TslDelivery", "deliveryID", "deliveryNo", "dateDelivered",
               PartnerGoods("customerID", {Amount("amountThisTime"),
                                           // Days from the delivery until the money is due.
                                           Whole("gatheringLimit"), Text("remark"),
                                           // Billed less gathered less what returns offset is receivable.
                                           Booked("amountBilled"), Booked("amountGathered"), Booked("amountRejected"),
                                           Booked("amountReceivable")}));
    const TableSpec returns =
        Header("TslRejects", "rejectID", "rejectNo", "dateRejected",
               PartnerGoods("customerID", {// What goes back to the customer in money, by the return type.
                                           Amount("amountHasRejected"), Ref("rejectTypeID"), Ref("rejectReasonID"),
                                           Text("remark"), Booked("amountBilled")}));
    return {
        orders,
        Lines("TslOrderDetails", "slOrderDetailID", orders, TaxedGoods({Carried("qtyDelivered"), Text("remark")})),
        deliveries,
        Lines("TslDeliveryDetails", "slDeliveryDetailID", deliveries,
              TaxedGoods({Carried("qtyRejected"), SourceBill("slOrderID", "TslOrders"), Number("slOrderNo"),
                          SourceItem("soItemNo"), Booked("cost"), Text("remark")})),
        returns,
        Lines("TslRejectDetails", "slRejectDetailID", returns,
              TaxedGoods({SourceBill("deliveryID", "TslDelivery"), Number("deliveryNo"), SourceItem("sdItemNo"),
                          Booked("cost"), Text("remark")})),
    };
}

} // namespace pellora::server::tables
