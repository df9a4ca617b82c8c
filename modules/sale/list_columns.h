#pragma once

#include "controls/grid/grid.h"

namespace pellora::sale {

/// The list's column of the field, or null.
inline TqxColumn* ColumnOf(TqxGrid& grid, const QString& field)
{
    for (int col = 1; col < grid.ColCount(); ++col)
        if (TqxColumn* column = grid.Columns(col);
            column != nullptr && column->FieldName().compare(field, Qt::CaseInsensitive) == 0)
            return column;
    return nullptr;
}

/// Makes the list's column of a key field show the looked-up record.
inline void ShowLookedUp(TqxGrid& grid, const QString& field, const QString& table, const QString& code,
                         const QString& display)
{
    if (TqxColumn* column = ColumnOf(grid, field)) {
        column->SetLookupTable(table);
        column->SetLookUpKeyField(field);
        column->SetCodeFieldName(code);
        column->SetDisplayFieldName(display);
    }
}

/// Amounts with two decimals and thousands separators, summed.
inline void ShowMoney(TqxGrid& grid, const QString& field)
{
    if (TqxColumn* column = ColumnOf(grid, field)) {
        column->SetIsCurrency(true);
        column->SetSumOn(true);
    }
}

} // namespace pellora::sale
