// The pop-up editors that a grid's pop-up button opens on a cell of a list, lookup or record-picker column.

#include "controls/editors/grid_openers.h"

#include "controls/editors/list_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/select_data.h"
#include "controls/grid/editing/grid_popups.h"
#include "controls/grid/grid.h"
#include "platform/text/collation.h"

namespace pellora {
namespace {

void OpenList(const TGridPopupRequest& request)
{
    // A list writes its choice into the cell, which a read-only grid or column does not take.
    if (request.readOnly)
        return;
    auto* list = new TqxListEdit(request.owner);
    list->SetParentControl(&request.grid);
    list->SetItems(request.column.ValueList());
    list->resize(request.column.Width() + 10, list->height());
    list->SetOnSetData(GridNotification(request.grid));
    list->PopupAt(*request.owner, request.anchor, request.limits);
}

void OpenLookUp(const TGridPopupRequest& request)
{
    if (request.readOnly)
        return;
    const TqxColumn& column = request.column;
    auto* list = new TqxLookUpList(request.owner);
    list->SetParentControl(&request.grid);
    list->SetLookUpDataSet(column.LookUpDataSet());
    list->SetKeyField(column.LookUpKeyField());
    // A style column shows its style's code and is typed by its name: the list shows them the other way round.
    const bool style = SameText(column.FieldName(), u"styleID");
    list->SetCodeField(style ? column.DisplayFieldName() : column.CodeFieldName());
    list->SetDisplayField(style ? column.CodeFieldName() : column.DisplayFieldName());
    list->SetOnSetData(GridNotification(request.grid));
    list->PopupAt(*request.owner, request.anchor, request.limits);
}

void OpenSelectData(const TGridPopupRequest& request)
{
    const auto* const* config = std::get_if<TGetDataConfig*>(&request.column.Data());
    if (request.readOnly || !config || !*config)
        return;
    auto* picker = new TqxSelectData(request.owner);
    picker->SetParentControl(&request.grid);
    picker->SetConfig(**config);
    picker->SetOnSetData(GridNotification(request.grid));
    picker->PopupAt(*request.owner, request.anchor, request.limits);
}

[[maybe_unused]] const bool kRegistered = [] {
    RegisterGridPopup(ctList, OpenList);
    RegisterGridPopup(ctLookUp, OpenLookUp);
    RegisterGridPopup(ctGetData, OpenSelectData);
    return true;
}();

} // namespace

TSetDataEvent GridNotification(TqxGrid& grid)
{
    // The grid's hook as it stands when the user confirms, and nothing once the grid is gone.
    return [grid = QPointer<TqxGrid>(&grid)](QObject& editor) {
        if (grid && grid->Events().AfterSetData)
            grid->Events().AfterSetData(editor);
    };
}

} // namespace pellora
