#include "server/store/sql_database.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <cmath>

namespace pellora::server {
namespace {

/// How long a statement waits for another connection's write lock before it gives up as busy.
constexpr int kBusyTimeoutMilliseconds = 15'000;

/// How many prepared statements a connection keeps: more than the writer, the books and a window's queries use
/// between them.
constexpr int kKeptStatements = 256;

QString NewConnectionName()
{
    static std::atomic<quint64> next = 0;
    return QString("pellora-store-%1").arg(++next);
}

/// "YYYY-MM-DD", followed by " HH:MM:SS" for a second of the day that is not negative, as DateText() and
/// Timestamp::Text() write them, but written straight into the text: a moment goes with every row that the server
/// stamps. A year of other than four digits is left to them.
std::optional<QString> FourDigitYearText(QDate date, int secondOfDay = -1)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1000 || year > 9999)
        return std::nullopt;
    QString text(secondOfDay < 0 ? 10 : 19, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&](int number, int digits) {
        for (int at = digits - 1; at >= 0; --at, number /= 10)
            out[at] = QChar(u'0' + number % 10);
        out += digits;
    };
    const auto separate = [&](char16_t separator) { *out++ = QChar(separator); };
    put(year, 4);
    separate(u'-');
    put(month, 2);
    separate(u'-');
    put(day, 2);
    if (secondOfDay >= 0) {
        separate(u' ');
        put(secondOfDay / 3600, 2);
        separate(u':');
        put(secondOfDay / 60 % 60, 2);
        separate(u':');
        put(secondOfDay % 60, 2);
    }
    return text;
}

QString MomentText(Timestamp moment)
{
    const qint64 second =
        (moment.Seconds() % Timestamp::kSecondsPerDay + Timestamp::kSecondsPerDay) % Timestamp::kSecondsPerDay;
    std::optional<QString> text = FourDigitYearText(moment.Date(), static_cast<int>(second));
    return text ? *std::move(text) : moment.Text();
}

QString DayText(QDate date)
{
    std::optional<QString> text = FourDigitYearText(date);
    return text ? *std::move(text) : DateText(date);
}

/// A value as the database stores it: see Database.
QVariant ToStored(const Value& value)
{
    if (value.IsNull())
        return {};
    switch (*value.Type()) {
    case FieldType::Text: {
        // An empty text is a text, not a null: only a key or a date takes '' for null, and that is settled before.
        const QString text = value.Text();
        return text.isNull() ? QString("") : text;
    }
    case FieldType::Integer:
        return QVariant::fromValue<qlonglong>(value.Int());
    case FieldType::Money:
        return QVariant::fromValue<qlonglong>(value.Amount().Units());
    case FieldType::Boolean:
        return QVariant::fromValue<qlonglong>(value.Bool() ? 1 : 0);
    case FieldType::Date:
        return DayText(value.Date());
    case FieldType::DateTime:
        return MomentText(value.Moment());
    case FieldType::Blob:
        return value.Bytes();
    }
    return {};
}

/// Whether the statement defines, changes or removes a table, an index or the like.
bool ChangesDefinitions(const QString& sql)
{
    const QStringView verb = QStringView(sql).trimmed().left(6);
    return verb.compare(u"CREATE", Qt::CaseInsensitive) == 0 ||
           verb.left(5).compare(u"ALTER", Qt::CaseInsensitive) == 0 ||
           verb.left(4).compare(u"DROP", Qt::CaseInsensitive) == 0;
}

bool IsWholeNumber(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

/// A count of ten-thousandths, as an integer column, a number with decimals (PostgreSQL's sums and averages) or a
/// real holds it.
std::optional<Money> StoredUnits(const QVariant& stored)
{
    if (IsWholeNumber(stored))
        return Money::FromUnits(stored.toLongLong());
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float) {
        const double units = std::round(stored.toDouble());
        if (!std::isfinite(units) || std::abs(units) > 9.2e18)
            return std::nullopt;
        return Money::FromUnits(static_cast<qint64>(units));
    }
    bool whole = false;
    const qlonglong units = stored.toString().toLongLong(&whole);
    if (whole)
        return Money::FromUnits(units);
    const std::optional<Money> number = Money::Parse(stored.toString());
    if (!number)
        return std::nullopt;
    return Money::FromUnits(number->Rounded(0).Whole());
}

/// A stored value in the type of the field asked for. None when it cannot be read so.
std::optional<Value> FromStored(const QVariant& stored, FieldType type)
{
    if (stored.isNull())
        return Value();
    if (stored.typeId() == QMetaType::QByteArray)
        return type == FieldType::Blob ? std::optional<Value>(Value::FromBytes(stored.toByteArray())) : std::nullopt;
    switch (type) {
    case FieldType::Money:
        if (const auto units = StoredUnits(stored))
            return Value(*units);
        return std::nullopt;
    case FieldType::Boolean:
        if (stored.typeId() == QMetaType::Bool)
            return Value(stored.toBool());
        break;
    case FieldType::Blob:
        return std::nullopt;
    default:
        break;
    }
    const Value raw = IsWholeNumber(stored)                ? Value(stored.toLongLong())
                      : stored.typeId() == QMetaType::Bool ? Value(stored.toBool())
                                                           : Value(stored.toString());
    return raw.As(type);
}

/// The value as a table of the field gives it back once it has stored it. A text is held as UTF-8, which has no
/// place for half of a surrogate pair: such a text comes back with a replacement for it.
Value AsTableHolds(const Field& field, const Value& value)
{
    Value accepted = field.Accept(value);
    if (field.type == FieldType::Text && !accepted.IsNull()) {
        const QString text = accepted.Text();
        if (!QStringView(text).isValidUtf16())
            return QString::fromUtf8(text.toUtf8());
    }
    return accepted;
}

} // namespace

PostgresLocation PostgresLocation::Parse(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString database = parsed.path().mid(1);
    if (!parsed.isValid() || !IsUrl(url) || parsed.host().isEmpty() || database.isEmpty() || database.contains('/'))
        throw Error("数据库地址无效，应为 postgresql://用户@主机:端口/数据库");
    PostgresLocation location;
    location.host = parsed.host();
    location.port = parsed.port(5432);
    location.user = parsed.userName();
    location.password = parsed.password();
    location.database = database;
    for (const auto& [key, value] : QUrlQuery(parsed).queryItems(QUrl::FullyDecoded))
        location.options.append(key + "=" + value);
    return location;
}

bool PostgresLocation::IsUrl(QStringView location)
{
    return location.startsWith(u"postgresql://") || location.startsWith(u"postgres://");
}

PostgresLocation PostgresLocation::WithDatabase(const QString& name) const
{
    PostgresLocation other = *this;
    other.database = name;
    return other;
}

QString PostgresLocation::Url() const
{
    QUrl url;
    url.setScheme("postgresql");
    url.setHost(host);
    url.setPort(port);
    url.setUserName(user);
    url.setPassword(password);
    url.setPath("/" + database);
    QUrlQuery query;
    for (const QString& option : options)
        query.addQueryItem(option.section('=', 0, 0), option.section('=', 1));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString PostgresLocation::Display() const
{
    return QString("postgresql://%1@%2:%3/%4").arg(user, host, QString::number(port), database);
}

QtSqlDatabase::QtSqlDatabase(const QString& driver, const std::function<void(QSqlDatabase&)>& configure,
                             const QString& display)
    : m_connection(NewConnectionName()), m_display(display), m_database(QSqlDatabase::addDatabase(driver, m_connection))
{
    if (!m_database.isValid()) {
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw StoreError(StoreError::Kind::Other, "缺少数据库驱动 " + driver);
    }
    configure(m_database);
    if (!m_database.open()) {
        const QSqlError error = m_database.lastError();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw StoreError(StoreError::Kind::Other, QString("无法打开数据库 %1：%2").arg(display, error.text()));
    }
}

QtSqlDatabase::~QtSqlDatabase()
{
    // The driver's part of this object is gone by now, and with it the mapping of a fault: a transaction still open
    // is rolled back plainly, and one that the database ended already (a lost connection) leaves nothing to do.
    if (m_inTransaction) {
        m_inTransaction = false;
        QSqlQuery(m_database).exec("ROLLBACK");
    }
    ClearStatements();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void QtSqlDatabase::Fail(const QSqlError& error, const QString& sql) const
{
    Q_UNUSED(sql);
    const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // Nothing of the statement is stored, and the same request may be taken once the operator has made room.
    if (IsDiskFull(error.nativeErrorCode()))
        throw StoreError(StoreError::Kind::Other, "服务器的磁盘已满，请通知管理员腾出空间：" + reason.trimmed());
    throw StoreError(KindOf(error.nativeErrorCode()), "数据库拒绝了语句：" + reason.trimmed());
}

/// Ends a statement that Run() left active when its caller is done with it, so that a kept statement holds no rows
/// or locks between its runs.
class QtSqlDatabase::Running {
public:
    explicit Running(QSqlQuery& query) : m_query(query) {}
    ~Running() { m_query.finish(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    QSqlQuery& m_query;
};

QtSqlDatabase::Prepared& QtSqlDatabase::PreparedStatement(const QString& sql, size_t parameters)
{
    // A statement that the writer keeps comes back as the very text that it was prepared with, which is found by where
    // it lies without reading it: the kept copy shares it, so nothing else lies there.
    auto kept = m_statements.end();
    if (const auto at = m_statementsByText.constFind(sql.constData());
        at != m_statementsByText.cend() && (*at)->sql.size() == sql.size())
        kept = *at;
    else if (const auto named = m_statementsBySql.constFind(sql); named != m_statementsBySql.cend())
        kept = *named;
    if (kept != m_statements.end()) {
        m_statements.splice(m_statements.begin(), m_statements, kept);
        Prepared& statement = m_statements.front();
        if (statement.parameters != parameters)
            throw StoreError(StoreError::Kind::Other,
                             QString("语句需要 %1 个参数，而给出了 %2 个").arg(statement.parameters).arg(parameters));
        return statement;
    }
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    // Exact numbers with decimals come as text, not as a double that would round them.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(sql))
        Fail(query.lastError(), sql);
    if (std::ssize(m_statements) == kKeptStatements) {
        m_statementsBySql.remove(m_statements.back().sql);
        m_statementsByText.remove(m_statements.back().sql.constData());
        m_statements.pop_back();
    }
    m_statements.push_front({.sql = sql, .query = std::move(query), .parameters = parameters});
    m_statementsBySql.insert(sql, m_statements.begin());
    m_statementsByText.insert(m_statements.front().sql.constData(), m_statements.begin());
    return m_statements.front();
}

void QtSqlDatabase::ClearStatements()
{
    m_statementsBySql.clear();
    m_statementsByText.clear();
    m_statements.clear();
    m_unprepared = QSqlQuery();
}

QSqlQuery& QtSqlDatabase::Run(const QString& sql, const std::vector<Value>& parameters)
{
    if (parameters.empty()) {
        // A statement kept from before a table's definition changed could read it as it was.
        if (ChangesDefinitions(sql))
            ClearStatements();
        m_unprepared = QSqlQuery(m_database);
        m_unprepared.setForwardOnly(true);
        m_unprepared.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_unprepared.exec(sql))
            Fail(m_unprepared.lastError(), sql);
        return m_unprepared;
    }
    Prepared& prepared = PreparedStatement(sql, parameters.size());
    QSqlQuery& query = prepared.query;
    // A prepared statement keeps its values from one run to the next, and binding one costs Qt more than comparing
    // it: once all are bound, a value that is bound already, of the same type, stays.
    const bool bound = !prepared.bound.empty();
    if (!bound)
        prepared.bound.resize(parameters.size());
    for (int i = 0; i < std::ssize(parameters); ++i) {
        if (bound && prepared.bound[i] == parameters[i])
            continue;
        query.bindValue(i, ToStored(parameters[i]));
        prepared.bound[i] = parameters[i];
    }
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        Fail(error, sql);
    }
    return query;
}

template <typename Take>
void QtSqlDatabase::Read(const QString& sql, const std::vector<Value>& parameters, const QList<Field>& fields,
                         Take take)
{
    QSqlQuery& query = Run(sql, parameters);
    const Running running(query);
    const int columns = query.record().count();
    if (columns != fields.size())
        throw StoreError(StoreError::Kind::Other,
                         QString("查询返回 %1 列，而需要 %2 列").arg(columns).arg(fields.size()));
    std::vector<Value> values(fields.size());
    while (query.next()) {
        for (int column = 0; column < columns; ++column) {
            const Field& field = fields[column];
            std::optional<Value> value = FromStored(query.value(column), field.type);
            if (!value)
                throw StoreError(StoreError::Kind::Other,
                                 QString("列 %1 的内容“%2”不是有效的%3")
                                     .arg(field.name, query.value(column).toString().left(40), TypeName(field.type)));
            values[column] = *std::move(value);
        }
        try {
            take(values);
        } catch (const StoreError&) {
            throw;
        } catch (const Error& error) {
            throw StoreError(StoreError::Kind::Other, error.Message());
        }
    }
    if (query.lastError().isValid())
        Fail(query.lastError(), sql);
}

Table QtSqlDatabase::Query(const QString& sql, const std::vector<Value>& parameters, const QList<Field>& fields)
{
    Table rows(fields);
    Read(sql, parameters, fields, [&](const std::vector<Value>& values) { rows.AppendRow(values); });
    return rows;
}

std::vector<std::vector<Value>> QtSqlDatabase::Rows(const QString& sql, const std::vector<Value>& parameters,
                                                    const QList<Field>& fields)
{
    std::vector<std::vector<Value>> rows;
    Read(sql, parameters, fields, [&](std::vector<Value>& values) {
        // As a table stores a row: each value accepted by its field, all of them before any is kept.
        for (int column = 0; column < std::ssize(values); ++column)
            values[column] = AsTableHolds(fields[column], values[column]);
        rows.push_back(values);
    });
    return rows;
}

qint64 QtSqlDatabase::Execute(const QString& sql, const std::vector<Value>& parameters)
{
    QSqlQuery& query = Run(sql, parameters);
    const Running running(query);
    return std::max(0, query.numRowsAffected());
}

void QtSqlDatabase::Begin()
{
    if (m_inTransaction)
        throw StoreError(StoreError::Kind::Other, "上一个事务尚未结束");
    Execute(BeginStatement());
    m_inTransaction = true;
    try {
        Began();
    } catch (...) {
        // A transaction that could not be begun is none, and must not keep the next from beginning.
        try {
            Rollback();
        } catch (...) {
        }
        throw;
    }
}

void QtSqlDatabase::Commit()
{
    if (!m_inTransaction)
        throw StoreError(StoreError::Kind::Other, "没有可以提交的事务");
    try {
        Execute("COMMIT");
    } catch (...) {
        // A commit that failed has ended the transaction on PostgreSQL, and leaves it open on SQLite.
        try {
            Execute("ROLLBACK");
        } catch (...) {
        }
        m_inTransaction = false;
        throw;
    }
    m_inTransaction = false;
}

void QtSqlDatabase::Rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    Execute("ROLLBACK");
}

SqliteDatabase::SqliteDatabase(const QString& path)
    : QtSqlDatabase(
          "QSQLITE",
          [&](QSqlDatabase& database) {
              database.setDatabaseName(path);
              database.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMilliseconds));
          },
          path)
{
    // A new database takes pages of 2 KB, where SQLite's own are 4 KB: a till's sale changes some forty pages of the
    // tables and indexes that it books, each written to the log and flushed with the commit, and smaller ones about
    // halve what the commit writes while rows still fit a page. A database made before keeps the pages it has.
    Execute("PRAGMA page_size=2048");
    // The rules between tables are the server's own, so SQLite keeps none.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("PRAGMA foreign_keys=OFF");
}

StoreError::Kind SqliteDatabase::KindOf(const QString& nativeCode) const
{
    bool ok = false;
    const int code = nativeCode.toInt(&ok);
    if (!ok)
        return StoreError::Kind::Other;
    constexpr int kBusy = 5;
    constexpr int kLocked = 6;
    constexpr int kConstraint = 19;
    constexpr int kConstraintPrimaryKey = kConstraint | 6 << 8;
    constexpr int kConstraintUnique = kConstraint | 8 << 8;
    if ((code & 0xFF) == kBusy || (code & 0xFF) == kLocked)
        return StoreError::Kind::Busy;
    // Without extended codes, a broken constraint can only be a unique one: the store declares no other.
    if (code == kConstraint || code == kConstraintPrimaryKey || code == kConstraintUnique)
        return StoreError::Kind::Duplicate;
    return StoreError::Kind::Other;
}

bool SqliteDatabase::IsDiskFull(const QString& nativeCode) const
{
    constexpr int kFull = 13;
    bool ok = false;
    const int code = nativeCode.toInt(&ok);
    return ok && (code & 0xFF) == kFull;
}

PostgresDatabase::PostgresDatabase(const PostgresLocation& location)
    : QtSqlDatabase(
          "QPSQL",
          [&](QSqlDatabase& database) {
              database.setHostName(location.host);
              database.setPort(location.port);
              database.setUserName(location.user);
              database.setPassword(location.password);
              database.setDatabaseName(location.database);
              QStringList options = location.options;
              if (!std::ranges::any_of(options, [](const QString& o) { return o.startsWith("connect_timeout="); }))
                  options.append("connect_timeout=10");
              database.setConnectOptions(options.join(';'));
          },
          location.Display())
{
    // A statement that waits for a lock gives up after a while, as SQLite's does.
    Execute(QString("SET lock_timeout = %1").arg(kBusyTimeoutMilliseconds));
}

void PostgresDatabase::Began()
{
    // The key is the store's own; advisory locks belong to one database of the server.
    constexpr qint64 kWriterLock = 0x57726974657273; // "Writers"
    Query("SELECT pg_advisory_xact_lock(?)", {kWriterLock}, {{.name = "locked"}});
}

StoreError::Kind PostgresDatabase::KindOf(const QString& nativeCode) const
{
    // SQLSTATE: unique violation, duplicate database; serialization failure, deadlock, lock not available.
    if (nativeCode == "23505" || nativeCode == "42P04")
        return StoreError::Kind::Duplicate;
    if (nativeCode == "40001" || nativeCode == "40P01" || nativeCode == "55P03")
        return StoreError::Kind::Busy;
    return StoreError::Kind::Other;
}

bool PostgresDatabase::IsDiskFull(const QString& nativeCode) const
{
    // SQLSTATE disk_full: a table or its journal could not grow.
    return nativeCode == "53100";
}

namespace {

/// A database's name goes into a statement as it is, so it must be plain.
void CheckDatabaseName(const QString& name)
{
    static const QRegularExpression kPlainName("^[a-z_][a-z0-9_]{0,62}$");
    if (!kPlainName.match(name).hasMatch())
        throw StoreError(StoreError::Kind::Other, "数据库名称无效：" + name);
}

} // namespace

void PostgresDatabase::CreateDatabase(const PostgresLocation& server, const QString& name)
{
    CheckDatabaseName(name);
    {
        PostgresDatabase maintenance(server);
        // From the pristine template, which nobody is connected to, so that several may be made at once.
        maintenance.Execute(QString("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    }
    try {
        PostgresDatabase created(server.WithDatabase(name));
        created.Execute("CREATE EXTENSION IF NOT EXISTS citext");
    } catch (...) {
        DropDatabase(server, name);
        throw;
    }
}

void PostgresDatabase::DropDatabase(const PostgresLocation& server, const QString& name)
{
    CheckDatabaseName(name);
    PostgresDatabase maintenance(server);
    maintenance.Execute(QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

std::unique_ptr<Database> OpenDatabase(const QString& location)
{
    if (PostgresLocation::IsUrl(location))
        return std::make_unique<PostgresDatabase>(PostgresLocation::Parse(location));
    return std::make_unique<SqliteDatabase>(location);
}

} // namespace pellora::server
