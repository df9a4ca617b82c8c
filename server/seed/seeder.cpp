/*
 * Puts rows into one tenant's database and keeps a name-to-key index of them, so that rows added
 * later can refer to earlier ones by name. Add inserts a row and files its key, while Remember and
 * Learn file rows that are there already; Key and KeyOrNull read the index back. A row must
 * therefore be filed before anything refers to it. Unknown and repeated names throw, which leaves
 * the caller's transaction uncommitted.
 */
#include "server/seed/seeder.h"

#include "platform/text/collation.h"
#include "server/store/ddl.h"

#include <algorithm>

namespace pellora::server::seed {
namespace {

bool Names(const ColumnValues& values, QStringView column)
{
    return std::ranges::any_of(values, [&](const ColumnValue& value) { return SameText(value.column, column); });
}

} // namespace

Seeder::Seeder(Database& database, const Schema& schema, const QString& aspID, QDate today)
    : m_client(database, schema, aspID, Writer::Author::Client),
      m_server(database, schema, aspID, Writer::Author::Server), m_today(today)
{
}

// Born(30, 5) takes 30 * 1461 / 4 = 10957 whole days from 5 and gives the day 10952 days ago.
QDate Seeder::Born(int years, int inDays) const
{
    // A year is 365 days and a quarter, so that the birthday falls within a day of the one asked for.
    return Day(inDays - years * 1461 / 4);
}

QString Seeder::Add(const QString& tableName, const QString& name, ColumnValues values, const Entry& entry)
{
    const TableSpec& table = m_client.TableNamed(tableName);
    if (table.FindColumn(u"creator") >= 0 && !Names(values, u"creator"))
        values.push_back({"creator", entry.user});
    if (table.FindColumn(u"dateCreated") >= 0 && !Names(values, u"dateCreated"))
        values.push_back({"dateCreated", entry.moment});
    // The tables marked read-only go through the server's writer; Update has no such choice and
    // uses the client's for every table.
    Writer& writer = table.readOnly ? m_server : m_client;
    QString key = writer.Insert(table, values).front().Text();
    // The row is already inserted when a repeated name throws here, so the caller must not commit
    // after the error.
    if (!name.isEmpty())
        Remember(table.name, name, key);
    return key;
}

void Seeder::Update(const QString& table, const QString& key, const ColumnValues& values)
{
    if (!m_client.Update(m_client.TableNamed(table), key, values))
        throw Error(QString("表 %1 中没有关键字为 %2 的记录").arg(table, key));
}

QString Seeder::NextCode(const QString& tableName, const QString& codeColumn) const
{
    const TableSpec& table = m_client.TableNamed(tableName);
    const int column = table.FindColumn(codeColumn);
    if (column < 0)
        throw Error(QString("表 %1 没有列 %2").arg(table.name, codeColumn));
    const Table largest = GetDatabase().Query(QString("SELECT max(%1) FROM %2 WHERE aspID = ?")
                                                  .arg(QuoteName(table.columns[column].name), QuoteName(table.name)),
                                              {AspID()}, {{.name = "code"}});
    const QString code = largest.At(0, 0).Text();
    bool numeric = true;
    // An empty result counts as 0, so the first code is "0001"; "0011" is read in base ten as 11
    // and gives "0012".
    const int number = code.isEmpty() ? 0 : code.toInt(&numeric);
    if (!numeric)
        throw Error(QString("表 %1 的编号“%2”不是数字，无法续编").arg(table.name, code));
    return QString("%1").arg(number + 1, 4, 10, QChar('0'));
}

void Seeder::Remember(const QString& table, const QString& name, const QString& key)
{
    // Folding the case lets callers spell a table's name differently from the schema; the row
    // names themselves must match exactly.
    QHash<QString, QString>& keys = m_keys[table.toCaseFolded()];
    if (keys.contains(name))
        throw Error(QString("示例资料中表 %1 的“%2”重复").arg(table, name));
    keys.insert(name, key);
}

void Seeder::Learn(const QString& tableName, const QString& nameColumn)
{
    const TableSpec& table = m_client.TableNamed(tableName);
    const int column = table.FindColumn(nameColumn);
    if (column < 0)
        throw Error(QString("表 %1 没有列 %2").arg(table.name, nameColumn));
    const Table rows = GetDatabase().Query(
        QString("SELECT %1, %2 FROM %3")
            .arg(QuoteName(table.Key().name), QuoteName(table.columns[column].name), QuoteName(table.name)),
        {}, {{.name = "key"}, {.name = "name"}});
    // Two rows with the same value in the name column make Remember throw, so the column has to be
    // unique.
    for (int row = 0; row < rows.RowCount(); ++row)
        Remember(table.name, rows.At(row, 1).Text(), rows.At(row, 0).Text());
}

QString Seeder::Key(const QString& table, const QString& name) const
{
    const auto keys = m_keys.constFind(table.toCaseFolded());
    if (keys != m_keys.constEnd())
        if (const auto key = keys->constFind(name); key != keys->constEnd())
            return *key;
    throw Error(QString("示例资料中表 %1 没有“%2”").arg(table, name));
}

// Only an empty name gives null; a name that was never remembered still throws in Key, so a
// misspelt reference is not stored as a missing one.
Value Seeder::KeyOrNull(const QString& table, const QString& name) const
{
    return name.isEmpty() ? Value() : Value(Key(table, name));
}

} // namespace pellora::server::seed
