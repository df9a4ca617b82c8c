#pragma once

// What the store refuses, as a test reads it: the reason of a write that threw, with nothing of it kept.

#include "platform/error.h"
#include "server/store/database.h"

#include <QString>

#include <functional>

namespace pellora::server::testing {

/// Runs a write in a transaction that it rolls back when the write throws, and returns the reason; "(taken)" when the
/// write went through and was committed.
inline QString Refusal(Database& database, const std::function<void()>& write)
{
    Transaction transaction(database);
    try {
        write();
    } catch (const Error& error) {
        return error.Message();
    }
    transaction.Commit();
    return "(taken)";
}

} // namespace pellora::server::testing
