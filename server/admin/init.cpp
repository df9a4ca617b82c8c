#include "server/admin/commands.h"
#include "server/admin/common.h"
#include "server/seed/sample_chain.h"
#include "server/service/registry.h"
#include "server/store/tables/tables.h"

#include <QDir>

#include <optional>

namespace pellora::server::admin {

int Init(const InitOptions& options)
{
    return RunCommand([&] {
        ServerFolder folder(options.data);
        const bool fresh = !QDir(options.data).exists() || QDir(options.data).isEmpty();
        folder.Create(options.database, options.prefix);
        std::unique_ptr<TenantStore> store;
        bool created = false;
        std::optional<NewPassword> password;
        try {
            store = OpenStore(folder);
            // Another server on the same PostgreSQL made the operator's tenant, and what is there is its own. A
            // server that is to serve the same tenants runs from a copy of that server's folder, whose certificate
            // its installations pin and whose key signs its updates.
            if (store->Find(kOperatorTenant))
                throw Error("公司 " + kOperatorTenant +
                            " 已经在这个数据库中：另用一个 --prefix，或者复制服务这些公司的服务器的数据目录");
            const QString company = options.sample ? "衣尚服饰连锁" : "总公司";
            password.emplace(kOperatorTenant + " 的管理员 " + tables::kAdministrator);
            CreateTenant(*store, kOperatorTenant, company, password->Text());
            created = true;
            if (options.sample)
                seed::AddSampleChain(*store, kOperatorTenant, password->Text());
        } catch (...) {
            // A folder or a database that init made and could not finish would only refuse the next try; one that
            // it did not make is left alone.
            try {
                if (created && store->Find(kOperatorTenant))
                    store->Drop(kOperatorTenant);
            } catch (...) {
            }
            if (fresh)
                QDir(options.data).removeRecursively();
            throw;
        }
        password->Announce();
        Say("数据目录 " + options.data + " 已经建立，公司 " + kOperatorTenant + " 可以登录了");
    });
}

} // namespace pellora::server::admin
