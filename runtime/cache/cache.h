#pragma once

#include "platform/data/data_set.h"
#include "platform/wire/connection.h"

#include <QDateTime>
#include <QLibrary>
#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pellora {

/// The kind of the user's organisation, from its type number "0001" to "0006".
enum class TOrgKind { okTop, okRegion, okShop, okDistribute, okDistributeRegion, okDistributeShop, okNone };

/// The tenant's configuration, as the cached `TssConfiguration` row holds it.
struct TConfigInfo {
    /// Less 2000.
    int ClosingYear = 0;
    int ClosingMonth = 0;
    int ClosingDay = 0;
    /// Bills dated before it may not be audited or un-audited.
    QDateTime ClosingDate;
    bool zeroStock = false;
    bool operatorAndChecker = false;
    bool autoCheck = false;
    bool exceedCredit = false;
    bool noPrice = false;
    bool defaultPrice = false;
    bool negativeStock = false;
    bool stockLimit = false;
    bool sizeExtended = false;
    bool displayUnit = false;
    bool displayTaxRate = false;
    bool displayIngredient = false;
    bool isEnabled = false;
};

/// The client's one connection to its server, the tables it keeps in "Cache\" beside the program, and the logged-in
/// user's identity, configuration and rights. It is made once at start-up, handed to every window, and freed last.
///
/// Statements never throw and never show a thing: a failure logs itself, leaves its reason in LastError(), and shows
/// to the caller as an empty result or false. A lost or silent server closes the connection within the time limit,
/// and the client goes on offline from its cache files.
class TfrmCache : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString AppPath READ GetAppPath WRITE SetAppPath)
    Q_PROPERTY(QString Host READ Host WRITE SetHost)
    Q_PROPERTY(QString AspID READ AspID)
    Q_PROPERTY(QString AspList READ AspList)
    Q_PROPERTY(QString UserName READ UserName)
    Q_PROPERTY(QString UserID READ UserID)
    Q_PROPERTY(bool IsAdmin READ IsAdmin)
    Q_PROPERTY(QString OrgID READ OrgID)
    Q_PROPERTY(QString OrgName READ OrgName)
    Q_PROPERTY(QString WareHouseID READ WareHouseID)
    Q_PROPERTY(QString WareHouseName READ WareHouseName)
    Q_PROPERTY(QString RoleID READ RoleID)
    Q_PROPERTY(QString RoleName READ RoleName)
    Q_PROPERTY(QString EmpID READ EmpID)
    Q_PROPERTY(QString EmpName READ EmpName)
    Q_PROPERTY(QString CompanyName READ CompanyName)
    Q_PROPERTY(QString ClientNo READ ClientNo)

public:
    /// Where the refresh tells how far it has come: the splash window's message line.
    using Progress = std::function<void(const QString& message)>;
    /// How a notice reaches the user; ShowHintMessage unless replaced.
    using Notifier = std::function<void(const QString& message)>;
    /// Asks for the server with the title, the host as default text; none when the user declines.
    using HostPrompt = std::function<std::optional<QString>(const QString& title, const QString& host)>;

    explicit TfrmCache(QObject* parent = nullptr);
    ~TfrmCache() override;

    // The connection and statements

    /// The folder of the program, with a trailing separator.
    QString GetAppPath();
    void SetAppPath(const QString& path);

    /// Reads "Client.ini" and connects to its host, or to the installation's. `first` is false to connect again even
    /// to the host already in use; the tenant is then the one in use, and only a first connection reads it from the
    /// file. Returns whether the server answered.
    ///
    /// An installation enrolled without a server, and never yet connected from here, asks the user for one: once in
    /// a start at most, since start-up tries several times.
    bool Connect(bool first);
    /// Replaces the input box that asks for the server.
    void SetHostPrompt(HostPrompt prompt) { m_askHost = std::move(prompt); }
    const QString& Host() const { return m_host; }
    /// Connects to another host and takes from it the client number, the tenants and the version list. The same host
    /// does nothing; a host that does not answer leaves everything as it was, and the connection down.
    void SetHost(const QString& host);
    bool IsOnline() const;
    /// Set when a start must end at once (a downloaded update restarts the program); never cleared.
    bool IsMarkedToQuit() const { return m_quit; }
    void MarkToQuit() { m_quit = true; }

    /// Replaces the target's rows with the result of a SELECT or a procedure call; on failure closes it.
    bool GetData(DataSet& target, const QString& statement);
    /// The first field of the first row, trimmed; '' when there is none or on failure.
    QString GetValue(const QString& statement);
    /// Whether the server took the statement.
    bool ExeSql(const QString& statement);
    /// Sends a data set's pending changes to its table and, when the server takes them, accepts them as stored. A
    /// refusal is shown, and the changes stay.
    bool ApplyUpdates(DataSet& rows);
    /// Any other request (versions, published files, chunks of a download), with the same time limit and silence.
    std::optional<wire::Result> Call(const wire::Request& request);
    /// Why the last statement or request failed; empty when it succeeded.
    const QString& LastError() const { return m_lastError; }
    /// Whether the last failure was a passing one: the server answered that it could not do the request this time,
    /// though no rule refused it (its database busy or out of reach), so that the same request sent later may be
    /// taken. False after a success, a refusal, or a failure of the client's own; a server out of reach shows in
    /// IsOnline().
    bool LastErrorIsPassing() const { return m_lastErrorPassing; }

    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    void SetNotifier(Notifier notifier) { m_notify = std::move(notifier); }
    /// Tells the user through the notifier.
    void Notify(const QString& message) const { m_notify(message); }
    /// Where a change of tenant reports its refresh.
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    const Progress& GetProgress() const { return m_progress; }

    /// Shows an error that reached the event loop, and puts the cursor back. What is no Error is shown as an unknown
    /// error, and its own text goes to the log.
    void AppError(const std::exception& error);

    // The table cache

    /// The shared data set of a cached table, or null. Offline a table comes from its cache file; online only the
    /// tables of the version list are cached, and others must be read from the server.
    DataSet* DataSets(const QString& tableName);
    /// Whether DataSets() would give the table; it tells nobody when not.
    bool IsCache(const QString& tableName) { return Available(tableName) != nullptr; }
    /// Brings every cached table, or the one named, up to date with the server; `deleteFiles` loads them whole.
    /// Returns whether every table was refreshed; the tables done before a failure stay valid, and so do the cache
    /// files of the others, each as it was.
    bool UpdateCache(const Progress& progress, const QString& tableName, bool deleteFiles);
    /// Brings one table from row version `localRows` and delete version `localDeletes` to the server's. Throws Error.
    void UpdateTable(const QString& tableName, qint64 localRows, qint64 serverRows, qint64 localDeletes,
                     qint64 serverDeletes);
    /// The end of UpdateTable() once the server has told what changed: the table's data set takes the rows that
    /// arrived, in their order, then the old rows whose key (the first field) neither arrived nor is among `deleted`,
    /// and its cache file is rewritten. Throws Error when `arrived` has other fields than `old`.
    void MergeTable(const QString& tableName, const Table& old, Table arrived, const QSet<QString>& deleted);
    /// A cache file as Compress() wrote it. Throws Error when it is missing or damaged.
    Table DeCompress(const QString& path);
    /// Writes a data set's rows to a cache file, in place of what it held.
    void Compress(const DataSet& rows, const QString& path);
    /// As the server spells it.
    const QString& AspID() const { return m_aspID; }
    /// Changes the tenant and loads its tables whole. Refused with a notice offline, while files wait to be sent, or
    /// when the server does not accept the tenant; then nothing changes. Ids are compared without regard to case:
    /// another spelling of the tenant in use changes nothing.
    bool SetAspID(const QString& aspID);
    const QString& AspList() const { return m_aspList; }
    const QString& ClientNo() const { return m_clientNo; }

    // Identity, configuration and rights

    /// Whether a cached user has the name and the password, both without regard to case; then that user is logged in
    /// (SetUserName). The cached table holds each password's hash only.
    bool Login(const QString& userName, const QString& password);
    const QString& UserName() const { return m_userName; }
    /// Fills the identity of the user who logged in, and narrows the cached employees, warehouses and VIP customers
    /// to those of a non-administrator's organisation.
    void SetUserName(const QString& userName);
    const QString& UserID() const { return m_userID; }
    bool IsAdmin() const { return m_isAdmin; }
    const QString& EmpID() const { return m_empID; }
    const QString& EmpName() const { return m_empName; }
    const QString& OrgID() const { return m_orgID; }
    const QString& OrgName() const { return m_orgName; }
    TOrgKind OrgKind() const { return m_orgKind; }
    const QString& WareHouseID() const { return m_wareHouseID; }
    const QString& WareHouseName() const { return m_wareHouseName; }
    const QString& RoleID() const { return m_roleID; }
    const QString& RoleName() const { return m_roleName; }
    const QString& CompanyName() const { return m_companyName; }

    /// Throws Error when there is no configuration row, or its closing month is no month.
    TConfigInfo GetConfig();
    /// Whether the user may use the function of the program, or with an empty function any of it.
    bool FunctionCanUsed(const QString& programName, const QString& functionName);
    bool ProgramCanUsed(const QString& programName);
    /// The caption of a field or column; '' when none is known.
    QString GetFieldDesc(const QString& name);
    /// Gives the fields of a cached table, or of all with '', the captions they lack.
    void RefreshFieldDesc(const QString& tableName);

    // Module loading and the program update

    /// Asks the user a question of the update and tells whether the answer was Yes; an information box with Yes and
    /// No unless replaced.
    using Question = std::function<bool(const QString& question)>;
    void SetQuestion(Question question) { m_question = std::move(question); }
    /// Starts the host program again once the user has accepted a restart; the program itself unless replaced.
    void SetRestart(std::function<void()> restart) { m_restart = std::move(restart); }

    /// Loads every package of "Bin\" but the shell, which the host program has loaded already, in the order in which
    /// the folder lists them. One that cannot be loaded is named in a notice, and the rest go on.
    void LoadModule();
    /// Unloads the packages that LoadModule() loaded, in load order.
    void UnLoadModule();
    /// How many packages LoadModule() has loaded.
    qsizetype LoadedModules() const { return qsizetype(m_modules.size()); }
    /// Compares the program's packages with those the server offers and, when the user agrees, downloads the newer
    /// ones; a package that the server does not offer is left alone. Returns whether the user agreed to update; when
    /// the user also accepts the restart, the connection is marked to quit and the host program started again. Offline
    /// it does nothing. Throws Error when a download fails; the files downloaded before it stay.
    bool CheckUpdate();
    /// Downloads one file, reporting its name and then how far it has come through the progress. A cache file
    /// (".dat") replaces its namesake in "Cache\"; a program file goes to "Bin\Update\" with its signature, and only
    /// whole and signed with the installation's update key. Throws Error, and leaves nothing, when the download fails.
    void UpdateFile(const QString& fileName);

signals:
    /// The connection has gone down: windows show that they are offline.
    void Disconnected();

private:
    QString CacheFolder();
    QString CacheFile(const QString& tableName);
    /// The table's data set, made on first use.
    DataSet& Cached(const QString& tableName);
    DataSet* Find(const QString& tableName) const;
    /// DataSets() without a notice: for the look-ups that go on without a table.
    DataSet* Available(const QString& tableName);
    /// Null when offline and the file is missing or damaged; then `why` says which.
    DataSet* LoadOffline(const QString& tableName, QString& why);
    std::optional<Table> Select(const QString& statement);
    /// Loads the table whole from the server and puts its cache file in place of the one before, which stays as it
    /// was when the new one cannot be written. Throws Error.
    void LoadWhole(const QString& tableName);
    /// Removes every table's cache file.
    void RemoveCacheFiles();
    /// Keeps the reason of a failure, and whether it was a passing one (see LastErrorIsPassing()).
    void Fail(const QString& reason, bool passing = false);
    void ClearIdentity();
    /// The tenant id as the server's list spells it; as given when the list does not hold it.
    QString ServerSpelling(const QString& aspID) const;
    void WriteLogin(const QString& key, const QString& value);
    /// A file from the server, whole; `progress` reports each chunk. Throws Error.
    QByteArray DownLoadWhole(const QString& fileName, const Progress& progress);

    QString m_appPath;
    QString m_host;
    QString m_aspID;
    QString m_aspList;
    QString m_clientNo;
    /// The version list that the first connection delivered, for the start-up refresh only.
    QString m_versions;
    bool m_refreshed = false;
    bool m_quit = false;
    QString m_lastError;
    bool m_lastErrorPassing = false;
    std::chrono::milliseconds m_timeLimit{15'000};
    Notifier m_notify;
    Progress m_progress;
    HostPrompt m_askHost;
    /// The server that the user named when asked; asked at most once in a start.
    std::optional<QString> m_askedHost;

    std::unique_ptr<wire::Connection> m_connection;
    std::optional<wire::Installation> m_installation;
    /// By lower-case name; a data set lives as long as the cache does, so that its users may keep it.
    std::map<QString, std::unique_ptr<DataSet>> m_tables;
    /// The packages that LoadModule() loaded, in load order.
    std::vector<std::unique_ptr<QLibrary>> m_modules;
    Question m_question;
    std::function<void()> m_restart;

    QString m_userName;
    QString m_userID;
    bool m_isAdmin = false;
    QString m_empID;
    QString m_empName;
    QString m_orgID;
    QString m_orgName;
    TOrgKind m_orgKind = TOrgKind::okNone;
    QString m_wareHouseID;
    QString m_wareHouseName;
    QString m_roleID;
    QString m_roleName;
    QString m_companyName;
};

} // namespace pellora
