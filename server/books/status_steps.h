#pragma once

// What the status steps of a bill book: an audit posts the bill, an undo takes out exactly what the audit wrote, and
// a close ends a bill that later bills have drawn on.

#include "server/books/bill.h"

namespace pellora::server::books {

/// Books the bill that has just been stored as audited ("U" to "C"), through the server's own writer, inside the
/// transaction of the status. Throws Error with the reason when the bill may not be audited. A bill that arrives
/// booked, a till sale, is booked so at the end of the transaction that stored it, and is refused nothing.
void Audit(Writer& server, const BillHeader& bill);
/// Takes out what a bill that arrived booked had booked, as it is deleted; `row` is its header as it was stored.
void Withdraw(Writer& server, const BillHeader& bill, const std::vector<Value>& row);
/// Takes out what the bill's audit booked, as it goes back from "C" to "U".
void Undo(Writer& server, const BillHeader& bill);
/// Checks that a bill going from "R" to "M" may be closed.
void Close(Writer& server, const BillHeader& bill);

} // namespace pellora::server::books
