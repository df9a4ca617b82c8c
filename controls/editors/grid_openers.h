#pragma once

#include "controls/editors/inplace_edit.h"

namespace pellora {

/// What a pop-up editor that a grid opened tells when the user confirms: the grid's AfterSetData, with the editor.
TSetDataEvent GridNotification(TqxGrid& grid);

} // namespace pellora
