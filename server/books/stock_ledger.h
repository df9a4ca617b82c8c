#pragma once

#include "server/books/average_cost.h"
#include "server/books/bill.h"

#include <QHash>

namespace pellora::server::books {

/// The stock rows that one bill's audit or undo moves, and the entries of the stock journal that it writes or takes
/// out. Rows are read once, and locked against other writers until the transaction ends; they are written back by
/// Save().
class StockLedger {
public:
    StockLedger(Writer& server, const BillHeader& bill);

    /// The stock of a product in a warehouse as this bill has left it so far. A product that was never stocked there
    /// starts from its style's cost price.
    const StockState& Stock(const Value& warehouse, const Value& product, const BillLine& line);
    /// Applies a movement to the row, and writes its entries for the line: the goods and their cost, and apart from
    /// them a correction of what was issued before.
    void Book(const Value& warehouse, const Value& product, const Value& line, qint64 quantity,
              const Movement& movement);

    /// What an audit of this bill wrote: the entries that name a line.
    struct Entry {
        Value key;
        Value warehouse;
        Value product;
        qint64 quantity;
        Money cost;
    };
    std::vector<Entry> Entries();
    /// Takes out what the entries wrote, and the entries with it. A value that this leaves on an empty row, or of the
    /// wrong sign on goods, is corrected by an entry that names no line, which stays.
    void TakeOut(const std::vector<Entry>& entries);

    /// The products whose stock this bill has lowered to below zero, as "number name" each.
    QStringList BelowZero();
    /// Writes every row that changed.
    void Save();

private:
    struct Row {
        Value key;
        Value warehouse;
        Value product;
        Value unit;
        StockState before;
        StockState now;
    };
    Row& Load(const Value& warehouse, const Value& product, const Value& unit, Money startPrice);
    void WriteEntry(const Row& row, const Value& line, qint64 quantity, Money cost);

    Writer& m_server;
    const BillHeader& m_bill;
    const TableSpec& m_stock;
    const TableSpec& m_journal;
    QHash<QString, Row> m_rows;
    /// The order in which rows were first touched, so that they are written in a fixed order.
    QStringList m_order;
};

} // namespace pellora::server::books
