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

    /// Reads the stock rows of these lines' products in the warehouses that the bill names, with one query for many
    /// products, and locks them as Stock() would, which then finds them without a query of its own.
    void Read(const std::vector<BillLine>& lines);

    /// The stock of a product in a warehouse as this bill has left it so far. A product that was never stocked there
    /// starts from its style's cost price.
    const StockState& Stock(const Value& warehouse, const Value& product, const BillLine& line);
    /// Applies a movement to the row, and writes its entries for the line: the goods and their cost, and apart from
    /// them a correction of what was issued before. Entries are stored together, by Entries() or Save().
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
    /// Writes every row that changed, and the entries not yet stored.
    void Save();

private:
    struct Row {
        Value key;
        Value warehouse;
        Value product;
        Value unit;
        StockState before;
        StockState now;
        /// The row as it is stored, by column position, with its key and figures; empty until it is.
        std::vector<Value> stored;
    };
    /// A stock row as it is stored, before this bill.
    struct Stored {
        Value key;
        StockState state;
        std::vector<Value> row;
    };
    /// Reads the rows of these products in these warehouses into m_read, noting those that are not there.
    void Read(const std::vector<Value>& warehouses, const std::vector<Value>& products);
    Row& Load(const Value& warehouse, const Value& product, const Value& unit, Money startPrice);
    void WriteEntry(const Row& row, const Value& line, qint64 quantity, Money cost);
    /// Stores the entries written since the last time.
    void WriteEntries();

    Writer& m_server;
    const BillHeader& m_bill;
    const TableSpec& m_stock;
    const TableSpec& m_journal;
    QHash<QString, Row> m_rows;
    /// The rows read ahead of their first use; none for a row that is not stored.
    QHash<QString, std::optional<Stored>> m_read;
    /// The order in which rows were first touched, so that they are written in a fixed order.
    QStringList m_order;
    /// The entries written and not yet stored, in order.
    std::vector<ColumnValues> m_entries;
};

} // namespace pellora::server::books
