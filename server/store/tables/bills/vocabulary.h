#pragma once

// The vocabulary of the bills' tables: every bill is a header and numbered lines, and what the server books from them
// is kept apart from what the client writes.

#include "server/store/tables/builders.h"

namespace pellora::server::tables::bills {

/// A bill's number: its code, the installation, the day and a serial. Never unique, since a bill is never refused for
/// its number.
Column Number(const QString& name);
/// A quantity that the client types.
Column Quantity(const QString& name);
/// A quantity that later bills take from a line as they are audited: the server's running total.
Column Carried(const QString& name);
/// An amount that the server works out: a line's formula, the goods' cost, what is settled or outstanding.
Column Booked(const QString& name);
/// A line's discount in percent, where 100 is none: exact, since a price list's discount may have been scaled. A line
/// that names none gets no discount.
Column LineDiscount(const QString& name);
/// The line number of the source bill's line that a line draws on, as the source numbered it.
Column SourceItem(const QString& name);
/// The key of another bill, which the line or header draws on.
Column SourceBill(const QString& name, const QString& table);
/// An employee who entered or audited the bill.
Column Employee(const QString& name);
/// One of the chain's organisations.
Column Organisation(const QString& name);
/// A warehouse of the chain.
Column Warehouse(const QString& name);

/// The header of a bill that moves goods to or from a partner: the `partner`, the organisation and the warehouse,
/// and how money settles with it, by `methodID` and `accountID`. The bill's own columns follow.
std::vector<Column> PartnerGoods(const QString& partner, std::initializer_list<Column> after);
/// The goods of a line that is priced with tax and discount: the product and its unit, then `qty`, `unitPrice`,
/// `taxRate` and `discount` as the client types them, and what the server works out from them: `amount`, with
/// `Damount` before tax and `Tamount` the tax. The line's own columns follow.
std::vector<Column> TaxedGoods(std::initializer_list<Column> after);
/// The goods of a line at a price: the product and its unit, the `quantity` and `price` as the client types them, and
/// the `amount` that the server works out from them. The line's own columns follow.
std::vector<Column> PricedGoods(const QString& quantity, const QString& price, const QString& amount,
                                std::initializer_list<Column> after);

/// A bill's header: its key, `aspID`, its number and date, the module's columns, then the life cycle that every bill
/// shares: `status` (only the status steps change it, "U" when new), `operator`, `checker`, `creator` and
/// `dateCreated`.
TableSpec Header(const QString& name, const QString& key, const QString& number, const QString& date,
                 const std::vector<Column>& columns);
/// A bill's lines: their own key, `aspID`, the header's key under its name, `itemNo`, then the module's columns. The
/// lines go with their header.
TableSpec Lines(const QString& name, const QString& key, const TableSpec& header, const std::vector<Column>& columns);

} // namespace pellora::server::tables::bills
