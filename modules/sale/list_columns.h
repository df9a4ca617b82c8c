#pragma once

#include "controls/grid/grid.h"
#include "shell/document/document.h"

namespace pellora::sale {

/// Amounts with two decimals and thousands separators, summed.
inline void ShowMoney(TqxGrid& grid, const QString& field)
{
    if (TqxColumn* column = ListColumnOf(grid, field)) {
        column->SetIsCurrency(true);
        column->SetSumOn(true);
    }
}

} // namespace pellora::sale
