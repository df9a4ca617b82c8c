#include "server/store/tables/tables.h"

#include "platform/text/collation.h"
#include "platform/values/guid.h"

#include <span>

namespace pellora::server::tables {
namespace {

/// A row of a table of codes: its number and its name.
struct Coded {
    const char* number;
    const char* name;
};

// The organisation kinds follow from these numbers.
constexpr Coded kOrganizationTypes[] = {
    {"0001", "总部"},     {"0002", "区域"},         {"0003", "店铺"},
    {"0004", "配送中心"}, {"0005", "区域配送中心"}, {"0006", "配送店铺"},
};

// The return windows offer and lock their fields by these names.
constexpr Coded kRejectTypes[] = {
    {"0001", "退现款"},
    {"0002", "冲应付款"},
    {"0003", "冲销售预收款"},
    {"0004", "冲应收款"},
};

// A delivery settled by "销售预收款" is paid out of the customer's prepayment.
constexpr Coded kSettleMethods[] = {
    {"0001", "现金"}, {"0002", "刷卡"}, {"0003", "支票"}, {"0004", "银行转帐"}, {"0005", "销售预收款"},
};

// 0001 settles bills with money, 0002 out of the advance, 0003 is an allowance, 0004 money paid in advance.
constexpr Coded kGatheringKinds[] = {
    {"0001", "收款"},
    {"0002", "预收款冲应收款"},
    {"0003", "销售折让"},
    {"0004", "预收款"},
};
constexpr Coded kPayingKinds[] = {
    {"0001", "付款"},
    {"0002", "预付款冲应付款"},
    {"0003", "采购折让"},
    {"0004", "预付款"},
};

/// The rows of a new tenant as they are collected: master rows get their key, the tenant and who made them when.
class Rows {
public:
    Rows(const QString& aspID, QDate created) : m_aspID(aspID), m_created(created) {}

    /// A master row of the tenant, made by the administrator on the day of creation; returns its key.
    QString Add(const QString& table, const QString& key, ColumnValues values)
    {
        QString id = NewGuid();
        values.insert(values.begin(), {{key, id}, {"aspID", m_aspID}});
        values.insert(values.end(), {{"creator", kAdministrator}, {"dateCreated", m_created}, {"status", "N"}});
        m_rows.push_back({table, std::move(values)});
        return id;
    }

    /// A table of codes, numbered as the windows expect; `orderBy`, where given, keeps them in that order. Returns
    /// the key of the first.
    QString AddCodes(const QString& table, const QString& prefix, std::span<const Coded> codes, bool ordered = false)
    {
        QString first;
        int position = 0;
        for (const Coded& code : codes) {
            ColumnValues values{{prefix + "No", code.number}, {prefix + "Name", code.name}};
            if (ordered)
                values.push_back({"orderBy", ++position});
            const QString id = Add(table, prefix + "ID", std::move(values));
            if (first.isEmpty())
                first = id;
        }
        return first;
    }

    void AddAsGiven(const QString& table, ColumnValues values) { m_rows.push_back({table, std::move(values)}); }

    std::vector<TableRow> Take() { return std::move(m_rows); }

private:
    QString m_aspID;
    Timestamp m_created;
    std::vector<TableRow> m_rows;
};

} // namespace

std::vector<TableRow> NewTenantRows(const QString& aspID, const QString& companyName, QDate created)
{
    Rows rows(aspID, created);
    const QString topType = rows.AddCodes("TbsOrganizationTypes", "orgType", kOrganizationTypes);
    const QString top =
        rows.Add("TbsOrganizations", "orgID", {{"orgNo", "0001"}, {"orgName", companyName}, {"orgTypeID", topType}});
    const QString employee =
        rows.Add("TbsEmployees", "empID", {{"empNo", "0001"}, {"empName", "系统管理员"}, {"orgID", top}});
    rows.Add("TscUsers", "userID", {{"userName", kAdministrator}, {"empID", employee}, {"isAdmin", true}});

    // The month before the creation counts as closed, so that bills of the first month can be audited.
    const QDate closed = created.addMonths(-1);
    rows.AddAsGiven("TssConfiguration", {{"aspID", aspID},
                                         {"ClosingYear", closed.year() - 2000},
                                         {"ClosingMonth", closed.month()},
                                         {"ClosingDay", 0},
                                         {"IsEnabled", false}});

    rows.AddCodes("TbsRejectTypes", "RejectType", kRejectTypes);
    rows.AddCodes("TbsSettleMethods", "method", kSettleMethods);
    rows.AddCodes("TacGatheringKinds", "gatheringKind", kGatheringKinds, true);
    rows.AddCodes("TacPayingKinds", "payingKind", kPayingKinds, true);
    return rows.Take();
}

void WriteNewTenant(Writer& writer, const QString& companyName, const QString& password, QDate created)
{
    Transaction transaction(writer.GetDatabase());
    for (TableRow row : NewTenantRows(writer.AspID(), companyName, created)) {
        if (SameText(row.table, u"TscUsers") && SameText(row.Get(u"userName").Text(), kAdministrator))
            row.values.push_back({"password", password});
        writer.Insert(writer.TableNamed(row.table), row.values);
    }
    WriteProductRows(writer, ProductRows::Shipped());
    transaction.Commit();
}

} // namespace pellora::server::tables
