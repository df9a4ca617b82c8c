#include "server/service/daily_closing.h"

#include "platform/error.h"
#include "platform/text/collation.h"
#include "server/books/bill_kinds.h"
#include "server/service/closing.h"
#include "server/store/ddl.h"

#include <QHash>

#include <algorithm>

namespace pellora::server {
namespace {

/// The bills that a shop's day leaves to be audited, by the program that keeps them, with what the closing calls
/// them: the names that the retail bill list gives the same bills.
struct DailyKind {
    const char* program;
    const char* name;
};
constexpr DailyKind kDailyKinds[] = {{"F03", "零售退货单"}, {"F04", "收银借款"}, {"F05", "收银缴款"}};

const books::BillKind& KindOf(const QString& program)
{
    const std::vector<books::BillKind>& kinds = books::BillKinds();
    const auto found = std::ranges::find(kinds, program, &books::BillKind::program);
    if (found == kinds.end())
        throw Error("没有程序 " + program + " 的单据");
    return *found;
}

/// The organisations of the tenant: each one's parent by key, keys compared without regard to case, and each key as
/// stored.
struct Organisations {
    QHash<QString, QString> parents;
    QHash<QString, QString> stored;
};

Organisations ReadOrganisations(Database& database)
{
    const Table rows =
        database.Query(QString("SELECT %1, %2 FROM %3")
                           .arg(QuoteName(u"orgID"), QuoteName(u"parentOrgID"), QuoteName(u"TbsOrganizations")),
                       {}, {{.name = "orgID"}, {.name = "parentOrgID"}});
    Organisations organisations;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const QString key = rows.At(row, 0).Text();
        organisations.parents.insert(key.toUpper(), rows.At(row, 1).Text().toUpper());
        organisations.stored.insert(key.toUpper(), key);
    }
    return organisations;
}

/// Whether `organisation` is `ancestor` or lies below it. The walk up stops after as many steps as there are
/// organisations, whatever the rows say.
bool Within(const QHash<QString, QString>& parents, QString organisation, const QString& ancestor)
{
    for (qsizetype steps = 0; !organisation.isEmpty() && steps <= parents.size(); ++steps) {
        if (organisation == ancestor)
            return true;
        organisation = parents.value(organisation);
    }
    return false;
}

/// That the call names the connection's own user, and an organisation that the user may close the day of; returns
/// the organisation's key as stored.
QString CheckCaller(ProcedureCall& call, const QString& userID, const QString& organisation)
{
    if (!call.user || userID.isEmpty() || !SameText(call.user->Text().trimmed(), userID))
        throw Error("日结所指的用户不是当前登录的用户，不能日结");
    Database& database = call.writer.GetDatabase();
    const Organisations organisations = ReadOrganisations(database);
    QString stored = organisations.stored.value(organisation.toUpper());
    if (stored.isEmpty())
        throw Error(QString("机构“%1”不存在，不能日结").arg(organisation));

    const Table users =
        database.Query(QString("SELECT u.%1, e.%2 FROM %3 u LEFT JOIN %4 e ON e.%5 = u.%5 WHERE u.%6 = ?")
                           .arg(QuoteName(u"isAdmin"), QuoteName(u"orgID"), QuoteName(u"TscUsers"),
                                QuoteName(u"TbsEmployees"), QuoteName(u"empID"), QuoteName(u"userID")),
                       {*call.user}, {{.name = "isAdmin", .type = FieldType::Boolean}, {.name = "orgID"}});
    if (users.RowCount() > 0 && users.At(0, 0).Bool())
        return stored;
    const QString own = users.RowCount() > 0 ? users.At(0, 1).Text().toUpper() : QString();
    if (own.isEmpty() || !Within(organisations.parents, organisation.toUpper(), own))
        throw Error("只能为自己所属的机构日结");
    return stored;
}

} // namespace

Table CloseDay(ProcedureCall& call)
{
    Writer& writer = call.writer;
    const QString tenant = call.Argument(1).Text().trimmed();
    if (!SameText(tenant, writer.AspID()))
        throw Error(QString("不能为公司 %1 日结：当前连接的是公司 %2").arg(tenant, writer.AspID()));
    const QString organisation =
        CheckCaller(call, call.Argument(0).Text().trimmed(), call.Argument(2).Text().trimmed());

    BlockingBills open(writer);
    for (const DailyKind& daily : kDailyKinds) {
        const books::BillKind& kind = KindOf(QString::fromLatin1(daily.program));
        open.Add(kind, QString::fromUtf8(daily.name), "h." + QuoteName(kind.organisation) + " = ?",
                 {Value(organisation)});
    }
    return open.Rows();
}

} // namespace pellora::server
