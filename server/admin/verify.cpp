/*
 * Checks one tenant, or all of them, and prints each finding after the tenant's name. Findings do
 * not stop the run, so later tenants are still checked, but an exception does. The exit code is 0
 * only when everything was checked and nothing found.
 */
#include "server/admin/commands.h"
#include "server/admin/common.h"
#include "server/books/invariants.h"
#include "server/service/checks.h"

namespace pellora::server::admin {

int Verify(const VerifyOptions& options)
{
    int broken = 0;
    const int code = RunCommand([&] {
        std::unique_ptr<TenantStore> store = OpenStore(ServerFolder(options.data));
        const QStringList tenants =
            options.tenant.isEmpty() ? store->List() : QStringList{ExistingTenant(*store, options.tenant)};
        for (const QString& tenant : tenants) {
            std::unique_ptr<Database> database = store->Open(tenant);
            const QStringList lines =
                CheckTenant(*database, Product::Get().Schemas().For(tenant)) + books::CheckBooks(*database);
            for (const QString& line : lines)
                Say(tenant + ": " + line);
            broken += lines.size();
            if (lines.isEmpty())
                Say(tenant + ": 账目无误");
        }
    });
    // The count is reduced to 1 because an exit status keeps just 8 bits on Unix: 256 findings
    // would read as 0.
    return code != 0 ? code : broken > 0 ? 1 : 0;
}

} // namespace pellora::server::admin
