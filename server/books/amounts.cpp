#include "server/books/amounts.h"

#include <QHash>

namespace pellora::server::books {
namespace {

using Wide = __int128_t;

Wide DivideRounding(Wide dividend, Wide divisor)
{
    return dividend < 0 ? -((-dividend + divisor / 2) / divisor) : (dividend + divisor / 2) / divisor;
}

/// A line's or a row's exact figures, and their rounding to cents.
struct Exact {
    // In units of 10^-10: price (10^-4) x quantity x discount (10^-4 of a percent, 10^-6 of the whole).
    Wide net = 0;
    // In units of 10^-12: the net amount x (100 + the tax rate), the rate in whole percent.
    Wide total = 0;

    qint64 NetCents() const { return static_cast<qint64>(DivideRounding(net, 100'000'000)); }
    qint64 TotalCents() const { return static_cast<qint64>(DivideRounding(total, 10'000'000'000)); }
};

Money Cents(qint64 cents)
{
    return Money::FromUnits(cents * 100);
}

LineAmounts Amounts(qint64 netCents, qint64 totalCents)
{
    return {.net = Cents(netCents), .tax = Cents(totalCents - netCents)};
}

} // namespace

std::vector<LineAmounts> PriceLines(const std::vector<PricedLine>& lines)
{
    std::vector<Exact> exact(lines.size());
    QHash<QString, Exact> rows;
    QHash<QString, qsizetype> lastOfRow;
    for (size_t i = 0; i < lines.size(); ++i) {
        const PricedLine& line = lines[i];
        exact[i].net = Wide(line.price.Units()) * line.quantity * line.discount.Units();
        exact[i].total = exact[i].net * (100 + line.taxRate);
        Exact& row = rows[line.row];
        row.net += exact[i].net;
        row.total += exact[i].total;
        lastOfRow[line.row] = static_cast<qsizetype>(i);
    }

    std::vector<LineAmounts> amounts(lines.size());
    // What the row's lines before its last have taken, in cents.
    QHash<QString, std::pair<qint64, qint64>> taken;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString& row = lines[i].row;
        auto& [net, total] = taken[row];
        if (lastOfRow.value(row) == static_cast<qsizetype>(i)) {
            amounts[i] = Amounts(rows[row].NetCents() - net, rows[row].TotalCents() - total);
            continue;
        }
        amounts[i] = Amounts(exact[i].NetCents(), exact[i].TotalCents());
        net += exact[i].NetCents();
        total += exact[i].TotalCents();
    }
    return amounts;
}

} // namespace pellora::server::books
