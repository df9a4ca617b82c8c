#pragma once

#include "controls/grid/column.h"

#include <QRect>

#include <functional>

class QWidget;

namespace pellora {

/// What a pop-up editor is told when the grid's pop-up button opens it on a cell.
struct TGridPopupRequest {
    TqxGrid& grid;
    TqxColumn& column;
    int col;
    int row;
    /// The window the editor belongs to and is placed in.
    QWidget* owner;
    /// The pop-up button, and the bounds of the grid's parent, both in the owner's coordinates: the editor opens below
    /// the button, right-aligned to it, within those bounds.
    QRect anchor;
    QRect limits;
    /// Whether the grid or the column is read-only.
    bool readOnly;
};

using TGridPopupOpener = std::function<void(const TGridPopupRequest& request)>;

/// Makes this opener serve the pop-up button of every grid column of the type: the list, quantity, lookup and
/// record-picker editors register themselves here. A column type without an opener only tells the grid's owner; an
/// empty opener takes the type's away.
void RegisterGridPopup(TColumnType type, TGridPopupOpener opener);
const TGridPopupOpener* GridPopupFor(TColumnType type);

} // namespace pellora
