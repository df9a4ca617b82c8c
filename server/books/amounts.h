#pragma once

// A line's amounts as its window's formula gives them, rounded as the bill prints them.

#include "platform/values/money.h"

#include <QString>

#include <vector>

namespace pellora::server::books {

/// What a line's amount is made of. Lines that share `row` are one row on the screen and on paper.
struct PricedLine {
    QString row;
    qint64 quantity = 0;
    Money price;
    /// In whole percent.
    qint64 taxRate = 0;
    /// In percent, where 100 is none: exact, since a price list's discount may have been scaled.
    Money discount = Money(100);
};

struct LineAmounts {
    /// Before tax.
    Money net;
    Money tax;

    Money Total() const { return net + tax; }
};

/// Each line's amount before tax and its tax, in the order of `lines`. The lines of one row are rounded together,
/// half away from zero, to 0.01, and the row's last line takes the remainder: the total with tax and the amount
/// before it are rounded so, and the tax is their difference, so that a row's stored total is its printed total.
std::vector<LineAmounts> PriceLines(const std::vector<PricedLine>& lines);

} // namespace pellora::server::books
