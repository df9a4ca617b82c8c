#pragma once

// What must hold in a tenant's database after a load, whatever was killed when: every sale and receipt that was
// answered as stored is there once, with each of its lines once; every audit that was answered has its status and its
// journal entries once; a write that was never answered is whole or absent; and nothing is there that nobody sent.

#include "server/store/database.h"
#include "tests/load/driver/chain_load.h"
#include "tests/load/driver/till_load.h"

#include <vector>

namespace pellora::load {

/// Checks the tenant's part of the records, adding what fails to the report's faults and counting the writes in
/// doubt that the server had stored.
void CheckAnswered(server::Database& database, const QString& tenant, const std::vector<TillRecord>& records,
                   LoadReport& report);

} // namespace pellora::load
