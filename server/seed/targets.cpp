// The chain's daily sale targets for the present month and the three before it. Each region plans the takings of its
// shops, and each shop, which has no organisation under it, those of its staff. A plan is made a few days before its
// month, from what the shop took in the four weeks before that month, and uploaded as the planning window uploads its
// file: one batch of its INSERT statements. What was actually sold is worked out by the comparison of targets with
// sales whenever it is opened, so the plans arrive with their actual amounts at 0, as the window writes them.

#include "server/seed/bills_desk.h"
#include "server/seed/stages.h"

#include "platform/text/sql_text.h"
#include "server/store/tables/tables.h"

#include <QSet>

#include <map>

namespace pellora::server::seed {
namespace {

/// The months planned: the present one and so many before it.
constexpr int kMonthsBack = 3;
/// How far above its recent takings a shop is asked to sell.
constexpr int kAmbitionPercent = 105;
/// Targets are set in whole tens of yuan.
constexpr qint64 kStep = 10;

/// A day's share of a week's takings, in percent of an average day: weekends sell the most.
int DayWeight(QDate day)
{
    return day.dayOfWeek() >= Qt::Saturday ? 140 : 84;
}

/// An amount in whole tens, and never nothing: a target of 0 would ask for no sale at all.
qint64 WholeTens(qint64 amount)
{
    return std::max(kStep, (amount + kStep / 2) / kStep * kStep);
}

/// One day's target of an organisation or an employee.
struct Target {
    QString entity;
    QDate day;
    qint64 amount;
};

struct Organisation {
    QString key;
    QString name;
    QString parent;
};

struct Employee {
    QString key;
    QString organisation;
    QDate joined;
    /// Null while still working.
    QDate left;

    bool WorksOn(QDate day) const { return (!joined.isValid() || joined <= day) && (!left.isValid() || day < left); }
};

class Planner {
public:
    explicit Planner(Seeder& seed) : m_seed(seed), m_desks(seed) { Read(); }

    void Plan()
    {
        const QDate thisMonth(m_seed.Today().year(), m_seed.Today().month(), 1);
        for (int back = kMonthsBack; back >= 0; --back) {
            const QDate month = thisMonth.addMonths(-back);
            const std::map<QString, qint64> perDay = DailyTakings(month);
            for (const Organisation& region : m_organisations)
                if (IsRegion(region))
                    PlanChildren(region, month, perDay);
            for (const Organisation& shop : m_organisations)
                if (perDay.contains(shop.key) && !HasChildren(shop))
                    PlanStaff(shop, month, perDay.at(shop.key));
        }
    }

private:
    void Read()
    {
        Database& database = m_seed.GetDatabase();
        const Table organisations = database.Query(
            "SELECT o.orgID, o.orgName, o.parentOrgID, t.orgTypeNo FROM TbsOrganizations o JOIN TbsOrganizationTypes "
            "t ON t.orgTypeID = o.orgTypeID ORDER BY o.orgNo",
            {}, {{.name = "orgID"}, {.name = "orgName"}, {.name = "parentOrgID"}, {.name = "orgTypeNo"}});
        for (int row = 0; row < organisations.RowCount(); ++row) {
            m_organisations.push_back(
                {organisations.At(row, 0).Text(), organisations.At(row, 1).Text(), organisations.At(row, 2).Text()});
            if (organisations.At(row, 3).Text() == u"0002")
                m_regions.insert(organisations.At(row, 0).Text());
        }
        const Table employees =
            database.Query("SELECT empID, orgID, dateJoined, dateQuit FROM TbsEmployees ORDER BY empNo", {},
                           {{.name = "empID"},
                            {.name = "orgID"},
                            {.name = "dateJoined", .type = FieldType::Date},
                            {.name = "dateQuit", .type = FieldType::Date}});
        for (int row = 0; row < employees.RowCount(); ++row)
            m_employees.push_back({employees.At(row, 0).Text(), employees.At(row, 1).Text(),
                                   employees.At(row, 2).Date(), employees.At(row, 3).Date()});
        const Table managed = database.Query(
            "SELECT e.orgID FROM TscUsers u JOIN TbsEmployees e ON e.empID = u.empID WHERE u.userName = ?",
            {kShopManager}, {{.name = "orgID"}});
        if (managed.RowCount() == 1)
            m_managed = managed.At(0, 0).Text();
    }

    /// Who plans the month of an organisation's children or staff: the shop manager with a login of her own plans
    /// her shop's, the administration all others.
    QString PlannerOf(const Organisation& organisation) const
    {
        return organisation.key.compare(m_managed, Qt::CaseInsensitive) == 0 ? kShopManager : tables::kAdministrator;
    }

    bool IsRegion(const Organisation& organisation) const { return m_regions.contains(organisation.key); }
    bool HasChildren(const Organisation& organisation) const
    {
        return std::ranges::any_of(m_organisations, [&](const Organisation& child) {
            return child.parent.compare(organisation.key, Qt::CaseInsensitive) == 0;
        });
    }

    /// What each shop whose till sells took on an average day of the four weeks before the month, in whole yuan.
    std::map<QString, qint64> DailyTakings(QDate month) const
    {
        const Table takings = m_seed.GetDatabase().Query(
            "SELECT s.orgID, sum(d.amount) FROM TrtSale s JOIN TrtSaleDetails d ON d.slID = s.slID WHERE "
            "s.dateSelled >= ? AND s.dateSelled < ? GROUP BY s.orgID",
            {DateText(month.addDays(-28)), DateText(month)},
            {{.name = "orgID"}, {.name = "takings", .type = FieldType::Money}});
        std::map<QString, qint64> perDay;
        for (int row = 0; row < takings.RowCount(); ++row)
            perDay[takings.At(row, 0).Text()] = takings.At(row, 1).Amount().Whole() / 28;
        return perDay;
    }

    /// A day's target for a shop that takes `perDay` on an average day.
    static qint64 ShopTarget(qint64 perDay, QDate day)
    {
        return perDay * kAmbitionPercent / 100 * DayWeight(day) / 100;
    }

    void PlanChildren(const Organisation& region, QDate month, const std::map<QString, qint64>& perDay)
    {
        std::vector<Target> targets;
        for (const Organisation& child : m_organisations)
            if (child.parent.compare(region.key, Qt::CaseInsensitive) == 0 && perDay.contains(child.key))
                for (QDate day = month; day.month() == month.month(); day = day.addDays(1))
                    targets.push_back({child.key, day, WholeTens(ShopTarget(perDay.at(child.key), day))});
        Upload(true, region, month, targets);
    }

    void PlanStaff(const Organisation& shop, QDate month, qint64 perDay)
    {
        // The shop's target of a day is shared by those who work there that day.
        std::map<QDate, qint64> working;
        for (const Employee& employee : m_employees)
            if (employee.organisation.compare(shop.key, Qt::CaseInsensitive) == 0)
                for (QDate day = month; day.month() == month.month(); day = day.addDays(1))
                    working[day] += employee.WorksOn(day);
        std::vector<Target> targets;
        for (const Employee& employee : m_employees)
            if (employee.organisation.compare(shop.key, Qt::CaseInsensitive) == 0)
                for (QDate day = month; day.month() == month.month(); day = day.addDays(1))
                    if (employee.WorksOn(day))
                        targets.push_back({employee.key, day, WholeTens(ShopTarget(perDay, day) / working.at(day))});
        Upload(false, shop, month, targets);
    }

    /// The month's plan as the window uploads it, its columns in order and within one its days: made on the 25th of
    /// the month before by whoever plans for the organisation.
    void Upload(bool perOrganisation, const Organisation& organisation, QDate month, const std::vector<Target>& targets)
    {
        if (targets.empty())
            return;
        const QString user = PlannerOf(organisation);
        const QDate made = month.addMonths(-1).addDays(24);
        const QString pattern =
            QString(perOrganisation ? "Insert Into TslOrgSaleTargets (ostID,aspID,orgID,"
                                    : "Insert Into TslPersonSaleTargets (pstID,aspID,empID,") +
            "dateFrom,dateTo,amountTarget,amountAct,assigner,remark,creator,dateCreated,status)  "
            "Values(newid(),%aspID%,%ID%,%dateFrom%,%dateTo%,%amountTarget%,%amountAct%,%assigner%,%remark%,"
            "%creator%,%dateCreated%,%status%)";
        QStringList batch;
        for (const Target& target : targets) {
            const QString day = DateText(target.day);
            batch << ComposeSql(pattern, {{"aspID", m_seed.AspID()},
                                          {"ID", target.entity},
                                          {"dateFrom", day},
                                          {"dateTo", day},
                                          {"amountTarget", SqlText::Number(QString::number(target.amount))},
                                          {"amountAct", SqlText::Number("0")},
                                          {"assigner", user},
                                          {"remark", ""},
                                          {"creator", user},
                                          {"dateCreated", DateText(made)},
                                          {"status", "N"}});
        }
        m_desks.Send(batch, Timestamp(made, QTime(17, 30)));
    }

    Seeder& m_seed;
    BillDesks m_desks;
    std::vector<Organisation> m_organisations;
    QSet<QString> m_regions;
    std::vector<Employee> m_employees;
    /// The shop of the shop manager's login.
    QString m_managed;
};

} // namespace

void AddSaleTargets(Seeder& seed)
{
    Planner(seed).Plan();
}

} // namespace pellora::server::seed
