#pragma once

#include "server/store/database.h"

#include <QDate>

#include <optional>

namespace pellora::server::books {

/// What the tenant's configuration says to the books.
struct Settings {
    /// Bills dated before it belong to a closed period; none while no period was ever closed.
    std::optional<QDate> closingDate;
    /// No audit or undo may leave stock below zero.
    bool zeroStock = false;
};

Settings ReadSettings(Database& database, const QString& aspID);

} // namespace pellora::server::books
