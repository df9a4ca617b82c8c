#include "server/seed/sample_chain.h"

#include "server/seed/stages.h"

namespace pellora::server::seed {
namespace {

qint64 Count(Database& database, const QString& sql)
{
    return database.Query(sql, {}, {{.name = "count", .type = FieldType::Integer}}).At(0, 0).Int();
}

/// The key of the tenant's top organisation. The chain goes only into a tenant that has nothing of its own yet: one
/// organisation, no warehouse and no style, as it was made.
QString TopOrganisationOfNewTenant(Database& database, const QString& aspID)
{
    if (Count(database, "SELECT count(*) FROM TbsOrganizations") != 1 ||
        Count(database, "SELECT count(*) FROM TstWarehouses") != 0 ||
        Count(database, "SELECT count(*) FROM TbsStyles") != 0)
        throw Error(QString("租户 %1 已经有自己的资料，不能再加入示例连锁").arg(aspID));
    const Table top =
        database.Query("SELECT orgID FROM TbsOrganizations WHERE parentOrgID IS NULL", {}, {{.name = "orgID"}});
    if (top.RowCount() != 1)
        throw Error(QString("租户 %1 没有总部机构").arg(aspID));
    return top.At(0, 0).Text();
}

} // namespace

void AddSampleChain(TenantStore& store, const QString& tenant, const QString& password, QDate today)
{
    const std::optional<QString> aspID = store.Find(tenant);
    if (!aspID)
        throw Error("租户 " + tenant + " 不存在");
    // The chain's users would otherwise log in with no password at all.
    if (password.isEmpty())
        throw Error("示例连锁的用户需要密码");

    const std::unique_ptr<Database> database = store.Open(*aspID);
    Transaction transaction(*database);
    Seeder seed(*database, store.GetSchema(), *aspID, today);
    seed.Remember("TbsOrganizations", kChainName, TopOrganisationOfNewTenant(*database, *aspID));

    AddCodeTables(seed);
    AddOrganisations(seed);
    AddEmployees(seed);
    AddUsers(seed, password);
    AddMerchandise(seed);
    AddPartners(seed);
    AddSalePrices(seed);
    AddConfiguration(seed);
    AddBills(seed);
    AddSaleTargets(seed);
    AddAlerts(seed);
    transaction.Commit();
}

} // namespace pellora::server::seed
