#pragma once

// A bill as the books read it: its header's figures and its lines.

#include "server/books/bill_kinds.h"
#include "server/store/writer.h"

#include <QDate>

namespace pellora::server::books {

/// A bill's header, by the names that its kind gives.
struct BillHeader {
    const BillKind* kind = nullptr;
    Value key;
    QString number;
    QDate date;
    QString status;
    Value orgID;
    Value partner;
    Value warehouse;
    Value warehouseIn;

    /// How a message names the bill.
    QString Named() const;
};

/// Reads a header's figures from its stored row.
BillHeader ReadHeader(const BillKind& kind, const TableSpec& table, const std::vector<Value>& row);
/// The stored header with this key; none when there is no such bill.
std::optional<BillHeader> FindHeader(Writer& writer, const BillKind& kind, const Value& key);

/// One line of a bill, with what the books need of its product.
struct BillLine {
    Value key;
    QString itemNo;
    Value product;
    Value unit;
    qint64 quantity = 0;
    Money price;
    qint64 taxRate = 0;
    /// In percent, where 100 is none.
    Money discount = Money(100);
    Money priceBefore;
    /// A stock-take's book quantity; null when the line has none.
    Value bookQuantity;
    /// The source bill's key and the number of its line; null and empty without a source.
    Value sourceBill;
    QString sourceItem;
    Value style;
    Value colour;
    /// The style's cost price: the price of goods that never had one.
    Money styleCost;
    /// The line's product is there; a till sale may name one that has since been deleted.
    bool productKnown = true;
    /// The product's own unit.
    Value productUnit;
    /// The line's row by column position, with its key and the columns that ReadLines() was asked to keep as stored,
    /// and null in the others; empty when it was asked for none.
    std::vector<Value> stored;
};

/// The row of the screen and of paper that a line stands in, which its amounts are rounded with. In the size layouts
/// the lines of one style, colour, source bill, price, tax and discount are one row; a bill entered line by line has
/// a row for each line.
QString RowOf(const BillKind& kind, const BillLine& line);

/// The bill's lines, in the order of their numbers. Those of `kept` that the lines' table `table` has are read as
/// they are stored into each line's `stored`.
std::vector<BillLine> ReadLines(Database& database, const BillKind& kind, const Value& billKey,
                                const TableSpec* table = nullptr, const QStringList& kept = {});

/// The status letter as stored, trimmed and in capitals.
QString StatusLetter(const Value& status);

} // namespace pellora::server::books
