/*
 * Fills the test databases with the books the header sets out, so that figures worked out by hand
 * can be compared with what the reports return. Master rows go in first, then the bills in the
 * order of their dates, because receipts must bring in the stock that later bills move, and a
 * return names a bill stored before it. Bills and till sales are described as values, turned into
 * statements and run in Acme. A second tenant then gets a few rows under the same keys, which
 * makes a report that mixes tenants show wrong figures.
 */
#include "tests/server/reports/analysis_books.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {
namespace {

// The line values of every priced bill follow this order: '{P1}','{UJ}',10,40,0,100 is ten pieces
// at 40 with no tax, and a discount of 100 leaves the price whole. The two returns append their
// own columns at the end.
const QString kPricedLine = "productID,unitID,qty,unitPrice,taxRate,discount";

// Every receipt is from the one supplier {SP}. The supplier return below refers to {PR1} by its
// number PR-1 too, so NumberOf has to go on giving that number.
StoredBill Receipt(const QString& id, const QString& date, const QString& organisation, const QString& warehouse,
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

// The operator is put in without quotes, unlike the other values, so that a caller can pass Null.
// A key must therefore bring its own quotes, as "'{E1}'" does.
StoredBill Delivery(const QString& id, const QString& date, const QString& organisation, const QString& warehouse,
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
    ReportHarness::SetUp();
    // A fatal assertion leaves only the function it stands in, so a failed base set-up comes back
    // here and would otherwise run on into statements without a working connection.
    if (HasFatalFailure())
        return;
    // Both pairs of date names are needed, since some reports call their period @dateBegin and
    // @dateEnd and the sale analysis @dateStarted and @dateTo. A case overrides only what it is
    // about.
    m_defaults.insert({{"@aspID", "Acme"},
                       {"@dateBegin", "2025-06-02"},
                       {"@dateEnd", "2025-06-15"},
                       {"@dateStarted", "2025-06-02"},
                       {"@dateTo", "2025-06-15"},
                       {"@warehouseType", "2"}});

    // The prefix builds three column names, so "class" gives classID, classNo and className. It
    // serves only tables that keep to this pattern and need no further column, which is why the
    // sizes have a statement of their own.
    const auto code = [](const QString& table, const QString& prefix, const QString& key, const QString& number,
                         const QString& name) {
        return QString("Insert Into %1 (%2ID,aspID,%2No,%2Name) Values ('%3','Acme','%4','%5')")
            .arg(table, prefix, key, number, name);
    };
    // The chain comes first because the employee and the VIP added below belong to its shop {S2}.
    QStringList master = AcmeChain();
    master += {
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
    // Numbers the sizes M 1, L 2, 38 3, 39 4 and 40 5. Sorted as text, 38 would come before L and
    // L before M, so a report that ignores orderBy is found out.
    int order = 0;
    for (const auto& [key, name] :
         {std::pair{"{M}", "M"}, {"{L}", "L"}, {"{Z38}", "38"}, {"{Z39}", "39"}, {"{Z40}", "40"}})
        master << QString(
                      "Insert Into TbsSizes (SizeID,aspID,SizeNo,SizeName,orderBy) Values ('%1','Acme','%2','%2',%3)")
                      .arg(key, name)
                      .arg(++order);
    // Red is shared by two sizes and M by two colours, so a condition on colour and one on size
    // pick different products: red is P1 and P2, M is P1 and P3.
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

    // Item 0003 is the third line of PR-1, the five pieces of P3, of which one goes back.
    const StoredBill supplierReturn{"TprRejects",
                                    "rejectID",
                                    "{PJ1}",
                                    "rejectNo,dateRejected,orgID,warehouseID,supplierID",
                                    "'PJ-1','2025-06-03','{S1}','{W1}','{SP}'",
                                    kPricedLine + ",receivalID,receivalNo,paItemNo",
                                    {"'{P3}','{UJ}',1,40,0,100,'{PR1}','PR-1','0003'"}};
    // Leaves the chain's total as it was but puts a product of ST1 into W2, so that both
    // warehouses hold that style and a grouping by class and warehouse has three rows, not two.
    const StoredBill transfer{"TstStockTransfer",
                              "stID",
                              "{TF1}",
                              "stNo,dateTransfered,orgID,warehouseIDout,warehouseIDin",
                              "'ST-1','2025-06-04','{S1}','{W1}','{W2}'",
                              "productID,unitID,qty,stockPrice",
                              {"'{P1}','{UJ}',2,40"}};
    // One piece short and one over: the total stays 18, while a loss and a profit must each show
    // in their own column. The book quantity of 6 is what PR-2 brought.
    const StoredBill count{"TstInventoryAdjust",
                           "iaID",
                           "{IA1}",
                           "iaNo,dateAdjusted,orgID,warehouseID",
                           "'IA-1','2025-06-05','{S2}','{W2}'",
                           "productID,unitID,qtyAccount,qtyAct",
                           {"'{P4}','{UJ}',6,5", "'{P5}','{UJ}',6,7"}};
    // The quantity and price are stored as positive numbers; it is the reports that count them as
    // -1 and -80. Item 0001 is the line of P1 in SD-1.
    const StoredBill saleReturn{"TslRejects",
                                "rejectID",
                                "{SR1}",
                                "rejectNo,dateRejected,orgID,warehouseID,customerID,operator",
                                "'SR-1','2025-06-10','{S1}','{W1}','{C1}','{E1}'",
                                kPricedLine + ",deliveryID,sdItemNo",
                                {"'{P1}','{UJ}',1,80,0,100,'{SD1}','0001'"}};
    // Were this bill counted, P3 would stand at 3 instead of 4 and the pieces sold at 11 instead
    // of 10.
    StoredBill open = Delivery("{SD3}", "2025-06-12", "{S1}", "{W1}", "{C2}", "'{E1}'", {"'{P3}','{UJ}',1,80,0,100"});
    open.audited = false;
    for (const StoredBill& bill : {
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

    // Stands between the two groups of bills to keep the order of dates. The count of 5 June took
    // P4 as 6 on the books, which holds only while this sale comes after it.
    Run(Statements(TillSale{"{TS1}",
                            "2025-06-06 10:00:00",
                            "{S2}",
                            "{W2}",
                            "{E2}",
                            "{E2}",
                            "{V1}",
                            {{"{P4}", 1, 200, 200}, {"{P6}", 2, 200, 200}}}));
    Run(*m_admin, Statements("Acme", saleReturn));
    // The empty VIP gives the customer grouping a till sale that belongs to nobody.
    Run(Statements(
        TillSale{"{TS2}", "2025-06-11 15:00:00", "{S1}", "{W1}", "{E1}", "{E1}", "", {{"{P2}", 1, 100, 100}}}));
    // SD-2 has no operator, which gives the employee grouping its row for sales without one.
    for (const StoredBill& bill :
         {Delivery("{SD2}", "2025-06-12", "{S2}", "{W2}", "{C2}", "Null", {"'{P5}','{UJ}',2,150,0,100"}), open})
        Run(*m_admin, Statements("Acme", bill));

    // The same keys in another tenant: a query that joins by key and forgets aspID would find
    // these rows as well.
    const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
    Run(*other, {"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{S1}','Other','S1','一店')",
                 "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                 "('{W1}','Other','W1','一店仓')",
                 "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values "
                 "('{C1}','Other','01','甲')",
                 "Insert Into TbsProducts (productID,aspID,productNo,productName) Values "
                 "('{P1}','Other','T100-01','衬衫红M')"});
    // Nine pieces come in and the delivery below takes all nine out, so the final stock could not
    // betray a leak between tenants, but the movements, the sales and the stock of 4 June could.
    // The unit is null because this tenant has none.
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

} // namespace pellora::server::testing
