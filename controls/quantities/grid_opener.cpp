// The colour-by-size editor that a grid's pop-up button opens on a cell of a quantity column.

#include "controls/editors/grid_openers.h"
#include "controls/grid/editing/grid_popups.h"
#include "controls/grid/grid.h"
#include "controls/quantities/qty_edit.h"
#include "platform/text/collation.h"

namespace pellora {
namespace {

void OpenQuantities(const TGridPopupRequest& request)
{
    TqxGrid& grid = request.grid;
    const QString style = grid.Cells(1, request.row).trimmed();
    // The column's data is a variant that holds a pointer, so there are two things to test:
    // get_if() gives null when it holds another type, and the pointer it holds may itself be null.
    const auto* const* data = std::get_if<TQtyEditData*>(&request.column.Data());
    if (style.isEmpty() || !data || !*data)
        return;
    auto* editor = new TqxQtyEdit(request.owner);
    // Popup() builds the matrix from these values, so they are all set before the editor opens.
    editor->SetParentControl(&grid);
    editor->SetGrid(&grid);
    editor->SetData(**data);
    editor->SetStyleID(style);
    // Only a grid whose column 2 is colorID narrows the matrix to the row's colour; otherwise all
    // of the style's colours are shown.
    if (const TqxColumn* second = grid.GetColumns(2); second && SameText(second->FieldName(), u"colorID"))
        editor->SetColorID(grid.Cells(2, request.row).trimmed());
    editor->SetQtyField(request.column.FieldName());
    editor->SetRow(request.row);
    editor->SetReadOnly(request.readOnly);
    editor->SetOnSetData(GridNotification(grid));
    editor->PopupAt(*request.owner, request.anchor, request.limits);
}

// Initialising this constant registers the opener for ctQty columns; nothing reads its value.
[[maybe_unused]] const bool kRegistered = [] {
    RegisterGridPopup(ctQty, OpenQuantities);
    return true;
}();

} // namespace
} // namespace pellora
