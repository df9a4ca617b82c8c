#pragma once

#include "platform/data/table.h"
#include "platform/error.h"

#include <QString>

#include <memory>
#include <vector>

namespace pellora::server {

enum class Dialect { Sqlite, Postgres };

/// A statement that the database refused. `Kind` lets the server tell a duplicate from other faults.
class StoreError : public Error {
public:
    enum class Kind { Other, Duplicate, Busy };

    StoreError(Kind kind, const QString& message) : Error(message), m_kind(kind) {}
    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};

/// One connection to one tenant's database, on SQLite or PostgreSQL. It belongs to one thread.
///
/// Statements use "?" for their parameters. Values are stored as both databases can hold them exactly: a text as
/// text, a whole number or a Boolean as an integer, an amount as its count of ten-thousandths, a date as
/// "YYYY-MM-DD" and a moment as "YYYY-MM-DD HH:MM:SS". Results are read back into the types of the fields asked for.
class Database {
public:
    virtual ~Database() = default;

    virtual Dialect GetDialect() const = 0;

    /// The rows of a query, read by position into `fields`. Throws StoreError.
    virtual Table Query(const QString& sql, const std::vector<Value>& parameters, const QList<Field>& fields) = 0;
    /// The same rows, each as the values that the table of Query() would give back, by position: for the server's
    /// own reads of a few rows, which need no table. Throws StoreError where Query() would.
    virtual std::vector<std::vector<Value>> Rows(const QString& sql, const std::vector<Value>& parameters,
                                                 const QList<Field>& fields) = 0;
    /// Runs a statement and returns how many rows it touched. Throws StoreError.
    virtual qint64 Execute(const QString& sql, const std::vector<Value>& parameters = {}) = 0;

    /// A transaction is one at a time; a commit returns once it is on disk.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

/// Rolls back at the end of the scope unless committed.
class Transaction {
public:
    explicit Transaction(Database& database) : m_database(database) { m_database.Begin(); }
    ~Transaction()
    {
        if (!m_done)
            try {
                m_database.Rollback();
            } catch (...) {
            }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit()
    {
        m_database.Commit();
        m_done = true;
    }

private:
    Database& m_database;
    bool m_done = false;
};

} // namespace pellora::server
