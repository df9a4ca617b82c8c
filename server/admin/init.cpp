#include "server/admin/commands.h"
#include "server/admin/common.h"
#include "server/seed/sample_chain.h"
#include "server/service/registry.h"
#include "server/store/tables/tables.h"

#include <QDir>

namespace pellora::server::admin {

int Init(const InitOptions& options)
{
    return RunCommand([&] {
        ServerFolder folder(options.data);
        const bool fresh = !QDir(options.data).exists() || QDir(options.data).isEmpty();
        folder.Create(options.database, options.prefix);
        std::unique_ptr<TenantStore> store;
        try {
            store = OpenStore(folder);
            const QString company = options.sample ? "衣尚服饰连锁" : "总公司";
            const QString password = NewPassword(kOperatorTenant + " 的管理员 " + tables::kAdministrator);
            CreateTenant(*store, kOperatorTenant, company, password);
            if (options.sample)
                seed::AddSampleChain(*store, kOperatorTenant, password);
        } catch (...) {
            // A folder or a database that init made and could not finish would only refuse the next try.
            try {
                if (store && store->Find(kOperatorTenant))
                    store->Drop(kOperatorTenant);
            } catch (...) {
            }
            if (fresh)
                QDir(options.data).removeRecursively();
            throw;
        }
        Say("数据目录 " + options.data + " 已经建立，公司 " + kOperatorTenant + " 可以登录了");
    });
}

} // namespace pellora::server::admin
