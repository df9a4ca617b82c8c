#pragma once

#include "platform/values/option_set.h"

namespace pellora {

/// The behaviours a grid can be given. The numbers are part of the column descriptions of every window.
enum TGridStyle : quint8 {
    /// An entry grid: a changed cell in row RowCount - 4 adds a row, and no cell can be chosen below an empty row.
    gsAutoIncRow = 0,
    /// While the grid is not read-only, no other cell of the current row can be chosen.
    gsLockRow = 1,
    /// Banded rows, and the current row highlighted.
    gsColorRow = 2,
    /// A click on a title sorts by that column.
    gsTitleSort = 3,
    /// The edit box stands on the current cell, and the arrow keys move between cells.
    gsShowEditor = 4,
    /// The pop-up menu that deletes the current row.
    gsAllowDelete = 5,
};

/// A set of grid behaviours. Windows write it as a number: 52 for a new grid, 53 for a bill's lines, 12 for a table
/// form's list and 4 for a report.
using TGridStyles = OptionSet<TGridStyle>;

} // namespace pellora
