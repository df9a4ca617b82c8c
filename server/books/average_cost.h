#pragma once

// The moving average cost of one product in one warehouse, as plain arithmetic on its quantity and value.

#include "platform/values/money.h"

namespace pellora::server::books {

/// The stock of one product in one warehouse: its quantity, the value of it, and its cost price. The price is the
/// value over the quantity, kept to 0.0001, while there are goods; without goods it is the last price there was.
struct StockState {
    qint64 quantity = 0;
    Money value;
    Money price;

    friend bool operator==(const StockState&, const StockState&) = default;
};

/// What one movement does to a stock row. `cost` is the value that the goods brought in (negative when they left);
/// `correction` is the value that the movement revalued what was already issued or left behind by, booked apart.
struct Movement {
    StockState after;
    Money cost;
    Money correction;
};

/// Goods come in at `cost`. Into a row below zero they set the price to their own, and what was issued beyond the
/// stock is revalued at it.
Movement Receive(const StockState& stock, qint64 quantity, Money cost);
/// Goods leave at the average. The issue that empties the row takes all its value; beyond the stock they leave at
/// the last price.
Movement Issue(const StockState& stock, qint64 quantity);
/// A signed quantity: in at `cost` when it comes in, out at the average when it leaves.
Movement Move(const StockState& stock, qint64 quantity, Money cost);
/// The value becomes the quantity x `price`. Only for a row with goods.
Movement Revalue(const StockState& stock, Money price);
/// The value changes by `amount`, and the price with it; the quantity stays. Only for a row with goods.
Movement Adjust(const StockState& stock, Money amount);
/// Takes out an entry that an audit wrote. What that would leave as value on an empty row, or as a value of the
/// wrong sign on goods, is corrected to the quantity x the last price.
Movement TakeOut(const StockState& stock, qint64 quantity, Money cost);

} // namespace pellora::server::books
