/*
 * Brings a database up to the last migration in the list, one step per transaction. Migrate()
 * first has the whole list checked against the schema, then makes the table of applied steps if it
 * is missing, and then loops: take the lock, read the highest number recorded, apply the step
 * after it, commit. That highest number is the only mark of progress, and because steps count from
 * 1 without gaps it is also the index of the next step. The schema describes tables as they are
 * after the last step, so AsMadeBy() works backwards to what an earlier step made.
 */
#include "server/store/migrations.h"

#include "server/store/ddl.h"
#include "server/store/versions.h"

#include "platform/text/collation.h"
#include "platform/values/money.h"

#include <QSet>

namespace pellora::server {
namespace {

const QString kApplied = QStringLiteral("store_migrations");

/// Holds off every other connection that migrates the same database until this transaction ends. SQLite's write lock,
/// which a transaction takes when it begins, does the same there.
void LockMigrations(Database& database)
{
    // The key is the store's own; advisory locks belong to one database of the server.
    constexpr qint64 kMigrationLock = 0x50656C6C6F7261; // "Pellora"
    // This must run inside a transaction: outside one, PostgreSQL would release the lock as soon
    // as the statement ended.
    if (database.GetDialect() == Dialect::Postgres)
        database.Query("SELECT pg_advisory_xact_lock(?)", {kMigrationLock}, {{.name = "locked"}});
}

// Turns a missing table into an Error that names the step, so that callers need no null check. The
// reference points into the schema.
const TableSpec& TableOf(const Schema& schema, const QString& name, int migration)
{
    const TableSpec* table = schema.Find(name);
    if (!table)
        throw Error(QString("第 %1 步升级所建的表 %2 没有定义").arg(migration).arg(name));
    return *table;
}

/// Each table is made once, and each column added once, to a table that an earlier step made.
void CheckMigrations(const Schema& schema, const std::vector<Migration>& migrations)
{
    // Both sets hold case-folded names. `added` takes columns as "table.column" and indexes as
    // "table(a, b)", so the two kinds do not clash.
    QSet<QString> made;
    QSet<QString> added;
    for (int i = 0; i < std::ssize(migrations); ++i) {
        const Migration& migration = migrations[i];
        const auto refuse = [&](const QString& what) {
            return Error(QString("第 %1 步数据库升级无效：%2").arg(migration.number).arg(what));
        };
        // Migrate() relies on this when it uses the number of the last applied step as an index
        // into the list.
        if (migration.number != i + 1)
            throw Error(QString("数据库升级的编号应为 %1，而不是 %2").arg(i + 1).arg(migration.number));
        for (const Migration::Column& column : migration.columns) {
            const QString name = column.table + "." + column.column;
            // FindColumn() gives -1 for an unknown column and 0 for the key; the key comes with
            // its table and is not added later.
            if (TableOf(schema, column.table, migration.number).FindColumn(column.column) <= 0)
                throw refuse("列 " + name + " 没有定义，或是关键字");
            if (!made.contains(column.table.toCaseFolded()))
                throw refuse("列 " + name + " 所在的表尚未建立");
            if (added.contains(name.toCaseFolded()))
                throw refuse("列 " + name + " 已经加过");
            added.insert(name.toCaseFolded());
        }
        for (const Migration::Retyped& column : migration.retyped) {
            const QString name = column.table + "." + column.column;
            const TableSpec& table = TableOf(schema, column.table, migration.number);
            const int index = table.FindColumn(column.column);
            if (index <= 0)
                throw refuse("列 " + name + " 没有定义，或是关键字");
            if (!made.contains(column.table.toCaseFolded()))
                throw refuse("列 " + name + " 所在的表尚未建立");
            // Apply() changes a type only by multiplying the stored integers in place, which suits
            // no other pair of types.
            if (column.from != FieldType::Integer || table.columns[index].type != FieldType::Money)
                throw refuse("列 " + name + " 只能从整数改为金额");
        }
        for (const Migration::Index& index : migration.indexes) {
            const QString name = index.table + "(" + index.columns.join(", ") + ")";
            // Called only for its check, and the statement is dropped: it throws when the table
            // declares no index over these columns.
            CreateIndexStatement(TableOf(schema, index.table, migration.number), index.columns);
            if (!made.contains(index.table.toCaseFolded()))
                throw refuse("索引 " + name + " 所在的表尚未建立");
            if (added.contains(name.toCaseFolded()))
                throw refuse("索引 " + name + " 已经加过");
            added.insert(name.toCaseFolded());
        }
        // Tables are entered last, so that the checks above see those of earlier steps only. A
        // table made in this step already has this step's columns, and adding one again would
        // fail.
        for (const QString& table : migration.tables) {
            TableOf(schema, table, migration.number);
            if (made.contains(table.toCaseFolded()))
                throw refuse("表 " + table + " 已经建立过");
            made.insert(table.toCaseFolded());
        }
    }
}

/// The table as a migration makes it: without the columns and indexes that later migrations add, and with the types
/// that later ones change.
TableSpec AsMadeBy(const TableSpec& table, const std::vector<Migration>& migrations, int migration)
{
    // The copy starts without a name index, so FindColumn() searches its columns one by one and
    // stays right while columns are removed below.
    TableSpec made = table;
    // The earliest later change of a column's type names the type that it was made with.
    for (auto later = migrations.rbegin(); later != migrations.rend() && later->number > migration; ++later)
        for (const Migration::Retyped& column : later->retyped)
            if (SameText(column.table, table.name))
                made.columns[made.FindColumn(column.column)].type = column.from;
    // Columns go only after the types are set back. One added in step 3 and retyped in step 5 must
    // still be found above when step 1 makes the table; removed first, it would give position -1.
    for (const Migration& later : migrations)
        if (later.number > migration)
            for (const Migration::Column& column : later.columns)
                if (SameText(column.table, table.name))
                    made.columns.removeAt(made.FindColumn(column.column));
    for (const Migration& later : migrations)
        if (later.number > migration)
            for (const Migration::Index& index : later.indexes)
                if (SameText(index.table, table.name))
                    made.indexes.removeIf([&](const QStringList& columns) {
                        // The order of the columns counts, their case does not: "A,b" matches
                        // "a,B" but not "b,a".
                        return columns.join(',').compare(index.columns.join(','), Qt::CaseInsensitive) == 0;
                    });
    return made;
}

// Takes the step at `index`, whose number is `index` + 1, inside the caller's transaction. Columns
// are added before indexes, since an index may cover a column of the same step.
void Apply(Database& database, const Schema& schema, const std::vector<Migration>& migrations, int index)
{
    const Migration& migration = migrations[index];
    for (const QString& name : migration.tables) {
        const TableSpec& table = TableOf(schema, name, migration.number);
        CreateTable(database, AsMadeBy(table, migrations, migration.number));
        AddVersionCounters(database, table);
    }
    for (const Migration::Column& added : migration.columns) {
        const TableSpec& table = TableOf(schema, added.table, migration.number);
        const ColumnSpec& column = table.columns[table.FindColumn(added.column)];
        for (const auto& [statement, parameters] : AddColumnStatements(table, column, database.GetDialect()))
            database.Execute(statement, parameters);
        AddVersionCounters(database, table);
    }
    // The loop's `index` hides the parameter of that name, which is no longer needed here.
    for (const Migration::Index& index : migration.indexes)
        database.Execute(CreateIndexStatement(TableOf(schema, index.table, migration.number), index.columns));
    for (const Migration::Retyped& retyped : migration.retyped) {
        // A whole number n is the amount n, which is stored in ten-thousandths.
        const QString column = QuoteName(retyped.column);
        // This must not run twice: 25 becomes 250000, and a second run would make it 2500000000.
        // It therefore shares a transaction with the record of the step below. A null stays null.
        database.Execute(
            QString("UPDATE %1 SET %2 = %2 * %3").arg(QuoteName(retyped.table), column).arg(Money::kScale));
    }
    // Recorded in the same transaction as the changes, so that a failure leaves neither, and the
    // next run starts with this step again.
    database.Execute(QString("INSERT INTO %1 (number, appliedAt) VALUES (?, ?)").arg(kApplied),
                     {migration.number, Timestamp::Now()});
}

} // namespace

int AppliedMigration(Database& database)
{
    if (!TableExists(database, kApplied))
        return 0;
    // Over an empty table max() still gives one row, holding null, so there is a cell to read even
    // just after Migrate() has made the table.
    const Table last = database.Query(QString("SELECT max(number) FROM %1").arg(kApplied), {},
                                      {{.name = "number", .type = FieldType::Integer}});
    return static_cast<int>(last.At(0, 0).Int());
}

void Migrate(Database& database, const Schema& schema, const std::vector<Migration>& migrations)
{
    // Checked before the database is touched, so an invalid list changes nothing in it.
    CheckMigrations(schema, migrations);
    {
        // The preparation has a transaction of its own, under the same lock: otherwise two
        // connections could both find the table missing and both try to create it.
        Transaction transaction(database);
        LockMigrations(database);
        const ColumnSpec number{.name = "number", .type = FieldType::Integer};
        const ColumnSpec moment{.name = "appliedAt", .type = FieldType::DateTime};
        const Dialect dialect = database.GetDialect();
        if (!TableExists(database, kApplied))
            database.Execute(QString("CREATE TABLE %1 (number %2 PRIMARY KEY, appliedAt %3)")
                                 .arg(kApplied, ColumnType(number, dialect), ColumnType(moment, dialect)));
        CreateVersionCounters(database);
        transaction.Commit();
    }

    // The size is also the number of the last step, as CheckMigrations() has made sure.
    const int known = static_cast<int>(migrations.size());
    while (true) {
        Transaction transaction(database);
        LockMigrations(database);
        // Read under the lock: another connection may have applied some while this one waited.
        const int applied = AppliedMigration(database);
        if (applied > known)
            throw Error(
                QString("数据库已升级到第 %1 步，比本程序（第 %2 步）新，请先升级服务器").arg(applied).arg(known));
        // Leaves without a commit, since this turn has only read.
        if (applied == known)
            return;
        // With 3 steps applied, index 3 is step 4.
        Apply(database, schema, migrations, applied);
        transaction.Commit();
    }
}

} // namespace pellora::server
