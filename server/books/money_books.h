#pragma once

// The bills whose lines are money as the client typed it: receipts and payments, which settle the money of other
// bills, other income and expense, which move an account, and money adjustments, which change the value of stock.
// Their lines name no goods to price, so their audit and undo book them here, after the checks that every status
// step makes.

#include "server/books/bill.h"

namespace pellora::server::books {

/// Whether the kind's lines are money, which BookMoneyBill() books.
inline bool LinesAreMoney(const BillKind& kind)
{
    return !kind.lineAmount.isEmpty();
}

/// Books such a bill as it is audited: the money of its lines, by its kind's settlement, or the values of stock that
/// a money adjustment changes. Throws Error with the reason when it may not be audited.
void BookMoneyBill(Writer& server, const BillHeader& bill);
/// Takes out what its audit booked, as it goes back to open.
void TakeOutMoneyBill(Writer& server, const BillHeader& bill);

} // namespace pellora::server::books
