/*
 * Fills a tenant's tables with a sample chain: its warehouses, its tree of organisations, the
 * warehouses each of them may use, and its employees. The constant tables refer to one another by
 * name, and names are turned into keys as rows are added, so whatever a row refers to has to be
 * there first. AddOrganisations therefore goes through warehouses, then organisations, then the
 * links between the two, and AddEmployees has to run after it. Days are kept as counts and turned
 * into dates when the rows are made.
 */
#include "server/seed/stages.h"

#include "platform/text/collation.h"
#include "server/store/tables/tables.h"

namespace pellora::server::seed {
namespace {

// The kinds of organisation, by the numbers of their types.
const char* const kHeadOffice = "0001";
const char* const kRegion = "0002";
const char* const kShop = "0003";
const char* const kDistributionCentre = "0004";
const char* const kRegionalCentre = "0005";
const char* const kDistributingShop = "0006";

// The name is what the rest refers to: children, warehouses and employees all repeat it, so a
// renamed organisation has to be renamed in every table here. An empty parent marks the top
// organisation, and only one row may have it, since each such row would update the same record. An
// empty fax or remark is allowed; the other texts are stored as they stand.
struct Organisation {
    const char* name;
    const char* parent;
    const char* type;
    // Stored as plain text and not as a key, which lets organisations be added before any employee
    // exists.
    const char* head;
    const char* address;
    const char* postcode;
    const char* tel;
    const char* fax;
    const char* remark;
};

// In the order of the tree, so that a parent comes before its children. The head office is the top organisation
// that the tenant has from the start.
const Organisation kOrganisations[] = {
    {"衣尚服饰连锁", "", kHeadOffice, "林国栋", "广州市天河区天河北路233号衣尚大厦18楼", "510620", "020-38862168",
     "020-38862169", "总部：商品、采购、财务"},
    {"华南配送中心", "衣尚服饰连锁", kDistributionCentre, "李伟", "广州市白云区太和镇永兴物流园6栋", "510440",
     "020-36052188", "020-36052189", "收供应商来货，向华南各店配货"},
    {"华南区", "衣尚服饰连锁", kRegion, "张志强", "广州市天河区天河北路233号衣尚大厦17楼", "510620", "020-38862170", "",
     "广东各店"},
    {"广州天河店", "华南区", kShop, "黄丽", "广州市天河区天河路385号首层108铺", "510620", "020-38791526", "", ""},
    {"广州北京路店", "华南区", kShop, "罗晓燕", "广州市越秀区北京路236号", "510030", "020-83327815", "", ""},
    {"深圳东门店", "华南区", kDistributingShop, "邓美玲", "深圳市罗湖区东门中路2048号", "518001", "0755-82286731",
     "0755-82286732", "兼向深圳、东莞的加盟店供货"},
    {"华东区", "衣尚服饰连锁", kRegion, "周雪", "上海市黄浦区福州路318号9楼", "200001", "021-63518820", "021-63518821",
     "上海、浙江、江苏各店"},
    {"华东配送中心", "华东区", kRegionalCentre, "孙海涛", "上海市嘉定区马陆镇宝安公路2899号3号库", "201801",
     "021-59568216", "021-59568217", "向华东各店配货"},
    {"上海南京路店", "华东区", kShop, "徐佳", "上海市黄浦区南京东路619号", "200001", "021-63224578", "", ""},
    {"杭州湖滨店", "华东区", kShop, "沈晓东", "杭州市上城区延安路186号", "310006", "0571-87063291", "", ""},
    {"苏州观前店", "华东区", kShop, "顾雯", "苏州市姑苏区观前街152号", "215005", "0512-67271830", "", ""},
};

// Has no telephone or address of its own: AddOrganisations copies both from the organisation that
// owns it.
struct Warehouse {
    const char* name;
    /// Whose it is: the organisation takes the first of its warehouses as its own.
    const char* organisation;
    const char* head;
    const char* remark;
};

// Order counts within one organisation. The South China distribution centre has two entries, and
// the finished goods warehouse becomes its own because it stands above the one for returns. The
// two regions own none and reach stock through kAlsoUses alone.
const Warehouse kWarehouses[] = {
    {"总部样品仓", "衣尚服饰连锁", "郑浩", "新款样品与展示用品"},
    {"华南配送中心成品仓", "华南配送中心", "李伟", "华南各店的配货仓"},
    {"华南配送中心次品仓", "华南配送中心", "吴建军", "店铺退回的次品与待返厂货品"},
    {"华东配送中心仓", "华东配送中心", "孙海涛", "华东各店的配货仓"},
    {"广州天河店仓", "广州天河店", "黄丽", ""},
    {"广州北京路店仓", "广州北京路店", "罗晓燕", ""},
    {"深圳东门店仓", "深圳东门店", "邓美玲", "含加盟店周转货"},
    {"上海南京路店仓", "上海南京路店", "徐佳", ""},
    {"杭州湖滨店仓", "杭州湖滨店", "沈晓东", ""},
    {"苏州观前店仓", "苏州观前店", "顾雯", ""},
};

/// Besides its own warehouses, an organisation may use these: the head office buys into the distribution centres,
/// and a region sees the stock of its shops and its centre.
const std::pair<const char*, const char*> kAlsoUses[] = {
    {"衣尚服饰连锁", "华南配送中心成品仓"},
    {"衣尚服饰连锁", "华南配送中心次品仓"},
    {"衣尚服饰连锁", "华东配送中心仓"},
    {"华南区", "广州天河店仓"},
    {"华南区", "广州北京路店仓"},
    {"华南区", "深圳东门店仓"},
    {"华东区", "华东配送中心仓"},
    {"华东区", "上海南京路店仓"},
    {"华东区", "杭州湖滨店仓"},
    {"华东区", "苏州观前店仓"},
};

// The positions of the employee window's choices "男,女" and "已婚,未婚".
constexpr int kMale = 0;
constexpr int kFemale = 1;
constexpr int kMarried = 0;
constexpr int kSingle = 1;

// Days are counts, not calendar dates, so ages and lengths of service do not go stale in the
// source. The organisation has to match a name in kOrganisations.
struct Employee {
    const char* organisation;
    const char* name;
    int sex;
    int age;
    /// Days until the next birthday.
    int birthdayIn;
    int marriage;
    const char* position;
    const char* education;
    const char* hometown;
    const char* languages;
    const char* mobile;
    /// Days ago that the employee joined.
    int joined;
    /// Days ago that the employee left; 0 while working.
    int left = 0;
};

// A row that leaves out the last number gets left = 0 and is still employed. One assistant in the
// second Guangzhou shop ends with 700, 75: joined 700 days ago, left 75 days ago.
const Employee kEmployees[] = {
    {"衣尚服饰连锁", "林国栋", kMale, 48, 97, kMarried, "总经理", "本科", "广东潮州", "普通话、粤语、潮汕话",
     "13902281635", 3650},
    {"衣尚服饰连锁", "陈静", kFemale, 36, 41, kMarried, "采购经理", "本科", "湖南长沙", "普通话", "13560183372", 2920},
    {"衣尚服饰连锁", "刘洋", kMale, 33, 150, kMarried, "销售经理", "大专", "广东梅州", "普通话、客家话", "13826051947",
     2190},
    {"衣尚服饰连锁", "何晓梅", kFemale, 41, 305, kMarried, "财务主管", "本科", "广东佛山", "普通话、粤语",
     "13711306258", 3285},
    {"衣尚服饰连锁", "郑浩", kMale, 29, 12, kSingle, "商品专员", "本科", "江西赣州", "普通话", "15915883046", 1095},
    {"华南配送中心", "李伟", kMale, 38, 210, kMarried, "仓库主管", "大专", "广西桂林", "普通话", "13631407729", 2555},
    {"华南配送中心", "吴建军", kMale, 31, 77, kMarried, "仓管员", "高中", "湖北黄冈", "普通话", "13427561834", 1460},
    {"华南配送中心", "钟丽华", kFemale, 27, 5, kSingle, "仓管员", "中专", "广东河源", "普通话、客家话", "15017769213",
     730},
    {"华南区", "张志强", kMale, 40, 180, kMarried, "区域经理", "本科", "广东汕头", "普通话、粤语", "13808861240", 2920},
    {"华东区", "周雪", kFemale, 37, 260, kMarried, "区域经理", "本科", "浙江绍兴", "普通话", "13916627054", 2555},
    {"华东配送中心", "孙海涛", kMale, 35, 33, kMarried, "仓库主管", "大专", "江苏南通", "普通话", "13761830529", 1825},
    {"华东配送中心", "马俊", kMale, 26, 120, kSingle, "仓管员", "中专", "安徽阜阳", "普通话", "18621075683", 540},
    {"广州天河店", "黄丽", kFemale, 32, 64, kMarried, "店长", "大专", "广东江门", "普通话、粤语", "13580427719", 2190},
    {"广州天河店", "赵敏", kFemale, 24, 18, kSingle, "营业员", "中专", "广东清远", "普通话、粤语", "18819462057", 620},
    {"广州天河店", "梁嘉欣", kFemale, 22, 230, kSingle, "营业员", "高中", "广东广州", "普通话、粤语", "13250738816",
     300},
    {"广州北京路店", "罗晓燕", kFemale, 34, 140, kMarried, "店长", "大专", "广东茂名", "普通话、粤语", "13632291760",
     2400},
    {"广州北京路店", "谢婷", kFemale, 25, 90, kSingle, "营业员", "中专", "广东湛江", "普通话、粤语", "15626170489",
     900},
    {"广州北京路店", "冯志明", kMale, 27, 300, kSingle, "营业员", "高中", "广东肇庆", "普通话、粤语", "13794306182",
     450},
    {"广州北京路店", "韩雪", kFemale, 23, 160, kSingle, "营业员", "中专", "湖南郴州", "普通话", "18475203619", 700, 75},
    {"深圳东门店", "邓美玲", kFemale, 33, 25, kMarried, "店长", "大专", "广东惠州", "普通话、粤语", "13510647728",
     1900},
    {"深圳东门店", "杨帆", kMale, 26, 170, kSingle, "营业员", "大专", "四川南充", "普通话", "18676523041", 800},
    {"深圳东门店", "许静怡", kFemale, 23, 8, kSingle, "营业员", "中专", "广东揭阳", "普通话、潮汕话", "13728950316",
     380},
    {"上海南京路店", "徐佳", kFemale, 35, 110, kMarried, "店长", "本科", "上海", "普通话、上海话", "13817520964", 2100},
    {"上海南京路店", "王芳", kFemale, 26, 3, kSingle, "营业员", "大专", "江苏盐城", "普通话", "15821376408", 760},
    {"上海南京路店", "朱琳", kFemale, 24, 200, kSingle, "营业员", "中专", "安徽安庆", "普通话", "18917264530", 420},
    {"杭州湖滨店", "沈晓东", kMale, 34, 45, kMarried, "店长", "本科", "浙江湖州", "普通话", "13858107263", 1600},
    {"杭州湖滨店", "陆婷婷", kFemale, 25, 270, kSingle, "营业员", "大专", "浙江嘉兴", "普通话", "15990182736", 680},
    {"苏州观前店", "顾雯", kFemale, 31, 130, kMarried, "店长", "大专", "江苏苏州", "普通话、苏州话", "13962103857",
     1500},
    {"苏州观前店", "蒋丽娟", kFemale, 28, 16, kMarried, "营业员", "中专", "江苏宿迁", "普通话", "18913570642", 560},
};

// Gives an empty Value for an empty text, so that a field left blank is not stored as a text of
// length zero. It reads the first character, so the pointer must not be null.
Value Optional(const char* text)
{
    return *text ? Value(text) : Value();
}

} // namespace

// Expects the organisation types and the tenant's top organisation to exist already: it looks up
// keys among the former and updates the latter.
void AddOrganisations(Seeder& seed)
{
    // One user and one moment are shared by all the warehouses, organisations and links added
    // below.
    const Entry entry{tables::kAdministrator, seed.At(kSetUpBegins, QTime(9, 30))};
    // Has to come before the organisations are added, because they look up their type by a number
    // such as 0003, which is a value of orgTypeNo.
    seed.Learn("TbsOrganizationTypes", "orgTypeNo");

    // The warehouses first, since every organisation names its own.
    QHash<QString, QString> ownWarehouse;
    for (const Warehouse& warehouse : kWarehouses) {
        // The owner is sought in kOrganisations and not in the database, because the organisations
        // are not written until the next loop.
        const auto owner = std::ranges::find_if(kOrganisations, [&](const Organisation& organisation) {
            return SameText(organisation.name, warehouse.organisation);
        });
        // A misspelt owner stops the seeding here, before the iterator is dereferenced for the
        // telephone and address.
        if (owner == std::end(kOrganisations))
            throw Error(QString("示例仓库 %1 的机构 %2 不存在").arg(warehouse.name, warehouse.organisation));
        // The second argument is the name by which the loops below find this warehouse's key
        // again, so warehouse names must be unique.
        seed.Add("TstWarehouses", warehouse.name,
                 {{"warehouseNo", seed.NextCode("TstWarehouses", "warehouseNo")},
                  {"warehouseName", warehouse.name},
                  {"head", warehouse.head},
                  {"tel", owner->tel},
                  {"address", owner->address},
                  {"remark", Optional(warehouse.remark)}},
                 entry);
        // QHash::insert replaces an earlier entry, so without this test the last warehouse would
        // win, and the South China distribution centre would get its warehouse for returns as its
        // own.
        if (!ownWarehouse.contains(warehouse.organisation))
            ownWarehouse.insert(warehouse.organisation, warehouse.name);
    }

    for (const Organisation& organisation : kOrganisations) {
        // Two of these lookups may have nothing to find: the top organisation has no parent, and
        // for a region ownWarehouse.value gives an empty text. Those go through KeyOrNull; the
        // type goes through Key, as every organisation has one. A parent's key is available
        // because its row was handled in an earlier round.
        ColumnValues values{{"orgName", organisation.name},
                            {"parentOrgID", seed.KeyOrNull("TbsOrganizations", QString(organisation.parent))},
                            {"orgTypeID", seed.Key("TbsOrganizationTypes", QString(organisation.type))},
                            {"warehouseID", seed.KeyOrNull("TstWarehouses", ownWarehouse.value(organisation.name))},
                            {"address", organisation.address},
                            {"head", organisation.head},
                            {"postcode", organisation.postcode},
                            {"tel", organisation.tel},
                            {"fax", Optional(organisation.fax)},
                            {"remark", Optional(organisation.remark)}};
        // At this point values holds no orgNo, so the update leaves the top organisation's number
        // alone, and the continue keeps NextCode from spending a number on it.
        if (!*organisation.parent) {
            // The top organisation is the tenant's from the start: it becomes the chain's head office.
            seed.Update("TbsOrganizations", seed.Key("TbsOrganizations", kChainName), values);
            continue;
        }
        // Numbers are drawn in table order, so the first one goes to the South China distribution
        // centre, the first row below the top.
        values.push_back({"orgNo", seed.NextCode("TbsOrganizations", "orgNo")});
        seed.Add("TbsOrganizations", organisation.name, std::move(values), entry);
    }

    // Lets one organisation use one warehouse. Both names are turned into keys, so this works only
    // once both loops above are done. The link is added without a name, as nothing here looks it
    // up again.
    const auto assign = [&](const QString& organisation, const QString& warehouse) {
        seed.Add("TstWarehouseOrgs", {},
                 {{"WareHouseID", seed.Key("TstWarehouses", warehouse)},
                  {"OrgID", seed.Key("TbsOrganizations", organisation)}},
                 entry);
    };
    // Ownership needs a link as well, since warehouseID in the organisation's row can hold only
    // the first of its warehouses.
    for (const Warehouse& warehouse : kWarehouses)
        assign(warehouse.organisation, warehouse.name);
    // No pair here repeats an ownership from the loop above, so no link is added twice; keep it so
    // when adding pairs. The East China centre's warehouse ends up with three links: its own
    // centre, the head office and the East China region.
    for (const auto& [organisation, warehouse] : kAlsoUses)
        assign(organisation, warehouse);
}

// The employee's name becomes the name of the row, and suppliers and customers later find their
// buyer or salesperson by it, so names must stay unique across all organisations.
void AddEmployees(Seeder& seed)
{
    const Entry entry{tables::kAdministrator, seed.At(kSetUpBegins + 2, QTime(14, 0))};
    for (const Employee& employee : kEmployees) {
        // The table counts past days as positive numbers while Day takes them as negative, hence
        // the minus: 3650 days of service become day -3650. Born needs the days to the next
        // birthday besides the age, since an age alone does not settle a date.
        ColumnValues values{{"empNo", seed.NextCode("TbsEmployees", "empNo")},
                            {"empName", employee.name},
                            {"sex", employee.sex},
                            {"dob", seed.Born(employee.age, employee.birthdayIn)},
                            {"marriage", employee.marriage},
                            {"orgID", seed.Key("TbsOrganizations", QString(employee.organisation))},
                            {"position", employee.position},
                            {"educationLevel", employee.education},
                            {"language", employee.languages},
                            {"dateJoined", seed.Day(-employee.joined)},
                            {"tel", employee.mobile},
                            {"hometown", employee.hometown}};
        // The count doubles as the flag, so 0 cannot mean someone who left today. For the
        // assistant with 700, 75 this adds a dateQuit of day -75 beside the dateJoined of day
        // -700; for those still working the three columns are not passed at all.
        if (employee.left > 0) {
            // As the employee window marks someone who has left.
            values.insert(values.end(),
                          {{"dateQuit", seed.Day(-employee.left)}, {"status", "D"}, {"remark", "已离职"}});
        }
        seed.Add("TbsEmployees", employee.name, std::move(values), entry);
    }
}

} // namespace pellora::server::seed
