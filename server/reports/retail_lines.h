#pragma once

// What the shop's reports read: the lines of the till's sales and retail returns, and the shop's bills one row each.

#include "server/reports/line_sources.h"

namespace pellora::server::reports {

/// The lines of till sales ("零售单", positive) and retail returns ("零售退货单", negative): `vipID`, `seller` (a
/// return's is that of the sale that it takes back), `productID`, `qty`, `amount` (what was paid), `listAmount` (the
/// same goods at the brand price, which a return takes from its sale line) and `cost`. Signed: `qty`, `amount`,
/// `listAmount` and `cost`.
QString RetailLines();

/// The shop's bills, one row each, open ones too: till sales, retail returns (negative), cash floats ("收银借款") and
/// hand-ins ("收银缴款"), with `amountBilled`, the bill's money, and `remark`.
QString RetailBills();

/// The texts of the shop's bill types, as the bill list offers them: first "所有单据", which means all.
const QStringList& RetailBillTypes();

} // namespace pellora::server::reports
