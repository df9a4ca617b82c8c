/*
 * Builds the table specs of nine bills, five on the way down the chain and four on the way back,
 * each as a header table and its line table. Each header spec is first made as a local, because it
 * goes into the returned list and is also handed to the `Lines` call for its details. The stages
 * are linked through their lines, not their headers: a line holds the key, number and item number
 * of the line it draws on. The function keeps no state between calls.
 */
#include "server/store/tables/bills/vocabulary.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {

using namespace bills;

// Goods between the chain's own organisations: requests, approvals, plans, deliveries and receivals, and the return
// chain back up. Each stage draws on the stage before, which keeps what the later stage took as its carried quantity,
// and a line names its direct source's item number before any other. A line's amount is quantity x `unitPrice`, which
// the server works out; `cost` is what the goods cost when the line moved them.
std::vector<TableSpec> DistributionBillTables()
{
    // The goods chain: a shop asks (`orgIDapplying`) its superior (`orgIDapplied`), which approves and plans from
    // `orgIDout` to `orgIDin`, delivers and the shop receives.
    const TableSpec requests = Header("TdsComplement", "complementID", "complementNo", "dateApplying",
                                      {
                                          Organisation("orgIDapplied"),
                                          Organisation("orgIDapplying"),
                                          Text("remarkApplying"),
                                      });
    // The header repeats the request's two organisations but has no column for the request itself;
    // that link is `complementID` and `complementItemNo` on each line. An approval line of 6
    // against a request line of 10 therefore shows up as 6 in that request line's `qtyApproved`,
    // with 4 still open.
    const TableSpec approvals = Header("TdsComplementReply", "complementReplyID", "complementReplyNo", "dateReplied",
                                       {
                                           Organisation("orgIDapplied"),
                                           Organisation("orgIDapplying"),
                                           Text("remarkReplied"),
                                       });
    // `datePlanning` is the header's own date, passed in the same place as `dateReplied` above,
    // while `datePlanned` is a further column. The names differ only in their endings and are
    // plain strings, so the compiler will not notice if they are swapped. A plan names
    // organisations only; warehouses come in with the delivery.
    const TableSpec plans = Header("TdsDistribution", "distributionID", "distributionNo", "datePlanning",
                                   {
                                       Organisation("orgIDout"),
                                       Organisation("orgIDin"),
                                       Date("datePlanned"),
                                       Text("remark"),
                                   });
    // The first stage to name warehouses, and the first whose lines have a `cost`. Both ends are
    // given here, so the receiving warehouse is already on the bill before a receival exists.
    const TableSpec deliveries = Header("TdsDelivery", "deliveryID", "deliveryNo", "dateDelivered",
                                        {
                                            Organisation("orgIDreceived"),
                                            Warehouse("warehouseIDreceived"),
                                            // Days the goods are expected to be on the road.
                                            Whole("underwayDays"),
                                            Organisation("orgIDdelivered"),
                                            Warehouse("warehouseIDdelivered"),
                                            Text("remarkOut"),
                                        });
    // The same two ends as on the delivery, but the receiving side is now `orgIDin` and
    // `warehouseIDin`, while the sending side keeps its names. The order of the columns differs as
    // well, so the two headers have to be matched by name, not by position.
    const TableSpec receivals = Header("TdsReceival", "receivalID", "receivalNo", "dateReceived",
                                       {
                                           Organisation("orgIDin"),
                                           Warehouse("warehouseIDin"),
                                           Warehouse("warehouseIDdelivered"),
                                           Organisation("orgIDdelivered"),
                                           Text("remarkIn"),
                                       });
    // The return chain: a shop (`orgIDapplying`) asks its superior (`orgIDapplied`) to take goods back, which
    // approves; the shop delivers them (`orgIDdelivered`) and the superior receives them (`orgIDreceived`).
    const TableSpec returns = Header("TdsRejects", "rejectID", "rejectNo", "dateApplying",
                                     {
                                         Organisation("orgIDapplying"),
                                         Organisation("orgIDapplied"),
                                         Text("remarkApplying"),
                                     });
    // `orgIDapplied` is still the superior, as in the goods chain, although the goods now travel
    // towards it. The return chain has no planning stage, so the lines of this approval carry
    // `qtyDelivered` directly, where those of `TdsComplementReply` carry `qtyPlanned`.
    const TableSpec returnApprovals = Header("TdsRejectReply", "rejectReplyID", "rejectReplyNo", "dateReplied",
                                             {
                                                 Organisation("orgIDapplied"),
                                                 Organisation("orgIDapplying"),
                                                 Text("remarkReplied"),
                                             });
    // The warehouse that the goods leave is `warehouseIDout` here, not `warehouseIDdelivered` as
    // in `TdsDelivery`.
    const TableSpec returnDeliveries =
        Header("TdsRejectDelivery", "rejectDeliveryID", "rejectDeliveryNo", "dateDelivered",
               {
                   Organisation("orgIDreceived"),
                   Warehouse("warehouseIDreceived"),
                   Warehouse("warehouseIDout"),
                   Organisation("orgIDdelivered"),
                   Text("remarkDelivered"),
               });
    // The sending warehouse is `warehouseIDdelivered` again, and the receiving one is
    // `warehouseIDin`. Values taken over from the return delivery thus change columns:
    // `warehouseIDout` becomes `warehouseIDdelivered` and `warehouseIDreceived` becomes
    // `warehouseIDin`.
    const TableSpec returnReceivals =
        Header("TdsRejectReceival", "rejectReceivalID", "rejectReceivalNo", "dateReceived",
               {
                   Organisation("orgIDreceived"),
                   Warehouse("warehouseIDin"),
                   Warehouse("warehouseIDdelivered"),
                   Organisation("orgIDdelivered"),
                   Text("remarkReceived"),
               });
    // A carried column has the name of the next stage's own quantity. With 10 requested, 8
    // approved, 8 planned and 5 delivered, the request line holds `qtyApproved` 8, the approval
    // line `qtyPlanned` 8 and the plan line `qtyDelivered` 5, which leaves 3 to deliver. Both
    // receivals end their chain, so their lines carry nothing. The table name in each `SourceBill`
    // is a string that has to match the one given to `Header` above.
    return {
        requests,
        Lines("TdsComplementDetails", "dsComplementDetailID", requests,
              PricedGoods("qtyApplying", "unitPrice", "amountApplying",
                          {Carried("qtyApproved"), Text("remarkApplying")})),
        approvals,
        Lines("TdsComplementReplyDetails", "dsComplementReplyDetailID", approvals,
              PricedGoods("qtyApproved", "unitPrice", "amountApproved",
                          {Carried("qtyPlanned"), SourceBill("complementID", "TdsComplement"), Number("complementNo"),
                           SourceItem("complementItemNo"), Text("remarkReplied")})),
        plans,
        Lines("TdsDistributionDetails", "dsDistributionDetailID", plans,
              PricedGoods("qtyPlanned", "unitPrice", "amountPlanned",
                          {Carried("qtyDelivered"), SourceBill("complementReplyID", "TdsComplementReply"),
                           Number("complementReplyNo"), SourceItem("complementReplyItemNo"), Text("remark")})),
        deliveries,
        Lines("TdsDeliveryDetails", "dsDeliveryDetailID", deliveries,
              PricedGoods("qtyDelivered", "unitPrice", "amountDelivered",
                          {Carried("qtyReceived"), SourceBill("distributionID", "TdsDistribution"),
                           Number("distributionNo"), SourceItem("distrItemNo"), Booked("cost"), Text("remark")})),
        receivals,
        Lines("TdsReceivalDetails", "dsReceivalDetailID", receivals,
              PricedGoods("qtyReceived", "unitPrice", "amountReceived",
                          {SourceBill("deliveryID", "TdsDelivery"), Number("deliveryNo"), SourceItem("deliveryItemNo"),
                           Booked("cost"), Text("remark")})),
        returns,
        Lines("TdsRejectDetails", "dsRejectDetailID", returns,
              PricedGoods("qtyApplying", "unitPrice", "amountApplying",
                          {Carried("qtyApproved"), Text("remarkApplying")})),
        returnApprovals,
        Lines("TdsRejectReplyDetails", "dsRejectReplyDetailID", returnApprovals,
              PricedGoods("qtyApproved", "unitPrice", "amountApproved",
                          {Carried("qtyDelivered"), SourceBill("rejectID", "TdsRejects"), Number("rejectNo"),
                           SourceItem("rejectItemNo"), Text("remarkApproved")})),
        returnDeliveries,
        Lines(
            "TdsRejectDeliveryDetails", "dsRejectDeliveryDetailID", returnDeliveries,
            PricedGoods("qtyDelivered", "unitPrice", "amountDelivered",
                        {Carried("qtyReceived"), SourceBill("rejectReplyID", "TdsRejectReply"), Number("rejectReplyNo"),
                         SourceItem("rejectReplyItemNo"), Booked("cost"), Text("remarkDelivered")})),
        returnReceivals,
        Lines("TdsRejectReceivalDetails", "dsRejectReceivalDetailID", returnReceivals,
              PricedGoods("qtyReceived", "unitPrice", "amountReceived",
                          {SourceBill("rejectDeliveryID", "TdsRejectDelivery"), Number("rejectDeliveryNo"),
                           SourceItem("rejectDeliveryItemNo"), Booked("cost"), Text("remarkReceived")})),
    };
}

} // namespace pellora::server::tables
