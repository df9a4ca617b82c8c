#include "server/books/bill_kinds.h"

namespace pellora::server::books {
namespace {

/// One stage of a chain: its tables and fields, each line worth its quantity x `unitPrice`.
BillKind Stage(const QString& header, const QString& program, const QString& key, const QString& number,
               const QString& date, const QString& lines, const QString& lineKey, const QString& organisation,
               const QString& quantity, const QString& amount)
{
    return {.header = header,
            .program = program,
            .key = key,
            .number = number,
            .date = date,
            .lines = lines,
            .lineKey = lineKey,
            .organisation = organisation,
            .quantity = quantity,
            .pricing = Pricing::Amount,
            .price = "unitPrice",
            .amount = amount};
}

/// The stage before, which the lines draw on by `billColumn` and `itemColumn` and whose lines count what they took in
/// `carried`; `agrees` pairs the header's organisations with the source's.
BillKind DrawingOn(BillKind kind, const QString& header, const QString& billColumn, const QString& itemColumn,
                   const QString& carried, std::vector<std::pair<QString, QString>> agrees)
{
    kind.source = {.header = header,
                   .billColumn = billColumn,
                   .itemColumn = itemColumn,
                   .carried = carried,
                   .shares = Shares::Organisations,
                   .agrees = std::move(agrees)};
    return kind;
}

/// Goods leave `warehouse` at its average cost, and are under way until the next stage receives them.
BillKind Sending(BillKind kind, const QString& warehouse)
{
    kind.warehouse = warehouse;
    kind.stock = StockEffect::Out;
    kind.underWay = true;
    return kind;
}

/// Goods come into `warehouse` at what they cost when they were sent.
BillKind Receiving(BillKind kind, const QString& warehouse)
{
    kind.warehouse = warehouse;
    kind.stock = StockEffect::In;
    kind.inCost = InCost::Sent;
    return kind;
}

} // namespace

// Goods between the chain's own organisations: each stage carries its quantities to the lines of the stage before, a
// delivery takes goods out and a receival brings them in where they arrive. A stage draws on a bill of the stage
// before between the same two organisations, as its window picks it.
std::vector<BillKind> DistributionKinds()
{
    // The goods chain: a shop asks its superior, which approves, plans from one organisation to the other, delivers,
    // and the shop receives.
    const BillKind request =
        Stage("TdsComplement", "G01", "complementID", "complementNo", "dateApplying", "TdsComplementDetails",
              "dsComplementDetailID", "orgIDapplying", "qtyApplying", "amountApplying");
    const BillKind approval = DrawingOn(Stage("TdsComplementReply", "G02", "complementReplyID", "complementReplyNo",
                                              "dateReplied", "TdsComplementReplyDetails", "dsComplementReplyDetailID",
                                              "orgIDapplied", "qtyApproved", "amountApproved"),
                                        "TdsComplement", "complementID", "complementItemNo", "qtyApproved",
                                        {{"orgIDapplied", "orgIDapplied"}, {"orgIDapplying", "orgIDapplying"}});
    const BillKind plan =
        DrawingOn(Stage("TdsDistribution", "G03", "distributionID", "distributionNo", "datePlanning",
                        "TdsDistributionDetails", "dsDistributionDetailID", "orgIDout", "qtyPlanned", "amountPlanned"),
                  "TdsComplementReply", "complementReplyID", "complementReplyItemNo", "qtyPlanned",
                  {{"orgIDout", "orgIDapplied"}, {"orgIDin", "orgIDapplying"}});
    const BillKind delivery =
        Sending(DrawingOn(Stage("TdsDelivery", "G04", "deliveryID", "deliveryNo", "dateDelivered", "TdsDeliveryDetails",
                                "dsDeliveryDetailID", "orgIDdelivered", "qtyDelivered", "amountDelivered"),
                          "TdsDistribution", "distributionID", "distrItemNo", "qtyDelivered",
                          {{"orgIDdelivered", "orgIDout"}, {"orgIDreceived", "orgIDin"}}),
                "warehouseIDdelivered");
    const BillKind receival = Receiving(
        DrawingOn(Stage("TdsReceival", "G05", "receivalID", "receivalNo", "dateReceived", "TdsReceivalDetails",
                        "dsReceivalDetailID", "orgIDin", "qtyReceived", "amountReceived"),
                  "TdsDelivery", "deliveryID", "deliveryItemNo", "qtyReceived",
                  {{"orgIDin", "orgIDreceived"}, {"orgIDdelivered", "orgIDdelivered"}}),
        "warehouseIDin");

    // The return chain: a shop asks its superior to take goods back, which approves; the shop sends them and the
    // superior receives them.
    const BillKind returnRequest =
        Stage("TdsRejects", "G06", "rejectID", "rejectNo", "dateApplying", "TdsRejectDetails", "dsRejectDetailID",
              "orgIDapplying", "qtyApplying", "amountApplying");
    const BillKind returnApproval = DrawingOn(Stage("TdsRejectReply", "G07", "rejectReplyID", "rejectReplyNo",
                                                    "dateReplied", "TdsRejectReplyDetails", "dsRejectReplyDetailID",
                                                    "orgIDapplied", "qtyApproved", "amountApproved"),
                                              "TdsRejects", "rejectID", "rejectItemNo", "qtyApproved",
                                              {{"orgIDapplied", "orgIDapplied"}, {"orgIDapplying", "orgIDapplying"}});
    const BillKind returnDelivery =
        Sending(DrawingOn(Stage("TdsRejectDelivery", "G08", "rejectDeliveryID", "rejectDeliveryNo", "dateDelivered",
                                "TdsRejectDeliveryDetails", "dsRejectDeliveryDetailID", "orgIDdelivered",
                                "qtyDelivered", "amountDelivered"),
                          "TdsRejectReply", "rejectReplyID", "rejectReplyItemNo", "qtyDelivered",
                          {{"orgIDreceived", "orgIDapplied"}, {"orgIDdelivered", "orgIDapplying"}}),
                "warehouseIDout");
    const BillKind returnReceival =
        Receiving(DrawingOn(Stage("TdsRejectReceival", "G09", "rejectReceivalID", "rejectReceivalNo", "dateReceived",
                                  "TdsRejectReceivalDetails", "dsRejectReceivalDetailID", "orgIDreceived",
                                  "qtyReceived", "amountReceived"),
                            "TdsRejectDelivery", "rejectDeliveryID", "rejectDeliveryItemNo", "qtyReceived",
                            {{"orgIDreceived", "orgIDreceived"}, {"orgIDdelivered", "orgIDdelivered"}}),
                  "warehouseIDin");

    return {request, approval, plan, delivery, receival, returnRequest, returnApproval, returnDelivery, returnReceival};
}

} // namespace pellora::server::books
