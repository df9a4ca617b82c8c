#pragma once

#include "server/store/writer.h"

namespace pellora::server::books {

/// The books of a tenant: they follow every write of a bill. A status step of a header books the bill in the same
/// transaction (an audit, "U" to "C"), takes out what its audit booked (an undo, "C" to "U") or closes it ("R" to
/// "M"); every other step is refused. A bill is born open, and while it is not, neither it nor its lines may be
/// changed or deleted by a client. A customer's or supplier's balance that a client types, which it may only before the
/// system is enabled, is that partner's opening entry in the partner journal.
///
/// What the books write goes through a writer of the server's own, which clients' rules do not bind.
class Books : public WriteObserver {
public:
    void RowWritten(Writer& writer, const TableSpec& table, const RowChange& change) override;
};

} // namespace pellora::server::books
