/*
 * Keeps one opener per column type in a table shared by all grids; registering a type again
 * replaces its opener, so use a returned pointer before the table changes.
 */
#include "controls/grid/editing/grid_popups.h"

#include <QHash>

namespace pellora {
namespace {

QHash<int, TGridPopupOpener>& Openers()
{
    static QHash<int, TGridPopupOpener> openers;
    return openers;
}

} // namespace

void RegisterGridPopup(TColumnType type, TGridPopupOpener opener)
{
    if (opener)
        Openers().emplace(type, std::move(opener));
    else
        Openers().remove(type);
}

const TGridPopupOpener* GridPopupFor(TColumnType type)
{
    const auto found = Openers().constFind(type);
    return found == Openers().cend() ? nullptr : &*found;
}

} // namespace pellora
