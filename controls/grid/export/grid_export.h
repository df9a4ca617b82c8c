#pragma once

#include <QString>

#include <optional>

namespace pellora {

class TqxGrid;

/// Writes the grid into an .xlsx workbook: its rows and columns as they are shown, every data row wherever the grid
/// is scrolled, the totals last. Quantities and amounts are number cells; every other cell is text, never a formula,
/// so a code keeps its leading zeros. The file is written beside its target and put in place whole.
/// Returns why the file could not be written, or nothing when it was.
std::optional<QString> WriteWorkbook(const TqxGrid& grid, const QString& path);

/// Asks where to save the grid as a workbook, with "*.xlsx" preset, and writes it there; tells the user when the file
/// could not be written, and why.
void GridToExcel(TqxGrid& grid);

} // namespace pellora
