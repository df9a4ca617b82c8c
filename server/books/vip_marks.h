#pragma once

// A VIP customer's marks: earned by what the customer buys at the till, lost by what comes back, and redeemed at the
// till. The marks left to redeem are always those earned less those redeemed.

#include "server/books/bill_kinds.h"
#include "server/store/writer.h"

namespace pellora::server::books {

/// The marks of an amount of money: one for each whole unit, cut towards zero.
qint64 MarksOf(Money money);

/// Moves a VIP customer's marks by `marks` (fewer when negative) and, for a bill of a kind by which the cashier owes
/// more, a purchase, what the customer has spent by `spent`; the marks left to redeem follow, and the last purchase
/// becomes the customer's latest stored bill of that kind. `booking` is the key of the purchase being booked, whose
/// total is `spent` and not yet written; null when none is. Returns false, moving nothing, when the bill names no
/// customer, or one who is not there.
bool MoveMarks(Writer& server, const BillKind& kind, const Value& vip, qint64 marks, Money spent,
               const Value& booking = {});

/// Refuses a client's write of a VIP customer's redeemed marks (`totalSubMark`, `actMark` and `lastSubMark`) that is
/// not a redemption, today, of n >= 1 of the marks that the customer has; a new customer has redeemed none. Writers
/// of a tenant wait for each other, so two tills cannot spend the same marks.
void CheckRedemption(const TableSpec& table, const RowChange& change);

} // namespace pellora::server::books
