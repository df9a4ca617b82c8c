#pragma once

#include "server/store/database.h"
#include "server/store/schema.h"

namespace pellora::server {

// The definitions of tables, from their description, in the dialect of either database.
//
// Names are written in double quotes and in lower case. PostgreSQL folds the names of a statement that are not
// quoted to lower case too, and SQLite ignores their case, so a statement may spell a table or column as it likes
// and still find it, and a name such as "user" or "order" is no keyword in a definition.

/// A table's or column's name as a definition writes it. Throws Error unless it is letters, digits and "_".
QString QuoteName(QStringView name);

/// The type of a column's values: text that ignores case, a 64-bit integer, or bytes.
QString ColumnType(const ColumnSpec& column, Dialect dialect);

/// The statements that make a table with its indexes: the primary key on the first column (unless the table is a
/// log), a unique index on each unique column, an index on `Version`, on a detail table's `masterKey`, on each
/// column that refers to another row, and each of the table's `indexes`.
std::vector<QString> CreateTableStatements(const TableSpec& table, Dialect dialect);

/// The statement that makes one of the table's `indexes` on a table made before it, unless the database has it
/// already. Throws Error unless the table declares an index over those columns.
QString CreateIndexStatement(const TableSpec& table, const QStringList& columns);

/// The statements that add a column to a table made before, with the index that the column needs. Its rows get the
/// column's default.
std::vector<std::pair<QString, std::vector<Value>>> AddColumnStatements(const TableSpec& table,
                                                                        const ColumnSpec& column, Dialect dialect);

/// Whether the database has a table of that name, without regard to case.
bool TableExists(Database& database, QStringView name);

/// Runs CreateTableStatements().
void CreateTable(Database& database, const TableSpec& table);

} // namespace pellora::server
