#pragma once

// The check of the readers whose input becomes statements for the server: each is of the client's dialect.

#include "fuzz/fuzz_input.h"
#include "platform/error.h"
#include "server/sql/parser.h"

#include <QString>

namespace pellora::fuzz {

/// Stops the run with the rule broken, and the parser's reason and the statement, unless the statement parses.
inline void RequireDialect(const QString& statement, const char* rule)
{
    try {
        server::sql::Parse(statement);
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n%s\n", error.what(), qPrintable(statement));
        Require(false, rule);
    }
}

} // namespace pellora::fuzz
