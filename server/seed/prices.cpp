#include "server/seed/stages.h"

#include "server/store/tables/tables.h"

namespace pellora::server::seed {
namespace {

/// Prices of one organisation for some styles, within their dates. The rows hold the style's own prices but for
/// what the list changes: a discount in whole percent (100 for none), at which the retail price stands, or a
/// wholesale price at a share of the tag.
/// The organisation's subtree inherits them.
struct PriceList {
    const char* organisation;
    const char* styles;
    /// The first and the last day, from today.
    int begins;
    int ends;
    int retailDiscount = 100;
    int vipDiscount = 100;
    /// The wholesale price as a percentage of the tag price; 0 keeps the style's own.
    int wholesaleShare = 0;
    /// Who entered the list; the administrator when null.
    const QString* setBy = nullptr;
    const char* operatorName = "";
    const char* remark = "";
};

// No two lists give one organisation the same style: the price rule looks only at an organisation's first row for
// a style.
const PriceList kPriceLists[] = {
    {.organisation = "衣尚服饰连锁",
     .styles = "MS1001 YRF2001 YRF1001 DY2001 XZ2001 XZ2002",
     .begins = -25,
     .ends = 35,
     .retailDiscount = 70,
     .vipDiscount = 70,
     .setBy = &kBuyer,
     .operatorName = "陈静",
     .remark = "冬装换季七折"},
    {.organisation = "华东区",
     .styles = "YDX1001 YDX2001 FBX0001",
     .begins = -14,
     .ends = 16,
     .retailDiscount = 88,
     .vipDiscount = 88,
     .operatorName = "周雪",
     .remark = "步途运动鞋八八折"},
    {.organisation = "杭州湖滨店",
     .styles = "LYQ2001 LYQ2002 BSQ2001",
     .begins = -6,
     .ends = 8,
     .retailDiscount = 90,
     .vipDiscount = 90,
     .operatorName = "沈晓东",
     .remark = "店庆三周年裙装九折"},
    // Over: the shop sells at the prices above it again.
    {.organisation = "广州天河店",
     .styles = "TX0001 TX2001",
     .begins = -30,
     .ends = -16,
     .retailDiscount = 80,
     .vipDiscount = 80,
     .setBy = &kShopManager,
     .operatorName = "黄丽",
     .remark = "夏季T恤八折"},
    // What the franchise shops of Shenzhen and Dongguan pay the shop that supplies them.
    {.organisation = "深圳东门店",
     .styles =
         "CS1001 CS1002 LYQ2002 BSQ2001 NZK1001 NZK2001 XXK1001 JK1001 JK2001 MS2001 MS1001 YRF2001 YRF1001 DY2001",
     .begins = kEnabled,
     .ends = kEnabled + 729,
     .wholesaleShare = 45,
     .setBy = &kBuyer,
     .operatorName = "刘洋",
     .remark = "加盟店供货价：吊牌价四五折"},
};

} // namespace

void AddSalePrices(Seeder& seed)
{
    for (const PriceList& list : kPriceLists) {
        // A list is entered a few days before it applies.
        const Entry entry{list.setBy ? *list.setBy : tables::kAdministrator, seed.At(list.begins - 3, QTime(16, 30))};
        for (const QString& number : QString(list.styles).split(' ', Qt::SkipEmptyParts)) {
            const Table style = seed.GetDatabase().Query(
                "SELECT brandPrice, wholesalePrice, retailPrice FROM TbsStyles WHERE styleID = ?",
                {seed.Key("TbsStyles", number)},
                {{.name = "brandPrice", .type = FieldType::Money},
                 {.name = "wholesalePrice", .type = FieldType::Money},
                 {.name = "retailPrice", .type = FieldType::Money}});
            const Money tag = style.At(0, 0).Amount();
            const Money wholesale =
                list.wholesaleShare > 0 ? tag.Scaled(list.wholesaleShare, 100, 0) : style.At(0, 1).Amount();
            seed.Add("TslSalePrice", {},
                     {{"styleID", seed.Key("TbsStyles", number)},
                      {"orgID", seed.Key("TbsOrganizations", QString(list.organisation))},
                      {"dateBegin", seed.Day(list.begins)},
                      {"dateEnd", seed.Day(list.ends)},
                      {"brandPrice", tag},
                      {"wholesalePrice", wholesale},
                      // What the till charges: the tag at the list's discount, to the cent.
                      {"retailPrice", tag.Scaled(list.retailDiscount, 100, 2)},
                      {"vipPrice", style.At(0, 2).Amount()},
                      {"wholesaleDiscount", Money(100)},
                      {"retailDiscount", Money(list.retailDiscount)},
                      {"vipDiscount", Money(list.vipDiscount)},
                      {"operator", seed.Key("TbsEmployees", QString(list.operatorName))},
                      {"remark", list.remark}},
                     entry);
        }
    }
}

} // namespace pellora::server::seed
