#pragma once

#include "server/store/writer.h"

#include <QDate>
#include <QHash>

namespace pellora::server::seed {

/// Who made a row, by login name, and when: what the row records as its `creator` and `dateCreated`.
struct Entry {
    QString user;
    Timestamp moment;
};

/// Writes the sample chain into one tenant's database, inside the caller's transaction, down the road of a client's
/// writes. It remembers the key of every row it adds under the name by which the chain's own tables refer to that
/// row (an organisation's or a colour's name, a style's number), so that later rows, and later additions to the
/// chain, can point at it.
///
/// Every day is counted from `today`, so that the chain has the same history whenever it is made.
class Seeder {
public:
    Seeder(Database& database, const Schema& schema, const QString& aspID, QDate today);

    const QString& AspID() const { return m_client.AspID(); }
    Database& GetDatabase() const { return m_client.GetDatabase(); }
    /// The writer of the server itself, for what only the server keeps.
    Writer& ServerWriter() { return m_server; }

    QDate Today() const { return m_today; }
    /// The day so many days from today; before it when negative.
    QDate Day(int offset) const { return m_today.addDays(offset); }
    Timestamp At(int offset, QTime time) const { return Timestamp(Day(offset), time); }
    /// The day of birth of someone `years` old whose birthday comes round again in about `inDays` days.
    QDate Born(int years, int inDays) const;

    /// Adds a row as a client would add it: through a client's writer, or through the server's for the tables that
    /// clients only read (users, roles and rights). The row records `entry` as who made it and when, where the table
    /// has those columns and the values do not name them. Remembers the row's key under `name` unless that is empty,
    /// and returns it.
    QString Add(const QString& table, const QString& name, ColumnValues values, const Entry& entry);
    /// Changes the named columns of a row as a client would.
    void Update(const QString& table, const QString& key, const ColumnValues& values);

    /// The code that the table's window would give its next row: one more than the largest of the tenant's codes,
    /// in at least four digits, as in "0012".
    QString NextCode(const QString& table, const QString& codeColumn) const;

    /// Remembers a row that the tenant has already.
    void Remember(const QString& table, const QString& name, const QString& key);
    /// Remembers every row of a table that the tenant has already, each under the value of `nameColumn`.
    void Learn(const QString& table, const QString& nameColumn);
    /// The key of the row remembered under that name. Throws Error when there is none.
    QString Key(const QString& table, const QString& name) const;
    /// The key, or null when `name` is empty: for references that a row may leave out.
    Value KeyOrNull(const QString& table, const QString& name) const;

private:
    Writer m_client;
    Writer m_server;
    QDate m_today;
    /// Keys by case-folded table name, then by the name the chain gives the row.
    QHash<QString, QHash<QString, QString>> m_keys;
};

} // namespace pellora::server::seed
