/*
 * Fills the chain's small lookup tables, from brands and colours to bank accounts and packaging,
 * out of constant arrays. AddCodeTables runs through the arrays one table after another and stamps
 * every row with the same entry. AddCodes and AddGrades handle the tables whose columns share a
 * prefix, and the tables with other columns are written out in loops of their own. Numbers are
 * drawn from the seeder row by row, so the order within an array decides which code gets which
 * number.
 */
#include "server/seed/stages.h"

#include "server/store/tables/tables.h"

#include <span>

namespace pellora::server::seed {
namespace {

/// A row of a table of codes. Its number is the next one, as the table's window would give it.
struct Code {
    // Used twice for each row: as the value of the name column and as the name handed to
    // Seeder::Add.
    const char* name;
    // Defaults to an empty string and not to null, because the loops below dereference it to see
    // whether there is a remark.
    const char* remark = "";
};

/// A type that comes with a discount, in whole percent.
struct Grade {
    const char* name;
    // The share of the price still to be paid, not the part taken off: 85 turns 200 into 170, and
    // 100 leaves the price as it is.
    int discount;
    // Has no default, unlike a code's remark, since AddGrades writes it for every row.
    const char* remark;
};

constexpr Code kBrands[] = {
    {"衣尚", "自有品牌：男女装"},
    {"衣尚·雅韵", "自有品牌：女装"},
    {"步途", "运动休闲鞋"},
    {"行远", "男女皮鞋、靴子"},
};

constexpr Code kClasses[] = {
    {"衬衫"},   {"T恤"},  {"连衣裙"}, {"半身裙"}, {"牛仔裤"}, {"休闲裤"}, {"夹克"}, {"毛衫"},
    {"羽绒服"}, {"大衣"}, {"运动鞋"}, {"休闲鞋"}, {"皮鞋"},   {"靴子"},   {"凉鞋"},
};

constexpr Code kSeasons[] = {{"春季"}, {"夏季"}, {"秋季"}, {"冬季"}, {"四季"}};

constexpr Code kUnits[] = {{"件"}, {"条"}, {"双"}, {"套"}, {"个"}};

constexpr Code kColors[] = {
    {"黑色"}, {"白色"}, {"米白"}, {"灰色"}, {"藏青"}, {"深蓝"}, {"浅蓝"}, {"红色"},
    {"酒红"}, {"粉色"}, {"卡其"}, {"驼色"}, {"咖啡"}, {"军绿"}, {"黄色"}, {"紫色"},
};

// Blends spell out shares that add up to 100, such as 65 and 35. The figure for down is its down
// content alone, so it stands without a second part.
constexpr Code kIngredients[] = {
    {"纯棉", "棉100%"},
    {"涤棉", "棉65% 涤纶35%"},
    {"真丝", "桑蚕丝100%"},
    {"羊毛", "羊毛80% 锦纶20%"},
    {"牛仔布", "棉98% 氨纶2%"},
    {"雪纺", "聚酯纤维100%"},
    {"针织", "粘胶纤维70% 锦纶30%"},
    {"白鸭绒", "含绒量90%"},
    {"羊毛呢", "羊毛90% 羊绒10%"},
    {"头层牛皮"},
    {"羊皮"},
    {"网面", "透气网布，橡胶大底"},
    {"帆布", "硫化橡胶底"},
    {"PU", "超纤PU"},
};

// The first four are told apart by height, with bounds at 1, 3 and 5 centimetres. The last two are
// shapes that can have various heights, so they carry no measure.
constexpr Code kHeelPieces[] = {
    {"平跟", "1厘米以下"}, {"低跟", "1至3厘米"}, {"中跟", "3至5厘米"}, {"高跟", "5厘米以上"}, {"坡跟"}, {"粗跟"},
};

constexpr Code kShoeTrees[] = {
    {"标准楦"}, {"宽楦", "适合脚背高、脚宽"}, {"窄楦"}, {"尖头楦"}, {"圆头楦"}, {"方头楦"},
};

constexpr Code kRejectReasons[] = {
    {"质量问题", "开线、脱胶、色差等"}, {"尺码不符"}, {"颜色不符"},
    {"款式过季", "换季退回配送中心"},   {"运输破损"}, {"顾客不满意", "七天无理由退换"},
};

constexpr Code kStockInTypes[] = {
    {"期初入库", "启用系统时的盘点结存"},
    {"赠品入库"},
    {"样品归还"},
    {"其他入库"},
};

constexpr Code kStockOutTypes[] = {
    {"样品领用", "拍摄与展示用样品"},
    {"赠品出库", "会员赠品与活动礼品"},
    {"报损出库", "无法修复的次品"},
    {"员工内购"},
    {"其他出库"},
};

constexpr Code kSupplierTypes[] = {
    {"服装厂", "成衣加工"},
    {"鞋厂"},
    {"包装辅料", "手提袋、鞋盒、吊牌"},
};

// Two types stand at 100: they are kept apart as kinds of customer, though neither gets a discount
// from its type.
constexpr Grade kCustomerTypes[] = {
    {"加盟店", 95, "使用衣尚品牌的加盟店铺"},
    {"批发商", 100, "按批发价拿货，不另打折"},
    {"代理商", 90, "省级区域代理"},
    {"团购客户", 100, "企业工装、年会礼品"},
};

// The discount falls by 5 with each higher card. The spending that earns a card is told only in
// the remark's text, so changing a threshold here changes no number that code could compare.
constexpr Grade kVipTypes[] = {
    {"普通会员", 95, "单次消费满500元办卡"},
    {"银卡会员", 90, "累计消费满3000元"},
    {"金卡会员", 85, "累计消费满8000元"},
    {"钻石会员", 80, "累计消费满20000元"},
};

// The types of other income and expense, in the order of the window's list.
constexpr Code kPayingGatheringTypes[] = {
    {"房租", "门店与办公室、仓库租金"},
    {"水电费"},
    {"工资", "员工工资与销售提成"},
    {"运输费", "配送、快递与物流费用"},
    {"广告费", "商场推广与宣传物料"},
    {"办公费"},
    {"银行手续费"},
    {"利息收入"},
    {"其他收入"},
};

// The account's own number identifies it, so none is drawn from the seeder for this table.
struct BankAccount {
    const char* bank;
    // Kept as text: the longest here has 20 digits, more than a 64-bit integer holds.
    const char* number;
    const char* remark;
};

constexpr BankAccount kBankAccounts[] = {
    {"中国工商银行广州天河北支行", "3602001209200356781", "基本户"},
    {"招商银行广州体育东路支行", "120908563410801", "一般户，收加盟商与批发货款"},
    {"中国建设银行上海福州路支行", "31001550400050268813", "华东区收款户"},
};

struct Package {
    const char* name;
    // Goes to the column packageDsc, as this table's rows are given a description and no remark.
    const char* description;
};

constexpr Package kPackages[] = {
    {"大号手提袋", "400×350×120毫米，白卡纸覆膜，印衣尚标志"},
    {"小号手提袋", "300×250×100毫米，白卡纸覆膜，印衣尚标志"},
    {"男鞋盒", "330×210×120毫米，天地盖"},
    {"女鞋盒", "300×190×110毫米，天地盖"},
    {"礼品盒", "节日与会员礼品用，配丝带"},
    {"防尘袋", "无纺布，抽绳，装皮鞋与靴子"},
};

/// Adds the codes of a table whose columns are named by a prefix: `brandNo`, `brandName`.
void AddCodes(Seeder& seed, const QString& table, const QString& prefix, std::span<const Code> codes,
              const Entry& entry)
{
    // The prefix is joined as it stands, so its capitals must suit the table: "brand" gives
    // brandNo, while "Unit" gives UnitNo.
    for (const Code& code : codes) {
        // The number is asked for inside the loop, after the previous row was added, so that each
        // row gets the one following it.
        ColumnValues values{{prefix + "No", seed.NextCode(table, prefix + "No")}, {prefix + "Name", code.name}};
        // An empty remark leaves the column out of the row altogether instead of storing an empty
        // text.
        if (*code.remark)
            values.push_back({"remark", code.remark});
        seed.Add(table, code.name, std::move(values), entry);
    }
}

void AddGrades(Seeder& seed, const QString& table, const QString& prefix, std::span<const Grade> grades,
               const Entry& entry)
{
    // Every grade fills the same four columns: with the prefix "vipType", the first VIP row sets
    // vipTypeNo, vipTypeName, discount 95 and its remark.
    for (const Grade& grade : grades)
        seed.Add(table, grade.name,
                 {{prefix + "No", seed.NextCode(table, prefix + "No")},
                  {prefix + "Name", grade.name},
                  {"discount", grade.discount},
                  {"remark", grade.remark}},
                 entry);
}

} // namespace

void AddCodeTables(Seeder& seed)
{
    // One entry serves all the tables: the administrator, at ten o'clock on the day the set-up
    // begins.
    const Entry entry{tables::kAdministrator, seed.At(kSetUpBegins, QTime(10, 0))};
    AddCodes(seed, "TbsBrands", "brand", kBrands, entry);
    AddCodes(seed, "TbsClasses", "class", kClasses, entry);
    AddCodes(seed, "TbsSeasons", "season", kSeasons, entry);
    AddCodes(seed, "TbsUnits", "Unit", kUnits, entry);
    AddCodes(seed, "TbsColors", "color", kColors, entry);
    AddCodes(seed, "TbsIngredients", "ingredient", kIngredients, entry);
    AddCodes(seed, "TbsHeelPieces", "heel", kHeelPieces, entry);
    AddCodes(seed, "TbsShoeTrees", "ShoeTree", kShoeTrees, entry);
    AddCodes(seed, "TbsRejectReasons", "RejectReason", kRejectReasons, entry);
    AddCodes(seed, "TstStockInTypes", "siType", kStockInTypes, entry);
    AddCodes(seed, "TstStockOutTypes", "soType", kStockOutTypes, entry);
    AddCodes(seed, "TprSupplierTypes", "SupplierType", kSupplierTypes, entry);
    AddGrades(seed, "TslCustomerTypes", "CustomerType", kCustomerTypes, entry);
    AddGrades(seed, "TbsVIPtypes", "vipType", kVipTypes, entry);

    // Raised before it is stored, so orderBy runs from 1 for rent to 9 for other income. AddCodes
    // doesn't write this column, which is why these types have their own loop.
    int position = 0;
    for (const Code& type : kPayingGatheringTypes) {
        ColumnValues values{{"pgtNo", seed.NextCode("TacPayingGatheringTypes", "pgtNo")},
                            {"pgtName", type.name},
                            {"orderBy", ++position}};
        if (*type.remark)
            values.push_back({"remark", type.remark});
        seed.Add("TacPayingGatheringTypes", type.name, std::move(values), entry);
    }

    // The balance of an account is the server's, from what is booked on it.
    for (const BankAccount& account : kBankAccounts)
        seed.Add("TbsBankAccounts", account.bank,
                 {{"accountNo", account.number}, {"bank", account.bank}, {"remark", account.remark}}, entry);
    for (const Package& package : kPackages)
        seed.Add("TbsPackages", package.name,
                 {{"packageNo", seed.NextCode("TbsPackages", "packageNo")},
                  {"packageName", package.name},
                  {"packageDsc", package.description}},
                 entry);
}

} // namespace pellora::server::seed
