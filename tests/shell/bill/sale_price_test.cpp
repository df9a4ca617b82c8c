// The sale price rule over a client's cache of the sample chain: price lists put in through the real server, climbed
// from a shop through its region to the head office, and the default price that entering a style writes.

#include "shell/bill/sale_price.h"

#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "tests/shell/bill/bill_chain.h"

#include <QDate>

namespace pellora {
namespace {

constexpr const char* kHeadOffice = "衣尚服饰连锁";
constexpr const char* kRegion = "华南区";
constexpr const char* kShop = "广州天河店";
constexpr const char* kOtherRegion = "华东区";

/// A price list row: its organisation, its window in days from today, its wholesale price and discount.
struct ListRow {
    const char* organisation;
    int begins;
    int ends;
    const char* price;
    const char* discount;
};

struct PriceCase {
    const char* name;
    std::vector<ListRow> rows;
    /// Empty for a style without a wholesale price.
    const char* stylePrice = "";
    bool defaultPrice = true;
    /// The organisation whose row applies; empty when none does.
    const char* appliesAt = "";
    /// What entering the style at the shop writes: none when nothing.
    std::optional<DefaultPrice> written;
};

class SalePriceTest : public testing::BillChainTest {
protected:
    QString OrgKey(const QString& name)
    {
        return m_cache->DataSets("TbsOrganizations")->Lookup("orgName", name, "orgID").Text();
    }

    /// A style of its own for each case, with its price lists; the cache is then refreshed.
    void PutIn(const std::vector<PriceCase>& cases)
    {
        m_firstStyle = s_styles;
        s_styles += cases.size();
        QString statements;
        for (size_t index = 0; index < cases.size(); ++index) {
            const PriceCase& priceCase = cases[index];
            const QString style = StyleKey(index);
            statements += ComposeSql(
                "Insert Into TbsStyles (styleID, styleNo, styleName, wholesalePrice) Values "
                "(%Style%, %No%, %Name%, %Price%)\n",
                {{"Style", style},
                 {"No", QString("SP%1").arg(m_firstStyle + index, 3, 10, QLatin1Char('0'))},
                 {"Name", QString(priceCase.name)},
                 {"Price", *priceCase.stylePrice ? SqlText::Number(priceCase.stylePrice) : SqlText(Value())}});
            for (const ListRow& row : priceCase.rows)
                statements += ComposeSql(
                    "Insert Into TslSalePrice (priceID, styleID, orgID, dateBegin, dateEnd, wholesalePrice, "
                    "wholesaleDiscount) Values (newid(), %Style%, %Org%, %Begin%, %End%, %Price%, %Discount%)\n",
                    {{"Style", style},
                     {"Org", OrgKey(row.organisation)},
                     {"Begin", QDate::currentDate().addDays(row.begins)},
                     {"End", QDate::currentDate().addDays(row.ends)},
                     {"Price", SqlText::Number(row.price)},
                     {"Discount", SqlText::Number(row.discount)}});
        }
        Chain().Sql(statements);
        ASSERT_TRUE(m_cache->UpdateCache({}, "TbsStyles", false));
        ASSERT_TRUE(m_cache->UpdateCache({}, "TslSalePrice", false));
    }

    /// The key of the style of a case of this test.
    QString StyleKey(size_t index) const
    {
        return QString("{5A1E0000-0000-0000-0000-%1}").arg(m_firstStyle + index, 12, 10, QLatin1Char('0'));
    }

    /// The styles are the suite's server's, which every test adds to.
    inline static size_t s_styles = 0;
    size_t m_firstStyle = 0;
};

TEST_F(SalePriceTest, ClimbsFromTheShopToTheFirstListThatApplies)
{
    ASSERT_NO_FATAL_FAILURE(Connect(testing::ChainDatabase::Sqlite, true));
    const std::vector<PriceCase> cases{
        {.name = "店没有价格，用区域的",
         .rows = {{kRegion, -10, 10, "150", "95"}, {kHeadOffice, -10, 10, "170", "90"}},
         .stylePrice = "99",
         .appliesAt = kRegion,
         .written = DefaultPrice{"150.00", "95"}},
        {.name = "店的价格昨天结束，用总部的",
         .rows = {{kShop, -30, -1, "120", "90"}, {kHeadOffice, -30, 30, "140", "100"}},
         .appliesAt = kHeadOffice,
         .written = DefaultPrice{"140.00", std::nullopt}},
        // A list ending today no longer applies during today, and one beginning today already does.
        {.name = "店的价格今天结束，用区域今天开始的",
         .rows = {{kShop, -30, 0, "120", "90"}, {kRegion, 0, 30, "130", "85.5"}},
         .appliesAt = kRegion,
         .written = DefaultPrice{"130.00", "85.5"}},
        {.name = "明天才开始的不算",
         .rows = {{kShop, 1, 30, "120", "90"}},
         .stylePrice = "88.8",
         .written = DefaultPrice{"88.80", std::nullopt}},
        {.name = "路径上没有价格，用款式的",
         .rows = {{kOtherRegion, -10, 10, "150", "95"}},
         .stylePrice = "99.505",
         .written = DefaultPrice{"99.51", std::nullopt}},
        {.name = "款式也没有价格", .rows = {}},
        {.name = "折扣100只写价格",
         .rows = {{kShop, -1, 1, "188.885", "100"}},
         .appliesAt = kShop,
         .written = DefaultPrice{"188.89", std::nullopt}},
        {.name = "折扣为0是没有折扣",
         .rows = {{kShop, -1, 1, "66", "0"}},
         .appliesAt = kShop,
         .written = DefaultPrice{"66.00", std::nullopt}},
        {.name = "不带出默认价格",
         .rows = {{kShop, -1, 1, "66", "80"}},
         .stylePrice = "99",
         .defaultPrice = false,
         .appliesAt = kShop},
    };
    ASSERT_NO_FATAL_FAILURE(PutIn(cases));

    const QString shop = OrgKey(kShop);
    for (size_t index = 0; index < cases.size(); ++index) {
        const PriceCase& priceCase = cases[index];
        SCOPED_TRACE(priceCase.name);
        const std::optional<SalePrice> found = LocateSalePrice(*m_cache, shop, StyleKey(index));
        EXPECT_EQ(found ? found->orgID : QString(), *priceCase.appliesAt ? OrgKey(priceCase.appliesAt) : QString());
        const std::optional<DefaultPrice> written =
            DefaultSalePrice(*m_cache, StyleKey(index), shop, priceCase.defaultPrice);
        ASSERT_EQ(written.has_value(), priceCase.written.has_value());
        if (written) {
            EXPECT_EQ(written->unitPrice, priceCase.written->unitPrice);
            EXPECT_EQ(written->discount, priceCase.written->discount);
        }
    }
    EXPECT_FALSE(DefaultSalePrice(*m_cache, "{5A1E0000-0000-0000-0000-999999999999}", shop, true))
        << "a style that is not cached writes nothing";
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(SalePriceTest, LeavesTheSharedTablesAsItFoundThem)
{
    ASSERT_NO_FATAL_FAILURE(Connect(testing::ChainDatabase::Sqlite, true));
    ASSERT_NO_FATAL_FAILURE(PutIn({{.name = "区域的价格", .rows = {{kRegion, -10, 10, "150", "95"}}}}));
    DataSet& prices = *m_cache->DataSets("TslSalePrice");
    DataSet& organisations = *m_cache->DataSets("TbsOrganizations");
    // Another window narrows both tables and stands on a row of its own.
    prices.SetFilter("styleID<>" + QuotedStr(StyleKey(0)));
    organisations.SetFilter("orgName=" + QuotedStr(QString(kShop)));
    prices.MoveTo(2);
    const QString standingOn = prices.Get("priceID").Text();

    const std::optional<SalePrice> found = LocateSalePrice(*m_cache, OrgKey(kShop), StyleKey(0));
    ASSERT_TRUE(found) << "rows that another window hides still count";
    EXPECT_EQ(found->wholesalePrice, Money(150));
    EXPECT_EQ(found->wholesaleDiscount, Money(95));
    EXPECT_EQ(found->retailDiscount, Money(100)) << "a discount left to the server's default is none";
    EXPECT_EQ(prices.FilterText(), "styleID<>" + QuotedStr(StyleKey(0)));
    EXPECT_EQ(prices.Get("priceID").Text(), standingOn);
    EXPECT_EQ(organisations.FilterText(), "orgName=" + QuotedStr(QString(kShop)));
    EXPECT_EQ(organisations.RecordCount(), 1);
}

TEST_F(SalePriceTest, ACycleOfParentsEndsTheClimb)
{
    ASSERT_NO_FATAL_FAILURE(Connect(testing::ChainDatabase::Sqlite, true));
    ASSERT_NO_FATAL_FAILURE(PutIn({{.name = "环上没有价格", .rows = {}, .stylePrice = "77"}}));
    // The server refuses a cycle, so only a damaged cache can hold one: the region becomes the shop's child.
    DataSet& organisations = *m_cache->DataSets("TbsOrganizations");
    ASSERT_TRUE(organisations.Locate("orgName", kRegion));
    organisations.Edit();
    organisations.Set("parentOrgID", OrgKey(kShop));
    organisations.Post();
    organisations.MergeChangeLog();

    EXPECT_FALSE(LocateSalePrice(*m_cache, OrgKey(kShop), StyleKey(0)));
    const std::optional<DefaultPrice> written = DefaultSalePrice(*m_cache, StyleKey(0), OrgKey(kShop), true);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->unitPrice, "77.00");
    EXPECT_FALSE(LocateSalePrice(*m_cache, "{00000000-0000-0000-0000-00000000FFFF}", StyleKey(0)))
        << "an organisation that the cache lacks ends the climb";
}

} // namespace
} // namespace pellora
