/*
 * Adds the sample chain's partners: suppliers, customers, and VIP card holders with the gifts they
 * received. AddPartners leads to one function for each group, which walks a constant table and
 * adds a row for each entry. The tables name employees, shops and types in words that are looked
 * up as keys, so organisations, employees and types must be in place beforehand. Customers and
 * VIPs take their discount from their type's row. Each row also carries a user and a moment of
 * entry chosen to fit the chain's story.
 */
#include "server/seed/stages.h"

#include "platform/text/collation.h"
#include "server/store/tables/tables.h"

namespace pellora::server::seed {
namespace {

// The brief name is the one the row is added under. The type and the buyer become keys, so they
// must match an existing supplier type and employee exactly. Fax, contact and email may be empty.
struct Supplier {
    const char* brief;
    const char* full;
    const char* type;
    /// The employee in charge of it.
    const char* buyer;
    const char* tel;
    const char* fax;
    // Name and telephone share one text, as the bossAndTel column takes them; the contact below
    // does the same for linkManAndTel.
    const char* boss;
    const char* contact;
    const char* email;
    const char* postcode;
    const char* address;
    /// How it is paid.
    const char* terms;
};

const Supplier kSuppliers[] = {
    {"华艺制衣", "东莞市华艺制衣有限公司", "服装厂", "陈静", "0769-85221368", "0769-85221369", "刘振华 13802561377",
     "业务 何小姐 13652588120", "sales@huayi.example.com", "523900", "东莞市虎门镇大宁工业区振兴路18号",
     "月结30天，开增值税专用发票"},
    {"蓝图牛仔", "中山市蓝图牛仔服装厂", "服装厂", "陈静", "0760-87712365", "0760-87712366", "梁国荣 13902819463",
     "跟单 陈小姐 13631152780", "", "528441", "中山市沙溪镇康乐北路62号", "款到发货"},
    {"丝语服饰", "杭州丝语服饰有限公司", "服装厂", "陈静", "0571-86693512", "0571-86693513", "沈玉芳 13958036127",
     "业务 周先生 13735820941", "order@siyu.example.com", "310018", "杭州市钱塘区下沙路588号",
     "下单预付三成，提货付清"},
    {"瓯江鞋业", "温州市瓯江鞋业有限公司", "鞋厂", "陈静", "0577-88652307", "0577-88652308", "潘建国 13906647182",
     "业务 林小姐 15857713609", "", "325000", "温州市鹿城区鞋都三期15幢", "月结45天"},
    {"步云体育", "晋江市步云体育用品有限公司", "鞋厂", "陈静", "0595-85603719", "0595-85603720", "许文辉 13805989372",
     "业务 吴先生 13959521846", "buyun@example.com", "362200", "晋江市陈埭镇鞋业工业区", "月结30天"},
    {"恒通包装", "广州市恒通包装材料厂", "包装辅料", "郑浩", "020-86052741", "", "黄永明 13600033517", "", "", "510450",
     "广州市白云区江高镇南岗工业路9号", "现款现货"},
};

// Carries no discount, because that follows from the type when the row is added. The salesperson
// is an employee's name and becomes a key.
struct Customer {
    const char* brief;
    const char* full;
    const char* type;
    const char* salesPerson;
    int creditLimit;
    const char* boss;
    const char* contact;
    const char* tel;
    const char* fax;
    const char* postcode;
    const char* address;
    /// Where goods go, when not to the address.
    const char* deliveryAddress;
    const char* remark;
};

// Only the agent in Nanchang has a delivery address of its own; the empty text in the other rows
// makes AddCustomers fall back on the address.
const Customer kCustomers[] = {
    {"白马批发", "广州白马服装批发行", "批发商", "刘洋", 100000, "陈国华 13902255816", "采购 李小姐 13719036472",
     "020-86671235", "", "510010", "广州市越秀区站南路16号白马服装市场3楼", "", "每周二、五到华南配送中心提货"},
    {"佛山禅城加盟店", "佛山市禅城区衣尚服饰加盟店", "加盟店", "刘洋", 50000, "何志雄 13809256184",
     "店长 卢小姐 13528671930", "0757-82263517", "", "528000", "佛山市禅城区祖庙路33号", "", ""},
    {"东莞南城加盟店", "东莞市南城区衣尚服饰加盟店", "加盟店", "刘洋", 50000, "叶伟强 13925863014",
     "店长 袁小姐 13692470852", "0769-22416538", "", "523070", "东莞市南城区鸿福路106号", "", "由深圳东门店就近供货"},
    {"南昌时尚", "南昌时尚服饰贸易有限公司", "代理商", "刘洋", 200000, "熊建平 13907081265", "采购 邹先生 13879126504",
     "0791-86217730", "0791-86217731", "330006", "南昌市东湖区中山路168号", "南昌市青山湖区物流园B区12号",
     "江西省代理"},
    {"宁波鄞州加盟店", "宁波市鄞州区衣尚服饰加盟店", "加盟店", "周雪", 60000, "应国平 13805847213",
     "店长 胡小姐 13780031625", "0574-88206519", "", "315100", "宁波市鄞州区天童南路699号", "", "由华东配送中心供货"},
    {"恒达科技", "广州市恒达电子科技有限公司", "团购客户", "刘洋", 30000, "罗俊 13822185064", "行政 唐小姐 13926074185",
     "020-32086752", "", "510663", "广州市黄埔区科学大道182号", "", "员工工装与年会礼品"},
};

// The VIP window's choice "男,女".
constexpr int kMale = 0;
constexpr int kFemale = 1;

// The name is how kGifts finds a card holder, so it must be unique in the table. The day of
// joining does two jobs: it dates the card, and it decides who entered the record and when.
struct Vip {
    const char* shop;
    const char* name;
    int sex;
    int age;
    /// Days until the next birthday.
    int birthdayIn;
    const char* type;
    const char* mobile;
    /// Days ago that the card was issued.
    int joined;
    const char* title;
    const char* trade;
    // Rows without an address for mail simply leave this out. The default is an empty text and not
    // a null pointer because Optional reads its first character.
    const char* email = "";
};

// Card numbers follow the order of the rows, so a row inserted in the middle shifts the numbers of
// those after it; add new ones at the end to keep them.
const Vip kVips[] = {
    {"广州天河店", "李嘉怡", kFemale, 29, 4, "金卡会员", "13802936471", 640, "女士", "金融", "jiayi.li@example.com"},
    {"广州天河店", "陈子豪", kMale, 35, 96, "银卡会员", "13922410385", 400, "先生", "互联网"},
    {"广州天河店", "吴淑芬", kFemale, 46, 220, "钻石会员", "13609028743", 1300, "女士", "教师"},
    {"广州北京路店", "黄伟明", kMale, 41, 31, "普通会员", "13533187254", 150, "先生", "个体经营"},
    {"广州北京路店", "麦晓琳", kFemale, 27, 2, "银卡会员", "15918620437", 520, "女士", "设计", "mai.xl@example.com"},
    {"深圳东门店", "刘思琪", kFemale, 21, 65, "普通会员", "18820763915", 90, "女士", "学生"},
    {"深圳东门店", "林志坚", kMale, 38, 180, "金卡会员", "13714260358", 900, "先生", "外贸"},
    {"上海南京路店", "张文静", kFemale, 32, 6, "金卡会员", "13611729846", 700, "女士", "媒体",
     "wenjing.zhang@example.com"},
    {"上海南京路店", "顾国强", kMale, 52, 140, "银卡会员", "13901823570", 1100, "先生", "退休"},
    {"上海南京路店", "沈怡", kFemale, 28, 250, "普通会员", "18616302794", 60, "女士", "咨询"},
    {"杭州湖滨店", "王晓丹", kFemale, 30, 12, "银卡会员", "13588206319", 480, "女士", "电商"},
    {"杭州湖滨店", "金浩", kMale, 33, 330, "普通会员", "15858173062", 30, "先生", "软件"},
    {"苏州观前店", "钱丽萍", kFemale, 44, 75, "钻石会员", "13962185407", 1500, "女士", "企业主"},
    {"苏州观前店", "周晨", kMale, 26, 1, "普通会员", "18051263974", 200, "先生", "工程师"},
};

/// A card is good for two years from the day it was issued.
constexpr int kCardDays = 730;

// The holder's name gives the gift its key and also, through the holder's shop, the user who
// entered it.
struct Gift {
    const char* vip;
    const char* present;
    const char* remark;
    int daysAgo;
};

const Gift kGifts[] = {
    {"吴淑芬", "生日礼品：真丝丝巾", "价值168元", 145},
    {"张文静", "会员日礼品：保温杯", "", 58},
    {"李嘉怡", "积分兑换：衣尚帆布手提袋", "兑换500积分", 33},
    {"钱丽萍", "钻石会员年度礼品：羊毛围巾", "价值298元", 20},
};

// Leaves a blank fax, email or remark without a value instead of storing an empty text. A null
// pointer is not allowed.
Value Optional(const char* text)
{
    return *text ? Value(text) : Value();
}

/// Who enters a shop's VIP customers and gifts: its clerk where the shop has a login, else the head office.
QString EnteredBy(const QString& shop)
{
    // The shop names are repeated here as literals. If one is renamed in kVips but not here, its
    // entries move to the administrator without any error.
    if (shop == "广州天河店")
        return kShopClerk;
    if (shop == "上海南京路店")
        return kOtherShopClerk;
    return tables::kAdministrator;
}

// The user who enters a supplier and the employee in charge of it are separate: all rows are
// entered by kBuyer, while the operator column comes from the table, where the packaging supplier
// has a different employee from the others.
void AddSuppliers(Seeder& seed)
{
    const Entry entry{kBuyer, seed.At(kPartnersEntered, QTime(15, 0))};
    for (const Supplier& supplier : kSuppliers)
        seed.Add("TprSuppliers", supplier.brief,
                 {{"supplierNo", seed.NextCode("TprSuppliers", "supplierNo")},
                  {"supplierNameBrief", supplier.brief},
                  {"supplierNameFull", supplier.full},
                  {"supplierTypeID", seed.Key("TprSupplierTypes", QString(supplier.type))},
                  {"operator", seed.Key("TbsEmployees", QString(supplier.buyer))},
                  {"tel", supplier.tel},
                  {"fax", Optional(supplier.fax)},
                  {"bossAndTel", supplier.boss},
                  {"linkManAndTel", Optional(supplier.contact)},
                  {"email", Optional(supplier.email)},
                  {"postcode", supplier.postcode},
                  {"address", supplier.address},
                  {"remark", supplier.terms}},
                 entry);
}

// Customers are entered two days after the suppliers, by the administrator. The discount is
// written into the customer's own row, next to the key of its type.
void AddCustomers(Seeder& seed)
{
    const Entry entry{tables::kAdministrator, seed.At(kPartnersEntered + 2, QTime(10, 0))};
    for (const Customer& customer : kCustomers) {
        const QString type = customer.type;
        // The key picks out one type, so row 0, column 0 of the result is its discount. The query
        // runs again for each customer, even where a type repeats, as it does for the three
        // franchise shops.
        const auto grade = seed.GetDatabase().Query("SELECT discount FROM TslCustomerTypes WHERE CustomerTypeID = ?",
                                                    {seed.Key("TslCustomerTypes", type)},
                                                    {{.name = "discount", .type = FieldType::Integer}});
        // The delivery address is filled in either way, so a reader of the row need not fall back
        // on the address. A blank fax or remark, by contrast, stays without a value.
        seed.Add("TslCustomers", customer.brief,
                 {{"customerNo", seed.NextCode("TslCustomers", "customerNo")},
                  {"customerNameBrief", customer.brief},
                  {"customerNameFull", customer.full},
                  {"customerTypeID", seed.Key("TslCustomerTypes", type)},
                  {"salesPerson", seed.Key("TbsEmployees", QString(customer.salesPerson))},
                  {"creditLimit", Money(customer.creditLimit)},
                  // As the customer window does, the type gives the customer its discount.
                  {"discount", grade.At(0, 0)},
                  {"bossAndTel", customer.boss},
                  {"linkManAndTel", customer.contact},
                  {"tel", customer.tel},
                  {"fax", Optional(customer.fax)},
                  {"postcode", customer.postcode},
                  {"address", customer.address},
                  {"deliveryAddress", *customer.deliveryAddress ? customer.deliveryAddress : customer.address},
                  {"remark", Optional(customer.remark)}},
                 entry);
    }
}

// Cards come before gifts, because a gift looks up its holder's key by name.
void AddVips(Seeder& seed)
{
    // Runs on across the shops and is not restarted for each: the first row gets card YS100001 and
    // the fourteenth, the last, YS100014. The vipNo is separate and comes from NextCode.
    int serial = 0;
    for (const Vip& vip : kVips) {
        const QString type = vip.type;
        const auto grade = seed.GetDatabase().Query("SELECT discount FROM TbsVIPtypes WHERE vipTypeID = ?",
                                                    {seed.Key("TbsVIPtypes", type)},
                                                    {{.name = "discount", .type = FieldType::Integer}});
        // Cards issued before the system came were taken over from the shops' lists when it was set up.
        const bool takenOver = -vip.joined < kSetUpBegins;
        // Both sides of the test above are day offsets with the past negative, so a smaller number
        // is an earlier day; a card from the very day of kSetUpBegins is not taken over. Older
        // cards are entered together six days after that day, the rest on their day of issue by
        // the shop's user. Without the split, old cards would have been entered before the system
        // was there.
        const Entry entry = takenOver ? Entry{tables::kAdministrator, seed.At(kSetUpBegins + 6, QTime(16, 0))}
                                      : Entry{EnteredBy(vip.shop), seed.At(-vip.joined, QTime(15, 40))};
        // The card keeps its real day of issue even when it was taken over later. Its end is 730
        // days on: issued 30 days ago, it runs from day -30 to day 700; issued 900 days ago, it
        // ended on day -170.
        seed.Add("TbsVipCustomers", vip.name,
                 {{"vipNo", seed.NextCode("TbsVipCustomers", "vipNo")},
                  {"name", vip.name},
                  {"vipTypeID", seed.Key("TbsVIPtypes", type)},
                  {"orgID", seed.Key("TbsOrganizations", QString(vip.shop))},
                  {"sex", vip.sex},
                  {"dob", seed.Born(vip.age, vip.birthdayIn)},
                  {"title", vip.title},
                  {"trade", vip.trade},
                  {"mobile", vip.mobile},
                  {"email", Optional(vip.email)},
                  {"dateBegin", seed.Day(-vip.joined)},
                  {"dateEnd", seed.Day(-vip.joined + kCardDays)},
                  {"discount", grade.At(0, 0)},
                  {"cardNo", QString("YS%1").arg(100001 + serial++)},
                  {"remark", takenOver ? Value("启用系统时由店铺会员名单转入") : Value()}},
                 entry);
    }
    for (const Gift& gift : kGifts) {
        // A gift does not say which shop gave it, so the shop is taken from the holder's entry in
        // kVips.
        const auto owner = std::ranges::find_if(kVips, [&](const Vip& vip) { return SameText(vip.name, gift.vip); });
        // If no holder matches, the empty shop name falls through to the administrator and owner
        // is not dereferenced. Of the four gifts, the two for holders at the Tianhe shop are
        // entered by kShopClerk, the Shanghai one by kOtherShopClerk and the Suzhou one by the
        // administrator.
        const Entry entry{EnteredBy(owner != std::end(kVips) ? owner->shop : ""), seed.At(-gift.daysAgo, QTime(17, 0))};
        // Added without a name, as nothing here refers to a gift afterwards. The day of the gift
        // and the day of its entry are the same.
        seed.Add("TslVIPPresents", {},
                 {{"vipID", seed.Key("TbsVipCustomers", QString(gift.vip))},
                  {"presentName", gift.present},
                  {"remark", Optional(gift.remark)},
                  {"presentDate", seed.Day(-gift.daysAgo)}},
                 entry);
    }
}

} // namespace

// The only function here that other files can call, the rest being in the unnamed namespace. It
// relies on AddOrganisations for the shops and AddEmployees for buyers and salespeople, so both
// have to run first.
void AddPartners(Seeder& seed)
{
    AddSuppliers(seed);
    AddCustomers(seed);
    AddVips(seed);
}

} // namespace pellora::server::seed
