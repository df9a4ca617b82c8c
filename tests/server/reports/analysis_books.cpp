#include "tests/server/reports/analysis_books.h"

#include "server/service/product.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

using namespace std::chrono_literals;

/// A bill as a client saves it: its header's further columns and values, then its lines' columns and each line's
/// values, and at last its audit, unless it is left open. Its number is its key without braces, with a dash.
struct Bill {
    QString header;
    QString key;
    QString id;
    QString columns;
    QString values;
    QString lineColumns;
    QStringList lines;
    bool audited = true;
};

QStringList Statements(const QString& tenant, const Bill& bill)
{
    QStringList batch{QString("Insert Into %1 (%2,aspID,%3) Values ('%4','%5',%6)")
                          .arg(bill.header, bill.key, bill.columns, bill.id, tenant, bill.values)};
    // The returns' lines are "TslRejectDetails" and "TprRejectDetails".
    const QString lineTable = QString(bill.header).replace("Rejects", "Reject") + "Details";
    for (int item = 0; item < bill.lines.size(); ++item)
        batch << QString("Insert Into %1 (%2,itemNo,%3) Values ('%4','%5',%6)")
                     .arg(lineTable, bill.key, bill.lineColumns, bill.id)
                     .arg(item + 1, 4, 10, QChar('0'))
                     .arg(bill.lines[item]);
    if (bill.audited)
        batch << QString("Update %1 Set status='C' Where %2='%3'").arg(bill.header, bill.key, bill.id);
    return batch;
}

QString NumberOf(const QString& key)
{
    return QString(key).remove('{').remove('}').insert(2, '-');
}

const QString kPricedLine = "productID,unitID,qty,unitPrice,taxRate,discount";

Bill Receipt(const QString& id, const QString& date, const QString& organisation, const QString& warehouse,
             const QStringList& lines)
{
    return {"TprReceival",
            "receivalID",
            id,
            "receivalNo,receivalDate,orgID,warehouseID,supplierID",
            QString("'%1','%2','%3','%4','{SP}'").arg(NumberOf(id), date, organisation, warehouse),
            kPricedLine,
            lines};
}

Bill Delivery(const QString& id, const QString& date, const QString& organisation, const QString& warehouse,
              const QString& customer, const QString& operatorKey, const QStringList& lines)
{
    return {
        "TslDelivery",
        "deliveryID",
        id,
        "deliveryNo,dateDelivered,orgID,warehouseID,customerID,operator",
        QString("'%1','%2','%3','%4','%5',%6").arg(NumberOf(id), date, organisation, warehouse, customer, operatorKey),
        kPricedLine,
        lines};
}

} // namespace

void AnalysisBooks::SetUp()
{
    ServedTenants::SetUp();
    if (HasFatalFailure())
        return;
    m_admin = Connect(m_a, "Acme");
    m_clerk = Connect(m_a, "Acme");

    for (const QString tenant : {"Acme", "Other"})
        ServerWrites(tenant, [&](Writer& writer) {
            ASSERT_TRUE(writer.Update(writer.TableNamed(u"TssConfiguration"), tenant,
                                      {{"ClosingYear", qint64(20)}, {"ClosingMonth", qint64(1)}}));
        });
    ServerWrites("Acme", [](Writer& writer) {
        writer.Insert(writer.TableNamed(u"TscUsers"),
                      {{"userID", "{U-ADMIN}"}, {"userName", "admin"}, {"isAdmin", true}});
        writer.Insert(writer.TableNamed(u"TscUsers"),
                      {{"userID", "{U-CLERK}"}, {"userName", "clerk"}, {"empID", "{E1}"}});
    });
    LogIn(*m_admin, "admin", "{U-ADMIN}");
    LogIn(*m_clerk, "clerk", "{U-CLERK}");

    const auto code = [](const QString& table, const QString& prefix, const QString& key, const QString& number,
                         const QString& name) {
        return QString("Insert Into %1 (%2ID,aspID,%2No,%2Name) Values ('%3','Acme','%4','%5')")
            .arg(table, prefix, key, number, name);
    };
    QStringList master{
        "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TH}','Acme','H','总部级')",
        "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TR}','Acme','R','区域级')",
        "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TS}','Acme','S','门店级')",
        "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W0}','Acme','W0','总仓')",
        "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','W1','一店仓')",
        "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','W2','二店仓')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,orgTypeID,warehouseID) Values "
        "('{H}','Acme','H','总部','{TH}','{W0}')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID,warehouseID) Values "
        "('{S1}','Acme','S1','一店','{H}','{TS}','{W1}')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID) Values "
        "('{R}','Acme','R','华南区','{H}','{TR}')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID,warehouseID) Values "
        "('{S2}','Acme','S2','二店','{R}','{TS}','{W2}')",
        "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E1}','Acme','E1','店员甲','{S1}')",
        "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E2}','Acme','E2','店员乙','{S2}')",
        "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
        "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C2}','Acme','02','乙')",
        "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name,orgID) Values ('{V1}','Acme','V001','王芳','{S2}')",
        "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values ('{SP}','Acme','01','甲厂')",
        "Insert Into TbsUnits (UnitID,aspID,UnitNo,UnitName) Values ('{UJ}','Acme','01','件')",
        code("TbsClasses", "class", "{K1}", "01", "上装"),
        code("TbsClasses", "class", "{K2}", "02", "鞋类"),
        code("TbsGroups", "group", "{G1}", "01", "服装码"),
        code("TbsGroups", "group", "{G2}", "02", "鞋码"),
        code("TbsBrands", "brand", "{B1}", "01", "甲牌"),
        code("TbsBrands", "brand", "{B2}", "02", "乙牌"),
        code("TbsIngredients", "ingredient", "{I1}", "01", "棉"),
        code("TbsIngredients", "ingredient", "{I2}", "02", "皮"),
        code("TbsSeasons", "season", "{SE1}", "01", "春夏"),
        code("TbsSeasons", "season", "{SE2}", "02", "秋冬"),
        code("TbsColors", "color", "{RED}", "01", "红"),
        code("TbsColors", "color", "{BLU}", "02", "蓝"),
        code("TbsColors", "color", "{BLK}", "03", "黑"),
        "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,groupID,brandID,ingredientID,year,gender,"
        "seasonID,clothCode,costPrice,purchasePrice) Values "
        "('{ST1}','Acme','T100','衬衫','{K1}','{G1}','{B1}','{I1}','2024',1,'{SE1}','C1',40,50)",
        "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,groupID,brandID,ingredientID,year,gender,"
        "seasonID,clothCode,costPrice,purchasePrice) Values "
        "('{ST2}','Acme','X200','跑鞋','{K2}','{G2}','{B2}','{I2}','2025',2,'{SE2}','C2',100,120)",
    };
    int order = 0;
    for (const auto& [key, name] :
         {std::pair{"{M}", "M"}, {"{L}", "L"}, {"{Z38}", "38"}, {"{Z39}", "39"}, {"{Z40}", "40"}})
        master << QString(
                      "Insert Into TbsSizes (SizeID,aspID,SizeNo,SizeName,orderBy) Values ('%1','Acme','%2','%2',%3)")
                      .arg(key, name)
                      .arg(++order);
    for (const auto& [key, number, name, style, colour, size] :
         {std::tuple{"{P1}", "T100-01", "衬衫红M", "{ST1}", "{RED}", "{M}"},
          {"{P2}", "T100-02", "衬衫红L", "{ST1}", "{RED}", "{L}"},
          {"{P3}", "T100-03", "衬衫蓝M", "{ST1}", "{BLU}", "{M}"},
          {"{P4}", "X200-01", "跑鞋黑38", "{ST2}", "{BLK}", "{Z38}"},
          {"{P5}", "X200-02", "跑鞋黑39", "{ST2}", "{BLK}", "{Z39}"},
          {"{P6}", "X200-03", "跑鞋黑40", "{ST2}", "{BLK}", "{Z40}"}})
        master << QString(
                      "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) "
                      "Values ('%1','Acme','%2','%3','%4','%5','%6','{UJ}')")
                      .arg(key, number, name, style, colour, size);
    Run(*m_admin, master);

    const Bill supplierReturn{"TprRejects",
                              "rejectID",
                              "{PJ1}",
                              "rejectNo,dateRejected,orgID,warehouseID,supplierID",
                              "'PJ-1','2025-06-03','{S1}','{W1}','{SP}'",
                              kPricedLine + ",receivalID,receivalNo,paItemNo",
                              {"'{P3}','{UJ}',1,40,0,100,'{PR1}','PR-1','0003'"}};
    const Bill transfer{"TstStockTransfer",
                        "stID",
                        "{TF1}",
                        "stNo,dateTransfered,orgID,warehouseIDout,warehouseIDin",
                        "'ST-1','2025-06-04','{S1}','{W1}','{W2}'",
                        "productID,unitID,qty,stockPrice",
                        {"'{P1}','{UJ}',2,40"}};
    const Bill count{"TstInventoryAdjust",
                     "iaID",
                     "{IA1}",
                     "iaNo,dateAdjusted,orgID,warehouseID",
                     "'IA-1','2025-06-05','{S2}','{W2}'",
                     "productID,unitID,qtyAccount,qtyAct",
                     {"'{P4}','{UJ}',6,5", "'{P5}','{UJ}',6,7"}};
    const Bill saleReturn{"TslRejects",
                          "rejectID",
                          "{SR1}",
                          "rejectNo,dateRejected,orgID,warehouseID,customerID,operator",
                          "'SR-1','2025-06-10','{S1}','{W1}','{C1}','{E1}'",
                          kPricedLine + ",deliveryID,sdItemNo",
                          {"'{P1}','{UJ}',1,80,0,100,'{SD1}','0001'"}};
    Bill open = Delivery("{SD3}", "2025-06-12", "{S1}", "{W1}", "{C2}", "'{E1}'", {"'{P3}','{UJ}',1,80,0,100"});
    open.audited = false;
    for (const Bill& bill : {
             Receipt("{PR1}", "2025-06-02", "{S1}", "{W1}",
                     {"'{P1}','{UJ}',10,40,0,100", "'{P2}','{UJ}',10,40,0,100", "'{P3}','{UJ}',5,40,0,100"}),
             Receipt("{PR2}", "2025-06-02", "{S2}", "{W2}",
                     {"'{P4}','{UJ}',6,100,0,100", "'{P5}','{UJ}',6,100,0,100", "'{P6}','{UJ}',6,100,0,100"}),
             supplierReturn,
             transfer,
             count,
             Delivery("{SD1}", "2025-06-05", "{S1}", "{W1}", "{C1}", "'{E1}'",
                      {"'{P1}','{UJ}',3,80,0,100", "'{P2}','{UJ}',2,80,0,100"}),
         })
        Run(*m_admin, Statements("Acme", bill));

    // A till sale as the till uploads it: the header by position, then its lines, in one batch.
    const auto sell = [&](const QString& key, const QString& moment, const QString& organisation,
                          const QString& warehouse, const QString& seller, const QString& vip,
                          const std::vector<std::pair<QString, int>>& lines, int price) {
        int quantity = 0;
        for (const auto& line : lines)
            quantity += line.second;
        QStringList batch{QString("Insert Into TrtSale Values ('%1','Acme','%2',%3,'%4','%5','%4','%4','%6','%7','',"
                                  "%8,0,0,0,0,0,0,0,0,0,0,0,0,Null,'','admin',GetDate(),'C')")
                              .arg(key, NumberOf(key), vip, seller, moment, organisation, warehouse)
                              .arg(quantity)};
        int item = 0;
        for (const auto& [product, qty] : lines)
            batch << QString("Insert Into TrtSaleDetails Values ('%1','%2','%3','',%4,0,0,%5,%5,%5,100,'','N')")
                         .arg(key)
                         .arg(++item, 4, 10, QChar('0'))
                         .arg(product)
                         .arg(qty)
                         .arg(price);
        Run(*m_admin, batch);
    };
    sell("{TS1}", "2025-06-06 10:00:00", "{S2}", "{W2}", "{E2}", "'{V1}'", {{"{P4}", 1}, {"{P6}", 2}}, 200);
    Run(*m_admin, Statements("Acme", saleReturn));
    sell("{TS2}", "2025-06-11 15:00:00", "{S1}", "{W1}", "{E1}", "Null", {{"{P2}", 1}}, 100);
    for (const Bill& bill :
         {Delivery("{SD2}", "2025-06-12", "{S2}", "{W2}", "{C2}", "Null", {"'{P5}','{UJ}',2,150,0,100"}), open})
        Run(*m_admin, Statements("Acme", bill));

    const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
    Run(*other, {"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{S1}','Other','S1','一店')",
                 "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                 "('{W1}','Other','W1','一店仓')",
                 "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values "
                 "('{C1}','Other','01','甲')",
                 "Insert Into TbsProducts (productID,aspID,productNo,productName) Values "
                 "('{P1}','Other','T100-01','衬衫红M')"});
    Run(*other, Statements("Other", {"TstStockIn",
                                     "siID",
                                     "{SI1}",
                                     "siNo,dateIn,orgID,warehouseID",
                                     "'SI-1','2025-06-03','{S1}','{W1}'",
                                     "productID,unitID,qtyIn,stockPrice",
                                     {"'{P1}',null,9,40"}}));
    Run(*other, Statements("Other", {"TslDelivery",
                                     "deliveryID",
                                     "{SD1}",
                                     "deliveryNo,dateDelivered,orgID,warehouseID,customerID",
                                     "'SD-1','2025-06-05','{S1}','{W1}','{C1}'",
                                     kPricedLine,
                                     {"'{P1}',null,9,80,0,100"}}));
}

Table AnalysisBooks::Report(wire::Connection& connection, const QString& procedure, const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << "'" + QString(argument).replace("'", "''") + "'";
    return connection.Call<wire::Rows>(wire::Query{procedure + " " + quoted.join(",")}, 30s).table;
}

QString AnalysisBooks::Refusal(wire::Connection& connection, const QString& procedure, const QStringList& arguments)
{
    try {
        Report(connection, procedure, arguments);
    } catch (const wire::RefusedError& error) {
        return error.Message();
    }
    return {};
}

void AnalysisBooks::LogIn(wire::Connection& connection, const QString& user, const QString& userID)
{
    Run(connection, {QString("Update TscUsers Set lastSucceded=getDate() Where userID='%1'").arg(userID),
                     QString("Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','%1','pc')")
                         .arg(user)});
}

void AnalysisBooks::Run(wire::Connection& connection, const QStringList& statements)
{
    connection.Call<wire::Done>(wire::Batch{statements}, kAnswerLimit);
}

void AnalysisBooks::ServerWrites(const QString& tenant, const std::function<void(Writer&)>& work)
{
    std::unique_ptr<Database> database = m_store->Open(tenant);
    Writer writer(*database, Product::Get().Schemas().others, tenant, Writer::Author::Server);
    Transaction transaction(*database);
    work(writer);
    transaction.Commit();
}

} // namespace pellora::server::testing
