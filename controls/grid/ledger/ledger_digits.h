#pragma once

#include "platform/values/money.h"

#include <QString>

#include <array>

namespace pellora {

/// The eleven one-digit cells of a ledger amount, from hundreds of millions down to cents.
///
/// A cell holds one digit, nothing, or "-" (the sign, just left of the highest digit). An amount too long for the cells
/// is kept whole: the first cell holds "#" followed by the amount, every other cell "#", and each shows "#".
using LedgerCells = std::array<QString, 11>;

namespace ledger {

inline constexpr int kDigits = 11;
/// The cell of the units of yuan, after which the ledger's red line runs.
inline constexpr int kUnitsOffset = 8;
/// What a cell of an amount that does not fit shows.
inline constexpr QChar kNoRoom = u'#';

/// The amount rounded to cents, half away from zero, spread over the cells.
LedgerCells Spread(Money amount);

/// The amount the cells hold: the sum of digit times weight, negated when a cell holds "-". Blank cells count nothing;
/// anything else in a cell throws Error.
Money Amount(const LedgerCells& cells);

/// Whether the cells hold an amount that is too long for them.
bool IsTooLong(const LedgerCells& cells);

/// The amount in capital numerals as a cheque or a printed bill spells it: 100500.00 is 壹拾萬零伍佰元整, 1230.50
/// 壹仟贰佰叁拾元零伍角, 0.05 伍分, 0 零元整, -12 负壹拾贰元整.
QString CapitalNumerals(Money amount);

} // namespace ledger
} // namespace pellora
