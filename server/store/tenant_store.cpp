/*
 * Maps tenant ids to SQLite files or PostgreSQL databases, and makes, finds, opens and drops them.
 * Whether `m_postgres` is set, which the constructor decides from the location, chooses the branch
 * in each operation. Find() turns an id in any case into a tenant's known spelling, and Open() and
 * Drop() build on it. `m_mutex` guards `m_current` and keeps Create() and Drop() apart;
 * `m_updating` lets one thread at a time migrate, and is taken before `m_mutex` where both are
 * needed.
 */
#include "server/store/tenant_store.h"

#include "platform/text/collation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace pellora::server {
namespace {

/// Leaves room for a prefix within PostgreSQL's 63 characters of a name.
constexpr int kLongestId = 40;
const QString kFileSuffix = QStringLiteral(".db");

// SQLite keeps its write-ahead log, shared memory and rollback journal beside the database. One
// left behind would be taken for part of a new database of the same name.
void RemoveSqliteFiles(const QString& path)
{
    for (const QString& suffix : {QString(), QString("-wal"), QString("-shm"), QString("-journal")})
        QFile::remove(path + suffix);
}

} // namespace

TenantStore::TenantStore(QString location, const Schema& schema, std::vector<Migration> migrations, QString prefix,
                         FirstOpening firstOpening)
    : m_location(std::move(location)), m_schema(schema), m_migrations(std::move(migrations)),
      m_prefix(std::move(prefix)), m_firstOpening(std::move(firstOpening))
{
    if (PostgresLocation::IsUrl(m_location))
        m_postgres = PostgresLocation::Parse(m_location);
    // A prefix has at most 21 characters: with the 40 of the longest id that makes 61, within
    // PostgreSQL's 63. DatabaseName() lowers only the id, so the prefix must be in lower case
    // already.
    static const QRegularExpression kPrefix("^[a-z_][a-z0-9_]{0,20}$");
    if (!kPrefix.match(m_prefix).hasMatch())
        throw Error("数据库名称的前缀“" + m_prefix + "”无效");
}

bool TenantStore::IsValidId(QStringView id)
{
    static const QRegularExpression kId("^[A-Za-z0-9_]+$");
    return id.size() <= kLongestId && kId.match(id).hasMatch();
}

void TenantStore::CheckId(QStringView id)
{
    if (!IsValidId(id))
        throw Error(QString("租户编号“%1”无效：只能由字母、数字和下划线组成，最多%2个字符")
                        .arg(id.left(kLongestId))
                        .arg(kLongestId));
}

QString TenantStore::Folder() const
{
    return QDir(m_location).filePath("tenants");
}

QString TenantStore::FilePath(const QString& id) const
{
    return QDir(Folder()).filePath(id + kFileSuffix);
}

QString TenantStore::DatabaseName(QStringView id) const
{
    return m_prefix + id.toString().toLower();
}

std::optional<QString> TenantStore::Find(QStringView id) const
{
    if (!IsValidId(id))
        return std::nullopt;
    if (!m_postgres) {
        // The folder is searched, since the id may be spelled in another case than the file; the
        // file's spelling is the one returned.
        for (const QString& file : QDir(Folder()).entryList({"*" + kFileSuffix}, QDir::Files)) {
            const QString name = file.chopped(kFileSuffix.size());
            if (SameText(name, id))
                return name;
        }
        return std::nullopt;
    }
    PostgresDatabase server(*m_postgres);
    const Table found = server.Query("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = ?",
                                     {DatabaseName(id)}, {{.name = "id"}});
    if (found.RowCount() == 0)
        return std::nullopt;
    const QString spelled = found.At(0, 0).Text();
    // Without a database comment that matches, the id comes back as the caller spelled it.
    return SameText(spelled, id) ? spelled : id.toString();
}

QStringList TenantStore::List() const
{
    QStringList ids;
    if (!m_postgres) {
        for (const QString& file : QDir(Folder()).entryList({"*" + kFileSuffix}, QDir::Files, QDir::Name))
            if (IsValidId(file.chopped(kFileSuffix.size())))
                ids.append(file.chopped(kFileSuffix.size()));
        return ids;
    }
    PostgresDatabase server(*m_postgres);
    // Compares the start of the name by substr() because LIKE would take the "_" of a prefix for a
    // wildcard.
    const Table found =
        server.Query(QString("SELECT datname, shobj_description(oid, 'pg_database') FROM pg_database WHERE "
                             "substr(datname, 1, %1) = ? ORDER BY datname")
                         .arg(m_prefix.size()),
                     {m_prefix}, {{.name = "name"}, {.name = "id"}});
    for (int row = 0; row < found.RowCount(); ++row) {
        const QString fromName = found.At(row, 0).Text().mid(m_prefix.size());
        const QString spelled = found.At(row, 1).Text();
        if (IsValidId(fromName))
            ids.append(SameText(spelled, fromName) ? spelled : fromName);
    }
    return ids;
}

void TenantStore::Create(const QString& id)
{
    CheckId(id);
    // Held until the database is made, so that two threads cannot both find the id free.
    const QMutexLocker lock(&m_mutex);
    if (Find(id))
        throw Error("租户 " + id + " 已经存在");
    if (m_postgres)
        CreatePostgres(id);
    else
        CreateSqlite(id);
    // Open() will neither migrate this database nor run the first opening on it.
    m_current.insert(id.toCaseFolded());
}

void TenantStore::CreateSqlite(const QString& id)
{
    if (!QDir().mkpath(Folder()))
        throw Error("无法建立文件夹 " + Folder());
    const QString path = FilePath(id);
    try {
        // The connection lives inside the try block, so it is closed before the handler removes
        // its files.
        SqliteDatabase database(path);
        Migrate(database, m_schema, m_migrations);
    } catch (...) {
        RemoveSqliteFiles(path);
        throw;
    }
}

void TenantStore::CreatePostgres(const QString& id)
{
    const QString name = DatabaseName(id);
    try {
        PostgresDatabase::CreateDatabase(*m_postgres, name);
    } catch (const StoreError& error) {
        // Another server that shares this one made it first.
        if (error.GetKind() == StoreError::Kind::Duplicate)
            throw Error("租户 " + id + " 已经存在");
        throw;
    }
    // Only from here on may a failure drop the database: one that was there before has left by the
    // exception above.
    try {
        // The database's name is in lower case; its comment keeps the id as it was spelled. Both are checked names.
        PostgresDatabase(*m_postgres).Execute(QString("COMMENT ON DATABASE \"%1\" IS '%2'").arg(name, id));
        PostgresDatabase database(m_postgres->WithDatabase(name));
        Migrate(database, m_schema, m_migrations);
    } catch (...) {
        PostgresDatabase::DropDatabase(*m_postgres, name);
        throw;
    }
}

std::unique_ptr<Database> TenantStore::Connect(const QString& id) const
{
    if (m_postgres)
        return std::make_unique<PostgresDatabase>(m_postgres->WithDatabase(DatabaseName(id)));
    return std::make_unique<SqliteDatabase>(FilePath(id));
}

std::unique_ptr<Database> TenantStore::Open(QStringView id)
{
    const std::optional<QString> found = Find(id);
    if (!found)
        throw Error("租户 " + id.toString() + " 不存在");
    std::unique_ptr<Database> database = Connect(*found);
    const QString folded = found->toCaseFolded();
    const auto current = [&] {
        const QMutexLocker lock(&m_mutex);
        return m_current.contains(folded);
    };
    if (current())
        return database;
    const QMutexLocker updating(&m_updating);
    // Another thread may have brought the database up to date while this one waited for
    // `m_updating`.
    if (current())
        return database;
    Migrate(*database, m_schema, m_migrations);
    if (m_firstOpening)
        m_firstOpening(*database, *found);
    // Reached only when the migrations and the first opening have both succeeded; after a failure
    // the next Open() tries them again.
    const QMutexLocker lock(&m_mutex);
    m_current.insert(folded);
    return database;
}

void TenantStore::Drop(QStringView id)
{
    const QMutexLocker lock(&m_mutex);
    const std::optional<QString> found = Find(id);
    if (!found)
        throw Error("租户 " + id.toString() + " 不存在");
    if (m_postgres)
        PostgresDatabase::DropDatabase(*m_postgres, DatabaseName(*found));
    else
        RemoveSqliteFiles(FilePath(*found));
    // A database made later under this id by another server would otherwise be opened here without
    // its migrations.
    m_current.remove(found->toCaseFolded());
}

} // namespace pellora::server
