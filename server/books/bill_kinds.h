#pragma once

// What each kind of bill books, as data: one row per kind, which one piece of code, the books, reads.

#include <QString>

#include <vector>

namespace pellora::server::books {

/// How the server works out a line's amounts from what the client typed.
enum class Pricing {
    /// Nothing to work out.
    None,
    /// `Damount` = quantity x price x discount, `Tamount` = `Damount` x tax, `amount` both.
    Taxed,
    /// `amountStocked` = quantity x price.
    Stocked,
    /// `difference` = the old price less the new, as a cost adjustment has it.
    PriceChange,
};

/// What the audit of a line does to stock.
enum class StockEffect {
    None,
    /// Goods come into the warehouse, at the cost that `InCost` says.
    In,
    /// Goods leave the warehouse at its average cost.
    Out,
    /// Goods leave one warehouse at its average cost and enter the other at that cost.
    Transfer,
    /// The stock becomes what was counted: the difference from the book quantity comes in or goes out at the average.
    Count,
    /// The value of the stock becomes its quantity x the line's new cost price; the quantity stays.
    Revalue,
};

/// The value at which goods come in.
enum class InCost {
    /// The line's amount before tax, as a receipt of goods has it.
    Amount,
    /// The line's quantity x price, as a stock-in has it.
    Stocked,
    /// What the goods cost when the source line took them out, as a sale return has it; the average without a source.
    SourceCost,
};

/// The bill that a line draws on, and the running total of its lines that the line adds to.
struct SourceBill {
    /// The source bill's kind, by its header table.
    QString header;
    /// The line's column that holds the source bill's key.
    QString billColumn;
    /// The line's column that holds the number of the source's line.
    QString itemColumn;
    /// The source line's column that the audited lines that draw on it add up in.
    QString carried;
};

/// One kind of bill: its tables and fields, the bill it draws on, and its effects.
struct BillKind {
    QString header;
    QString key;
    QString number;
    QString date;
    QString lines;
    QString lineKey;
    /// The header's customer or supplier, whom a source bill must share; empty when it has none.
    QString partner;
    /// The header's warehouse that goods leave, or enter when they only come in.
    QString warehouse;
    /// The header's warehouse that a transfer's goods enter.
    QString warehouseIn;
    /// The line's quantity.
    QString quantity;
    Pricing pricing = Pricing::None;
    /// The line's price, which the pricing multiplies; a cost adjustment's new cost price.
    QString price;
    /// A cost adjustment's old cost price.
    QString priceBefore;
    /// A stock-take's book quantity, which the audit takes from stock when the line has none.
    QString bookQuantity;
    StockEffect stock = StockEffect::None;
    InCost inCost = InCost::Amount;
    /// Only when the bill draws on another.
    SourceBill source;
    /// The header's amount that is still to be settled; a bill is not done, nor closed, while it is not zero.
    QString outstanding;

    bool DrawsOnSource() const { return !source.header.isEmpty(); }
    bool MovesStock() const { return stock != StockEffect::None; }
};

/// Every kind of bill that the books know.
const std::vector<BillKind>& BillKinds();

/// The kind whose header or line table this is, without regard to case; null when the table is no bill's.
const BillKind* KindOfHeader(QStringView table);
const BillKind* KindOfLines(QStringView table);

} // namespace pellora::server::books
