// The eight alerts over a small set of books worked out by hand, each on its boundary day, within its scope, and off.
//
// The chain of "Acme", who works where, and whose alerts these are:
//
//     总部 H (warehouse W0 总仓)          "boss"   (employee E0 主管)
//     ├── 一店 S1 (warehouse W1 一店仓)   "clerk"  (employee E1 店员甲)
//     └── 华南区 R                        "region" (employee E2 区经理)
//         └── 二店 S2 (uses W2 二店仓, which is assigned to it)
//
// Products by style, colour and size: T100 衬衫 in red M, L and XL (P1 T100-01, P2 T100-02, P4 T100-03) and in
// blue M (P5 T100-11); J200 夹克 in blue M (P3 J200-01). Audited unless said otherwise, in 2024:
//
//     PO-1 05-01 H  甲厂 due 05-10: P1 10 x 40 = 400, deposit 50; PA-1 05-06 receives 4 into W0      "R"
//     PO-2 05-02 S1 乙厂 due 05-12: P3 2 x 150 = 300, nothing received                               "C"
//     PO-3 05-03 H  乙厂 due 05-10: P2 3 x 40 = 120; PA-2 05-06 receives all 3 into W0               "A"
//     PO-4 05-04 S2 甲厂 due 05-08: P1 1 x 40, left open
//     PO-5 05-05 H  甲厂 due 05-08: P2 2 x 40 = 80; PA-3 05-07 receives 1 into W0, the rest given up  "M"
//
//     SO-1 05-01 S1 甲 deliver 05-06: P1 5 x 100 = 500, deposit 100, nothing delivered                "C"
//     SO-2 05-02 H  乙 deliver 05-06: P3 1 x 300 = 300; SD-2 delivers it                               "A"
//     SO-3 05-03 S2 甲 deliver 05-05: P2 2 x 100 = 200; SD-3 delivers 1                                "R"
//     SO-4 05-04 H  甲 deliver 05-04: P1 1 x 100, left open
//
//     SD-1 05-03 S1 W1 甲, 10 days to pay: P1 2 x 100 = 200, unpaid         receivable 200, due 05-13
//     SD-2 05-06 H  W0 乙, paid in full: P3 1 x 300 of SO-2                  receivable 0
//     SD-3 05-06 S2 W2 甲: P2 1 x 100 of SO-3                                receivable 100, due 05-06
//     SD-4 05-07 H  W0 甲, 5 days to pay: P2 1 x 120, 20 paid                receivable 100, due 05-12
//     SD-5 05-07 S1 W1 乙: P1 1 x 100, left open
//
//     DD-1 05-05 H (W0) -> S2 (W2), 3 days on the road: P1 2 x 40; RC-1 05-07 receives 1   under way, due 05-08
//     DD-2 05-06 H (W0) -> S1 (W1), no days: P2 1 x 40; RC-2 05-06 receives it              arrived
//     DD-3 05-07 H (W0) -> S1 (W1), 1 day: P1 1 x 40, nothing received                      under way, due 05-08
//     DD-4 05-07 H (W0) -> S1 (W1): P1 1 x 40, left open
//
//     SI-1 05-01 H W0 stock-in: P1 5, P5 2; RS-1 2024-05-06 a till sale at S1 from W1 to VIP V01: P3 1 x 250
//
// so that the stock, with the minimums that the shops keep (qty / minQty), is
//
//     W0: P1 6 / 8, P2 2 / 2, P3 -1, P5 2      W1: P1 -2 / 1, P2 1, P3 -1      W2: P1 1 / 2, P2 -1
//
// VIP customers: V01 王一 of S1 born 1990-12-31, V02 李二 of S1 born 1985-01-02, V03 张三 of S2 born 2000-05-07,
// V04 赵四 of H born 1992-02-29, V05 钱五 of S1 with no day of birth. The tenant "Other" has a PO-1 under the same
// keys, due long ago, which no alert of Acme shows.

#include "server/seed/sample_chain.h"
#include "server/seed/stages.h"
#include "server/service/product.h"
#include "server/store/tables/tables.h"
#include "tests/server/reports/report_harness.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

QDate On(int year, int month, int day)
{
    return QDate(year, month, day);
}

/// A user's settings of one kind, as the settings dialog stores them; `days` and `amount` where the kind has them.
struct Setting {
    bool enabled = true;
    bool onlyOwn = false;
    QString days = "0";
    QString amount = "0";
};

/// A case of one kind: whose alert, with which settings, on which day, and what it lists, in the kind's usual fields
/// unless the case names others.
struct AlertCase {
    QString user;
    Setting setting;
    QDate today;
    QString expected;
    QStringList fields = {};
};

/// Beside the administrator and the clerk, "boss" ({U-BOSS}, employee {E0}) and "region" ({U-REGION}, {E2}), each
/// logged in on a connection of their own, and a connection without a login.
class Alerts : public ReportHarness {
protected:
    void SetUp() override
    {
        ReportHarness::SetUp();
        if (HasFatalFailure())
            return;
        m_boss = Connect(m_a, "Acme");
        m_region = Connect(m_a, "Acme");
        m_nobody = Connect(m_a, "Acme");
        ServerWrites("Acme", [](Writer& writer) {
            const TableSpec& users = writer.TableNamed(u"TscUsers");
            writer.Insert(users, {{"userID", "{U-BOSS}"}, {"userName", "boss"}, {"empID", "{E0}"}});
            writer.Insert(users, {{"userID", "{U-REGION}"}, {"userName", "region"}, {"empID", "{E2}"}});
        });
        LogIn(*m_boss, "boss", "{U-BOSS}");
        LogIn(*m_region, "region", "{U-REGION}");
        WriteBooks();
    }

    /// What an alert lists for the user on the day, in-process as the server runs it: the named fields of each row
    /// joined by "|", rows by "; ".
    QString Alert(const QString& procedure, const QString& user, QDate today, const QStringList& fields)
    {
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        Writer writer(*database, Product::Get().Schemas().others, "Acme");
        ProcedureCall call{writer, *m_store, {user, "0000"}, Value(user)};
        call.today = today;
        const Table rows = Product::Get().GetProcedures().Run(procedure, call);
        QStringList lines;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QStringList values;
            for (const QString& field : fields)
                values << rows.At(row, field).Text();
            lines << values.join('|');
        }
        return lines.join("; ");
    }

    /// Stores a user's settings of a kind as the user's settings dialog does: its row deleted, then inserted anew.
    void Set(const QString& table, const QString& user, const Setting& setting)
    {
        const std::map<QString, wire::Connection*> dialogs{{"{U-ADMIN}", m_admin.get()},
                                                           {"{U-BOSS}", m_boss.get()},
                                                           {"{U-CLERK}", m_clerk.get()},
                                                           {"{U-REGION}", m_region.get()}};
        QString columns = "UserID,AspID,isEnabled,isOnlyThisOrg";
        QString values =
            QString("'%1','Acme','%2','%3'").arg(user, setting.enabled ? "1" : "0", setting.onlyOwn ? "1" : "0");
        if (table != u"TalLowInventory" && table != u"TalNegativeInventory" && table != u"TalDiscreteSizes") {
            columns += ",days";
            values += ",'" + setting.days + "'";
        }
        if (table == u"TalProcurement" || table == u"TalSale" || table == u"TalGathering") {
            columns += ",amount";
            values += ",'" + setting.amount + "'";
        }
        Run(*dialogs.at(user), {QString("Delete From %1 where UserID='%2' And AspID='Acme'").arg(table, user),
                                QString("Insert Into %1 (%2) Values (%3)").arg(table, columns, values)});
    }

    /// Each case in turn: the user's settings of the kind stored, then what the alert lists on the day.
    void Expect(const QString& table, const QString& procedure, const QStringList& fields,
                const std::vector<AlertCase>& cases)
    {
        for (const AlertCase& c : cases) {
            Set(table, c.user, c.setting);
            EXPECT_EQ(Alert(procedure, c.user, c.today, c.fields.isEmpty() ? fields : c.fields), c.expected)
                << QString("%1 %2 on %3, days %4, amount %5%6%7")
                       .arg(procedure, c.user, c.today.toString(Qt::ISODate), c.setting.days, c.setting.amount,
                            c.setting.onlyOwn ? " own" : " subtree", c.setting.enabled ? "" : " off")
                       .toStdString();
        }
    }

    /// The refusal of a call as the alert list makes it; empty when the server answered.
    QString Refusal(wire::Connection& connection, const QString& call)
    {
        try {
            Select(connection, call);
        } catch (const wire::RefusedError& error) {
            return error.Message();
        }
        return {};
    }

    /// The refusal of the statements as one batch; empty when the server ran them.
    QString BatchRefusal(wire::Connection& connection, const QStringList& statements)
    {
        try {
            Run(connection, statements);
        } catch (const wire::RefusedError& error) {
            return error.Message();
        }
        return {};
    }

    std::unique_ptr<wire::Connection> m_boss;
    std::unique_ptr<wire::Connection> m_region;
    std::unique_ptr<wire::Connection> m_nobody;

private:
    void WriteBooks()
    {
        Run(*m_admin,
            {
                "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                "('{W0}','Acme','W0','总仓')",
                "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                "('{W1}','Acme','W1','一店仓')",
                "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                "('{W2}','Acme','W2','二店仓')",
                "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,warehouseID) Values "
                "('{H}','Acme','H','总部','{W0}')",
                "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,warehouseID) Values "
                "('{S1}','Acme','S1','一店','{H}','{W1}')",
                "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
                "('{R}','Acme','R','华南区','{H}')",
                "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
                "('{S2}','Acme','S2','二店','{R}')",
                "Insert Into TstWarehouseOrgs (warehouseOrgID,aspID,WareHouseID,OrgID) Values "
                "('{WO2}','Acme','{W2}','{S2}')",
                "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E0}','Acme','E0','主管','{H}')",
                "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E1}','Acme','E1','店员甲','{S1}')",
                "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E2}','Acme','E2','区经理','{R}')",
                "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values "
                "('{V1}','Acme','01','甲厂')",
                "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values "
                "('{V2}','Acme','02','乙厂')",
                "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values "
                "('{C1}','Acme','01','甲')",
                "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values "
                "('{C2}','Acme','02','乙')",
                "Insert Into TbsUnits (UnitID,aspID,UnitNo,UnitName) Values ('{UJ}','Acme','01','件')",
                "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,costPrice) Values "
                "('{ST1}','Acme','T100','衬衫',40)",
                "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,costPrice) Values "
                "('{ST2}','Acme','J200','夹克',150)",
                "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
                "('{P1}','Acme','T100-01','衬衫红M','{ST1}','{RED}','{M}','{UJ}')",
                "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
                "('{P2}','Acme','T100-02','衬衫红L','{ST1}','{RED}','{L}','{UJ}')",
                "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
                "('{P4}','Acme','T100-03','衬衫红XL','{ST1}','{RED}','{XL}','{UJ}')",
                "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
                "('{P5}','Acme','T100-11','衬衫蓝M','{ST1}','{BLU}','{M}','{UJ}')",
                "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
                "('{P3}','Acme','J200-01','夹克蓝M','{ST2}','{BLU}','{M}','{UJ}')",
                "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,orgID,sex,dob,title) Values "
                "('{V01}','Acme','V01','王一','{S1}',1,'1990-12-31','女士')",
                "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,orgID,sex,dob,title) Values "
                "('{V02}','Acme','V02','李二','{S1}',0,'1985-01-02','先生')",
                "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,orgID,sex,dob,title) Values "
                "('{V03}','Acme','V03','张三','{S2}',0,'2000-05-07','先生')",
                "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,orgID,sex,dob,title) Values "
                "('{V04}','Acme','V04','赵四','{H}',1,'1992-02-29','女士')",
                "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,orgID,sex,title) Values "
                "('{V05}','Acme','V05','钱五','{S1}',1,'女士')",
            });

        // Each kind of bill, with its header's columns and its lines'.
        const QString priced = "productID,unitID,qty,unitPrice";
        const StoredBill stockIn{
            "TstStockIn", "siID", {}, "siNo,dateIn,orgID,warehouseID", {}, "productID,unitID,qtyIn,stockPrice"};
        const StoredBill purchase{
            "TprOrders", "prOrderID", {}, "prOrderNo,dateOrdered,orgID,supplierID,requiredDate,deposit", {}, priced};
        const StoredBill receipt{"TprReceival",
                                 "receivalID",
                                 {},
                                 "receivalNo,receivalDate,orgID,supplierID,warehouseID",
                                 {},
                                 priced + ",prOrderID,prOrderNo,poItemNo"};
        const StoredBill order{
            "TslOrders", "slOrderID", {}, "slOrderNo,dateOrdered,orgID,customerID,deliveryDate,deposit", {}, priced};
        const StoredBill delivery{"TslDelivery",
                                  "deliveryID",
                                  {},
                                  "deliveryNo,dateDelivered,orgID,warehouseID,customerID,gatheringLimit,amountThisTime",
                                  {},
                                  priced};
        StoredBill delivering = delivery;
        delivering.lineColumns += ",slOrderID,slOrderNo,soItemNo";
        const StoredBill sent{"TdsDelivery",
                              "deliveryID",
                              {},
                              "deliveryNo,dateDelivered,orgIDdelivered,warehouseIDdelivered,orgIDreceived,"
                              "warehouseIDreceived,underwayDays",
                              {},
                              "productID,unitID,qtyDelivered,unitPrice"};
        const StoredBill received{"TdsReceival",
                                  "receivalID",
                                  {},
                                  "receivalNo,dateReceived,orgIDin,warehouseIDin,orgIDdelivered,warehouseIDdelivered",
                                  {},
                                  "productID,unitID,qtyReceived,unitPrice,deliveryID,deliveryItemNo"};
        for (const StoredBill& bill : {
                 BillOf(stockIn, "{SI1}", "'SI-1','2024-05-01','{H}','{W0}'",
                        {"'{P1}','{UJ}',5,40", "'{P5}','{UJ}',2,40"}),
                 BillOf(purchase, "{PO1}", "'PO-1','2024-05-01','{H}','{V1}','2024-05-10',50", {"'{P1}','{UJ}',10,40"}),
                 BillOf(purchase, "{PO2}", "'PO-2','2024-05-02','{S1}','{V2}','2024-05-12',0", {"'{P3}','{UJ}',2,150"}),
                 BillOf(purchase, "{PO3}", "'PO-3','2024-05-03','{H}','{V2}','2024-05-10',0", {"'{P2}','{UJ}',3,40"}),
                 BillOf(purchase, "{PO4}", "'PO-4','2024-05-04','{S2}','{V1}','2024-05-08',0", {"'{P1}','{UJ}',1,40"},
                        false),
                 BillOf(purchase, "{PO5}", "'PO-5','2024-05-05','{H}','{V1}','2024-05-08',0", {"'{P2}','{UJ}',2,40"}),
                 BillOf(receipt, "{PA1}", "'PA-1','2024-05-06','{H}','{V1}','{W0}'",
                        {"'{P1}','{UJ}',4,40,'{PO1}','PO-1','0001'"}),
                 BillOf(receipt, "{PA2}", "'PA-2','2024-05-06','{H}','{V2}','{W0}'",
                        {"'{P2}','{UJ}',3,40,'{PO3}','PO-3','0001'"}),
                 BillOf(receipt, "{PA3}", "'PA-3','2024-05-07','{H}','{V1}','{W0}'",
                        {"'{P2}','{UJ}',1,40,'{PO5}','PO-5','0001'"}),
             })
            Run(Statements("Acme", bill));
        Run(*m_admin, {"Update TprOrders Set status='M' Where prOrderID='{PO5}'"});

        for (const StoredBill& bill : {
                 BillOf(order, "{SO1}", "'SO-1','2024-05-01','{S1}','{C1}','2024-05-06',100", {"'{P1}','{UJ}',5,100"}),
                 BillOf(order, "{SO2}", "'SO-2','2024-05-02','{H}','{C2}','2024-05-06',0", {"'{P3}','{UJ}',1,300"}),
                 BillOf(order, "{SO3}", "'SO-3','2024-05-03','{S2}','{C1}','2024-05-05',0", {"'{P2}','{UJ}',2,100"}),
                 BillOf(order, "{SO4}", "'SO-4','2024-05-04','{H}','{C1}','2024-05-04',0", {"'{P1}','{UJ}',1,100"},
                        false),
                 BillOf(delivery, "{SD1}", "'SD-1','2024-05-03','{S1}','{W1}','{C1}',10,0", {"'{P1}','{UJ}',2,100"}),
                 BillOf(delivering, "{SD2}", "'SD-2','2024-05-06','{H}','{W0}','{C2}',0,300",
                        {"'{P3}','{UJ}',1,300,'{SO2}','SO-2','0001'"}),
                 BillOf(delivering, "{SD3}", "'SD-3','2024-05-06','{S2}','{W2}','{C1}',0,0",
                        {"'{P2}','{UJ}',1,100,'{SO3}','SO-3','0001'"}),
                 BillOf(delivery, "{SD4}", "'SD-4','2024-05-07','{H}','{W0}','{C1}',5,20", {"'{P2}','{UJ}',1,120"}),
                 BillOf(delivery, "{SD5}", "'SD-5','2024-05-07','{S1}','{W1}','{C2}',0,0", {"'{P1}','{UJ}',1,100"},
                        false),
                 BillOf(sent, "{DD1}", "'DD-1','2024-05-05','{H}','{W0}','{S2}','{W2}',3", {"'{P1}','{UJ}',2,40"}),
                 BillOf(sent, "{DD2}", "'DD-2','2024-05-06','{H}','{W0}','{S1}','{W1}',0", {"'{P2}','{UJ}',1,40"}),
                 BillOf(sent, "{DD3}", "'DD-3','2024-05-07','{H}','{W0}','{S1}','{W1}',1", {"'{P1}','{UJ}',1,40"}),
                 BillOf(sent, "{DD4}", "'DD-4','2024-05-07','{H}','{W0}','{S1}','{W1}',0", {"'{P1}','{UJ}',1,40"},
                        false),
                 BillOf(received, "{RC1}", "'RC-1','2024-05-07','{S2}','{W2}','{H}','{W0}'",
                        {"'{P1}','{UJ}',1,40,'{DD1}','0001'"}),
                 BillOf(received, "{RC2}", "'RC-2','2024-05-06','{S1}','{W1}','{H}','{W0}'",
                        {"'{P2}','{UJ}',1,40,'{DD2}','0001'"}),
             })
            Run(Statements("Acme", bill));
        Run(Statements(TillSale{
            "{RS1}", "2024-05-06 10:00:00", "{S1}", "{W1}", "{E1}", "{E1}", "{V01}", {{"{P3}", 1, 250, 250}}}));
        Run(*m_admin, {"Update TstInventory Set minQty=8 Where warehouseID='{W0}' And productID='{P1}'",
                       "Update TstInventory Set minQty=2 Where warehouseID='{W0}' And productID='{P2}'",
                       "Update TstInventory Set minQty=1 Where warehouseID='{W1}' And productID='{P1}'",
                       "Update TstInventory Set minQty=2 Where warehouseID='{W2}' And productID='{P1}'"});

        const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
        Run(*other, {"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{H}','Other','H','总部')",
                     "Insert Into TprOrders (prOrderID,aspID,prOrderNo,dateOrdered,orgID,requiredDate) Values "
                     "('{PO1}','Other','PO-1','2024-04-01','{H}','2024-04-02')",
                     "Insert Into TprOrderDetails (prOrderID,itemNo,productID,qty,unitPrice) Values "
                     "('{PO1}','0001','{P1}',9,999)",
                     "Update TprOrders Set status='C' Where prOrderID='{PO1}'"});
    }
};

const QString kBoss = "{U-BOSS}";
const QString kClerk = "{U-CLERK}";
const QString kRegion = "{U-REGION}";

TEST_P(Alerts, PurchaseOrdersNotReceivedWholeFromTheirRequiredDateShiftedByTheDays)
{
    EXPECT_EQ(Alert("SPalProcurement", kBoss, On(2024, 5, 10), {"prOrderID"}), "") << "never set";
    Expect(
        "TalProcurement", "SPalProcurement", {"prOrderNo", "diffDays"},
        {
            {kBoss,
             {},
             On(2024, 5, 12),
             "{PO1}|PO-1|甲厂|2024-05-01|2024-05-10|总部|400|50|2; {PO2}|PO-2|乙厂|2024-05-02|2024-05-12|一店|300|0|0",
             {"prOrderID", "prOrderNo", "supplierNameBrief", "dateOrdered", "requiredDate", "orgName", "total",
              "deposit", "diffDays"}},
            {kBoss, {}, On(2024, 5, 9), ""},
            {kBoss, {}, On(2024, 5, 10), "PO-1|0"},
            {kBoss, {.days = "-3"}, On(2024, 5, 6), ""},
            {kBoss, {.days = "-3"}, On(2024, 5, 7), "PO-1|-3"},
            {kBoss, {.days = "2"}, On(2024, 5, 11), ""},
            {kBoss, {.days = "2"}, On(2024, 5, 14), "PO-1|4; PO-2|2"},
            {kBoss, {.amount = "300"}, On(2024, 5, 12), "PO-1|2"},
            {kBoss, {.amount = "299.99"}, On(2024, 5, 12), "PO-1|2; PO-2|0"},
            {kBoss, {.onlyOwn = true}, On(2024, 5, 12), "PO-1|2"},
            {kClerk, {.onlyOwn = true}, On(2024, 5, 12), "PO-2|0"},
            {kRegion, {}, On(2024, 6, 30), ""},
            {kBoss, {.enabled = false}, On(2024, 5, 12), ""},
        });
}

TEST_P(Alerts, SaleOrdersNotDeliveredWholeFromTheirDeliveryDate)
{
    Expect("TalSale", "SPalSale", {"slOrderNo", "customerNameBrief", "orgName", "total", "deposit", "diffDays"},
           {
               {kBoss, {}, On(2024, 5, 4), ""},
               {kBoss, {}, On(2024, 5, 5), "SO-3|甲|二店|200|0|0"},
               {kBoss, {}, On(2024, 5, 6), "SO-3|甲|二店|200|0|1; SO-1|甲|一店|500|100|0"},
               {kBoss, {.days = "1"}, On(2024, 5, 6), "SO-3|甲|二店|200|0|1"},
               {kBoss, {.amount = "200"}, On(2024, 5, 6), "SO-1|甲|一店|500|100|0"},
               {kBoss, {.onlyOwn = true}, On(2024, 5, 30), ""},
               {kRegion, {.onlyOwn = true}, On(2024, 5, 30), ""},
               {kRegion, {}, On(2024, 5, 30), "SO-3|甲|二店|200|0|25"},
               {kClerk, {.enabled = false}, On(2024, 5, 30), ""},
           });
}

TEST_P(Alerts, ReceivablesFromTheDeliveryAndItsDaysToPay)
{
    Expect("TalGathering", "SPalGathering", {"deliveryNo", "diffDays"},
           {
               {kBoss,
                {},
                On(2024, 5, 12),
                "{SD3}|SD-3|甲|2024-05-06|二店|100|0|100|0|0|6; {SD4}|SD-4|甲|2024-05-07|总部|120|20|100|0|5|0",
                {"deliveryID", "deliveryNo", "customerNameBrief", "dateDelivered", "orgName", "amountBilled",
                 "amountGathered", "amountReceivable", "amountRejected", "gatheringLimit", "diffDays"}},
               {kBoss, {}, On(2024, 5, 5), ""},
               {kBoss, {}, On(2024, 5, 6), "SD-3|0"},
               {kBoss, {}, On(2024, 5, 13), "SD-1|0; SD-3|7; SD-4|1"},
               {kBoss, {.days = "-1"}, On(2024, 5, 11), "SD-3|5; SD-4|-1"},
               {kBoss, {.days = "-1"}, On(2024, 5, 12), "SD-1|-1; SD-3|6; SD-4|0"},
               {kBoss, {.amount = "100"}, On(2024, 5, 13), "SD-1|0"},
               {kBoss, {.amount = "99.99"}, On(2024, 5, 13), "SD-1|0; SD-3|7; SD-4|1"},
               {kClerk, {.onlyOwn = true}, On(2024, 5, 12), ""},
               {kClerk, {.onlyOwn = true}, On(2024, 5, 13), "SD-1|0"},
               {kRegion, {}, On(2024, 5, 13), "SD-3|7"},
               {kBoss, {.enabled = false}, On(2024, 5, 13), ""},
           });
}

TEST_P(Alerts, DistributionDeliveriesStillUnderWayAfterTheirDaysOnTheRoadForTheSenderAndTheReceiver)
{
    Expect("TalDistribution", "SPalDistribution", {"deliveryNo", "diffDays"},
           {
               {kBoss,
                {},
                On(2024, 5, 8),
                "{DD1}|DD-1|2024-05-05|总部|二店|80|3|0; {DD3}|DD-3|2024-05-07|总部|一店|40|1|0",
                {"deliveryID", "deliveryNo", "dateDelivered", "orgNameFrom", "orgNameTo", "totalDelivered",
                 "underwayDays", "diffDays"}},
               {kBoss, {}, On(2024, 5, 7), ""},
               {kBoss, {.days = "-1"}, On(2024, 5, 7), "DD-1|-1; DD-3|-1"},
               {kBoss, {.days = "2"}, On(2024, 5, 9), ""},
               {kBoss, {.days = "2"}, On(2024, 5, 10), "DD-1|2; DD-3|2"},
               {kBoss, {.onlyOwn = true}, On(2024, 5, 8), "DD-1|0; DD-3|0"},
               {kClerk, {.onlyOwn = true}, On(2024, 5, 8), "DD-3|0"},
               {kRegion, {.onlyOwn = true}, On(2024, 5, 8), ""},
               {kRegion, {}, On(2024, 5, 8), "DD-1|0"},
               {kBoss, {.enabled = false}, On(2024, 5, 8), ""},
           });
}

TEST_P(Alerts, StockUnderItsMinimumUnderZeroAndSizesMissingFromARunInTheWatchedWarehouses)
{
    const QStringList stock{"warehouseName", "productNo", "productName", "qty", "minQty"};
    const QDate today = On(2024, 5, 8);
    Expect("TalLowInventory", "SPalLowInventory", stock + QStringList{"subQty"},
           {
               {kBoss,
                {},
                today,
                "总仓|T100-01|衬衫红M|6|8|2; 一店仓|T100-01|衬衫红M|-2|1|3; 二店仓|T100-01|衬衫红M|1|2|1"},
               {kBoss, {.onlyOwn = true}, today, "总仓|T100-01|衬衫红M|6|8|2"},
               {kClerk, {.onlyOwn = true}, today, "一店仓|T100-01|衬衫红M|-2|1|3"},
               {kRegion, {.onlyOwn = true}, today, ""},
               {kRegion, {}, today, "二店仓|T100-01|衬衫红M|1|2|1"},
               {kBoss, {.enabled = false}, today, ""},
           });
    Expect("TalNegativeInventory", "SPalNegativeInventory", stock,
           {
               {kBoss,
                {},
                today,
                "总仓|J200-01|夹克蓝M|-1|0; 一店仓|J200-01|夹克蓝M|-1|0; 一店仓|T100-01|衬衫红M|-2|1; "
                "二店仓|T100-02|衬衫红L|-1|0"},
               {kClerk, {.onlyOwn = true}, today, "一店仓|J200-01|夹克蓝M|-1|0; 一店仓|T100-01|衬衫红M|-2|1"},
               {kRegion, {}, today, "二店仓|T100-02|衬衫红L|-1|0"},
               {kBoss, {.enabled = false}, today, ""},
           });
    // A run is one style in one colour: the blue shirt is whole in its one size, and a jacket that no warehouse
    // holds has no run to break.
    Expect("TalDiscreteSizes", "SPalDiscreteSizes", stock,
           {
               {kBoss,
                {},
                today,
                "总仓|T100-03|衬衫红XL|0|0; 一店仓|T100-01|衬衫红M|-2|1; 一店仓|T100-03|衬衫红XL|0|0; "
                "二店仓|T100-02|衬衫红L|-1|0; 二店仓|T100-03|衬衫红XL|0|0"},
               {kBoss, {.onlyOwn = true}, today, "总仓|T100-03|衬衫红XL|0|0"},
               {kRegion, {}, today, "二店仓|T100-02|衬衫红L|-1|0; 二店仓|T100-03|衬衫红XL|0|0"},
               {kClerk, {.enabled = false}, today, ""},
           });
}

TEST_P(Alerts, BirthdaysFromTodayWithinTheDaysAcrossTheNewYear)
{
    Expect(
        "TalBirthdays", "SPalBirthdays", {"vipNo", "diffDays"},
        {
            {kBoss,
             {.days = "7"},
             On(2024, 12, 28),
             "{V01}|V01|王一|250|女|1990-12-31|-3|2024-05-06|一店|女士; {V02}|V02|李二|0|男|1985-01-02|-5||一店|先生",
             {"vipID", "vipNo", "name", "totalConsumed", "sex", "dob", "diffDays", "dateLastConsumed", "orgName",
              "title"}},
            {kBoss, {.days = "2"}, On(2024, 12, 28), ""},
            {kBoss, {.days = "3"}, On(2024, 12, 28), "V01|-3"},
            {kBoss, {}, On(2025, 1, 1), ""},
            {kBoss, {}, On(2025, 1, 2), "V02|0"},
            {kBoss, {}, On(2024, 2, 28), ""},
            {kBoss, {}, On(2024, 2, 29), "V04|0"},
            {kBoss, {}, On(2025, 2, 28), "V04|0"},
            {kBoss, {.days = "1"}, On(2025, 2, 27), "V04|-1"},
            {kBoss, {.onlyOwn = true}, On(2024, 12, 31), ""},
            {kClerk, {.onlyOwn = true}, On(2024, 12, 31), "V01|0"},
            {kRegion, {}, On(2024, 5, 7), "V03|0"},
            {kBoss, {.enabled = false}, On(2024, 5, 7), ""},
        });
}

TEST_P(Alerts, AreTheLoginsOwnAndComeOverTheWireOnTheServersDay)
{
    Set("TalSale", kClerk, {.onlyOwn = true});
    // As the alert list calls them: the procedure's name, two blanks, the user and the message number.
    const int late = static_cast<int>(On(2024, 5, 6).daysTo(QDate::currentDate()));
    EXPECT_EQ(Select(*m_clerk, "SPalSale  '{U-CLERK}','0000'"),
              QString("{SO1}|SO-1|甲|2024-05-01|2024-05-06|一店|500|100|%1").arg(late));
    for (const QString procedure :
         {"SPalProcurement", "SPalSale", "SPalGathering", "SPalDistribution", "SPalLowInventory",
          "SPalNegativeInventory", "SPalDiscreteSizes", "SPalBirthdays"}) {
        EXPECT_EQ(Refusal(*m_clerk, procedure + "  '{U-BOSS}','0000'"), "报表 " + procedure + " 只能以登录的用户查询");
        EXPECT_EQ(Refusal(*m_nobody, procedure + "  '{U-CLERK}','0000'"), "请先登录，再查询报表");
    }
}

TEST_P(Alerts, SettingsAreWrittenByTheirOwnUserAlone)
{
    Set("TalSale", kBoss, {.days = "5"});
    Set("TalSale", kClerk, {.days = "3"});
    const QString stored = "select UserID, days from TalSale order by UserID";
    ASSERT_EQ(Select(*m_admin, stored), "{U-BOSS}|5; {U-CLERK}|3");

    const QString insert =
        "Insert Into %1 (UserID,AspID,isEnabled,isOnlyThisOrg,days) Values ('%2','Acme','1','0','7')";
    const std::tuple<wire::Connection*, QStringList, QString> refused[] = {
        {m_boss.get(), {"Delete From TalSale where UserID='{U-CLERK}' And AspID='Acme'"}, "只能修改自己的报警设置"},
        {m_boss.get(), {"Update TalSale Set days=9 Where UserID='{U-CLERK}'"}, "只能修改自己的报警设置"},
        // The boss's own row is among those that the statement selects, and the clerk's too.
        {m_boss.get(), {"Update TalSale Set days=9"}, "只能修改自己的报警设置"},
        {m_boss.get(), {"Update TalSale Set isEnabled=0 Where days=3"}, "只能修改自己的报警设置"},
        {m_boss.get(), {insert.arg("TalBirthdays", kRegion)}, "只能修改自己的报警设置"},
        // The own row's change is undone with the rest of the batch.
        {m_boss.get(),
         {"Delete From TalSale where UserID='{U-BOSS}'", "Delete From TalSale where UserID='{U-CLERK}'"},
         "只能修改自己的报警设置"},
        // Each user sets their own, the administrator too.
        {m_admin.get(), {"Delete From TalSale where UserID='{U-BOSS}'"}, "只能修改自己的报警设置"},
        {m_admin.get(), {insert.arg("TalDistribution", kRegion)}, "只能修改自己的报警设置"},
        {m_nobody.get(), {insert.arg("TalBirthdays", kBoss)}, "请先登录，再修改报警设置"},
    };
    for (const auto& [connection, statements, reason] : refused) {
        SCOPED_TRACE(statements.join("; ").toStdString());
        EXPECT_EQ(BatchRefusal(*connection, statements), reason);
    }
    EXPECT_EQ(Select(*m_admin, stored), "{U-BOSS}|5; {U-CLERK}|3");
    EXPECT_EQ(Select(*m_admin, "select count(*) from TalBirthdays"), "0");
    EXPECT_EQ(Select(*m_admin, "select count(*) from TalDistribution"), "0");

    // Rows of the own user pass, by every kind of write; a statement that selects no other user's row is no one
    // else's business.
    EXPECT_EQ(BatchRefusal(*m_boss,
                           {"Update TalSale Set days=6 Where UserID='{U-BOSS}'",
                            "Update TalSale Set days=1 Where UserID='{U-NOBODY}'", insert.arg("TalBirthdays", kBoss)}),
              "");
    EXPECT_EQ(BatchRefusal(*m_admin, {insert.arg("TalBirthdays", "{U-ADMIN}")}), "");
    EXPECT_EQ(BatchRefusal(*m_clerk, {"Delete From TalSale where UserID='{U-CLERK}'"}), "");
    EXPECT_EQ(Select(*m_admin, stored), "{U-BOSS}|6");
    EXPECT_EQ(Select(*m_admin, "select UserID from TalBirthdays order by UserID"), "{U-ADMIN}; {U-BOSS}");
}

PELLORA_ON_BOTH_DATABASES(Alerts);

/// The sample chain, as its buyer and its shop manager see it on the day it was made.
class SampleChainAlerts : public ServedTenants {};

TEST_P(SampleChainAlerts, EachKindHasRowsForTheBuyerOrTheShopManagerWithACaptionForEachField)
{
    const QDate today(2024, 5, 7);
    seed::AddSampleChain(*m_store, "Acme", "Secret-1", today);
    std::unique_ptr<Database> database = m_store->Open(u"Acme");
    const auto userID = [&](const QString& login) {
        return database->Query("SELECT userID FROM TscUsers WHERE userName = ?", {login}, {{.name = "userID"}})
            .At(0, 0);
    };
    const QSet<QString> captioned = Captioned();

    Writer writer(*database, Product::Get().Schemas().others, "Acme");
    const auto rows = [&](const QString& procedure, const QString& login) {
        const Value user = userID(login);
        ProcedureCall call{writer, *m_store, {user, "0000"}, user};
        call.today = today;
        const Table found = Product::Get().GetProcedures().Run(procedure, call);
        for (const Field& field : found.Fields())
            EXPECT_TRUE(captioned.contains(field.name.toLower())) << (procedure + ": " + field.name).toStdString();
        for (int row = 0; row < found.RowCount(); ++row)
            EXPECT_FALSE(found.At(row, 0).Text().isEmpty()) << procedure.toStdString();
        return found.RowCount();
    };
    // The head office's buyer watches the whole chain; the shop manager watches the shop.
    for (const QString procedure : {"SPalProcurement", "SPalSale", "SPalGathering", "SPalDistribution"})
        EXPECT_GT(rows(procedure, seed::kBuyer), 0) << procedure.toStdString();
    for (const QString procedure : {"SPalLowInventory", "SPalNegativeInventory", "SPalDiscreteSizes", "SPalBirthdays"})
        EXPECT_GT(rows(procedure, seed::kShopManager), 0) << procedure.toStdString();
    EXPECT_EQ(rows("SPalProcurement", seed::kShopManager), 0) << "the shop orders nothing itself";
    EXPECT_GT(rows("SPalNegativeInventory", seed::kBuyer), 0) << "the shop is in the chain";
}

PELLORA_ON_BOTH_DATABASES(SampleChainAlerts);

} // namespace
} // namespace pellora::server::testing
