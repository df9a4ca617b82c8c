#pragma once

// What each kind of bill books, as data: one row per kind, which one piece of code, the books, reads.

#include <QString>
#include <QStringList>

#include <utility>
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
    /// `amount` = quantity x price, as the till and the retail return have it.
    Amount,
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
    /// The value of the stock changes by the line's money (`BillKind::lineAmount`); the quantity stays. Each line
    /// names its warehouse.
    Value,
};

/// The value at which goods come in.
enum class InCost {
    /// The line's amount before tax, as a receipt of goods has it.
    Amount,
    /// The line's quantity x price, as a stock-in has it.
    Stocked,
    /// What the goods cost when the source line took them out, as a sale return has it; the average without a source.
    SourceCost,
    /// What the goods cost when the source line sent them, as goods that arrive from a delivery between the chain's
    /// organisations have it; the line's quantity x price without a source.
    Sent,
};

/// What a bill shares with the bills that it draws on.
enum class Shares {
    /// The customer or supplier.
    Partner,
    /// The organisation, as a retail return shares its till sale's shop.
    Organisation,
    /// The two organisations that goods or requests pass between, each under the names that `agrees` gives.
    Organisations,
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
    Shares shares = Shares::Partner;
    /// With Shares::Organisations: pairs of the header's column and the source header's column that must name the
    /// same organisation.
    std::vector<std::pair<QString, QString>> agrees = {};
    /// A line may take what its product has left on the source's other lines once its own line is used up, as a
    /// return of a till sale does, where a product scanned several times stands on several lines.
    bool spreads = false;
};

/// A kind of partner whose account the bills keep: customers, suppliers or cashiers.
struct PartnerKind {
    QString table;
    /// Its key, which the bills' headers and the partner journal name it by.
    QString key;
    QString number;
    /// The partner's column that the books keep as a running total of its journal entries: a customer's advance,
    /// or what is owed to a supplier; empty when the journal alone keeps it, as it does what a cashier owes.
    QString balance;
    /// The balance is the advance alone, as a customer's is; else it is what is outstanding, with what is left of
    /// the opening debt, less the advance, as a supplier's is. Money that joins such a partner's advance clears the
    /// opening debt first.
    bool balanceIsAdvance = false;
    /// How a message names such a partner.
    QString title;
    /// The partner journal's column that names the partner, where it is not named like the key.
    QString journalKey;

    const QString& JournalColumn() const { return journalKey.isEmpty() ? key : journalKey; }
};

/// The partners of the bills, each once.
const PartnerKind& Customers();
const PartnerKind& Suppliers();
/// The shop's cashiers, who owe what they took at the till and were handed, until they hand it in.
const PartnerKind& Cashiers();
/// The kind of partner whose balance a client may type, by its table, without regard to case: customers or
/// suppliers; null for any other table.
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
    /// What a cashier owes moves by the bill's money, or by its lines' total where the bill has no money or it is 0:
    /// what he sold or was handed is billed to him, the money he hands in settles it, and goods that come back offset
    /// it.
    Owed,
    /// The lines settle what other bills have outstanding (`Settlement::settles`), and the bill's type decides where
    /// the money comes from and goes: see MoneyKinds().
    Settles,
    /// Money into the account that the header names, or out of it, by the lines' total: there is no partner.
    Account,
    /// The header's money leaves one account (`Settlement::account`) and enters another (`Settlement::accountIn`).
    Transfer,
};

/// The bills whose money the lines of a bill settle, as a receipt's lines settle deliveries.
struct SettledBills {
    /// Their kind, by its header table.
    QString header;
    /// The line's column that holds the settled bill's key.
    QString billColumn;
};

/// A code table whose row, named by the header, decides what a bill books, as the kind of a receipt does.
struct BillType {
    QString table;
    /// Its key, under which the header names it, and its number.
    QString key;
    QString number;
    /// How a message names it.
    QString title;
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
    /// The header's bank account that the money moves.
    QString account = "accountID";
    /// For what a cashier owes: +1 when the bill makes him owe more, -1 when less.
    int oweSign = 0;
    /// The header's VIP customer, who earns a mark for each whole unit of what the cashier owes more by the bill,
    /// and loses one for each of what he owes less; empty when the bill has none.
    QString vip;
    /// The header's discount, which settles the lines beside the money, as a receipt's does.
    QString discount;
    /// The bills whose money the lines settle.
    SettledBills settles;
    /// The header's type, whose number decides what the bill books; with it, the types that settle the lines out of
    /// the advance, and those that move no account. `advanceTypes` are those whose money joins the advance whole:
    /// such a bill has no lines, and any left from before are not booked.
    BillType type;
    QStringList settleFromAdvance;
    QStringList withoutAccount;
    /// The header's bank account that the money of a transfer enters.
    QString accountIn;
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
    /// The header's customer, supplier or cashier, whose account the bill moves; empty when it has none. A source
    /// bill shares it, unless the kind's source says that it shares the organisation.
    QString partner;
    /// The header's organisation, in whose name the bill moves stock and money.
    QString organisation = "orgID";
    /// The header's warehouse that goods leave, or enter when they only come in.
    QString warehouse;
    /// The header's warehouse that a transfer's goods enter.
    QString warehouseIn;
    /// The line's quantity.
    QString quantity;
    Pricing pricing = Pricing::None;
    /// The line's price, which the pricing multiplies; a cost adjustment's new cost price.
    QString price;
    /// The line's column that Pricing::Amount fills.
    QString amount = "amount";
    /// A cost adjustment's old cost price.
    QString priceBefore;
    /// A stock-take's book quantity, which the audit takes from stock when the line has none.
    QString bookQuantity;
    StockEffect stock = StockEffect::None;
    /// The bill is entered line by line, in the plain layout, not by style and colour in sizes: each line is a row of
    /// its own on the screen and on paper, even beside another of the same product and price.
    bool enteredByLine = false;
    /// The bill has already happened when it arrives, as a till sale has: it is stored audited, gets its lines in the
    /// batch that stores it, and is booked at the end of that batch. It is never refused for stock, for the closed
    /// period, for its number, or because a row that it names has gone; what cannot be booked is left out. It stays
    /// "C", is never changed, and may be deleted, with what it booked, while nothing was taken from it.
    bool arrivesBooked = false;
    /// The header's column that records the warehouse whose stock such a bill moved: the one it names, or its
    /// organisation's when it names none; null when that warehouse is not there.
    QString warehouseBooked;
    /// The line's column that records the average cost at which its goods left.
    QString costPrice;
    InCost inCost = InCost::Amount;
    /// Only when the bill draws on another.
    SourceBill source;
    /// The header's amount that is still to be settled; a bill is not done, nor closed, while it is not zero.
    QString outstanding;
    /// The goods that the bill sends are under way until the bills that draw on it bring them in: it is not closed
    /// while any are.
    bool underWay = false;
    /// The line's money as the client typed it: what a receipt's line settles, what a line of other income brings
    /// in, what a money adjustment's line changes the value of stock by. Such a bill is booked by BookMoneyBill().
    QString lineAmount;
    /// The line's warehouse, where each line names its own.
    QString lineWarehouse;
    /// The bill may also be closed straight from audited ("C" to "M"), as a bank transfer is, which no later bill
    /// draws on.
    bool closesAudited = false;
    Settlement settlement;

    /// A document without lines, such as the cashier's float and hand-in, is audited without them.
    bool HasLines() const { return !lines.isEmpty(); }
    bool DrawsOnSource() const { return !source.header.isEmpty(); }
    bool MovesStock() const { return stock != StockEffect::None; }
    bool MovesMoney() const { return settlement.effect != PartnerEffect::None; }
};

/// Every kind of bill that the books know.
const std::vector<BillKind>& BillKinds();
/// The kinds of the distribution bills, and those of the money bills, which BillKinds() holds with the others.
std::vector<BillKind> DistributionKinds();
std::vector<BillKind> MoneyKinds();

/// The kind whose header or line table this is, without regard to case; null when the table is no bill's.
const BillKind* KindOfHeader(QStringView table);
const BillKind* KindOfLines(QStringView table);

} // namespace pellora::server::books
