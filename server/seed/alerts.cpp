#include "server/seed/bills_desk.h"
#include "server/seed/stages.h"

#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "server/store/tables/alert_kinds.h"
#include "server/store/tables/tables.h"

namespace pellora::server::seed {
namespace {

/// The days before a VIP customer's birthday from which the chain's staff are reminded of it.
constexpr int kBirthdayDays = 7;
/// A shop keeps at least this many pieces of each size of a style that it watches.
constexpr qint64 kShopMinimum = 3;

const QString kWatchingShop = QStringLiteral("广州天河店");
const QString kWatchingShopWarehouse = QStringLiteral("广州天河店仓");

QStringList Texts(Database& database, const QString& sql, const std::vector<Value>& values)
{
    const Table rows = database.Query(sql, values, {{.name = "text"}});
    QStringList texts;
    for (int row = 0; row < rows.RowCount(); ++row)
        texts << rows.At(row, 0).Text();
    return texts;
}

/// Every kind on for each login that may open the alert list: the head office watches the whole chain, the others
/// their own organisation.
void SwitchAlertsOn(Seeder& seed)
{
    Database& database = seed.GetDatabase();
    const QStringList users = Texts(database,
                                    "SELECT DISTINCT ru.userID FROM TscRoleUsers ru "
                                    "JOIN TscRolePermissions rp ON rp.roleID = ru.roleID "
                                    "WHERE rp.programName = 'H02' ORDER BY ru.userID",
                                    {});
    const QString headOffice = seed.Key("TbsOrganizations", kChainName);
    const Entry entry{tables::kAdministrator, seed.At(kEnabled + 2, QTime(10, 0))};
    for (const QString& user : users) {
        const QStringList organisation =
            Texts(database,
                  "SELECT e.orgID FROM TscUsers u JOIN TbsEmployees e ON e.empID = u.empID WHERE u.userID = ?", {user});
        const bool onlyOwn = organisation.value(0) != headOffice;
        for (const tables::AlertKind& kind : tables::kAlertKinds) {
            const QString table = QString::fromUtf16(kind.table);
            ColumnValues values{{"UserID", user}, {"isEnabled", true}, {"isOnlyThisOrg", onlyOwn}};
            if (kind.HasDays())
                values.push_back({"days", table == u"TalBirthdays" ? kBirthdayDays : 0});
            if (kind.HasAmount())
                values.push_back({"amount", Money()});
            seed.Add(table, {}, values, entry);
        }
    }
}

/// The shop watches its stock of the first style, by number, that it has run low on in some size: it keeps at
/// least a few of each of that style's sizes.
void SetShopMinimums(Seeder& seed)
{
    const Table rows = seed.GetDatabase().Query(
        "SELECT i.InventoryID, s.styleNo, i.qty FROM TstInventory i JOIN TbsProducts p ON p.productID = i.productID "
        "JOIN TbsStyles s ON s.styleID = p.styleID WHERE i.warehouseID = ? ORDER BY s.styleNo, p.productNo",
        {seed.Key("TstWarehouses", kWatchingShopWarehouse)},
        {{.name = "InventoryID"}, {.name = "styleNo"}, {.name = "qty", .type = FieldType::Integer}});
    QString watched;
    for (int row = 0; row < rows.RowCount() && watched.isEmpty(); ++row)
        if (rows.At(row, "qty").Int() < kShopMinimum)
            watched = rows.At(row, "styleNo").Text();
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.At(row, "styleNo").Text() == watched)
            seed.Update("TstInventory", rows.At(row, "InventoryID").Text(), {{"minQty", kShopMinimum}});
}

/// On the day before its last hand-in, the shop's till sold a piece of a size that its stock did not show: the goods
/// had come in, and their receipt was not entered yet. A till sale is never refused for stock, so the stock went below
/// zero. The takings of the sale wait in that hand-in with the rest of the week's.
void SellShort(Seeder& seed)
{
    Database& database = seed.GetDatabase();
    const QString warehouse = seed.Key("TstWarehouses", kWatchingShopWarehouse);
    const Table products = database.Query(
        "SELECT p.productID, s.brandPrice FROM TstInventory i JOIN TbsProducts p ON p.productID = i.productID "
        "JOIN TbsStyles s ON s.styleID = p.styleID WHERE i.warehouseID = ? AND i.qty = 0 "
        "ORDER BY s.styleNo, p.productNo",
        {warehouse}, {{.name = "productID"}, {.name = "brandPrice", .type = FieldType::Money}});
    const QString cashier = seed.Key("TbsEmployees", "赵敏");
    const Table handIns = database.Query(
        "SELECT crID, timeReturned, amountReturned FROM TrtCashierReturning WHERE cashier = ? AND status = 'U'",
        {cashier},
        {{.name = "crID"},
         {.name = "timeReturned", .type = FieldType::DateTime},
         {.name = "amountReturned", .type = FieldType::Money}});
    if (products.RowCount() == 0 || handIns.RowCount() != 1)
        throw Error("示例连锁的" + kWatchingShop + "没有售完的货品，或没有待审的营业款缴款");
    const QString product = products.At(0, "productID").Text();
    const Money price = products.At(0, "brandPrice").Amount();

    const Timestamp sold(handIns.At(0, "timeReturned").Moment().Date().addDays(-1), QTime(15, 42, 10));
    const QString prefix = "RS-004-" + sold.Date().toString("yyyyMMdd") + "-";
    const QStringList numbers =
        Texts(database, "SELECT slNo FROM TrtSale WHERE slNo LIKE ? ORDER BY slNo DESC", {prefix + "%"});
    const QString number =
        prefix + QString::number(numbers.value(0).mid(prefix.size()).toInt() + 1).rightJustified(4, u'0');
    const SqlText key = SqlText(NewGuid());

    const SqlText amount = SqlText::Number(price.Text());
    const QStringList statements{
        ComposeSql("Insert Into TrtSale (slID,aspID,slNo,dateSelled,operator,checker,orgID,warehouseID,qtyTotal,"
                   "actTotal,amountCash,remark,creator,dateCreated,status) Values (%slID%,%aspID%,%slNo%,%dateSelled%,"
                   "%operator%,%operator%,%orgID%,%warehouseID%,1,%total%,%total%,%remark%,%creator%,GetDate(),'C')",
                   {{"slID", key},
                    {"aspID", SqlText(seed.AspID())},
                    {"slNo", SqlText(number)},
                    {"dateSelled", SqlText(sold.Text())},
                    {"operator", SqlText(cashier)},
                    {"orgID", SqlText(seed.Key("TbsOrganizations", kWatchingShop))},
                    {"warehouseID", SqlText(warehouse)},
                    {"total", amount},
                    {"remark", SqlText("到货未入账，先行售出")},
                    {"creator", SqlText(kShopClerk)}}),
        ComposeSql("Insert Into TrtSaleDetails (slID,itemNo,productID,qty,brandPrice,unitPrice,actPrice,discount) "
                   "Values (%slID%,'0001',%productID%,1,%price%,%price%,%price%,100)",
                   {{"slID", key}, {"productID", SqlText(product)}, {"price", amount}}),
    };
    BillDesks desks(seed);
    desks.Send(statements, sold);
    seed.Update("TrtCashierReturning", handIns.At(0, "crID").Text(),
                {{"amountReturned", handIns.At(0, "amountReturned").Amount() + price}});
}

} // namespace

void AddAlerts(Seeder& seed)
{
    SwitchAlertsOn(seed);
    SetShopMinimums(seed);
    SellShort(seed);
}

} // namespace pellora::server::seed
