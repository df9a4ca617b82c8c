// The sample chain's daily sale targets: which months and whom they cover, that they stand as the planning window
// stores them, and that they ask for about what the shops sell.

#include "server/seed/sample_chain.h"

#include "platform/text/collation.h"
#include "server/store/tables/tables.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace pellora::server::seed {
namespace {

// Holds the store for as long as a test runs. A database returned by NewChain is a local of the
// test body, so it is closed before the store behind it is destroyed.
class SampleTargets : public testing::DatabaseTest {
protected:
    // Builds the tenant in a fixed order: the store creates its database, the database is opened,
    // the rows of a new tenant are written, and the sample chain is added on top with the same
    // password and day. The chain goes in through the store rather than through the returned
    // connection, which the test then uses to read it. The caller passes the day, so the months
    // planned do not depend on the clock.
    std::unique_ptr<Database> NewChain(QDate today)
    {
        m_store.emplace(ServerLocation(), m_schema, tables::TenantMigrations(m_schema), UniquePrefix());
        m_store->Create("Zero");
        std::unique_ptr<Database> database = m_store->Open(u"Zero");
        Writer writer(*database, m_schema, "Zero", Writer::Author::Server);
        tables::WriteNewTenant(writer, "总公司", "Secret-1", today);
        AddSampleChain(*m_store, "Zero", "Secret-1", today);
        return database;
    }

    // Declared before m_store, so it is built first and destroyed after the store that is made
    // from it.
    Schema m_schema = tables::TenantSchema();
    std::optional<TenantStore> m_store;
};

std::string Told(const QString& text)
{
    return text.toStdString();
}

// One row of either target table, reduced to what the later checks compare. The target is in whole
// money units, the planner is the row's creator, and for a shop's own target the organisation
// equals the entity.
struct Planned {
    QString entity;
    QDate day;
    qint64 target;
    QString organisation;
    QString planner;
};

TEST_P(SampleTargets, PlanEachDayOfThePresentMonthAndTheThreeBeforeForEveryShopAndItsStaffNearWhatTheySell)
{
    const QDate today(2025, 6, 18);
    // With today at 18 June, the span runs from 1 March through 30 June, so the present month is
    // planned to its end and not just up to today.
    const QDate first(2025, 3, 1);
    const QDate last(2025, 6, 30);
    const std::unique_ptr<Database> database = NewChain(today);

    // Every target is stored as the window stores it: a whole day, its actual amount still to be worked out, planned
    // by a user of the chain a few days before its month.
    const QSet<QString> users = [&] {
        // Names are case-folded here and again at the lookup, so a planner whose name differs from
        // the user's only in case still counts as a user.
        const Table rows = database->Query("SELECT userName FROM TscUsers", {}, {{.name = "userName"}});
        QSet<QString> names;
        for (int row = 0; row < rows.RowCount(); ++row)
            names << rows.At(row, 0).Text().toCaseFolded();
        return names;
    }();
    // Reads one target table and checks each row on the way. The organisation is an SQL expression
    // rather than a column name, because the two tables reach the shop differently. The column
    // list must keep the order of the SELECT.
    const auto read = [&](const QString& table, const QString& entity, const QString& organisation) {
        const Table rows = database->Query(
            QString("SELECT t.%1, t.dateFrom, t.dateTo, t.amountTarget, t.amountAct, t.assigner, t.creator, t.remark, "
                    "t.status, t.dateCreated, %2 FROM %3 t")
                .arg(entity, organisation, table),
            {},
            {{.name = "entity"},
             {.name = "dateFrom", .type = FieldType::Date},
             {.name = "dateTo", .type = FieldType::Date},
             {.name = "amountTarget", .type = FieldType::Money},
             {.name = "amountAct", .type = FieldType::Money},
             {.name = "assigner"},
             {.name = "creator"},
             {.name = "remark"},
             {.name = "status"},
             {.name = "dateCreated", .type = FieldType::DateTime},
             {.name = "organisation"}});
        std::vector<Planned> planned;
        for (int row = 0; row < rows.RowCount(); ++row) {
            const QDate day = rows.At(row, "dateFrom").Date();
            const Money target = rows.At(row, "amountTarget").Amount();
            // Names the table, entity and day in each failure message, since the same checks run
            // over hundreds of rows.
            const std::string what = (table + " " + rows.At(row, "entity").Text() + " " + DateText(day)).toStdString();
            EXPECT_EQ(rows.At(row, "dateTo").Date(), day) << what;
            EXPECT_TRUE(rows.At(row, "amountAct").Amount().IsZero()) << what;
            // A target is positive, a multiple of ten and without a fraction: 1230 passes, while
            // 1235 and 1230.50 fail.
            EXPECT_TRUE(target > Money() && target.Whole() % 10 == 0 && Money(target.Whole()) == target) << what;
            EXPECT_TRUE(users.contains(rows.At(row, "assigner").Text().toCaseFolded())) << what;
            EXPECT_EQ(rows.At(row, "creator").Text(), rows.At(row, "assigner").Text()) << what;
            EXPECT_EQ(rows.At(row, "remark").Text(), "") << what;
            EXPECT_EQ(rows.At(row, "status").Text(), "N") << what;
            // The creation day is the 25th of the month before: a target for 12 March must have
            // been created on 25 February. Starting from the 25th means addMonths never has to
            // shorten the day for a short month.
            EXPECT_EQ(rows.At(row, "dateCreated").Moment().Date(), QDate(day.year(), day.month(), 25).addMonths(-1))
                << what;
            planned.push_back({rows.At(row, "entity").Text(), day, target.Whole(), rows.At(row, "organisation").Text(),
                               rows.At(row, "creator").Text()});
        }
        return planned;
    };
    const std::vector<Planned> shops = read("TslOrgSaleTargets", "orgID", "t.orgID");
    // The shop of a staff target is looked up from the employee's own row, so it is the shop the
    // employee belongs to now.
    const std::vector<Planned> staff =
        read("TslPersonSaleTargets", "empID", "(SELECT e.orgID FROM TbsEmployees e WHERE e.empID = t.empID)");

    // The shops are the regions' children whose tills sell; the staff are those of the shops, on the days they work.
    const Table organisations = database->Query(
        "SELECT o.orgID, o.orgName, t.orgTypeNo, (SELECT count(*) FROM TrtSale s WHERE s.orgID = o.orgID) FROM "
        "TbsOrganizations o LEFT JOIN TbsOrganizations p ON p.orgID = o.parentOrgID LEFT JOIN TbsOrganizationTypes t "
        "ON t.orgTypeID = p.orgTypeID",
        {},
        {{.name = "orgID"},
         {.name = "orgName"},
         {.name = "parentType"},
         {.name = "sales", .type = FieldType::Integer}});
    std::set<QString> selling;
    std::map<QString, QString> names;
    for (int row = 0; row < organisations.RowCount(); ++row) {
        names[organisations.At(row, 0).Text()] = organisations.At(row, 1).Text();
        if (organisations.At(row, "sales").Int() > 0) {
            selling.insert(organisations.At(row, 0).Text());
            EXPECT_EQ(organisations.At(row, "parentType").Text(), "0002") << Told(organisations.At(row, 1).Text());
        }
    }
    EXPECT_EQ(selling.size(), 6u);
    const qint64 days = first.daysTo(last) + 1;
    std::map<QString, std::set<QDate>> shopDays;
    // A set's insert reports false for a day it already holds, so this fails if a shop has two
    // targets for one day.
    for (const Planned& target : shops)
        EXPECT_TRUE(shopDays[target.entity].insert(target.day).second)
            << Told(target.entity + " " + DateText(target.day));
    EXPECT_EQ(shopDays.size(), selling.size());
    for (const auto& [shop, planned] : shopDays) {
        EXPECT_TRUE(selling.contains(shop)) << Told(shop);
        // The span has 122 days (31 + 30 + 31 + 30). That many distinct days, starting on the
        // first and ending on the last, leave no room for a gap.
        EXPECT_EQ(qint64(planned.size()), days) << Told(shop);
        EXPECT_EQ(*planned.begin(), first) << Told(shop);
        EXPECT_EQ(*planned.rbegin(), last) << Told(shop);
    }

    const Table employees = database->Query("SELECT empID, empName, orgID, dateJoined, dateQuit FROM TbsEmployees", {},
                                            {{.name = "empID"},
                                             {.name = "empName"},
                                             {.name = "orgID"},
                                             {.name = "dateJoined", .type = FieldType::Date},
                                             {.name = "dateQuit", .type = FieldType::Date}});
    // The shop manager plans her own shop's staff; the administration plans the rest.
    std::map<QString, std::set<QString>> planners;
    // The targets of all shops are gathered under one key that is no shop's name; staff targets
    // are grouped by shop name below. Six shops and this key make the seven groups expected.
    for (const Planned& target : shops)
        planners["regions"].insert(target.planner);
    for (const Planned& target : staff)
        planners[names[target.organisation]].insert(target.planner);
    EXPECT_EQ(planners.size(), 7u);
    // Comparing whole sets also fails when a second planner appears in a group, not only when the
    // expected one is absent.
    for (const auto& [planned, by] : planners)
        EXPECT_EQ(by, (std::set<QString>{planned == u"广州天河店" ? "huangli" : "Public"})) << Told(planned);

    std::map<QString, std::set<QDate>> staffDays;
    for (const Planned& target : staff) {
        EXPECT_TRUE(selling.contains(target.organisation)) << Told(target.entity);
        EXPECT_TRUE(staffDays[target.entity].insert(target.day).second)
            << Told(target.entity + " " + DateText(target.day));
    }
    int departed = 0;
    for (int row = 0; row < employees.RowCount(); ++row) {
        if (!selling.contains(employees.At(row, "orgID").Text()))
            continue;
        const QDate quit = employees.At(row, "dateQuit").Date();
        // Indexing the map gives an empty set to an employee without targets, so a missing plan
        // shows up as a wrong count below.
        const std::set<QDate>& planned = staffDays[employees.At(row, "empID").Text()];
        // The quit day itself is not planned. Someone who quits on 10 May is planned through 9
        // May, which is 70 days (31 + 30 + 9); a quit day after June is capped at 30 June.
        const QDate until = quit.isValid() ? std::min(last, quit.addDays(-1)) : last;
        EXPECT_EQ(qint64(planned.size()), first.daysTo(until) + 1) << Told(employees.At(row, "empName").Text());
        if (quit.isValid()) {
            ++departed;
            EXPECT_TRUE(planned.empty() || *planned.rbegin() < quit) << Told(employees.At(row, "empName").Text());
        }
    }
    // Exactly one employee of the selling shops must have a quit day; without one, the shortened
    // plan above would go untested.
    EXPECT_EQ(departed, 1);

    // A shop's targets of the three months past come near what it sold then, and its staff's add up to its own.
    const Table sold = database->Query(
        "SELECT s.orgID, sum(d.amount) FROM TrtSale s JOIN TrtSaleDetails d ON d.slID = s.slID WHERE s.dateSelled >= ? "
        "AND s.dateSelled < ? GROUP BY s.orgID",
        {DateText(first), "2025-06-01"}, {{.name = "orgID"}, {.name = "sold", .type = FieldType::Money}});
    // Stops the test here if a shop sold nothing in the three months, as the loop below would then
    // pass over that shop.
    ASSERT_EQ(sold.RowCount(), 6);
    std::map<std::pair<QString, QDate>, qint64> shopTarget;
    std::map<QString, qint64> pastTargets;
    for (const Planned& target : shops) {
        shopTarget[{target.entity, target.day}] = target.target;
        if (target.day < QDate(2025, 6, 1))
            pastTargets[target.entity] += target.target;
    }
    for (int row = 0; row < sold.RowCount(); ++row) {
        const QString shop = sold.At(row, 0).Text();
        // Targets of 90000 against sales of 100000 give 0.9, which is within the bounds.
        const double ratio = double(pastTargets[shop]) / double(sold.At(row, 1).Amount().Whole());
        EXPECT_GT(ratio, 0.6) << Told(names[shop]);
        EXPECT_LT(ratio, 1.6) << Told(names[shop]);
    }
    std::map<std::pair<QString, QDate>, std::pair<qint64, int>> staffTarget;
    for (const Planned& target : staff) {
        // A new key starts with a sum and a count of zero, so each target can simply be added to
        // its shop and day.
        auto& [sum, count] = staffTarget[{target.organisation, target.day}];
        sum += target.target;
        ++count;
    }
    for (const auto& [day, shared] : staffTarget) {
        // Throws if staff have a target on a day for which their shop has none.
        const qint64 own = shopTarget.at(day);
        // The staff's sum may differ by ten for each person, the step in which targets are set,
        // plus a twentieth of the shop's target. For a target of 5000 and four staff that is 40 +
        // 250, so sums from 4710 to 5290 pass.
        EXPECT_LE(std::abs(shared.first - own), qint64{10} * shared.second + own / 20)
            << Told(names[day.first] + " " + DateText(day.second));
    }
}

PELLORA_ON_BOTH_DATABASES(SampleTargets);

} // namespace
} // namespace pellora::server::seed
