#pragma once

// The sources that the stock reports read beside the stock journal: the lines of the bills that move goods inside one
// organisation, and what the journal's entries do not say of their bills.

#include "server/reports/line_sources.h"

namespace pellora::server::reports {

/// The lines of other stock-ins ("其它入库单", positive) and other stock-outs ("其它出库单", negative):
/// `warehouseID`, `productID`, `unitID`, `qty`, `unitPrice` (the line's stock price) and `amount` (its quantity x
/// price). Signed: `qty` and `amount`.
QString StockInOutLines();

/// The lines of transfers ("货品调出单"): `warehouseIDout`, `warehouseIDin`, `productID`, `unitID`, `qty`,
/// `stockPrice` and `amountStocked`, all as the line has them.
QString TransferLines();

/// The lines of stock-takes ("盘点单"): `warehouseID`, `productID`, `unitID`, `qtyAccount` (the book quantity, 0 when
/// the line has none) and `qtyAct` (what was counted).
QString StockTakeLines();

/// One row per bill of every kind that moves stock, to stand beside the stock journal's entries by `billTable` and
/// `BillID`: `customerID`, `supplierID` (each where the kind has it) and `operatorID`.
QString StockBills();

/// The lines of the bills that move stock at a taxed price (receipts and sales, and their returns), by `billTable`
/// and `lineID`, the key that the journal's entries name: `taxRate` and `discount`.
QString TaxedStockLines();

/// An SQL expression of the bill type's text of a journal entry `entry` ("j"), which a report shows and a drill-down
/// maps: the two sides of a transfer are "货品调出单" and "货品调入单".
QString StockBillType(const QString& entry);

} // namespace pellora::server::reports
