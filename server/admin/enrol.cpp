/*
 * Registers an installation and writes the file it connects with, or points an existing file at
 * another address. Both ways keep the registrations in the operator's tenant and resolve tenant
 * names through the store first. In both, the registration is changed before the file is written,
 * so a failed write leaves the registration as changed.
 */
#include "server/admin/commands.h"
#include "server/admin/common.h"

#include "platform/wire/installation.h"
#include "server/service/registry.h"

namespace pellora::server::admin {
namespace {

// Returns the ids in the store's spelling. One unknown name throws, so the callers change nothing
// for a partly valid list.
QStringList ExistingTenants(TenantStore& store, const QStringList& tenants)
{
    QStringList existing;
    for (const QString& tenant : tenants)
        existing << ExistingTenant(store, tenant.trimmed());
    return existing;
}

} // namespace

int Enrol(const EnrolOptions& options)
{
    return RunCommand([&] {
        // Equal means both are given or neither is; exactly one passes.
        if (options.out.isEmpty() == options.update.isEmpty())
            throw Error("请用 --out 给出要写的安装文件，或用 --update 给出要改的安装文件");
        const ServerFolder folder(options.data);
        std::unique_ptr<TenantStore> store = OpenStore(folder);
        std::unique_ptr<Database> operatorDatabase = store->Open(kOperatorTenant);
        Installations installations(*operatorDatabase);

        if (!options.update.isEmpty()) {
            std::optional<wire::Installation> installation = wire::Installation::Read(options.update);
            if (!installation)
                throw Error("安装文件 " + options.update + " 不存在");
            // A file enrolled elsewhere is refused before it is touched.
            if (!installations.Find(installation->clientNo))
                throw Error("安装 " + installation->clientNo + " 没有在这台服务器上登记");
            installation->host = options.host;
            installation->port = options.port;
            // Without tenants, the file and the registration keep the lists they have, and just
            // host and port change.
            if (!options.tenants.isEmpty()) {
                installation->tenants = ExistingTenants(*store, options.tenants);
                installations.SetTenants(installation->clientNo, installation->tenants);
            }
            installation->Write(options.update);
            Say("安装 " + installation->clientNo + " 改为连接 " + options.host + ":" + QString::number(options.port));
            return;
        }

        if (options.tenants.isEmpty())
            throw Error("请用 --tenant 给出这个安装可以使用的公司");
        const QStringList tenants = ExistingTenants(*store, options.tenants);
        const auto [enrolled, secret] = installations.Enrol(tenants);
        // The file carries the secret that Enrol() returned, and of the signing keys the public
        // half alone.
        const wire::Installation installation{
            .host = options.host,
            .port = options.port,
            .clientNo = enrolled.clientNo,
            .secret = secret,
            .certificate = QSslCertificate(folder.Identity().certificate),
            .updateKey = folder.SigningKeys().publicKey,
            .tenants = tenants,
        };
        installation.Write(options.out);
        Say("安装 " + enrolled.clientNo + " 已经登记，文件写在 " + options.out);
    });
}

} // namespace pellora::server::admin
