#include "runtime/cache/cache.h"

#include "controls/library/notice.h"
#include "platform/error.h"
#include "platform/files/ini_file.h"
#include "runtime/login/password.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLoggingCategory>

namespace pellora {

Q_LOGGING_CATEGORY(lcServer, "pellora.server")
Q_LOGGING_CATEGORY(lcClient, "pellora.client")

namespace {

/// Where the server is looked for when nothing names one.
constexpr auto kLoopback = "127.0.0.1";

std::optional<QString> AskForHost(const QString& title, const QString& host)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText({});
    box.setTextValue(host);
    box.setOkButtonText("确定(&Y)");
    box.setCancelButtonText("取消(&N)");
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue().trimmed();
}

} // namespace

TfrmCache::TfrmCache(QObject* parent)
    : QObject(parent), m_notify(ShowHintMessage), m_connection(std::make_unique<wire::Connection>())
{
}

TfrmCache::~TfrmCache() = default;

QString TfrmCache::GetAppPath()
{
    if (m_appPath.isEmpty())
        m_appPath = QCoreApplication::applicationDirPath() + '/';
    return m_appPath;
}

void TfrmCache::SetAppPath(const QString& path)
{
    m_appPath = path.endsWith('/') || path.isEmpty() ? path : path + '/';
}

bool TfrmCache::Connect(bool first)
{
    if (!first)
        m_host.clear();
    const IniFile settings(FindFile(GetAppPath(), "Client.ini"));
    // The settings name the tenant of a start. Later the tenant in use is the one whose tables the cache holds,
    // whatever the settings could keep of a change.
    if (first || m_aspID.isEmpty())
        m_aspID = settings.Read("Login", "AspID", "Zero");
    try {
        m_installation = wire::Installation::Read(FindFile(GetAppPath(), "Installation.ini"));
    } catch (const Error& error) {
        m_installation.reset();
        Fail(error.Message());
        return false;
    }
    if (!m_installation) {
        Fail("本机尚未登记，不能连接服务器");
        return false;
    }
    // The number was given at the enrolment: offline too, the till numbers its sales and names its terminal by it.
    m_clientNo = m_installation->clientNo;
    QString host = settings.Read("Login", "Host").trimmed();
    if (host.isEmpty())
        host = m_installation->host;
    // Neither the enrolment nor an earlier connection from here has chosen the server: the user names it, once in a
    // start, and the later tries of the start go to the same answer.
    if (host.isEmpty()) {
        if (!m_askedHost) {
            const HostPrompt& ask = m_askHost ? m_askHost : HostPrompt(AskForHost);
            m_askedHost = ask("请输入服务器的名称或IP地址", kLoopback).value_or(QString());
            SetHost(*m_askedHost);
            if (QWidget* active = QApplication::activeWindow())
                active->repaint();
            return IsOnline();
        }
        host = *m_askedHost;
    }
    SetHost(host);
    return IsOnline();
}

void TfrmCache::SetHost(const QString& host)
{
    if (host == m_host)
        return;
    if (!m_installation) {
        Fail("本机尚未登记，不能连接服务器");
        return;
    }
    const bool wasOnline = IsOnline();
    wire::ServerAddress address = m_installation->Address();
    address.host = host;
    try {
        const wire::Welcome welcome = m_connection->Open(address, m_installation->Greeting(m_aspID), m_timeLimit);
        m_clientNo = welcome.clientNo;
        m_aspList = welcome.tenants.join(',');
        m_aspID = ServerSpelling(m_aspID);
        // A list delivered on a later reconnect may be long out of date by the time a refresh would use it.
        if (!m_refreshed)
            m_versions = welcome.versions;
        m_host = host;
        m_lastError.clear();
        m_lastErrorPassing = false;
        WriteLogin("Host", host);
    } catch (const Error& error) {
        m_connection->Close();
        const auto* refused = dynamic_cast<const wire::RefusedError*>(&error);
        Fail(error.Message(), refused != nullptr && refused->IsPassing());
        if (wasOnline)
            emit Disconnected();
    }
}

bool TfrmCache::IsOnline() const
{
    return m_connection->IsOpen();
}

std::optional<wire::Result> TfrmCache::Call(const wire::Request& request)
{
    if (!m_connection->IsOpen()) {
        Fail("没有连接服务器");
        return std::nullopt;
    }
    try {
        wire::Result result = m_connection->Call(request, m_timeLimit);
        m_lastError.clear();
        m_lastErrorPassing = false;
        return result;
    } catch (const wire::ConnectionError& error) {
        Fail(error.Message());
        emit Disconnected();
    } catch (const wire::RefusedError& error) {
        Fail(error.Message(), error.IsPassing());
    } catch (const Error& error) {
        Fail(error.Message());
    }
    return std::nullopt;
}

bool TfrmCache::GetData(DataSet& target, const QString& statement)
{
    const std::optional<wire::Result> result = Call(wire::Query{statement});
    if (const auto* rows = result ? std::get_if<wire::Rows>(&*result) : nullptr) {
        target.Open(rows->table);
        return true;
    }
    if (result)
        Fail("服务器的回答不是数据");
    target.Close();
    return false;
}

QString TfrmCache::GetValue(const QString& statement)
{
    DataSet rows;
    if (!GetData(rows, statement) || rows.IsEmpty() || rows.Fields().isEmpty())
        return {};
    return rows.At(0).Text(0).trimmed();
}

bool TfrmCache::ExeSql(const QString& statement)
{
    return Call(wire::Execute{statement}).has_value();
}

bool TfrmCache::ApplyUpdates(DataSet& rows)
{
    if (rows.ChangeCount() == 0)
        return true;
    if (!Call(wire::Apply{rows.TableName(), rows.Changes()})) {
        m_notify(m_lastError);
        return false;
    }
    rows.MergeChangeLog();
    return true;
}

bool TfrmCache::Login(const QString& userName, const QString& password)
{
    const DataSet* users = userName.isEmpty() ? nullptr : DataSets("TscUsers");
    if (!users)
        return false;
    const DataSet all = users->Unfiltered();
    for (const Row& user : all.FindAll({{"userName", userName}}, loCaseInsensitive)) {
        if (PasswordMatches(user.Text("password"), password)) {
            SetUserName(userName);
            return true;
        }
    }
    return false;
}

QString TfrmCache::ServerSpelling(const QString& aspID) const
{
    for (const QString& tenant : m_aspList.split(',', Qt::SkipEmptyParts)) {
        if (tenant.trimmed().compare(aspID.trimmed(), Qt::CaseInsensitive) == 0)
            return tenant.trimmed();
    }
    return aspID;
}

void TfrmCache::AppError(const std::exception& error)
{
    // An Error says what went wrong in the user's words; anything else is the program's own fault, for the log.
    const auto* shown = dynamic_cast<const Error*>(&error);
    if (shown == nullptr)
        qCCritical(lcClient).noquote() << QString::fromUtf8(error.what());
    m_notify(shown != nullptr ? shown->Message() : QStringLiteral("发生了未知的错误"));
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TfrmCache::Fail(const QString& reason, bool passing)
{
    m_lastError = reason;
    m_lastErrorPassing = passing;
    qCWarning(lcServer).noquote() << reason;
}

void TfrmCache::WriteLogin(const QString& key, const QString& value)
{
    try {
        IniFile settings(FindFile(GetAppPath(), "Client.ini"));
        settings.Write("Login", key, value);
        settings.Save();
    } catch (const Error& error) {
        // The setting is a convenience for the next start; the work in hand goes on without it.
        qCWarning(lcServer).noquote() << error.Message();
    }
}

} // namespace pellora
