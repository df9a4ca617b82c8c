#pragma once

// The purchase bills as the purchase reports read them: the lines of goods received and sent back, the lines of the
// orders with what has been received of them, and the purchase bills of every kind, one row each.

#include "server/reports/line_sources.h"

namespace pellora::server::reports {

/// The types of the purchase bills, as the reports show them and their drill-downs map them.
inline constexpr char kPurchaseOrder[] = "采购订单";
inline constexpr char kPurchaseReceipt[] = "采购收货单";
inline constexpr char kPurchaseReturn[] = "采购退货单";
inline constexpr char kSupplierPayment[] = "付款单";

/// The lines of receipts of goods ("采购收货单", positive) and returns to suppliers ("采购退货单", negative):
/// `supplierID`, `warehouseID`, `productID`, `unitID`, `qty`, `unitPrice`, `discount`, `taxRate`, `Damount`, `Tamount`,
/// `amount` (with tax), `cost`, `sourceID` (the order of a receipt line, the receipt of a return line) and `remark`.
/// Signed: `qty`, `Damount`, `Tamount`, `amount` and `cost`.
QString PurchaseLines(Bills bills = Bills::Audited);

/// The lines of purchase orders ("采购订单"): `supplierID`, `operator`, `requiredDate` (when the goods are expected),
/// `amountBilled` (the order's total), `productID`, `unitID`, `qty`, `amount` and `qtyReceived` (what audited receipts
/// have taken of the line, 0 when none).
QString PurchaseOrderLines(Bills bills = Bills::Audited);

/// One row per purchase bill: orders, receipts, returns and payments to suppliers ("付款单"), with `supplierID`,
/// `amountBilled` (a payment's money; negative for a return) and `remark`.
QString PurchaseBills(Bills bills);

} // namespace pellora::server::reports
