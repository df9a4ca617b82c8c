#pragma once

// The client's statements, turned into what the server runs. The client speaks a small dialect of Transact-SQL
// (parser.h lists it). Nothing of what it writes reaches the database as it was written: names are looked up in the
// schema and written as the schema spells them, every literal becomes a typed parameter, and anything outside the
// dialect is refused. Writes are not compiled into INSERT, UPDATE or DELETE: they become the rows and keys that the
// server's one writer applies, with its rules, versions and books.

#include "platform/values/timestamp.h"
#include "server/sql/limits.h"
#include "server/store/database.h"
#include "server/store/schema.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace pellora::server::sql {

struct CompileContext {
    const Schema& schema;
    Dialect dialect = Dialect::Sqlite;
    /// What getDate() gives.
    Timestamp now;
};

/// A query in the database's own dialect, for Database::Query(sql, parameters, fields).
struct Query {
    QString sql;
    std::vector<Value> parameters;
    QList<Field> fields;
    /// The result columns that are newid(): the query gives null there, and each row gets a NewGuid() of its own.
    std::vector<int> newGuidColumns;
};

/// INSERT into one table: the rows that the writer adds.
struct Insert {
    const TableSpec* table = nullptr;
    /// Positions among the table's columns, in the order of each row's values.
    std::vector<int> columns;
    /// INSERT ... VALUES: each value in its column's type, with getDate() and newid() evaluated.
    std::vector<std::vector<Value>> rows;
    /// INSERT ... SELECT: the query whose rows are added, its fields those of the columns. `rows` is then empty.
    std::optional<Query> select;
};

/// UPDATE of one table. Each row of `rows` is a row to change, once: its key, then the new value of each column, in
/// the columns' types.
struct Update {
    const TableSpec* table = nullptr;
    std::vector<int> columns;
    Query rows;
};

/// DELETE from one table: the keys of the rows to remove.
struct Delete {
    const TableSpec* table = nullptr;
    Query keys;
};

/// A procedure that the server runs itself, by the name that the client wrote, with its arguments in order.
struct Call {
    QString procedure;
    std::vector<Value> arguments;
};

struct Statement;

/// IF [NOT] EXISTS (SELECT ...) statement [ELSE statement].
struct IfExists {
    /// Gives a row when `then` is to run, and none when `otherwise` is.
    Query condition;
    std::unique_ptr<Statement> then;
    /// Null when there is no ELSE.
    std::unique_ptr<Statement> otherwise;
};

/// One statement of a client, checked against the schema.
struct Statement {
    std::variant<Query, Insert, Update, Delete, IfExists, Call> form;
};

/// Throws Error, with the reason in Chinese, for anything that the dialect or the schema does not have: a fault of
/// syntax (saying where), an unknown or ambiguous name, a literal that does not fit what it meets, a second
/// statement, and a statement beyond the limits above.
Statement Compile(const QString& text, const CompileContext& context);

} // namespace pellora::server::sql
