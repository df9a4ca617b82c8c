/*
 * Fills the catalogue: the sizes, the size groups, and then the styles with their colours and a
 * product for each colour in each size of the style's group. The tables at the top are plain text
 * that refer to one another by name, and AddSizes and AddStyle turn those names into keys through
 * the Seeder. Sizes and groups therefore have to be entered before the styles. Units, classes,
 * brands, ingredients, seasons and colours are looked up too but not added here, so they must be
 * there beforehand.
 */
#include "server/seed/stages.h"

#include "platform/text/collation.h"
#include "server/store/tables/tables.h"

namespace pellora::server::seed {
namespace {

/// Every size, in the order that lists and the product grid show them everywhere.
const char* const kSizes = "XS S M L XL XXL 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44";

struct SizeGroup {
    // A style picks its group by this text, so renaming a group means changing the styles that use
    // it.
    const char* name;
    // Separated by blanks, and each must also stand in kSizes, or its key can't be looked up.
    // Their order here becomes the order within the group.
    const char* sizes;
    const char* remark;
};

// Groups may share sizes: 38 stands in three of the shoe groups, and their rows all point to the
// one size entered from kSizes.
const SizeGroup kSizeGroups[] = {
    {"男装上衣", "S M L XL XXL", "衬衫、T恤、夹克、毛衫、羽绒服"},
    {"女装", "XS S M L XL", "女式上衣、连衣裙、半身裙、大衣"},
    {"裤装", "27 28 29 30 31 32 33 34", "按腰围（寸）"},
    {"女鞋", "35 36 37 38 39 40", ""},
    {"男鞋", "38 39 40 41 42 43 44", ""},
    {"通码鞋", "35 36 37 38 39 40 41 42 43 44", "男女同款"},
};

// The style window's choice "不区分,男,女".
constexpr int kEither = 0;
// These numbers go into the style's gender column as they are, so they have to keep to the order
// of that choice.
constexpr int kMen = 1;
constexpr int kWomen = 2;

struct Style {
    const char* number;
    const char* name;
    // Looked up twice: as a key for the style's row, and in kSizeGroups for the sizes to make
    // products in.
    const char* group;
    const char* className;
    const char* brand;
    const char* ingredient;
    const char* unit;
    const char* season;
    int gender;
    /// What the supplier charges, and the price on the tag, in yuan.
    const char* purchasePrice;
    // Kept as text like the purchase price, since some prices have a fraction, such as 29.5. Price
    // turns both into money.
    const char* tagPrice;
    // Names separated by blanks, so a colour's own name can't contain one.
    const char* colors;
    /// Who makes it, and under what number.
    const char* supplier;
    // Goes into the style's row as it is, while the supplier's name above ends up only in the
    // remark and is not looked up as a key.
    const char* clothCode;
    /// Added for the coming season, after the system was switched on.
    bool newSeason = false;
};

// The values are given by position, so a new field belongs at the end of Style or every row has to
// change. A last value of true marks the new season, and rows without it take the default.
const Style kStyles[] = {
    {"CS1001", "男士牛津纺长袖衬衫", "男装上衣", "衬衫", "衣尚", "纯棉", "件", "春季", kMen, "68", "239",
     "白色 浅蓝 藏青", "华艺制衣", "HY-2318"},
    {"CS1002", "男士免烫商务衬衫", "男装上衣", "衬衫", "衣尚", "涤棉", "件", "四季", kMen, "85", "299", "白色 浅蓝",
     "华艺制衣", "HY-2406"},
    {"CS2001", "女士真丝印花衬衫", "女装", "衬衫", "衣尚·雅韵", "真丝", "件", "夏季", kWomen, "138", "459",
     "米白 粉色 黑色", "丝语服饰", "SY-5102", true},
    {"TX0001", "纯棉圆领T恤", "男装上衣", "T恤", "衣尚", "纯棉", "件", "夏季", kEither, "25", "99",
     "白色 黑色 灰色 藏青", "华艺制衣", "HY-1150", true},
    {"TX2001", "女士修身V领T恤", "女装", "T恤", "衣尚·雅韵", "纯棉", "件", "夏季", kWomen, "29.5", "119",
     "白色 粉色 黄色", "华艺制衣", "HY-1162", true},
    {"LYQ2001", "雪纺碎花连衣裙", "女装", "连衣裙", "衣尚·雅韵", "雪纺", "件", "夏季", kWomen, "96", "369",
     "粉色 米白 藏青", "丝语服饰", "SY-6211", true},
    {"LYQ2002", "针织收腰连衣裙", "女装", "连衣裙", "衣尚·雅韵", "针织", "件", "秋季", kWomen, "118", "429",
     "黑色 酒红", "丝语服饰", "SY-6035"},
    {"BSQ2001", "高腰A字半身裙", "女装", "半身裙", "衣尚·雅韵", "涤棉", "条", "春季", kWomen, "58", "219", "黑色 卡其",
     "华艺制衣", "HY-3307"},
    {"NZK1001", "男士直筒牛仔裤", "裤装", "牛仔裤", "衣尚", "牛仔布", "条", "四季", kMen, "78", "299", "深蓝 浅蓝 黑色",
     "蓝图牛仔", "LT-8801"},
    {"NZK2001", "女士高腰小脚牛仔裤", "裤装", "牛仔裤", "衣尚·雅韵", "牛仔布", "条", "四季", kWomen, "72.8", "279",
     "深蓝 浅蓝", "蓝图牛仔", "LT-8836"},
    {"XXK1001", "男士休闲九分裤", "裤装", "休闲裤", "衣尚", "纯棉", "条", "春季", kMen, "62", "239", "卡其 黑色 军绿",
     "华艺制衣", "HY-4120"},
    {"JK1001", "男士立领夹克", "男装上衣", "夹克", "衣尚", "涤棉", "件", "秋季", kMen, "158", "599", "黑色 军绿 藏青",
     "华艺制衣", "HY-7012"},
    {"JK2001", "女士短款牛仔夹克", "女装", "夹克", "衣尚·雅韵", "牛仔布", "件", "春季", kWomen, "118", "399",
     "浅蓝 深蓝", "蓝图牛仔", "LT-9205"},
    {"MS2001", "女士羊毛开衫", "女装", "毛衫", "衣尚·雅韵", "羊毛", "件", "秋季", kWomen, "168", "599",
     "驼色 米白 灰色", "丝语服饰", "SY-7318"},
    {"MS1001", "男士羊毛V领毛衣", "男装上衣", "毛衫", "衣尚", "羊毛", "件", "冬季", kMen, "188", "659",
     "灰色 藏青 酒红", "丝语服饰", "SY-7402"},
    {"YRF2001", "女士轻薄羽绒服", "女装", "羽绒服", "衣尚·雅韵", "白鸭绒", "件", "冬季", kWomen, "268", "899",
     "黑色 红色 米白", "华艺制衣", "HY-9501"},
    {"YRF1001", "男士连帽羽绒服", "男装上衣", "羽绒服", "衣尚", "白鸭绒", "件", "冬季", kMen, "318", "1099",
     "黑色 藏青 军绿", "华艺制衣", "HY-9517"},
    {"DY2001", "女士双面呢大衣", "女装", "大衣", "衣尚·雅韵", "羊毛呢", "件", "冬季", kWomen, "368", "1299",
     "驼色 黑色 灰色", "丝语服饰", "SY-8808"},
    {"YDX1001", "男士轻便跑步鞋", "男鞋", "运动鞋", "步途", "网面", "双", "四季", kMen, "128", "429", "黑色 白色 灰色",
     "步云体育", "BY-3306"},
    {"YDX2001", "女士休闲运动鞋", "女鞋", "运动鞋", "步途", "网面", "双", "四季", kWomen, "118", "399", "白色 粉色",
     "步云体育", "BY-3352", true},
    {"FBX0001", "经典低帮帆布鞋", "通码鞋", "休闲鞋", "步途", "帆布", "双", "夏季", kEither, "45", "169",
     "白色 黑色 红色", "步云体育", "BY-1101"},
    {"PX1001", "男士商务系带皮鞋", "男鞋", "皮鞋", "行远", "头层牛皮", "双", "四季", kMen, "228", "799", "黑色 咖啡",
     "瓯江鞋业", "OJ-6628"},
    {"PX1002", "男士休闲乐福鞋", "男鞋", "皮鞋", "行远", "头层牛皮", "双", "春季", kMen, "198", "699", "咖啡 黑色",
     "瓯江鞋业", "OJ-6651"},
    {"PX2001", "女士尖头高跟鞋", "女鞋", "皮鞋", "行远", "羊皮", "双", "春季", kWomen, "158", "559", "黑色 酒红 米白",
     "瓯江鞋业", "OJ-5230"},
    {"XZ2001", "女士粗跟短靴", "女鞋", "靴子", "行远", "头层牛皮", "双", "冬季", kWomen, "218", "759", "黑色 咖啡",
     "瓯江鞋业", "OJ-8016"},
    {"XZ2002", "女士过膝长靴", "女鞋", "靴子", "行远", "羊皮", "双", "冬季", kWomen, "298", "999", "黑色 驼色",
     "瓯江鞋业", "OJ-8059"},
    {"XZ1001", "男士马丁靴", "男鞋", "靴子", "行远", "头层牛皮", "双", "秋季", kMen, "238", "799", "黑色 咖啡",
     "瓯江鞋业", "OJ-8102"},
    {"LX2001", "女士坡跟凉鞋", "女鞋", "凉鞋", "行远", "PU", "双", "夏季", kWomen, "68", "259", "米白 黑色", "瓯江鞋业",
     "OJ-3318", true},
};

QStringList Words(const char* text)
{
    return QString(text).split(' ', Qt::SkipEmptyParts);
}

// Throws on text that is no amount, so a slip in the table stops the seeding instead of storing a
// wrong price.
Money Price(const char* text)
{
    const std::optional<Money> price = Money::Parse(QString(text));
    if (!price)
        throw Error(QString("示例价格“%1”不是金额").arg(text));
    return *price;
}

const SizeGroup& GroupNamed(const char* name)
{
    // Compares the text, because == on two char pointers would compare addresses.
    const auto group =
        std::ranges::find_if(kSizeGroups, [&](const SizeGroup& each) { return SameText(each.name, name); });
    if (group == std::end(kSizeGroups))
        throw Error(QString("示例尺码组“%1”不存在").arg(name));
    return *group;
}

// Enters every size first and then the groups, whose rows need the keys of the sizes.
void AddSizes(Seeder& seed, const Entry& entry)
{
    // Raised before use, so the overall order starts at 1: XS gets 1, XXL 6, 27 gets 7 and 44 gets
    // 24.
    int order = 0;
    for (const QString& size : Words(kSizes))
        seed.Add("TbsSizes", size,
                 {{"SizeNo", seed.NextCode("TbsSizes", "SizeNo")}, {"SizeName", size}, {"orderBy", ++order}}, entry);
    for (const SizeGroup& group : kSizeGroups) {
        // The key is kept because each of the group's size rows refers to it. An empty remark is
        // stored as a Value without content, not as empty text.
        const QString groupID = seed.Add("TbsGroups", group.name,
                                         {{"groupNo", seed.NextCode("TbsGroups", "groupNo")},
                                          {"groupName", group.name},
                                          {"remark", *group.remark ? Value(group.remark) : Value()}},
                                         entry);
        // A group's own order counts from 0, as its window numbers the sizes added to it.
        int position = 0;
        for (const QString& size : Words(group.sizes))
            seed.Add("TbsGroupSizes", {},
                     {{"groupID", groupID}, {"sizeID", seed.Key("TbsSizes", size)}, {"orderBy", position++}}, entry);
    }
}

/// The number and bar code of a product, as the product window composes them: the style's year, "R", "M" for a
/// style of either gender and "F" otherwise, the style's number, and the names of the colour and the size.
QString ProductNumber(const QString& year, int gender, const QString& style, const QString& color, const QString& size)
{
    // For example, CS1001 in 白色 and S, entered in 2024, becomes 2024RFCS1001白色S. The parts are
    // joined without separators, and trimmed so that no stray blank gets into the bar code.
    return year.trimmed() + "R" + (gender == kEither ? "M" : "F") + style.trimmed() + color.trimmed() + size.trimmed();
}

// Enters a style, its colours and its products under one entry, so they share a user and a time.
// The style's row comes first, since the others refer to its key.
void AddStyle(Seeder& seed, const Style& style)
{
    const int day = style.newSeason ? kNewSeason : kStylesEntered;
    const Entry entry{kBuyer, seed.At(day, QTime(10, 30))};
    // Taken from the day of entry, not from a column of the table. It also begins the product
    // numbers, so moving that day into another year changes them all.
    const QString year = QString::number(seed.Day(day).year());
    // Both prices are read before anything of this style is added, so a bad one throws before its
    // first row.
    const Money purchase = Price(style.purchasePrice);
    const Money tag = Price(style.tagPrice);
    const QString unitID = seed.Key("TbsUnits", QString(style.unit));

    const QString styleID =
        seed.Add("TbsStyles", style.number,
                 {{"styleNo", style.number},
                  {"styleName", style.name},
                  {"groupID", seed.Key("TbsGroups", QString(style.group))},
                  {"classID", seed.Key("TbsClasses", QString(style.className))},
                  {"brandID", seed.Key("TbsBrands", QString(style.brand))},
                  {"ingredientID", seed.Key("TbsIngredients", QString(style.ingredient))},
                  {"unitID", unitID},
                  {"year", year},
                  {"gender", style.gender},
                  {"seasonID", seed.Key("TbsSeasons", QString(style.season))},
                  // Goods are costed at what they are bought for; the books average them from there.
                  {"costPrice", purchase},
                  {"purchasePrice", purchase},
                  // Shops sell at the tag price; franchise shops and wholesale buyers pay half of it.
                  {"brandPrice", tag},
                  {"retailPrice", tag},
                  {"wholesalePrice", tag.Scaled(1, 2, 0)},
                  {"clothCode", style.clothCode},
                  {"remark", QString("供货：%1").arg(style.supplier)}},
                 entry);

    const QStringList colors = Words(style.colors);
    for (const QString& color : colors)
        seed.Add("TbsStyleColors", {}, {{"styleID", styleID}, {"colorID", seed.Key("TbsColors", color)}}, entry);

    // Every colour in every size of the group, as "全部定义" makes them, one size column after the other.
    for (const QString& size : Words(GroupNamed(style.group).sizes))
        for (const QString& color : colors) {
            // One text serves as the product's number, its bar code and the name it is added
            // under, so it must be unique. It is as long as style numbers differ and no colour is
            // repeated within a style. CS1001 has 3 colours in 5 sizes and so gives 15 products,
            // beginning with S in each colour.
            const QString number = ProductNumber(year, style.gender, style.number, color, size);
            seed.Add("TbsProducts", number,
                     {{"productNo", number},
                      {"productName", QString(style.name).trimmed() + color + size},
                      {"barcode", number},
                      {"styleID", styleID},
                      {"colorID", seed.Key("TbsColors", color)},
                      {"sizeID", seed.Key("TbsSizes", size)},
                      {"unitID", unitID},
                      {"unitName", style.unit}},
                     entry);
        }
}

} // namespace

void AddMerchandise(Seeder& seed)
{
    // The administrator enters the sizes as part of the set-up, while the styles carry the buyer's
    // name and their own days.
    AddSizes(seed, {tables::kAdministrator, seed.At(kSetUpBegins, QTime(10, 20))});
    for (const Style& style : kStyles)
        AddStyle(seed, style);
}

} // namespace pellora::server::seed
