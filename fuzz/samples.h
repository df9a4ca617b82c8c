#pragma once

// Inputs that the seeds and the targets are both made of.

#include "modules/retail/sale/sale_record.h"

namespace pellora::fuzz {

/// A cash sale of a shop's till as the checkout makes one: two pieces of a product at a discount, and a gift of
/// another. `serial` gives its key and the end of its number.
inline retail::RetailSale TillSale(int serial)
{
    retail::RetailSale sale{.slID = QString("{5a000000-0000-0000-0000-%1}").arg(serial, 12, 10, QChar('0')),
                            .slNo = QString("RS-001-20240507-%1").arg(serial, 4, 10, QChar('0')),
                            .dateSelled = "2024-05-07 14:30:05",
                            .orgID = "{0a000000-0000-0000-0000-000000000001}",
                            .warehouseID = "{0b000000-0000-0000-0000-000000000001}",
                            .operatorID = "{0e000000-0000-0000-0000-000000000001}",
                            .remark = "包装，礼品",
                            .qtyTotal = 3,
                            .actTotal = Money(500),
                            .amountCash = Money::FromUnits(4'970'000)};
    sale.lines.push_back({.productID = "{0d000000-0000-0000-0000-000000000001}",
                          .brandPrice = Money(199),
                          .discount = Money(90),
                          .actPrice = Money::FromUnits(1'791'000),
                          .unitPrice = Money::FromUnits(1'790'000),
                          .qty = 2});
    sale.lines.push_back(
        {.productID = "{0d000000-0000-0000-0000-000000000002}", .brandPrice = Money(139), .qty = 1, .remark = "赠品"});
    return sale;
}

} // namespace pellora::fuzz
