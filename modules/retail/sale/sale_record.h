#pragma once

// A till sale once the customer has paid: what the day's file keeps and the server stores, apart from the window
// that took it.

#include "platform/values/money.h"

#include <QString>

#include <vector>

namespace pellora::retail {

/// One line of a sale. A price that the cashier left empty is 0.
struct RetailSaleLine {
    QString productID;
    Money brandPrice;
    /// In percent, 100 for none.
    Money discount = Money(100);
    /// The receivable price: the brand price at the discount.
    Money actPrice;
    /// The price actually asked: a changed price, a whole-sale or VIP discount, 0 for a gift.
    Money unitPrice;
    int qty = 0;
    /// "赠品" for a gift.
    QString remark;

    friend bool operator==(const RetailSaleLine&, const RetailSaleLine&) = default;
};

/// A sale: its header and its lines, in the order of the till's grid.
struct RetailSale {
    /// A GUID in braces: the one that the till gave the sale at its first checkout, or a new one made when it is
    /// saved without.
    QString slID;
    QString slNo;
    /// As the sale-time panel shows it: "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" when the cashier picked a date.
    QString dateSelled;
    QString orgID;
    /// Empty when the sale names none.
    QString warehouseID;
    /// The cashier's employee.
    QString operatorID;
    /// The salesperson's employee; empty when none.
    QString seller;
    /// Empty for a sale without a VIP customer.
    QString vipID;
    QString remark;
    int qtyTotal = 0;
    /// What the customer handed over, change included.
    Money actTotal;
    Money amountCash;
    Money amountBank;
    /// Shop vouchers, "购物券".
    Money amountBill;
    /// Shop cards, "购物卡".
    Money amountCard;
    /// Always empty: the till takes no shop-card number.
    QString cardID;
    std::vector<RetailSaleLine> lines;

    friend bool operator==(const RetailSale&, const RetailSale&) = default;
};

} // namespace pellora::retail
