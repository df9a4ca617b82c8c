#include "server/books/average_cost.h"

namespace pellora::server::books {
namespace {

/// The price of a row after a movement: its average while it holds goods, and while it owes goods at a price, the
/// price they were issued at; else the price it had.
Money PriceOf(qint64 quantity, Money value, Money lastPrice)
{
    if (quantity > 0 || (quantity < 0 && value < Money()))
        return value.Scaled(1, quantity);
    return lastPrice;
}

} // namespace

Movement Receive(const StockState& stock, qint64 quantity, Money cost)
{
    const qint64 after = stock.quantity + quantity;
    if (stock.quantity >= 0 || quantity <= 0) {
        const Money value = stock.value + cost;
        return {.after = {after, value, PriceOf(after, value, stock.price)}, .cost = cost, .correction = {}};
    }
    // What was issued beyond the stock left at a price that was not yet known; now it is.
    const Money own = cost.Scaled(1, quantity);
    const Money value = cost.Scaled(after, quantity);
    return {.after = {after, value, after > 0 ? PriceOf(after, value, own) : own},
            .cost = cost,
            .correction = value - stock.value - cost};
}

Movement Issue(const StockState& stock, qint64 quantity)
{
    const qint64 after = stock.quantity - quantity;
    Money cost;
    if (stock.quantity > 0 && quantity >= stock.quantity)
        cost = stock.value + stock.price.Scaled(quantity - stock.quantity, 1);
    else
        cost = stock.price.Scaled(quantity, 1);
    const Money value = stock.value - cost;
    return {.after = {after, value, PriceOf(after, value, stock.price)}, .cost = -cost, .correction = {}};
}

Movement Move(const StockState& stock, qint64 quantity, Money cost)
{
    if (quantity < 0)
        return Issue(stock, -quantity);
    return Receive(stock, quantity, cost);
}

Movement Revalue(const StockState& stock, Money price)
{
    const Money value = price.Scaled(stock.quantity, 1);
    return {.after = {stock.quantity, value, price}, .cost = value - stock.value, .correction = {}};
}

Movement Adjust(const StockState& stock, Money amount)
{
    const Money value = stock.value + amount;
    return {.after = {stock.quantity, value, PriceOf(stock.quantity, value, stock.price)},
            .cost = amount,
            .correction = {}};
}

Movement TakeOut(const StockState& stock, qint64 quantity, Money cost)
{
    const qint64 after = stock.quantity - quantity;
    const Money left = stock.value - cost;
    Money value = left;
    if (after == 0)
        value = Money();
    else if ((after > 0 && left < Money()) || (after < 0 && left > Money()))
        value = stock.price.Scaled(after, 1);
    return {.after = {after, value, PriceOf(after, value, stock.price)}, .cost = -cost, .correction = value - left};
}

} // namespace pellora::server::books
