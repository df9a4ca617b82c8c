#pragma once

// The sources that the distribution reports read: the lines of the bills that move goods between the chain's own
// organisations, each with the organisations, operator and carried quantity of its stage. The carried quantities are
// the books' running totals of the audited bills of the next stage, so what a source shows as delivered, received or
// approved is what the books hold.

#include "server/reports/line_sources.h"

namespace pellora::server::reports {

/// The lines of goods requests ("要货申请单", `TdsComplement`) or return requests ("退货申请单", `TdsRejects`):
/// `orgIDapplying`, `orgIDapplied`, `operatorID`, `productID`, `unitID`, `qtyApplying`, `amountApplying` and
/// `qtyApproved` (what the audited approvals took of the line).
QString RequestLines(const QString& header);

/// The lines of distribution plans ("配送计划单"): `orgIDout`, `orgIDin`, `datePlanned`, `remark` (the plan's),
/// `operatorID`, `productID`, `unitID`, `qtyPlanned`, `amountPlanned` and `qtyDelivered`.
QString PlanLines();

/// The lines of distribution deliveries ("配送发货单", `TdsDelivery`) or return deliveries ("退货发货单",
/// `TdsRejectDelivery`): `orgIDout` (the sender), `orgIDin` (the receiver), `warehouseIDout` (the warehouse the goods
/// left), `underwayDays` (0 where the bill has none), `operatorID`, `productID`, `unitID`, `qtyDelivered`,
/// `amountDelivered` and `qtyReceived`.
QString DeliveryLines(const QString& header);

} // namespace pellora::server::reports
