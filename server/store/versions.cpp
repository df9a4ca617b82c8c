/*
 * Hands out version numbers by raising a counter row and reading it back in the same statement,
 * logs deletions under them, and lists the counters for the clients. CreateVersionCounters() and
 * then AddVersionCounters() must have run for a table before a version can be drawn for it.
 */
#include "server/store/versions.h"

#include "server/store/ddl.h"

#include <QHash>

namespace pellora::server {
namespace {

const QString kCounters = QStringLiteral("store_versions");

// Returns the counter after adding `count`, which is the last number of the block. `counter` goes
// into the text of the statement unbound, so it must be a column name written in this file.
qint64 Next(Database& database, const TableSpec& table, const QString& counter, qint64 count = 1)
{
    if (!table.cached)
        throw Error("表 " + table.name + " 不是缓存的表，没有版本");
    const Table next =
        database.Query(QString("UPDATE %1 SET %2 = %2 + ? WHERE tableName = ? RETURNING %2").arg(kCounters, counter),
                       {count, table.name}, {{.name = counter, .type = FieldType::Integer}});
    if (next.RowCount() != 1)
        throw Error("表 " + table.name + " 没有版本计数");
    return next.At(0, 0).Int();
}

} // namespace

TableSpec DeletedLogTable()
{
    // The log has no key of its own, because rows of different tables may leave the same
    // `KeyValue`.
    return {.name = "TscDeleted",
            .columns = {{.name = "KeyValue", .serverKept = true},
                        {.name = "Version", .type = FieldType::Integer, .serverKept = true},
                        {.name = "AspID", .size = 20, .serverKept = true},
                        {.name = "TableName", .size = 50, .serverKept = true}},
            .readOnly = true,
            .keyless = true};
}

void CreateVersionCounters(Database& database)
{
    const ColumnSpec name{.name = "tableName"};
    const ColumnSpec number{.name = "version", .type = FieldType::Integer};
    const Dialect dialect = database.GetDialect();
    if (TableExists(database, kCounters))
        return;
    database.Execute(QString("CREATE TABLE %1 (tableName %2 PRIMARY KEY, rowVersion %3 NOT NULL, "
                             "deleteVersion %3 NOT NULL)")
                         .arg(kCounters, ColumnType(name, dialect), ColumnType(number, dialect)));
}

void AddVersionCounters(Database& database, const TableSpec& table)
{
    if (!table.cached)
        return;
    // The test inside the statement leaves counters that exist as they are; setting them back to
    // zero would give out versions that clients have seen already.
    database.Execute(QString("INSERT INTO %1 (tableName, rowVersion, deleteVersion) SELECT ?, 0, 0 WHERE NOT EXISTS "
                             "(SELECT 1 FROM %1 WHERE tableName = ?)")
                         .arg(kCounters),
                     {table.name, table.name});
}

qint64 NextRowVersion(Database& database, const TableSpec& table)
{
    return Next(database, table, "rowVersion");
}

qint64 NextRowVersions(Database& database, const TableSpec& table, qint64 count)
{
    // A smaller count would leave the counter where it is or turn it back.
    if (count < 1)
        throw Error("版本的个数至少为 1");
    // With the counter at 10 and a count of 3, the counter moves to 13 and the result is 11: the
    // caller's rows take 11, 12 and 13.
    return Next(database, table, "rowVersion", count) - count + 1;
}

qint64 NextDeleteVersion(Database& database, const TableSpec& table)
{
    return Next(database, table, "deleteVersion");
}

void LogDeletedRow(Database& database, const TableSpec& table, const Value& key, const QString& aspID)
{
    const qint64 version = NextDeleteVersion(database, table);
    database.Execute("INSERT INTO TscDeleted (KeyValue, Version, AspID, TableName) VALUES (?, ?, ?, ?)",
                     {key.Text(), version, aspID, table.name});
}

QString VersionList(Database& database, const Schema& schema)
{
    const Table counters =
        database.Query(QString("SELECT tableName, rowVersion, deleteVersion FROM %1").arg(kCounters), {},
                       {{.name = "tableName"},
                        {.name = "rowVersion", .type = FieldType::Integer},
                        {.name = "deleteVersion", .type = FieldType::Integer}});
    // Names are folded so that a counter is found however the schema spells its table.
    QHash<QString, QString> versions;
    for (int row = 0; row < counters.RowCount(); ++row)
        versions.insert(counters.At(row, 0).Text().toCaseFolded(),
                        counters.At(row, 1).Text() + "," + counters.At(row, 2).Text());

    QStringList entries;
    // A cached table without counters is listed as "0,0", and counters of tables that the schema
    // lacks are left out.
    for (const TableSpec& table : schema.Tables())
        if (table.cached)
            entries.append(table.name + "=" + versions.value(table.name.toCaseFolded(), "0,0"));
    return entries.join(';');
}

} // namespace pellora::server
