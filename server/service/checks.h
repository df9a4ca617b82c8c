#pragma once

#include "server/store/database.h"
#include "server/store/schema.h"

#include <QStringList>

namespace pellora::server {

/// What must always hold in a tenant's database, recomputed from its rows: each broken rule names the row that
/// breaks it, one line each. Empty when all is well.
QStringList CheckTenant(Database& database, const Schema& schema);

} // namespace pellora::server
