#pragma once

#include "server/store/database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QHash>

#include <functional>
#include <list>

namespace pellora::server {

/// Where a PostgreSQL database lies, as a URL gives it: postgresql://user:password@host:port/database. Items of the
/// URL's query (?sslmode=require) are handed to the driver as connection options.
struct PostgresLocation {
    QString host = "localhost";
    int port = 5432;
    QString user;
    QString password;
    QString database;
    QStringList options;

    /// Throws Error unless the text is such a URL.
    static PostgresLocation Parse(const QString& url);
    static bool IsUrl(QStringView location);

    /// The same server, another of its databases.
    PostgresLocation WithDatabase(const QString& name) const;
    /// The URL that Parse() reads back, password and all.
    QString Url() const;
    /// The URL without the password, fit for a message or a log.
    QString Display() const;
};

/// A database reached through Qt SQL. Each instance has a connection of its own, which belongs to the thread that
/// made it.
class QtSqlDatabase : public Database {
public:
    ~QtSqlDatabase() override;
    QtSqlDatabase(const QtSqlDatabase&) = delete;
    QtSqlDatabase& operator=(const QtSqlDatabase&) = delete;

    Table Query(const QString& sql, const std::vector<Value>& parameters, const QList<Field>& fields) override;
    std::vector<std::vector<Value>> Rows(const QString& sql, const std::vector<Value>& parameters,
                                         const QList<Field>& fields) override;
    qint64 Execute(const QString& sql, const std::vector<Value>& parameters = {}) override;

    void Begin() override;
    void Commit() override;
    void Rollback() override;

protected:
    /// Opens a connection of the driver ("QSQLITE", "QPSQL") that `configure` sets up. Throws StoreError.
    QtSqlDatabase(const QString& driver, const std::function<void(QSqlDatabase&)>& configure, const QString& display);

    virtual QString BeginStatement() const { return "BEGIN"; }
    /// Runs at the start of each transaction.
    virtual void Began() {}
    /// The kind of a fault, from the driver's own code for it.
    virtual StoreError::Kind KindOf(const QString& nativeCode) const = 0;
    /// Whether the driver's code for a fault says that the disk is full.
    virtual bool IsDiskFull(const QString& nativeCode) const = 0;

private:
    /// A statement with parameters, prepared once and kept for the next run of the same text.
    struct Prepared {
        QString sql;
        QSqlQuery query;
        size_t parameters;
        /// The values last bound to the parameters, by position; empty until each has been bound once.
        std::vector<Value> bound;
    };
    class Running;

    [[noreturn]] void Fail(const QSqlError& error, const QString& sql) const;
    /// The statement run with its parameters. It stays active, holding its rows, until Running ends it.
    QSqlQuery& Run(const QString& sql, const std::vector<Value>& parameters);
    /// Runs the query and hands `take` each row, read by position into `fields`.
    template <typename Take>
    void Read(const QString& sql, const std::vector<Value>& parameters, const QList<Field>& fields, Take take);
    /// The prepared statement of this text, made the most recently used. Prepares it when it is not kept, and forgets
    /// the least recently used one when too many are kept.
    Prepared& PreparedStatement(const QString& sql, size_t parameters);
    /// Forgets every prepared statement, as the connection closes.
    void ClearStatements();

    QString m_connection;
    QString m_display;
    QSqlDatabase m_database;
    bool m_inTransaction = false;
    /// Statements without parameters run unprepared: PostgreSQL prepares no definitions of tables.
    QSqlQuery m_unprepared;
    /// The prepared statements, the most recently used first, found by their text.
    std::list<Prepared> m_statements;
    QHash<QString, std::list<Prepared>::iterator> m_statementsBySql;
    /// The same, by where the kept copy of each text lies.
    QHash<const QChar*, std::list<Prepared>::iterator> m_statementsByText;
};

/// A tenant's database in one SQLite file, written ahead to a log and synced on every commit. A transaction takes
/// the file's write lock when it begins, so that writers wait for each other instead of failing halfway.
class SqliteDatabase final : public QtSqlDatabase {
public:
    /// Opens the file, making it when it is not there. Throws StoreError.
    explicit SqliteDatabase(const QString& path);

    Dialect GetDialect() const override { return Dialect::Sqlite; }

private:
    QString BeginStatement() const override { return "BEGIN IMMEDIATE"; }
    StoreError::Kind KindOf(const QString& nativeCode) const override;
    bool IsDiskFull(const QString& nativeCode) const override;
};

/// A tenant's database on a PostgreSQL server.
class PostgresDatabase final : public QtSqlDatabase {
public:
    /// Throws StoreError when the server cannot be reached or refuses.
    explicit PostgresDatabase(const PostgresLocation& location);

    Dialect GetDialect() const override { return Dialect::Postgres; }

    /// Makes a database on the server of `server`, in UTF-8, with the extension for text that ignores case. The name
    /// must be a plain lower-case name. Throws StoreError, of kind Duplicate when it exists already.
    static void CreateDatabase(const PostgresLocation& server, const QString& name);
    /// Removes a database of that server, closing what is still connected to it. Nothing happens when it is not there.
    static void DropDatabase(const PostgresLocation& server, const QString& name);

private:
    /// Every transaction writes, and takes the database's one writer's lock first, as SQLite's do: rows that one
    /// transaction reads and then writes back cannot be changed under it, so no update is lost, and two audits cannot
    /// both take the last piece. The lock lives in the database, so it holds across servers that share it.
    void Began() override;
    StoreError::Kind KindOf(const QString& nativeCode) const override;
    bool IsDiskFull(const QString& nativeCode) const override;
};

/// Opens the database that lies at `location`: a postgresql:// URL, or else the path of a SQLite file.
std::unique_ptr<Database> OpenDatabase(const QString& location);

} // namespace pellora::server
