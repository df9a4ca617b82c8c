#pragma once

#include "server/store/database.h"
#include "server/store/schema.h"

namespace pellora::server {

// Every cached table has a row version and a delete version, which grow with each write of it: a row carries the
// row version that last touched it in `Version`, and a deleted row is logged in `TscDeleted` under the table's delete
// version. Clients refresh their copy of a table by fetching what lies between the versions they hold and the ones of
// the version list.
//
// The counters are rows of the database, and a write moves its table's counter inside its own transaction. A second
// writer of the table waits at the counter until the first has committed or rolled back, so a version becomes visible
// only after every smaller one: a client that has seen version n has seen every row up to n, and misses none that
// commits later.

/// `TscDeleted`, the log of deleted rows of cached tables: the deleted row's key, then `Version`, `AspID` and
/// `TableName`. Clients read it; only the server writes it.
TableSpec DeletedLogTable();

/// Makes the table of counters when the database has none yet.
void CreateVersionCounters(Database& database);
/// Gives a cached table its counters, at zero, unless it has them.
void AddVersionCounters(Database& database, const TableSpec& table);

/// The table's next row version. Call it inside the writing transaction.
qint64 NextRowVersion(Database& database, const TableSpec& table);
/// The first of the table's next `count` row versions, which the caller gives its rows in turn. Call it inside the
/// writing transaction.
qint64 NextRowVersions(Database& database, const TableSpec& table, qint64 count);
/// The table's next delete version. Call it inside the writing transaction.
qint64 NextDeleteVersion(Database& database, const TableSpec& table);

/// Logs the deleted row of a cached table under the table's next delete version.
void LogDeletedRow(Database& database, const TableSpec& table, const Value& key, const QString& aspID);

/// "TbsStyles=12,3;TbsColors=4,0": every cached table of the schema, in the schema's order, which is the order of
/// the clients' refresh, spelled as the schema spells it.
QString VersionList(Database& database, const Schema& schema);

} // namespace pellora::server
