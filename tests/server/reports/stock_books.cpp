/*
 * Builds the books that the stock reports are tested against. Three helpers put a bill's arguments
 * into a StoredBill: table, key column and key, then the header's columns and values and the
 * lines' columns and values as SQL text. SetUp stores the master data first and then runs each
 * bill's statements on the admin connection, one bill after another, since the value of what
 * leaves a warehouse depends on what entered it before. Last it stores rows with the same keys for
 * a second tenant, "Other".
 */
#include "tests/server/reports/stock_books.h"

namespace pellora::server::testing {
namespace {

// The header's values must stand in the order of the column names, as must the values within each
// string of lines: "'{P1}','{UJ}',10,40" is 10 pieces of P1 at 40.
StoredBill StockIn(const QString& id, const QString& number, const QString& date, const QString& organisation,
                   const QString& warehouse, const QStringList& lines)
{
    return {"TstStockIn",
            "siID",
            id,
            "siNo,dateIn,orgID,warehouseID",
            QString("'%1','%2','%3','%4'").arg(number, date, organisation, warehouse),
            "productID,unitID,qtyIn,stockPrice",
            lines};
}

StoredBill StockOut(const QString& id, const QString& number, const QString& date, const QString& organisation,
                    const QString& warehouse, const QString& employee, const QStringList& lines)
{
    // %5 has no quotes of its own, unlike the other values, so the caller passes either a quoted
    // key such as "'{E1}'" or the bare word null.
    return {"TstStockOut",
            "soID",
            id,
            "soNo,dateOut,orgID,warehouseID,operator",
            QString("'%1','%2','%3','%4',%5").arg(number, date, organisation, warehouse, employee),
            "productID,unitID,qtyOut,stockPrice",
            lines};
}

// The sending warehouse comes before the receiving one. The organisation is that of the bill, and
// the reports' scope follows it even where the other warehouse belongs elsewhere.
StoredBill Transfer(const QString& id, const QString& number, const QString& date, const QString& organisation,
                    const QString& from, const QString& into, const QStringList& lines)
{
    return {"TstStockTransfer",
            "stID",
            id,
            "stNo,dateTransfered,orgID,warehouseIDout,warehouseIDin",
            QString("'%1','%2','%3','%4','%5'").arg(number, date, organisation, from, into),
            "productID,unitID,qty,stockPrice",
            lines};
}

} // namespace

void StockBooks::SetUp()
{
    ReportHarness::SetUp();
    // A fatal assertion leaves only the function it stands in, so a failed base SetUp still
    // returns here, and m_admin could not be relied on below.
    if (HasFatalFailure())
        return;

    // The two styles differ in each attribute the reports can choose by, so one choice parts P1
    // and P2 from P3. Size M is shared by P1 and P3 and cuts across the styles.
    QStringList master = AcmeChain();
    master += {
        "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
        "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values "
        "('{V1}','Acme','V1','供应商甲')",
        "Insert Into TbsUnits (UnitID,aspID,UnitNo,UnitName) Values ('{UJ}','Acme','01','件')",
        "Insert Into TbsClasses (classID,aspID,classNo,className) Values ('{K1}','Acme','01','上装')",
        "Insert Into TbsClasses (classID,aspID,classNo,className) Values ('{K2}','Acme','02','外套')",
        "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,groupID,brandID,ingredientID,year,gender,"
        "seasonID,costPrice) Values ('{ST1}','Acme','T100','衬衫','{K1}','{G1}','{B1}','{I1}','2023',1,'{SE1}',40)",
        "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,classID,groupID,brandID,ingredientID,year,gender,"
        "seasonID,costPrice) Values ('{ST2}','Acme','J200','夹克','{K2}','{G2}','{B2}','{I2}','2024',2,'{SE2}',150)",
        "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
        "('{P1}','Acme','T100-01','衬衫红M','{ST1}','{RED}','{M}','{UJ}')",
        "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
        "('{P2}','Acme','T100-02','衬衫红L','{ST1}','{RED}','{L}','{UJ}')",
        "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,colorID,sizeID,unitID) Values "
        "('{P3}','Acme','J200-01','夹克蓝M','{ST2}','{BLU}','{M}','{UJ}')",
    };
    Run(*m_admin, master);

    // The tax rate of 10 stays out of the stock's value: 10 x 50 adds 500, which makes 20 pieces
    // worth 900, or 45 each.
    const StoredBill receipt{"TprReceival",
                             "receivalID",
                             "{PR1}",
                             "receivalNo,receivalDate,orgID,warehouseID,supplierID",
                             "'PR-1','2024-05-06','{S1}','{W1}','{V1}'",
                             "productID,unitID,qty,unitPrice,taxRate,discount",
                             {"'{P1}','{UJ}',10,50,10,100"}};
    // The selling price of 100 is far from the average of 45, so a report that took it for the
    // cost would show 200 instead of 90.
    const StoredBill delivery{"TslDelivery",
                              "deliveryID",
                              "{SD1}",
                              "deliveryNo,dateDelivered,orgID,warehouseID,customerID",
                              "'SD-1','2024-05-08','{S1}','{W1}','{C1}'",
                              "productID,unitID,qty,unitPrice,taxRate,discount",
                              {"'{P1}','{UJ}',2,100,0,100"}};
    // The book quantity 14 is what W1 holds once the delivery is stored: 10 + 10 - 4 - 2. The
    // count must therefore follow it.
    const StoredBill count{"TstInventoryAdjust",
                           "iaID",
                           "{IA1}",
                           "iaNo,dateAdjusted,orgID,warehouseID",
                           "'IA-1','2024-05-08','{S1}','{W1}'",
                           "productID,unitID,qtyAccount,qtyAct",
                           {"'{P1}','{UJ}',14,12", "'{P2}','{UJ}',0,3"}};
    StoredBill open = StockIn("{SI4}", "SI-4", "2024-05-07", "{S1}", "{W1}", {"'{P1}','{UJ}',100,40"});
    open.audited = false;
    // The order sets the figures. PR-1 must precede SO-1 for the average of 45, and ST-1 must
    // bring P3 into W2 before SO-2 takes one out.
    for (const StoredBill& bill : {
             StockIn("{SI1}", "SI-1", "2024-05-02", "{S1}", "{W1}", {"'{P1}','{UJ}',10,40"}),
             receipt,
             StockIn("{SI2}", "SI-2", "2024-05-06", "{H}", "{W0}", {"'{P3}','{UJ}',5,150"}),
             StockOut("{SO1}", "SO-1", "2024-05-07", "{S1}", "{W1}", "'{E1}'", {"'{P1}','{UJ}',4,45"}),
             Transfer("{ST1}", "ST-1", "2024-05-07", "{H}", "{W0}", "{W2}", {"'{P3}','{UJ}',2,150"}),
             open,
             delivery,
             count,
             Transfer("{ST2}", "ST-2", "2024-05-08", "{S1}", "{W1}", "{W0}", {"'{P1}','{UJ}',1,45"}),
             StockOut("{SO2}", "SO-2", "2024-05-08", "{S2}", "{W2}", "null", {"'{P3}','{UJ}',1,150"}),
             StockIn("{SI3}", "SI-3", "2024-05-09", "{S1}", "{W1}", {"'{P1}','{UJ}',1,45"}),
         })
        Run(*m_admin, Statements("Acme", bill));

    const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
    Run(*other, {"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{S1}','Other','S1','一店')",
                 "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values "
                 "('{W1}','Other','W1','一店仓')",
                 "Insert Into TbsProducts (productID,aspID,productNo,productName) Values "
                 "('{P1}','Other','T100-01','衬衫红M')"});
    // Dated within the days the tests ask for, so a report that mixed the tenants would show 9
    // more pieces of P1 in W1.
    Run(*other, Statements("Other", StockIn("{SI1}", "SI-1", "2024-05-07", "{S1}", "{W1}", {"'{P1}',null,9,40"})));
}

} // namespace pellora::server::testing
