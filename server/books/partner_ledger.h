#pragma once

// The money side of the books: what bills leave a customer, supplier or cashier owing, what moves through the bank
// accounts, and the marks that a VIP customer earns by it.

#include "server/books/bill.h"

namespace pellora::server::books {

/// A line's amount with tax, and the source bill that it belongs to; null when it has none. A line of money is its
/// amount, and the bill whose money it settles.
struct BilledLine {
    Money amount;
    Value source;
    /// How a message names the line.
    QString itemNo = {};
};

/// Books the money side of the bill that is being audited, as its kind's settlement says: the entries of the partner
/// and account journals, the header's settled and outstanding amounts, those of the source bills that a return
/// offsets or a receipt or payment settles, the balances of the partner and the accounts, and a VIP customer's marks.
/// `header` holds more of the header's figures, which are written with its own. Throws Error, changing nothing, when
/// the money does not add up: a negative amount, more money back than goods returned, more taken from the advance than
/// there is, or more settled than is outstanding; a bill that arrives booked is refused none of that. Must run before
/// the carried quantities are saved, since the statuses of the sources follow from both.
void BookMoney(Writer& server, const BillHeader& bill, const std::vector<BilledLine>& lines, ColumnValues header = {});

/// Takes out what the bill's audit booked on money, as it goes back to open, and clears its header's amounts.
/// Refuses when the advance that the audit brought in has since been spent, or a bill that it settled has been closed.
/// `deleted` is the header of a bill that arrived booked and is being deleted, as it was stored; its amounts are not
/// cleared, since it goes.
void TakeOutMoney(Writer& server, const BillHeader& bill, const std::vector<Value>* deleted = nullptr);

/// Keeps the partner's opening entry in step with the balance that a client typed on a customer or supplier, which it
/// may only before the system is enabled: the journal then says what the partner's balance says.
void BookOpening(Writer& server, const PartnerKind& partner, const TableSpec& table, const RowChange& change);

} // namespace pellora::server::books
