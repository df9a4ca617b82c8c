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

/// A kind of partner whose account the bills keep: customers or suppliers.
struct PartnerKind {
    QString table;
    /// Its key, which the bills' headers and the partner journal name it by.
    QString key;
    QString number;
    /// The partner's column that the books keep as a running total of its journal entries: a customer's advance,
    /// or what is owed to a supplier.
    QString balance;
    /// The balance is the advance alone, as a customer's is; else it is what is outstanding, with what is left of
    /// the opening debt, less the advance, as a supplier's is. Money that joins such a partner's advance clears the
    /// opening debt first.
    bool balanceIsAdvance = false;
};

/// The partners of the bills, each once.
const PartnerKind& Customers();
const PartnerKind& Suppliers();
/// The partner kind whose table this is, without regard to case; null when it is none.
const PartnerKind* KindOfPartner(QStringView table);

/// What an audit does to the partner's account.
enum class PartnerEffect {
    None,
    /// Money paid ahead with the bill, as an order's deposit, joins the partner's advance.
    Deposit,
    /// The bill's total is billed to the partner, and the money paid with it settles it; what is paid beyond the
    /// total joins the advance.
    Billed,
    /// Goods sent back: by the return type, a part of the bill's total goes back in money or joins the advance, and
    /// the rest is offset against what the source bills still have outstanding.
    Return,
};

/// The money side of a kind of bill, by its header's columns.
struct Settlement {
    PartnerEffect effect = PartnerEffect::None;
    const PartnerKind* partner = nullptr;
    /// The money that comes with the bill: a deposit, what is paid this time, what goes back on a return.
    QString money;
    /// +1 when that money comes into the account, -1 when it goes out.
    int accountSign = 0;
    /// The header's columns of the bill's total, what was settled on it and what returns offset; the outstanding
    /// rest is BillKind::outstanding.
    QString billed;
    QString settled;
    QString offset;
    /// A settle method of this name pays out of the partner's advance, and moves no account.
    QString advanceMethod;
    /// The return types whose money goes back through the account, and those whose money joins the advance; a
    /// return of any other type is offset whole.
    QStringList refundTypes;
    QStringList advanceTypes;
};

/// One kind of bill: its tables and fields, the bill it draws on, and its effects.
struct BillKind {
    QString header;
    /// The code of the program whose window keeps the bill, under which rights to audit, undo and close are granted.
    QString program;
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
    /// The bill is entered line by line, in the plain layout, not by style and colour in sizes: each line is a row of
    /// its own on the screen and on paper, even beside another of the same product and price.
    bool enteredByLine = false;
    InCost inCost = InCost::Amount;
    /// Only when the bill draws on another.
    SourceBill source;
    /// The header's amount that is still to be settled; a bill is not done, nor closed, while it is not zero.
    QString outstanding;
    Settlement settlement;

    bool DrawsOnSource() const { return !source.header.isEmpty(); }
    bool MovesStock() const { return stock != StockEffect::None; }
    bool MovesMoney() const { return settlement.effect != PartnerEffect::None; }
};

/// Every kind of bill that the books know.
const std::vector<BillKind>& BillKinds();

/// The kind whose header or line table this is, without regard to case; null when the table is no bill's.
const BillKind* KindOfHeader(QStringView table);
const BillKind* KindOfLines(QStringView table);

} // namespace pellora::server::books
