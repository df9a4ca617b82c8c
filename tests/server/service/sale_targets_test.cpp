// The daily sale targets through the real server, on both databases: a month's plan stored as the planning window
// uploads it, read back and counted as it reads and counts it, and its actual amounts worked out from the tills'
// sales by the statements of the comparison of targets with sales.
//
// The chain of each tenant: 总部 H over the regions 华南区 R and 华东区 X; R over the shops 一店 S1 (employees E1
// and E2) and 二店 S2 (E3); X over 三店 S3. The tills' sales, as quantity x price paid:
//
//     2025-05-31 21:00 S1 E2  1 x 100                           100   (the month before)
//     2025-06-03 10:00 S1 E1  2 x 100                           200
//     2025-06-03 15:30 S1 E2  1 x  80, 1 x 150                  230
//     2025-06-03 18:00 S2 E3  3 x  90                           270
//     2025-06-03 12:00 S3 -   1 x  60                            60
//     2025-06-04 11:00 S1 E1  1 x 100, 1 x 150, -1 x 150        100   (a piece handed back at the till)
//     2025-06-30 23:50 S2 E3  1 x 150                           150   (the month's last minutes)
//     2025-07-01 00:10 S1 E1  1 x 100                           100   (the month after)
//
// So in June: S1 sold 430 on the 3rd and 100 on the 4th, S2 270 on the 3rd and 150 on the 30th, S3 60 on the 3rd;
// E1 200 and 100, E2 230 on the 3rd, E3 270 and 150.

#include "platform/text/sql_text.h"
#include "server/service/product.h"
#include "server/store/writer.h"
#include "tests/server/service/served_tenants.h"

#include <gtest/gtest.h>

#include <QDate>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

/// A day's target as the planning window's file holds it: the entity, the day and the amount.
struct Target {
    QString entity;
    QString day;
    int amount;
};

/// The planning window's statements, composed as it composes them.
struct Plan {
    /// "TslOrgSaleTargets" per child organisation, else "TslPersonSaleTargets" per employee.
    bool perOrganisation;
    QString tenant;
    QDate month;
    QString organisation;

    QString Where() const
    {
        const QString pattern = perOrganisation
                                    ? "DateFrom>=%DateFrom% And DateFrom<=%DateTo% And OrgID in (Select OrgID From "
                                      "TbsOrganizations Where parentOrgID=%ParentOrgID%) And AspID=%AspID%"
                                    : "DateFrom>=%DateFrom% And DateFrom<=%DateTo% And empID in (Select empID From "
                                      "TbsEmployees Where OrgID=%OrgID%) And AspID=%AspID%";
        return ComposeSql(pattern, {{"DateFrom", month.toString("yyyy-MM-dd")},
                                    {"DateTo", month.addMonths(1).addDays(-1).toString("yyyy-MM-dd")},
                                    {perOrganisation ? "ParentOrgID" : "OrgID", organisation},
                                    {"AspID", tenant}});
    }
    QString Table() const { return perOrganisation ? "TslOrgSaleTargets" : "TslPersonSaleTargets"; }
    QString Select() const { return " Select * From " + Table() + " Where " + Where(); }
    QString Count() const { return " Select Count(*) From " + Table() + " Where " + Where(); }
    QString Delete() const { return " Delete From " + Table() + " Where " + Where(); }

    QString Insert(const Target& target, const QString& amount = {}) const
    {
        const QString pattern =
            QString(perOrganisation ? "Insert Into TslOrgSaleTargets (ostID,aspID,orgID,"
                                    : "Insert Into TslPersonSaleTargets (pstID,aspID,empID,") +
            "dateFrom,dateTo,amountTarget,amountAct,assigner,remark,creator,dateCreated,status)  "
            "Values(newid(),%aspID%,%ID%,%dateFrom%,%dateTo%,%amountTarget%,%amountAct%,%assigner%,%remark%,"
            "%creator%,%dateCreated%,%status%)";
        return ComposeSql(pattern, {{"aspID", tenant},
                                    {"ID", target.entity},
                                    {"dateFrom", target.day},
                                    {"dateTo", target.day},
                                    {"amountTarget", SqlText::Number(QString::number(target.amount))},
                                    {"amountAct", amount.isEmpty() ? SqlText::Number("0") : SqlText::Number(amount)},
                                    {"assigner", "manager"},
                                    {"remark", ""},
                                    {"creator", "manager"},
                                    {"dateCreated", "2025-05-28"},
                                    {"status", "N"}});
    }

    /// The upload of a plan: the month deleted and every target inserted, in one batch.
    QStringList Upload(const std::vector<Target>& targets) const
    {
        QStringList batch{Delete()};
        for (const Target& target : targets)
            batch << Insert(target);
        return batch;
    }

    /// The comparison's recomputation of the month's actual amounts from the tills' sales.
    QString Actuals() const
    {
        const QString pattern =
            perOrganisation
                ? "update TslOrgSaleTargets set TslOrgSaleTargets.amountAct=B.actTotal from TslOrgSaleTargets,     "
                  "(select A.aspID,A.orgID,convert(char(8),A.dateSelled,112) as dateSelled,      sum(B.amount) as "
                  "actTotal from TrtSale A,TrtSaleDetails B where A.slID=B.slID         and "
                  "convert(char(8),A.dateSelled,112)>=%DateFrom%        and "
                  "convert(char(8),A.dateSelled,112)<=%DateTo%      group by "
                  "A.aspID,A.orgID,convert(char(8),A.dateSelled,112)) as B where "
                  "TslOrgSaleTargets.orgID=B.orgID       and TslOrgSaleTargets.dateFrom=B.dateSelled       and "
                  "TslOrgSaleTargets.aspID=B.aspID       and TslOrgSaleTargets.aspID=%AspID%"
                : "update TslPersonSaleTargets set TslPersonSaleTargets.amountAct=B.actTotal from "
                  "TslPersonSaleTargets,     (select A.aspID,A.seller,convert(char(8),A.dateSelled,112) as "
                  "dateSelled,      sum(B.amount) as actTotal from TrtSale A,TrtSaleDetails B where A.slID=B.slID  "
                  "       and convert(char(8),A.dateSelled,112)>=%DateFrom%        and "
                  "convert(char(8),A.dateSelled,112)<=%DateTo%      group by "
                  "A.aspID,A.seller,convert(char(8),A.dateSelled,112)) as B where "
                  "TslPersonSaleTargets.empID=B.seller       and TslPersonSaleTargets.dateFrom=B.dateSelled       "
                  "and TslPersonSaleTargets.aspID=B.aspID       and TslPersonSaleTargets.aspID=%AspID%";
        return ComposeSql(pattern, {{"DateFrom", month.toString("yyyyMMdd")},
                                    {"DateTo", month.addMonths(1).addDays(-1).toString("yyyyMMdd")},
                                    {"AspID", tenant}});
    }
};

class SaleTargets : public ServedTenants {
protected:
    void SetUp() override
    {
        ServedTenants::SetUp();
        if (HasFatalFailure())
            return;
        m_acme = Connect(m_a, "Acme");
        m_other = Connect(m_b, "Other");
        for (const QString tenant : {"Acme", "Other"}) {
            GrantTheShopManager(tenant);
            wire::Connection& connection = Of(tenant);
            Run(connection, {QString("Insert Into TscLog (logID,aspID,userName,computerName) Values "
                                     "(newid(),'%1','manager','pc')")
                                 .arg(tenant)});
            Run(connection, Chain(tenant));
        }
        // Another tenant's shop of the same key sells on the same day.
        Sell(*m_other, "Other", "{O-1}", "2025-06-03 10:00:00", "{S1}", "{E1}", {{"{P1}", 9, 111}});
        Sell(*m_acme, "Acme", "{A-0}", "2025-05-31 21:00:00", "{S1}", "{E2}", {{"{P1}", 1, 100}});
        Sell(*m_acme, "Acme", "{A-1}", "2025-06-03 10:00:00", "{S1}", "{E1}", {{"{P1}", 2, 100}});
        Sell(*m_acme, "Acme", "{A-2}", "2025-06-03 15:30:00", "{S1}", "{E2}", {{"{P1}", 1, 80}, {"{P2}", 1, 150}});
        Sell(*m_acme, "Acme", "{A-3}", "2025-06-03 18:00:00", "{S2}", "{E3}", {{"{P1}", 3, 90}});
        Sell(*m_acme, "Acme", "{A-4}", "2025-06-03 12:00:00", "{S3}", "", {{"{P1}", 1, 60}});
        Sell(*m_acme, "Acme", "{A-5}", "2025-06-04 11:00:00", "{S1}", "{E1}",
             {{"{P1}", 1, 100}, {"{P2}", 1, 150}, {"{P2}", -1, 150}});
        Sell(*m_acme, "Acme", "{A-6}", "2025-06-30 23:50:00", "{S2}", "{E3}", {{"{P2}", 1, 150}});
        Sell(*m_acme, "Acme", "{A-7}", "2025-07-01 00:10:00", "{S1}", "{E1}", {{"{P1}", 1, 100}});
    }

    wire::Connection& Of(const QString& tenant) { return tenant == u"Acme" ? *m_acme : *m_other; }

    /// The shop manager, who is no administrator, may use the planning and the comparison and nothing else.
    void GrantTheShopManager(const QString& tenant)
    {
        std::unique_ptr<Database> database = m_store->Open(tenant);
        Writer writer(*database, Product::Get().Schemas().others, tenant, Writer::Author::Server);
        Transaction transaction(*database);
        writer.Insert(writer.TableNamed(u"TscUsers"), {{"userID", "{U-M}"}, {"userName", "manager"}});
        writer.Insert(writer.TableNamed(u"TscRoles"), {{"roleID", "{R-M}"}, {"roleName", "店长"}});
        writer.Insert(writer.TableNamed(u"TscRoleUsers"), {{"roleID", "{R-M}"}, {"userID", "{U-M}"}});
        for (const auto& [program, function] :
             {std::pair{"D02", "F03"}, {"D02", "F04"}, {"D02", "F05"}, {"J06", "F06"}})
            writer.Insert(writer.TableNamed(u"TscRolePermissions"),
                          {{"roleID", "{R-M}"}, {"programName", program}, {"functionName", function}});
        transaction.Commit();
    }

    static QStringList Chain(const QString& tenant)
    {
        QStringList statements;
        const auto organisation = [&](const QString& key, const QString& name, const QString& parent) {
            statements << ComposeSql("Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
                                     "(%key%,%aspID%,%no%,%name%,%parent%)",
                                     {{"key", key},
                                      {"aspID", tenant},
                                      {"no", key.mid(1, key.size() - 2)},
                                      {"name", name},
                                      {"parent", parent.isEmpty() ? Value() : Value(parent)}});
        };
        organisation("{H}", "总部", "");
        organisation("{R}", "华南区", "{H}");
        organisation("{X}", "华东区", "{H}");
        organisation("{S1}", "一店", "{R}");
        organisation("{S2}", "二店", "{R}");
        organisation("{S3}", "三店", "{X}");
        for (const auto& [key, name, shop] :
             {std::tuple{"{E1}", "营业员甲", "{S1}"}, {"{E2}", "营业员乙", "{S1}"}, {"{E3}", "营业员丙", "{S2}"}})
            statements << ComposeSql(
                "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values "
                "(%key%,%aspID%,%no%,%name%,%shop%)",
                {{"key", key}, {"aspID", tenant}, {"no", QString(key).mid(1, 2)}, {"name", name}, {"shop", shop}});
        statements << ComposeSql("Insert Into TbsStyles (styleID,aspID,styleNo,styleName) Values "
                                 "('{ST}',%aspID%,'T100','衬衫')",
                                 {{"aspID", tenant}})
                   << ComposeSql("Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
                                 "('{P1}',%aspID%,'T100-01','衬衫红M','{ST}')",
                                 {{"aspID", tenant}})
                   << ComposeSql("Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
                                 "('{P2}',%aspID%,'T100-02','衬衫红L','{ST}')",
                                 {{"aspID", tenant}});
        return statements;
    }

    struct Line {
        QString product;
        int qty;
        int price;
    };

    /// A till sale as the till uploads it, by position, header and lines in one batch.
    static void Sell(wire::Connection& connection, const QString& tenant, const QString& key, const QString& moment,
                     const QString& shop, const QString& seller, const std::vector<Line>& lines)
    {
        int quantity = 0;
        for (const Line& line : lines)
            quantity += line.qty;
        QStringList batch{ComposeSql(
            "Insert Into TrtSale Values (%slID%,%aspID%,%slNo%,Null,%seller%,%dateSelled%,'{E1}','{E1}',%orgID%,Null,"
            "'{99999999-9999-9999-9999-999999999999}',%qtyTotal%,0,0,0,0,0,0,0,0,0,0,0,0,Null,'','manager',GetDate(),"
            "'C')",
            {{"slID", key},
             {"aspID", tenant},
             {"slNo", "RS-" + key.mid(1, key.size() - 2)},
             {"seller", seller.isEmpty() ? Value() : Value(seller)},
             {"dateSelled", moment},
             {"orgID", shop},
             {"qtyTotal", qint64(quantity)}})};
        int item = 0;
        for (const Line& line : lines)
            batch << ComposeSql(
                "Insert Into TrtSaleDetails Values (%slID%,%itemNo%,%productID%,"
                "'{99999999-9999-9999-9999-999999999999}',%qty%,0,0,%price%,%price%,%price%,100,'','N')",
                {{"slID", key},
                 {"itemNo", QString("%1").arg(++item, 4, 10, QChar('0'))},
                 {"productID", line.product},
                 {"qty", qint64(line.qty)},
                 {"price", qint64(line.price)}});
        Run(connection, batch);
    }

    static void Run(wire::Connection& connection, const QStringList& batch)
    {
        connection.Call<wire::Done>(wire::Batch{batch}, kAnswerLimit);
    }

    /// The entity, day and amounts of the targets, in that order.
    QString Targets(wire::Connection& connection, const QString& table, const QString& where = {})
    {
        const QString entity = table == u"TslOrgSaleTargets" ? "orgID" : "empID";
        return Select(connection,
                      QString("select %1, dateFrom, amountTarget, amountAct from %2 %3 order by %1, dateFrom")
                          .arg(entity, table, where));
    }

    std::unique_ptr<wire::Connection> m_acme;
    std::unique_ptr<wire::Connection> m_other;
};

const QDate kJune(2025, 6, 1);

TEST_P(SaleTargets, APlanIsStoredAsTheWindowUploadsItAndReadBackAndCountedByItsMonthAndOrganisation)
{
    const Plan region{.perOrganisation = true, .tenant = "Acme", .month = kJune, .organisation = "{R}"};
    const Plan shop{.perOrganisation = false, .tenant = "Acme", .month = kJune, .organisation = "{S1}"};
    // The other region's plan, and the months around, are no part of the region's June.
    Run(*m_acme, Plan{.perOrganisation = true, .tenant = "Acme", .month = kJune, .organisation = "{X}"}.Upload(
                     {{"{S3}", "2025-06-03", 500}}));
    Run(*m_acme, {region.Insert({"{S1}", "2025-05-31", 300}), region.Insert({"{S1}", "2025-07-01", 300})});

    Run(*m_acme,
        region.Upload({{"{S1}", "2025-06-01", 300}, {"{S1}", "2025-06-30", 200}, {"{S2}", "2025-06-03", 250}}));
    Run(*m_acme, shop.Upload({{"{E1}", "2025-06-03", 150}, {"{E2}", "2025-06-03", 160}}));
    EXPECT_EQ(Select(*m_acme, region.Count()), "3");
    EXPECT_EQ(Select(*m_acme, shop.Count()), "2");

    const Table rows = m_acme->Call<wire::Rows>(wire::Query{region.Select()}, kAnswerLimit).table;
    QStringList read;
    for (int row = 0; row < rows.RowCount(); ++row)
        read << QStringList{rows.At(row, "orgID").Text(),       rows.At(row, "dateFrom").Text(),
                            rows.At(row, "dateTo").Text(),      rows.At(row, "amountTarget").Text(),
                            rows.At(row, "amountAct").Text(),   rows.At(row, "assigner").Text(),
                            rows.At(row, "creator").Text(),     rows.At(row, "remark").Text(),
                            rows.At(row, "dateCreated").Text(), rows.At(row, "status").Text()}
                    .join('|');
    read.sort();
    EXPECT_EQ(read.join("; "), "{S1}|2025-06-01|2025-06-01|300|0|manager|manager||2025-05-28|N; "
                               "{S1}|2025-06-30|2025-06-30|200|0|manager|manager||2025-05-28|N; "
                               "{S2}|2025-06-03|2025-06-03|250|0|manager|manager||2025-05-28|N");
    EXPECT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(Select(*m_acme, shop.Select().replace("Select *", "Select empID, amountTarget") + " order by empID"),
              "{E1}|150; {E2}|160");

    // A second upload replaces the month as a whole; one of the first line alone empties it.
    Run(*m_acme, region.Upload({{"{S2}", "2025-06-04", 260}}));
    EXPECT_EQ(Targets(*m_acme, "TslOrgSaleTargets"),
              "{S1}|2025-05-31|300|0; {S1}|2025-07-01|300|0; {S2}|2025-06-04|260|0; {S3}|2025-06-03|500|0");
    Run(*m_acme, region.Upload({}));
    EXPECT_EQ(Select(*m_acme, region.Count()), "0");
    EXPECT_EQ(Targets(*m_acme, "TslOrgSaleTargets"),
              "{S1}|2025-05-31|300|0; {S1}|2025-07-01|300|0; {S3}|2025-06-03|500|0");
    EXPECT_EQ(Select(*m_other, "select count(*) from TslOrgSaleTargets"), "0");
}

TEST_P(SaleTargets, AnUploadThatFailsOnItsLastTargetLeavesTheStoredPlanAsItWas)
{
    const Plan region{.perOrganisation = true, .tenant = "Acme", .month = kJune, .organisation = "{R}"};
    Run(*m_acme, region.Upload({{"{S1}", "2025-06-03", 300}, {"{S2}", "2025-06-03", 250}}));

    // The last target's amount is no number.
    QStringList batch = region.Upload({{"{S1}", "2025-06-03", 400}, {"{S2}", "2025-06-03", 350}});
    batch << region.Insert({"{S2}", "2025-06-04", 777}).replace(",777,", ",'七百',");
    EXPECT_THROW(Run(*m_acme, batch), wire::RefusedError);

    EXPECT_EQ(Targets(*m_acme, "TslOrgSaleTargets"), "{S1}|2025-06-03|300|0; {S2}|2025-06-03|250|0");
    EXPECT_EQ(Select(*m_acme, region.Count()), "2");
}

TEST_P(SaleTargets, TheActualAmountOfEachTargetIsWhatItsShopOrSellerSoldThatDay)
{
    const Plan region{.perOrganisation = true, .tenant = "Acme", .month = kJune, .organisation = "{R}"};
    const Plan shop{.perOrganisation = false, .tenant = "Acme", .month = kJune, .organisation = "{S1}"};
    const Plan otherShop{.perOrganisation = false, .tenant = "Acme", .month = kJune, .organisation = "{S2}"};
    const Plan theirs{.perOrganisation = true, .tenant = "Other", .month = kJune, .organisation = "{R}"};
    Run(*m_acme, region.Upload({{"{S1}", "2025-06-03", 300},
                                {"{S1}", "2025-06-04", 300},
                                {"{S1}", "2025-06-30", 200},
                                {"{S2}", "2025-06-03", 250},
                                {"{S2}", "2025-06-30", 100}}));
    Run(*m_acme, Plan{.perOrganisation = true, .tenant = "Acme", .month = kJune, .organisation = "{X}"}.Upload(
                     {{"{S3}", "2025-06-03", 500}}));
    Run(*m_acme, shop.Upload({{"{E1}", "2025-06-03", 150},
                              {"{E1}", "2025-06-04", 150},
                              {"{E2}", "2025-06-03", 150},
                              {"{E2}", "2025-06-30", 150}}));
    Run(*m_acme, otherShop.Upload({{"{E3}", "2025-06-03", 200}, {"{E3}", "2025-06-30", 200}}));
    // What an earlier comparison found stays where the tills have sold nothing since; the months around are not
    // worked out.
    Run(*m_acme, {region.Insert({"{S1}", "2025-06-05", 300}, "123"), shop.Insert({"{E1}", "2025-06-05", 150}, "44"),
                  region.Insert({"{S1}", "2025-05-31", 300}), region.Insert({"{S1}", "2025-07-01", 300}),
                  shop.Insert({"{E2}", "2025-05-31", 150}), shop.Insert({"{E1}", "2025-07-01", 150})});
    Run(*m_other, theirs.Upload({{"{S1}", "2025-06-03", 900}}));
    Run(*m_other, {Plan{.perOrganisation = false, .tenant = "Other", .month = kJune, .organisation = "{S1}"}.Insert(
                      {"{E1}", "2025-06-03", 900}, "5")});

    // The other tenant's statements find none of this tenant's rows.
    Execute(*m_acme, theirs.Actuals());
    Execute(*m_acme, theirs.Delete());
    EXPECT_EQ(Select(*m_acme, "select count(*), sum(amountAct) from TslOrgSaleTargets"), "9|123");

    Execute(*m_acme, region.Actuals());
    // The statement works out every organisation of the tenant, the other region's too.
    EXPECT_EQ(Targets(*m_acme, "TslOrgSaleTargets"),
              "{S1}|2025-05-31|300|0; {S1}|2025-06-03|300|430; {S1}|2025-06-04|300|100; {S1}|2025-06-05|300|123; "
              "{S1}|2025-06-30|200|0; {S1}|2025-07-01|300|0; {S2}|2025-06-03|250|270; {S2}|2025-06-30|100|150; "
              "{S3}|2025-06-03|500|60");
    EXPECT_EQ(Targets(*m_acme, "TslPersonSaleTargets", "where amountAct <> 0"), "{E1}|2025-06-05|150|44");

    Execute(*m_acme, shop.Actuals());
    EXPECT_EQ(Targets(*m_acme, "TslPersonSaleTargets"),
              "{E1}|2025-06-03|150|200; {E1}|2025-06-04|150|100; {E1}|2025-06-05|150|44; {E1}|2025-07-01|150|0; "
              "{E2}|2025-05-31|150|0; {E2}|2025-06-03|150|230; {E2}|2025-06-30|150|0; {E3}|2025-06-03|200|270; "
              "{E3}|2025-06-30|200|150");
    // Working it out again changes nothing.
    Execute(*m_acme, shop.Actuals());
    Execute(*m_acme, region.Actuals());
    EXPECT_EQ(Select(*m_acme, "select sum(amountAct) from TslOrgSaleTargets"), "1133");
    EXPECT_EQ(Select(*m_acme, "select sum(amountAct) from TslPersonSaleTargets"), "994");

    // The other tenant's shop of the same key keeps its own figures until its own comparison.
    EXPECT_EQ(Targets(*m_other, "TslOrgSaleTargets"), "{S1}|2025-06-03|900|0");
    EXPECT_EQ(Targets(*m_other, "TslPersonSaleTargets"), "{E1}|2025-06-03|900|5");
    Execute(*m_other, theirs.Actuals());
    EXPECT_EQ(Targets(*m_other, "TslOrgSaleTargets"), "{S1}|2025-06-03|900|999");
    EXPECT_EQ(Select(*m_acme, "select amountAct from TslOrgSaleTargets where orgID='{S1}' and dateFrom='2025-06-03'"),
              "430");
}

PELLORA_ON_BOTH_DATABASES(SaleTargets);

} // namespace
} // namespace pellora::server::testing
