#include "server/service/tenant_service.h"

#include "platform/data/bytes.h"
#include "platform/text/collation.h"
#include "platform/wire/secret.h"
#include "server/service/registry.h"
#include "server/service/tenant_work.h"
#include "server/store/versions.h"

#include <QFileInfo>

namespace pellora::server {
namespace {

/// A fault of the database as the client hears of it. A second copy of a row is refused, as the writer refuses one;
/// a database that was busy, or failed for a reason of its own, decided nothing, and may take the request when it
/// comes again.
[[noreturn]] void Fail(const StoreError& error)
{
    switch (error.GetKind()) {
    case StoreError::Kind::Duplicate:
        throw Error(error.Message());
    case StoreError::Kind::Busy:
        throw PassingFailure("服务器的数据库正忙，请稍后再试：" + error.Message());
    case StoreError::Kind::Other:
        break;
    }
    throw PassingFailure(error.Message());
}

} // namespace

const Schema& TenantSchemas::For(QStringView tenant) const
{
    return SameText(tenant, kOperatorTenant) ? full : others;
}

/// One installation's connection: the tenant it works in, with its own connection to that tenant's database, and
/// the downloads under way.
class TenantService::Connection : public Session {
public:
    Connection(TenantService& service, EnrolledInstallation installation)
        : m_service(service), m_installation(std::move(installation))
    {
    }

    /// The installation's tenants that exist, as they were created.
    QStringList Tenants() const
    {
        QStringList tenants;
        for (const QString& tenant : m_installation.tenants)
            if (const std::optional<QString> created = m_service.m_tenants.Find(tenant))
                tenants << *created;
        return tenants;
    }

    /// Works in the tenant from now on, and returns its version list. Throws Error for a tenant not its own.
    QString Use(const QString& tenant)
    {
        const QStringList tenants = Tenants();
        const auto found = std::ranges::find_if(tenants, [&](const QString& t) { return SameText(t, tenant); });
        if (found == tenants.end())
            throw Error("本安装无权使用公司 " + tenant);
        if (*found != m_tenant) {
            m_work.reset();
            m_downloads.clear();
            m_tenant = *found;
        }
        return Work().Versions();
    }

    wire::Result Handle(const wire::Request& request)
    {
        try {
            return Answer(request);
        } catch (const StoreError& error) {
            // The database may have dropped the connection: the next request opens a new one, rather than the
            // client staying online on a connection that can do nothing.
            if (error.GetKind() == StoreError::Kind::Other)
                m_work.reset();
            Fail(error);
        }
    }

private:
    wire::Result Answer(const wire::Request& request)
    {
        struct Visitor {
            Connection& connection;

            wire::Result operator()(const wire::Hello&) const { throw Error("已经连接了服务器"); }
            wire::Result operator()(const wire::UseTenant& use) const
            {
                return wire::Versions{connection.Use(use.tenant)};
            }
            wire::Result operator()(const wire::Query& query) const
            {
                return wire::Rows{connection.Work().Run(query.statement)};
            }
            wire::Result operator()(const wire::Execute& execute) const
            {
                connection.Work().Run(execute.statement);
                return wire::Done{};
            }
            wire::Result operator()(const wire::Batch& batch) const
            {
                connection.Work().Batch(batch.statements);
                return wire::Done{};
            }
            wire::Result operator()(const wire::Apply& apply) const
            {
                connection.Work().Apply(apply.table, apply.delta);
                return wire::Done{};
            }
            wire::Result operator()(const wire::GetVersion&) const
            {
                return wire::Versions{connection.Work().Versions()};
            }
            wire::Result operator()(const wire::GetFileVersions& files) const
            {
                return wire::FileVersions{connection.FileVersions(files.names)};
            }
            wire::Result operator()(const wire::DownLoad& download) const { return connection.Chunk(download); }
        };
        return std::visit(Visitor{*this}, request);
    }

    TenantWork& Work()
    {
        if (m_tenant.isEmpty())
            throw Error("请先选择公司");
        if (!m_work)
            m_work = std::make_unique<TenantWork>(m_service.m_tenants, m_tenant, m_service.m_schemas.For(m_tenant),
                                                  m_service.m_procedures);
        return *m_work;
    }

    QString FileVersions(const QString& names)
    {
        std::unique_ptr<Database> operatorDatabase = m_service.m_tenants.Open(kOperatorTenant);
        PublishedFiles published(*operatorDatabase);
        QStringList versions;
        for (const QString& name : names.split(u','))
            versions << published.Version(name.trimmed());
        return versions.join(u',');
    }

    /// A chunk of a cached table's cache file or of a published file. A file is read once when its download begins,
    /// so that every chunk comes from the same snapshot of it.
    wire::Result Chunk(const wire::DownLoad& download)
    {
        if (download.start < 0 || download.chunkSize < 0)
            throw Error("下载的位置不对");
        const QString key = download.file.toLower();
        if (download.start == 0 || !m_downloads.contains(key))
            m_downloads[key] = Snapshot(download.file);
        const QByteArray& whole = m_downloads[key];
        const qint64 size = std::min<qint64>(download.chunkSize, kMostChunk);
        wire::Chunk chunk{whole.size(), whole.mid(download.start, size)};
        if (download.start + size >= whole.size())
            m_downloads.remove(key);
        return chunk;
    }

    QByteArray Snapshot(const QString& file)
    {
        if (file.isEmpty() || file.contains(u'/') || file.contains(u'\\') || file.startsWith(u'.'))
            throw Error("文件名不对：" + file);
        // "TbsStyles.dat" is the cache file of that table, made from its rows as they are now.
        if (file.endsWith(".dat", Qt::CaseInsensitive)) {
            const TableSpec* table = m_service.m_schemas.For(Work().Tenant()).Find(QStringView(file).chopped(4));
            if (!table || !table->cached)
                throw Error("没有可以下载的表 " + file);
            return Deflate(Work().Run("Select * From " + table->name).ToPacket());
        }
        // A program file's signature travels beside it, as its name with ".sig".
        std::unique_ptr<Database> operatorDatabase = m_service.m_tenants.Open(kOperatorTenant);
        PublishedFiles published(*operatorDatabase);
        const bool signature = file.endsWith(".sig", Qt::CaseInsensitive);
        const std::optional<PublishedFile> found = published.Find(signature ? file.chopped(4) : file);
        if (!found)
            throw Error("服务器没有提供文件 " + file);
        return signature ? found->signature.toLatin1() : found->content;
    }

    TenantService& m_service;
    EnrolledInstallation m_installation;
    /// The tenant worked in, as it was created; empty until one is chosen.
    QString m_tenant;
    std::unique_ptr<TenantWork> m_work;
    QHash<QString, QByteArray> m_downloads;
};

TenantService::TenantService(TenantStore& tenants, TenantSchemas schemas, const Procedures& procedures)
    : m_tenants(tenants), m_schemas(schemas), m_procedures(procedures)
{
}

Service::Admission TenantService::Authenticate(const wire::Hello& hello, const Peer&)
{
    try {
        std::optional<EnrolledInstallation> installation;
        {
            std::unique_ptr<Database> operatorDatabase = m_tenants.Open(kOperatorTenant);
            installation = Installations(*operatorDatabase).Find(hello.clientNo);
        }
        if (!installation || !wire::SecretMatches(hello.secret, installation->secretHash))
            throw Error("本安装没有登记，或者密钥不对");

        auto connection = std::make_unique<Connection>(*this, *installation);
        wire::Welcome welcome{installation->clientNo, connection->Tenants(), {}};
        // A tenant not its own still lets it in, so that the login can offer the ones it has.
        if (!hello.tenant.isEmpty() && welcome.tenants.contains(hello.tenant, Qt::CaseInsensitive))
            welcome.versions = connection->Use(hello.tenant);
        return {std::move(connection), std::move(welcome)};
    } catch (const StoreError& error) {
        Fail(error);
    }
}

wire::Result TenantService::Handle(Session& session, const wire::Request& request)
{
    return static_cast<Connection&>(session).Handle(request);
}

} // namespace pellora::server
