// The cached tables: a data set per table in memory, a deflated data packet per table under "Cache", and the
// versions that tell how far each file has come.

#include "runtime/cache/cache.h"

#include "controls/library/wait_cursor.h"
#include "platform/data/bytes.h"
#include "platform/files/ini_file.h"
#include "platform/text/sql_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>

namespace pellora {

namespace {

/// No cached table comes near it; a damaged length asks for no more than the stream really holds.
constexpr qint64 kPacketLimit = qint64(1) << 31;

/// The tables whose rows belong to no tenant.
bool IsGlobal(const QString& table)
{
    static const QSet<QString> global{"TscPrograms", "TscProgramFunctions", "TscProgramObjects", "TscFunctions",
                                      "TscModules",  "TscStatus",           "TddMessages",       "TddColumns"};
    return global.contains(table);
}

qint64 VersionNumber(const QString& text, const QString& entry)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok || number < 0)
        throw Error(QString("版本 %1 不是整数").arg(entry));
    return number;
}

/// Rows and deletions as a pair of versions, "rows,deletes".
std::pair<qint64, qint64> VersionPair(const QString& text, const QString& entry)
{
    const qsizetype comma = text.indexOf(',');
    if (comma < 0)
        throw Error(QString("版本 %1 不是整数").arg(entry));
    return {VersionNumber(text.left(comma), entry), VersionNumber(text.mid(comma + 1), entry)};
}

QString ProgressMessage(int percent)
{
    return QString("正在更新本地缓存数据，已完成[ %Percent%% ]").replace("%Percent%", QString::number(percent));
}

bool SameLayout(const Table& a, const Table& b)
{
    if (a.Fields().size() != b.Fields().size())
        return false;
    for (int field = 0; field < a.Fields().size(); ++field) {
        if (a.Fields()[field].name.compare(b.Fields()[field].name, Qt::CaseInsensitive) != 0 ||
            a.Fields()[field].type != b.Fields()[field].type)
            return false;
    }
    return true;
}

} // namespace

QString TfrmCache::CacheFolder()
{
    return FindFile(GetAppPath(), "Cache") + '/';
}

QString TfrmCache::CacheFile(const QString& tableName)
{
    return FindFile(CacheFolder(), tableName + ".dat");
}

DataSet& TfrmCache::Cached(const QString& tableName)
{
    std::unique_ptr<DataSet>& rows = m_tables[tableName.toLower()];
    if (!rows) {
        rows = std::make_unique<DataSet>();
        rows->SetTableName(tableName);
    }
    return *rows;
}

DataSet* TfrmCache::Find(const QString& tableName) const
{
    const auto found = m_tables.find(tableName.toLower());
    return found != m_tables.end() && found->second->IsOpen() ? found->second.get() : nullptr;
}

DataSet* TfrmCache::Available(const QString& tableName)
{
    if (DataSet* rows = Find(tableName))
        return rows;
    QString why;
    return IsOnline() ? nullptr : LoadOffline(tableName, why);
}

DataSet* TfrmCache::DataSets(const QString& tableName)
{
    if (DataSet* rows = Find(tableName))
        return rows;
    if (IsOnline())
        return nullptr;
    QString why;
    DataSet* rows = LoadOffline(tableName, why);
    if (!rows)
        m_notify(why);
    return rows;
}

DataSet* TfrmCache::LoadOffline(const QString& tableName, QString& why)
{
    const QString file = CacheFile(tableName);
    if (!QFileInfo::exists(file)) {
        why = QString("离线时没有表 %1 的本地数据").arg(tableName);
        return nullptr;
    }
    try {
        Cached(tableName).Open(DeCompress(file));
    } catch (const Error& error) {
        Fail(error.Message());
        why = QString("本地缓存文件 %1 已损坏，请联网后重新启动").arg(QFileInfo(file).fileName());
        return nullptr;
    }
    RefreshFieldDesc(tableName);
    return Find(tableName);
}

void TfrmCache::Compress(const DataSet& rows, const QString& path)
{
    WriteFileDurably(path, Deflate(rows.ToPacket()));
}

Table TfrmCache::DeCompress(const QString& path)
{
    return Table::FromPacket(Inflate(ReadFile(path), kPacketLimit));
}

std::optional<Table> TfrmCache::Select(const QString& statement)
{
    const std::optional<wire::Result> result = Call(wire::Query{statement});
    if (const auto* rows = result ? std::get_if<wire::Rows>(&*result) : nullptr)
        return rows->table;
    if (result)
        Fail("服务器的回答不是数据");
    return std::nullopt;
}

bool TfrmCache::UpdateCache(const Progress& progress, const QString& tableName, bool deleteFiles)
{
    const WaitCursor wait;
    if (progress)
        progress(ProgressMessage(0));

    // Only the start-up refresh takes the list that the connection delivered; every later one asks afresh.
    QString versions = std::exchange(m_versions, {});
    m_refreshed = true;
    bool done = true;
    try {
        if (versions.isEmpty()) {
            const std::optional<wire::Result> result = Call(wire::GetVersion{});
            const auto* list = result ? std::get_if<wire::Versions>(&*result) : nullptr;
            if (!list)
                throw Error(m_lastError.isEmpty() ? QString("服务器没有给出版本") : m_lastError);
            versions = list->list;
        }
        const QStringList entries = versions.split(';', Qt::SkipEmptyParts);
        IniFile saved(CacheFolder() + "Version.ini");
        for (int i = 0; i < entries.size(); ++i) {
            const QString& entry = entries[i];
            const qsizetype equals = entry.indexOf('=');
            const QString name = entry.left(equals).trimmed();
            if (equals <= 0 || (!tableName.isEmpty() && tableName != name))
                continue;
            const auto [localRows, localDeletes] = VersionPair(saved.Read("Version", name, "0,0"), entry);
            const auto [serverRows, serverDeletes] = VersionPair(entry.mid(equals + 1), entry);
            if (progress)
                progress(ProgressMessage(entries.size() == 1 ? 100 : qsizetype{i} * 100 / (entries.size() - 1)));
            // A table loaded whole replaces its file only once the new one is written: a full disk, or a server
            // that fails half-way, must not leave the installation without the copy it had.
            if (deleteFiles)
                LoadWhole(name);
            else
                UpdateTable(name, localRows, serverRows, localDeletes, serverDeletes);
            saved.Write("Version", name, QString("%1,%2").arg(serverRows).arg(serverDeletes));
            // Each table's versions are kept as soon as its file is, so that a failure later costs only the rest.
            saved.Save();
        }
        // Once every table is loaded whole, a file of a table that the server no longer lists is of none.
        if (deleteFiles && tableName.isEmpty()) {
            QSet<QString> listed;
            for (const QString& entry : entries)
                listed.insert((entry.section('=', 0, 0).trimmed() + ".dat").toCaseFolded());
            QDir folder(CacheFolder(), "*.dat", QDir::NoSort, QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& file : folder.entryList())
                if (!listed.contains(file.toCaseFolded()))
                    folder.remove(file);
        }
    } catch (const Error& error) {
        Fail(error.Message());
        m_notify(QString("更新本地缓存失败：%1").arg(error.Message()));
        done = false;
    }
    RefreshFieldDesc(tableName);
    return done;
}

void TfrmCache::UpdateTable(const QString& tableName, qint64 localRows, qint64 serverRows, qint64 localDeletes,
                            qint64 serverDeletes)
{
    const QString file = CacheFile(tableName);
    const SqlText table = SqlText::Name(tableName);
    const QString tenant = IsGlobal(tableName) ? QString() : ComposeSql(" And AspID=%A%", {{"A", m_aspID}});
    const auto select = [&](const QString& statement) {
        std::optional<Table> result = Select(statement);
        if (!result)
            throw Error(QString("读取表 %1 失败：%2").arg(tableName, m_lastError));
        return std::move(*result);
    };

    // Where the server's rows went back, what the file holds may be ahead of them: it is not merged, only replaced.
    std::optional<Table> old;
    if (localRows <= serverRows && QFileInfo::exists(file)) {
        try {
            old = DeCompress(file);
        } catch (const Error& error) {
            Fail(QString("%1: %2").arg(file, error.Message()));
        }
    }

    if (!old) {
        LoadWhole(tableName);
        return;
    }
    if (localRows >= serverRows && serverDeletes <= localDeletes) {
        Cached(tableName).Open(*old);
        return;
    }

    // The changed rows first, then the old rows that were neither changed nor deleted, matched by their first field.
    std::optional<Table> changed;
    QSet<QString> deleted;
    if (localRows < serverRows) {
        changed = select(ComposeSql("Select * From %T% Where Version>%A% And Version<=%B%",
                                    {{"T", table}, {"A", localRows}, {"B", serverRows}}) +
                         tenant);
        if (!SameLayout(*changed, *old)) {
            // The table's columns changed on the server: the old rows no longer fit.
            LoadWhole(tableName);
            return;
        }
    }
    if (serverDeletes > localDeletes) {
        const Table gone = select(
            ComposeSql("Select * From TscDeleted Where Version>%C% And Version<=%D% And AspID=%A% And TableName=%T%",
                       {{"C", localDeletes}, {"D", serverDeletes}, {"A", m_aspID}, {"T", tableName}}));
        for (int row = 0; row < gone.RowCount(); ++row)
            deleted.insert(gone.At(row, 0).Text());
    }
    MergeTable(tableName, *old, changed ? std::move(*changed) : Table(old->Fields()), deleted);
}

void TfrmCache::LoadWhole(const QString& tableName)
{
    const QString whole = ComposeSql("Select * From %T%", {{"T", SqlText::Name(tableName)}}) +
                          (IsGlobal(tableName) ? QString() : ComposeSql(" Where AspID=%A%", {{"A", m_aspID}}));
    std::optional<Table> result = Select(whole);
    if (!result)
        throw Error(QString("读取表 %1 失败：%2").arg(tableName, m_lastError));
    DataSet& rows = Cached(tableName);
    rows.Open(std::move(*result));
    Compress(rows, CacheFile(tableName));
}

void TfrmCache::RemoveCacheFiles()
{
    QDir folder(CacheFolder(), "*.dat", QDir::NoSort, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : folder.entryList())
        folder.remove(file);
}

void TfrmCache::MergeTable(const QString& tableName, const Table& old, Table arrived, const QSet<QString>& deleted)
{
    if (!SameLayout(arrived, old))
        throw Error(QString("表 %1 的新数据与本地缓存的字段不同").arg(tableName));
    QSet<QString> replaced = deleted;
    for (int row = 0; row < arrived.RowCount(); ++row)
        replaced.insert(arrived.At(row, 0).Text());
    for (int row = 0; row < old.RowCount(); ++row) {
        if (!replaced.contains(old.At(row, 0).Text()))
            arrived.AppendRow(old.RowValues(row));
    }
    DataSet& rows = Cached(tableName);
    rows.Open(std::move(arrived));
    Compress(rows, CacheFile(tableName));
}

bool TfrmCache::SetAspID(const QString& aspID)
{
    // Tenant ids are unique without regard to case, since each names a database.
    if (aspID.compare(m_aspID, Qt::CaseInsensitive) == 0)
        return true;
    // The cache files are the only copy of the tables offline, and waiting bills belong to the tenant that made them.
    if (!IsOnline()) {
        m_notify("离线时不能切换账套");
        return false;
    }
    const QDir waiting(FindFile(CacheFolder(), "Update"));
    if (!waiting.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty()) {
        m_notify("还有单据等待上传，上传以后才能切换账套");
        return false;
    }
    // The server must accept the tenant before anything here changes, so that a mistyped id locks nobody out.
    if (!Call(wire::UseTenant{aspID})) {
        m_notify(QString("不能切换到账套 %1：%2").arg(aspID, m_lastError));
        return false;
    }
    m_aspID = ServerSpelling(aspID);
    WriteLogin("AspID", m_aspID);
    m_versions.clear();
    ClearIdentity();
    // The files hold the other tenant's rows: none of them may stand in for this one's, even after a refresh that
    // fails half-way.
    RemoveCacheFiles();
    return UpdateCache(m_progress, {}, true);
}

} // namespace pellora
