#include "server/store/tables/alert_kinds.h"
#include "server/store/tables/builders.h"
#include "server/store/tables/tables.h"

namespace pellora::server::tables {
namespace {

/// One user's settings of one kind of alert: whether it runs, whether it watches the user's own organisation alone
/// or its subtree too, and the kind's thresholds. The settings dialog writes a user's row; the alerts read it.
TableSpec AlertSettings(const AlertKind& kind)
{
    const QString name = QString::fromUtf16(kind.table);
    const Column user = Key("UserID").To("TscUsers");
    switch (kind.thresholds) {
    case AlertThresholds::None:
        return Keyed(name, {user, AspID(), Flag("isEnabled"), Flag("isOnlyThisOrg")});
    case AlertThresholds::Days:
        return Keyed(name, {user, AspID(), Flag("isEnabled"), Flag("isOnlyThisOrg"), Whole("days")});
    case AlertThresholds::DaysAndAmount:
        break;
    }
    return Keyed(name, {user, AspID(), Flag("isEnabled"), Flag("isOnlyThisOrg"), Whole("days"), Amount("amount")});
}

} // namespace

std::vector<TableSpec> AlertTables()
{
    std::vector<TableSpec> tables;
    for (const AlertKind& kind : kAlertKinds)
        tables.push_back(AlertSettings(kind));
    return tables;
}

} // namespace pellora::server::tables
