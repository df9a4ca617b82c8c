/*
 * Fills the test database with a fixed set of bills whose totals the distribution reports' tests
 * can check by hand. SetUp runs in one direction: the harness first, then Acme's master data, then
 * Acme's bills one after another, and last a small second tenant that reuses some of Acme's keys.
 * StockIn and Request only build StoredBill values; nothing reaches the server until Statements
 * turns a bill into SQL and Run sends it. Later bills point to earlier ones by key and line
 * number, so the order of the list is part of the data.
 */
#include "tests/server/reports/distribution_books.h"

namespace pellora::server::testing {
namespace {

// Ids come in braces and the bill number is the id without them: mid(1, size - 2) makes "SI1" of
// "{SI1}". Organisation and warehouse are passed without quotes, as the template adds them, while
// each line must bring its own quotes. The date is the same for every stock-in and lies before all
// the other bills.
StoredBill StockIn(const QString& id, const QString& organisation, const QString& warehouse, const QStringList& lines)
{
    // Filled by position, so the strings must keep the order of StoredBill's fields: table, key
    // column, id, header columns, header values, line columns, lines.
    return {"TstStockIn",
            "siID",
            id,
            "siNo,dateIn,orgID,warehouseID",
            QString("'%1','2024-06-01','%2','%3'").arg(id.mid(1, id.size() - 2), organisation, warehouse),
            "productID,unitID,qtyIn,stockPrice",
            lines};
}

/// A request or a return request: "header values" are its number, date, applying and applied organisation and
/// operator; its lines "'product','unit',quantity,price".
StoredBill Request(const QString& header, const QString& key, const QString& number, const QString& id,
                   const QString& values, const QStringList& lines)
{
    // The two request tables differ here only in their names and in the number column, which is
    // put before the four shared columns. The values go in as written, so text needs its quotes
    // and a missing operator is a bare null.
    return {.header = header,
            .key = key,
            .id = id,
            .columns = number + ",dateApplying,orgIDapplying,orgIDapplied,operator",
            .values = values,
            .lineColumns = "productID,unitID,qtyApplying,unitPrice",
            .lines = lines};
}

} // namespace

// Each test of a derived fixture starts from these books. A changed quantity, price or date here
// changes the totals the header works out, so both must be edited together.
void DistributionBooks::SetUp()
{
    // A fatal assertion in the base leaves only the base's SetUp, so it has to be asked for here;
    // otherwise the inserts below would run on a harness that is only half set up.
    ReportHarness::SetUp();
    if (HasFatalFailure())
        return;

    // AcmeChain brings the organisations and the warehouses W0 to W2 that the bills name; added
    // here is what these books need besides. Units and styles come before the products that refer
    // to them.
    QStringList master = AcmeChain();
    master += {
        "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W3}','Acme','W3','备货仓')",
        "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E0}','Acme','E0','调度员','{H}')",
        "Insert Into TbsUnits (UnitID,aspID,UnitNo,UnitName) Values ('{UJ}','Acme','01','件')",
        "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,costPrice) Values ('{ST1}','Acme','T100','衬衫',40)",
        "Insert Into TbsStyles (styleID,aspID,styleNo,styleName,costPrice) Values ('{ST2}','Acme','J200','夹克',150)",
        "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,unitID) Values "
        "('{P1}','Acme','T100-01','衬衫红M','{ST1}','{UJ}')",
        "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,unitID) Values "
        "('{P2}','Acme','T100-02','衬衫红L','{ST1}','{UJ}')",
        "Insert Into TbsProducts (productID,aspID,productNo,productName,styleID,unitID) Values "
        "('{P3}','Acme','J200-01','夹克蓝M','{ST2}','{UJ}')",
    };
    // Has to run before the bills, whose headers and lines use these keys.
    Run(*m_admin, master);

    // Built apart from the list because it is the one bill that must differ in its audited flag,
    // which Request doesn't take.
    StoredBill openRequest = Request("TdsComplement", "complementID", "complementNo", "{CP3}",
                                     "'CP-3','2024-06-05','{S1}','{H}','{E1}'", {"'{P1}','{UJ}',1,50"});
    // Must be set before the list below is built, since the list takes a copy. Were CP-3 audited,
    // the requests of S1 would come to 16 pieces and 800 instead of 15 and 750.
    openRequest.audited = false;
    // A source stands before the bill that draws on it, and stock-ins stand before the deliveries.
    // '0001' and '0002' name the source's line by its place: CR1's second line points to CP1
    // '0002', which is P2. Mind the column order, which changes from table to table: requests give
    // the applying organisation first, replies the applied one; deliveries give the sender first,
    // receivals the receiver. RD2 can send P3 from W2 although DD2 has not been received, because
    // SI3 put 5 there.
    const std::vector<StoredBill> bills{
        StockIn("{SI1}", "{H}", "{W0}", {"'{P1}','{UJ}',20,40", "'{P2}','{UJ}',10,40"}),
        StockIn("{SI2}", "{H}", "{W3}", {"'{P3}','{UJ}',10,150"}),
        StockIn("{SI3}", "{S2}", "{W2}", {"'{P3}','{UJ}',5,150"}),
        Request("TdsComplement", "complementID", "complementNo", "{CP1}", "'CP-1','2024-06-03','{S1}','{H}','{E1}'",
                {"'{P1}','{UJ}',10,50", "'{P2}','{UJ}',5,50"}),
        {"TdsComplementReply",
         "complementReplyID",
         "{CR1}",
         "complementReplyNo,dateReplied,orgIDapplied,orgIDapplying,operator",
         "'CR-1','2024-06-04','{H}','{S1}','{E0}'",
         "productID,unitID,qtyApproved,unitPrice,complementID,complementItemNo",
         {"'{P1}','{UJ}',8,50,'{CP1}','0001'", "'{P2}','{UJ}',5,50,'{CP1}','0002'"}},
        Request("TdsComplement", "complementID", "complementNo", "{CP2}", "'CP-2','2024-06-05','{S2}','{H}',null",
                {"'{P3}','{UJ}',2,200"}),
        openRequest,
        {"TdsDistribution",
         "distributionID",
         "{DP1}",
         "distributionNo,datePlanning,orgIDout,orgIDin,datePlanned,remark,operator",
         "'DP-1','2024-06-06','{H}','{S1}','2024-06-10','首批','{E0}'",
         "productID,unitID,qtyPlanned,unitPrice,complementReplyID,complementReplyItemNo",
         {"'{P1}','{UJ}',8,50,'{CR1}','0001'", "'{P2}','{UJ}',5,50,'{CR1}','0002'"}},
        {"TdsDistribution",
         "distributionID",
         "{DP2}",
         "distributionNo,datePlanning,orgIDout,orgIDin,datePlanned,operator",
         "'DP-2','2024-06-06','{H}','{S2}','2024-06-12',null",
         "productID,unitID,qtyPlanned,unitPrice",
         {"'{P3}','{UJ}',2,200"}},
        {"TdsDelivery",
         "deliveryID",
         "{DD1}",
         "deliveryNo,dateDelivered,orgIDdelivered,warehouseIDdelivered,orgIDreceived,warehouseIDreceived,"
         "underwayDays,operator",
         "'DD-1','2024-06-07','{H}','{W0}','{S1}','{W1}',2,'{E0}'",
         "productID,unitID,qtyDelivered,unitPrice,distributionID,distrItemNo",
         {"'{P1}','{UJ}',8,50,'{DP1}','0001'", "'{P2}','{UJ}',3,50,'{DP1}','0002'"}},
        {"TdsDelivery",
         "deliveryID",
         "{DD2}",
         "deliveryNo,dateDelivered,orgIDdelivered,warehouseIDdelivered,orgIDreceived,warehouseIDreceived,"
         "underwayDays,operator",
         "'DD-2','2024-06-08','{H}','{W3}','{S2}','{W2}',5,'{E0}'",
         "productID,unitID,qtyDelivered,unitPrice,distributionID,distrItemNo",
         {"'{P3}','{UJ}',2,200,'{DP2}','0001'"}},
        {"TdsReceival",
         "receivalID",
         "{RC1}",
         "receivalNo,dateReceived,orgIDin,warehouseIDin,orgIDdelivered,warehouseIDdelivered",
         "'RC-1','2024-06-09','{S1}','{W1}','{H}','{W0}'",
         "productID,unitID,qtyReceived,unitPrice,deliveryID,deliveryItemNo",
         {"'{P1}','{UJ}',8,50,'{DD1}','0001'", "'{P2}','{UJ}',1,50,'{DD1}','0002'"}},
        Request("TdsRejects", "rejectID", "rejectNo", "{RJ1}", "'RJ-1','2024-06-11','{S1}','{H}','{E1}'",
                {"'{P1}','{UJ}',3,50"}),
        {"TdsRejectReply",
         "rejectReplyID",
         "{RR1}",
         "rejectReplyNo,dateReplied,orgIDapplied,orgIDapplying,operator",
         "'RR-1','2024-06-12','{H}','{S1}','{E0}'",
         "productID,unitID,qtyApproved,unitPrice,rejectID,rejectItemNo",
         {"'{P1}','{UJ}',3,50,'{RJ1}','0001'"}},
        Request("TdsRejects", "rejectID", "rejectNo", "{RJ2}", "'RJ-2','2024-06-12','{S2}','{R}',null",
                {"'{P3}','{UJ}',1,200"}),
        {"TdsRejectDelivery",
         "rejectDeliveryID",
         "{RD1}",
         "rejectDeliveryNo,dateDelivered,orgIDdelivered,warehouseIDout,orgIDreceived,warehouseIDreceived",
         "'RD-1','2024-06-13','{S1}','{W1}','{H}','{W0}'",
         "productID,unitID,qtyDelivered,unitPrice,rejectReplyID,rejectReplyItemNo",
         {"'{P1}','{UJ}',3,50,'{RR1}','0001'"}},
        {"TdsRejectDelivery",
         "rejectDeliveryID",
         "{RD2}",
         "rejectDeliveryNo,dateDelivered,orgIDdelivered,warehouseIDout,orgIDreceived,warehouseIDreceived",
         "'RD-2','2024-06-14','{S2}','{W2}','{H}','{W0}'",
         "productID,unitID,qtyDelivered,unitPrice",
         {"'{P3}','{UJ}',1,200"}},
        {"TdsRejectReceival",
         "rejectReceivalID",
         "{RV1}",
         "rejectReceivalNo,dateReceived,orgIDreceived,warehouseIDin,orgIDdelivered,warehouseIDdelivered",
         "'RV-1','2024-06-14','{H}','{W0}','{S1}','{W1}'",
         "productID,unitID,qtyReceived,unitPrice,rejectDeliveryID,rejectDeliveryItemNo",
         {"'{P1}','{UJ}',3,50,'{RD1}','0001'"}},
    };
    // One bill at a time and in list order, so that a bill's source is already stored when its own
    // statements run.
    for (const StoredBill& bill : bills)
        Run(*m_admin, Statements("Acme", bill));

    // The second tenant is written through its own connection, with the keys {H}, {S1} and {P1}
    // repeated on purpose. A report that joined on keys alone, without the tenant, would mix the
    // two sets of books.
    const std::unique_ptr<wire::Connection> other = Connect(m_b, "Other");
    Run(*other, {"Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{H}','Other','H','总部')",
                 "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID) Values "
                 "('{S1}','Other','S1','一店','{H}')",
                 "Insert Into TbsProducts (productID,aspID,productNo,productName) Values "
                 "('{P1}','Other','T100-01','衬衫红M')"});
    // The quantity 9 differs from Acme's 10 on the same key {CP1}, so a leak shows in the figures,
    // for example as 19 of P1. Operator and unit are null because this tenant gets no employees or
    // units here.
    Run(*other, Statements("Other", Request("TdsComplement", "complementID", "complementNo", "{CP1}",
                                            "'CP-1','2024-06-03','{S1}','{H}',null", {"'{P1}',null,9,50"})));
}

} // namespace pellora::server::testing
