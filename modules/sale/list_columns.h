#pragma once

#include "controls/grid/grid.h"
#include "shell/document/document.h"

namespace pellora::sale {

/// Whether a money column of a list adds up in the totals row: an amount does, a price or a limit means nothing
/// summed.
enum class Totalled { No, Yes };

/// Amounts with two decimals and thousands separators.
inline void ShowMoney(TqxGrid& grid, const QString& field, Totalled totalled)
{
    if (TqxColumn* column = ListColumnOf(grid, field)) {
        column->SetIsCurrency(true);
        column->SetSumOn(totalled == Totalled::Yes);
    }
}

} // namespace pellora::sale
