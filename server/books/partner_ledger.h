#pragma once

// The money side of the books: what bills leave a customer or supplier owing, and what moves through the bank
// accounts.

#include "server/books/bill.h"

namespace pellora::server::books {

/// A line's amount with tax, and the source bill that it belongs to; null when it has none.
struct BilledLine {
    Money amount;
    Value source;
};

/// Books the money side of the bill that is being audited, as its kind's settlement says: the entries of the partner
/// and account journals, the header's settled and outstanding amounts, those of the source bills that a return
/// offsets, and the balances of the partner and the account. Throws Error, changing nothing, when the money does not
/// add up: a negative amount, more money back than goods returned, or more taken from the advance than there is.
/// Must run before the carried quantities are saved, since the statuses of the sources follow from both.
void BookMoney(Writer& server, const BillHeader& bill, const std::vector<BilledLine>& lines);

/// Takes out what the bill's audit booked on money, as it goes back to open, and clears its header's amounts.
/// Refuses when the advance that the audit brought in has since been spent.
void TakeOutMoney(Writer& server, const BillHeader& bill);

/// Keeps the partner's opening entry in step with the balance that a client typed on a customer or supplier, which it
/// may only before the system is enabled: the journal then says what the partner's balance says.
void BookOpening(Writer& server, const PartnerKind& partner, const TableSpec& table, const RowChange& change);

} // namespace pellora::server::books
