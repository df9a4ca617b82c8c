#include "server/books/amounts.h"

#include <QHash>

namespace pellora::server::books {
namespace {

using Wide = __int128_t;

Wide DivideRounding(Wide dividend, Wide divisor)
{
    return dividend < 0 ? -((-dividend + divisor / 2) / divisor) : (dividend + divisor / 2) / divisor;
}

/// An exact figure and its rounding to cents.
struct Exact {
    // In millionths: price (ten-thousandths) x quantity x discount (hundredths).
    Wide net = 0;
    // In hundred-millionths: the net amount x the tax rate (hundredths).
    Wide tax = 0;

    qint64 NetCents() const { return static_cast<qint64>(DivideRounding(net, 10'000)); }
    qint64 TaxCents() const { return static_cast<qint64>(DivideRounding(tax, 1'000'000)); }
};

Money Cents(qint64 cents)
{
    return Money::FromUnits(cents * 100);
}

} // namespace

std::vector<LineAmounts> PriceLines(const std::vector<PricedLine>& lines)
{
    std::vector<Exact> exact(lines.size());
    QHash<QString, Exact> rows;
    QHash<QString, qsizetype> lastOfRow;
    for (size_t i = 0; i < lines.size(); ++i) {
        const PricedLine& line = lines[i];
        exact[i].net = Wide(line.price.Units()) * line.quantity * line.discount;
        exact[i].tax = exact[i].net * line.taxRate;
        Exact& row = rows[line.row];
        row.net += exact[i].net;
        row.tax += exact[i].tax;
        lastOfRow[line.row] = static_cast<qsizetype>(i);
    }

    std::vector<LineAmounts> amounts(lines.size());
    // What the row's lines before its last have taken, in cents.
    QHash<QString, std::pair<qint64, qint64>> taken;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString& row = lines[i].row;
        auto& [net, tax] = taken[row];
        if (lastOfRow.value(row) == static_cast<qsizetype>(i)) {
            amounts[i] = {Cents(rows[row].NetCents() - net), Cents(rows[row].TaxCents() - tax)};
            continue;
        }
        amounts[i] = {Cents(exact[i].NetCents()), Cents(exact[i].TaxCents())};
        net += exact[i].NetCents();
        tax += exact[i].TaxCents();
    }
    return amounts;
}

} // namespace pellora::server::books
