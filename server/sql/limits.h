#pragma once

namespace pellora::server::sql {

/// The most characters of one statement.
inline constexpr int kMaxStatementLength = 1'000'000;
/// How deep brackets, sub-queries, conditions and chains of operators may nest.
inline constexpr int kMaxNesting = 128;
/// The most values that one statement may carry, below what either database binds.
inline constexpr int kMaxParameters = 30'000;
/// The most characters of what the database is given, since money arithmetic writes its operands more than once.
inline constexpr int kMaxCompiledLength = 4'000'000;

} // namespace pellora::server::sql
