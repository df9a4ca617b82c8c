#pragma once

namespace pellora::server::sql {

/// The most characters of one statement.
inline constexpr int kMaxStatementLength = 1'000'000;
/// How deep brackets, sub-queries and expressions may nest. A chain of conditions joined by the same AND or OR is
/// one level however long it is; each change between AND and OR is another, and so is each arithmetic operator.
inline constexpr int kMaxNesting = 128;
/// The most values that one statement may carry, below what either database binds.
inline constexpr int kMaxParameters = 30'000;
/// The most characters of what the database is given, since money arithmetic writes its operands more than once.
inline constexpr int kMaxCompiledLength = 4'000'000;

} // namespace pellora::server::sql
