#pragma once

// A few tables in the shape of the product's, with rows in which case, money, dates and keys show what they do.

#include "server/sql/compiler.h"
#include "server/store/database.h"

namespace pellora::server::sql::testing {

/// The moment that getDate() gives in the tests.
inline const Timestamp kNow(QDate(2024, 5, 8), QTime(12, 0));

const Schema& TestSchema();

Statement CompileFor(const QString& text, Dialect dialect = Dialect::Sqlite);
/// The statement, which must be a query.
Query QueryFor(const QString& text, Dialect dialect = Dialect::Sqlite);

/// Makes the tables in an empty database and fills them.
void CreateTestTables(Database& database);

/// A row as text, its values joined by "|", null as "null": "A01|羊毛衫|12.5".
QString RowText(const Table& table, int row);
/// Every row so, in the order of the result.
std::vector<QString> RowTexts(const Table& table);

} // namespace pellora::server::sql::testing
