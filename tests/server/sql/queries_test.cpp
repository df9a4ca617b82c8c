// Client queries compiled and run on SQLite and on PostgreSQL, with the rows worked out by hand.

#include "server/store/ddl.h"
#include "tests/server/sql/test_schema.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace pellora::server::sql {
namespace {

using server::testing::DatabaseTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::QueryFor;
using testing::RowTexts;

struct Case {
    const char* statement;
    std::vector<QString> rows;
    /// Compare in the order given, for statements with ORDER BY.
    bool ordered = false;
};

class SqlQueries : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (!HasFatalFailure())
            testing::CreateTestTables(Db());
    }

    Table Run(const QString& statement)
    {
        const Query query = QueryFor(statement, GetDialect());
        return Db().Query(query.sql, query.parameters, query.fields);
    }

    void Check(const std::vector<Case>& cases)
    {
        for (const Case& test : cases) {
            SCOPED_TRACE(test.statement);
            std::vector<QString> rows;
            try {
                rows = RowTexts(Run(QString::fromUtf8(test.statement)));
            } catch (const Error& error) {
                ADD_FAILURE() << error.what();
                continue;
            }
            std::vector<QString> expected = test.rows;
            if (!test.ordered) {
                std::ranges::sort(rows);
                std::ranges::sort(expected);
            }
            EXPECT_THAT(rows, ElementsAreArray(expected));
        }
    }
};

TEST_P(SqlQueries, CompareTextWithoutRegardToCaseAlsoWhereItIsComputed)
{
    Check({
        {"select styleNo, styleName from TbsStyles where styleNo = 'a01' and aspID = 'ZERO'", {"A01|羊毛衫"}},
        {"select styleNo from TbsStyles where styleName like 'CO%' order by styleNo", {"a03", "b02"}, true},
        {"select styleNo from TbsStyles where styleName not like '%o%'", {"A01", "A01"}},
        {"select styleNo from TbsStyles where Left(styleNo, 1) = 'a' and aspID = 'Zero'", {"A01", "a03"}},
        {"select styleNo from TbsStyles where Right(styleNo, 2) in ('01', '02')", {"A01", "A01", "b02"}},
        {"select Right(styleNo, 5), Right(styleNo, 0), Left(styleNo, 0) from TbsStyles where styleID = '{S1}'",
         {"A01||"}},
        {"select styleNo + '-' + styleName from TbsStyles where styleNo + '-' + styleName = 'B02-COAT'", {"b02-Coat"}},
        {"select count(*) from (select Left(styleNo, 1) as k from TbsStyles group by Left(styleNo, 1)) as g", {"2"}},
        {"select count(distinct styleName), count(styleName) from TbsStyles where aspID = 'Zero'", {"2|3"}},
        {"select count(*) from TbsStyles where 'abc' = 'ABC' and 'a' < 'B'", {"4"}},
        {"select max(styleName), min(styleNo) from TbsStyles where aspID = 'Zero'", {"羊毛衫|A01"}},
        {"select count(*) from TslDelivery where creator in (select userName from TscUsers)", {"3"}},
        {"select styleNo from TbsStyles where styleNo between 'a02' and 'B02'", {"a03", "b02"}},
    });
}

TEST_P(SqlQueries, KeepMoneyExactAndWholeNumbersWhole)
{
    Check({
        // Money times money and money divided are rounded to four decimals, half away from zero.
        {"select costPrice * 2, costPrice * 1.05, costPrice / 3, costPrice * 0.5, costPrice + 1, -costPrice "
         "from TbsStyles where aspID = 'Zero' order by styleNo",
         {"25|13.125|4.1667|6.25|13.5|-12.5", "-0.6666|-0.35|-0.1111|-0.1667|0.6667|0.3333",
          "0.6666|0.35|0.1111|0.1667|1.3333|-0.3333"},
         true},
        // A quantity times a price is money; whole numbers divide as whole numbers, towards zero.
        {"select itemNo, qty * unitPrice, qty / 2, -qty / 2, unitPrice / qty, qty / unitPrice, unitPrice / unitPrice "
         "from TslDeliveryDetails where deliveryID = '{D1}' order by itemNo",
         {"0001|300|1|-1|33.3333|0.03|1", "0002|200|1|-1|50|0.02|1", "0003|99.99|0|0|99.99|0.01|1"},
         true},
        {"select qty / 0, unitPrice / 0, unitPrice / (qty - qty) from TslDeliveryDetails where itemNo = '0003'",
         {"null|null|null"}},
        {"select sum(unitPrice), sum(qty * unitPrice), avg(unitPrice), avg(qty), min(unitPrice), max(qty) "
         "from TslDeliveryDetails",
         {"300.49|603.49|75.1225|3|0.5|7"}},
        {"select avg(unitPrice), avg(qty) from TslDeliveryDetails where deliveryID = '{D1}'", {"99.9967|2"}},
        {"select avg(costPrice) from TbsStyles where styleID in ('{S2}', '{S4}')", {"0.6667"}},
        {"select itemNo from TslDeliveryDetails where unitPrice = 100", {"0001", "0002"}},
        {"select itemNo from TslDeliveryDetails where unitPrice > 99.99 or unitPrice < '1'", {"0001", "0002", "0001"}},
        {"select itemNo from TslDeliveryDetails where qty > 2.5", {"0001", "0001"}},
        {"select sum(qty) from TslDeliveryDetails where deliveryID = '{Dx}'", {"null"}},
    });
}

TEST_P(SqlQueries, ReadDatesAsTheClientWritesThem)
{
    Check({
        {"select deliveryNo from TslDelivery where dateDelivered = '2024-5-7'",
         {"SD-001-20240507-0001", "SD-001-20240507-0002"}},
        {"select deliveryNo from TslDelivery where dateDelivered = '20240508'", {"SD-001-20240508-0001"}},
        {"select deliveryNo from TslDelivery where dateDelivered between '2024-05-07' and '2024-05-07'",
         {"SD-001-20240507-0001", "SD-001-20240507-0002"}},
        {"select convert(char(8), dateDelivered, 112) from TslDelivery where deliveryID = '{D3}'", {"20240508"}},
        {"select deliveryNo from TslDelivery where convert(char(8), dateDelivered, 112) >= '20240508'",
         {"SD-001-20240508-0001"}},
        // A day compared with a moment stands for its midnight, so the day after ends at its first second.
        {"select slNo from TrtSale where dateSelled between '2024-05-07' and '2024-05-08'", {"RS1", "RS2"}},
        {"select slNo from TrtSale where dateSelled >= '2024-05-07 18:00'", {"RS2", "RS3", "RS4"}},
        {"select slNo from TrtSale where convert(char(8), dateSelled, 112) = '20240507'", {"RS1", "RS2"}},
        // A day written YYYYMMDD against the converted date takes its whole day, either way round.
        {"select slNo from TrtSale where convert(char(8), dateSelled, 112) <= '20240507'", {"RS1", "RS2"}},
        {"select slNo from TrtSale where convert(char(8), dateSelled, 112) > '20240507'", {"RS3", "RS4"}},
        {"select slNo from TrtSale where convert(char(8), dateSelled, 112) <> '20240507'", {"RS3", "RS4"}},
        {"select slNo from TrtSale where '20240508' <= convert(char(8), dateSelled, 112) and "
         "convert(char(8), dateSelled, 112) < '20240601'",
         {"RS3"}},
        {"select deliveryNo from TslDelivery where convert(char(8), dateDelivered, 112) < '20240508'",
         {"SD-001-20240507-0001", "SD-001-20240507-0002"}},
        {"select deliveryNo from TslDelivery where convert(char(8), dateDelivered, 112) = '20240508'",
         {"SD-001-20240508-0001"}},
        // Text that is no day of the calendar compares as text.
        {"select slNo from TrtSale where convert(char(8), dateSelled, 112) <= '20240599'", {"RS1", "RS2", "RS3"}},
        {"select count(*) from TslDelivery where dateDelivered < getDate()", {"3"}},
        {"select count(*) from TslDelivery where dateDelivered = getDate()", {"0"}},
        {"select count(*) from TslDelivery where dateDelivered = ''", {"0"}},
        {"select count(*) from TslDelivery where checker is null", {"2"}},
        {"select count(*) from TslDelivery where checker is not null", {"1"}},
        {"select slNo from TrtSale where dateSelled not between '2024-05-07' and '2024-05-08'", {"RS3", "RS4"}},
        {"select dateDelivered, getDate() from TslDelivery where deliveryID = '{D2}'",
         {"2024-05-07|2024-05-08 12:00:00"}},
    });
    // The date itself is compared, so that an index on it finds the days.
    EXPECT_THAT(QueryFor("select slNo from TrtSale where convert(char(8), dateSelled, 112) >= '20240508'", GetDialect())
                    .sql.toStdString(),
                Not(HasSubstr("replace(")));
}

TEST_P(SqlQueries, JoinNestAndCombineQueries)
{
    Check({
        {"select P.productNo, S.styleNo from TbsProducts P join TbsStyles S on P.styleID = S.styleID "
         "where S.styleNo = 'B02'",
         {"2007RFb02B40|b02"}},
        {"select S.styleNo, P.productNo from TbsStyles S left outer join TbsProducts P on P.styleID = S.styleID "
         "where S.aspID = 'Zero' order by S.styleNo, 2",
         {"A01|2006RMA01R138", "A01|2006RMA01R139", "a03|null", "b02|2007RFb02B40"},
         true},
        {"select S.styleNo from TbsStyles S inner join TbsProducts P on P.styleID = S.styleID, TstInventory I "
         "where I.productID = P.productID and I.qty > 1",
         {"A01", "b02"}},
        {"select styleNo from TbsStyles where styleID not in (select styleID from TbsProducts)", {"a03", "A01"}},
        {"select styleNo from TbsStyles S where exists (select * from TbsProducts P where P.styleID = S.styleID)",
         {"A01", "b02"}},
        {"select styleNo from TbsStyles S where not exists (select 1 from TbsProducts P where P.styleID = S.styleID) "
         "and styleNo != 'x' and styleNo not in ('y', 'z')",
         {"a03", "A01"}},
        {"select count(*) from TbsStyles S left join TbsProducts P on P.styleID = S.styleID where P.productID is null",
         {"2"}},
        {"select styleNo, (select count(*) from TbsProducts P where P.styleID = S.styleID) as products "
         "from TbsStyles S where aspID = 'Zero' order by products desc, styleNo",
         {"A01|2", "b02|1", "a03|0"},
         true},
        {"select B.styleNo, B.n from (select styleNo, costPrice * 2 as n from TbsStyles where gender = 1) as B "
         "where B.n > 0",
         {"b02|0.6666"}},
        {"select orgID from TbsOrganizations where parentOrgID = '{O1}' union select '{O1}' order by 1",
         {"{O1}", "{O2}", "{O3}"},
         true},
        {"select year from TbsStyles union select year from TbsStyles", {"2006", "2007"}},
        {"select year from TbsStyles union all select year from TbsStyles where gender = 1",
         {"2006", "2006", "2007", "2007", "2007", "2007"}},
        {"select count(*) from (select styleNo from TbsStyles where styleID = '{S1}' union select 'a01') as u", {"1"}},
        {"select qty from TstInventory where qty > 5 union select null union select 2.5 order by 1",
         {"null", "2.5", "7"},
         true},
        {"select top 2 styleNo from TbsStyles where aspID = 'Zero' order by styleNo desc", {"b02", "a03"}, true},
        {"select top 1 styleNo from TbsStyles where styleID = '{S2}' union all select top 1 year from TbsStyles "
         "where gender = 1",
         {"b02", "2007"}},
        {"select distinct year, gender from TbsStyles order by year", {"2006|0", "2007|1"}, true},
        {"select 'x', 1, 2.5, null where 1 = 1", {"x|1|2.5|null"}},
        {"select * from TbsStyles where 1 = 2", {}},
    });
}

TEST_P(SqlQueries, GroupAndOrder)
{
    Check({
        {"select year, count(*) as n, sum(costPrice) from TbsStyles group by year order by year",
         {"2006|2|13.5", "2007|2|0"},
         true},
        {"select year, gender, count(*) from TbsStyles group by year, gender having count(*) > 1 order by 3 desc, year",
         {"2006|0|2", "2007|1|2"},
         true},
        {"select P.styleID, sum(I.qty) from TstInventory I, TbsProducts P where I.productID = P.productID "
         "group by P.styleID having sum(I.qty) > 6",
         {"{S2}|7"}},
        {"select Left(deliveryNo, 15) as prefix, count(*) from TslDelivery group by Left(deliveryNo, 15) "
         "order by prefix",
         {"SD-001-20240507|2", "SD-001-20240508|1"},
         true},
        {"select styleNo as code, costPrice from TbsStyles where aspID = 'Zero' order by code desc",
         {"b02|0.3333", "a03|-0.3333", "A01|12.5"},
         true},
        {"select styleNo from TbsStyles where aspID = 'Zero' order by costPrice * -1", {"A01", "b02", "a03"}, true},
        {"select count(*), min(dateDelivered), max(creator) from TslDelivery", {"3|2024-05-07|USER2"}},
        {"select distinct top 1 year from TbsStyles order by year asc", {"2006"}, true},
        {"select sum(distinct unitPrice), count(distinct qty) from TslDeliveryDetails", {"200.49|4"}},
    });
}

TEST_P(SqlQueries, AnswerTheClientsOwnStatements)
{
    Check({
        // The cache's refresh of changed rows and of deletions.
        {"Select * From TmlMessages Where Version>'0' And Version <='9' and AspID='Zero'",
         {"{M1}|Zero|old|2024-05-01 08:00:00|1", "{M2}|Zero|new|2024-05-06 08:00:00|2"}},
        // The newest message.
        {"Select Top 1 messageID,subject from TmlMessages Where AspID='Zero' order by dateCreated Desc", {"{M2}|new"}},
        // The next bill number and the next code.
        {"Select Max(Right(deliveryNo,4)) From TslDelivery Where Left(deliveryNo,15)='sd-001-20240507' And "
         "AspID='Zero'",
         {"0002"}},
        {"Select Max(styleNo) From TbsStyles Where AspID='Zero'", {"b02"}},
        // The count that a till's upload checks.
        {"Select Count(*) From TrtSaleDetails Where slID in ('{R1}','{R2}','{R9}')", {"3"}},
        // A lookup's search, with the scopes of the user's organisation and its children.
        {"Select * From TslDelivery Where deliveryNo like '%20240507%' And 1=1 And AspID='Zero' And Creator in ( "
         "Select userName From TscUsers Where empID in ( Select empID From TbsEmployees Where orgID in ( Select orgID "
         "From TbsOrganizations Where parentOrgID= '{O1}' Union Select '{O1}')))",
         {"{D1}|Zero|SD-001-20240507-0001|2024-05-07|{W1}|U|null|Public",
          "{D2}|Zero|SD-001-20240507-0002|2024-05-07|{W1}|C|{E1}|USER2"}},
        {"Select * From TslDelivery Where status = 2", {}},
        // The audit's stock check: lines short of stock, and lines without stock in the warehouse.
        {" Select D.productNo,D.productName,B.qty From TslDeliveryDetails A,TstInventory B,TslDelivery C,TbsProducts D "
         "Where A.productID=B.productID And A.productID=D.productID      And A.deliveryID=C.deliveryID      And "
         "C.warehouseID=B.wareHouseID      And B.qty-A.qty<0      And A.deliveryID='{D1}' Union Select "
         "D.productNo,D.productName,null as qty From TslDeliveryDetails A,TslDelivery C,TbsProducts D Where "
         "A.deliveryID=C.deliveryID And A.productID=D.productID      And A.deliveryID='{D1}'      And A.productID  "
         "not in (Select productID From TstInventory Where wareHouseID=C.warehouseID)",
         {"2006RMA01R139|羊毛衫-红-39|1", "2007RFb02B40|Coat-黑-40|null"}},
        {" Select D.productNo,D.productName,B.qty  From TslDeliveryDetails A,TstInventory B,TslDelivery C,TbsProducts "
         "D Where A.productID=B.productID And A.productID=D.productID        And A.deliveryID=C.deliveryID       And "
         "C.warehouseID=B.wareHouseID       And (B.qty-A.qty<B.minQty)       And B.minQty > 0       And "
         "A.deliveryID='{D1}'",
         {"2006RMA01R138|羊毛衫-红-38|5"}},
        // A bill's lines as the picker of a source bill shows them.
        {"Select B.styleID,A.deliveryID,A.itemNo,A.productID,(A.qty-A.qty) as qty,A.unitPrice From "
         "TslDeliveryDetails A, TbsProducts B, TbsStyles C Where A.productID=B.productID And B.styleID=C.styleID And "
         "A.deliveryID='{D1}' And A.qty-0 > 0 Order By A.itemNo",
         {"{S1}|{D1}|0001|{P1}|0|100", "{S1}|{D1}|0002|{P2}|0|100", "{S2}|{D1}|0003|{P3}|0|99.99"},
         true},
        {" Select B.styleID,C.year,A.* From TslDeliveryDetails A, TbsProducts B, TbsStyles C Where 1=2", {}},
        {"select * from TstInventory where productID in (select productID from TbsProducts where styleID='{S1}')",
         {"{I1}|Zero|{W1}|{P1}|5|3|10|12.5|{N1}", "{I2}|Zero|{W1}|{P2}|1|0|0|12.5|{N1}"}},
        // The month's targets of an organisation's children.
        {" Select * From TslOrgSaleTargets Where DateFrom>='2024-05-01' And DateFrom<='2024-05-31' And OrgID in "
         "(Select OrgID From TbsOrganizations Where parentOrgID='{O1}') And AspID='Zero'",
         {"{T1}|Zero|{O2}|2024-05-07|100|0", "{T2}|Zero|{O2}|2024-05-08|100|7", "{T3}|Zero|{O3}|2024-05-08|50|0"}},
        {"Select * From TrtSale Where dateSelled between '2024-05-08' and '2024-05-09' and OrgID='{O3}'",
         {"{R3}|Zero|RS3|null|{E1}|{O3}|2024-05-08 10:00:00|1|5.5||Public|2024-05-08 10:00:00|C|3"}},
        {" Select count(*) From TstInventory Where aspID='Zero' And wareHouseID='{W1}' And Qty < 0", {"0"}},
    });
}

TEST_P(SqlQueries, GiveNumbersBesideMoneyAsAmounts)
{
    // Compared with money, a number is an amount; multiplying money, it is a quantity.
    const Query compared = QueryFor("select itemNo from TslDeliveryDetails where unitPrice in (100, 5) or "
                                    "unitPrice + 1 > 100",
                                    GetDialect());
    EXPECT_THAT(compared.parameters,
                ElementsAreArray({Value(100_money), Value(5_money), Value(1_money), Value(100_money)}));
    EXPECT_THAT(QueryFor("select unitPrice * 2 from TslDeliveryDetails", GetDialect()).parameters,
                ElementsAreArray({Value(2)}));
}

TEST_P(SqlQueries, TypeTheirResultFields)
{
    const Query query = QueryFor("select qty * unitPrice as amount, qty / 2, unitPrice * unitPrice, "
                                 "convert(char(8), '2024-05-07', 112), Left(itemNo, 2), itemNo, getDate(), null, "
                                 "1, 1.5, 'x', (select max(dateDelivered) from TslDelivery) from TslDeliveryDetails",
                                 GetDialect());
    std::vector<std::tuple<QString, FieldType, int>> fields;
    for (const Field& field : query.fields)
        fields.emplace_back(field.name, field.type, field.size);
    using enum FieldType;
    EXPECT_THAT(fields, ElementsAreArray(std::vector<std::tuple<QString, FieldType, int>>{
                            {"amount", Money, 0},
                            {"Column2", Integer, 0},
                            {"Column3", Money, 0},
                            {"Column4", Text, 8},
                            {"Column5", Text, 2},
                            {"itemNo", Text, 4},
                            {"Column7", DateTime, 0},
                            {"Column8", Text, 0},
                            {"Column9", Integer, 0},
                            {"Column10", Money, 0},
                            {"Column11", Text, 0},
                            {"Column12", Date, 0},
                        }));
    const Table rows = Db().Query(query.sql, query.parameters, query.fields);
    ASSERT_EQ(rows.RowCount(), 4);
    EXPECT_EQ(rows.At(0, 3), Value("20240507"));
    EXPECT_EQ(rows.At(0, 6), Value(testing::kNow));
    EXPECT_EQ(rows.At(0, 11), Value(QDate(2024, 5, 8)));
}

TEST_P(SqlQueries, RunChainsOfThousandsOfConditions)
{
    // A search of many keys, and of many pairs of keys, as the client writes them: one long chain of OR, or of AND.
    const auto chain = [](int count, const QString& link, const std::function<QString(int)>& condition) {
        QStringList conditions;
        for (int i = 0; i < count; ++i)
            conditions.append(condition(i));
        return conditions.join(link);
    };
    const auto keys = [](int i) {
        return QString("slID = '%1'").arg(i == 700 ? "{R1}" : i == 1999 ? "{R3}" : QString("{K%1}").arg(i));
    };
    const auto pairs = [](int i) {
        return QString("deliveryID = '%1' and itemNo = '0001'").arg(i == 999 ? "{D3}" : QString("{D%1x}").arg(i));
    };
    const auto bracketedPairs = [](int i) {
        return QString("(deliveryID = '{D1}' and itemNo = '%1')").arg(i == 500 ? "0002" : QString("x%1").arg(i));
    };
    const auto atLeast = [](int i) { return QString("qty >= %1").arg(-i); };
    const std::pair<QString, QString> cases[] = {
        {"select count(*) from TrtSale where " + chain(2000, " or ", keys), "2"},
        {"select count(*) from TrtSale where aspID = 'Zero' and (" + chain(2000, " OR ", keys) + ")", "2"},
        {"select itemNo from TslDeliveryDetails where " + chain(1000, " or ", pairs), "0001"},
        {"select itemNo from TslDeliveryDetails where " + chain(1000, " or ", bracketedPairs), "0002"},
        {"select count(*) from TslDeliveryDetails where " + chain(2000, " and ", atLeast) + " and itemNo = '0001'",
         "2"},
    };
    for (const auto& [statement, row] : cases) {
        SCOPED_TRACE(statement.left(120).toStdString());
        try {
            EXPECT_THAT(RowTexts(Run(statement)), ElementsAre(row));
        } catch (const Error& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_P(SqlQueries, ReadTextBesideANumberAsANumberAndJoinOnlyTexts)
{
    // Bills of a till, numbered by day, and texts written as the client writes numbers.
    const auto insert = [&](const QString& table, const QStringList& columns, const std::vector<Value>& values) {
        QStringList names;
        for (const QString& column : columns)
            names.append(QuoteName(column));
        Db().Execute(QString("INSERT INTO %1 (%2) VALUES (?%3)")
                         .arg(QuoteName(table), names.join(", "), QString(", ?").repeated(columns.size() - 1)),
                     values);
    };
    for (const auto& [key, number] : {std::pair{"{N1}", "RS-001-20240507-0001"},
                                      {"{N2}", "RS-001-20240507-0009"},
                                      {"{N3}", "rs-001-20240508-0003"},
                                      {"{N4}", "RS-002-20240507-0012"}})
        insert("TrtSale", {"slID", "aspID", "slNo"}, {key, "Zero", number});
    const std::vector<std::vector<Value>> numbers{
        {"{V1}", "n1", "0.00005", " 12 "}, {"{V2}", "n2", "-1.23456", "+7"}, {"{V3}", "n3", ".5", "-3"},
        {"{V4}", "n4", "5.", ""},          {"{V5}", "n5", " 2 ", "0042"},    {"{V6}", "n6", "1234567890123456789", "x"},
    };
    for (std::vector<Value> values : numbers) {
        values.insert(values.begin() + 1, "Num");
        insert("TbsStyles", {"styleID", "aspID", "styleNo", "styleName", "year"}, values);
    }
    Check({
        // The till's and the bills' next number, which the client adds 1 to, and the same with the server adding it.
        {"Select Max(Right(slNo,4)) From TrtSale Where Left(slNo,15)='RS-001-20240507' And AspID='Zero'", {"0009"}},
        {"Select Max(Right(slNo,4))+1 From TrtSale Where Left(slNo,15)='RS-001-20240508' And AspID='Zero'", {"4"}},
        {"Select Max(Right(slNo,4))+1 From TrtSale Where Left(slNo,15)='RS-001-20240509' And AspID='Zero'", {"null"}},
        {"Select Max(Right(deliveryNo,4) + 1) From TslDelivery Where Left(deliveryNo,15)='SD-001-20240507' And "
         "AspID='Zero'",
         {"3"}},
        {"Select Max(orgNo)+1 From TbsOrganizations Where AspID='Zero'", {"103"}},
        // Text beside a number is read as that number, on either side and with each operator; texts are joined.
        {"select itemNo + 1, 1 + itemNo, itemNo + qty, itemNo - 1, itemNo * 2, itemNo / 2, itemNo + 0.5, "
         "unitPrice + itemNo, '5' + 1, 1 + '5', '2.5' + 1.25, '5' + '1', itemNo + '-' + itemNo "
         "from TslDeliveryDetails where deliveryDetailID = '{L3}'",
         {"4|4|4|2|6|1|3.5|102.99|6|6|3.75|51|0003-0003"}},
        // Blanks around, a sign, leading zeros and points; an amount rounds to its fourth decimal; blank is null.
        {"select styleNo, year + 1, styleName + 0.0 from TbsStyles where aspID = 'Num' and styleNo <> 'n6'",
         {"n1|13|0.0001", "n2|8|-1.2346", "n3|-2|0.5", "n4|null|5", "n5|43|2"}},
        {"select count(*) from TbsStyles where aspID = 'Num' and styleNo <> 'n6' and year + 0 > 5", {"3"}},
    });
    const Query query = QueryFor("select Right(slNo, 4) + 1, slNo + 1.5, slNo + '1' from TrtSale", GetDialect());
    ASSERT_EQ(query.fields.size(), 3);
    EXPECT_EQ(query.fields[0].type, FieldType::Integer);
    EXPECT_EQ(query.fields[1].type, FieldType::Money);
    EXPECT_EQ(query.fields[2].type, FieldType::Text);

    // What is no number, or too long for one, stops the statement, wherever it stands, and says what it was.
    const std::pair<const char*, const char*> faults[] = {
        {"select styleNo + 1 from TbsStyles where styleID = '{S2}'", "[ styleNo ]的内容“b02”不是有效的整数"},
        {"select count(*) from TbsStyles where styleNo + 1 > 0", "不是有效的整数"},
        {"select styleName + costPrice from TbsStyles where styleID = '{S1}'",
         "[ styleName ]的内容“羊毛衫”不是有效的数字"},
        {"select styleName + 1 from TbsStyles where styleNo = 'n2'", "[ styleName ]的内容“-1.23456”不是有效的整数"},
        {"select styleName + 1 from TbsStyles where styleNo = 'n6'", "“1234567890123456789”不是有效的整数"},
        {"select styleName + 0.0 from TbsStyles where styleNo = 'n6'", "“1234567890123456789”不是有效的数字"},
        {"select year * 2 from TbsStyles where styleNo = 'n6'", "[ year ]的内容“x”不是有效的整数"},
    };
    for (const auto& [statement, reason] : faults) {
        SCOPED_TRACE(statement);
        try {
            ADD_FAILURE() << "accepted: " << RowTexts(Run(QString::fromUtf8(statement))).size() << " rows";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(reason));
        }
    }
}

PELLORA_ON_BOTH_DATABASES(SqlQueries);

} // namespace
} // namespace pellora::server::sql
