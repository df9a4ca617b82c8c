#pragma once

#include "server/store/writer.h"

#include <QSet>

#include <optional>

namespace pellora::server::books {

struct BillKind;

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

    /// One transaction of the writer. While it lasts, a bill whose header a client's line was checked against and
    /// found open is known to be open, so that the rest of its lines are not checked again, until a header is
    /// written. Without one, every line is checked against its header; it must end with its transaction, since
    /// others may change the bill after that.
    class Transaction {
    public:
        explicit Transaction(Books& books) : m_books(books) { m_books.m_open.emplace(); }
        ~Transaction() { m_books.m_open.reset(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Books& m_books;
    };

private:
    void LineWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change);

    /// The bills found open in this transaction, as their header table and key; none outside a transaction.
    std::optional<QSet<QString>> m_open;
};

} // namespace pellora::server::books
