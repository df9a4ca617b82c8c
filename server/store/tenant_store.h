#pragma once

#include "server/store/migrations.h"
#include "server/store/sql_database.h"

#include <QMutex>
#include <QSet>

#include <functional>

namespace pellora::server {

/// The tenants' databases of one server: one database for each tenant, named after its id.
///
/// On SQLite they are files in the folder "tenants" of the server's data folder; on PostgreSQL, databases of the
/// server that a URL names (its own database serves only to reach the server), each named by a prefix and the id
/// in lower case. An id is letters, digits and "_", and unique without regard to case. Every database is brought up
/// to date with the migrations when it is first opened, and then given what else its first opening asks for. A store
/// may be used from several threads; each connection it opens belongs to the thread that opened it.
class TenantStore {
public:
    /// What a database needs at its first opening by this store, after the migrations: the rows that are the
    /// product's own. It is handed the new connection and the tenant's id as it was created, and refuses the opening
    /// by throwing Error. A database that this store has made is not handed to it: its maker fills it.
    using FirstOpening = std::function<void(Database& database, const QString& tenant)>;

    /// `location`: the server's data folder, or a postgresql:// URL. `prefix` begins the names of the databases on
    /// PostgreSQL, so that several installations may share one server.
    TenantStore(QString location, const Schema& schema, std::vector<Migration> migrations, QString prefix = "pellora_",
                FirstOpening firstOpening = {});

    Dialect GetDialect() const { return m_postgres ? Dialect::Postgres : Dialect::Sqlite; }
    const Schema& GetSchema() const { return m_schema; }

    /// Whether the text may be a tenant's id.
    static bool IsValidId(QStringView id);

    /// Makes the tenant's database, up to date and empty. Throws Error for an id that is not valid, or that a tenant
    /// has already in any case.
    void Create(const QString& id);
    /// A new connection to the tenant's database, for the calling thread. It reaches that database and no other.
    /// Throws Error when there is no such tenant.
    std::unique_ptr<Database> Open(QStringView id);
    /// The tenant's id as it was created, found without regard to case; none when there is no such tenant.
    std::optional<QString> Find(QStringView id) const;
    /// Every tenant's id, in the order of their names.
    QStringList List() const;
    /// Removes the tenant's database with all it holds. Throws Error when there is no such tenant.
    void Drop(QStringView id);

private:
    static void CheckId(QStringView id);
    QString Folder() const;
    QString FilePath(const QString& id) const;
    QString DatabaseName(QStringView id) const;
    void CreateSqlite(const QString& id);
    void CreatePostgres(const QString& id);
    std::unique_ptr<Database> Connect(const QString& id) const;

    QString m_location;
    std::optional<PostgresLocation> m_postgres;
    const Schema& m_schema;
    std::vector<Migration> m_migrations;
    QString m_prefix;
    FirstOpening m_firstOpening;

    mutable QMutex m_mutex;
    /// The tenants whose database this store has brought up to date, by their case-folded id.
    QSet<QString> m_current;
    /// Held while a database is brought up to date, so that the connections that arrive together after a start wait
    /// for the first one instead of each taking the database's write lock in turn.
    QMutex m_updating;
};

} // namespace pellora::server
