#pragma once

#include "server/store/writer.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace pellora::server::books {

struct BillKind;

/// The books of a tenant: they follow every write of a bill. A status step of a header books the bill in the same
/// transaction (an audit, "U" to "C"), takes out what its audit booked (an undo, "C" to "U") or closes it ("R" to
/// "M"); every other step is refused. A bill is born open, and while it is not, neither it nor its lines may be
/// changed or deleted by a client. A bill that has already happened, a till sale, is born audited instead: it is
/// booked at the end of the transaction that stores it with its lines, is never changed, and its deletion takes out
/// what it booked. A customer's or supplier's balance that a client types, which it may only before the system is
/// enabled, is that partner's opening entry in the partner journal; a VIP customer's marks change by a client only
/// as the till redeems them.
///
/// What the books write goes through a writer of the server's own, which clients' rules do not bind.
class Books : public WriteObserver {
public:
    void RowWritten(Writer& writer, const TableSpec& table, const RowChange& change) override;

    /// One transaction of the writer. While it lasts, a bill whose header a client's line was checked against and
    /// found open is known to be open, so that the rest of its lines are not checked again, until a header is
    /// written. Without one, every line is checked against its header; it must end with its transaction, since
    /// others may change the bill after that. A till sale is stored only inside one.
    class Transaction {
    public:
        explicit Transaction(Books& books) : m_books(books) { m_books.m_transaction.emplace(); }
        ~Transaction() { m_books.m_transaction.reset(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        /// Books what waits for the end of the transaction, the till sales that it stored, now that their lines are
        /// in, and refuses the deletion of a till sale's lines without the sale. Call it once, after the last write
        /// and before the commit; like a write, it throws Error with the reason.
        void Finish() { m_books.Finish(); }

    private:
        Books& m_books;
    };

private:
    void HeaderWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change);
    void LineWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change);
    void ArrivedWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change);
    void ArrivedLineWritten(Writer& writer, const BillKind& kind, const TableSpec& table, const RowChange& change);
    void Finish();

    /// A bill stored in this transaction that is booked at its end.
    struct Arrived {
        Writer* writer;
        const BillKind* kind;
        Value key;
    };
    /// What the books know in one transaction.
    struct Known {
        /// The bills found open, as their header table and key.
        QSet<QString> open;
        /// The till sales stored, in order, and the same as their header table and key.
        std::vector<Arrived> arrived;
        QSet<QString> arrivedIds;
        /// The till sales whose lines a client deleted, by their header table and key, with how a message names
        /// them: each must go with its sale.
        QHash<QString, QString> linesDeleted;
    };
    /// None outside a transaction.
    std::optional<Known> m_transaction;
};

} // namespace pellora::server::books
