#pragma once

// The desks at which the sample chain's bills are entered: each saves a bill open, with its lines, as a client's
// window saves it, and steps its status as the window's audit and close buttons do, with the books following every
// write.

#include "server/books/bill_kinds.h"
#include "server/books/books.h"
#include "server/seed/seeder.h"
#include "server/sql/statement_cache.h"

namespace pellora::server::seed {

/// Where and by whom a bill is entered: the organisation, the client number of its installation, which the bill's
/// number carries, the login that saves it and the employee who is its operator and checker.
struct Desk {
    QString organisation;
    QString clientNo;
    QString login;
    QString employee;
};

/// A bill as it was saved.
struct SavedBill {
    const books::BillKind* kind = nullptr;
    QString key;
    QString number;
    int day = 0;
};

/// The number of a bill's line, as the window numbers them from the first: "0001".
QString ItemNo(int position);

/// Saves and audits the chain's bills through a client's writer that the books observe, inside the seeder's
/// transaction.
class BillDesks {
public:
    explicit BillDesks(Seeder& seed);

    /// Saves a new bill of the kind whose header table is `header`, open ("U"), dated `day`, numbered as the desk's
    /// installation numbers bills of `billCode` that day, with its lines in order. The header's values and the lines'
    /// name only the kind's own columns: the number, date, organisation (where the header has one), operator, creator
    /// and item numbers are added.
    SavedBill Save(const QString& header, const QString& billCode, const Desk& desk, int day, ColumnValues values,
                   const std::vector<ColumnValues>& lines);
    /// Audits the bill ("U" to "C"), which books it, and names the desk's employee as its checker.
    void Audit(const SavedBill& bill, const Desk& desk);
    /// Closes a bill that later bills have drawn on ("R" to "M").
    void Close(const SavedBill& bill);

    /// Runs a batch as the server runs a client's, as a till sends its sales: each statement compiled from its text,
    /// its rows written through the client's writer, and what the books keep for the end of a batch booked then.
    /// `arrived` is when the server took it, which getDate() gives. Only INSERT ... VALUES is sent.
    void Send(const QStringList& statements, const Timestamp& arrived);

    /// The bill's stored status, as its header holds it.
    QString Status(const SavedBill& bill);

private:
    void Step(const SavedBill& bill, const ColumnValues& values);
    /// A moment of the day, a few minutes after the last bill saved that day, as a desk works through its bills.
    Timestamp NextMoment(int day);

    Seeder& m_seed;
    books::Books m_books;
    Writer m_client;
    /// The statements of the batches, compiled once for their shape as a connection compiles them.
    sql::StatementCache m_statements;
    /// The last serial of each number's prefix.
    QHash<QString, int> m_serials;
    /// How many bills were saved on each day.
    QHash<int, int> m_savedOn;
};

} // namespace pellora::server::seed
