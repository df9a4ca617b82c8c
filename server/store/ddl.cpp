/*
 * Turns a table's specification into the SQL that creates it, adds a column to it or indexes it,
 * for SQLite and PostgreSQL. The functions that compose statements check the whole specification
 * first, so a faulty one throws before any text is returned. They hand back their statements in
 * the order in which these must run; only the last two functions talk to a database. Names reach
 * the SQL text through one quoting function that also lower-cases them, and the look-up of a table
 * relies on that same folding.
 */
#include "server/store/ddl.h"

#include "platform/text/collation.h"

#include <QCryptographicHash>

#include <algorithm>

namespace pellora::server {
namespace {

// PostgreSQL's limit for a name is 63 bytes; names here are ASCII, so characters and bytes count
// the same.
constexpr int kLongestName = 63;

/// An index's name: what it indexes, shortened with a digest where PostgreSQL would cut it.
QString IndexName(const QString& kind, const TableSpec& table, const QStringList& columns)
{
    // Lower-cased before the digest is taken, so that spelling a column in another case still
    // gives the same index name.
    QString name = QString("%1_%2_%3").arg(kind, table.name, columns.join('_')).toLower();
    if (name.size() > kLongestName) {
        const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
        // 54 characters, "_" and 8 hex digits make exactly 63. The digest covers the full name, so
        // two long names that share their first 54 characters still come out different.
        name = name.left(kLongestName - 9) + "_" + QString::fromLatin1(digest);
    }
    return QuoteName(name);
}

// `kind` only goes into the name; `unique` alone decides whether the index refuses duplicates.
QString CreateIndex(const QString& kind, const TableSpec& table, const QStringList& columns, bool unique,
                    bool unlessThere = false)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted << QuoteName(column);
    return QString("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(unique ? "UNIQUE " : "", unlessThere ? "IF NOT EXISTS " : "", IndexName(kind, table, columns),
             QuoteName(table.name), quoted.join(", "));
}

QString CreateIndex(const QString& kind, const TableSpec& table, const ColumnSpec& column, bool unique)
{
    return CreateIndex(kind, table, QStringList{column.name}, unique);
}

/// The indexes that a column needs in its table.
std::vector<QString> IndexStatements(const TableSpec& table, const ColumnSpec& column)
{
    std::vector<QString> statements;
    // The key is recognised by address, so `column` must be the element of `table` itself, not a
    // copy. Its PRIMARY KEY already brings an index; in a keyless table the column is treated like
    // the others.
    if (&column == &table.Key() && !table.keyless)
        return statements;
    if (column.unique)
        statements.push_back(CreateIndex("ux", table, column, true));
    // A row that others refer to is not deleted: the look-up for them goes by index.
    else if (SameText(column.name, u"Version") || (!table.master.isEmpty() && SameText(column.name, table.masterKey)) ||
             !column.references.isEmpty())
        statements.push_back(CreateIndex("ix", table, column, false));
    return statements;
}

void CheckTable(const TableSpec& table)
{
    if (table.columns.isEmpty())
        throw Error("表 " + table.name + " 没有列");
    // Called only for its throw on an invalid name; the quoted result is dropped.
    QuoteName(table.name);
    for (int i = 0; i < table.columns.size(); ++i) {
        QuoteName(table.columns[i].name);
        // A look-up by name gives one position, so of two columns with the same name at least one
        // is not found at its own.
        if (table.FindColumn(table.columns[i].name) != i)
            throw Error(QString("表 %1 的列 %2 重复").arg(table.name, table.columns[i].name));
    }
    if (table.cached && table.FindColumn(u"Version") < 0)
        throw Error("缓存的表 " + table.name + " 缺少列 Version");
    if (!table.master.isEmpty() && table.FindColumn(table.masterKey) < 0)
        throw Error(QString("明细表 %1 缺少列 %2").arg(table.name, table.masterKey));
    for (const QStringList& index : table.indexes)
        for (const QString& column : index)
            if (table.FindColumn(column) < 0)
                throw Error(QString("表 %1 的索引（%2）中没有列 %3").arg(table.name, index.join(", "), column));
}

} // namespace

QString QuoteName(QStringView name)
{
    // Every statement that the server composes names its tables and columns through here, some of them at each
    // write: the check is a plain loop over the characters, ASCII letters, digits and "_", not a digit first.
    const auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
    const bool valid = !name.isEmpty() && name.size() <= kLongestName && letter(name.front().unicode()) &&
                       std::ranges::all_of(name, [&](QChar c) {
                           return letter(c.unicode()) || (c.unicode() >= u'0' && c.unicode() <= u'9');
                       });
    if (!valid)
        throw Error(QString("名称“%1”无效").arg(name.left(kLongestName)));
    QString quoted(name.size() + 2, Qt::Uninitialized);
    QChar* out = quoted.data();
    *out++ = u'"';
    // Quoted names keep their case in PostgreSQL, so they are folded here: BillNo and BILLNO both
    // become "billno". Adding 32 takes A (65) to a (97).
    for (const QChar c : name)
        *out++ = c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 32) : c;
    *out = u'"';
    return quoted;
}

QString ColumnType(const ColumnSpec& column, Dialect dialect)
{
    const bool sqlite = dialect == Dialect::Sqlite;
    switch (column.type) {
    case FieldType::Text:
        // Both types compare without regard to case, so a unique index on a text does too. citext
        // is an extension that the PostgreSQL database must have installed.
        return sqlite ? "TEXT COLLATE NOCASE" : "citext";
    case FieldType::Integer:
    case FieldType::Money:
    case FieldType::Boolean:
        // An amount is stored as its count of ten-thousandths: 12.5 is 125000.
        return sqlite ? "INTEGER" : "bigint";
    case FieldType::Date:
    case FieldType::DateTime:
        return sqlite ? "TEXT" : "text";
    case FieldType::Blob:
        return sqlite ? "BLOB" : "bytea";
    }
    throw Error("列 " + column.name + " 的类型无效");
}

std::vector<QString> CreateTableStatements(const TableSpec& table, Dialect dialect)
{
    CheckTable(table);
    QStringList columns;
    for (const ColumnSpec& column : table.columns) {
        QString definition = QuoteName(column.name) + " " + ColumnType(column, dialect);
        if (&column == &table.Key() && !table.keyless)
            definition += " PRIMARY KEY";
        columns.append(definition);
    }
    // The table comes first, since the index statements after it name it.
    std::vector<QString> statements{QString("CREATE TABLE %1 (%2)").arg(QuoteName(table.name), columns.join(", "))};
    for (const ColumnSpec& column : table.columns)
        for (QString& index : IndexStatements(table, column))
            statements.push_back(std::move(index));
    for (const QStringList& columns : table.indexes)
        statements.push_back(CreateIndex("ix", table, columns, false));
    return statements;
}

QString CreateIndexStatement(const TableSpec& table, const QStringList& columns)
{
    CheckTable(table);
    // The same columns in the same order, case aside: an index on (A, B) does not answer for (B,
    // A).
    const bool declared = std::ranges::any_of(table.indexes, [&](const QStringList& index) {
        return index.size() == columns.size() &&
               std::ranges::equal(index, columns, [](const QString& a, const QString& b) { return SameText(a, b); });
    });
    if (!declared)
        throw Error(QString("表 %1 没有定义索引（%2）").arg(table.name, columns.join(", ")));
    // IF NOT EXISTS goes by the index's name alone, so running the statement again does nothing.
    return CreateIndex("ix", table, columns, false, true);
}

std::vector<std::pair<QString, std::vector<Value>>> AddColumnStatements(const TableSpec& table,
                                                                        const ColumnSpec& column, Dialect dialect)
{
    CheckTable(table);
    if (&column == &table.Key())
        throw Error(QString("表 %1 的关键字 %2 不能后加").arg(table.name, column.name));
    const QString tableName = QuoteName(table.name);
    const QString columnName = QuoteName(column.name);
    std::vector<std::pair<QString, std::vector<Value>>> statements;
    statements.push_back(
        {QString("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tableName, columnName, ColumnType(column, dialect)), {}});
    // The default is not part of the column's definition: this UPDATE gives it to the rows already
    // there, and later inserts must bring their own value. Without a default the existing rows
    // hold NULL.
    if (!column.defaultValue.IsNull()) {
        const Field field{.name = column.name, .type = column.type, .size = column.size};
        statements.push_back(
            {QString("UPDATE %1 SET %2 = ?").arg(tableName, columnName), {field.Accept(column.defaultValue)}});
    }
    // Last, because the column must exist by now, and filling it first spares the index an update
    // for each row.
    for (QString& index : IndexStatements(table, column))
        statements.emplace_back(std::move(index), std::vector<Value>{});
    return statements;
}

bool TableExists(Database& database, QStringView name)
{
    const QString sql = database.GetDialect() == Dialect::Sqlite
                            ? "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"
                            : "SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND "
                              "tablename = ?";
    // Lower-cased to match what QuoteName wrote, since PostgreSQL compares tablename exactly.
    // count(*) without grouping gives one row even when nothing matches, so At(0, 0) is there.
    return database.Query(sql, {name.toString().toLower()}, {{.name = "n", .type = FieldType::Integer}})
               .At(0, 0)
               .Int() > 0;
}

void CreateTable(Database& database, const TableSpec& table)
{
    // No transaction is opened here: if a statement throws, the earlier ones stay unless the
    // caller holds a transaction and rolls it back.
    for (const QString& statement : CreateTableStatements(table, database.GetDialect()))
        database.Execute(statement);
}

} // namespace pellora::server
